/*
 * Gives tests real meeting files to index: small structs describe a meeting, Make turns the
 * description into a model, and Write saves that through the program's own file writer. The
 * defaults describe a complete meeting, so a test spells out only the fields it is about. Meeting
 * files and index live in separate scratch folders.
 */
#pragma once

#include "ScratchFolder.h"
#include "document/CMeetingFile.h"
#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace quorvane
{
// Meeting files written into a scratch folder, and the index beside them.
class LibraryFixture : public testing::Test
{
protected:
    struct Action
    {
        std::string title;
        std::string assignee;
        DateTime due;
        bool completed = false;
    };
    struct Meeting
    {
        std::string title = "Weekly Meeting";
        // 5 January 2026 at 10:00. Search tests compare the day with this 5.
        DateTime start{2026, 1, 0, 5, 10, 0, 0, 0};
        std::string itemTitle = "Budget";
        std::string speaker = "Ann Example";
        std::string discussion = "{\\rtf1\\ansi We talked about the {\\b heating} system.\\par}";
        std::vector<Action> actions{};
        std::vector<std::string> attendees{"Bo Person"};
    };

    static DateTime Day(int year, int month, int day)
    {
        // The casts are needed because braces do not allow narrowing from int. A value outside 0
        // to 65535 would wrap silently.
        return {static_cast<std::uint16_t>(year),
                static_cast<std::uint16_t>(month),
                0,
                static_cast<std::uint16_t>(day),
                0,
                0,
                0,
                0};
    }

    static std::unique_ptr<CMeeting> Make(const Meeting& wanted)
    {
        auto meeting = std::make_unique<CMeeting>();
        meeting->SetTitle(wanted.title);
        meeting->SetStart(wanted.start);
        std::vector<Attendee> attendees;
        for (const std::string& name : wanted.attendees)
            attendees.push_back({name, "", 1});
        meeting->SetAttendees(attendees);
        // The meeting takes ownership, and the item is filled afterwards through the returned
        // reference. Actions below are added the same way.
        CAgendaItem& item = meeting->AppendAgendaItem(std::make_unique<CAgendaItem>(nullptr));
        item.SetTitle(wanted.itemTitle);
        item.SetSpeaker(wanted.speaker);
        item.SetDiscussion(wanted.discussion);
        for (const Action& wantedAction : wanted.actions)
        {
            CActionItem& action =
                item.AppendActionItem(std::make_unique<CActionItem>(nullptr, wantedAction.due));
            action.SetTitle(wantedAction.title);
            action.SetAssignee(wantedAction.assignee);
            action.SetCompleted(wantedAction.completed);
        }
        return meeting;
    }

    std::string Write(const std::string& name, const Meeting& wanted)
    {
        const std::string path = (m_folder / name).string();
        // Lets a name contain a subfolder, as in "sub/b.MET"; folders that exist already are no
        // error.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // A failed write marks the test as failed, but the path is returned all the same.
        EXPECT_TRUE(CMeetingFile::Write(path, *Make(wanted), CAtomicFileWriter::Links::Follow));
        return path;
    }

    std::string Folder() const { return m_folder.Path().string(); }
    // The fixture does not create the "quorvane" subfolder, so that is left to the library that
    // opens the index.
    std::string IndexPath() const { return (m_cache / "quorvane/library.sqlite").string(); }

    ScratchFolder m_folder;
    ScratchFolder m_cache;
};
} // namespace quorvane
