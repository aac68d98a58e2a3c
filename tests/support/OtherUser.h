#pragma once

#include "ChildProcess.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace quorvane
{
// Runs code as a user without privileges, so permissions stop it even when the tests run as root: in a
// child process that has dropped to the user "nobody" (when the tests are not root, as the tests' own
// user). Files that code must own are given to it first with Give.
class OtherUser
{
public:
    static uid_t Id() { return geteuid() == 0 ? NOBODY : geteuid(); }

    // Makes path belong to the user (nothing to do when that is the tests' own user).
    static void Give(const std::filesystem::path& path)
    {
        if (geteuid() == 0 && lchown(path.c_str(), NOBODY, NOBODY) != 0)
            throw std::filesystem::filesystem_error("cannot give the file away", path,
                                                    std::error_code(errno, std::generic_category()));
    }

    // What body returned, or how the child failed (see ChildProcess::Run).
    static std::string Run(const std::function<std::string()>& body)
    {
        return ChildProcess::Run(
            [&body]
            {
                if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(NOBODY, NOBODY, NOBODY) != 0 ||
                                       setresuid(NOBODY, NOBODY, NOBODY) != 0))
                    return std::string("failed: cannot become another user");
                return body();
            });
    }

private:
    static constexpr uid_t NOBODY = 65534;
};
} // namespace quorvane
