/*
 * Turns a calendar request into a mail and then either submits it or keeps it on disk. Both send
 * methods fix the kind and pass a copy to Deliver, which builds the files first, so a request that
 * cannot be built is neither sent nor saved. The configuration is taken once, at construction, and
 * used for every delivery.
 */
#include "calendar/CCalendarService.h"

#include "calendar/CRequestMessage.h"
#include "calendar/CalendarTime.h"
#include "contacts/CVCardContacts.h"
#include "mail/COutbox.h"
#include "mail/CSendmail.h"
#include "model/Clock.h"

namespace quorvane
{
CCalendarService::CCalendarService(CMessagingConfig config) : m_config(std::move(config)) {}

ResultOf<std::shared_ptr<IContactsFolder>> CCalendarService::Contacts()
{
    return std::shared_ptr<IContactsFolder>(std::make_shared<CVCardContacts>(m_config.contactsFolder));
}

Result CCalendarService::SendTaskRequest(const CalendarRequest& task)
{
    return Deliver(task, CalendarRequest::Kind::Task);
}

Result CCalendarService::SendMeetingRequest(const CalendarRequest& meeting)
{
    return Deliver(meeting, CalendarRequest::Kind::Meeting);
}

Result CCalendarService::Deliver(CalendarRequest request, CalendarRequest::Kind kind) const
{
    // Overrides whatever kind the caller left in the request; the UID and the component type are
    // both chosen from it.
    request.kind = kind;
    const ResultOf<RequestFiles> files =
        CRequestMessage::Build(request, m_config, ToCalendarTime(Clock::Now()));
    if (!files)
        return files.Outcome();
    // The outcome of the submission is the outcome of the call: a failed one is not put in the
    // outbox instead.
    if (m_config.directSending)
        return CSendmail::Submit(m_config.sendmailProgram, files.Value().mail, m_config.sendTimeoutSeconds,
                                 m_config.sendingProgress.get());
    const ResultOf<std::string> saved =
        COutbox(m_config.outboxFolder)
            .Save(kind == CalendarRequest::Kind::Task ? "task" : "invite", files.Value());
    if (!saved)
        return saved.Outcome();
    // The callback is optional, and calling an empty std::function would throw.
    if (m_config.savedToOutbox)
        m_config.savedToOutbox(saved.Value());
    return {};
}
} // namespace quorvane
