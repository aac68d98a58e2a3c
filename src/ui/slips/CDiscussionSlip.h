#pragma once

#include "document/PickLists.h"
#include "ui/slips/CSlip.h"

#include <optional>
#include <string>
#include <vector>

namespace quorvane
{
class CDiscussionDoc;
class CMinutesItem;
class CMyRichEditView;
class CPickListComboBox;
class IUserInteraction;

// A slip of an item with a discussion: the agenda item's and the action item's. It owns the discussion
// editor and its document, and a title field whose list offers a pick list. While the editor is the active
// view it gets the commands before the slip's fields do. Leaving the title field writes the slip back and
// shows the item's new title in the overview.
class CDiscussionSlip : public CSlip
{
    Q_OBJECT

public:
    CDiscussionSlip(CVexdalDoc& doc, IUserInteraction& user, std::vector<std::string> PickLists::*titles,
                    QWidget* parent);
    ~CDiscussionSlip() override;

    void OnUpdate(int hint, CMinutesItem* item) override;
    void TakeFocus() override;
    std::optional<CommandState> QueryCommand(CommandId id) const override;
    bool ExecuteCommand(CommandId id) override;

protected:
    // The item the slip edits now (the meeting's current one of its kind); null when there is none.
    virtual CMinutesItem* CurrentItem() const = 0;
    virtual void Load() = 0;
    virtual void WriteBack() = 0;

    // Shows the discussion.
    void LoadDiscussion(const std::string& bytes);
    // The bytes to store in place of the item's stored ones, which the editor was loaded from; nothing (and
    // changed left as it is) when the item keeps them.
    std::optional<std::string> StoreDiscussion(const std::string& stored, bool& changed);
    // Writes back the item the slip loaded, and tells the overview that it changed.
    void CommitItem();

    bool eventFilter(QObject* watched, QEvent* event) override;

    CPickListComboBox& Title() const { return *m_titleField; }
    CMyRichEditView& Editor() const { return *m_editor; }
    IUserInteraction& User() const { return m_user; }

private:
    void RefillTitles();

    IUserInteraction& m_user;
    std::vector<std::string> PickLists::*m_titles;
    CDiscussionDoc* m_discussion;
    CMyRichEditView* m_editor;
    CPickListComboBox* m_titleField;
    // What the last write-back left in the item, and how far the editor was edited then.
    struct Stored
    {
        const CMinutesItem* item; // not owning
        quint64 edits;
        std::size_t size;
        std::size_t hash;
    };
    std::optional<Stored> m_stored;
    const CMinutesItem* m_shownItem = nullptr; // the item of the last reload; not owning
};
} // namespace quorvane
