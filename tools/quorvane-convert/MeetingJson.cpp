#include "MeetingJson.h"

#include "Base64.h"
#include "ConvertFailure.h"
#include "model/CMeeting.h"

#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using Json = nlohmann::ordered_json;

namespace
{
std::string Dump(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An object dumped without its closing brace, so nested lists can follow as further keys.
std::string OpenObject(const Json& json)
{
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

Json ActionJson(const CActionItem& action)
{
    return Json{{"title", action.m_title},
                {"assignee", action.m_assignee},
                {"due", Json{{"year", action.m_due.year},
                             {"month", action.m_due.month},
                             {"dayOfWeek", action.m_due.dayOfWeek},
                             {"day", action.m_due.day}}},
                {"discussion", Base64::Encode(action.m_discussion)},
                {"completed", action.m_completed}};
}

// The agenda item's keys up to (not including) "subItems".
Json AgendaFieldsJson(const CAgendaItem& item)
{
    return Json{{"title", item.m_title},
                {"speaker", item.m_speaker},
                {"reserved", item.m_reserved},
                {"description", item.m_description},
                {"pageBreakBefore", item.m_pageBreakBefore},
                {"discussion", Base64::Encode(item.m_discussion)}};
}

std::string ActionsText(const CAgendaItem& item)
{
    Json actions = Json::array();
    for (const auto& action : item.m_actionItems)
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

template <class T> void ReadInteger(const Json& object, const char* key, T& field)
{
    if (const Json* value = Member(object, key))
    {
        if (!value->is_number_integer())
            Bad(key, "an integer");
        const auto number = value->get<std::int64_t>();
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

void ReadAgendaFields(const Json& json, CAgendaItem& item)
{
    ReadText(json, "title", item.m_title);
    ReadText(json, "speaker", item.m_speaker);
    ReadInteger(json, "reserved", item.m_reserved);
    ReadText(json, "description", item.m_description);
    ReadBool(json, "pageBreakBefore", item.m_pageBreakBefore);
    ReadDiscussion(json, item.m_discussion);
    for (const Json& element : ArrayAt(json, "actions"))
    {
        const Json& actionJson = ElementObject(element, "actions");
        auto& action = item.m_actionItems.emplace_back(std::make_unique<CActionItem>(&item));
        ReadText(actionJson, "title", action->m_title);
        ReadText(actionJson, "assignee", action->m_assignee);
        const Json& due = ObjectAt(actionJson, "due");
        ReadInteger(due, "year", action->m_due.year);
        ReadInteger(due, "month", action->m_due.month);
        ReadInteger(due, "dayOfWeek", action->m_due.dayOfWeek);
        ReadInteger(due, "day", action->m_due.day);
        ReadDiscussion(actionJson, action->m_discussion);
        ReadBool(actionJson, "completed", action->m_completed);
    }
}
} // namespace

void MeetingJson::Write(const CMeeting& meeting, int version, std::ostream& out)
{
    Json head{{"version", version},
              {"title", meeting.m_title},
              {"start", StartJson(meeting.m_start)},
              {"end", Json{{"hour", meeting.m_end.hour}, {"minute", meeting.m_end.minute}}},
              {"location", meeting.m_location},
              {"attendees", Json::array()}};
    for (std::size_t i = 0; i < meeting.m_attendeeNames.size(); ++i)
        head["attendees"].push_back(Json{{"name", meeting.m_attendeeNames[i]},
                                         {"contact", meeting.m_attendeeContacts[i]},
                                         {"present", meeting.m_attendeePresent[i]}});
    out << OpenObject(head) << ",\"agenda\":[";

    struct Frame
    {
        const CAgendaItem* item;
        std::size_t nextSub;
    };
    std::vector<Frame> stack;
    for (std::size_t top = 0; top < meeting.m_agendaItems.size(); ++top)
    {
        if (top > 0)
            out << ',';
        const CAgendaItem* first = meeting.m_agendaItems[top].get();
        out << OpenObject(AgendaFieldsJson(*first)) << ",\"subItems\":[";
        stack.push_back({first, 0});
        while (!stack.empty())
        {
            Frame& frame = stack.back();
            if (frame.nextSub < frame.item->m_subItems.size())
            {
                if (frame.nextSub > 0)
                    out << ',';
                const CAgendaItem* sub = frame.item->m_subItems[frame.nextSub++].get();
                out << OpenObject(AgendaFieldsJson(*sub)) << ",\"subItems\":[";
                stack.push_back({sub, 0});
                continue;
            }
            out << "],\"actions\":" << ActionsText(*frame.item) << '}';
            stack.pop_back();
        }
    }
    out << "]}\n";
}

quorvane::ResultOf<std::unique_ptr<CMeeting>> MeetingJson::Read(const Json& json)
{
    try
    {
        return ReadMeeting(json);
    }
    catch (const BadJson& bad)
    {
        return quorvane::ConvertFailure(quorvane::FailureKind::Invalid, bad.what());
    }
}

std::unique_ptr<CMeeting> MeetingJson::ReadMeeting(const Json& json)
{
    if (!json.is_object())
        throw BadJson("Bad JSON: the meeting must be an object");
    auto meeting = std::make_unique<CMeeting>();
    ReadText(json, "title", meeting->m_title);
    const Json& start = ObjectAt(json, "start");
    ReadInteger(start, "year", meeting->m_start.year);
    ReadInteger(start, "month", meeting->m_start.month);
    ReadInteger(start, "dayOfWeek", meeting->m_start.dayOfWeek);
    ReadInteger(start, "day", meeting->m_start.day);
    ReadInteger(start, "hour", meeting->m_start.hour);
    ReadInteger(start, "minute", meeting->m_start.minute);
    ReadInteger(start, "second", meeting->m_start.second);
    ReadInteger(start, "millisecond", meeting->m_start.millisecond);
    const Json& end = ObjectAt(json, "end");
    ReadInteger(end, "hour", meeting->m_end.hour);
    ReadInteger(end, "minute", meeting->m_end.minute);
    ReadText(json, "location", meeting->m_location);
    for (const Json& element : ArrayAt(json, "attendees"))
    {
        const Json& attendee = ElementObject(element, "attendees");
        std::string name;
        std::string contact;
        std::int32_t present = 1; // a newly added attendee is present
        ReadText(attendee, "name", name);
        ReadText(attendee, "contact", contact);
        ReadInteger(attendee, "present", present);
        meeting->m_attendeeNames.push_back(std::move(name));
        meeting->m_attendeeContacts.push_back(std::move(contact));
        meeting->m_attendeePresent.push_back(present);
    }

    struct Frame
    {
        const Json* subItems;
        CAgendaItem* item;
        std::size_t nextSub;
    };
    std::vector<Frame> stack;
    auto begin = [&stack](const Json& element, CAgendaItem& item)
    {
        const Json& itemJson = ElementObject(element, "agenda");
        ReadAgendaFields(itemJson, item);
        stack.push_back({&ArrayAt(itemJson, "subItems"), &item, 0});
    };
    for (const Json& element : ArrayAt(json, "agenda"))
    {
        begin(element, *meeting->m_agendaItems.emplace_back(std::make_unique<CAgendaItem>(meeting.get())));
        while (!stack.empty())
        {
            Frame& frame = stack.back();
            if (frame.nextSub == frame.subItems->size())
            {
                stack.pop_back();
                continue;
            }
            const Json& subJson = (*frame.subItems)[frame.nextSub++];
            CAgendaItem* parent = frame.item;
            begin(subJson, *parent->m_subItems.emplace_back(std::make_unique<CAgendaItem>(parent)));
        }
    }
    if (!meeting->m_agendaItems.empty())
        meeting->m_currentAgenda = meeting->m_agendaItems.front().get();
    return meeting;
}
