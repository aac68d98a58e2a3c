/*
 * Drives the form of an agenda item, and above all its rich text discussion editor, in the running
 * main window. The fixture writes a prepared meeting to a file and starts the program on it. Tests
 * click a tree node to load an item, edit, paste or run commands, and click another node so that
 * the form writes back; then they read the item from the document, or the file after a save. The
 * clipboard is shared state that a test fills before it pastes. Two tests load oversized
 * discussions in a child process.
 */
#include "AddressSpaceLimit.h"
#include "UiFixture.h"
#include "richtext/CRtfReader.h"
#include "richtext/CRtfWriter.h"
#include "ui/discussion/CMyRichEditView.h"
#include "ui/library/CLibraryIndexer.h"
#include "ui/library/CLibraryWindows.h"
#include "ui/slips/CAgendaSlip.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include <functional>

namespace quorvane
{
namespace
{
// SetUp stores this in B. It is compared byte for byte later, so writing it anew on the way
// through the editor would show up.
const std::string FOREIGN_RTF =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times;}}\\f0\\fs24 From {\\b elsewhere}\\par}";
// Formatting without a single character of text.
const std::string BLANK_RTF = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b\\i\\fs40\\par\\par}";

// A black PNG picture of the given size in RGB, made straight as bytes: encoding it through Qt would take
// seconds. Its pixel rows are all zero bytes, compressed as one literal and repeats of the byte before.
QByteArray BlackPng(quint32 width, quint32 height)
{
    // Collects the compressed stream. Bits that do not yet fill a byte wait in bits, and count
    // says how many there are.
    QByteArray deflated;
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](quint32 code, int length) // a Huffman code, its highest bit first
    {
        for (int i = length - 1; i >= 0; --i)
        {
            // Deflate fills each byte from its lowest bit up, while a Huffman code is sent from
            // its highest bit down. The code 110 therefore lands in the byte as 011.
            bits |= ((code >> i) & 1U) << count;
            if (++count == 8)
            {
                deflated.append(char(bits));
                bits = 0;
                count = 0;
            }
        }
    };
    // Each row is one filter byte and three bytes per pixel. For 8000 by 6000 that is 6000 * 24001
    // = 144,006,000 bytes; the product is taken in 64 bits so that larger sizes do not wrap.
    const quint64 size = quint64(height) * (1 + 3 * quint64(width));
    put(0b110, 3); // the last block, of fixed codes: bits 1, 1, 0 as read
    // A repeat copies bytes that are already there, so the first zero has to be written out.
    put(0x30, 8);  // literal 0
    // For 8000 by 6000, 144,005,999 bytes are left: 558,162 repeats of 258 bytes and 203 single
    // zeros. A repeat costs 13 bits, which keeps the whole stream under a megabyte.
    for (quint64 left = size - 1; left > 0;)
    {
        // 258 is the longest repeat Deflate knows, and its code carries no extra bits. The shorter
        // rest goes out as literals, which saves working out other length codes.
        if (left >= 258)
        {
            put(0xC5, 8); // length 258
            put(0, 5);    // distance 1
            left -= 258;
        }
        else
        {
            put(0x30, 8);
            --left;
        }
    }
    put(0, 7); // end of block
    // The last byte may be partly filled; its unused high bits stay zero.
    if (count > 0)
        deflated.append(char(bits));
    // PNG numbers and the checksum at the end of a zlib stream are stored with the highest byte
    // first.
    const auto bigEndian = [](quint32 value)
    {
        const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
        return QByteArray(bytes, 4);
    };
    // A PNG chunk is the length, the type, the data and a CRC. The length counts the data alone,
    // whereas the CRC covers type and data, which is why the two are joined first.
    const auto chunk = [&](const char* type, const QByteArray& data)
    {
        const QByteArray body = QByteArray(type) + data;
        quint32 crc = 0xFFFFFFFFU;
        for (const char byte : body)
        {
            // CRC-32 bit by bit. The subtraction gives a mask of all ones when the lowest bit is
            // set and zero otherwise, so the polynomial is mixed in just for a set bit. The
            // register starts as all ones and is inverted at the end.
            crc ^= quint8(byte);
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
        }
        return bigEndian(quint32(data.size())) + body + bigEndian(~crc);
    };
    // The stream ends with an Adler-32 checksum. Over zero bytes its low half stays 1, and its
    // high half grows by 1 per byte, modulo 65521: 144,006,000 bytes give 56,363. This replaces a
    // pass over the data.
    const QByteArray zlib =
        QByteArray("\x78\x01", 2) + deflated + bigEndian(quint32((size % 65521) << 16 | 1));
    // The lengths are given because the header bytes contain zeros, at which a plain C string
    // would end. The five bytes after width and height say 8 bits per channel, RGB, and the
    // standard compression, filter and no interlacing.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) +
           chunk("IHDR", bigEndian(width) + bigEndian(height) + QByteArray("\x08\x02\x00\x00\x00", 5)) +
           chunk("IDAT", zlib) + chunk("IEND", QByteArray());
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
} // namespace

class AgendaSlip : public UiFixture
{
protected:
    void SetUp() override
    {
        // The meeting is changed before it is written to the file, so the program opens it as an
        // unmodified document.
        auto meeting = SampleMeeting();
        meeting->SetAttendees({{"zoe", "", 1}, {"Adam", "", 1}, {"Mia", "", 0}});
        auto& b = *meeting->GetAgendaItems()[1];
        b.SetDiscussion(FOREIGN_RTF);
        b.SetDescription("Line one\r\nLine two");
        StartProgram({QString::fromStdString(WriteMeeting("weekly.met", *meeting))});
    }

    // The cast holds because Find looks through agenda items and their sub-items alone. The title
    // must exist, as a reference is returned.
    CAgendaItem& Item(const char* title) const { return *static_cast<CAgendaItem*>(Find(title)); }
    // Find on the document fixture's meeting reads the program's document.
    CMinutesItem* Find(const std::string& title) const
    {
        // Searches two levels in the order of the document and returns the first item with the
        // title. The result belongs to the meeting. An item renamed by a test is found under its
        // new title.
        for (const auto& item : Doc().GetMeeting()->GetAgendaItems())
        {
            if (item->GetTitle() == title)
                return item.get();
            for (const auto& sub : item->GetSubItems())
                if (sub->GetTitle() == title)
                    return sub.get();
        }
        ADD_FAILURE() << "no item " << title;
        return nullptr;
    }

    // The Find above hides the widget lookup of the same name in the base class, so widgets are
    // looked up through UiFixture::Find.
    CMyRichEditView* Editor() const { return UiFixture::Find<CMyRichEditView>("discussion"); }

    // The editor with the keyboard focus, as after a click into it.
    void FocusEditor()
    {
        Editor()->setFocus(Qt::MouseFocusReason);
        // The command states depend on which widget has the focus, so the pending focus events are
        // handled before the states are refreshed.
        QApplication::processEvents();
        frame->UpdateCommandStates();
    }

    void Type(const QString& text)
    {
        // The text goes in where the cursor stands, which is the start of a discussion that has
        // just been loaded.
        FocusEditor();
        QTest::keyClicks(Editor(), text);
    }

    static std::string PictureRtf(Qt::GlobalColor color)
    {
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(color);
        QTextDocument document;
        // The inserted picture is just a name in the text; the writer can get at the pixels
        // through the resource stored under that name.
        document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), image);
        QTextImageFormat format;
        format.setName(QStringLiteral("p"));
        QTextCursor(&document).insertImage(format);
        return CRtfWriter::Write(document).toStdString();
    }

    // The colour of every picture's first pixel, in the order of the text.
    static QList<QRgb> PictureColors(const std::string& rtf)
    {
        QTextDocument document;
        // The view points into the string without copying it. A failed read is reported, and the
        // colours found up to then are still returned.
        EXPECT_TRUE(
            CRtfReader::Read(QByteArrayView(rtf.data(), static_cast<qsizetype>(rtf.size())), document));
        return PictureColors(document);
    }

    static QList<QRgb> PictureColors(const QTextDocument& document)
    {
        QList<QRgb> colors;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        {
            for (auto it = block.begin(); !it.atEnd(); ++it)
            {
                // The image is fetched by the name in the format, as for display, so a picture
                // whose name leads to another picture's image gives the wrong colour. The test
                // pictures are of one colour, so one pixel tells them apart.
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat())
                    colors.append(
                        document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
                            .value<QImage>()
                            .pixel(0, 0));
            }
        }
        return colors;
    }

    // The text of a stored discussion as read back, a picture being U+FFFC.
    static QString StoredText(const std::string& rtf)
    {
        QTextDocument document;
        EXPECT_TRUE(
            CRtfReader::Read(QByteArrayView(rtf.data(), static_cast<qsizetype>(rtf.size())), document));
        return document.toPlainText();
    }

    static void SetClipboard(const std::function<void(QMimeData&)>& fill)
    {
        // Not deleted here: the clipboard takes ownership of the data.
        auto* data = new QMimeData;
        fill(*data);
        QApplication::clipboard()->setMimeData(data);
    }

    // Ctrl+V in the editor of what fill puts on the clipboard.
    void Paste(const std::function<void(QMimeData&)>& fill)
    {
        // The clipboard is filled before the command states are refreshed by FocusEditor, because
        // whether a paste is possible depends on what it holds.
        SetClipboard(fill);
        FocusEditor();
        frame->RunCommand(CommandId::EditPaste);
    }

    void PasteImage()
    {
        QImage picture(4, 3, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The picture can be captured by reference because Paste calls the function before it
        // returns.
        Paste([&picture](QMimeData& data) { data.setImageData(picture); });
    }

    void PasteText(const QString& text)
    {
        Paste([&text](QMimeData& data) { data.setText(text); });
    }

    void SelectWord(int start, int length)
    {
        // The anchor stays at start and the cursor ends behind the last character, so a command
        // acts on exactly length characters.
        QTextCursor cursor = Editor()->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        Editor()->setTextCursor(cursor);
    }
};

TEST_F(AgendaSlip, LoadsTheItemWithTheSpeakersSorted)
{
    ClickNode(QStringLiteral("B"));
    ASSERT_NE(qobject_cast<CAgendaSlip*>(frame->Slip()), nullptr);
    EXPECT_EQ(UiFixture::Find<QComboBox>("title")->currentText(), QStringLiteral("B"));
    // The description is stored with \r\n and shown with a single \n; writing back turns it round
    // again.
    EXPECT_EQ(UiFixture::Find<QPlainTextEdit>("description")->toPlainText(),
              QStringLiteral("Line one\nLine two"));
    // SetUp stores the attendees as zoe, Adam, Mia, so this order can come only from sorting. Mia
    // is offered as well, though her last value differs from that of the others.
    auto* speaker = UiFixture::Find<QComboBox>("speaker");
    QStringList names;
    for (int i = 0; i < speaker->count(); ++i)
        names.append(speaker->itemText(i));
    EXPECT_EQ(names, QStringList({"Adam", "Mia", "zoe"}));
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral("From elsewhere"));
    EXPECT_EQ(QApplication::focusWidget(), UiFixture::Find<QComboBox>("title"));
}

TEST_F(AgendaSlip, TypingOnlyInTheDiscussionIsAChange)
{
    ClickNode(QStringLiteral("A"));
    Type(QStringLiteral("Decided"));
    // Leaving the node is what stores the text. No other field was touched, so the discussion
    // alone must set the modified flag.
    ClickNode(QStringLiteral("B"));
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Contains(Item("A").GetDiscussion(), "Decided"));
}

TEST_F(AgendaSlip, SelectingWithoutAChangeKeepsTheBytes)
{
    // Also a discussion written by another program: it is not re-encoded unless edited.
    for (const char* title : {"A", "B", "A1", "A"})
        ClickNode(QString::fromLatin1(title));
    // Covers the slip that is still open; those before it were written back when their node was
    // left.
    Doc().UpdateAllViews(HINT_COMMIT);
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Item("B").GetDiscussion(), FOREIGN_RTF);
    EXPECT_EQ(Item("A").GetDiscussion(), "");

    // Our own RTF comes back unchanged through an edit that was undone, too.
    ClickNode(QStringLiteral("A"));
    Type(QStringLiteral("x"));
    ClickNode(QStringLiteral("B"));
    // The RTF our writer made for "x". The second visit loads it, types and undoes, and must end
    // with these same bytes.
    const std::string written = Item("A").GetDiscussion();
    // Clears the change made by the first visit, so the check at the end is about the undone edit
    // alone.
    Doc().SetModifiedFlag(false);
    ClickNode(QStringLiteral("A"));
    Type(QStringLiteral("y"));
    frame->RunCommand(CommandId::EditUndo);
    ClickNode(QStringLiteral("B"));
    EXPECT_EQ(Item("A").GetDiscussion(), written);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(AgendaSlip, AnEmptyDiscussionIsStoredAsNoBytes)
{
    // A new discussion in the export font at 10 points; typed and wiped again it stays empty.
    ClickNode(QStringLiteral("A"));
    EXPECT_EQ(Editor()->currentCharFormat().font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(Editor()->currentCharFormat().font().pointSizeF(), 10.0);
    Type(QStringLiteral("ab"));
    QTest::keyClick(Editor(), Qt::Key_Return);
    // Two letters and the paragraph break make three characters to take back.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(Editor(), Qt::Key_Backspace);
    ClickNode(QStringLiteral("B"));
    EXPECT_EQ(Item("A").GetDiscussion(), "");
    EXPECT_FALSE(Doc().IsModified());

    // Formatting alone is no text, whatever it held: the bytes go, and that is a change.
    Item("A1").SetDiscussion(BLANK_RTF);
    // No key is pressed in A1: loading and leaving it is enough to drop the bytes.
    ClickNode(QStringLiteral("A1"));
    ClickNode(QStringLiteral("B"));
    EXPECT_EQ(Item("A1").GetDiscussion(), "");
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(AgendaSlip, FormattingCommandsReachTheStoredTextAndTheExport)
{
    ClickNode(QStringLiteral("A"));
    Type(QStringLiteral("plain strong"));
    // In "plain strong" the second word starts at position 6 and is 6 characters long.
    SelectWord(6, 6);
    frame->RunCommand(CommandId::FormatBold);
    frame->RunCommand(CommandId::FormatItalic);
    // The handler has to be in place before the command runs, since the command returns only once
    // its dialog is closed.
    OnNextModal(
        [this](QWidget* dialog)
        {
            auto* colors = qobject_cast<QColorDialog*>(dialog);
            ASSERT_NE(colors, nullptr);
            // Still the editor's command while its dialog has the focus.
            EXPECT_TRUE(Editor()->IsActiveView());
            colors->setCurrentColor(QColor(0xC0, 0x10, 0x20));
            colors->accept();
        });
    frame->RunCommand(CommandId::FormatColor);
    EXPECT_TRUE(Editor()->IsActiveView());
    // The selection is still there, so the check marks must show the format just given to it.
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->Action(CommandId::FormatBold)->isChecked());
    EXPECT_TRUE(frame->Action(CommandId::FormatItalic)->isChecked());
    EXPECT_FALSE(frame->Action(CommandId::FormatUnderline)->isChecked());
    EXPECT_TRUE(frame->Action(CommandId::AlignLeft)->isChecked());

    ClickNode(QStringLiteral("B"));
    // The hexadecimal colour C0, 10, 20 is written in decimal in the RTF colour table: 192, 16,
    // 32.
    const std::string stored = Item("A").GetDiscussion();
    EXPECT_TRUE(Contains(stored, "\\red192\\green16\\blue32")) << stored;
    EXPECT_TRUE(Contains(stored, "\\b\\i")) << stored;

    // The exporter reads the document and not the editor, so it comes after the change of node
    // that stored the discussion.
    const std::string path = PathOf("minutes.rtf");
    ASSERT_TRUE(CRtfExporter(*Doc().GetMeeting(), false, "Tahoma", 1).Convert(path).Ok());
    const std::string exported = FileBytes(path);
    EXPECT_TRUE(Contains(exported, "\\red192\\green16\\blue32")) << exported;
    EXPECT_TRUE(Contains(exported, "\\b\\i")) << exported;
    EXPECT_TRUE(Contains(exported, "strong")) << exported;
}

TEST_F(AgendaSlip, TheEditorIsTheActiveViewWhileItHasTheFocus)
{
    ClickNode(QStringLiteral("A"));
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->Action(CommandId::FormatBold)->isEnabled()); // the title field has the focus
    EXPECT_TRUE(frame->Action(CommandId::NextPane)->isEnabled());

    FocusEditor();
    EXPECT_TRUE(frame->Action(CommandId::FormatBold)->isEnabled());
    // Compared with the editor's own answer and not with a fixed value, as the clipboard may still
    // hold something from an earlier test.
    EXPECT_TRUE(frame->Action(CommandId::EditPasteSpecial)->isEnabled() == Editor()->canPaste());
    EXPECT_FALSE(frame->Action(CommandId::NextPane)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::EditCopy)->isEnabled()); // nothing selected
    // Moving to the next pane is disabled in the editor, so F6 must leave the focus where it is.
    QTest::keyClick(Editor(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), Editor());

    // The keys of the formatting commands work in the editor.
    QTest::keyClicks(Editor(), QStringLiteral("centred"));
    QTest::keyClick(Editor(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(Editor()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    UiFixture::Find<QCheckBox>("pageBreakBefore")->setFocus(Qt::TabFocusReason);
    // The focus change has to be delivered first; the command states read after it depend on the
    // active view.
    QApplication::processEvents();
    frame->UpdateCommandStates();
    EXPECT_FALSE(Editor()->IsActiveView());
    EXPECT_FALSE(frame->Action(CommandId::FormatBold)->isEnabled());
}

TEST_F(AgendaSlip, SaveInTheEditorSavesTheMeeting)
{
    const std::string path = Doc().GetPathName();
    ClickNode(QStringLiteral("A"));
    Type(QStringLiteral("Saved from the editor"));
    EXPECT_TRUE(frame->RunCommand(CommandId::FileSave));
    EXPECT_FALSE(Doc().IsModified());
    // Read from the disk and not from the open document, to show that the text still in the editor
    // was stored before the file was written.
    const auto saved = ReadMeeting(path);
    EXPECT_TRUE(Contains(saved->GetAgendaItems()[0]->GetDiscussion(), "Saved from the editor"));
    // The slip reloads, and the user types on where they were, not into the title.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" and on"));
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral("Saved from the editor and on"));
    EXPECT_EQ(UiFixture::Find<QComboBox>("title")->currentText(), QStringLiteral("A"));
}

TEST_F(AgendaSlip, SavingKeepsTheEditorsUndoHistoryAndSelection)
{
    ClickNode(QStringLiteral("A"));
    Type(QStringLiteral("first"));
    SelectWord(1, 3);
    // Nothing has been stored in the item yet: the save itself has to collect the text from the
    // editor, and the editor must come through it untouched.
    EXPECT_TRUE(frame->RunCommand(CommandId::FileSave));
    EXPECT_EQ(QApplication::focusWidget(), Editor());
    EXPECT_EQ(Editor()->textCursor().selectedText(), QStringLiteral("irs"));
    // The selection "irs" is replaced, which turns "first" into "fXt". Had the save dropped the
    // selection, X would merely be inserted.
    QTest::keyClicks(Editor(), QStringLiteral("X"));
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral("fXt"));
    frame->RunCommand(CommandId::EditUndo);
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral("first"));
    // The first undo took back the X typed after the save; this one goes back beyond the save to
    // the typing of "first".
    frame->RunCommand(CommandId::EditUndo);
    EXPECT_EQ(Editor()->toPlainText(), QString());
    // Undone as far as it was before the save: that is a change to save again.
    ClickNode(QStringLiteral("B"));
    // The file holds "first" and the item is empty now, so the document has to count as modified
    // again.
    EXPECT_EQ(Item("A").GetDiscussion(), "");
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(AgendaSlip, FieldsTakeNoMoreThanTheFileHoldsAndSaySoWhenAPasteIsCut)
{
    constexpr qsizetype LIMIT = 65534;
    const std::string path = Doc().GetPathName();
    ClickNode(QStringLiteral("A"));
    const auto paste = [](QWidget* field, const QString& text)
    {
        // Pastes with the key and not through the frame's command, and so takes the path of the
        // field's own key handling.
        QApplication::clipboard()->setText(text);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    };

    // A title longer than a text field usually takes goes in whole, and one longer than the file holds
    // is cut where it comes in.
    QLineEdit* title = UiFixture::Find<QComboBox>("title")->lineEdit();
    title->selectAll();
    // A QLineEdit takes 32,767 characters unless told otherwise, so 40,000 shows that the limit
    // was raised. The status bar must stay as it was, since nothing was cut.
    paste(title, QString(40000, QLatin1Char('t')));
    EXPECT_EQ(title->text().size(), 40000);
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Ready"));
    title->selectAll();
    // Of 70,000 characters 65,534 stay; the last 4,466 are cut off.
    paste(title, QString(70000, QLatin1Char('T')));
    EXPECT_EQ(title->text(), QString(LIMIT, QLatin1Char('T')));
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              QStringLiteral("The text was cut: a field holds at most 65,534 characters."));
    // Removes the message about the title, so that the same words found later must come from the
    // paste into the description.
    frame->statusBar()->clearMessage();

    // A pasted megabyte: each line break is stored as two characters.
    QString megabyte;
    for (int line = 0; megabyte.size() < 1024 * 1024; ++line)
        megabyte +=
            QStringLiteral("Line %1 of the pasted minutes, long enough to wrap a little.\n").arg(line);
    auto* description = UiFixture::Find<QPlainTextEdit>("description");
    description->selectAll();
    paste(description, megabyte);
    const QString shown = description->toPlainText();
    // A line break counts twice because it is stored as \r\n. The characters shown plus one more
    // for each break must fill the limit exactly.
    EXPECT_EQ(shown.size() + shown.count(QLatin1Char('\n')), LIMIT);
    EXPECT_TRUE(megabyte.startsWith(shown));
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              QStringLiteral("The text was cut: a field holds at most 65,534 characters."));
    // At the limit typing does nothing.
    description->moveCursor(QTextCursor::End);
    // The cursor is at the end and the field is full, so there is no room for even one more
    // character.
    QTest::keyClicks(description, QStringLiteral("xyz"));
    EXPECT_EQ(description->toPlainText(), shown);

    // What the fields show is what is saved.
    ASSERT_TRUE(frame->RunCommand(CommandId::FileSave));
    // Reads the file back, so the limit is tested against what the format really stores and not
    // against the open document.
    const auto saved = ReadMeeting(path);
    const CAgendaItem& item = *saved->GetAgendaItems()[0];
    EXPECT_EQ(item.GetTitle(), std::string(LIMIT, 'T'));
    EXPECT_EQ(QString::fromStdString(item.GetDescription()),
              QString(shown).replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
}

// A clipboard that holds nothing, as after a start or once the program that copied has quit: a paste
// into the text fields leaves them as they were (the toolkit's own paste fails on it).
TEST_F(AgendaSlip, PastingAnEmptyClipboardChangesNothing)
{
    ClickNode(QStringLiteral("A"));
    auto* description = UiFixture::Find<QPlainTextEdit>("description");
    QTest::keyClicks(description, QStringLiteral("kept"));
    FocusEditor();
    QTest::keyClicks(Editor(), QStringLiteral("also kept"));
    for (QWidget* field : {static_cast<QWidget*>(description), static_cast<QWidget*>(Editor())})
    {
        // A new object for each field, since the clipboard owns the one it was given and deletes
        // it when the next is set.
        QApplication::clipboard()->setMimeData(new QMimeData);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // Shift+Insert is the second key for pasting and has to cope with an empty clipboard as
        // well.
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    }
    EXPECT_EQ(description->toPlainText(), QStringLiteral("kept"));
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral("also kept"));
}

TEST_F(AgendaSlip, PastedRichTextKeepsItsFormattingAndPictures)
{
    // Lives until the end of the test, because the image case holds a reference to it.
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    struct Case
    {
        const char* name;
        std::function<void(QMimeData&)> fill;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"html", [](QMimeData& data) { data.setHtml(QStringLiteral("<b>Bold</b> words")); }, "\\b"},
        {"rtf",
         [](QMimeData& data)
         { data.setData(QStringLiteral("text/rtf"), "{\\rtf1\\ansi {\\i Slanted} words\\par}"); },
         "\\i"},
        {"image", [&picture](QMimeData& data) { data.setImageData(picture); }, "\\pict"},
    };
    for (const Case& c : cases)
    {
        ClickNode(QStringLiteral("A"));
        auto* data = new QMimeData;
        c.fill(*data);
        QApplication::clipboard()->setMimeData(data);
        FocusEditor();
        frame->RunCommand(CommandId::EditPaste);
        // Storing the discussion turns the pasted content into RTF, where the control word of the
        // format or the picture can be looked for.
        ClickNode(QStringLiteral("B"));
        EXPECT_TRUE(Contains(Item("A").GetDiscussion(), c.expected))
            << c.name << ": " << Item("A").GetDiscussion();
        // Done while B is shown. With A's form open, its editor would write the old content back
        // over the empty one.
        Item("A").SetDiscussion("");
    }
}

TEST_F(AgendaSlip, PasteSpecialPastesTheChosenFormOnly)
{
    ClickNode(QStringLiteral("A"));
    // Offers the same words in two forms, so the chosen one can be told from the other by its bold
    // text.
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<b>Bold</b> words"));
    data->setText(QStringLiteral("Bold words"));
    QApplication::clipboard()->setMimeData(data);
    FocusEditor();
    OnNextModal(
        [](QWidget* dialog)
        {
            auto* choice = qobject_cast<QInputDialog*>(dialog);
            ASSERT_NE(choice, nullptr);
            EXPECT_EQ(choice->comboBoxItems(), QStringList({"HTML Format", "Unformatted Text"}));
            choice->setTextValue(QStringLiteral("Unformatted Text"));
            choice->accept();
        });
    frame->RunCommand(CommandId::EditPasteSpecial);
    EXPECT_EQ(Editor()->toPlainText(), QStringLiteral("Bold words"));
    ClickNode(QStringLiteral("B"));
    // The text alone would look the same for both forms; the missing bold control word shows that
    // the plain one was pasted.
    EXPECT_FALSE(Contains(Item("A").GetDiscussion(), "\\b")) << Item("A").GetDiscussion();
}

TEST_F(AgendaSlip, CopiedPicturesTravelWithTheirImage)
{
    // Two discussions whose pictures the reader names alike: a picture copied from one into the other
    // keeps its own image.
    Item("A").SetDiscussion(PictureRtf(Qt::red));
    Item("B").SetDiscussion(PictureRtf(Qt::blue));
    ClickNode(QStringLiteral("A"));
    FocusEditor();
    Editor()->selectAll();
    frame->RunCommand(CommandId::EditCopy);
    ClickNode(QStringLiteral("B"));
    FocusEditor();
    // Drops the cursor behind B's own picture, so the blue one comes first and the pasted red one
    // second.
    Editor()->moveCursor(QTextCursor::End);
    frame->RunCommand(CommandId::EditPaste);
    const QList<QRgb> expected = {qRgb(0, 0, 255), qRgb(255, 0, 0)};
    // Blue, then red. If the copy brought along just the name of its picture, both would show B's
    // blue image.
    EXPECT_EQ(PictureColors(*Editor()->document()), expected); // as shown
    ClickNode(QStringLiteral("A"));
    EXPECT_EQ(PictureColors(Item("B").GetDiscussion()), expected); // as stored
}

TEST_F(AgendaSlip, LeavingTheTitleRenamesTheNodeAndThePageBreakIsAChange)
{
    ClickNode(QStringLiteral("A1"));
    auto* title = UiFixture::Find<QComboBox>("title");
    title->setEditText(QStringLiteral("A1 renamed"));
    // Changing the text alone does not leave the field. The Tab takes the focus away, and the tree
    // shows the new title without a commit.
    QTest::keyClick(title, Qt::Key_Tab);
    EXPECT_EQ(Label(Node(QStringLiteral("A1 renamed"))), QStringLiteral("A1 renamed"));
    EXPECT_TRUE(Doc().IsModified());

    // Clears the change made by the new title, so the page break has to set the flag by itself.
    Doc().SetModifiedFlag(false);
    UiFixture::Find<QCheckBox>("pageBreakBefore")->setChecked(true);
    Doc().UpdateAllViews(HINT_COMMIT);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(Item("A1 renamed").HasPageBreakBefore());

    // Lines of the description end as the export reads them.
    auto* description = UiFixture::Find<QPlainTextEdit>("description");
    description->setFocus();
    QTest::keyClicks(description, QStringLiteral("one"));
    QTest::keyClick(description, Qt::Key_Return);
    QTest::keyClicks(description, QStringLiteral("two"));
    Doc().UpdateAllViews(HINT_COMMIT);
    EXPECT_EQ(Item("A1 renamed").GetDescription(), "one\r\ntwo");
}

TEST_F(AgendaSlip, TextBesidePastedPicturesStaysText)
{
    // Stands for one picture in the plain text. Qt gives new text the format of the character
    // before the cursor; with a picture's format, letters could be stored as pictures and be
    // missing from the text read back.
    const QString picture(QChar::ObjectReplacementCharacter);
    struct Case
    {
        const char* name;
        std::function<void()> edit;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"text pasted after a picture",
         [this]
         {
             PasteImage();
             PasteText("after\nnext");
         },
         picture + "after\nnext"},
        {"text typed after a picture",
         [this]
         {
             PasteImage();
             QTest::keyClicks(Editor(), QStringLiteral("typed"));
         },
         picture + "typed"},
        {"text pasted between two pictures",
         [this]
         {
             PasteImage();
             PasteImage();
             // Steps back over the second picture, so the text goes in with a picture on either
             // side.
             Editor()->moveCursor(QTextCursor::Left);
             PasteText("between");
         },
         picture + "between" + picture},
        {"text pasted after a picture and undone",
         [this]
         {
             PasteImage();
             PasteText("gone");
             // Takes out the pasted text but not the picture. The next paste again comes directly
             // behind the picture and must not take on its format.
             frame->RunCommand(CommandId::EditUndo);
             PasteText("kept");
         },
         picture + "kept"},
        {"unformatted text of Paste Special",
         [this]
         {
             PasteImage();
             // The picture is already in the editor, so its clipboard data can be replaced by the
             // two forms of the text.
             SetClipboard(
                 [](QMimeData& data)
                 { data.setHtml(QStringLiteral("<b>Bold</b>")), data.setText(QStringLiteral("Bold")); });
             OnNextModal(
                 [](QWidget* dialog)
                 {
                     auto* choice = qobject_cast<QInputDialog*>(dialog);
                     ASSERT_NE(choice, nullptr);
                     choice->setTextValue(QStringLiteral("Unformatted Text"));
                     choice->accept();
                 });
             frame->RunCommand(CommandId::EditPasteSpecial);
         },
         picture + "Bold"},
    };
    for (const Case& c : cases)
    {
        ClickNode(QStringLiteral("A"));
        // Each case starts on an empty discussion, as the end of the loop clears A.
        c.edit();
        EXPECT_EQ(Editor()->toPlainText(), c.expected) << c.name;
        ClickNode(QStringLiteral("B"));
        EXPECT_EQ(StoredText(Item("A").GetDiscussion()), c.expected) << c.name;
        // And the same again once the stored text is read back and stored anew.
        ClickNode(QStringLiteral("A"));
        // Any edit makes the slip store the text anew. The cursor is at the start after loading,
        // so the mark comes before the picture, as in "!" + picture + "typed".
        Type(QStringLiteral("!"));
        ClickNode(QStringLiteral("B"));
        EXPECT_EQ(StoredText(Item("A").GetDiscussion()), "!" + c.expected) << c.name;
        Item("A").SetDiscussion("");
    }
}

TEST_F(AgendaSlip, RunningOutOfMemoryShowingADiscussionLosesNothing)
{
    if (!AddressSpaceLimit::Available())
        GTEST_SKIP() << "an address-space limit cannot be set under the address sanitizer";
    // The editor needs several times the bytes of a discussion to show it.
    const std::string large = "{\\rtf1 " + std::string(64 << 20, 'x') + "}";
    Item("B").SetDiscussion(large);
    // The limit and all that happens under it stay in the child. The text returned is what this
    // process learns, so everything to be checked is put into one string.
    const std::string report = ChildProcess::Run(
        [&]
        {
            // Leaves 48 MiB beyond what is mapped already. That is less than one more copy of the
            // 64 MiB discussion, so showing it must run out of memory.
            const rlimit limit{AddressSpaceLimit::Mapped() + (48 << 20), RLIM_INFINITY};
            setrlimit(RLIMIT_AS, &limit);
            ClickNode(QStringLiteral("B"));
            // A refused discussion leaves the editor empty and read-only, so that nothing can be
            // typed in its place.
            std::string answer =
                Editor()->isReadOnly() && Editor()->toPlainText().isEmpty() ? "refused" : "shown";
            // Leaving B is the moment at which the empty editor could be written over the
            // discussion; the comparison after it shows that the item kept its bytes.
            ClickNode(QStringLiteral("A"));
            answer += Item("B").GetDiscussion() == large ? ", kept" : ", lost";
            answer += Doc().IsModified() ? ", modified" : ", unchanged";
            for (const std::string& line : log)
                answer += "; " + line;
            return answer;
        });
    EXPECT_EQ(report,
              "refused, kept, unchanged; message [Notice] The discussion is too large to be shown. It is "
              "kept as it is.\nCannot allocate memory.");
}

TEST_F(AgendaSlip, ALargePictureIsPastedScaledDownToTheWidthThatPrints)
{
    // A camera's photo, larger than Qt reads at once: the window system's clipboard offers its file bytes
    // and an image Qt could not make of them.
    const QByteArray photo = BlackPng(8000, 6000);
    ClickNode(QStringLiteral("A"));
    Paste(
        [&photo](QMimeData& data)
        {
            // The clipboard claims to have an image, but the image is null. The picture therefore
            // has to come from the PNG bytes beside it.
            data.setImageData(QImage());
            data.setData(QStringLiteral("image/png"), photo);
        });
    ClickNode(QStringLiteral("B"));
    const std::string stored = Item("A").GetDiscussion();
    // Exactly one picture and no text around it.
    EXPECT_EQ(StoredText(stored), QString(QChar::ObjectReplacementCharacter));
    // As wide as the text of an A4 page, at 300 dots per inch.
    EXPECT_TRUE(Contains(stored, "\\picw1924\\pich1443\\picwgoal9238")) << stored.substr(0, 300);
    EXPECT_TRUE(log.empty());

    // Bytes that are no picture: nothing is pasted, and a message says why.
    ClickNode(QStringLiteral("A1"));
    Paste([](QMimeData& data) { data.setData(QStringLiteral("image/png"), "not a picture"); });
    EXPECT_EQ(Editor()->toPlainText(), QString());
    // Stops the test here if there is no message, as the next line reads the first one.
    ASSERT_EQ(log.size(), 1U);
    EXPECT_TRUE(Contains(log[0], "message [Notice] The picture cannot be pasted: ")) << log[0];
}

TEST_F(AgendaSlip, PastedHtmlIsStoredAsItWasShown)
{
    // Relative sizes, a font left open, a table that fits its text, a list after a bold heading.
    ClickNode(QStringLiteral("A"));
    // Typing would go on in bold; the pasted text has emphasis of its own.
    FocusEditor();
    frame->RunCommand(CommandId::FormatBold);
    Paste(
        [](QMimeData& data)
        {
            data.setHtml(QStringLiteral("<h1>Head</h1><ol><li>one</li></ol><h2>Second</h2><p><big>big</big> "
                                        "<font size=5>five</font> plain</p><table border=1><tr><td>a</td>"
                                        "<td>bb</td></tr></table>"));
        });
    // Describes the look of the document as a list of strings, so the state after pasting can be
    // compared with the state after storing and loading. It holds the font of seven words, then
    // whether the list number is bold, then the width of each table.
    const auto shown = [this]
    {
        QTextDocument& document = *Editor()->document();
        QStringList fonts;
        for (const char* word : {"Head", "Second", "big", "five", "plain", "one", "bb"})
        {
            const QTextCursor found = document.find(QString::fromLatin1(word));
            QTextCursor inside(found);
            // A cursor reports the format of the character before it, so it is placed behind the
            // last letter of the word.
            inside.setPosition(found.selectionEnd());
            const QFont font = inside.charFormat().font();
            fonts.append(QStringLiteral("%1 %2 %3pt%4")
                             .arg(QString::fromLatin1(word), font.family())
                             .arg(font.pointSizeF())
                             .arg(font.bold() ? " bold" : ""));
        }
        // A list number has no characters of its own in the text; its font is that of the
        // paragraph.
        const QTextBlock item = document.find(QStringLiteral("one")).block();
        fonts.append(QStringLiteral("number%1").arg(item.charFormat().font().bold() ? " bold" : ""));
        // Widths are rounded to the nearest multiple of 4, so a difference in layout of a pixel or
        // so need not fail the test: 37 gives 36.
        for (QTextFrame* table : document.rootFrame()->childFrames())
            fonts.append(
                QStringLiteral("table %1 wide")
                    .arg(std::lround(document.documentLayout()->frameBoundingRect(table).width() / 4) * 4));
        return fonts;
    };
    const QStringList pasted = shown();
    // The sizes follow from the base of 10 points: twice for h1, one and a half times for h2 and
    // for size 5, 1.2 times for big. The number and the table come after these seven entries and
    // are compared only with their own state after reloading.
    EXPECT_EQ(pasted.mid(0, 7),
              QStringList({"Head Tahoma 20pt bold", "Second Tahoma 15pt bold", "big Tahoma 12pt",
                           "five Tahoma 15pt", "plain Tahoma 10pt", "one Tahoma 10pt", "bb Tahoma 10pt"}));
    ClickNode(QStringLiteral("B"));
    const std::string stored = Item("A").GetDiscussion();
    const std::size_t number = stored.find("{\\pntext");
    ASSERT_NE(number, std::string::npos) << stored;
    // Looks just inside the group that holds the number's text, up to its closing brace. Bold must
    // be switched off there by name, or the number could take it over from the heading before the
    // list.
    EXPECT_NE(stored.substr(number, stored.find('}', number) - number).find("\\b0"), std::string::npos)
        << stored;
    ClickNode(QStringLiteral("A"));
    // The second visit builds the document from the stored RTF, so any property lost in writing or
    // reading shows up as a difference between the lists.
    EXPECT_EQ(shown(), pasted);
}

TEST_F(AgendaSlip, ADiscussionTallerThanTheEditorLaysOutIsRefused)
{
    // Paragraphs with more than a page of space after each: taller than Qt's text layout goes.
    std::string tall = "{\\rtf1 ";
    // Each paragraph has 25,000 twips after it, about 17 inches. All 5,000 make 125 million twips,
    // or some 8.3 million pixels at 96 dots per inch, with very little text to load.
    for (int i = 0; i < 5000; ++i)
        tall += "\\sa25000 paragraph\\par ";
    tall += "}";
    // Set before the child starts, so the child has the discussion as well.
    Item("B").SetDiscussion(tall);
    // The library's first scan runs on a thread of its own; a child forked in the middle of it could
    // inherit a lock that thread holds and wait for ever.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !frame->Library()->Indexer()->IsRunning(); }, 30000));
    const std::string report = ChildProcess::Run(
        [&]
        {
            alarm(30); // a window that freezes ends here
            ClickNode(QStringLiteral("B"));
            // Asking for the size makes the layout run to the end of the document, which could
            // otherwise be put off. A document too tall to lay out would show its trouble here,
            // within the time the alarm allows.
            static_cast<void>(Editor()->document()->documentLayout()->documentSize());
            std::string answer =
                Editor()->isReadOnly() && Editor()->toPlainText().isEmpty() ? "refused" : "shown";
            ClickNode(QStringLiteral("A"));
            // As with the memory limit, leaving B must not replace the discussion by the empty
            // text of the editor that refused it.
            answer += Item("B").GetDiscussion() == tall ? ", kept" : ", lost";
            for (const std::string& line : log)
                answer += "; " + line;
            return answer;
        });
    EXPECT_EQ(report,
              "refused, kept; message [Notice] The discussion is too long to be shown. It is kept as it is.");
}
} // namespace quorvane
