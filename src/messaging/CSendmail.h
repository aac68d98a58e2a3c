#pragma once

#include "model/Result.h"

#include <string>

namespace quorvane
{
// Hands a finished mail to the system's mail submission program ("sendmail -t -oi"): the recipients are
// read from the mail's own headers, so no text of the mail reaches the command line. The program is
// started with an argument vector, never through a shell.
class CSendmail
{
public:
    static Result Submit(const std::string& program, const std::string& mail);
};
} // namespace quorvane
