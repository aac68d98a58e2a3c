/*
 * Keeps the process's one connection to the calendar program and sends tasks and meetings through
 * it. SetAutomationServices has to come first; GetOutlookAutomation then makes the object on first
 * use, and its constructor tries once to connect. The object exists even when that fails, so both
 * sending methods test IsAvailable and return false without a message. The instance and the
 * registered services are globals used without a lock, so keep these calls on one thread.
 */
#include "calendar/COutlookAutomation.h"

#include "calendar/ICalendarService.h"
#include "contacts/IContactsFolder.h"
#include "document/CWaitCursor.h"
#include "document/IUserInteraction.h"
#include "document/SettingNames.h"
#include "platform/ISettingsStore.h"

namespace quorvane
{
namespace
{
constexpr const char* APP_CAPTION = "Quorvane";

// An owning raw pointer: GetOutlookAutomation fills it, DeleteOutlookAutomation deletes the
// object, and the object's destructor sets it back to null.
COutlookAutomation* g_instance = nullptr;
std::unique_ptr<AutomationServices> g_services;

bool IsAddressed(const std::string& recipient)
{
    return recipient.find_first_of("@:") != std::string::npos;
}

// A request that could not go, shown under the caption of what was being made.
void ShowNotSent(IUserInteraction& user, const Result& sent, const char* caption)
{
    user.ShowFailure({FailureKind::CannotWrite, sent.GetFailure().Message(), caption});
}
} // namespace

COutlookAutomation::COutlookAutomation(AutomationServices services) : m_services(std::move(services))
{
    Connect();
}

COutlookAutomation::~COutlookAutomation()
{
    // The contacts are let go before the calendar program that handed them out.
    m_contacts.reset();
    m_calendar.reset();
    // An object constructed directly, not through GetOutlookAutomation, must not clear the pointer
    // to the shared one.
    if (g_instance == this)
        g_instance = nullptr;
}

void COutlookAutomation::Connect()
{
    if (m_services.settings.Read(Settings::NO_OUTLOOK) == 1)
        return;
    // Written first, so an attempt that never comes back keeps later runs from trying again.
    m_services.settings.Write(Settings::NO_OUTLOOK, 1);
    const CWaitCursor wait(m_services.user);
    m_calendar = m_services.startServer ? m_services.startServer() : nullptr;
    if (!m_calendar)
        return;
    ResultOf<std::shared_ptr<IContactsFolder>> contacts = m_calendar->Contacts();
    if (!contacts)
    {
        m_services.user.ShowFailure({FailureKind::CannotOpen, "Could not access Outlook Contacts",
                                     APP_CAPTION, MessageIcon::Warning, contacts.GetFailure().Message()});
        // IsAvailable looks at m_calendar alone, so a connection without contacts has to give up
        // the calendar too.
        m_calendar.reset();
        return;
    }
    m_contacts = std::move(contacts).Value();
    // Only a complete connection takes the mark back. The two failures above leave it at 1, so
    // later attempts stop at the first check until the setting is changed.
    m_services.settings.Write(Settings::NO_OUTLOOK, 0);
}

bool COutlookAutomation::AssignTask(const std::vector<std::string>& recipients, const std::string& subject,
                                    std::time_t due, const std::string& body, const RequestIdentity& identity)
{
    if (!IsAvailable())
        return false;
    const CWaitCursor wait(m_services.user);
    CalendarRequest task;
    task.subject = subject;
    task.due = due;
    task.body = body;
    task.uid = identity.uid;
    task.sequence = identity.sequence;
    // The description carries the words; a picture only the rich text itself can show.
    if (body.find("\\pict") != std::string::npos)
        task.attachments.push_back({"Action.doc", body});
    for (const std::string& recipient : recipients)
    {
        if (!IsAddressed(recipient))
            continue;
        // One request object is reused with its recipient replaced each time, so every request
        // names a single person while all carry the same identity.
        task.recipients = {recipient};
        // Requests that went to earlier recipients are not taken back when a later one fails.
        if (const Result sent = m_calendar->SendTaskRequest(task); !sent)
        {
            ShowNotSent(m_services.user, sent, "Task Creation Failed");
            return false;
        }
    }
    // Also reached when no recipient was addressed: having nothing to send counts as success.
    return true;
}

bool COutlookAutomation::SendMeetingRequest(const std::string& subject, const std::string& location,
                                            std::time_t start, int duration,
                                            const std::vector<std::string>& recipients,
                                            const std::string& path, const RequestIdentity& identity)
{
    if (!IsAvailable())
        return false;
    const CWaitCursor wait(m_services.user);
    CalendarRequest meeting;
    meeting.subject = subject;
    meeting.location = location;
    meeting.start = start;
    meeting.durationMinutes = duration;
    meeting.body = "The Meeting Agenda is attached.";
    meeting.uid = identity.uid;
    meeting.sequence = identity.sequence;
    // Unlike tasks, a meeting goes to all addressed recipients in one request. An empty list is
    // still passed on, and refusing it is left to the calendar service.
    for (const std::string& recipient : recipients)
        if (IsAddressed(recipient))
            meeting.recipients.push_back(recipient);
    // An agenda that could not be exported was reported then; the request goes without it.
    if (ResultOf<MailAttachment> agenda = MailAttachment::Read(path, "Agenda.doc"))
        meeting.attachments.push_back(std::move(agenda).Value());
    const Result sent = m_calendar->SendMeetingRequest(meeting);
    if (!sent)
        ShowNotSent(m_services.user, sent, "Meeting Creation Failed");
    return sent.Ok();
}

void SetAutomationServices(const AutomationServices* services)
{
    // The existing object works with the references of the previous registration, so it is ended
    // before they are replaced.
    DeleteOutlookAutomation();
    g_services.reset();
    // Reference members make the struct copyable but not assignable, so each registration
    // constructs a fresh copy.
    if (services)
        g_services = std::make_unique<AutomationServices>(*services);
}

const AutomationServices* GetAutomationServices()
{
    return g_services.get();
}

COutlookAutomation* GetOutlookAutomation()
{
    // After a failed connection the same unavailable object is returned again, without a new
    // attempt; DeleteOutlookAutomation has to run before another is made.
    if (!g_instance && g_services)
        g_instance = new COutlookAutomation(*g_services);
    return g_instance;
}

void DeleteOutlookAutomation()
{
    // The destructor resets g_instance, so a second call deletes a null pointer, which does
    // nothing.
    delete g_instance;
}
} // namespace quorvane
