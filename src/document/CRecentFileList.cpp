/*
 * Keeps the recent paths in memory without gaps or duplicates and mirrors them into numbered
 * settings entries, all of which are rewritten after a change.
 */
#include "document/CRecentFileList.h"

#include "document/SettingNames.h"
#include "platform/ISettingsStore.h"

#include <algorithm>

namespace quorvane
{
namespace
{
// The settings count from 1: index 0 gives the prefix followed by 1.
std::string EntryName(int index)
{
    return Settings::RECENT_FILE_ENTRY_PREFIX + std::to_string(index + 1);
}
} // namespace

CRecentFileList::CRecentFileList(ISettingsStore& settings) : m_settings(settings)
{
    for (int i = 0; i < Settings::RECENT_FILE_COUNT; ++i)
    {
        std::string path = m_settings.ReadText(Settings::SECTION_RECENT_FILES, EntryName(i), "");
        // Blank slots are skipped and of equal paths the first, more recent one stays.
        if (!path.empty() && std::find(m_entries.begin(), m_entries.end(), path) == m_entries.end())
            m_entries.push_back(std::move(path));
    }
}

void CRecentFileList::Add(const std::string& path)
{
    if (path.empty() || (!m_entries.empty() && m_entries.front() == path))
        return;
    // Taken out before it goes in at the front, so a known path moves up and pushes no other entry
    // off the end.
    const auto found = std::find(m_entries.begin(), m_entries.end(), path);
    if (found != m_entries.end())
        m_entries.erase(found);
    m_entries.insert(m_entries.begin(), path);
    if (m_entries.size() > static_cast<std::size_t>(Settings::RECENT_FILE_COUNT))
        m_entries.resize(Settings::RECENT_FILE_COUNT);
    Store();
}

void CRecentFileList::Remove(std::size_t index)
{
    if (index >= m_entries.size())
        return;
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    Store();
}

void CRecentFileList::Store() const
{
    for (int i = 0; i < Settings::RECENT_FILE_COUNT; ++i)
    {
        const std::size_t index = static_cast<std::size_t>(i);
        // Slots past the end are blanked; otherwise a removed list's last path would still stand
        // in its old slot and come back at the next start.
        m_settings.WriteText(Settings::SECTION_RECENT_FILES, EntryName(i),
                             index < m_entries.size() ? m_entries[index] : std::string());
    }
}
} // namespace quorvane
