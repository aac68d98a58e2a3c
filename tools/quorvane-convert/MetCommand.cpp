#include "MetCommand.h"

#include "ConvertError.h"
#include "MeetingFile.h"
#include "MeetingJson.h"
#include "model/CMeeting.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

namespace
{
nlohmann::ordered_json Parse(std::istream& in, const std::string& name)
{
    try
    {
        return nlohmann::ordered_json::parse(in);
    }
    catch (const nlohmann::json::exception& e)
    {
        throw ConvertError(ConvertError::USAGE, "Bad JSON in '" + name + "': " + e.what());
    }
}
} // namespace

void MetCommand::Run(const std::vector<std::string>& args)
{
    if (args.size() != 2)
        throw ConvertError(ConvertError::USAGE, "usage: quorvane-convert met JSON OUT");
    const std::string& input = args[0];
    nlohmann::ordered_json json;
    if (input == "-")
    {
        json = Parse(std::cin, "standard input");
    }
    else
    {
        std::ifstream in(input, std::ios::binary);
        if (!in)
            throw ConvertError(ConvertError::CANNOT_OPEN,
                               "Cannot open '" + input + "': " + std::strerror(errno));
        json = Parse(in, input);
    }
    MeetingFile::Write(*MeetingJson::Read(json), args[1]);
}
