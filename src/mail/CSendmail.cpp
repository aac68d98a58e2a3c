/*
 * Runs the mail program with the mail as its input and turns the way it ended into a Result.
 * Submit fills one memory file with the mail, lets RunProgram work with it and a second one for
 * error output, and decides in a callback whether to go on waiting. The checks afterwards go from
 * a stop by deadline or user, through a failed start, to the exit status.
 */
#include "mail/CSendmail.h"

#include "platform/RunProgram.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace quorvane
{
namespace
{
// A file descriptor closed at the end of its scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    // A copy would close the same descriptor twice.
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
    // write may take only part of the bytes, so each round continues after those already written;
    // a call interrupted by a signal is repeated.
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
    // The offset may stand at the end of what was written, so reading starts over from the
    // beginning.
    lseek(fd, 0, SEEK_SET);
    char buffer[1024];
    ssize_t got = 0;
    // The limit is tested before each read of up to 1024 bytes, so a talkative program cannot fill
    // the message without bound.
    while (text.size() < 4096 && (got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(got));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}
} // namespace

Result CSendmail::Submit(const std::string& program, const std::string& mail, int timeoutSeconds,
                         ISendingProgress* progress)
{
    // The mail and the program's complaints go through memory files, not pipes: no deadlock, no SIGPIPE.
    const Descriptor input(memfd_create("quorvane-mail", MFD_CLOEXEC));
    // Close-on-exec keeps these descriptors from leaking into other programs the process may
    // start.
    const Descriptor errors(memfd_create("quorvane-mail-errors", MFD_CLOEXEC));
    if (input.Get() < 0 || errors.Get() < 0 || !WriteAll(input.Get(), mail) ||
        lseek(input.Get(), 0, SEEK_SET) != 0)
        return SendFailure("The mail could not be prepared for sending.", SystemReason(errno));

    const auto started = std::chrono::steady_clock::now();
    bool timedOut = false;
    if (progress)
        progress->Begin();
    // With -oi a line holding a single dot does not end the mail early.
    const ProgramExit exit =
        RunProgram({program, "-t", "-oi"}, input.Get(), errors.Get(),
                   [&]
                   {
                       const std::chrono::duration<double> seconds =
                           std::chrono::steady_clock::now() - started;
                       // Set on every call, so that after a stop it tells the deadline from a
                       // cancel. Once the deadline has passed, Continue is no longer asked.
                       timedOut = seconds.count() >= timeoutSeconds;
                       return !timedOut && (!progress || progress->Continue(seconds.count()));
                   });
    // Runs before any result is examined, so Begin is matched by End on failures too.
    if (progress)
        progress->End();
    if (exit.stopped && timedOut)
        return SendFailure("The mail program '" + program + "' got no answer from the mail server within " +
                               std::to_string(timeoutSeconds) + " seconds: the request was not sent.",
                           ReadAll(errors.Get()));
    if (exit.stopped)
        return SendFailure("Sending was cancelled: the request was not sent.");
    if (exit.startError != 0)
        return SendFailure("The mail program '" + program + "' could not be started.",
                           SystemReason(exit.startError));
    if (exit.Succeeded())
        return {};
    const std::string how = exit.signalled ? "was ended by signal " + std::to_string(exit.code)
                                           : "ended with exit code " + std::to_string(exit.code);
    const std::string said = ReadAll(errors.Get());
    return SendFailure("The mail program '" + program + "' " + how + ": the request was not sent.",
                       said.empty() ? "It gave no message." : said);
}
} // namespace quorvane
