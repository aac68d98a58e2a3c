#pragma once

#include <string>

namespace quorvane
{
class ISettingsStore;

// $XDG_DATA_HOME, else ~/.local/share.
std::string DataHome();

// The folder of vCard files of the settings; none set: "contacts" under the data folder.
std::string ContactsFolder(const ISettingsStore& settings);
} // namespace quorvane
