#pragma once

#include "../ScratchFolder.h"
#include "ClockOverride.h"
#include "FakeUser.h"
#include "FakeWindow.h"
#include "document/CMeetingFile.h"
#include "document/CMemorySettingsStore.h"
#include "document/CVexdalDoc.h"
#include "export/CRtfExporter.h"
#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"
#include "platform/ITempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quorvane
{
// A document as the program creates it, with a scripted user, the window, settings in memory, a private
// temporary folder inside a scratch folder and the clock standing at Tuesday 15 December 2026, 09:10.
class DocumentFixture : public ::testing::Test, public ITempFolder
{
protected:
    DocumentFixture() { std::filesystem::create_directory(m_scratch / "private"); }

    // Creates the document (reading the settings as they are now) and runs the first start.
    void Start()
    {
        CreateDocument();
        doc->StartNewDocument();
        log.clear();
    }

    void CreateDocument()
    {
        window.reset();
        doc = std::make_unique<CVexdalDoc>(settings, user, *this);
        window = std::make_unique<FakeWindow>(log, *doc);
    }

    static CommandId RecentFile(int index)
    {
        return static_cast<CommandId>(static_cast<int>(CommandId::RecentFile1) + index);
    }

    std::string PathOf(const std::string& name) const { return (m_scratch / name).string(); }
    std::string PrivateFolder() const { return (m_scratch / "private").string(); }

    // A meeting file made directly through the model.
    std::string WriteMeeting(const std::string& name, const CMeeting& meeting)
    {
        const std::string path = PathOf(name);
        const Result written = CMeetingFile::Write(path, meeting, CAtomicFileWriter::Links::Follow);
        EXPECT_TRUE(written.Ok()) << written.GetFailure().Message();
        return path;
    }

    static std::unique_ptr<CMeeting> ReadMeeting(const std::string& path)
    {
        auto meeting = std::make_unique<CMeeting>();
        const Result read = CMeetingFile::Read(path, *meeting);
        EXPECT_TRUE(read.Ok()) << read.GetFailure().Message();
        return meeting;
    }

    static std::string FileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    // Another program writes bytes into the file in place and puts its modification time back. The change
    // time, which only moves in the file system's ticks of a few milliseconds, cannot be put back.
    static void RewriteInPlaceKeepingTime(const std::string& path, const std::string& bytes)
    {
        const std::filesystem::file_time_type modified = std::filesystem::last_write_time(path);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::fstream(path, std::ios::in | std::ios::out | std::ios::binary) << bytes;
        std::filesystem::last_write_time(path, modified);
    }

    void WriteBytes(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }

    // The names in the scratch folder, hidden ones included (a left-over temporary file would show), but
    // for the lock files of open meetings.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_scratch.Path()))
        {
            const std::string name = entry.path().filename().string();
            if (name.front() != '.' || !name.ends_with(".lock"))
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // A meeting "Weekly" with agenda items A (with sub-items A1, A2 and action a1) and B (action b1).
    static std::unique_ptr<CMeeting> SampleMeeting()
    {
        auto meeting = std::make_unique<CMeeting>();
        meeting->SetTitle("Weekly");
        meeting->SetLocation("Board Room");
        auto& a = meeting->AppendAgendaItem(std::make_unique<CAgendaItem>(meeting.get()));
        a.SetTitle("A");
        a.AppendSubItem(std::make_unique<CAgendaItem>(&a)).SetTitle("A1");
        a.AppendSubItem(std::make_unique<CAgendaItem>(&a)).SetTitle("A2");
        a.AppendActionItem(std::make_unique<CActionItem>(&a)).SetTitle("a1");
        auto& b = meeting->AppendAgendaItem(std::make_unique<CAgendaItem>(meeting.get()));
        b.SetTitle("B");
        b.AppendActionItem(std::make_unique<CActionItem>(&b)).SetTitle("b1");
        return meeting;
    }

    // Opens the sample meeting as the user would (File > Open), dropping any changes, and clears the log.
    std::string OpenSample(const std::string& name = "weekly.met")
    {
        const std::string path = WriteMeeting(name, *SampleMeeting());
        doc->SetModifiedFlag(false);
        user.fileNames.push_back(path);
        doc->OnFileOpen();
        log.clear();
        user.fileDialogs.clear();
        return path;
    }

    // The item with the given title anywhere in the document's meeting.
    CMinutesItem* Find(const std::string& title) const
    {
        std::vector<CMinutesItem*> pending;
        for (const auto& item : doc->GetMeeting()->GetAgendaItems())
            pending.push_back(item.get());
        while (!pending.empty())
        {
            CMinutesItem* item = pending.back();
            pending.pop_back();
            if (item->GetTitle() == title)
                return item;
            if (item->IsAgendaItem())
            {
                auto* agenda = static_cast<CAgendaItem*>(item);
                for (const auto& sub : agenda->GetSubItems())
                    pending.push_back(sub.get());
                for (const auto& action : agenda->GetActionItems())
                    pending.push_back(action.get());
            }
        }
        ADD_FAILURE() << "no item " << title;
        return nullptr;
    }

    ScratchFolder m_scratch;
    ClockOverride clock{ClockOverride::At(9, 10)};
    CMemorySettingsStore settings;
    std::vector<std::string> log;
    FakeUser user{log, &settings};
    std::unique_ptr<CVexdalDoc> doc;
    std::unique_ptr<FakeWindow> window;

    // The private folder, or the failure a test sets for it.
    ResultOf<std::string> Path() override
    {
        if (tempFolderFailure)
            return *tempFolderFailure;
        return PrivateFolder();
    }
    std::optional<Failure> tempFolderFailure;
};
} // namespace quorvane
