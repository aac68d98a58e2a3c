#pragma once

#include "platform/ISettingsStore.h"

namespace quorvane
{
// Every section, entry and default the program keeps in the settings store.
namespace Settings
{
inline constexpr const char* SECTION_SETTINGS = "Settings";
inline constexpr const char* SECTION_USER_LISTS = "UserLists";
inline constexpr const char* SECTION_LAST_FILE = "LastFile";
inline constexpr const char* SECTION_RECENT_FILES = "Recent File List";

inline constexpr TextSetting RTF_FONT{SECTION_SETTINGS, "RtfFont", "Tahoma"};
inline constexpr IntSetting RTF_FONT_SET{SECTION_SETTINGS, "RtfFontSet", 1};
inline constexpr IntSetting NO_OUTLOOK{SECTION_SETTINGS, "NoOutlook", 0};
// The print preview's page count; 0 lets the preview choose.
inline constexpr IntSetting PREVIEW_PAGES{SECTION_SETTINGS, "PreviewPages", 0};
// The outline's width as the user last set it; 0 until then.
inline constexpr IntSetting OVERVIEW_PANE_WIDTH{SECTION_SETTINGS, "OverviewWidth", 0};
// The folders of the minutes library, one a line; empty until the user chooses (the recent files' folders
// serve then).
inline constexpr TextSetting LIBRARY_FOLDERS{SECTION_SETTINGS, "LibraryFolders", ""};
// The same entry read with a text no answer is stored as, to tell whether the user has answered yet (in
// Tools > Options or to the question asked when the library is first looked at).
inline constexpr const char* LIBRARY_FOLDERS_UNANSWERED = "\n";
inline constexpr TextSetting LIBRARY_FOLDERS_IF_ANSWERED{SECTION_SETTINGS, "LibraryFolders",
                                                         LIBRARY_FOLDERS_UNANSWERED};
// Whether View > Agenda Timer was on when the user last switched it.
inline constexpr IntSetting AGENDA_TIMER_SHOWN{SECTION_SETTINGS, "AgendaTimer", 0};

inline constexpr TextSetting MEETING_TITLES{SECTION_USER_LISTS, "MeetingTitles",
                                            "Weekly Meeting;Project Status Meeting"};
inline constexpr TextSetting MEETING_LOCATIONS{SECTION_USER_LISTS, "MeetingLocations",
                                               "Meeting Room;Board Room"};
inline constexpr TextSetting AGENDA_TITLES{SECTION_USER_LISTS, "AgendaTitles", "Last Meetings Minutes"};
inline constexpr TextSetting ACTION_TITLES{SECTION_USER_LISTS, "ActionTitles", "Follow Up"};
inline constexpr TextSetting STOCK_TEXT{SECTION_USER_LISTS, "StockText", "said: ;moved that: ;seconded: "};

// The last file: the start-up reopen reads it with a sentinel that names no file, the open command and
// the new-meeting dialog with the empty text.
inline constexpr const char* NO_LAST_FILE = "NoLastFileToOpen.rubbish";
inline constexpr TextSetting LAST_FILE_NAME{SECTION_LAST_FILE, "FileName", ""};
inline constexpr TextSetting LAST_FILE_TO_REOPEN{SECTION_LAST_FILE, "FileName", NO_LAST_FILE};
inline constexpr IntSetting LAST_FILE_LOAD_FLAG{SECTION_LAST_FILE, "LoadFlag", 0};
inline constexpr IntSetting LAST_FILE_IS_UNTITLED{SECTION_LAST_FILE, "IsUntitled", 0};
inline constexpr TextSetting LAST_TEMPLATE{SECTION_LAST_FILE, "LastTemplate", ""};

// The recent-file list: entries "File1" (most recent) to "File5".
inline constexpr const char* RECENT_FILE_ENTRY_PREFIX = "File";
inline constexpr int RECENT_FILE_COUNT = 5;
} // namespace Settings
} // namespace quorvane
