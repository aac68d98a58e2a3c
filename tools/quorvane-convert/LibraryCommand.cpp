/*
 * Answers questions about folders of meeting files, listing open actions or searching for words,
 * through an index kept for those folders. Both commands open the index, bring it up to date and
 * only then query it, so the answer reflects the files as they are now. Results are built as one
 * whole text and go to standard output, while notices go to standard error and so stay out of
 * piped output.
 */
#include "LibraryCommand.h"

#include "ConvertFailure.h"
#include "library/CMinutesLibrary.h"
#include "library/IsoDate.h"
#include "model/Clock.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <iostream>
#include <sstream>

namespace quorvane
{
namespace
{
using Json = nlohmann::ordered_json;
using Table = std::vector<std::vector<std::string>>;

// The library of the folders, brought up to date; what was skipped is told on standard error.
Result Refresh(CMinutesLibrary& library, const std::vector<std::string>& folders)
{
    const ResultOf<RefreshReport> report = library.Refresh(folders);
    if (!report)
        return report.Outcome();
    // A skipped file is reported but does not fail the command; the query goes on with the rest.
    for (const RefreshReport::Skipped& skipped : report.Value().skipped)
        std::cerr << "Skipped " << skipped.path << ": " << skipped.reason << '\n';
    return {};
}

Result Print(const std::string& text)
{
    std::cout << text;
    // Output may still sit in the stream's buffer, so a full disk or closed pipe might not show
    // until it is flushed; the check has to come after.
    std::cout.flush();
    if (!std::cout)
        return ConvertFailure(FailureKind::CannotWrite, "Cannot write to standard output",
                              SystemReason(errno));
    return {};
}

// Characters, not bytes, so names with accents line up.
std::size_t Width(const std::string& text)
{
    // In UTF-8 each byte after a character's first has the form 10xxxxxx, and those are left out.
    // An "é" stored as C3 A9 therefore counts as 1.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string TextTable(const Table& rows)
{
    // The widths need a full pass over the rows first, because a late row can hold a column's
    // widest cell.
    std::vector<std::size_t> widths;
    for (const auto& row : rows)
        for (std::size_t column = 0; column < row.size(); ++column)
        {
            // Grows only when a row has more columns than those before it, so rows may differ in
            // length.
            widths.resize(std::max(widths.size(), column + 1));
            widths[column] = std::max(widths[column], Width(row[column]));
        }
    std::ostringstream out;
    for (const auto& row : rows)
    {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column)
        {
            line += row[column];
            // Pads to the column's width plus a gap of two: a cell of 3 characters in a column of
            // 10 gets 9 spaces. The last cell gets none, so lines carry no padding at the end.
            if (column + 1 < row.size())
                line += std::string(widths[column] - Width(row[column]) + 2, ' ');
        }
        out << line << '\n';
    }
    return out.str();
}

// RFC 4180: a field with a comma, quote or line break is quoted, its quotes doubled.
std::string Csv(const Table& rows)
{
    std::string out;
    for (const auto& row : rows)
    {
        for (std::size_t column = 0; column < row.size(); ++column)
        {
            const std::string& field = row[column];
            if (column > 0)
                out += ',';
            // A plain field, an empty one included, is written bare. A field such as Say "hi", all
            // becomes "Say ""hi"", all".
            if (field.find_first_of(",\"\r\n") == std::string::npos)
                out += field;
            else
            {
                out += '"';
                for (const char c : field)
                    out += c == '"' ? std::string("\"\"") : std::string(1, c);
                out += '"';
            }
        }
        out += "\r\n";
    }
    return out;
}

std::string ActionsJson(const std::vector<OpenAction>& actions)
{
    // Starting from an explicit array makes an empty result print as [] and not null. The ordered
    // JSON type keeps the keys in the order written here.
    Json list = Json::array();
    for (const OpenAction& action : actions)
        list.push_back({{"title", action.title},
                        {"assignees", action.assignees},
                        {"due", IsoDate(action.due)},
                        {"overdue", action.overdue},
                        {"meeting", action.meetingTitle},
                        {"meetingStart", IsoDateTime(action.meetingStart)},
                        {"file", action.meetingPath},
                        {"rolledOver", action.rolledOver}});
    // Invalid UTF-8 in a file's texts is replaced rather than failing the whole list.
    return list.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// The words found, between square brackets.
std::string Marked(std::string snippet)
{
    std::replace(snippet.begin(), snippet.end(), SearchHit::MARK_BEGIN, '[');
    std::replace(snippet.begin(), snippet.end(), SearchHit::MARK_END, ']');
    // Line breaks become spaces so that each snippet stays on its one indented line.
    std::replace(snippet.begin(), snippet.end(), '\n', ' ');
    return snippet;
}
} // namespace

Result LibraryCommand::RunActions(const CommandLine& line)
{
    // Checked before the library is opened, so a contradictory command line does not cost a
    // refresh of the folders.
    if (line.Has("--json") && line.Has("--csv"))
        return ConvertFailure(FailureKind::Invalid, "Give either --json or --csv, not both");
    const std::vector<std::string>& folders = line.Positionals();
    CMinutesLibrary library(CMinutesLibrary::IndexPathFor(folders));
    if (Result refreshed = Refresh(library, folders); !refreshed)
        return refreshed;
    const ResultOf<std::vector<OpenAction>> actions = library.OpenActions(Clock::Now());
    if (!actions)
        return actions.Outcome();
    if (line.Has("--json"))
        return Print(ActionsJson(actions.Value()));
    // The headings are an ordinary first row, so they count towards the column widths and go
    // through the same CSV quoting as the data.
    Table rows{{"Due", "Action", "Assignees", "Meeting", "Held", "Rolled over", "Overdue", "File"}};
    for (const OpenAction& action : actions.Value())
        rows.push_back({IsoDate(action.due), action.title, action.assignees, action.meetingTitle,
                        IsoDateTime(action.meetingStart), std::to_string(action.rolledOver),
                        action.overdue ? "yes" : "no", action.meetingPath});
    return Print(line.Has("--csv") ? Csv(rows) : TextTable(rows));
}

Result LibraryCommand::RunSearch(const CommandLine& line)
{
    const std::vector<std::string>& args = line.Positionals();
    // The last positional is the search text and those before it are the folders, so there must be
    // at least one argument here.
    const std::vector<std::string> folders(args.begin(), args.end() - 1);
    CMinutesLibrary library(CMinutesLibrary::IndexPathFor(folders));
    if (Result refreshed = Refresh(library, folders); !refreshed)
        return refreshed;
    const ResultOf<SearchHits> hits = library.Search(args.back());
    // A search the library rejects as invalid is reported as the tool's own failure with the same
    // text; other failures pass through unchanged.
    if (!hits)
        return hits.GetFailure().kind == FailureKind::Invalid
                   ? ConvertFailure(FailureKind::Invalid, hits.GetFailure().text)
                   : hits.Outcome();
    if (hits.Value().more)
        std::cerr << "More than " << SearchHit::MOST_SHOWN << " items hold these words; the "
                  << SearchHit::MOST_SHOWN << " that match best are printed.\n";
    // Three lines per hit: meeting with start and item, the marked snippet, and the file's path.
    // No hits print nothing and still count as success.
    std::ostringstream out;
    for (const SearchHit& hit : hits.Value().best)
        out << hit.meetingTitle << " (" << IsoDateTime(hit.meetingStart) << ") - " << hit.itemTitle << '\n'
            << "  " << Marked(hit.snippet) << '\n'
            << "  " << hit.meetingPath << '\n';
    return Print(out.str());
}
} // namespace quorvane
