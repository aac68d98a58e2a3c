#pragma once

#include "mail/ISendingProgress.h"
#include "mail/MailHeader.h"
#include "model/Result.h"

#include <functional>
#include <memory>
#include <string>

namespace quorvane
{
class ISettingsStore;

// Where the calendar bridge finds contacts, keeps its outbox and hands mail over, read from the settings
// with the run-time defaults filled in.
class CMessagingConfig
{
public:
    std::string organizer; // may be empty: Organizer() then says what to set up
    bool directSending = false;
    std::string sendmailProgram;
    int sendTimeoutSeconds = 60;
    // Shown while the sendmail program runs; none: sending waits without showing anything.
    std::shared_ptr<ISendingProgress> sendingProgress;
    std::string contactsFolder;
    std::string outboxFolder;
    // Told the path of every mail kept in the outbox (the program offers to open the folder).
    std::function<void(const std::string& mailPath)> savedToOutbox;

    static CMessagingConfig Read(const ISettingsStore& settings);

    // The organizer, from an address or "Name <address>", or why there is none.
    ResultOf<Mailbox> Organizer() const;

    // The "from" address of the user's mail set-up (EMAIL, else msmtp's configuration), or empty.
    static std::string MailSetupAddress();
};
} // namespace quorvane
