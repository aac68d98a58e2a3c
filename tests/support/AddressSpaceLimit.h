#pragma once

#include <exception>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <typeinfo>
#include <unistd.h>

// Runs part of a test in a child process with a limited address space, so the test can run out of memory
// without taking the test program with it. The child hands back a text that says what happened; a child
// that dies is reported by its signal, one that throws by the exception's type.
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

    static std::string Run(rlim_t bytes, const std::function<std::string()>& body)
    {
        int ends[2];
        if (pipe(ends) != 0)
            return "no pipe";
        const pid_t pid = fork();
        if (pid < 0)
            return "no child process";
        if (pid == 0)
        {
            close(ends[0]);
            const rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_AS, &limit);
            // An exception must not reach the test framework, which would go on running tests in the child.
            std::string report;
            try
            {
                report = body();
            }
            catch (const std::exception& e)
            {
                report = std::string("uncaught ") + typeid(e).name();
            }
            const ssize_t written = write(ends[1], report.data(), report.size());
            _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
        }
        close(ends[1]);
        std::string report;
        char buffer[256];
        ssize_t got = 0;
        while ((got = read(ends[0], buffer, sizeof buffer)) > 0)
            report.append(buffer, static_cast<std::size_t>(got));
        close(ends[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status))
            return "killed by signal " + std::to_string(WTERMSIG(status));
        return report;
    }
};
