/*
 * Loads a file whole into memory as an attachment, with one shared failure for every reason it
 * cannot.
 */
#include "mail/MailAttachment.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace quorvane
{
ResultOf<MailAttachment> MailAttachment::Read(const std::string& path, std::string name)
{
    const Failure unreadable{FailureKind::CannotOpen, "The attachment " + path + " cannot be read.",
                             "Quorvane"};
    std::error_code error;
    // The size is checked before anything is read, so an oversized file never fills memory;
    // exactly MAX_SIZE still passes.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > MAX_SIZE)
        return unreadable;
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!file.is_open() || file.bad())
        return unreadable;
    return MailAttachment{std::move(name), std::move(bytes)};
}
} // namespace quorvane
