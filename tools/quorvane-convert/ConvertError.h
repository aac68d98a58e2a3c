#pragma once

#include <stdexcept>
#include <string>

// A subcommand's failure: main prints the message on standard error and exits with the code.
class ConvertError : public std::runtime_error
{
public:
    static constexpr int CANNOT_OPEN = 1;  // an input file cannot be opened
    static constexpr int FOREIGN = 2;      // not a meeting file
    static constexpr int CORRUPTED = 3;    // a damaged meeting file
    static constexpr int CANNOT_WRITE = 4; // the output cannot be written
    static constexpr int USAGE = 5;        // bad JSON or a bad command line

    ConvertError(int exitCode, const std::string& message) : std::runtime_error(message), m_exitCode(exitCode)
    {
    }

    int ExitCode() const { return m_exitCode; }

private:
    int m_exitCode;
};
