/*
 * Drives a calendar and task server through calls by name. Connect walks from the application
 * object to the contact items and keeps both; AssignTask and SendMeetingRequest then create items
 * on the application, fill their properties and send them. Nearly all calls pass through
 * CallIDispatch, which turns the server's status into a number and leaves the reason in
 * m_lastError for the message shown to the user. One instance is shared through
 * GetOutlookAutomation, and it is made from the services registered beforehand.
 */
#include "messaging/COutlookAutomation.h"

#include "document/CWaitCursor.h"
#include "document/ISettingsStore.h"
#include "document/ITempFolder.h"
#include "document/IUserInteraction.h"
#include "document/SettingNames.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using quorvane::CallKind;
using quorvane::DispatchValue;
using quorvane::IDispatchObject;

namespace
{
constexpr const char* APP_CAPTION = "Quorvane";
constexpr std::int32_t CONTACTS_FOLDER = 10;
constexpr std::int32_t TASK_ITEM = 3;
constexpr std::int32_t APPOINTMENT_ITEM = 1;
constexpr std::int32_t ATTACH_BY_VALUE = 1;
constexpr std::int32_t NO_POSITION = -1;

// Set by GetOutlookAutomation and cleared by the destructor, so it does not point at a deleted
// object.
COutlookAutomation* g_instance = nullptr;
std::unique_ptr<quorvane::AutomationServices> g_services;

// A bare name such as "Smith" does not pass; a text with a prefix and a colon, such as
// "SMTP:smith", does.
bool IsAddressed(const std::string& recipient)
{
    return recipient.find_first_of("@:") != std::string::npos;
}

// The order is the one in which the collection's Add takes its arguments: source path, kind,
// position, shown name.
std::vector<DispatchValue> AttachmentArguments(const std::string& path, const char* name)
{
    return {path, ATTACH_BY_VALUE, NO_POSITION, std::string(name)};
}
} // namespace

// The constructor does not report a failed connection; callers find out through IsAvailable.
COutlookAutomation::COutlookAutomation(quorvane::AutomationServices services)
    : m_services(std::move(services))
{
    Connect();
}

COutlookAutomation::~COutlookAutomation()
{
    // The contact items came from the application object, so they are released before it.
    m_contactItems.reset();
    m_application.reset();
    if (g_instance == this)
        g_instance = nullptr;
}

void COutlookAutomation::Connect()
{
    // A stored 1 skips the attempt altogether, and the object then stays unavailable for its whole
    // life.
    if (m_services.settings.Read(quorvane::Settings::NO_OUTLOOK) == 1)
        return;
    // Written first, so an attempt that never comes back keeps later runs from trying again.
    m_services.settings.Write(quorvane::Settings::NO_OUTLOOK, 1);
    const quorvane::CWaitCursor wait(m_services.user);
    m_application = m_services.startServer ? m_services.startServer() : nullptr;
    // Leaves without a message and with the setting still at 1, so the next run does not try to
    // start the server.
    if (!m_application)
        return;
    // Each object is obtained from the one before: application, name space, default folder, items.
    // A null at any step ends the connection through Abandon.
    const std::shared_ptr<IDispatchObject> nameSpace =
        CallForObject(m_application.get(), "GetNameSpace", ARG_TEXT, 0, "MAPI");
    if (!nameSpace)
        return Abandon("Could not access Outlook Name Space");
    const std::shared_ptr<IDispatchObject> folder =
        CallForObject(nameSpace.get(), "GetDefaultFolder", ARG_INTEGER, CONTACTS_FOLDER);
    if (!folder)
        return Abandon("Could not access Outlook Default Folder");
    m_contactItems = CallForObject(folder.get(), "Items");
    if (!m_contactItems)
        return Abandon("Could not access Outlook Contacts");
    // Reached only when every step has succeeded; this takes back the 1 written above, so later
    // runs connect again.
    m_services.settings.Write(quorvane::Settings::NO_OUTLOOK, 0);
}

// Dropping m_application makes IsAvailable answer false, so a half-made connection is not used.
// The setting is left at 1.
void COutlookAutomation::Abandon(const char* message)
{
    m_services.user.ShowFailure({quorvane::FailureKind::CannotOpen, message, APP_CAPTION});
    m_contactItems.reset();
    m_application.reset();
}

// Answers 0 on success, the server's own exception code when it gives one, and 1 for other
// failures. AssignTask relies on the exception code coming through unchanged to recognise
// SEND_DEFERRED.
int COutlookAutomation::CallIDispatch(IDispatchObject* object, const std::string& name, ArgumentKind kind,
                                      std::int64_t value, const std::string& text, DispatchValue& result,
                                      CallKind callKind)
{
    // A null object is treated like an unknown name, so callers get 1 and an error text instead of
    // a crash.
    const std::optional<int> member = object ? object->GetIdOfName(name) : std::nullopt;
    if (!member)
    {
        m_lastError = "Function name not found:" + name;
        return 1;
    }
    std::vector<DispatchValue> args;
    switch (kind)
    {
    case ARG_NONE:
        break;
    case ARG_INTEGER:
        // The value is narrowed to 32 bits here, so an integer argument has to fit that range.
        args.emplace_back(static_cast<std::int32_t>(value));
        break;
    case ARG_DATE:
        args.emplace_back(quorvane::DispatchDate{static_cast<std::time_t>(value)});
        break;
    case ARG_TEXT:
        args.emplace_back(text);
        break;
    }
    const quorvane::DispatchStatus status = object->Invoke(*member, callKind, args, result);
    if (status.Ok())
        return 0;
    if (status.code == quorvane::DISPATCH_E_EXCEPTION)
    {
        m_lastError = status.description;
        // An exception without a code of its own becomes 1, since 0 would read as success.
        return status.exceptionCode != 0 ? status.exceptionCode : 1;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "CallIDispatch: Failed hResult=%0X\r\n", status.code);
    m_lastError = buffer;
    return 1;
}

// Answers null when the call fails, with the reason in m_lastError, so callers test just the
// pointer.
std::shared_ptr<IDispatchObject> COutlookAutomation::CallForObject(IDispatchObject* object,
                                                                   const std::string& name, ArgumentKind kind,
                                                                   std::int64_t value,
                                                                   const std::string& text)
{
    DispatchValue result;
    if (CallIDispatch(object, name, kind, value, text, result, CallKind::Method) != 0)
        return nullptr;
    return quorvane::ObjectOf(result);
}

// The outcome is not passed on: a property that the item refuses leaves its reason in m_lastError,
// and the caller goes on with the next one.
void COutlookAutomation::Put(IDispatchObject* object, const std::string& name, ArgumentKind kind,
                             std::int64_t value, const std::string& text)
{
    DispatchValue ignored;
    CallIDispatch(object, name, kind, value, text, ignored, CallKind::PropertyPut);
}

void COutlookAutomation::AddAttachment(IDispatchObject* item, const std::vector<DispatchValue>& args)
{
    // Four arguments: called on the collection directly, not through CallIDispatch.
    const std::shared_ptr<IDispatchObject> attachments = item ? CallForObject(item, "Attachments") : nullptr;
    if (!attachments)
        return;
    if (const std::optional<int> add = attachments->GetIdOfName("Add"))
    {
        DispatchValue ignored;
        attachments->Invoke(*add, CallKind::Method, args, ignored);
    }
}

void COutlookAutomation::PutIdentity(IDispatchObject* item, const quorvane::RequestIdentity& identity)
{
    // An empty uid stands for no identity, the default of both request methods; the item then gets
    // neither UID nor Sequence.
    if (identity.uid.empty())
        return;
    Put(item, "UID", ARG_TEXT, 0, identity.uid);
    Put(item, "Sequence", ARG_INTEGER, identity.sequence);
}

// Builds a new item on every call, so a second attempt does not reuse the first one. With send
// false the item is not assigned, and it ends in Save instead of Send.
int COutlookAutomation::SendOneTask(const std::string& recipient, const std::string& subject, std::time_t due,
                                    const std::string& body, const std::vector<DispatchValue>* attachment,
                                    const quorvane::RequestIdentity& identity, bool send)
{
    const std::shared_ptr<IDispatchObject> item =
        CallForObject(m_application.get(), "CreateItem", ARG_INTEGER, TASK_ITEM);
    if (!item)
        return 1;
    DispatchValue ignored;
    if (send)
        CallIDispatch(item.get(), "Assign", ARG_NONE, 0, {}, ignored, CallKind::Method);
    Put(item.get(), "Subject", ARG_TEXT, 0, subject);
    Put(item.get(), "DueDate", ARG_DATE, due);
    Put(item.get(), "Body", ARG_TEXT, 0, body);
    PutIdentity(item.get(), identity);
    if (attachment)
        AddAttachment(item.get(), *attachment);
    if (const std::shared_ptr<IDispatchObject> recipients = CallForObject(item.get(), "Recipients"))
        CallIDispatch(recipients.get(), "Add", ARG_TEXT, 0, recipient, ignored, CallKind::Method);
    // The outcome is that of this last call, or 1 if no item could be created; results of the
    // steps between are not looked at.
    return CallIDispatch(item.get(), send ? "Send" : "Save", ARG_NONE, 0, {}, ignored, CallKind::Method);
}

bool COutlookAutomation::AssignTask(const std::vector<std::string>& recipients, const std::string& subject,
                                    std::time_t due, const std::string& body,
                                    const quorvane::RequestIdentity& identity)
{
    if (!IsAvailable())
        return false;
    const quorvane::CWaitCursor wait(m_services.user);
    const quorvane::ResultOf<std::string> folder = m_services.tempFolder.Path();
    if (!folder)
    {
        m_services.user.ShowFailure(folder.GetFailure());
        return false;
    }
    const std::string path = (std::filesystem::path(folder.Value()) / "Action.doc").string();
    {
        // The file name is fixed, so trunc replaces whatever an earlier call left. The inner block
        // closes the stream before the path is handed to the server.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(body.data(), static_cast<std::streamsize>(body.size()));
        // Written data may still sit in the stream's buffer; flushing brings a full disk to light
        // here, before a request goes out.
        if (!file.flush())
        {
            // Closed first, because some systems refuse to delete an open file.
            file.close();
            std::filesystem::remove(path);
            m_services.user.ShowFailure({quorvane::FailureKind::CannotWrite, "Could not write " + path + ".",
                                         "Task Creation Failed"});
            return false;
        }
    }
    const std::vector<DispatchValue> attachment = AttachmentArguments(path, "Action.doc");
    // \pict is the RTF control word that introduces a picture. Only a body that holds one is also
    // attached as a document; otherwise the text in Body is all that goes out.
    const bool hasPicture = body.find("\\pict") != std::string::npos;
    bool sent = true;
    for (const std::string& recipient : recipients)
    {
        if (!IsAddressed(recipient))
            continue;
        int outcome =
            SendOneTask(recipient, subject, due, body, hasPicture ? &attachment : nullptr, identity, true);
        // If Send raises code 4096, the outcome is 4096 and a second item is built and saved. When
        // that Save answers 0, the recipient counts as served and the loop goes on.
        if (outcome == SEND_DEFERRED)
            outcome = SendOneTask(recipient, subject, due, body, hasPicture ? &attachment : nullptr, identity,
                                  false);
        // The first failure ends the loop. Recipients before it already have their requests, and
        // those are not taken back.
        if (outcome != 0)
        {
            m_services.user.ShowFailure(
                {quorvane::FailureKind::CannotWrite, m_lastError, "Task Creation Failed"});
            sent = false;
            break;
        }
    }
    // The error_code overload does not throw on a failed deletion, so a file still in use changes
    // nothing in the result.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return sent;
}

bool COutlookAutomation::SendMeetingRequest(const std::string& subject, const std::string& location,
                                            std::time_t start, int duration,
                                            const std::vector<std::string>& recipients,
                                            const std::string& path,
                                            const quorvane::RequestIdentity& identity)
{
    if (!IsAvailable())
        return false;
    const quorvane::CWaitCursor wait(m_services.user);
    // One item serves all recipients, unlike AssignTask, which makes one for each.
    const std::shared_ptr<IDispatchObject> item =
        CallForObject(m_application.get(), "CreateItem", ARG_INTEGER, APPOINTMENT_ITEM);
    if (!item)
    {
        m_services.user.ShowFailure(
            {quorvane::FailureKind::CannotWrite, m_lastError, "Meeting Creation Failed"});
        return false;
    }
    Put(item.get(), "MeetingStatus", ARG_INTEGER, 1);
    Put(item.get(), "Subject", ARG_TEXT, 0, subject);
    Put(item.get(), "Location", ARG_TEXT, 0, location);
    Put(item.get(), "Start", ARG_DATE, start);
    Put(item.get(), "Duration", ARG_INTEGER, duration);
    Put(item.get(), "Body", ARG_TEXT, 0, "The Meeting Agenda is attached.");
    PutIdentity(item.get(), identity);
    DispatchValue ignored;
    // Recipients without an at sign or a colon are left out, and the outcome of each Add is not
    // checked.
    if (const std::shared_ptr<IDispatchObject> collection = CallForObject(item.get(), "Recipients"))
        for (const std::string& recipient : recipients)
            if (IsAddressed(recipient))
                CallIDispatch(collection.get(), "Add", ARG_TEXT, 0, recipient, ignored, CallKind::Method);
    // The file is attached under the name Agenda.doc whatever it is called at path, and it is not
    // deleted here.
    AddAttachment(item.get(), AttachmentArguments(path, "Agenda.doc"));
    // Only 0 counts as sent. There is no second attempt with Save, so SEND_DEFERRED is reported to
    // the user like other codes.
    if (CallIDispatch(item.get(), "Send", ARG_NONE, 0, {}, ignored, CallKind::Method) == 0)
        return true;
    m_services.user.ShowFailure({quorvane::FailureKind::CannotWrite, m_lastError, "Meeting Creation Failed"});
    return false;
}

// The old instance goes first, because it was made with the old services. The struct is copied,
// but its settings, user and tempFolder are references, so those objects have to outlive the
// registration and the connection.
void quorvane::SetAutomationServices(const quorvane::AutomationServices* services)
{
    DeleteOutlookAutomation();
    g_services.reset();
    if (services)
        g_services = std::make_unique<quorvane::AutomationServices>(*services);
}

// The pointer is valid until the next SetAutomationServices, which destroys the struct behind it.
const quorvane::AutomationServices* quorvane::GetAutomationServices()
{
    return g_services.get();
}

// The instance is kept even when its connection failed, so a non-null answer still needs a test of
// IsAvailable. Connecting is not tried again until DeleteOutlookAutomation has run.
COutlookAutomation* GetOutlookAutomation()
{
    if (!g_instance && g_services)
        g_instance = new COutlookAutomation(*g_services);
    return g_instance;
}

void DeleteOutlookAutomation()
{
    // Deleting null does nothing, so this may be called with no instance. The destructor resets
    // g_instance, which lets the next GetOutlookAutomation build a new one.
    delete g_instance;
}
