/*
 * Holds the behaviour of an action item: its saved record, its copy, its overdue test and its
 * answers as a node without children. Save and Load handle the same five fields in the same order,
 * so a change to one needs the same change in the other. Requests to insert a child pass on to the
 * parent, while removing and moving children do nothing.
 */
#include "model/CActionItem.h"

#include "model/CMinutesArchive.h"
#include "model/Clock.h"

namespace quorvane
{
CActionItem::CActionItem(CMinutesItem* parent) : CActionItem(parent, Clock::Now()) {}

CActionItem::CActionItem(CMinutesItem* parent, const DateTime& due) : CMinutesItem(parent), m_due(due)
{
    SetExpanded(true);
}

bool CActionItem::IsOverdue(const DateTime& today) const
{
    if (m_completed)
        return false;
    // Months stay below 13 and days below 32, so the numbers sort like the dates: 31 December 2024
    // gives 842399, 1 January 2025 gives 842433.
    const auto day = [](const DateTime& d) { return (d.year * 13 + d.month) * 32 + d.day; };
    return day(m_due) < day(today);
}

void CActionItem::Save(CMinutesArchive& archive) const
{
    archive.WriteString(m_title);
    archive.WriteString(m_assignee);
    archive.WriteDate(m_due);
    archive.WriteLengthAndBytes(m_discussion.Text());
    archive.WriteLong(m_completed ? 1 : 0);
}

void CActionItem::Load(CMinutesArchive& archive)
{
    m_title = archive.ReadString();
    m_assignee = archive.ReadString();
    archive.ReadDate(m_due);
    m_due.hour = 0;
    m_due.minute = 0;
    m_due.second = 0;
    m_due.millisecond = 0;
    m_discussion = archive.ReadDiscussion();
    m_completed = archive.ReadLong() != 0;
}

std::unique_ptr<CActionItem> CActionItem::CloneAction() const
{
    // The copy names the same parent but is in no list until a caller inserts it.
    auto copy = std::make_unique<CActionItem>(GetParent());
    copy->m_title = m_title;
    copy->m_assignee = m_assignee;
    copy->m_due = m_due;
    copy->m_discussion = quorvane::Discussion(m_discussion.Text());
    copy->m_completed = m_completed;
    return copy;
}

void CActionItem::RemoveChild(CMinutesItem*) {}

std::unique_ptr<CMinutesItem> CActionItem::InsertChild(std::unique_ptr<CMinutesItem> child, CMinutesItem*)
{
    // An action holds nothing: the child goes into the agenda item, right behind this action.
    if (GetParent() == nullptr)
        return child;
    // A non-null result was not taken and still belongs to the caller.
    return GetParent()->InsertChild(std::move(child), this);
}

void CActionItem::MoveChildUp(CMinutesItem*) {}

void CActionItem::MoveChildDown(CMinutesItem*) {}
} // namespace quorvane
