#pragma once

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace quorvane
{
// Runs a program found on PATH with an argument vector (never through a shell), its standard input read
// from a file, and collects what it writes to standard output and standard error. The program starts with
// every signal at its default action, as from a terminal, whatever this process ignores.
class ProgramOutput
{
public:
    // -1 when the program could not be started.
    int exitCode = -1;
    std::string output;
    std::string error;

    static ProgramOutput Run(const std::vector<std::string>& arguments,
                             const std::string& input = "/dev/null")
    {
        ProgramOutput result;
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0)
            return result;
        // Standard error goes to a file, so a program writing much to both streams cannot block.
        std::string errorPath = (std::filesystem::temp_directory_path() / "program-error-XXXXXX").string();
        const int errorFile = mkstemp(errorPath.data());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        if (errorFile >= 0)
            posix_spawn_file_actions_adddup2(&actions, errorFile, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t all;
        sigfillset(&all);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(pipeEnds[1]);
        char buffer[4096];
        ssize_t got = 0;
        while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
            result.output.append(buffer, static_cast<std::size_t>(got));
        close(pipeEnds[0]);
        int status = 0;
        if (spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        if (errorFile >= 0)
        {
            close(errorFile);
            std::ifstream errors(errorPath, std::ios::binary);
            result.error.assign(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>());
            std::remove(errorPath.c_str());
        }
        return result;
    }
};
} // namespace quorvane
