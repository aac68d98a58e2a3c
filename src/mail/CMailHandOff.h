#pragma once

#include "model/Attendee.h"
#include "model/Result.h"

#include <string>
#include <vector>

namespace quorvane
{
class CMeeting;
class ISettingsStore;
class ITempFolder;
class IUserInteraction;

// Mails the minutes through the desktop's mail composer (xdg-email): the exported minutes attached as
// "Meeting.doc", the meeting's title as subject, every attendee with an e-mail address as recipient. The
// user edits and sends the mail in the composer.
class CMailHandOff
{
public:
    // Whether the composer can be reached: xdg-email is on the search path.
    static bool Available();

    // The recipients' addresses in the messaging form: "SMTP:" and the contact text up to its first blank,
    // for every attendee whose contact holds an at sign, in order.
    static std::vector<std::string> Recipients(const std::vector<Attendee>& attendees);

    // xdg-email's argument vector: the subject, one --to per recipient that is a mail address (the type
    // prefix taken off), the attachment.
    static std::vector<std::string> Arguments(const std::string& subject,
                                              const std::vector<Attendee>& attendees,
                                              const std::string& attachment);

    // Exports the meeting into a private folder of its own as "Meeting.doc" and hands it to the composer.
    // The composer may read the file long after xdg-email has returned, so the folder stays until this
    // program ends (RemoveAttachments); it goes at once when the composer is missing or fails (any exit
    // code but 0), which is a failure.
    static Result SendMinutes(const CMeeting& meeting, const ISettingsStore& settings,
                              ITempFolder& tempFolder, IUserInteraction& user);

    // Removes the attachment folders in the temporary folder: this process's own (at its end), or, with
    // staleOnly, those whose process has ended without removing them (at start-up).
    static void RemoveAttachments(ITempFolder& tempFolder, bool staleOnly);

    // Runs the program with the arguments and answers its exit code, -1 when it could not be started.
    static int Run(const std::vector<std::string>& arguments);
};
} // namespace quorvane
