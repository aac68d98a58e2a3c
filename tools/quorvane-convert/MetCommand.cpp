/*
 * Reads JSON from a file or standard input, builds a meeting from it and writes that as a meeting
 * file. Each step runs only if the one before it succeeded, so bad JSON is reported before the
 * output path is touched.
 */
#include "MetCommand.h"

#include "ConvertFailure.h"
#include "MeetingJson.h"
#include "document/CMeetingFile.h"
#include "model/CMeeting.h"

#include <iostream>

namespace quorvane
{
namespace
{
// Empty input fails, and so does text after the JSON value, since the parser expects the stream to
// end there.
ResultOf<nlohmann::ordered_json> Parse(std::istream& in, const std::string& name)
{
    try
    {
        return nlohmann::ordered_json::parse(in);
    }
    catch (const nlohmann::json::exception& e)
    {
        return ConvertFailure(FailureKind::Invalid, "Bad JSON in '" + name + "'", e.what());
    }
}

// The JSON of a file, or of standard input for "-".
ResultOf<nlohmann::ordered_json> ReadJson(const std::string& input)
{
    if (input == "-")
        return Parse(std::cin, "standard input");
    ResultOf<std::ifstream> opened = CMeetingFile::OpenForReading(input);
    if (!opened)
        return opened.GetFailure();
    std::ifstream in = std::move(opened).Value();
    return Parse(in, input);
}
} // namespace

Result MetCommand::Run(const CommandLine& line)
{
    const ResultOf<nlohmann::ordered_json> json = ReadJson(line.Positional(0));
    if (!json)
        return json.Outcome();
    const ResultOf<std::unique_ptr<CMeeting>> meeting = MeetingJson::Read(json.Value());
    if (!meeting)
        return meeting.Outcome();
    return CMeetingFile::Write(line.Positional(1), *meeting.Value(), CAtomicFileWriter::Links::Follow);
}
} // namespace quorvane
