#pragma once

#include "ChildProcess.h"

#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>

namespace quorvane
{
// Runs part of a test in a child process with a limited address space, so the test can run out of memory
// without taking the test program with it. The child hands back a text that says what happened.
class AddressSpaceLimit
{
public:
    // The address sanitizer reserves more address space for its shadow memory than any limit allows.
    static constexpr bool Available()
    {
#if defined(__SANITIZE_ADDRESS__)
        return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        return false;
#else
        return true;
#endif
#else
        return true;
#endif
    }

    // The address space the process has mapped, in bytes.
    static rlim_t Mapped()
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
        {
            if (line.rfind("VmSize:", 0) == 0)
                return rlim_t(std::stoull(line.substr(7))) * 1024;
        }
        return 0;
    }

    // What body returned in a child process limited to bytes of address space (ChildProcess::Run's
    // answers for a child that ended otherwise).
    static std::string Run(rlim_t bytes, const std::function<std::string()>& body)
    {
        return ChildProcess::Run(
            [&]
            {
                const rlimit limit{bytes, bytes};
                setrlimit(RLIMIT_AS, &limit);
                return body();
            });
    }
};
} // namespace quorvane
