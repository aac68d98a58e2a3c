/*
 * Saves a request as a pair of files that share one base name, the calendar first and then the
 * mail. Both are created exclusively, so a taken name shows up as EEXIST and moves Save on to the
 * next number, while another error ends it with a Failure.
 */
#include "mail/COutbox.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace quorvane
{
namespace
{
Failure SaveFailure(const std::string& path, int error)
{
    return {FailureKind::CannotWrite, "The request could not be saved as " + path + ".", "Quorvane",
            MessageIcon::Warning, SystemReason(error)};
}

// Writes a new file; fails when the name is taken (errno EEXIST).
bool WriteNew(const std::string& path, const std::string& bytes, int& error)
{
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file)
    {
        error = errno;
        return false;
    }
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    // Kept before fclose, which may overwrite errno.
    error = errno;
    if (std::fclose(file) != 0 || !written)
    {
        if (written)
            error = errno;
        // A partly written file would otherwise hold the name and pass for a whole request.
        std::remove(path.c_str());
        return false;
    }
    return true;
}
} // namespace

ResultOf<std::string> COutbox::Save(const std::string& name, const RequestFiles& files) const
{
    std::error_code made;
    std::filesystem::create_directories(m_folder, made);
    if (made)
        return SaveFailure(m_folder, made.value());
    for (int number = 1; number < 10000; ++number)
    {
        const std::string base = m_folder + "/" + name + (number == 1 ? "" : "-" + std::to_string(number));
        int error = 0;
        if (!WriteNew(base + ".ics", files.calendar, error))
        {
            if (error == EEXIST)
                continue;
            return SaveFailure(base + ".ics", error);
        }
        if (!WriteNew(base + ".eml", files.mail, error))
        {
            // The pair must share one number: if only task.eml exists, the new task.ics is removed
            // again and both go out as task-2.
            std::remove((base + ".ics").c_str());
            if (error == EEXIST)
                continue;
            return SaveFailure(base + ".eml", error);
        }
        return base + ".eml";
    }
    // Reached when the plain name and the numbers 2 to 9999 are all taken.
    return SaveFailure(m_folder + "/" + name + ".ics", EEXIST);
}
} // namespace quorvane
