#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quorvane
{
// How a program ended.
struct ProgramExit
{
    int startError = 0; // nonzero: the program could not be started (an errno value)
    bool signalled = false;
    int code = 0;         // the exit code, or the signal that ended it
    bool stopped = false; // ended because the caller stopped waiting

    bool Succeeded() const { return startError == 0 && !signalled && !stopped && code == 0; }
};

// Runs a program found on the search path with an argument vector (never through a shell) and waits for
// it. It starts with every signal at its default action; input and output, when given, become its standard
// input and its standard output and error.
// While it runs, keepWaiting (when given) is asked about every 20 ms; when it answers false the program is
// ended (asked to stop, then killed after a second) and the exit says it was stopped.
ProgramExit RunProgram(const std::vector<std::string>& arguments, int input = -1, int output = -1,
                       const std::function<bool()>& keepWaiting = {});
} // namespace quorvane
