/*
 * Supplies the export tests with input: sample files read as raw bytes, and meetings built in
 * memory. The functions are static and share no state, so a test may call them in any order. The
 * Add functions create an item that is given its parent's address, hand it over to that parent and
 * return a reference for setting further fields. WeeklyMeeting combines them into one complete
 * meeting.
 */
#pragma once

#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "model/DateTime.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace quorvane
{
// Meetings and files for the export tests.
class ExportFixture
{
public:
    // The font table as the export starts it (default export font), without its closing line.
    static constexpr const char* INITIAL_FONTS = "{\\fonttbl\r\n"
                                                 "   {\\f0\\fswiss MS Sans Serif;}\r\n"
                                                 "   {\\f1\\froman\\fcharset2 Symbol;}\r\n"
                                                 "   {\\f2\\fswiss\\fprq2 System;}\r\n"
                                                 "   {\\f3\\fnil\\fcharset1 Tahoma;}\r\n"
                                                 "   {\\f4\\fswiss MS Sans Serif;}\r\n"
                                                 "   {\\f5\\fswiss\\fprq1 Courier New;}\r\n"
                                                 "   {\\f6\\froman\\fprq2 Times New Roman;}\r\n"
                                                 "   {\\f7\\fnil\\fcharset1 Tahoma;}\r\n";

    static std::string ReadFile(const std::string& path)
    {
        // Binary mode keeps "\r\n" as two bytes on Windows too, which byte-for-byte comparisons
        // need.
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened gives an empty string and no error, so a wrong path shows
        // up only in the checks of the calling test.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    static std::string ReadData(const std::string& name)
    {
        return ReadFile(std::string(QUORVANE_TEST_DATA) + "/export/" + name);
    }

    // A discussion as an editor wrote it; the samples are shared with the rich-text tests.
    static std::string ReadSample(const std::string& name)
    {
        return ReadFile(std::string(QUORVANE_TEST_DATA) + "/richtext/" + name);
    }

    // Values are narrowed to 16 bits without a range check. Leaving out hour and minute gives
    // midnight.
    static DateTime At(int year, int month, int day, int hour = 0, int minute = 0)
    {
        DateTime t;
        t.year = static_cast<std::uint16_t>(year);
        t.month = static_cast<std::uint16_t>(month);
        t.day = static_cast<std::uint16_t>(day);
        t.hour = static_cast<std::uint16_t>(hour);
        t.minute = static_cast<std::uint16_t>(minute);
        return t;
    }

    static CAgendaItem& AddAgendaItem(CMeeting& meeting, const std::string& title)
    {
        // The address passed to the constructor must be that of the object the item is appended
        // to. The meeting owns the item from here on, so the returned reference must not outlive
        // it.
        CAgendaItem& item = meeting.AppendAgendaItem(std::make_unique<CAgendaItem>(&meeting));
        item.SetTitle(title);
        return item;
    }

    static CAgendaItem& AddSubItem(CAgendaItem& parent, const std::string& title)
    {
        CAgendaItem& item = parent.AppendSubItem(std::make_unique<CAgendaItem>(&parent));
        item.SetTitle(title);
        return item;
    }

    static CActionItem& AddAction(CAgendaItem& parent, const std::string& title, const std::string& assignee)
    {
        CActionItem& action = parent.AppendActionItem(std::make_unique<CActionItem>(&parent));
        action.SetTitle(title);
        action.SetAssignee(assignee);
        // Every action gets the same due date, three days after the day of the weekly meeting; a
        // test that needs another one sets it afterwards.
        action.SetDue(At(2026, 12, 18));
        return action;
    }

    // The weekly meeting of the tests: two agenda items, a sub-item with a page break before it, one
    // open and one completed action, an RTF, a plain-text and a new-font discussion, attendees of every
    // kind (present, apologies, no name, an unknown mark).
    static std::unique_ptr<CMeeting> WeeklyMeeting()
    {
        // Items are given the meeting's address, so it lives on the heap: returning the pointer
        // leaves the meeting where it is.
        auto meeting = std::make_unique<CMeeting>();
        meeting->SetTitle("Weekly Sync");
        meeting->SetLocation("Room 4");
        meeting->SetStart(At(2026, 12, 15, 9, 30));
        meeting->SetEnd(At(2026, 12, 15, 10, 0));
        meeting->SetAttendees({{"Ann", "ann@example.org", 1},
                               {"Bob", "", 1},
                               {"", "ghost@example.org", 1},
                               {"Cara", "Phone", 0},
                               {"Dan", "", 2}});

        // Braces and a backslash have meaning in RTF, so this title has to be escaped on export.
        CAgendaItem& budget = AddAgendaItem(*meeting, "Budget {Q1} \\ plan");
        budget.SetSpeaker("Ann");
        budget.SetDescription("Line one\r\nLine two");
        // Tahoma and Symbol are both in INITIAL_FONTS, so merging this discussion adds no font:
        // \f0 becomes \f3 and \f1 stays \f1.
        budget.SetDiscussion("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 "
                             "Tahoma;}{\\f1\\fnil\\fcharset2 Symbol;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 "
                             "First \\b point\\b0\\par\r\n}");
        CAgendaItem& detail = AddSubItem(budget, "Detail");
        detail.SetPageBreakBefore(true);
        // Arial is not in INITIAL_FONTS, whose last entry is \f7, so merging into that table adds
        // it as \f8.
        detail.SetDiscussion("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 Note\\par}");
        CActionItem& offer = AddAction(budget, "Prepare offer", "Bob");
        // Has no RTF header, so it takes the plain-text conversion, which drops the line break at
        // the end.
        offer.SetDiscussion("Call them\r\n");

        CAgendaItem& hiring = AddAgendaItem(*meeting, "Hiring");
        // Must come out literally; used as a printf format, "%s" would ask for an argument.
        hiring.SetDescription("100% %s");
        CActionItem& advert = AddAction(hiring, "Post ad", "Cara");
        advert.SetCompleted(true);
        return meeting;
    }
};
} // namespace quorvane
