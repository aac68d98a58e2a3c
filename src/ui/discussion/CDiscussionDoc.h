#pragma once

#include "document/ICommandTarget.h"
#include "model/Result.h"

#include <QObject>
#include <QTextDocument>

#include <memory>
#include <optional>
#include <string>

namespace quorvane
{
class CVexdalDoc;

// The small document behind one discussion editor: the item's discussion as rich text. It reads the stored
// bytes in and gives back the bytes to store, and passes every command offered to it on to the minutes
// document, so the File commands given in the editor act on the meeting.
class CDiscussionDoc : public QObject, public ICommandTarget
{
    Q_OBJECT

public:
    CDiscussionDoc(CVexdalDoc& minutesDoc, QObject* parent);

    QTextDocument& Content() const { return *m_content; }

    // Replaces the content with the discussion; no bytes give an empty discussion in the export font at
    // 10 points. A discussion that cannot be read (memory ran out) leaves the content empty and read-only,
    // and the item keeps its bytes.
    Result LoadDiscussion(const std::string& bytes);
    // The content as RTF, no bytes when its text is empty; nothing when the item keeps the bytes the content
    // was loaded from (not edited since, or read-only).
    std::optional<std::string> StoreDiscussion() const;
    bool IsReadOnly() const { return m_readOnly; }
    // Grows with every change of the content and with every load.
    quint64 Edits() const { return m_edits; }

signals:
    // LoadDiscussion put a new document in place of the old one, which goes when this returns.
    void contentReplaced();

public:
    // ICommandTarget: the minutes document's commands.
    std::optional<CommandState> QueryCommand(CommandId id) const override;
    bool ExecuteCommand(CommandId id) override;

private:
    bool IsEmpty() const;

    CVexdalDoc& m_minutesDoc;
    // Each discussion is read into a document of its own: one that no view lays out yet is read faster,
    // and the view then lays it out as far as it shows it.
    std::unique_ptr<QTextDocument> m_content;
    quint64 m_edits = 0;
    bool m_readOnly = false;
};
} // namespace quorvane
