#include "ui/discussion/CDiscussionDoc.h"

#include "document/CVexdalDoc.h"
#include "export/EscapeRtfText.h"
#include "richtext/CRtfReader.h"
#include "richtext/CRtfWriter.h"
#include "richtext/EstimatedHeight.h"

#include <QTextCursor>

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

namespace quorvane
{
namespace
{
// The editor's layout stops working short of 8,388,607 pixels, and the window freezes: a discussion that
// could come near that in a narrow editor is not shown.
constexpr double TALLEST_DISCUSSION = 4'000'000;
constexpr double NARROW_EDITOR = 400;

// A new discussion: one empty paragraph in the export font at 10 points.
std::string EmptyDiscussion(const ExportFont& font)
{
    std::string face = EscapeRtfText(font.faceName);
    std::erase(face, ';'); // ends the face in the font table
    const std::string entry = "\\fnil\\fcharset" + std::to_string(font.charSet) + " " + face + ";}";
    return "{\\rtf1\\ansi\\deftab720{\\fonttbl{\\f0" + entry + "{\\f7" + entry + "}\\f7\\fs20\\par}";
}
} // namespace

CDiscussionDoc::CDiscussionDoc(CVexdalDoc& minutesDoc, QObject* parent)
    : QObject(parent), m_minutesDoc(minutesDoc), m_content(std::make_unique<QTextDocument>())
{
    connect(m_content.get(), &QTextDocument::contentsChanged, this, [this] { ++m_edits; });
}

Result CDiscussionDoc::LoadDiscussion(const std::string& bytes)
{
    // Read straight from the item's bytes: a copy of a large discussion could take the memory the editor
    // needs, and running out must leave the item as it was.
    bool read = false;
    bool tooTall = false;
    try
    {
        const std::string empty =
            bytes.empty() ? EmptyDiscussion(m_minutesDoc.GetExportFont()) : std::string();
        const std::string& shown = bytes.empty() ? empty : bytes;
        auto content = std::make_unique<QTextDocument>();
        read = CRtfReader::Read(QByteArrayView(shown.data(), static_cast<qsizetype>(shown.size())), *content);
        tooTall = read && EstimatedHeight(*content, NARROW_EDITOR) > TALLEST_DISCUSSION;
        if (tooTall)
            content->clear();
        read = read && !tooTall;
        content->setModified(false);
        connect(content.get(), &QTextDocument::contentsChanged, this, [this] { ++m_edits; });
        const std::unique_ptr<QTextDocument> old = std::exchange(m_content, std::move(content));
        ++m_edits;
        emit contentReplaced();
    }
    catch (const std::bad_alloc&)
    {
        read = false;
    }
    m_readOnly = !read;
    if (read)
        return {};
    // The previous item's text must not stand for this one.
    m_content->clear();
    m_content->setModified(false);
    if (tooTall)
        return Result::Fail(FailureKind::CannotOpen,
                            "The discussion is too long to be shown. It is kept as it is.", "Notice");
    return Result::Fail(FailureKind::CannotOpen,
                        "The discussion is too large to be shown. It is kept as it is.", "Notice",
                        MessageIcon::Warning, SystemReason(ENOMEM));
}

bool CDiscussionDoc::IsEmpty() const
{
    // Paragraph marks alone are no text: a discussion typed and wiped again is empty.
    const QString text = m_content->toPlainText();
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c == u'\n' || c == QChar::ParagraphSeparator; });
}

std::optional<std::string> CDiscussionDoc::StoreDiscussion() const
{
    // Unedited content keeps what it was read from: a discussion from another program keeps its own form
    // until the user changes it, and nothing is lost that the editor cannot show.
    if (m_readOnly)
        return std::nullopt;
    const bool empty = IsEmpty();
    if (!m_content->isModified() && !empty)
        return std::nullopt;
    if (empty)
        return std::string();
    const QByteArray rtf = CRtfWriter::Write(*m_content);
    return rtf.toStdString();
}

std::optional<CommandState> CDiscussionDoc::QueryCommand(CommandId id) const
{
    return m_minutesDoc.QueryCommand(id);
}

bool CDiscussionDoc::ExecuteCommand(CommandId id)
{
    return m_minutesDoc.ExecuteCommand(id);
}
} // namespace quorvane
