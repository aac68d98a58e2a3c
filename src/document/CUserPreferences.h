#pragma once

#include "document/ExportFont.h"
#include "document/PickLists.h"

namespace quorvane
{
class ISettingsStore;

// The user's pick lists and export font: read from the settings when the document is made, and stored
// there again whenever the user changes them.
class CUserPreferences
{
public:
    explicit CUserPreferences(ISettingsStore& settings);

    const PickLists& GetPickLists() const { return m_lists; }
    // Each list is stored as one text, its entries joined with ";".
    void SetPickLists(const PickLists& lists);
    const ExportFont& GetExportFont() const { return m_exportFont; }
    // Stores the character set and the face name.
    void SetExportFont(const ExportFont& font);

private:
    ISettingsStore& m_settings;
    PickLists m_lists;
    ExportFont m_exportFont;
};
} // namespace quorvane
