#pragma once

#include <exception>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quorvane
{
// Runs code in a child process, so it may change what the process is (its user, its view of the file
// system) or be killed, and the test goes on; the code answers with a text.
class ChildProcess
{
public:
    // What body returned, or how the child ended without answering ("failed: ..." or "killed by signal N").
    static std::string Run(const std::function<std::string()>& body)
    {
        int ends[2];
        if (pipe(ends) != 0)
            return "failed: no pipe";
        const pid_t child = fork();
        if (child == 0)
        {
            close(ends[0]);
            std::string answer;
            try
            {
                answer = body();
            }
            catch (const std::exception& e)
            {
                answer = std::string("failed: ") + e.what();
            }
            for (std::size_t done = 0; done < answer.size();)
            {
                const ssize_t written = write(ends[1], answer.data() + done, answer.size() - done);
                if (written <= 0)
                    break;
                done += static_cast<std::size_t>(written);
            }
            _exit(0);
        }
        close(ends[1]);
        std::string answer;
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(ends[0], buffer, sizeof buffer)) > 0)
            answer.append(buffer, static_cast<std::size_t>(got));
        close(ends[0]);
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child)
            return "failed: no child";
        if (WIFSIGNALED(status))
            return "killed by signal " + std::to_string(WTERMSIG(status));
        return answer;
    }
};
} // namespace quorvane
