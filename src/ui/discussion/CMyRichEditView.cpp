#include "ui/discussion/CMyRichEditView.h"

#include "richtext/CPrintLayout.h"
#include "richtext/CRtfReader.h"
#include "richtext/CRtfWriter.h"
#include "richtext/RichTextProperty.h"
#include "richtext/Twips.h"
#include "ui/discussion/CDiscussionDoc.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QColorDialog>
#include <QFontDialog>
#include <QImage>
#include <QImageReader>
#include <QInputDialog>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace quorvane
{
namespace
{
// The clipboard's names for rich text, as word processors and browsers offer it.
constexpr std::array RTF_FORMATS = {"text/rtf", "application/rtf", "text/richtext"};

QByteArray RtfOf(const QMimeData& data)
{
    for (const char* format : RTF_FORMATS)
    {
        if (data.hasFormat(QString::fromLatin1(format)))
            return data.data(QString::fromLatin1(format));
    }
    return {};
}

// Pictures are pasted at most as wide as the printed text at this resolution.
constexpr int PICTURE_DPI = 300;
// Memory that reading one pasted picture may take, in megabytes: a photo from a camera, read whole before it
// is scaled down.
constexpr int PICTURE_READ_LIMIT = 1024;

int WidestPicture()
{
    return CPrintLayout::TextWidthTwips() * PICTURE_DPI / 1440;
}

// The size a pasted picture of the given size keeps: scaled down to the widest that prints.
QSize PastedSize(QSize size)
{
    const int widest = WidestPicture();
    if (size.width() <= widest)
        return size;
    return QSize(widest, std::max(1, int(std::lround(double(size.height()) * widest / size.width()))));
}

// A picture from the bytes of one image format, read at the size it is pasted at; why says what kept it
// from being read.
QImage ReadPicture(const QByteArray& bytes, QString& why)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && PastedSize(size) != size)
        reader.setScaledSize(PastedSize(size));
    const int limit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(std::max(limit, PICTURE_READ_LIMIT));
    const QImage image = reader.read();
    QImageReader::setAllocationLimit(limit);
    if (image.isNull())
        why = reader.errorString();
    return image;
}

// The clipboard's picture at the size it is pasted at: read from the bytes of a picture file where the
// clipboard offers them, since the form Qt makes of them is empty for a picture larger than it reads at
// once.
QImage PastedPicture(const QMimeData& source, QString& why)
{
    const QStringList formats = source.formats();
    for (const QString& format : formats)
    {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        const QImage image = ReadPicture(source.data(format), why);
        if (!image.isNull())
            return image;
    }
    if (!source.hasImage())
        return {};
    const QImage image = qvariant_cast<QImage>(source.imageData());
    if (image.isNull())
        return {};
    const QSize size = PastedSize(image.size());
    return size == image.size() ? image : image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool OffersPictureFile(const QMimeData& source)
{
    const QStringList formats = source.formats();
    return std::any_of(formats.begin(), formats.end(),
                       [](const QString& format) { return format.startsWith(QLatin1String("image/")); });
}

// Every run's and paragraph's font said outright, as the document shows it: a font left open is the
// document's default, and a size relative to it (a heading, <big>, <font size>) the size it comes to.
void StateFonts(QTextDocument& document)
{
    const auto stated = [](QTextCharFormat format)
    {
        const QFont font = format.font();
        format.clearProperty(QTextFormat::FontSizeAdjustment);
        format.setFontFamilies(QStringList{font.family()});
        format.setFontPointSize(font.pointSizeF());
        return format;
    };
    QTextCursor cursor(&document);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    {
        std::vector<std::pair<QTextFragment, QTextCharFormat>> runs;
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            if (!it.fragment().charFormat().isImageFormat())
                runs.emplace_back(it.fragment(), stated(it.fragment().charFormat()));
        }
        cursor.setPosition(block.position());
        cursor.setBlockCharFormat(stated(block.charFormat()));
        for (const auto& [run, format] : runs)
        {
            cursor.setPosition(run.position());
            cursor.setPosition(run.position() + run.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

// Tables given the widths of their columns as laid out, so that they keep them: the writer keeps fixed
// widths, while a table left to fit its text would be read back as wide as the page.
void FixColumnWidths(QTextDocument& document)
{
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    std::vector<QTextTable*> tables;
    std::vector<QTextFrame*> frames{document.rootFrame()};
    while (!frames.empty())
    {
        QTextFrame* frame = frames.back();
        frames.pop_back();
        if (auto* table = qobject_cast<QTextTable*>(frame))
            tables.push_back(table);
        const QList<QTextFrame*> children = frame->childFrames();
        frames.insert(frames.end(), children.begin(), children.end());
    }
    // In the look tables are read back with.
    for (QTextTable* table : tables)
    {
        QTextTableFormat format = table->format();
        format.setCellPadding(2);
        format.setCellSpacing(2);
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        table->setFormat(format);
    }
    for (QTextTable* table : tables)
    {
        QTextTableFormat format = table->format();
        // A column is as wide as the text of the cells that lie in it alone, and their padding.
        QList<QTextLength> widths;
        for (int column = 0; column < table->columns(); ++column)
        {
            double width = -1;
            for (int row = 0; row < table->rows(); ++row)
            {
                const QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() == row && cell.column() == column && cell.columnSpan() == 1)
                    width = std::max(width,
                                     layout->blockBoundingRect(cell.firstCursorPosition().block()).width());
            }
            if (width < 0)
                break;
            widths.append(QTextLength(QTextLength::FixedLength, width + 2 * format.cellPadding()));
        }
        if (widths.size() != table->columns())
            continue;
        format.setColumnWidthConstraints(widths);
        format.clearProperty(QTextFormat::FrameWidth);
        table->setFormat(format);
    }
}

// A picture's format without what makes it a picture: text put beside a picture takes its font and
// emphasis, never its image.
QTextCharFormat TextFormat(QTextCharFormat format)
{
    for (const int property :
         {int(QTextFormat::ObjectType), int(QTextFormat::ObjectIndex), int(QTextFormat::ImageName),
          int(QTextFormat::ImageWidth), int(QTextFormat::ImageHeight), int(QTextFormat::ImageQuality),
          RichTextProperty::ORIGINAL_GROUP, RichTextProperty::PNG_DATA})
        format.clearProperty(property);
    return format;
}
} // namespace

CMyRichEditView::CMyRichEditView(CDiscussionDoc& doc, QWidget* parent) : QTextEdit(parent), m_doc(doc)
{
    ShowContent();
    connect(&doc, &CDiscussionDoc::contentReplaced, this, &CMyRichEditView::ShowContent);
    setFrameShape(QFrame::StyledPanel);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setFocusPolicy(Qt::StrongFocus);

    connect(qApp, &QApplication::focusChanged, this, &CMyRichEditView::OnFocusChanged);
    connect(this, &QTextEdit::currentCharFormatChanged, this, &CMyRichEditView::commandStatesChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, &CMyRichEditView::commandStatesChanged);
    connect(this, &QTextEdit::selectionChanged, this, &CMyRichEditView::commandStatesChanged);
    connect(this, &QTextEdit::undoAvailable, this, &CMyRichEditView::commandStatesChanged);
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &CMyRichEditView::commandStatesChanged);
}

CMyRichEditView::~CMyRichEditView()
{
    // The focus leaves the editor as its window goes, after this object is no editor any more.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QApplication::clipboard(), nullptr, this, nullptr);
}

void CMyRichEditView::ShowContent()
{
    m_doc.Content().setIndentWidth(BULLET_INDENT / TWIPS_PER_PIXEL);
    setDocument(&m_doc.Content());
}

// ---- Activation ---------------------------------------------------------------------------------------

void CMyRichEditView::OnFocusChanged(QWidget* old, QWidget* now)
{
    if (now == this)
    {
        SetActive(true);
        return;
    }
    // Focus leaving the program changes nothing; its own dialog taking the focus keeps the editor active;
    // anything else makes the slip (or the pane that took the focus) the active view.
    if (old != this || now == nullptr)
        return;
    if (m_dialogOpen && now->window() != window())
    {
        m_dialogOpen = false;
        return;
    }
    m_dialogOpen = false;
    SetActive(false);
}

void CMyRichEditView::SetActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    emit commandStatesChanged();
}

// ---- Commands -----------------------------------------------------------------------------------------

std::optional<CommandState> CMyRichEditView::QueryCommand(CommandId id) const
{
    const QTextCharFormat chars = currentCharFormat();
    const Qt::Alignment align = alignment() & Qt::AlignHorizontal_Mask;
    switch (id)
    {
    case CommandId::FormatBold:
        return CommandState{true, chars.fontWeight() >= QFont::Bold};
    case CommandId::FormatItalic:
        return CommandState{true, chars.fontItalic()};
    case CommandId::FormatUnderline:
        return CommandState{true, chars.fontUnderline()};
    case CommandId::AlignLeft:
        return CommandState{true, align == Qt::AlignLeft};
    case CommandId::AlignCenter:
        return CommandState{true, align == Qt::AlignHCenter};
    case CommandId::AlignRight:
        return CommandState{true, align == Qt::AlignRight};
    case CommandId::FormatColor:
    case CommandId::FormatFont:
        return CommandState{!isReadOnly()};
    case CommandId::EditCut:
        return CommandState{!isReadOnly() && textCursor().hasSelection()};
    case CommandId::EditCopy:
        return CommandState{textCursor().hasSelection()};
    case CommandId::EditPaste:
    case CommandId::EditPasteSpecial:
        return CommandState{canPaste()};
    case CommandId::EditUndo:
        return CommandState{document()->isUndoAvailable()};
    // The editor is no pane of the window: the pane commands do not apply while it is active.
    case CommandId::NextPane:
    case CommandId::PrevPane:
    case CommandId::WindowSplit:
        return CommandState{false};
    default:
        return std::nullopt;
    }
}

bool CMyRichEditView::ExecuteCommand(CommandId id)
{
    switch (id)
    {
    case CommandId::FormatBold:
    case CommandId::FormatItalic:
    case CommandId::FormatUnderline:
        ToggleCharFormat(id);
        break;
    case CommandId::FormatColor:
        ChooseColor();
        break;
    case CommandId::FormatFont:
        ChooseFont();
        break;
    case CommandId::AlignLeft:
        setAlignment(Qt::AlignLeft);
        break;
    case CommandId::AlignCenter:
        setAlignment(Qt::AlignHCenter);
        break;
    case CommandId::AlignRight:
        setAlignment(Qt::AlignRight);
        break;
    case CommandId::EditCut:
        cut();
        break;
    case CommandId::EditCopy:
        copy();
        break;
    case CommandId::EditPaste:
        paste();
        break;
    case CommandId::EditPasteSpecial:
        PasteSpecial();
        break;
    case CommandId::EditUndo:
        undo();
        break;
    case CommandId::NextPane:
    case CommandId::PrevPane:
    case CommandId::WindowSplit:
        break;
    default:
        return false;
    }
    emit commandStatesChanged();
    return true;
}

void CMyRichEditView::ToggleCharFormat(CommandId id)
{
    const QTextCharFormat current = currentCharFormat();
    QTextCharFormat change;
    if (id == CommandId::FormatBold)
        change.setFontWeight(current.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
    else if (id == CommandId::FormatItalic)
        change.setFontItalic(!current.fontItalic());
    else
        change.setFontUnderline(!current.fontUnderline());
    mergeCurrentCharFormat(change);
}

void CMyRichEditView::ChooseColor()
{
    m_dialogOpen = true;
    const QColor color = QColorDialog::getColor(textColor(), this);
    if (color.isValid())
        setTextColor(color);
}

void CMyRichEditView::ChooseFont()
{
    m_dialogOpen = true;
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, currentCharFormat().font(), this);
    if (!chosen)
        return;
    QTextCharFormat change;
    change.setFont(font);
    mergeCurrentCharFormat(change);
}

// ---- Pasting ------------------------------------------------------------------------------------

bool CMyRichEditView::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasImage() || OffersPictureFile(*source) || !RtfOf(*source).isEmpty() ||
           QTextEdit::canInsertFromMimeData(source);
}

void CMyRichEditView::insertFromMimeData(const QMimeData* source)
{
    // A clipboard that holds nothing (after a start, or once the program that copied has quit) pastes
    // nothing; the toolkit's own paste fails on it and ends the program.
    if (isReadOnly() || source->formats().isEmpty())
        return;
    // Rich text first: it carries pictures and objects whole, which HTML only names.
    const QByteArray rtf = RtfOf(*source);
    if (!rtf.isEmpty())
    {
        InsertRtf(rtf);
        return;
    }
    if (source->hasHtml())
    {
        InsertHtml(source->html());
        return;
    }
    if (source->hasImage() || OffersPictureFile(*source))
    {
        QString why;
        const QImage picture = PastedPicture(*source, why);
        if (!picture.isNull())
            InsertImage(picture);
        else
            emit failed(Failure{FailureKind::CannotOpen,
                                "The picture cannot be pasted" +
                                    (why.isEmpty() ? std::string() : ": " + why.toStdString()) + ".",
                                "Notice",
                                MessageIcon::Warning,
                                {}});
        return;
    }
    if (source->hasText())
    {
        // In the format of the text at the cursor, which beside a picture is the picture's own.
        QTextCursor cursor = textCursor();
        cursor.insertText(source->text().replace(QLatin1String("\r\n"), QLatin1String("\n")),
                          TextFormat(cursor.charFormat()));
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

QMimeData* CMyRichEditView::createMimeDataFromSelection() const
{
    // Besides Qt's own forms, the selection as RTF: pictures travel with their data, and other programs
    // read it as they read the discussion.
    QMimeData* mime = QTextEdit::createMimeDataFromSelection();
    QTextDocument selection;
    QTextCursor(&selection).insertFragment(textCursor().selection());
    CopyImages(*document(), selection, false);
    mime->setData(QString::fromLatin1(RTF_FORMATS[0]), CRtfWriter::Write(selection));
    return mime;
}

void CMyRichEditView::InsertRtf(const QByteArray& rtf)
{
    QTextDocument pasted;
    if (!CRtfReader::Read(rtf, pasted))
        return;
    InsertDocument(pasted);
}

void CMyRichEditView::InsertHtml(const QString& html)
{
    // What the HTML leaves open is the discussion's at the cursor: its font, and the size that relative
    // sizes are relative to; not its emphasis.
    const QFont font = textCursor().charFormat().font();
    QFont base;
    base.setFamilies(QStringList{font.family()});
    base.setPointSizeF(font.pointSizeF());
    QTextDocument pasted;
    pasted.setDefaultFont(base);
    pasted.setHtml(html);
    // Stored as shown: formats and column widths said outright, as the writer keeps them.
    StateFonts(pasted);
    pasted.setTextWidth(document()->textWidth() > 0 ? document()->textWidth() : viewport()->width());
    FixColumnWidths(pasted);
    InsertDocument(pasted);
}

void CMyRichEditView::InsertImage(const QImage& image)
{
    if (image.isNull())
        return;
    QTextDocument pasted;
    pasted.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("clipboard:image")), image);
    // The picture takes the font at the cursor, so text typed after it goes on in that font.
    QTextImageFormat format;
    format.merge(TextFormat(textCursor().charFormat()));
    format.setName(QStringLiteral("clipboard:image"));
    // A picture as wide as the printed text is shown as wide as it prints.
    if (image.width() >= WidestPicture())
    {
        const double width = CPrintLayout::TextWidthTwips() / TWIPS_PER_PIXEL;
        format.setWidth(width);
        format.setHeight(width * image.height() / image.width());
    }
    QTextCursor(&pasted).insertImage(format);
    InsertDocument(pasted);
}

void CMyRichEditView::InsertDocument(QTextDocument& pasted)
{
    CopyImages(pasted, *document(), true);
    textCursor().insertFragment(QTextDocumentFragment(&pasted));
    ensureCursorVisible();
}

void CMyRichEditView::CopyImages(QTextDocument& from, QTextDocument& to, bool rename) const
{
    // Every picture's image goes with it, under a name of its own in the target so it cannot stand for
    // another picture there; a picture whose image cannot be had stays as it is.
    std::vector<std::pair<int, QTextImageFormat>> pictures;
    for (QTextBlock block = from.begin(); block.isValid(); block = block.next())
    {
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString text = it.fragment().text();
            for (int i = 0; format.isImageFormat() && i < text.size(); ++i)
            {
                if (text[i] == QChar::ObjectReplacementCharacter)
                    pictures.emplace_back(it.fragment().position() + i, format.toImageFormat());
            }
        }
    }
    for (auto& [position, format] : pictures)
    {
        const QVariant image = from.resource(QTextDocument::ImageResource, QUrl(format.name()));
        if (image.isNull())
            continue;
        if (rename)
        {
            format.setName(QStringLiteral("pasted:%1").arg(++m_pastedImages));
            QTextCursor cursor(&from);
            cursor.setPosition(position);
            cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
        to.addResource(QTextDocument::ImageResource, QUrl(format.name()), image);
    }
}

void CMyRichEditView::PasteSpecial()
{
    const QMimeData* source = QApplication::clipboard()->mimeData();
    if (source == nullptr)
        return;
    // The forms the clipboard offers, each as the clipboard data of that form alone.
    QStringList kinds;
    std::vector<std::function<void(QMimeData&)>> takes;
    const QByteArray rtf = RtfOf(*source);
    if (!rtf.isEmpty())
    {
        kinds.append(QStringLiteral("Rich Text Format"));
        takes.emplace_back([rtf](QMimeData& only)
                           { only.setData(QString::fromLatin1(RTF_FORMATS[0]), rtf); });
    }
    if (source->hasHtml())
    {
        kinds.append(QStringLiteral("HTML Format"));
        takes.emplace_back([html = source->html()](QMimeData& only) { only.setHtml(html); });
    }
    if (source->hasImage())
    {
        kinds.append(QStringLiteral("Picture"));
        takes.emplace_back([image = source->imageData()](QMimeData& only) { only.setImageData(image); });
    }
    if (source->hasText())
    {
        kinds.append(QStringLiteral("Unformatted Text"));
        takes.emplace_back([text = source->text()](QMimeData& only) { only.setText(text); });
    }
    if (kinds.isEmpty())
        return;
    bool chosen = false;
    const QString kind = QInputDialog::getItem(this, QStringLiteral("Paste Special"), QStringLiteral("&As:"),
                                               kinds, 0, false, &chosen);
    if (!chosen)
        return;
    QMimeData only;
    takes[static_cast<std::size_t>(kinds.indexOf(kind))](only);
    insertFromMimeData(&only);
}
} // namespace quorvane
