#include "ui/discussion/CMyRichEditView.h"

#include "richtext/CRtfReader.h"
#include "richtext/CRtfWriter.h"
#include "richtext/Twips.h"
#include "ui/discussion/CDiscussionDoc.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QFontDialog>
#include <QImage>
#include <QInputDialog>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>

#include <array>
#include <functional>
#include <utility>
#include <vector>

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
    m_doc.Content().setIndentWidth(BULLET_INDENT / quorvane::TWIPS_PER_PIXEL);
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

std::optional<quorvane::CommandState> CMyRichEditView::QueryCommand(quorvane::CommandId id) const
{
    const QTextCharFormat chars = currentCharFormat();
    const Qt::Alignment align = alignment() & Qt::AlignHorizontal_Mask;
    switch (id)
    {
    case quorvane::CommandId::FormatBold:
        return quorvane::CommandState{true, chars.fontWeight() >= QFont::Bold};
    case quorvane::CommandId::FormatItalic:
        return quorvane::CommandState{true, chars.fontItalic()};
    case quorvane::CommandId::FormatUnderline:
        return quorvane::CommandState{true, chars.fontUnderline()};
    case quorvane::CommandId::AlignLeft:
        return quorvane::CommandState{true, align == Qt::AlignLeft};
    case quorvane::CommandId::AlignCenter:
        return quorvane::CommandState{true, align == Qt::AlignHCenter};
    case quorvane::CommandId::AlignRight:
        return quorvane::CommandState{true, align == Qt::AlignRight};
    case quorvane::CommandId::FormatColor:
    case quorvane::CommandId::FormatFont:
        return quorvane::CommandState{!isReadOnly()};
    case quorvane::CommandId::EditCut:
        return quorvane::CommandState{!isReadOnly() && textCursor().hasSelection()};
    case quorvane::CommandId::EditCopy:
        return quorvane::CommandState{textCursor().hasSelection()};
    case quorvane::CommandId::EditPaste:
    case quorvane::CommandId::EditPasteSpecial:
        return quorvane::CommandState{canPaste()};
    case quorvane::CommandId::EditUndo:
        return quorvane::CommandState{document()->isUndoAvailable()};
    // The editor is no pane of the window: the pane commands do not apply while it is active.
    case quorvane::CommandId::NextPane:
    case quorvane::CommandId::PrevPane:
    case quorvane::CommandId::WindowSplit:
        return quorvane::CommandState{false};
    default:
        return std::nullopt;
    }
}

bool CMyRichEditView::ExecuteCommand(quorvane::CommandId id)
{
    switch (id)
    {
    case quorvane::CommandId::FormatBold:
    case quorvane::CommandId::FormatItalic:
    case quorvane::CommandId::FormatUnderline:
        ToggleCharFormat(id);
        break;
    case quorvane::CommandId::FormatColor:
        ChooseColor();
        break;
    case quorvane::CommandId::FormatFont:
        ChooseFont();
        break;
    case quorvane::CommandId::AlignLeft:
        setAlignment(Qt::AlignLeft);
        break;
    case quorvane::CommandId::AlignCenter:
        setAlignment(Qt::AlignHCenter);
        break;
    case quorvane::CommandId::AlignRight:
        setAlignment(Qt::AlignRight);
        break;
    case quorvane::CommandId::EditCut:
        cut();
        break;
    case quorvane::CommandId::EditCopy:
        copy();
        break;
    case quorvane::CommandId::EditPaste:
        paste();
        break;
    case quorvane::CommandId::EditPasteSpecial:
        PasteSpecial();
        break;
    case quorvane::CommandId::EditUndo:
        undo();
        break;
    case quorvane::CommandId::NextPane:
    case quorvane::CommandId::PrevPane:
    case quorvane::CommandId::WindowSplit:
        break;
    default:
        return false;
    }
    emit commandStatesChanged();
    return true;
}

void CMyRichEditView::ToggleCharFormat(quorvane::CommandId id)
{
    const QTextCharFormat current = currentCharFormat();
    QTextCharFormat change;
    if (id == quorvane::CommandId::FormatBold)
        change.setFontWeight(current.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
    else if (id == quorvane::CommandId::FormatItalic)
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
    return source->hasImage() || !RtfOf(*source).isEmpty() || QTextEdit::canInsertFromMimeData(source);
}

void CMyRichEditView::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly())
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
        QTextDocument pasted;
        pasted.setHtml(source->html());
        InsertDocument(pasted);
        return;
    }
    if (source->hasImage())
    {
        InsertImage(qvariant_cast<QImage>(source->imageData()));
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
    mime->setData(QString::fromLatin1(RTF_FORMATS[0]), quorvane::CRtfWriter::Write(selection));
    return mime;
}

void CMyRichEditView::InsertRtf(const QByteArray& rtf)
{
    QTextDocument pasted;
    if (!quorvane::CRtfReader::Read(rtf, pasted))
        return;
    InsertDocument(pasted);
}

void CMyRichEditView::InsertImage(const QImage& image)
{
    if (image.isNull())
        return;
    QTextDocument pasted;
    pasted.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("clipboard:image")), image);
    QTextImageFormat format;
    format.setName(QStringLiteral("clipboard:image"));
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
            for (int i = 0; format.isImageFormat() && i < it.fragment().length(); ++i)
                pictures.emplace_back(it.fragment().position() + i, format.toImageFormat());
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
