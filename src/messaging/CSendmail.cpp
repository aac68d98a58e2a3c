#include "messaging/CSendmail.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace quorvane
{
namespace
{
// A file descriptor closed at the end of its scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

Failure SendFailure(const std::string& text, std::string reason = {})
{
    return {FailureKind::CannotWrite, text, "Quorvane", MessageIcon::Warning, std::move(reason)};
}

bool WriteAll(int fd, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();)
    {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

std::string ReadAll(int fd)
{
    std::string text;
    lseek(fd, 0, SEEK_SET);
    char buffer[1024];
    ssize_t got = 0;
    while (text.size() < 4096 && (got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}
} // namespace

Result CSendmail::Submit(const std::string& program, const std::string& mail)
{
    // The mail and the program's complaints go through memory files, not pipes: no deadlock, no SIGPIPE.
    const Descriptor input(memfd_create("quorvane-mail", MFD_CLOEXEC));
    const Descriptor errors(memfd_create("quorvane-mail-errors", MFD_CLOEXEC));
    if (input.Get() < 0 || errors.Get() < 0 || !WriteAll(input.Get(), mail) ||
        lseek(input.Get(), 0, SEEK_SET) != 0)
        return SendFailure("The mail could not be prepared for sending.", SystemReason(errno));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input.Get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors.Get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errors.Get(), STDERR_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<std::string> arguments{program, "-t", "-oi"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int started = posix_spawnp(&child, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (started != 0)
        return SendFailure("The mail program '" + program + "' could not be started.", SystemReason(started));

    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return SendFailure("The mail program '" + program + "' was lost.", SystemReason(errno));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {};
    const std::string how = WIFEXITED(status) ? "ended with exit code " + std::to_string(WEXITSTATUS(status))
                                              : "was ended by signal " + std::to_string(WTERMSIG(status));
    return SendFailure("The mail program '" + program + "' " + how + ": the request was not sent.",
                       ReadAll(errors.Get()));
}
} // namespace quorvane
