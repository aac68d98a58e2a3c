#include "MetCommand.h"

#include "ConvertFailure.h"
#include "MeetingJson.h"
#include "document/CMeetingFile.h"
#include "model/CMeeting.h"

#include <iostream>

namespace
{
quorvane::ResultOf<nlohmann::ordered_json> Parse(std::istream& in, const std::string& name)
{
    try
    {
        return nlohmann::ordered_json::parse(in);
    }
    catch (const nlohmann::json::exception& e)
    {
        return quorvane::ConvertFailure(quorvane::FailureKind::Invalid, "Bad JSON in '" + name + "'",
                                        e.what());
    }
}

// The JSON of a file, or of standard input for "-".
quorvane::ResultOf<nlohmann::ordered_json> ReadJson(const std::string& input)
{
    if (input == "-")
        return Parse(std::cin, "standard input");
    quorvane::ResultOf<std::ifstream> opened = quorvane::CMeetingFile::OpenForReading(input);
    if (!opened)
        return opened.GetFailure();
    std::ifstream in = std::move(opened).Value();
    return Parse(in, input);
}
} // namespace

quorvane::Result MetCommand::Run(const CommandLine& line)
{
    const quorvane::ResultOf<nlohmann::ordered_json> json = ReadJson(line.Positional(0));
    if (!json)
        return json.Outcome();
    const quorvane::ResultOf<std::unique_ptr<CMeeting>> meeting = MeetingJson::Read(json.Value());
    if (!meeting)
        return meeting.Outcome();
    return quorvane::CMeetingFile::Write(line.Positional(1), *meeting.Value(),
                                         quorvane::CAtomicFileWriter::Links::Follow);
}
