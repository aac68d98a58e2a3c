/*
 * Runs the meeting, the root of the item tree: it owns the agenda items and attendees, reads and
 * writes the whole file, and tracks which item is current. Load recognises the header, fixes the
 * version in the archive and only then lets the agenda items read themselves. The Add methods
 * create items relative to the current one and make the new item current. The current pointers own
 * nothing, so they must be reset when their items go. FillTree turns the finished tree into
 * outline nodes.
 */
#include "model/CMeeting.h"

#include "model/ArchiveError.h"
#include "model/CMinutesArchive.h"
#include "model/Clock.h"
#include "model/ItemList.h"
#include "model/WalkItemTree.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane
{
namespace
{
constexpr const char* HEADER = "Pellimore";
// This header has no version number after it and stands for version 0.
constexpr const char* HEADER_V0 = "Pellimore v1.0";
// Save writes this number and Load uses it as its upper limit, so a new layout needs a higher
// value and a branch in Load.
constexpr std::int32_t WRITTEN_VERSION = 3;
constexpr const char* CAPTION_ABORTED = "Operation Aborted";

// A header String as the writer stores it: count with the NUL, then UTF-16LE units (ASCII here).
std::string EncodedHeader(std::string_view text)
{
    std::string bytes;
    // For the nine letters of "Pellimore" the count is 10, stored as 0A 00, and the result has 2 +
    // 18 + 2 = 22 bytes.
    const std::size_t count = text.size() + 1;
    bytes.push_back(static_cast<char>(count & 0xFF));
    bytes.push_back(static_cast<char>(count >> 8));
    for (const char c : text)
    {
        bytes.push_back(c);
        bytes.push_back('\0');
    }
    bytes.append(2, '\0');
    return bytes;
}

// False when the first String cannot be a meeting header. A first String that runs past the end of
// the data is foreign unless the data is the start of a real header (a meeting file cut short).
bool MayStartWithHeader(CMinutesArchive& archive)
{
    const std::string head = archive.PeekBytes(2);
    // Too short even for a count, so the verdict is left to reading the string.
    if (head.size() < 2)
        return true;
    // Two bytes for the count and two for each unit. The casts to unsigned char keep counts with a
    // high bit from turning negative.
    const std::size_t length =
        2 + 2 * std::size_t(static_cast<unsigned char>(head[0]) | (static_cast<unsigned char>(head[1]) << 8));
    const std::string available = archive.PeekBytes(length);
    // The first String is complete, and Load compares its text itself.
    if (available.size() == length)
        return true;
    for (const char* header : {HEADER, HEADER_V0})
    {
        const std::string encoded = EncodedHeader(header);
        // Compares just the bytes there are: a file cut after 12 bytes passes if they equal the
        // first 12 of a header.
        if (encoded.compare(0, available.size(), available) == 0)
            return true;
    }
    return false;
}
} // namespace

CMeeting::CMeeting() : CMinutesItem(nullptr)
{
    // The next half hour from now, lasting thirty minutes, on today's date.
    const DateTime now = Clock::Now();
    m_start = now;
    m_end = now;
    m_start.second = 0;
    m_start.millisecond = 0;
    // At 10:10 the meeting runs from 10:30 to 11:00, at 10:40 from 11:00 to 11:30. Exactly 10:30
    // counts as the second case and starts at 11:00.
    if (now.minute >= 30)
    {
        m_start.hour = static_cast<std::uint16_t>(m_start.hour + 1);
        m_start.minute = 0;
        m_end.minute = 30;
    }
    else
    {
        m_start.minute = 30;
        m_end.minute = 0;
    }
    m_end.hour = static_cast<std::uint16_t>(now.hour + 1);
    // Hour 24 becomes 0 while the date stays: at 23:40 the times are 0:00 to 0:30 on today's date.
    if (m_start.hour > 23)
        m_start.hour = 0;
    if (m_end.hour > 23)
        m_end.hour = 0;
}

CMeeting::~CMeeting() = default;

void CMeeting::Save(CMinutesArchive& archive) const
{
    // The order from here on is what Load reads for version 3, so both must change together.
    archive.WriteString(HEADER);
    archive.WriteLong(WRITTEN_VERSION);
    archive.WriteString(m_title);
    archive.WriteDate(m_start);
    archive.WriteWord(m_start.hour);
    archive.WriteWord(m_start.minute);
    archive.WriteWord(m_end.hour);
    archive.WriteWord(m_end.minute);
    archive.WriteString(m_location);
    archive.WriteLong(static_cast<std::int32_t>(m_attendeeNames.size()));
    // The three attendee vectors run in parallel: index i is one person in all of them.
    for (std::size_t i = 0; i < m_attendeeNames.size(); ++i)
    {
        archive.WriteString(m_attendeeNames[i]);
        archive.WriteString(m_attendeeContacts[i]);
        archive.WriteLong(m_attendeePresent[i]);
    }
    archive.WriteLong(static_cast<std::int32_t>(m_agendaItems.size()));
    for (const auto& item : m_agendaItems)
        item->Save(archive);
    archive.Flush();
}

void CMeeting::Clear()
{
    // Cleared before the items they point to are destroyed. Title, location and times are not
    // touched here, so Load deals with those itself.
    m_currentAgenda = nullptr;
    m_currentAction = nullptr;
    m_agendaItems.clear();
    m_discussionFile.reset();
    m_attendeeNames.clear();
    m_attendeeContacts.clear();
    m_attendeePresent.clear();
}

// Reads a file of any known version into this meeting. A foreign file is turned away before Clear,
// so the old content stays. Once the header has been accepted, the old content is gone, and a
// failure leaves an empty meeting.
Result CMeeting::Load(CMinutesArchive& archive)
{
    try
    {
        const std::string header = MayStartWithHeader(archive) ? archive.ReadString() : std::string();
        int version = 0;
        if (header == HEADER)
            version = std::min(std::max(archive.ReadLong(), 0), WRITTEN_VERSION);
        else if (header != HEADER_V0)
            return Result::Fail(FailureKind::Foreign, "The file being loaded is not a Pellimore File.",
                                CAPTION_ABORTED);
        // Has to precede the agenda items, which ask the archive for the version to choose their
        // layout.
        archive.SetVersion(version);

        Clear();
        m_title = archive.ReadString();
        archive.ReadDate(m_start);
        m_start.hour = archive.ReadWord();
        m_start.minute = archive.ReadWord();
        if (version >= 3)
        {
            // Version 3 stores hour and minute of both start and end, but no seconds.
            m_start.second = 0;
            m_end.second = 0;
            m_end.hour = archive.ReadWord();
            m_end.minute = archive.ReadWord();
        }
        else
        {
            // Older files store the seconds of the start and no end, so the end takes the hour and
            // minute of the start.
            m_start.second = archive.ReadWord();
            m_end.hour = m_start.hour;
            m_end.minute = m_start.minute;
        }
        m_start.millisecond = 0;
        m_end.millisecond = 0;
        m_location = archive.ReadString();

        // The smallest attendee is two string counts of 2 bytes each, plus the 4-byte presence
        // number from version 1 on. Version 0 has no presence, and 0 is filled in.
        const std::size_t attendees = archive.ReadCount(version >= 1 ? 8 : 4);
        m_attendeeNames.reserve(CMinutesArchive::Reservable(attendees));
        m_attendeeContacts.reserve(CMinutesArchive::Reservable(attendees));
        m_attendeePresent.reserve(CMinutesArchive::Reservable(attendees));
        for (std::size_t count = attendees; count > 0; --count)
        {
            m_attendeeNames.push_back(archive.ReadString());
            m_attendeeContacts.push_back(archive.ReadString());
            m_attendeePresent.push_back(version >= 1 ? archive.ReadLong() : 0);
        }
        std::size_t count = archive.ReadCount(CAgendaItem::MinRecordBytes(version));
        m_agendaItems.reserve(CMinutesArchive::Reservable(count));
        for (; count > 0; --count)
        {
            // The item joins the list before its content is read, so a failure halfway leaves it
            // owned and Clear can remove it.
            CAgendaItem* item = m_agendaItems.emplace_back(std::make_unique<CAgendaItem>(this)).get();
            // The first agenda item becomes the current one. Its address holds while the vector
            // grows, as the item itself lives on the heap.
            if (m_currentAgenda == nullptr)
                m_currentAgenda = item;
            item->Load(archive);
        }
        // Taken over only if the archive has one that is still pending; otherwise the member stays
        // empty from the Clear above.
        if (archive.GetDiscussionFile() != nullptr && archive.GetDiscussionFile()->Pending())
            m_discussionFile = archive.GetDiscussionFile();
        return {};
    }
    catch (const ArchiveError&)
    {
    }
    catch (const std::bad_alloc&)
    {
    }
    // Both caught exceptions end up here, bad data as well as memory running out, and are reported
    // alike.
    archive.Abort();
    Clear();
    // Clear leaves these four as they are, so values already read from the broken file are
    // replaced here.
    m_start = Clock::Now();
    m_end = m_start;
    m_title.clear();
    m_location.clear();
    return Result::Fail(FailureKind::Corrupted, "The file being loaded appears to be corrupted.",
                        CAPTION_ABORTED);
}

void CMeeting::RemoveChild(CMinutesItem* child)
{
    if (child != nullptr && child->IsAgendaItem())
        ItemList::Remove(m_agendaItems, child);
}

std::unique_ptr<CMinutesItem> CMeeting::InsertChild(std::unique_ptr<CMinutesItem> child, CMinutesItem* after)
{
    if (child == nullptr)
        return nullptr;
    SetParentOf(*child, this);
    // An action can't stand directly in a meeting, so it goes back to the caller, who still owns
    // it.
    if (!child->IsAgendaItem())
        return child;
    std::unique_ptr<CAgendaItem> item(static_cast<CAgendaItem*>(child.release()));
    return ItemList::Insert(m_agendaItems, std::move(item), after);
}

// Lets a caller ask before inserting and get a message to show; InsertChild itself hands an action
// back without one. The empty Result means the child is accepted.
Result CMeeting::CanHold(const CMinutesItem& child)
{
    if (child.IsActionItem())
        return Result::Fail(FailureKind::Refused,
                            "Cannot Paste an Action in a Meeting.\nChoose an Agenda Item", "Pellimore");
    return {};
}

void CMeeting::MoveChildUp(CMinutesItem* child)
{
    ItemList::MoveUp(m_agendaItems, child);
}

void CMeeting::MoveChildDown(CMinutesItem* child)
{
    ItemList::MoveDown(m_agendaItems, child);
}

void CMeeting::SetCurrentAgenda(CAgendaItem* item)
{
    // The current action belongs to the current agenda item, so it can't outlast a change of
    // agenda item.
    m_currentAction = nullptr;
    m_currentAgenda = item;
}

void CMeeting::SetCurrentAction(CActionItem* action)
{
    m_currentAction = action;
    CMinutesItem* parent = action != nullptr ? action->GetParent() : nullptr;
    // The agenda item follows from the action's parent. A null action, or one without an agenda
    // item above it, leaves both empty.
    m_currentAgenda =
        parent != nullptr && parent->IsAgendaItem() ? static_cast<CAgendaItem*>(parent) : nullptr;
}

// Places the new item relative to the anchor. Beside a sub-item it becomes the next sub-item, and
// with an action as anchor it becomes the first sub-item of that action's agenda item. With no
// anchor, or one directly under the meeting, it goes to the end of the agenda.
void CMeeting::AddAgendaItem(CMinutesItem* anchor)
{
    auto created = std::make_unique<CAgendaItem>(this);
    // Kept because created gives up ownership below, while the item itself stays at this address.
    CAgendaItem* item = created.get();
    m_currentAgenda = item;
    CMinutesItem* parent = anchor != nullptr ? anchor->GetParent() : nullptr;
    // A null result means the parent took the item. Otherwise the same object comes back, which is
    // why the cast holds, and it is appended below.
    if (parent != nullptr && !parent->IsMeeting())
        created.reset(static_cast<CAgendaItem*>(parent->InsertChild(std::move(created), anchor).release()));
    // Appended at the end of the agenda (also when the anchor was not where its parent says, so the new
    // item is never lost while it is the current one).
    if (created != nullptr)
        AppendAgendaItem(std::move(created));
    m_currentAction = nullptr;
}

void CMeeting::AddSubItem()
{
    // A meeting has no parent, so with itself as anchor the new item lands at the end of the
    // agenda and is current afterwards.
    if (m_currentAgenda == nullptr)
        AddAgendaItem(this);
    CAgendaItem* parent = m_currentAgenda;
    CAgendaItem& item = parent->AppendSubItem(std::make_unique<CAgendaItem>(parent));
    m_currentAction = nullptr;
    // The sub-item is now current, so calling this twice in a row nests the second one inside the
    // first.
    m_currentAgenda = &item;
}

void CMeeting::AddActionItem()
{
    if (m_currentAgenda == nullptr)
        AddAgendaItem(this);
    CAgendaItem* parent = m_currentAgenda;
    // The agenda item stays current, so further actions join the same list.
    m_currentAction = &parent->AppendActionItem(std::make_unique<CActionItem>(parent));
}

CAgendaItem& CMeeting::AppendAgendaItem(std::unique_ptr<CAgendaItem> item)
{
    SetParentOf(*item, this);
    return *m_agendaItems.emplace_back(std::move(item));
}

void CMeeting::SetStart(const DateTime& start)
{
    m_start = start;
    using namespace std::chrono;
    const year_month_day date{year{start.year}, month{start.month}, day{start.day}};
    // Counts from Sunday as 0, so 29 February 2024, a Thursday, gives 4. For a day that doesn't
    // exist, such as 31 April, the caller's value stays.
    if (date.ok())
        m_start.dayOfWeek = static_cast<std::uint16_t>(weekday{sys_days{date}}.c_encoding());
}

std::vector<Attendee> CMeeting::GetAttendees() const
{
    std::vector<Attendee> attendees;
    attendees.reserve(m_attendeeNames.size());
    for (std::size_t i = 0; i < m_attendeeNames.size(); ++i)
        attendees.push_back({m_attendeeNames[i], m_attendeeContacts[i], m_attendeePresent[i]});
    return attendees;
}

void CMeeting::SetAttendees(const std::vector<Attendee>& attendees)
{
    // All three vectors are emptied and refilled together, which keeps their indexes matching.
    m_attendeeNames.clear();
    m_attendeeContacts.clear();
    m_attendeePresent.clear();
    for (const Attendee& attendee : attendees)
    {
        m_attendeeNames.push_back(attendee.name);
        m_attendeeContacts.push_back(attendee.contactBy);
        m_attendeePresent.push_back(attendee.present);
    }
}

int CMeeting::ActionPicture(const CActionItem& action, const DateTime& today)
{
    // Completion is tested first, so a finished action shows as done however old its due date is.
    if (action.IsCompleted())
        return 4;
    return action.IsOverdue(today) ? OVERDUE_PICTURE : 3;
}

void CMeeting::FillTree(IOutlineBuilder& outline) const
{
    // Read once, so that every action is judged against the same day even if midnight passes
    // meanwhile.
    const DateTime today = Clock::Now();
    outline.Clear();
    // The outline wants a non-const pointer to the item behind each node, and this method itself
    // changes nothing through it.
    const IOutlineBuilder::Node root = outline.AddNode(nullptr, m_title, 0, const_cast<CMeeting*>(this));

    // A node's sub-items, then its actions, then its expansion.
    using Node = IOutlineBuilder::Node;
    for (const auto& top : m_agendaItems)
    {
        // Each item's outline node travels along the walk: the node returned for a sub-item is the
        // parent under which its own sub-items and actions are added.
        WalkItemTree(
            *top, outline.AddNode(root, top->GetTitle(), 1, top.get()),
            [&outline](Node parent, CAgendaItem& sub, std::size_t)
            { return outline.AddNode(parent, sub.GetTitle(), 2, &sub); },
            [&outline, &today](const CAgendaItem& item, Node node, const Node*)
            {
                for (const auto& action : item.GetActionItems())
                {
                    const Node actionNode = outline.AddNode(node, action->GetTitle(),
                                                            ActionPicture(*action, today), action.get());
                    outline.SetExpanded(actionNode, false);
                }
                outline.SetExpanded(node, item.IsExpanded());
            });
    }
    // The root is opened whatever the meeting's own expansion state says.
    outline.SetExpanded(root, true);
}
} // namespace quorvane
