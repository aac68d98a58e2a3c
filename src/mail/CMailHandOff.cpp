/*
 * Exports a meeting into a temporary folder and starts the mail composer with that file attached.
 * SendMinutes makes the folder, writes the export, lets Arguments turn title and attendees into an
 * argument vector, and hands that to Run. The process number in the folder's name is the only
 * record of who owns it: RemoveAttachments reads it back to tell this process's folders from those
 * of processes that have ended. The name's pattern must therefore stay the same in both places.
 */
#include "mail/CMailHandOff.h"

#include "document/CMinutesExport.h"
#include "document/CWaitCursor.h"
#include "mail/MailHeader.h"
#include "model/CMeeting.h"
#include "platform/ITempFolder.h"
#include "platform/RunProgram.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace quorvane
{
namespace
{
constexpr const char* COMPOSER = "xdg-email";
// "met-PID-XXXXXX": the folder of one mail's attachment.
constexpr const char* ATTACHMENT_PREFIX = "met-";

Failure SendFailure()
{
    return {FailureKind::CannotWrite, "Send Mail failed to send message.", "Quorvane"};
}
} // namespace

bool CMailHandOff::Available()
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    // The bound includes the size, so an empty last entry is still visited; then start passes the
    // size and the loop ends.
    while (start <= folders.size())
    {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        // An empty entry, as in "/usr/bin::/bin", is passed over and not taken as the current
        // folder.
        if (!folder.empty() && access((folder + "/" + COMPOSER).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

std::vector<std::string> CMailHandOff::Recipients(const std::vector<Attendee>& attendees)
{
    std::vector<std::string> recipients;
    for (const Attendee& attendee : attendees)
    {
        if (attendee.contactBy.find('@') == std::string::npos)
            continue;
        const std::string address = "SMTP:" + attendee.contactBy;
        // Only the part before the first blank is kept: "x@y home" becomes "SMTP:x@y".
        recipients.push_back(address.substr(0, address.find(' ')));
    }
    return recipients;
}

std::vector<std::string> CMailHandOff::Arguments(const std::string& subject,
                                                 const std::vector<Attendee>& attendees,
                                                 const std::string& attachment)
{
    std::vector<std::string> arguments = {COMPOSER, "--utf8"};
    // xdg-email refuses an empty subject.
    if (!subject.empty())
        arguments.insert(arguments.end(), {"--subject", subject});
    for (const std::string& recipient : Recipients(attendees))
    {
        // The composer takes plain addresses; one it would not take is left out, as other contacts are.
        const ResultOf<std::string> address = RecipientAddress(recipient);
        if (address && !address.Value().empty())
            arguments.insert(arguments.end(), {"--to", address.Value()});
    }
    arguments.insert(arguments.end(), {"--attach", attachment});
    return arguments;
}

Result CMailHandOff::SendMinutes(const CMeeting& meeting, const ISettingsStore& settings,
                                 ITempFolder& tempFolder, IUserInteraction& user)
{
    const CWaitCursor wait(user);
    const ResultOf<std::string> folder = tempFolder.Path();
    if (!folder)
        return folder.Outcome();
    // A folder of its own, so the attachment can have the name the mail shows; named after this process, so
    // that what a process ended without removing is known at the next start.
    std::string unique = folder.Value() + "/" + ATTACHMENT_PREFIX + std::to_string(getpid()) + "-XXXXXX";
    // mkdtemp replaces the six X in place, so from here on the string names the real folder, which
    // only this user can enter.
    if (!mkdtemp(unique.data()))
        return Failure{FailureKind::CannotWrite, "Send Mail failed to send message.", "Quorvane",
                       MessageIcon::Warning, SystemReason(errno)};
    const std::string attachment = unique + "/Meeting.doc";
    // The export reports its own failure; the mail goes with whatever the file holds.
    if (const Result exported = CMinutesExport(settings).ToFile(meeting, attachment, false); !exported)
        user.ShowFailure(exported.GetFailure());
    if (Run(Arguments(meeting.GetTitle(), meeting.GetAttendees(), attachment)) == 0)
        return {};
    // The error code overload does not throw on a failed removal, so the caller still gets the
    // send failure.
    std::error_code ignored;
    std::filesystem::remove_all(unique, ignored);
    return SendFailure();
}

void CMailHandOff::RemoveAttachments(ITempFolder& tempFolder, bool staleOnly)
{
    const ResultOf<std::string> folder = tempFolder.Path();
    if (!folder)
        return;
    std::error_code error;
    // Folders are gathered first and removed after the loop, since it is unspecified whether a
    // running directory iterator notices removals.
    std::vector<std::filesystem::path> gone;
    // When the folder cannot be listed, the iterator equals the end and nothing is removed.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Value(), error))
    {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(ATTACHMENT_PREFIX))
            continue;
        const std::size_t start = std::strlen(ATTACHMENT_PREFIX);
        // "met-4711-Ab12Cd" gives "4711": the prefix ends at 4 and the next hyphen is at 8.
        const std::string number = name.substr(start, name.find('-', start) - start);
        // Other names that share the prefix are left alone. Nine digits at most keep the number
        // within std::stol and a 32-bit pid_t.
        if (number.empty() || !std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; }) ||
            number.size() > 9)
            continue;
        const auto owner = static_cast<pid_t>(std::stol(number));
        // Signal 0 is not delivered, it only asks whether the process exists. Just ESRCH counts as
        // ended: EPERM means that it runs under another user, so its folder stays.
        const bool mine = owner == getpid();
        // A process that has ended leaves no one to read its attachment.
        const bool ended = !mine && kill(owner, 0) != 0 && errno == ESRCH;
        if (staleOnly ? ended : mine)
            gone.push_back(entry.path());
    }
    for (const std::filesystem::path& path : gone)
        std::filesystem::remove_all(path, error);
}

int CMailHandOff::Run(const std::vector<std::string>& arguments)
{
    const ProgramExit exit = RunProgram(arguments);
    // A composer killed by a signal also gives -1, so SendMinutes takes it as a failure.
    return exit.startError != 0 || exit.signalled ? -1 : exit.code;
}
} // namespace quorvane
