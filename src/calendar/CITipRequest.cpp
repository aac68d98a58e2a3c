/*
 * Builds the iCalendar text of a request with libical. Build turns down a request without
 * attendees or with a negative meeting length, fills a VCALENDAR holding one VTODO or VEVENT, has
 * libical check it, and turns it into text only when the check passes. The outer component owns
 * the whole tree, so one smart pointer frees everything on each way out. Uid depends on nothing
 * but its arguments, so calling it again for the same request gives the same value.
 */
#include "calendar/CITipRequest.h"

#include "model/Fnv1a.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace quorvane
{
namespace
{
// Lets unique_ptr release a component through libical, which frees its properties and child
// components with it.
struct ComponentFree
{
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

Failure RequestFailure(std::string text)
{
    return {FailureKind::Invalid, std::move(text), "Quorvane"};
}

// The zero says that the value is a moment and not a whole day; with the UTC zone it is written
// with a trailing Z.
icaltimetype Utc(std::time_t moment)
{
    return icaltime_from_timet_with_zone(moment, 0, icaltimezone_get_utc_timezone());
}

// The local calendar day of a moment, as a date value.
icaltimetype LocalDate(std::time_t moment)
{
    std::tm local{};
    localtime_r(&moment, &local);
    // The null date is already marked as a date, so filling in the day is enough and no time of
    // day is written.
    icaltimetype date = icaltime_null_date();
    // struct tm counts years from 1900 and months from 0: 124 and 2 stand for March 2024 and
    // become 2024 and 3.
    date.year = local.tm_year + 1900;
    date.month = local.tm_mon + 1;
    date.day = local.tm_mday;
    return date;
}

// The person's name as the CN parameter, which cannot hold quotes or control characters.
void AddName(icalproperty* property, std::string name)
{
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
    // count as less than 0x20 and be blanked out of the name.
    std::ranges::replace_if(
        name, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }, ' ');
    std::ranges::replace(name, '"', '\'');
    if (!name.empty())
        icalproperty_add_parameter(property, icalparameter_new_cn(name.c_str()));
}

} // namespace

std::string CITipRequest::Uid(const CalendarRequest& request, const std::vector<Mailbox>& attendees)
{
    if (!request.uid.empty())
        return request.uid;
    const bool task = request.kind == CalendarRequest::Kind::Task;
    std::string key = (task ? "task\n" : "meeting\n") + request.subject + "\n" +
                      std::to_string(task ? request.due : request.start);
    // Task requests go out one per recipient with otherwise equal data, so the address keeps their
    // generated UIDs apart. A meeting leaves its attendees out, so a changed list does not change
    // its UID.
    if (task)
        for (const Mailbox& attendee : attendees)
            key += "\n" + attendee.address;
    // Sixteen hex digits, the nine characters after them and the terminator take 26 bytes, so
    // nothing is cut off.
    char uid[64];
    std::snprintf(uid, sizeof uid, "%016llx@quorvane", static_cast<unsigned long long>(Fnv1a(key)));
    return uid;
}

ResultOf<std::string> CITipRequest::Build(const CalendarRequest& request, const Mailbox& organizer,
                                          const std::vector<Mailbox>& attendees, std::time_t stamp)
{
    const bool task = request.kind == CalendarRequest::Kind::Task;
    if (attendees.empty())
        return RequestFailure(task ? "The task has no recipient with an e-mail address."
                                   : "The meeting request has no recipient with an e-mail address.");
    // Zero passes: such a meeting ends at the moment it starts.
    if (!task && request.durationMinutes < 0)
        return RequestFailure("The meeting ends before it starts: correct its end time.");

    Component calendar(icalcomponent_new(ICAL_VCALENDAR_COMPONENT));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid("-//Fettlewood//Quorvane//EN"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_method(ICAL_METHOD_REQUEST));

    icalcomponent* inner = icalcomponent_new(task ? ICAL_VTODO_COMPONENT : ICAL_VEVENT_COMPONENT);
    // Adding hands ownership to the calendar; inner remains a borrowed pointer, valid as long as
    // the calendar lives.
    icalcomponent_add_component(calendar.get(), inner);
    icalcomponent_add_property(inner, icalproperty_new_uid(Uid(request, attendees).c_str()));
    icalcomponent_add_property(inner, icalproperty_new_dtstamp(Utc(stamp)));
    icalcomponent_add_property(inner, icalproperty_new_sequence(request.sequence));
    icalproperty* organizerProperty = icalproperty_new_organizer(("mailto:" + organizer.address).c_str());
    AddName(organizerProperty, organizer.name);
    icalcomponent_add_property(inner, organizerProperty);
    for (const Mailbox& attendee : attendees)
    {
        icalproperty* property = icalproperty_new_attendee(("mailto:" + attendee.address).c_str());
        AddName(property, attendee.name);
        icalproperty_add_parameter(property, icalparameter_new_role(ICAL_ROLE_REQPARTICIPANT));
        icalproperty_add_parameter(property, icalparameter_new_partstat(ICAL_PARTSTAT_NEEDSACTION));
        icalproperty_add_parameter(property, icalparameter_new_rsvp(ICAL_RSVP_TRUE));
        icalcomponent_add_property(inner, property);
    }
    icalcomponent_add_property(inner, icalproperty_new_summary(request.subject.c_str()));
    if (!request.body.empty())
        icalcomponent_add_property(inner, icalproperty_new_description(request.body.c_str()));
    if (task)
    {
        // A task starts today, or on its due day when that is already past.
        const icaltimetype due = LocalDate(request.due);
        const icaltimetype today = LocalDate(stamp);
        // Today is taken from the stamp, not from the clock, so it agrees with DTSTAMP. With a
        // stamp on 10 March, a task due on the 14th starts on the 10th and one due on the 8th
        // starts on the 8th, so the start never falls after the due day.
        icalcomponent_add_property(inner,
                                   icalproperty_new_dtstart(icaltime_compare(today, due) > 0 ? due : today));
        icalcomponent_add_property(inner, icalproperty_new_due(due));
        icalcomponent_add_property(inner, icalproperty_new_priority(5));
        icalcomponent_add_property(inner, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    }
    else
    {
        icalcomponent_add_property(inner, icalproperty_new_dtstart(Utc(request.start)));
        // The minutes are widened to time_t before they are multiplied, so the product is not
        // computed in int; 90 minutes add 5400 seconds.
        icalcomponent_add_property(
            inner, icalproperty_new_dtend(
                       Utc(request.start + static_cast<std::time_t>(request.durationMinutes) * 60)));
        if (!request.location.empty())
            icalcomponent_add_property(inner, icalproperty_new_location(request.location.c_str()));
    }

    // The check records what it finds as error properties inside the component. They are collected
    // here, one per line, and the marked tree is then dropped, so the marks do not reach a mail.
    if (!icalrestriction_check(calendar.get()))
    {
        std::string problems;
        for (icalproperty* error = icalcomponent_get_first_property(inner, ICAL_XLICERROR_PROPERTY); error;
             error = icalcomponent_get_next_property(inner, ICAL_XLICERROR_PROPERTY))
            problems += std::string("\n") + icalproperty_get_xlicerror(error);
        return RequestFailure("The request breaks the iCalendar scheduling rules:" + problems);
    }
    // The _r variant returns a buffer that the caller owns, hence the copy and the explicit free.
    // A null result needs its own case because std::string cannot be made from a null pointer.
    char* text = icalcomponent_as_ical_string_r(calendar.get());
    std::string result(text ? text : "");
    icalmemory_free_buffer(text);
    return result;
}
} // namespace quorvane
