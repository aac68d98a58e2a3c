#pragma once

#include "mail/ISendingProgress.h"
#include "model/Result.h"

#include <string>

namespace quorvane
{
// Hands a finished mail to the system's mail submission program ("sendmail -t -oi"): the recipients are
// read from the mail's own headers, so no text of the mail reaches the command line. The program is
// started with an argument vector, never through a shell.
// The program gets at most timeoutSeconds (msmtp, for one, waits for a silent server without end); the
// progress, when given, keeps the window alive and lets the user cancel. A failure carries the program's
// own message.
class CSendmail
{
public:
    static Result Submit(const std::string& program, const std::string& mail, int timeoutSeconds = 60,
                         ISendingProgress* progress = nullptr);
};
} // namespace quorvane
