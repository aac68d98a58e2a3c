/*
 * Works out the data and contacts folders from the environment and the settings on each call and
 * keeps nothing in between; an empty XDG_DATA_HOME or contacts setting counts as unset.
 */
#include "messaging/MessagingFolders.h"

#include "messaging/MessagingSettings.h"
#include "platform/ISettingsStore.h"

#include <cstdlib>

namespace quorvane
{
std::string DataHome()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return data;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.local/share";
}

std::string ContactsFolder(const ISettingsStore& settings)
{
    const std::string folder = settings.Read(Settings::CONTACTS_FOLDER);
    return !folder.empty() ? folder : DataHome() + "/contacts";
}
} // namespace quorvane
