// Feeds arbitrary bytes to the meeting file reader, as a stream, as a pipe (which it reads block by block
// without knowing its size) and as a real file (which leaves long discussions in the file until they are
// asked for): all must give the same verdict and the same meeting. Whatever
// it accepts must save and load again to the same bytes, so reader and writer agree on every file the
// reader lets through.
#include "document/CMeetingFile.h"
#include "model/CMeeting.h"
#include "model/CMinutesArchive.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace
{
// The bytes as a stream that cannot seek.
class UnseekableBuffer : public std::stringbuf
{
public:
    using std::stringbuf::stringbuf;

protected:
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override
    {
        return pos_type(-1);
    }
};

std::string Save(const quorvane::CMeeting& meeting)
{
    std::ostringstream out;
    quorvane::CMinutesArchive archive(out);
    meeting.Save(archive);
    return out.str();
}

// The failure's kind, or nothing when the meeting loaded.
std::optional<quorvane::FailureKind> Load(quorvane::CMeeting& meeting, std::streambuf& bytes)
{
    std::istream in(&bytes);
    quorvane::CMinutesArchive archive(in);
    const quorvane::Result loaded = meeting.Load(archive);
    if (loaded)
        return std::nullopt;
    return loaded.GetFailure().kind;
}
// The bytes as a file of their own, read the way the program opens a meeting.
std::optional<quorvane::FailureKind> LoadFile(quorvane::CMeeting& meeting, const std::string& input)
{
    static const int fd = memfd_create("meeting", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        pwrite(fd, input.data(), input.size(), 0) != static_cast<ssize_t>(input.size()))
        __builtin_trap();
    const quorvane::Result loaded =
        quorvane::CMeetingFile::Read("/proc/self/fd/" + std::to_string(fd), meeting);
    if (loaded)
        return std::nullopt;
    return loaded.GetFailure().kind;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::stringbuf file(input);
    quorvane::CMeeting meeting;
    const std::optional<quorvane::FailureKind> result = Load(meeting, file);
    UnseekableBuffer pipe(input);
    quorvane::CMeeting piped;
    quorvane::CMeeting opened;
    if (Load(piped, pipe) != result || LoadFile(opened, input) != result)
        __builtin_trap();
    if (result.has_value())
        return 0;

    const std::string saved = Save(meeting);
    std::stringbuf again(saved);
    quorvane::CMeeting copy;
    if (Save(piped) != saved || Save(opened) != saved || Load(copy, again).has_value() || Save(copy) != saved)
        __builtin_trap();
    return 0;
}
