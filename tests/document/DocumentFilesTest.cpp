#include "DocumentFixture.h"
#include "FailingStreamBuffer.h"
#include "FileSizeLimit.h"
#include "OtherUser.h"
#include "document/CFileDialogs.h"
#include "document/SettingNames.h"

namespace quorvane
{
using Lines = std::vector<std::string>;

// ---- Names --------------------------------------------------------------------------------------------

TEST(DocumentNames, SaveNameIsFixedByAtMostOneRule)
{
    // A doubled extension, .mtt.met or .ptm.pmt, loses its last four characters. Failing that, a
    // name ending in a dot either drops the dot, if a known extension stands before it, or gets
    // "met" added: "weekly.mtt." becomes "weekly.mtt", while "weekly." becomes "weekly.met". Other
    // names stay as they are, even without an extension. One pass applies one rule, so
    // "x.mtt.met." ends as "x.mtt.met" and is not shortened again.
    const struct
    {
        const char* given;
        const char* written;
    } cases[] = {
        {"/m/weekly.", "/m/weekly.met"},
        {"/m/weekly.mtt.", "/m/weekly.mtt"},
        {"/m/weekly.ptm.", "/m/weekly.ptm"},
        {"/m/weekly.met.", "/m/weekly.met"},
        {"/m/weekly.pmt.", "/m/weekly.pmt"},
        {"/m/weekly.mtt.met", "/m/weekly.mtt"},
        {"/m/weekly.ptm.pmt", "/m/weekly.ptm"},
        {"/m/weekly.met", "/m/weekly.met"},
        {"/m/weekly", "/m/weekly"},
        {"/m/weekly.MTT.", "/m/weekly.MTT.met"}, // exact case only
        {".mtt.met", ".mtt.met"},                // eight characters: too short for the first rule
        {".met.", ".met.met"},                   // five characters: too short to keep
        {"x.mtt.met.", "x.mtt.met"},             // the dot rule, not the double extension rule
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFileDialogs::FixSaveName(c.given), c.written) << c.given;
}

TEST(DocumentNames, ProposedNamesCutTheirExtensions)
{
    // The save name loses .met or .ptm and the export name .mtt, in exact case only. Any other
    // ending is kept, so "weekly.MET" is proposed whole.
    EXPECT_EQ(CFileDialogs::ProposedSaveName("/m/weekly.met", "weekly.met"), "/m/weekly");
    EXPECT_EQ(CFileDialogs::ProposedSaveName("/m/weekly.ptm", "weekly.ptm"), "/m/weekly");
    EXPECT_EQ(CFileDialogs::ProposedSaveName("/m/weekly.MET", "weekly.MET"), "/m/weekly.MET");
    // Without a path there is only the title to propose.
    EXPECT_EQ(CFileDialogs::ProposedSaveName("", "Untitled"), "Untitled");
    EXPECT_EQ(CFileDialogs::ProposedExportName("/m/weekly.mtt", "weekly.mtt"), "/m/weekly");
    EXPECT_EQ(CFileDialogs::ProposedExportName("/m/weekly.pmt", "weekly.pmt"), "/m/weekly.pmt");
}

// ---- First start ----------------------------------------------------------------------------------------

using DocumentFiles = DocumentFixture;

TEST_F(DocumentFiles, FirstStartReopensTheLastFile)
{
    // The states in which the file remembered from the last run can be found.
    enum class Last
    {
        Good,
        Missing,
        Foreign,
        Damaged
    };
    const struct
    {
        Last last;
        // A value of 1 at the start means that an earlier start set the flag before reading and
        // never got as far as clearing it. The file is then not tried again.
        int loadFlag;
        // With 1 the remembered file is read back, but the document is called "Untitled" and the
        // file does not enter the recent list.
        int isUntitled;
        bool reopened;       // the meeting "Weekly" is shown
        const char* title;   // the document's title afterwards
        bool forgotten;      // LastFile\FileName is the sentinel afterwards
        const char* message; // shown to the user, if anything
    } cases[] = {
        {Last::Good, 0, 0, true, "weekly.met", false, nullptr},
        {Last::Good, 0, 1, true, "Untitled", false, nullptr},
        {Last::Good, 1, 0, false, "Untitled", true, nullptr}, // the previous start died reading it
        {Last::Missing, 0, 0, false, "Untitled", false, nullptr},
        {Last::Foreign, 0, 0, false, "Untitled", true, "The file being loaded is not a Pellimore File."},
        {Last::Damaged, 0, 0, false, "Untitled", true, "The file being loaded appears to be corrupted."},
    };
    for (const auto& c : cases)
    {
        // The distance from the first element gives the index of the case, for the trace of a
        // failure.
        SCOPED_TRACE(static_cast<int>(&c - cases));
        // All cases run in one test, so the settings, the messages and the file of the case before
        // must go first.
        settings = CMemorySettingsStore();
        user.messages.clear();
        std::string path = PathOf("weekly.met");
        std::filesystem::remove(path);
        // A missing file needs no branch, as it was removed above. The damaged one is the first 60
        // bytes of a good file, which are read before the shorter text is written over it.
        if (c.last == Last::Good)
            WriteMeeting("weekly.met", *SampleMeeting());
        else if (c.last == Last::Foreign)
            WriteBytes("weekly.met", "just some text\n");
        else if (c.last == Last::Damaged)
            WriteBytes("weekly.met", FileBytes(WriteMeeting("weekly.met", *SampleMeeting())).substr(0, 60));
        // The settings must be complete before the document starts, because the start takes the
        // file name and both flags from them.
        settings.Write(Settings::LAST_FILE_NAME, path);
        settings.Write(Settings::LAST_FILE_LOAD_FLAG, c.loadFlag);
        settings.Write(Settings::LAST_FILE_IS_UNTITLED, c.isUntitled);

        CreateDocument();
        doc->StartNewDocument();

        EXPECT_EQ(doc->GetMeeting()->GetTitle(), c.reopened ? "Weekly" : "");
        EXPECT_EQ(doc->GetTitle(), c.title);
        EXPECT_FALSE(doc->IsModified());
        // The flag ends at 0 in every case, also in the one that began with 1. Left at 1, it would
        // keep the next start from reopening its file.
        EXPECT_EQ(settings.Read(Settings::LAST_FILE_LOAD_FLAG), 0);
        // A missing file keeps its entry and is passed over without a message. A foreign or
        // damaged one, or one with the load flag set, is replaced by the sentinel, so the next
        // start does not meet it again.
        EXPECT_EQ(settings.Read(Settings::LAST_FILE_NAME), c.forgotten ? "NoLastFileToOpen.rubbish" : path);
        EXPECT_EQ(doc->GetRecentFiles().Entries(), c.reopened && c.isUntitled == 0 ? Lines{path} : Lines{});
        // Asserted, not merely expected, because the block below reads the first message.
        ASSERT_EQ(user.messages.size(), c.message != nullptr ? 1u : 0u);
        if (c.message != nullptr)
        {
            EXPECT_EQ(user.messages[0].text, c.message);
        }
    }
}

TEST_F(DocumentFiles, FirstStartWithNoSettingsGivesAnEmptyUntitledMeeting)
{
    Start();
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    EXPECT_TRUE(doc->GetMeeting()->GetAgendaItems().empty());
    // A new meeting begins at 9:30 unless the user changes it.
    EXPECT_EQ(doc->GetMeeting()->GetStart().hour, 9);
    EXPECT_EQ(doc->GetMeeting()->GetStart().minute, 30);
    EXPECT_EQ(settings.Read(Settings::LAST_FILE_NAME),
              ""); // the sentinel is only the reader's default
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(DocumentFiles, ReopenedUntitledMeetingAsksForANameOnSave)
{
    settings.Write(Settings::LAST_FILE_NAME, WriteMeeting("weekly.met", *SampleMeeting()));
    settings.Write(Settings::LAST_FILE_IS_UNTITLED, 1);
    Start();
    // The dialog is cancelled, so the save reports false. What counts is that a dialog appeared at
    // all: the meeting came from weekly.met, yet the save does not write over that file unasked.
    user.fileNames.push_back(std::nullopt);
    EXPECT_FALSE(doc->OnFileSave());
    ASSERT_EQ(user.fileDialogs.size(), 1u);
    EXPECT_EQ(user.fileDialogs[0].initialName, "Untitled");
}

TEST_F(DocumentFiles, StartWithAFileThatCannotBeOpenedGoesOnNamedAfterIt)
{
    // The document is created but not started, so no meeting is open yet that it could keep.
    CreateDocument();
    const std::string path = PathOf("missing.met");
    EXPECT_FALSE(doc->OpenMeetingFile(path));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, path + " was not found.");
    ASSERT_NE(doc->GetMeeting(), nullptr);
    // The document takes the name of the file it could not find. When a meeting is already open, a
    // missing file leaves the old name in place.
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->GetTitle(), "missing.met");
}

// ---- Open ---------------------------------------------------------------------------------------------

TEST_F(DocumentFiles, OpenReplacesTheMeetingAndTellsTheViews)
{
    Start();
    const std::string path = WriteMeeting("weekly.met", *SampleMeeting());
    user.fileNames.push_back(path);
    doc->OnFileOpen();

    // The commit comes before the dialog, so the edits on the slip are in the old meeting before
    // anything can replace it. The slip is then switched while the document holds no meeting, and
    // the last reload shows the new one with nothing selected.
    EXPECT_EQ(log, (Lines{"commit", "reload -", "open dialog: ", "wait on", "wait off",
                          "slip 0 active (no meeting)", "reload -"}));
    const FileDialogRequest expected{
        FileDialogRequest::Kind::Open,
        "met",
        "",
        "Meeting Files (*.met)|*.met|Template Files (*.mtt)|*.mtt|All Files (*.*)|*.*||",
        true,
        false};
    EXPECT_EQ(user.fileDialogs.at(0), expected);
    EXPECT_EQ(doc->GetMeeting()->GetTitle(), "Weekly");
    EXPECT_EQ(doc->GetCurrentItem(), nullptr);
    EXPECT_EQ(doc->GetMeeting()->GetCurrentAgenda(), nullptr);
    EXPECT_EQ(doc->GetTitle(), "weekly.met");
    EXPECT_EQ(window->caption, "weekly.met");
    EXPECT_EQ(settings.Read(Settings::LAST_FILE_NAME), path);
    EXPECT_EQ(doc->GetRecentFiles().Entries(), Lines{path});

    // The next open dialog starts at the file last opened.
    user.fileNames.push_back(std::nullopt);
    doc->OnFileOpen();
    EXPECT_EQ(user.fileDialogs.at(1).initialName, path);
}

TEST_F(DocumentFiles, OpenOfAModifiedMeetingAsksToSaveFirst)
{
    Start();
    OpenSample();
    // Marks the document modified and makes three agenda items out of the sample's two, the number
    // that tells a saved file from the old one below.
    doc->OnAddAgendaItem();
    const std::string other = WriteMeeting("other.met", CMeeting());

    // Cancel at the prompt: no dialog, nothing changes.
    user.answers.push_back(IUserInteraction::Answer::Cancel);
    doc->OnFileOpen();
    EXPECT_EQ(user.messages.back().text, "Save changes to weekly.met?");
    EXPECT_EQ(user.messages.back().caption, "Quorvane");
    EXPECT_TRUE(user.fileDialogs.empty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetMeeting()->GetAgendaItems().size(), 3u);

    // Yes saves, then opens.
    user.answers.push_back(IUserInteraction::Answer::Yes);
    // Only one file name is queued, for the open dialog. The save before it must not ask for a
    // name, as weekly.met already has one.
    user.fileNames.push_back(other);
    doc->OnFileOpen();
    EXPECT_EQ(ReadMeeting(PathOf("weekly.met"))->GetAgendaItems().size(), 3u);
    EXPECT_EQ(doc->GetTitle(), "other.met");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocumentFiles, OpenOfAFileThatCannotBeReadKeepsOrRenamesTheMeeting)
{
    Start();
    const std::string path = OpenSample();
    WriteBytes("notes.txt", "Minutes, typed in a text editor.\n");
    // The first 100 bytes of a real meeting: enough to be recognised as one, too few to be read to
    // the end.
    WriteBytes("cut.met", FileBytes(path).substr(0, 100));

    // Missing: the document keeps its meeting and its name.
    user.fileNames.push_back(PathOf("gone.met"));
    doc->OnFileOpen();
    EXPECT_EQ(user.messages.back().text, PathOf("gone.met") + " was not found.");
    EXPECT_EQ(user.messages.back().caption, "Quorvane");
    EXPECT_EQ(doc->GetTitle(), "weekly.met");
    EXPECT_EQ(doc->GetMeeting()->GetTitle(), "Weekly");

    // Foreign: the meeting stays on screen, named "Untitled"; LastFile\FileName is left alone.
    CMinutesItem* itemOnScreen = Find("B");
    doc->SelectItem(itemOnScreen, true);
    user.fileNames.push_back(PathOf("notes.txt"));
    doc->OnFileOpen();
    EXPECT_EQ(user.messages.back().text, "The file being loaded is not a Pellimore File.");
    EXPECT_EQ(user.messages.back().caption, "Operation Aborted");
    EXPECT_EQ(doc->GetMeeting()->GetTitle(), "Weekly");
    // The very same object is still selected, so the old meeting was kept and not read again.
    EXPECT_EQ(doc->GetCurrentItem(), itemOnScreen);
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    EXPECT_FALSE(doc->IsModified());
    // Unlike the first start, which replaces the name of a foreign file by the sentinel, a failed
    // open leaves the remembered name of the good file.
    EXPECT_EQ(settings.Read(Settings::LAST_FILE_NAME), path);

    // Damaged: an empty meeting, and no view keeps an item of the old one.
    log.clear();
    // Unlike the foreign file, this one costs the meeting on screen. The selection must go with
    // it, since it would point into a destroyed tree.
    user.fileNames.push_back(PathOf("cut.met"));
    doc->OnFileOpen();
    EXPECT_EQ(user.messages.back().text, "The file being loaded appears to be corrupted.");
    EXPECT_TRUE(doc->GetMeeting()->GetAgendaItems().empty());
    EXPECT_EQ(doc->GetCurrentItem(), nullptr);
    EXPECT_EQ(log.back(), "reload -");
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    // Neither the missing, the foreign nor the damaged file has entered the list.
    EXPECT_EQ(doc->GetRecentFiles().Entries(), Lines{path});
    doc->UpdateAllViews(HINT_COMMIT); // the slip writes back: into the live meeting
}

TEST_F(DocumentFiles, WhatRunsDuringTheDamagedFileMessageFindsTheMeetingWhole)
{
    Start();
    const std::string path = OpenSample();
    WriteBytes("cut.met", FileBytes(path).substr(0, 100));
    doc->SelectItem(Find("b1"), true);
    // Counts the calls, so that the test cannot pass without the hook having run.
    int shown = 0;
    // The frame's timer ticks inside the message box's event loop, and a slip writes back when it loses
    // the focus to the box.
    user.duringMessage = [&]
    {
        ++shown;
        doc->UpdateAllViews(HINT_COMMIT);
        doc->AutoSave();
    };
    user.fileNames.push_back(PathOf("cut.met"));
    doc->OnFileOpen();
    // Removed so that no later message runs the hook again.
    user.duringMessage = nullptr;

    EXPECT_EQ(shown, 1);
    EXPECT_EQ(user.messages.back().text, "The file being loaded appears to be corrupted.");
    // The automatic save made while the message was up holds the meeting that was on screen.
    const std::unique_ptr<CMeeting> saved = ReadMeeting(PrivateFolder() + "/VexdalAutoSave.met");
    // The old meeting was still in place during the message; the checks below show that it was
    // emptied only afterwards.
    EXPECT_EQ(saved->GetTitle(), "Weekly");
    EXPECT_EQ(saved->GetAgendaItems().size(), 2u);
    EXPECT_TRUE(doc->GetMeeting()->GetAgendaItems().empty());
    EXPECT_EQ(doc->GetCurrentItem(), nullptr);
    doc->UpdateAllViews(HINT_COMMIT);
}

// ---- Save ---------------------------------------------------------------------------------------------

TEST_F(DocumentFiles, SaveAsWritesTheFixedNameAndNamesTheDocument)
{
    Start();
    doc->OnAddAgendaItem();
    // The trailing dot makes the name pass through the fixing rules, so the file is written as
    // weekly.met.
    user.fileNames.push_back(PathOf("weekly."));
    ASSERT_TRUE(doc->OnFileSave()); // untitled: asks for a name

    const FileDialogRequest expected{
        FileDialogRequest::Kind::Save,
        "met",
        "Untitled",
        "Meeting Files (*.met)|*.met|Template Files (*.mtt)|*.mtt|All Files (*.*)|*.*||",
        true,
        true};
    EXPECT_EQ(user.fileDialogs.at(0), expected);
    // The private folder lies in the same scratch folder and is listed with it. No file named
    // "weekly." may appear beside the fixed one.
    EXPECT_EQ(FolderNames(), (Lines{"private", "weekly.met"}));
    EXPECT_EQ(doc->GetPathName(), PathOf("weekly.met"));
    EXPECT_EQ(doc->GetTitle(), "weekly.met");
    EXPECT_FALSE(doc->IsModified());
    // Saving under a new name also makes it the file that the next start reopens.
    EXPECT_EQ(settings.Read(Settings::LAST_FILE_NAME), PathOf("weekly.met"));
    EXPECT_EQ(ReadMeeting(PathOf("weekly.met"))->GetAgendaItems().size(), 1u);

    // Save As again proposes the same name without its extension.
    user.fileNames.push_back(std::nullopt);
    EXPECT_FALSE(doc->OnFileSaveAs());
    EXPECT_EQ(user.fileDialogs.at(1).initialName, PathOf("weekly"));
}

TEST_F(DocumentFiles, SaveCommitsTheSlipFirst)
{
    Start();
    OpenSample();
    doc->SelectItem(Find("A"), true);
    log.clear();
    ASSERT_TRUE(doc->OnFileSave());
    // The first commit and the reload come before the writing starts; a second commit follows
    // inside the wait, right before the meeting is written.
    EXPECT_EQ(log, (Lines{"commit", "reload A", "wait on", "commit", "wait off"}));
}

TEST_F(DocumentFiles, SaveThatCannotCreateTheFileTellsTheUserAndKeepsEverything)
{
    Start();
    const std::string path = OpenSample();
    doc->OnAddAgendaItem();
    // The folder does not exist, so the file cannot even be created.
    const std::string target = PathOf("no such folder") + "/weekly.met";
    user.fileNames.push_back(target);
    EXPECT_FALSE(doc->OnFileSaveAs());

    ASSERT_EQ(user.messages.size(), 1u);
    // The system's reason stands on its own line below the sentence that names the target.
    EXPECT_EQ(user.messages[0].text,
              "The meeting could not be saved to " + target + ".\nNo such file or directory.");
    EXPECT_EQ(user.messages[0].caption, "Quorvane");
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_TRUE(doc->IsModified());
    // The file still has two agenda items: the third lives only in memory, which is why the
    // document must stay modified and keep its old path.
    EXPECT_EQ(ReadMeeting(path)->GetAgendaItems().size(), 2u);
}

// The file is read-only too: a file the user may write would be written in place. Run as another user,
// whom permissions stop.
TEST_F(DocumentFiles, SaveIntoAReadOnlyFolderTellsTheUserAndLosesNothing)
{
    namespace fs = std::filesystem;
    Start();
    const std::string path = OpenSample();
    const std::string before = FileBytes(path);
    doc->OnAddAgendaItem();
    // The rights are set and the file given away before the folder is closed, in the order that
    // still allows each step.
    fs::permissions(path, fs::perms::owner_read);
    OtherUser::Give(path);
    OtherUser::Give(m_scratch.Path());
    // Read and execute allow the names to be listed and opened, but without write permission no
    // file can be created in the folder, or renamed into it.
    fs::permissions(m_scratch.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    const std::string answer = OtherUser::Run(
        [&]
        {
            // Result, messages and modified flag are packed into one string, divided by bars, so
            // that the whole outcome can be compared at once after the switch back.
            std::string said = doc->OnFileSave() ? "saved" : "not saved";
            for (const auto& message : user.messages)
                said += "|" + message.text;
            return said + (doc->IsModified() ? "|modified" : "|not modified");
        });
    // Without write permission on the folder its owner could not delete the files in it.
    fs::permissions(m_scratch.Path(), fs::perms::owner_all);

    EXPECT_EQ(answer,
              "not saved|The meeting could not be saved to " + path + ".\nPermission denied.|modified");
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(DocumentFiles, SaveKilledHalfWayLeavesTheOldFileAsItWas)
{
    Start();
    const std::string path = OpenSample();
    const std::string before = FileBytes(path);
    CAgendaItem* a = static_cast<CAgendaItem*>(Find("A"));
    a->SetDiscussion(std::string(200000, 'x')); // more than one block of the archive
    doc->SetModifiedFlag();
    // Each limit lies below the 200000 characters of the discussion, so every save must fail:
    // before the first byte, within the first bytes, or well into the file.
    for (const std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{40}, std::size_t{70000}})
    {
        SCOPED_TRACE(limit);
        // The wrapper puts a failing buffer between the archive and the real file. The limit is
        // captured by value, so the wrapper does not depend on the loop variable.
        doc->SetStreamWrapper([limit](std::streambuf& file)
                              { return std::make_unique<FailingStreamBuffer>(file, limit); });
        user.messages.clear();
        EXPECT_FALSE(doc->OnFileSave());
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_EQ(FolderNames(), (Lines{"private", "weekly.met"})); // no half-written file left beside it
        ASSERT_EQ(user.messages.size(), 1u);
        // A search from the back that may only begin at position 0 finds a match just when the
        // text starts with this sentence. The reason after it is left open.
        EXPECT_EQ(user.messages[0].text.rfind("The meeting could not be saved to " + path + ".\n", 0), 0u);
        // If a failed save cleared the flag, closing would no longer ask and the changes would be
        // lost.
        EXPECT_TRUE(doc->IsModified());
    }
    doc->SetStreamWrapper({});
    // With the wrapper gone the same document saves in full, so the four failures have not harmed
    // the meeting in memory either.
    EXPECT_TRUE(doc->OnFileSave());
    EXPECT_EQ(static_cast<CAgendaItem&>(*ReadMeeting(path)->GetAgendaItems()[0]).GetDiscussion().size(),
              200000u);
}

TEST_F(DocumentFiles, SaveThatExceedsTheFileSizeLimitReportsTheSystemsReason)
{
    // A real write error from the kernel part-way through the file.
    Start();
    const std::string path = OpenSample();
    const std::string before = FileBytes(path);
    // Three times the limit set below, so the write fails after part of the file is already out.
    static_cast<CAgendaItem*>(Find("A"))->SetDiscussion(std::string(300000, 'y'));
    doc->SetModifiedFlag();

    bool saved = false;
    {
        // Kept in a block of its own so that the limit ends with it and does not disturb the
        // checks that follow.
        const FileSizeLimit limit(100000);
        saved = doc->OnFileSave();
    }

    EXPECT_FALSE(saved);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "The meeting could not be saved to " + path + ".\nFile too large.");
    // The old bytes survive because the new content does not go into the old file before it is
    // complete.
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(FolderNames(), (Lines{"private", "weekly.met"}));
}

TEST_F(DocumentFiles, SaveThroughASymbolicLinkReplacesTheFileItNames)
{
    Start();
    const std::string real = OpenSample("real.met");
    std::filesystem::create_symlink(real, PathOf("link.met"));
    doc->OnAddAgendaItem();
    ASSERT_TRUE(doc->SaveMeetingFile(PathOf("link.met")));
    // The link must still be a link. Replacing the name itself would leave a plain file at
    // link.met and the old meeting in real.met.
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("link.met")));
    EXPECT_EQ(ReadMeeting(real)->GetAgendaItems().size(), 3u);
}

// ---- Automatic save -----------------------------------------------------------------------------------

TEST_F(DocumentFiles, AutoSaveWritesThePrivateFolderAndChangesNothingElse)
{
    Start();
    const std::string path = OpenSample();
    doc->OnAddAgendaItem();
    log.clear();
    doc->AutoSave();

    // The slip is committed so that the copy holds what was typed last, but there is no reload, so
    // the views are not disturbed.
    EXPECT_EQ(log, (Lines{"wait on", "commit", "wait off"}));
    EXPECT_EQ(ReadMeeting(PrivateFolder() + "/VexdalAutoSave.met")->GetAgendaItems().size(), 3u);
    // The copy does not count as saving: the document stays modified, keeps its path and shows the
    // star in its caption.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(window->caption, "weekly.met*");
    EXPECT_EQ(settings.Read(Settings::LAST_FILE_NAME), path);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(DocumentFiles, AutoSaveWithoutAPrivateFolderSaysSoOnce)
{
    Start();
    OpenSample();
    // From here on the request for a private folder fails with this message.
    tempFolderFailure = Failure{FailureKind::CannotWrite, "No private folder.", "Quorvane"};
    doc->AutoSave();
    doc->AutoSave();
    // Two attempts give one message, since an automatic save repeats and would otherwise interrupt
    // the user each time.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "No private folder.");
    EXPECT_EQ(user.messages[0].caption, "Quorvane");
}

TEST_F(DocumentFiles, AutoSaveNeverFollowsALinkOrReplacesAnotherUsersFile)
{
    Start();
    OpenSample();
    const std::string autoSave = PrivateFolder() + "/VexdalAutoSave.met";
    WriteBytes("precious.txt", "keep me");
    // The link stands where the automatic save would go, so writing through it would destroy
    // precious.txt.
    std::filesystem::create_symlink(PathOf("precious.txt"), autoSave);
    doc->AutoSave();
    EXPECT_TRUE(std::filesystem::is_symlink(autoSave));
    EXPECT_EQ(FileBytes(PathOf("precious.txt")), "keep me");
    // The save is given up silently here, unlike the missing private folder above.
    EXPECT_TRUE(user.messages.empty());

    if (geteuid() != 0)
        return; // only root can give a file away
    // This deletes the link and not the file behind it. It has to go first, or the next write
    // would follow it into precious.txt.
    std::filesystem::remove(autoSave);
    WriteBytes("private/VexdalAutoSave.met", "another user's");
    ASSERT_EQ(chown(autoSave.c_str(), 65534, 65534), 0);
    doc->AutoSave();
    EXPECT_EQ(FileBytes(autoSave), "another user's");
}

// ---- Recent files, lists, font, export ----------------------------------------------------------------

TEST_F(DocumentFiles, RecentFilesKeepFiveMostRecentFirstInTheSettings)
{
    Start();
    std::vector<std::string> paths;
    for (int i = 1; i <= 6; ++i)
        paths.push_back(OpenSample("m" + std::to_string(i) + ".met"));
    // Six files were opened and five are kept, so m1, the oldest, has dropped out.
    EXPECT_EQ(doc->GetRecentFiles().Entries(), (Lines{paths[5], paths[4], paths[3], paths[2], paths[1]}));
    EXPECT_EQ(settings.ReadText("Recent File List", "File1", ""), paths[5]);
    EXPECT_EQ(settings.ReadText("Recent File List", "File5", ""), paths[1]);

    // Reopening from the list moves the entry up; a vanished file is dropped from it.
    ASSERT_TRUE(doc->ExecuteCommand(RecentFile(3)));
    EXPECT_EQ(doc->GetTitle(), "m3.met");
    EXPECT_EQ(doc->GetRecentFiles().Entries().front(), paths[2]);
    std::filesystem::remove(paths[4]);
    // Number 2 is now m5, whose file has just been deleted, so the entry is taken out and four
    // remain.
    ASSERT_TRUE(doc->ExecuteCommand(RecentFile(2)));
    EXPECT_EQ(user.messages.back().text, paths[4] + " was not found.");
    EXPECT_EQ(doc->GetRecentFiles().Entries(), (Lines{paths[2], paths[5], paths[3], paths[1]}));
    // The fifth place is overwritten with an empty text. Were the value merely absent, the default
    // "unset" would come back; were it left alone, m2 would appear twice at the next start.
    EXPECT_EQ(settings.ReadText("Recent File List", "File5", "unset"), "");

    // A new document made from the same settings finds the list.
    CreateDocument();
    EXPECT_EQ(doc->GetRecentFiles().Entries(), (Lines{paths[2], paths[5], paths[3], paths[1]}));
}

TEST_F(DocumentFiles, CustomizeStoresTheFiveListsAndCancelChangesNothing)
{
    Start();
    const auto before = settings.Values();
    user.lists.push_back(std::nullopt);
    doc->OnCustomize();
    // All stored values are compared, so a cancelled dialog may not even write back the defaults.
    EXPECT_EQ(settings.Values(), before);
    // The dialog was given the lists in force, here the defaults.
    EXPECT_EQ(user.editedLists.stockText, (Lines{"said: ", "moved that: ", "seconded: "}));

    PickLists edited = doc->GetPickLists();
    edited.meetingTitles = {"a", "b", "c"};
    // An emptied list is stored as an empty text and must come back empty, not as the default
    // entries.
    edited.actionTitles = {};
    user.lists.push_back(edited);
    doc->OnCustomize();
    EXPECT_EQ(doc->GetPickLists(), edited);
    EXPECT_EQ(settings.Read(Settings::MEETING_TITLES), "a;b;c");
    EXPECT_EQ(settings.Read(Settings::ACTION_TITLES), "");
    // The lists that were not edited are written as well, with their entries joined by semicolons.
    EXPECT_EQ(settings.Read(Settings::MEETING_LOCATIONS), "Meeting Room;Board Room");
    EXPECT_EQ(settings.Read(Settings::STOCK_TEXT), "said: ;moved that: ;seconded: ");
    // A second document on the same settings shows that the lists survive the way through the
    // stored text.
    CreateDocument();
    EXPECT_EQ(doc->GetPickLists(), edited);
}

TEST_F(DocumentFiles, ExportFontIsStoredOnOkOnly)
{
    Start();
    const auto before = settings.Values();
    user.fonts.push_back(std::nullopt);
    doc->OnExportFont();
    EXPECT_EQ(settings.Values(), before);
    // The dialog starts from the font in force, which without a setting is Tahoma.
    EXPECT_EQ(user.chosenFrom.faceName, "Tahoma");

    ExportFont chosen;
    chosen.faceName = "DejaVu Serif";
    chosen.charSet = 0;
    user.fonts.push_back(chosen);
    doc->OnExportFont();
    EXPECT_EQ(doc->GetExportFont(), chosen);
    EXPECT_EQ(settings.Read(Settings::RTF_FONT), "DejaVu Serif");
    EXPECT_EQ(settings.Read(Settings::RTF_FONT_SET), 0);
}

TEST_F(DocumentFiles, ExportWritesTheMinutesAndLeavesTheDocumentAlone)
{
    Start();
    // A template is used because the proposed export name cuts .mtt.
    OpenSample("weekly.mtt");
    doc->OnAddAgendaItem();
    user.fileNames.push_back(std::nullopt);
    doc->OnExportRtf();
    const FileDialogRequest expected{FileDialogRequest::Kind::Save,
                                     "rtf",
                                     PathOf("weekly"),
                                     "Rich Text Format (*.rtf)|*.rtf|All Files (*.*)|*.*||",
                                     false,
                                     true};
    EXPECT_EQ(user.fileDialogs.at(0), expected);
    // The dialog was cancelled, so no file has been created.
    EXPECT_EQ(FolderNames(), (Lines{"private", "weekly.mtt"}));

    log.clear();
    user.fileNames.push_back(PathOf("weekly.rtf"));
    doc->OnExportRtf();
    // The commit follows the dialog: the slip is written back only once a name is chosen, and
    // still before the minutes are exported.
    EXPECT_EQ(log, (Lines{"save dialog: " + PathOf("weekly"), "commit"}));
    const std::string rtf = FileBytes(PathOf("weekly.rtf"));
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("Weekly"), std::string::npos);
    // Exporting does not count as saving, so the added agenda item still has to be saved, and the
    // document keeps its own name.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), "weekly.mtt");
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(DocumentFiles, ExportToPdfHandsTheMinutesToTheWindowAndShowsItsFailure)
{
    Start();
    OpenSample();
    // One answer for each of the three exports: cancelled, successful, and refused by the window.
    user.fileNames = {std::nullopt, PathOf("weekly.pdf"), PathOf("weekly.pdf")};
    doc->ExecuteCommand(CommandId::ExportPdf);
    // After the cancelled dialog there is neither a commit nor a call to the window.
    EXPECT_EQ(log, (Lines{"save dialog: " + PathOf("weekly")}));

    log.clear();
    doc->ExecuteCommand(CommandId::ExportPdf);
    EXPECT_EQ(log,
              (Lines{"save dialog: " + PathOf("weekly"), "commit", "pdf Weekly " + PathOf("weekly.pdf")}));
    EXPECT_EQ(window->printed.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(window->printed.find("QXVPAGE"), std::string::npos)
        << "laid out from the minutes with page markers";
    EXPECT_TRUE(user.messages.empty());

    // The last text of the failure is its detail, which the message shows on a line of its own
    // below the sentence.
    window->pdfFailure = Failure{FailureKind::CannotWrite, "The minutes could not be exported", "Quorvane",
                                 MessageIcon::Warning, "File too large."};
    doc->ExecuteCommand(CommandId::ExportPdf);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "The minutes could not be exported\nFile too large.");
    EXPECT_FALSE(doc->IsModified());
    // The temporary minutes are removed after the failed export too, not only after a good one.
    EXPECT_TRUE(std::filesystem::is_empty(PrivateFolder()));
}

TEST_F(DocumentFiles, PrintHandsTheMinutesWithPageMarkersToTheWindow)
{
    Start();
    OpenSample();
    doc->SelectItem(Find("A"), true);
    // Exports the same meeting directly with page markers and the default font. The printed text
    // is compared with it byte by byte, so a change to the print path or to the default font shows
    // up here.
    ASSERT_TRUE(CRtfExporter(*doc->GetMeeting(), true, "Tahoma", 1).Convert(PathOf("direct.rtf")).Ok());
    const std::string expected = FileBytes(PathOf("direct.rtf"));
    for (const CommandId command : {CommandId::FilePrint, CommandId::FilePrintPreview})
    {
        SCOPED_TRACE(static_cast<int>(command));
        log.clear();
        window->printed.clear();
        EXPECT_TRUE(doc->QueryCommand(command)->enabled);
        ASSERT_TRUE(doc->ExecuteCommand(command));
        EXPECT_EQ(log, (Lines{"commit", command == CommandId::FilePrint ? "print" : "preview"}));
        EXPECT_EQ(window->printed, expected);
        EXPECT_TRUE(std::filesystem::is_empty(PrivateFolder())); // the temporary copy is gone
    }
    // Printing commits the slip but must not mark the document modified by it.
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(DocumentFiles, PrintThatCannotExportSaysWhyAndPrintsNothing)
{
    Start();
    OpenSample();
    // Twice the limit set below, so the export is bound to fail part-way.
    static_cast<CAgendaItem*>(Find("A"))->SetDiscussion(std::string(20000, 'x'));

    // The export is larger than the file size limit allows.
    {
        const FileSizeLimit limit(10000);
        doc->OnFilePrint(false);
    }
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Failed to write to the output file\nFile too large.");
    // The failure comes from the export, so its caption is the exporter's and not the program's
    // name.
    EXPECT_EQ(user.messages[0].caption, "Meeting to RTF Conversion");
    EXPECT_TRUE(std::filesystem::is_empty(PrivateFolder()));

    // No private temporary folder to export into.
    std::filesystem::remove(PrivateFolder());
    doc->OnFilePrint(true);
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[1].text,
              "The minutes could not be prepared for printing.\nNo such file or directory.");
    EXPECT_EQ(user.messages[1].caption, "Quorvane");

    // Neither attempt reached the window, so no incomplete minutes were printed or previewed.
    EXPECT_EQ(std::count(log.begin(), log.end(), "print") + std::count(log.begin(), log.end(), "preview"), 0);
}

TEST_F(DocumentFiles, ClosingAsksToSaveChanges)
{
    Start();
    EXPECT_TRUE(doc->CanClose()); // nothing changed: no question
    doc->OnAddAgendaItem();
    // Answers for the two attempts below: Cancel keeps the document open, No lets it close without
    // saving.
    user.answers = {IUserInteraction::Answer::Cancel, IUserInteraction::Answer::No};
    EXPECT_FALSE(doc->CanClose());
    EXPECT_TRUE(doc->CanClose());
    EXPECT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[0].text, "Save changes to Untitled?");

    EXPECT_TRUE(doc->ExecuteCommand(CommandId::AppExit));
    // Exit only asks the window to close.
    EXPECT_EQ(log.back(), "close");
    // No value means that the document leaves the answer to others; Cut, like Paste, belongs to
    // the overview.
    EXPECT_FALSE(doc->QueryCommand(CommandId::EditCut).has_value());
}
} // namespace quorvane
