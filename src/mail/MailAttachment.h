#pragma once

#include "model/Result.h"

#include <cstddef>
#include <string>

namespace quorvane
{
// A file attached to a mail, taken in when it was added, so the file may go afterwards.
struct MailAttachment
{
    std::string name;
    std::string bytes;

    // Larger files are refused rather than mailed.
    static constexpr std::size_t MAX_SIZE = 64 * 1024 * 1024;

    // The file at path under the given name, or why it cannot be read.
    static ResultOf<MailAttachment> Read(const std::string& path, std::string name);
};
} // namespace quorvane
