#include "ui/discussion/CDiscussionDoc.h"

#include "document/CVexdalDoc.h"
#include "export/EscapeRtfText.h"
#include "richtext/CRtfReader.h"
#include "richtext/CRtfWriter.h"

#include <QTextCursor>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace
{
// A new discussion: one empty paragraph in the export font at 10 points.
std::string EmptyDiscussion(const quorvane::ExportFont& font)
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
}

quorvane::Result CDiscussionDoc::LoadDiscussion(const std::string& bytes)
{
    m_loaded = bytes;
    const std::string shown = bytes.empty() ? EmptyDiscussion(m_minutesDoc.GetExportFont()) : bytes;
    auto content = std::make_unique<QTextDocument>();
    m_readOnly = !quorvane::CRtfReader::Read(
        QByteArrayView(shown.data(), static_cast<qsizetype>(shown.size())), *content);
    content->setModified(false);
    const std::unique_ptr<QTextDocument> old = std::exchange(m_content, std::move(content));
    emit contentReplaced();
    if (m_readOnly)
        return quorvane::Result::Fail(quorvane::FailureKind::CannotOpen,
                                      "The discussion is too large to be shown. It is kept as it is.",
                                      "Notice", quorvane::MessageIcon::Warning,
                                      quorvane::SystemReason(ENOMEM));
    return {};
}

bool CDiscussionDoc::IsEmpty() const
{
    // Paragraph marks alone are no text: a discussion typed and wiped again is empty.
    const QString text = m_content->toPlainText();
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c == u'\n' || c == QChar::ParagraphSeparator; });
}

std::string CDiscussionDoc::StoreDiscussion() const
{
    // Unedited content gives back what it was read from: a discussion from another program keeps its own
    // form until the user changes it, and nothing is lost that the editor cannot show.
    if (m_readOnly || (!m_content->isModified() && !IsEmpty()))
        return m_loaded;
    if (IsEmpty())
        return {};
    const QByteArray rtf = quorvane::CRtfWriter::Write(*m_content);
    return rtf.toStdString();
}

std::optional<quorvane::CommandState> CDiscussionDoc::QueryCommand(quorvane::CommandId id) const
{
    return m_minutesDoc.QueryCommand(id);
}

bool CDiscussionDoc::ExecuteCommand(quorvane::CommandId id)
{
    return m_minutesDoc.ExecuteCommand(id);
}
