/*
 * Sorts a subcommand's arguments into positionals and options according to its Syntax, and turns a
 * violation into an Invalid failure that ends with the usage line. Parse does all the checking, so
 * Has and Value merely look up what it stored.
 */
#include "CommandLine.h"

#include "ConvertFailure.h"

#include <algorithm>

namespace quorvane
{
namespace
{
bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

Failure UsageFailure(const CommandLine::Syntax& syntax, const std::string& problem)
{
    const std::string usage = "usage: quorvane-convert " + syntax.usage;
    return ConvertFailure(FailureKind::Invalid, problem.empty() ? usage : problem + "\n" + usage);
}
} // namespace

ResultOf<CommandLine> CommandLine::Parse(const Syntax& syntax, const std::vector<std::string>& args)
{
    CommandLine line;
    bool optionsEnd = false;
    // For example, with --template as a value option, "a.met --template t.mtt -- --b" gives the
    // positionals "a.met" and "--b" and the option --template with "t.mtt". The word after a value
    // option is taken as its value even if it starts with "--".
    for (std::size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        if (optionsEnd || !arg.starts_with("--"))
            line.m_positionals.push_back(arg);
        else if (arg == "--")
            optionsEnd = true;
        else if (Contains(syntax.flags, arg))
            line.m_options.emplace_back(arg, std::string());
        else if (!Contains(syntax.valueOptions, arg))
            return UsageFailure(syntax, "Unknown option '" + arg + "'");
        else if (i + 1 == args.size())
            return UsageFailure(syntax, "Option '" + arg + "' needs a value");
        else
            line.m_options.emplace_back(arg, args[++i]);
    }
    // The count is exact unless morePositionals makes it a minimum. The empty problem text leaves
    // just the usage line.
    if (line.m_positionals.size() < syntax.positionals ||
        (line.m_positionals.size() > syntax.positionals && !syntax.morePositionals))
        return UsageFailure(syntax, "");
    return line;
}

bool CommandLine::Has(const std::string& flag) const
{
    return std::any_of(m_options.begin(), m_options.end(),
                       [&flag](const auto& option) { return option.first == flag; });
}

std::optional<std::string> CommandLine::Value(const std::string& option) const
{
    // The last one counts, as with most programs.
    for (auto it = m_options.rbegin(); it != m_options.rend(); ++it)
        if (it->first == option)
            return it->second;
    // No value means the option was not given; a flag that was given yields an empty string
    // instead.
    return std::nullopt;
}
} // namespace quorvane
