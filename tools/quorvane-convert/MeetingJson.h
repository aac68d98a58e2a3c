#pragma once

#include "model/Result.h"

#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>

namespace quorvane
{
class CMeeting;

// The JSON form of a whole meeting: keys in a fixed order, discussions as base64. Both directions walk
// the item tree with an explicit stack, so deep nesting cannot exhaust the call stack.
class MeetingJson
{
public:
    // Prints the meeting as one JSON object; version is the format version the file was read as.
    static void Write(const CMeeting& meeting, int version, std::ostream& out);

    // Builds a meeting from a JSON object; missing keys take the defaults of a new item of their kind. A
    // value of the wrong type or range fails as Invalid.
    static ResultOf<std::unique_ptr<CMeeting>> Read(const nlohmann::ordered_json& json);

private:
    // Read, throwing BadJson at the first bad value.
    static std::unique_ptr<CMeeting> ReadMeeting(const nlohmann::ordered_json& json);
};
} // namespace quorvane
