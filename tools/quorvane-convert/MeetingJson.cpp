/*
 * Turns a meeting into one line of JSON and JSON back into a meeting. Writing streams the text: an
 * item is opened without its closing brace, then come its sub-items, its actions and the brace.
 * Reading goes through small checked readers: a missing key keeps the default, a present key of
 * the wrong type throws BadJson. ReadMeeting keeps a stack of half-read items, and Read turns the
 * exception into a failure, so the caller gets a whole meeting or none.
 */
#include "MeetingJson.h"

#include "ConvertFailure.h"
#include "messaging/Base64.h"
#include "model/CMeeting.h"
#include "model/WalkItemTree.h"

#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace quorvane
{
using Json = nlohmann::ordered_json;

namespace
{
// Gives one line without indent. Bytes that are not valid UTF-8 come out as the replacement
// character; with the library's default handler they would throw in the middle of the output.
std::string Dump(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An object dumped without its closing brace, so nested lists can follow as further keys.
std::string OpenObject(const Json& json)
{
    // Needs an object with at least one key, as callers add a comma next: {"title":"A"} becomes
    // {"title":"A" and then takes ,"subItems":[.
    std::string text = Dump(json);
    text.pop_back();
    return text;
}

Json StartJson(const DateTime& t)
{
    return Json{
        {"year", t.year}, {"month", t.month},   {"dayOfWeek", t.dayOfWeek}, {"day", t.day},
        {"hour", t.hour}, {"minute", t.minute}, {"second", t.second},       {"millisecond", t.millisecond}};
}

// Only the date part of the due time is written, so its time of day is not carried through JSON.
// Base64 keeps the discussion's bytes exact, where Dump would replace any that are not valid
// UTF-8.
Json ActionJson(const CActionItem& action)
{
    const DateTime& due = action.GetDue();
    return Json{
        {"title", action.GetTitle()},
        {"assignee", action.GetAssignee()},
        {"due",
         Json{{"year", due.year}, {"month", due.month}, {"dayOfWeek", due.dayOfWeek}, {"day", due.day}}},
        {"discussion", Base64::Encode(action.GetDiscussion())},
        {"completed", action.IsCompleted()}};
}

// The agenda item's keys up to (not including) "subItems".
Json AgendaFieldsJson(const CAgendaItem& item)
{
    return Json{{"title", item.GetTitle()},
                {"speaker", item.GetSpeaker()},
                {"reserved", item.GetReserved()},
                {"description", item.GetDescription()},
                {"pageBreakBefore", item.HasPageBreakBefore()},
                {"discussion", Base64::Encode(item.GetDiscussion())}};
}

std::string ActionsText(const CAgendaItem& item)
{
    Json actions = Json::array();
    for (const auto& action : item.GetActionItems())
        actions.push_back(ActionJson(*action));
    return Dump(actions);
}

// A value of the wrong type or range; Read turns it into its failure.
class BadJson : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Bad(const std::string& key, const std::string& expected)
{
    throw BadJson("Bad JSON: \"" + key + "\" must be " + expected);
}

// Returns a pointer into the object, or null for a missing key. A key present with the JSON value
// null is not missing, so the readers reject it as a wrong type.
const Json* Member(const Json& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void ReadText(const Json& object, const char* key, std::string& field)
{
    if (const Json* value = Member(object, key))
    {
        if (!value->is_string())
            Bad(key, "a text");
        field = value->get<std::string>();
    }
}

// Accepts whole numbers that fit T. 5.0 is refused, as the parser holds it as a floating-point
// number.
template <class T> void ReadInteger(const Json& object, const char* key, T& field)
{
    if (const Json* value = Member(object, key))
    {
        if (!value->is_number_integer())
            Bad(key, "an integer");
        const auto number = value->get<std::int64_t>();
        // Large unsigned values wrap when read as int64, so they are checked as unsigned first:
        // 18446744073709551615 becomes -1, which the signed comparison below would accept for a
        // 32-bit field.
        if (value->is_number_unsigned() &&
            value->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<T>::max()))
            Bad(key, "an integer in range");
        if (number < std::int64_t(std::numeric_limits<T>::min()) ||
            number > std::int64_t(std::numeric_limits<T>::max()))
            Bad(key, "an integer in range");
        field = static_cast<T>(number);
    }
}

void ReadBool(const Json& object, const char* key, bool& field)
{
    if (const Json* value = Member(object, key))
    {
        if (!value->is_boolean())
            Bad(key, "true or false");
        field = value->get<bool>();
    }
}

void ReadDiscussion(const Json& object, std::string& field)
{
    std::string text;
    ReadText(object, "discussion", text);
    std::optional<std::string> bytes = Base64::Decode(text);
    if (!bytes)
        Bad("discussion", "base64");
    field = std::move(*bytes);
}

const Json& ObjectAt(const Json& object, const char* key)
{
    static const Json EMPTY = Json::object();
    const Json* value = Member(object, key);
    if (value == nullptr)
        return EMPTY;
    if (!value->is_object())
        Bad(key, "an object");
    return *value;
}

// The reference stays valid while the parsed JSON lives, and the static empty list covers a
// missing key; ReadMeeting relies on this when it stores the address in a stack frame.
const Json& ArrayAt(const Json& object, const char* key)
{
    static const Json EMPTY = Json::array();
    const Json* value = Member(object, key);
    if (value == nullptr)
        return EMPTY;
    if (!value->is_array())
        Bad(key, "a list");
    return *value;
}

const Json& ElementObject(const Json& element, const char* list)
{
    if (!element.is_object())
        Bad(list, "a list of objects");
    return element;
}

// Fills an item already in the tree with its own fields and its actions; the sub-items are left to
// ReadMeeting. A bad value among the actions throws with the item partly filled, and the unwinding
// in ReadMeeting destroys that meeting.
void ReadAgendaFields(const Json& json, CAgendaItem& item)
{
    std::string title;
    std::string speaker;
    std::int32_t reserved = item.GetReserved();
    std::string description;
    bool pageBreakBefore = false;
    std::string discussion;
    ReadText(json, "title", title);
    ReadText(json, "speaker", speaker);
    ReadInteger(json, "reserved", reserved);
    ReadText(json, "description", description);
    ReadBool(json, "pageBreakBefore", pageBreakBefore);
    ReadDiscussion(json, discussion);
    item.SetTitle(std::move(title));
    item.SetSpeaker(std::move(speaker));
    item.SetReserved(reserved);
    item.SetDescription(std::move(description));
    item.SetPageBreakBefore(pageBreakBefore);
    item.SetDiscussion(std::move(discussion));
    for (const Json& element : ArrayAt(json, "actions"))
    {
        const Json& actionJson = ElementObject(element, "actions");
        CActionItem& action = item.AppendActionItem(std::make_unique<CActionItem>(&item));
        std::string actionTitle;
        std::string assignee;
        // Starts from the new action's own due time, so {"month":5} changes the month and keeps
        // the other parts.
        DateTime due = action.GetDue();
        std::string actionDiscussion;
        bool completed = false;
        ReadText(actionJson, "title", actionTitle);
        ReadText(actionJson, "assignee", assignee);
        const Json& dueJson = ObjectAt(actionJson, "due");
        ReadInteger(dueJson, "year", due.year);
        ReadInteger(dueJson, "month", due.month);
        ReadInteger(dueJson, "dayOfWeek", due.dayOfWeek);
        ReadInteger(dueJson, "day", due.day);
        ReadDiscussion(actionJson, actionDiscussion);
        ReadBool(actionJson, "completed", completed);
        action.SetTitle(std::move(actionTitle));
        action.SetAssignee(std::move(assignee));
        action.SetDue(due);
        action.SetDiscussion(std::move(actionDiscussion));
        action.SetCompleted(completed);
    }
}

} // namespace

// For an item A with one sub-item B the agenda list holds {A's fields,"subItems":[{B's
// fields,"subItems":[],"actions":[]}],"actions":[]}.
void MeetingJson::Write(const CMeeting& meeting, int version, std::ostream& out)
{
    Json head{{"version", version},
              {"title", meeting.GetTitle()},
              {"start", StartJson(meeting.GetStart())},
              {"end", Json{{"hour", meeting.GetEnd().hour}, {"minute", meeting.GetEnd().minute}}},
              {"location", meeting.GetLocation()},
              {"attendees", Json::array()}};
    for (const Attendee& attendee : meeting.GetAttendees())
        head["attendees"].push_back(
            Json{{"name", attendee.name}, {"contact", attendee.contactBy}, {"present", attendee.present}});
    out << OpenObject(head) << ",\"agenda\":[";

    for (std::size_t top = 0; top < meeting.GetAgendaItems().size(); ++top)
    {
        if (top > 0)
            out << ',';
        const CAgendaItem& first = *meeting.GetAgendaItems()[top];
        out << OpenObject(AgendaFieldsJson(first)) << ",\"subItems\":[";
        // The first callback opens a sub-item, with a comma before all but the first of its
        // siblings; the second closes an item once its sub-items are written. The top item is
        // opened above because the first callback handles sub-items only.
        WalkItemTree(
            first, std::monostate{},
            [&out](std::monostate, const CAgendaItem& sub, std::size_t index)
            {
                if (index > 0)
                    out << ',';
                out << OpenObject(AgendaFieldsJson(sub)) << ",\"subItems\":[";
                return std::monostate{};
            },
            [&out](const CAgendaItem& item, std::monostate, const std::monostate*)
            { out << "],\"actions\":" << ActionsText(item) << '}'; });
    }
    out << "]}\n";
}

ResultOf<std::unique_ptr<CMeeting>> MeetingJson::Read(const Json& json)
{
    try
    {
        return ReadMeeting(json);
    }
    catch (const BadJson& bad)
    {
        return ConvertFailure(FailureKind::Invalid, bad.what());
    }
}

// The "version" key that Write prints is not read, and unknown keys are ignored.
std::unique_ptr<CMeeting> MeetingJson::ReadMeeting(const Json& json)
{
    if (!json.is_object())
        throw BadJson("Bad JSON: the meeting must be an object");
    auto meeting = std::make_unique<CMeeting>();
    std::string title;
    ReadText(json, "title", title);
    meeting->SetTitle(std::move(title));
    const Json& startJson = ObjectAt(json, "start");
    DateTime start = meeting->GetStart();
    ReadInteger(startJson, "year", start.year);
    ReadInteger(startJson, "month", start.month);
    ReadInteger(startJson, "dayOfWeek", start.dayOfWeek);
    ReadInteger(startJson, "day", start.day);
    ReadInteger(startJson, "hour", start.hour);
    ReadInteger(startJson, "minute", start.minute);
    ReadInteger(startJson, "second", start.second);
    ReadInteger(startJson, "millisecond", start.millisecond);
    meeting->SetStart(start);
    const Json& endJson = ObjectAt(json, "end");
    DateTime end = meeting->GetEnd();
    ReadInteger(endJson, "hour", end.hour);
    ReadInteger(endJson, "minute", end.minute);
    meeting->SetEnd(end);
    std::string location;
    ReadText(json, "location", location);
    meeting->SetLocation(std::move(location));
    std::vector<Attendee> attendees;
    for (const Json& element : ArrayAt(json, "attendees"))
    {
        const Json& attendeeJson = ElementObject(element, "attendees");
        Attendee& attendee = attendees.emplace_back(); // a newly added attendee is present
        ReadText(attendeeJson, "name", attendee.name);
        ReadText(attendeeJson, "contact", attendee.contactBy);
        ReadInteger(attendeeJson, "present", attendee.present);
    }
    meeting->SetAttendees(attendees);

    struct Frame
    {
        const Json* subItems;
        CAgendaItem* item;
        std::size_t nextSub;
    };
    std::vector<Frame> stack;
    // Takes an item already appended to its parent, fills it and pushes its frame. The push can
    // move the stack's storage, so references to frames must not be used afterwards.
    auto begin = [&stack](const Json& element, CAgendaItem& item)
    {
        const Json& itemJson = ElementObject(element, "agenda");
        ReadAgendaFields(itemJson, item);
        stack.push_back({&ArrayAt(itemJson, "subItems"), &item, 0});
    };
    for (const Json& element : ArrayAt(json, "agenda"))
    {
        begin(element, meeting->AppendAgendaItem(std::make_unique<CAgendaItem>(meeting.get())));
        // Depth first: for A with sub-items B and D, and C under B, the items are made in the
        // order A, B, C, D. The stack is empty again before the next top-level item.
        while (!stack.empty())
        {
            Frame& frame = stack.back();
            if (frame.nextSub == frame.subItems->size())
            {
                stack.pop_back();
                continue;
            }
            // The index moves on and the parent is copied out before begin pushes, because frame
            // may dangle after that call. subJson refers to the JSON itself, so it stays valid.
            const Json& subJson = (*frame.subItems)[frame.nextSub++];
            CAgendaItem* parent = frame.item;
            begin(subJson, parent->AppendSubItem(std::make_unique<CAgendaItem>(parent)));
        }
    }
    // A meeting without items keeps the current item it was made with; front() on an empty list
    // would be undefined.
    if (!meeting->GetAgendaItems().empty())
        meeting->SetCurrentAgenda(meeting->GetAgendaItems().front().get());
    return meeting;
}
} // namespace quorvane
