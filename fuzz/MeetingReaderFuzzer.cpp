// Feeds arbitrary bytes to the meeting file reader. Whatever it accepts must save and load again to
// the same bytes, so reader and writer agree on every file the reader lets through.
#include "model/CMeeting.h"
#include "model/CMinutesArchive.h"

#include <cstdint>
#include <sstream>
#include <string>

namespace
{
std::string Save(const CMeeting& meeting)
{
    std::ostringstream out;
    CMinutesArchive archive(out);
    meeting.Save(archive);
    return out.str();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    CMinutesArchive archive(in);
    CMeeting meeting;
    if (!meeting.Load(archive))
        return 0;

    const std::string saved = Save(meeting);
    std::istringstream again(saved);
    CMinutesArchive reread(again);
    CMeeting copy;
    if (!copy.Load(reread) || Save(copy) != saved)
        __builtin_trap();
    return 0;
}
