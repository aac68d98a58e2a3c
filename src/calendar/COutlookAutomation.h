#pragma once

#include "calendar/CRequestRecord.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvane
{
class ICalendarService;
class IContactsFolder;
class ISettingsStore;
class ITempFolder;
class IUserInteraction;

// What the automation object needs from the program: the settings ("NoOutlook"), the user (messages, the
// wait cursor), the private temporary folder ("Agenda.doc") and the calendar program it drives.
// startServer answers the calendar program, or nothing when it cannot be started.
struct AutomationServices
{
    ISettingsStore& settings;
    IUserInteraction& user;
    ITempFolder& tempFolder;
    std::function<std::unique_ptr<ICalendarService>()> startServer;
};

// Registers what the one automation object of the process is made with (at start-up); nothing
// unregisters and ends the connection.
void SetAutomationServices(const AutomationServices* services);
// The registered services, or none.
const AutomationServices* GetAutomationServices();

// The program's one connection to the calendar program: whether it is connected, its contacts, task
// requests from action items and meeting requests from the meeting.
class COutlookAutomation
{
public:
    explicit COutlookAutomation(AutomationServices services);
    virtual ~COutlookAutomation();
    COutlookAutomation(const COutlookAutomation&) = delete;
    COutlookAutomation& operator=(const COutlookAutomation&) = delete;

    bool IsAvailable() const { return m_calendar != nullptr; }
    // The calendar program's contacts; none when it is not connected.
    IContactsFolder* GetContacts() const { return m_contacts.get(); }

    // One task request per recipient that holds an at sign or a colon, with the body attached as
    // "Action.doc" when it holds a picture. False when one failed (the user was told, and the remaining
    // recipients get none). With an identity, every request carries its UID and SEQUENCE.
    bool AssignTask(const std::vector<std::string>& recipients, const std::string& subject, std::time_t due,
                    const std::string& body, const RequestIdentity& identity = {});
    // One meeting request with the agenda at path attached as "Agenda.doc". False when it failed (the user
    // was told).
    bool SendMeetingRequest(const std::string& subject, const std::string& location, std::time_t start,
                            int duration, const std::vector<std::string>& recipients, const std::string& path,
                            const RequestIdentity& identity = {});

private:
    void Connect();

    AutomationServices m_services;
    std::unique_ptr<ICalendarService> m_calendar;
    std::shared_ptr<IContactsFolder> m_contacts;
};

// The one automation object of the process, connected on first use; none before services are registered.
COutlookAutomation* GetOutlookAutomation();
// Ends the connection (the Exit command); a later use connects again.
void DeleteOutlookAutomation();
} // namespace quorvane
