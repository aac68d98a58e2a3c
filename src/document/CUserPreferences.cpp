/*
 * Holds the pick lists and export font in memory and writes them through to the settings on each
 * change, so readers of the settings and of this object see the same values.
 */
#include "document/CUserPreferences.h"

#include "document/SettingNames.h"
#include "platform/ISettingsStore.h"

namespace quorvane
{
// The five lists fill PickLists by position, so the reads must stand in the order of its fields.
CUserPreferences::CUserPreferences(ISettingsStore& settings)
    : m_settings(settings), m_lists{settings.ReadList(Settings::MEETING_TITLES),
                                    settings.ReadList(Settings::MEETING_LOCATIONS),
                                    settings.ReadList(Settings::AGENDA_TITLES),
                                    settings.ReadList(Settings::ACTION_TITLES),
                                    settings.ReadList(Settings::STOCK_TEXT)},
      m_exportFont(ExportFont::Read(settings))
{
}

void CUserPreferences::SetPickLists(const PickLists& lists)
{
    // The whole set is replaced and all five lists are written, changed or not.
    m_lists = lists;
    m_settings.WriteList(Settings::MEETING_TITLES, m_lists.meetingTitles);
    m_settings.WriteList(Settings::MEETING_LOCATIONS, m_lists.meetingLocations);
    m_settings.WriteList(Settings::AGENDA_TITLES, m_lists.agendaTitles);
    m_settings.WriteList(Settings::ACTION_TITLES, m_lists.actionTitles);
    m_settings.WriteList(Settings::STOCK_TEXT, m_lists.stockText);
}

void CUserPreferences::SetExportFont(const ExportFont& font)
{
    m_exportFont = font;
    m_exportFont.Write(m_settings);
}
} // namespace quorvane
