#pragma once

#include <string>
#include <vector>

namespace quorvane
{
class ISettingsStore;

// The most recently opened or saved files, most recent first, kept in the settings section
// "Recent File List" as File1 to File5 and stored whenever the list changes.
class CRecentFileList
{
public:
    explicit CRecentFileList(ISettingsStore& settings);

    const std::vector<std::string>& Entries() const { return m_entries; }
    // Puts path first (moving it up when it is already listed); the oldest entry drops off the end.
    void Add(const std::string& path);
    void Remove(std::size_t index);

private:
    void Store() const;

    ISettingsStore& m_settings;
    std::vector<std::string> m_entries;
};
} // namespace quorvane
