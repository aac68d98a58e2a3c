#pragma once

#include "model/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorvane
{
// The arguments of one subcommand, checked against what it takes, so that every subcommand reads its
// options the same way and reports a bad command line with its own usage line.
class CommandLine
{
public:
    struct Syntax
    {
        std::size_t positionals;               // how many arguments besides the options
        std::vector<std::string> flags;        // options without a value, such as "--page-markers"
        std::vector<std::string> valueOptions; // options followed by a value, such as "--template FILE"
        std::string usage;                     // "rtf MEETING OUT.rtf [--page-markers]"
        bool morePositionals = false;          // positionals is the least number, as in "FOLDER..."
    };

    // Everything after "--" is positional, so a file whose name starts with "--" can still be given.
    static ResultOf<CommandLine> Parse(const Syntax& syntax, const std::vector<std::string>& args);

    const std::string& Positional(std::size_t index) const { return m_positionals.at(index); }
    const std::vector<std::string>& Positionals() const { return m_positionals; }
    bool Has(const std::string& flag) const;
    std::optional<std::string> Value(const std::string& option) const;

private:
    std::vector<std::string> m_positionals;
    std::vector<std::pair<std::string, std::string>> m_options; // name and value ("" for a flag)
};
} // namespace quorvane
