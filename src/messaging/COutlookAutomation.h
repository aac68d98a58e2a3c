#pragma once

#include "messaging/CRequestRecord.h"
#include "messaging/DispatchValue.h"
#include "messaging/IDispatchObject.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvane
{
class ISettingsStore;
class ITempFolder;
class IUserInteraction;

// What the automation object needs from the program: the settings ("NoOutlook"), the user (messages, the
// wait cursor), the private temporary folder ("Action.doc") and the server it drives. startServer answers
// the server's application object, or nothing when it cannot be started.
struct AutomationServices
{
    ISettingsStore& settings;
    IUserInteraction& user;
    ITempFolder& tempFolder;
    std::function<std::shared_ptr<IDispatchObject>()> startServer;
};

// Registers what the one automation object of the process is made with (at start-up); nothing
// unregisters and ends the connection.
void SetAutomationServices(const AutomationServices* services);
// The registered services, or none.
const AutomationServices* GetAutomationServices();
} // namespace quorvane

// The program's one connection to the calendar and task server: whether it is connected, its contacts,
// task requests from action items and meeting requests from the meeting. Every call is late-bound.
class COutlookAutomation
{
public:
    // Kinds of the one argument of CallIDispatch.
    enum ArgumentKind : std::uint16_t
    {
        ARG_NONE = 0,
        ARG_INTEGER = 3,
        ARG_DATE = 7,
        ARG_TEXT = 8
    };

    // What Send answers when the request cannot go out now; it is then saved instead.
    static constexpr int SEND_DEFERRED = 4096;

    explicit COutlookAutomation(quorvane::AutomationServices services);
    virtual ~COutlookAutomation();
    COutlookAutomation(const COutlookAutomation&) = delete;
    COutlookAutomation& operator=(const COutlookAutomation&) = delete;

    bool IsAvailable() const { return m_application != nullptr; }
    const std::shared_ptr<quorvane::IDispatchObject>& GetContactItems() const { return m_contactItems; }
    const std::string& GetLastError() const { return m_lastError; }

    // One late-bound call with at most one argument (an integer or a date in value, a text in text).
    // 0 on success; otherwise m_lastError says why.
    int CallIDispatch(quorvane::IDispatchObject* object, const std::string& name, ArgumentKind kind,
                      std::int64_t value, const std::string& text, quorvane::DispatchValue& result,
                      quorvane::CallKind callKind);

    // One task request per recipient that holds an at sign or a colon. False when one failed (the user
    // was told) or none could go.
    // With an identity, every request carries its UID and SEQUENCE.
    bool AssignTask(const std::vector<std::string>& recipients, const std::string& subject, std::time_t due,
                    const std::string& body, const quorvane::RequestIdentity& identity = {});
    // One meeting request with the agenda at path attached. False when it failed (the user was told).
    bool SendMeetingRequest(const std::string& subject, const std::string& location, std::time_t start,
                            int duration, const std::vector<std::string>& recipients, const std::string& path,
                            const quorvane::RequestIdentity& identity = {});

private:
    void Connect();
    void Abandon(const char* message);
    std::shared_ptr<quorvane::IDispatchObject>
    CallForObject(quorvane::IDispatchObject* object, const std::string& name, ArgumentKind kind = ARG_NONE,
                  std::int64_t value = 0, const std::string& text = {});
    void Put(quorvane::IDispatchObject* object, const std::string& name, ArgumentKind kind,
             std::int64_t value, const std::string& text = {});
    void AddAttachment(quorvane::IDispatchObject* item, const std::vector<quorvane::DispatchValue>& args);
    int SendOneTask(const std::string& recipient, const std::string& subject, std::time_t due,
                    const std::string& body, const std::vector<quorvane::DispatchValue>* attachment,
                    const quorvane::RequestIdentity& identity, bool send);
    void PutIdentity(quorvane::IDispatchObject* item, const quorvane::RequestIdentity& identity);

    quorvane::AutomationServices m_services;
    std::shared_ptr<quorvane::IDispatchObject> m_application;
    std::shared_ptr<quorvane::IDispatchObject> m_contactItems;
    std::string m_lastError;
};

// The one automation object of the process, connected on first use; none before services are registered.
COutlookAutomation* GetOutlookAutomation();
// Ends the connection (the Exit command); a later use connects again.
void DeleteOutlookAutomation();
