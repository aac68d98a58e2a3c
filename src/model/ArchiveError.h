#pragma once

#include <stdexcept>

namespace quorvane
{
// A meeting file could not be read or written: end of data, a stream error or a length that cannot be
// true. Reading failures are caught by CMeeting::Load; writing failures travel to whoever saves.
class ArchiveError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
} // namespace quorvane
