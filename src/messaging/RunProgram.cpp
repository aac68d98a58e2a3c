/*
 * Starts a program with optional redirection, waits for it to end and reports the outcome. A
 * startError other than zero means that the start or the wait failed; otherwise signalled tells
 * how to read code.
 */
#include "messaging/RunProgram.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quorvane
{
ProgramExit RunProgram(const std::vector<std::string>& arguments, int input, int output)
{
    ProgramExit exit;
    if (arguments.empty())
    {
        exit.startError = EINVAL;
        return exit;
    }
    std::vector<char*> argv;
    // The pointers lead into the caller's strings, so arguments must stay unchanged until the
    // spawn is done.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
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
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Ignored and blocked signals would pass on to the new program, so all go back to their
    // defaults and none is blocked.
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
    // A signal handled in this process can interrupt the wait; trying again keeps the child from
    // staying unreaped.
    while (waitpid(child, &status, 0) < 0)
    {
        if (errno != EINTR)
        {
            exit.startError = errno;
            return exit;
        }
    }
    exit.signalled = WIFSIGNALED(status);
    // Holds the signal's number when a signal ended the child, else its exit status.
    exit.code = exit.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    return exit;
}
} // namespace quorvane
