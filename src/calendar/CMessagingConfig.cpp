/*
 * Gathers the messaging set-up from the settings store, the environment and msmtp's files into one
 * plain object. Read fills in fallbacks as it goes but does not judge the sender address;
 * Organizer parses it on request, so a missing or malformed one surfaces when a request is built.
 * Read leaves the progress display and the outbox callback empty for the caller to assign.
 */
#include "calendar/CMessagingConfig.h"

#include "mail/MailHeader.h"
#include "messaging/MessagingFolders.h"
#include "messaging/MessagingSettings.h"
#include "platform/ISettingsStore.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quorvane
{
namespace
{
std::string Environment(const char* name)
{
    // getenv answers null for an unset variable, which std::string cannot take. Unset and empty
    // therefore look the same to the callers.
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string ConfigHome()
{
    const std::string config = Environment("XDG_CONFIG_HOME");
    return !config.empty() ? config : Environment("HOME") + "/.config";
}

// The first "from" line of an msmtp configuration file.
std::string MsmtpFrom(const std::string& path)
{
    // A file that cannot be opened yields no lines and so ends in the empty result.
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line);
        std::string key, value;
        if (words >> key >> value && key == "from")
            return value;
    }
    return {};
}
} // namespace

CMessagingConfig CMessagingConfig::Read(const ISettingsStore& settings)
{
    CMessagingConfig config;
    config.organizer = settings.Read(Settings::ORGANIZER);
    if (config.organizer.empty())
        config.organizer = MailSetupAddress();
    // Any stored value other than 1 leaves requests in the outbox.
    config.directSending = settings.Read(Settings::DIRECT_SENDING) == 1;
    config.sendmailProgram = settings.Read(Settings::SENDMAIL_PROGRAM);
    // A limit of no time would give up at once; a nonsense value keeps the default.
    const std::int32_t timeout = settings.Read(Settings::SEND_TIMEOUT);
    config.sendTimeoutSeconds = timeout > 0 ? timeout : Settings::SEND_TIMEOUT.defaultValue;
    config.contactsFolder = ContactsFolder(settings);
    config.outboxFolder = settings.Read(Settings::OUTBOX_FOLDER);
    if (config.outboxFolder.empty())
        config.outboxFolder = DataHome() + "/quorvane/outbox";
    return config;
}

ResultOf<Mailbox> CMessagingConfig::Organizer() const
{
    if (organizer.empty())
        return Failure{
            FailureKind::Refused,
            "No sender address is set up for requests. Enter it as \"Organizer\" in the settings, or "
            "set a \"from\" address in the mail set-up (~/.msmtprc).",
            "Quorvane"};
    // "Ann Lee <ann@example.org>" is how EMAIL and mail programs commonly give it.
    const ResultOf<Mailbox> mailbox = RecipientMailbox(organizer);
    // A parsed mailbox without an address is no sender either, so it is reported like a failed
    // parse.
    if (!mailbox || mailbox.Value().address.empty())
        return Failure{FailureKind::Invalid,
                       "The sender address '" + organizer + "' is not an e-mail address.", "Quorvane"};
    return mailbox;
}

std::string CMessagingConfig::MailSetupAddress()
{
    // The first source that gives something wins, and the later files are then not opened.
    if (std::string email = Environment("EMAIL"); !email.empty())
        return email;
    if (std::string from = MsmtpFrom(ConfigHome() + "/msmtp/config"); !from.empty())
        return from;
    return MsmtpFrom(Environment("HOME") + "/.msmtprc");
}
} // namespace quorvane
