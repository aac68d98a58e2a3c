/*
 * Starts a child with posix_spawnp and collects it with waitpid. With keepWaiting the wait is a
 * polling loop that can end the child; without it, one blocking wait does the work. The status
 * that waitpid stores is turned into the ProgramExit at the end.
 */
#include "platform/RunProgram.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvane
{
namespace
{
// Waits for the child; false when waiting failed (errno says why).
bool WaitFor(pid_t child, int& status, int flags, pid_t& ended)
{
    // A signal handled by this process can interrupt waitpid; the wait is then repeated. With
    // WNOHANG, ended is 0 while the child still runs.
    while ((ended = waitpid(child, &status, flags)) < 0)
        if (errno != EINTR)
            return false;
    return true;
}

void Pause(int milliseconds)
{
    const timespec pause{0, milliseconds * 1000000L};
    nanosleep(&pause, nullptr);
}
} // namespace

ProgramExit RunProgram(const std::vector<std::string>& arguments, int input, int output,
                       const std::function<bool()>& keepWaiting)
{
    ProgramExit exit;
    if (arguments.empty())
    {
        exit.startError = EINVAL;
        return exit;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The pointers borrow the strings in arguments, and the spawn finds the end of the list by
    // this null.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (input >= 0)
        posix_spawn_file_actions_adddup2(&actions, input, STDIN_FILENO);
    if (output >= 0)
    {
        posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output, STDERR_FILENO);
    }
    // Ignored signals and the signal mask pass through exec, so without both settings the child
    // could start deaf to the SIGTERM sent below.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attributes, &all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t child = 0;
    exit.startError = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (exit.startError != 0)
        return exit;
    int status = 0;
    pid_t ended = 0;
    while (keepWaiting && WaitFor(child, status, WNOHANG, ended) && ended == 0)
    {
        if (keepWaiting())
        {
            Pause(20);
            continue;
        }
        exit.stopped = true;
        kill(child, SIGTERM);
        for (int wait = 0; wait < 50 && WaitFor(child, status, WNOHANG, ended) && ended == 0; ++wait)
            Pause(20);
        if (ended == 0)
            kill(child, SIGKILL);
        break;
    }
    // ended is still 0 when there was no polling or the child did not end in time, so it is
    // collected here. A positive value means the status is already in, and a second wait would
    // fail.
    if ((ended == 0 && !WaitFor(child, status, 0, ended)) || ended < 0)
    {
        // startError also carries a failed wait, which makes Succeeded answer false.
        exit.startError = errno;
        return exit;
    }
    exit.signalled = WIFSIGNALED(status);
    exit.code = exit.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    return exit;
}
} // namespace quorvane
