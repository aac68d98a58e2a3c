#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace quorvane
{
// A scratch file of one benchmark run in the temporary folder, removed at the end together with the
// file its baseline writes beside it.
class BenchFile
{
public:
    explicit BenchFile(const std::string& stem, const std::string& extension)
        : m_path(std::filesystem::temp_directory_path() / (stem + "_" + std::to_string(getpid()) + extension))
    {
    }
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;
    ~BenchFile()
    {
        std::error_code ignored;
        std::filesystem::remove(m_path, ignored);
        std::filesystem::remove(Baseline(), ignored);
    }

    const std::filesystem::path& Path() const { return m_path; }
    std::string Baseline() const { return m_path.string() + ".baseline"; }

private:
    std::filesystem::path m_path;
};
} // namespace quorvane
