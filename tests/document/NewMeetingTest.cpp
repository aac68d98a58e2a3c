/*
 * Runs the New Meeting command against a document whose window, settings and user answers are test
 * doubles, and checks the meeting that comes out. The fixture's helpers write a template and an
 * earlier meeting to disk, turn paths into dialog answers, and queue those answers before starting
 * the command. The tests then follow the command's path: save prompt, dialog and its file check,
 * template, roll-over of unfinished action items. Results are read from the document, from the
 * window's log and from the overview as indented text. The last test leaves the document out and
 * applies the roll-over directly to a very deep meeting.
 */
#include "DocumentFixture.h"
#include "document/CRollOver.h"
#include "document/SettingNames.h"

namespace quorvane
{
using Lines = std::vector<std::string>;

class NewMeeting : public DocumentFixture
{
protected:
    void SetUp() override { Start(); }

    static NewMeetingAnswers Answers(const std::string& templatePath, const std::string& rollOverPath,
                                     bool overrideTemplate)
    {
        NewMeetingAnswers answers;
        answers.templatePath = templatePath;
        answers.rollOverPath = rollOverPath;
        // A box is ticked exactly when its path is given. Cases that need a path without a tick,
        // or a tick without a path, have to set the fields by hand.
        answers.useTemplate = !templatePath.empty();
        answers.useRollOver = !rollOverPath.empty();
        answers.overrideTemplate = overrideTemplate;
        return answers;
    }

    // A template: "Board" at 14:00-15:30 on 3 March 2025 in "Room 4", one attendee, agenda item "Welcome".
    std::string WriteTemplate()
    {
        CMeeting meeting;
        meeting.SetTitle("Board");
        meeting.SetLocation("Room 4");
        // The third number is the weekday, counted from Sunday as 0, and the fourth the day: 3
        // March 2025 was a Monday, hence 1. A template's date differs from the fixture's today, so
        // a date carried over by mistake would show.
        meeting.SetStart({2025, 3, 1, 3, 14, 0, 0, 0});
        meeting.SetEnd({2025, 3, 1, 3, 15, 30, 0, 0});
        meeting.SetAttendees({{"Ann", "ann@example.org", 1}});
        meeting.AppendAgendaItem(std::make_unique<CAgendaItem>(&meeting)).SetTitle("Welcome");
        return WriteMeeting("board.mtt", meeting);
    }

    // An earlier meeting "Steering" at 08:15-09:45 with two attendees whose only unfinished action item,
    // "deep", sits four levels down: Plans > Budget > Q3 > deep. Everything else is finished.
    std::string WriteEarlierMeeting()
    {
        CMeeting meeting;
        meeting.SetTitle("Steering");
        meeting.SetLocation("Hall");
        meeting.SetStart({2026, 12, 2, 8, 8, 15, 0, 0});
        meeting.SetEnd({2026, 12, 2, 8, 9, 45, 0, 0});
        meeting.SetAttendees({{"Bo", "bo@x", 1}, {"Cy", "cy@x", 0}});
        // The item is constructed with its parent and then handed over to that same parent. The
        // meeting holds items by pointer, so references such as this one stay valid when more
        // siblings are appended.
        auto& plans = meeting.AppendAgendaItem(std::make_unique<CAgendaItem>(&meeting));
        plans.SetTitle("Plans");
        plans.SetSpeaker("Bo");
        // Plans gets a distinct value in each of these fields, because the roll-over test compares
        // them one by one on the copy. A field forgotten in copying would otherwise go unnoticed.
        plans.SetDescription("Where we go");
        plans.SetReserved(7);
        plans.SetDiscussion("{\\rtf1 plans}");
        plans.SetPageBreakBefore(true);
        // A finished action right beside the branch that must come over: it has to be left behind
        // although its owner, Plans, is copied.
        auto& doneHere = plans.AppendActionItem(std::make_unique<CActionItem>(&plans));
        doneHere.SetTitle("done");
        doneHere.SetCompleted(true);
        auto& budget = plans.AppendSubItem(std::make_unique<CAgendaItem>(&plans));
        budget.SetTitle("Budget");
        // Hiring holds nothing but a finished action, so the branch as a whole must be dropped
        // while its sibling Budget is kept.
        auto& finishedOnly = plans.AppendSubItem(std::make_unique<CAgendaItem>(&plans));
        finishedOnly.SetTitle("Hiring");
        finishedOnly.AppendActionItem(std::make_unique<CActionItem>(&finishedOnly)).SetCompleted(true);
        auto& q3 = budget.AppendSubItem(std::make_unique<CAgendaItem>(&budget));
        q3.SetTitle("Q3");
        auto& deep = q3.AppendActionItem(std::make_unique<CActionItem>(&q3));
        deep.SetTitle("deep");
        deep.SetAssignee("Cy");
        deep.SetDue({2026, 11, 1, 30, 0, 0, 0, 0});
        deep.SetDiscussion("{\\rtf1 call the bank}");
        // This branch has no action items at all, which must count the same as having only
        // finished ones.
        auto& other = meeting.AppendAgendaItem(std::make_unique<CAgendaItem>(&meeting));
        other.SetTitle("Other");
        other.AppendSubItem(std::make_unique<CAgendaItem>(&other)).SetTitle("Nothing open");
        return WriteMeeting("steering.met", meeting);
    }

    void RunNew(const NewMeetingAnswers& answers)
    {
        // The answer has to be queued first, since the command asks for it while OnFileNew is
        // still running.
        user.newMeetings.push_back(answers);
        doc->OnFileNew();
    }
};

TEST_F(NewMeeting, BothBoxesClearGiveAFreshMeeting)
{
    // Opening a file and selecting an item gives the command something to replace: a slip with an
    // item loaded, a current item and a last file name. Clearing the log leaves only what the
    // command itself does.
    OpenSample();
    doc->SelectItem(Find("A"), true);
    log.clear();
    RunNew(NewMeetingAnswers{});

    // The order matters. The commit comes first, while the slip's item still belongs to the old
    // meeting. The slip entry lacks "(no meeting)", so the new meeting is already in place when
    // the new slip appears. "reload -" is a reload that names no item.
    EXPECT_EQ(log, (Lines{"commit", "new meeting dialog", "slip 0 active", "reload -", "wait on", "reload -",
                          "wait off"}));
    const CMeeting& meeting = *doc->GetMeeting();
    EXPECT_EQ(meeting.GetTitle(), "");
    EXPECT_TRUE(meeting.GetAgendaItems().empty());
    // The fixture's day is Tuesday 15 December 2026, so the weekday is 2. A fresh meeting lasts
    // half an hour, here 09:30 to 10:00.
    EXPECT_EQ(meeting.GetStart(), (DateTime{2026, 12, 2, 15, 9, 30, 0, 0}));
    EXPECT_EQ(meeting.GetEnd().hour, 10);
    EXPECT_EQ(meeting.GetEnd().minute, 0);
    EXPECT_EQ(doc->GetCurrentItem(), nullptr);
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    EXPECT_EQ(doc->GetPathName(), "");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetRecentFiles().Entries().size(), 1u); // only the file opened before

    // The dialog opened on the last template and the last meeting file; OK stored the template path.
    EXPECT_EQ(user.newMeetingDialogs.at(0).rollOverPath, PathOf("weekly.met"));
    EXPECT_TRUE(settings.Contains("LastFile", "LastTemplate"));
}

TEST_F(NewMeeting, TemplateGivesItsMeetingOnTodaysDate)
{
    const std::string path = WriteTemplate();
    RunNew(Answers(path, "", false));
    const CMeeting& meeting = *doc->GetMeeting();
    EXPECT_EQ(meeting.GetTitle(), "Board");
    EXPECT_EQ(meeting.GetLocation(), "Room 4");
    // Only the times of day come from the template. Its 3 March 2025, weekday 1, becomes 15
    // December 2026, weekday 2, and 14:00 stays.
    EXPECT_EQ(meeting.GetStart(), (DateTime{2026, 12, 2, 15, 14, 0, 0, 0}));
    EXPECT_EQ(meeting.GetEnd().hour, 15);
    EXPECT_EQ(meeting.GetEnd().minute, 30);
    EXPECT_EQ(meeting.GetAttendees(), (std::vector<Attendee>{{"Ann", "ann@example.org", 1}}));
    // An overview line is two spaces per level, the picture number, then the title: the meeting
    // has picture 0 at depth 0, the agenda item picture 1 at depth 1.
    EXPECT_EQ(window->Describe(), (Lines{"0 Board", "  1 Welcome"}));
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(settings.Read(Settings::LAST_TEMPLATE), path);
}

// An agenda item comes over only if an unfinished action lies somewhere below it. Plans, Budget
// and Q3 are kept for the sake of "deep", while "done", Hiring and Other must be missing from the
// overview.
TEST_F(NewMeeting, RollOverCarriesTheUnfinishedActionFourLevelsDown)
{
    RunNew(Answers("", WriteEarlierMeeting(), false)); // no template: the override happens all the same

    // The action was due on 30 November: it comes over marked overdue.
    EXPECT_EQ(window->Describe(), (Lines{"0 Steering", "  1 Last Meetings Minutes", "    2 Plans",
                                         "      2 Budget", "        2 Q3", "          5 deep"}));
    const CMeeting& meeting = *doc->GetMeeting();
    EXPECT_EQ(meeting.GetLocation(), "Hall");
    EXPECT_EQ(meeting.GetStart(), (DateTime{2026, 12, 2, 15, 8, 15, 0, 0}));
    EXPECT_EQ(meeting.GetEnd(), (DateTime{2026, 12, 2, 15, 9, 45, 0, 0}));
    EXPECT_EQ(meeting.GetAttendees(), (std::vector<Attendee>{{"Bo", "bo@x", 1}, {"Cy", "cy@x", 0}}));
    EXPECT_EQ(meeting.GetCurrentAgenda(), nullptr);

    const CAgendaItem& review = *meeting.GetAgendaItems().at(0);
    EXPECT_EQ(review.GetDescription(), "Review unfinished action items.");
    EXPECT_EQ(review.GetParent(), &meeting);
    const CAgendaItem& plans = *review.GetSubItems().at(0);
    // Copies must point to their new parents. A parent pointer still leading into the earlier
    // meeting would dangle as soon as that meeting is destroyed.
    EXPECT_EQ(plans.GetParent(), &review);
    EXPECT_EQ(plans.GetSpeaker(), "Bo");
    EXPECT_EQ(plans.GetDescription(), "Where we go");
    EXPECT_EQ(plans.GetReserved(), 7);
    EXPECT_EQ(plans.GetDiscussion(), "{\\rtf1 plans}");
    EXPECT_TRUE(plans.HasPageBreakBefore());
    EXPECT_TRUE(plans.IsExpanded());
    const CAgendaItem& q3 = *plans.GetSubItems().at(0)->GetSubItems().at(0);
    EXPECT_EQ(q3.GetParent(), plans.GetSubItems().at(0).get());
    const CActionItem& deep = *q3.GetActionItems().at(0);
    EXPECT_EQ(deep.GetParent(), &q3);
    EXPECT_EQ(deep.GetAssignee(), "Cy");
    EXPECT_EQ(deep.GetDue(), (DateTime{2026, 11, 1, 30, 0, 0, 0, 0}));
    EXPECT_EQ(deep.GetDiscussion(), "{\\rtf1 call the bank}");
    // Filling in a new meeting does not count as an edit, even though it has never been saved.
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(NewMeeting, RollOverWithATemplateKeepsTheTemplatesDetailsUnlessOverridden)
{
    const std::string templatePath = WriteTemplate();
    const std::string earlier = WriteEarlierMeeting();

    // Without the override the template keeps its title, attendees and times. The review item is
    // still added, ahead of the template's own agenda items.
    RunNew(Answers(templatePath, earlier, false));
    EXPECT_EQ(doc->GetMeeting()->GetTitle(), "Board");
    EXPECT_EQ(doc->GetMeeting()->GetAttendees(), (std::vector<Attendee>{{"Ann", "ann@example.org", 1}}));
    EXPECT_EQ(doc->GetMeeting()->GetStart().hour, 14);
    EXPECT_EQ(window->Describe(),
              (Lines{"0 Board", "  1 Last Meetings Minutes", "    2 Plans", "      2 Budget", "        2 Q3",
                     "          5 deep", "  1 Welcome"}));

    // The override replaces the details but not the agenda: "Welcome" is still there, last, after
    // the review item.
    RunNew(Answers(templatePath, earlier, true));
    EXPECT_EQ(doc->GetMeeting()->GetTitle(), "Steering");
    EXPECT_EQ(doc->GetMeeting()->GetStart().hour, 8);
    EXPECT_EQ(doc->GetMeeting()->GetAgendaItems().back()->GetTitle(), "Welcome");
}

TEST_F(NewMeeting, EarlierMeetingWithNothingOpenStillGetsTheReviewItem)
{
    CMeeting finished;
    finished.SetTitle("Done");
    auto& item = finished.AppendAgendaItem(std::make_unique<CAgendaItem>(&finished));
    item.AppendActionItem(std::make_unique<CActionItem>(&item)).SetCompleted(true);
    // The review item is added even with nothing below it, so its presence does not mean that work
    // was left open.
    RunNew(Answers("", WriteMeeting("finished.met", finished), true));
    EXPECT_EQ(window->Describe(), (Lines{"0 Done", "  1 Last Meetings Minutes"}));
}

TEST_F(NewMeeting, UnreadableRollOverFileAddsNothing)
{
    WriteBytes("notes.txt", "plain text");
    // The text file can be opened, so the dialog accepts it and only reading it fails. Despite the
    // override no details are taken over, and no review item appears, unlike with a readable
    // meeting that has nothing open.
    RunNew(Answers("", PathOf("notes.txt"), true));
    EXPECT_EQ(user.messages.back().text, "The file being loaded is not a Pellimore File.");
    EXPECT_EQ(doc->GetMeeting()->GetTitle(), "");
    EXPECT_TRUE(doc->GetMeeting()->GetAgendaItems().empty());
}

TEST_F(NewMeeting, CancelPathsChangeNothing)
{
    // The edit is what makes the save prompt appear; an unmodified document would go straight to
    // the dialog.
    doc->OnAddAgendaItem();
    const CMeeting* before = doc->GetMeeting();

    // Yes at the save prompt, then Cancel in the save dialog: a failed save ends the command.
    user.answers.push_back(IUserInteraction::Answer::Yes);
    user.fileNames.push_back(std::nullopt);
    doc->OnFileNew();
    // Cancel at the save prompt.
    user.answers.push_back(IUserInteraction::Answer::Cancel);
    doc->OnFileNew();
    // No, then Cancel in the New Meeting dialog.
    user.answers.push_back(IUserInteraction::Answer::No);
    user.newMeetings.push_back(std::nullopt);
    doc->OnFileNew();

    // Three runs give three save prompts and no further message. Only the third run reached the
    // dialog, and answering No there had not yet discarded anything: the same meeting object is
    // open and still modified.
    EXPECT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages[0].text, "Save changes to Untitled?");
    EXPECT_EQ(user.newMeetingDialogs.size(), 1u);
    EXPECT_EQ(doc->GetMeeting(), before);
    EXPECT_EQ(doc->GetMeeting()->GetAgendaItems().size(), 1u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(settings.Contains("LastFile", "LastTemplate"));
    EXPECT_EQ(FolderNames(), Lines{"private"});
}

TEST_F(NewMeeting, DialogOkChecksTheFilesItWillUse)
{
    const std::string templatePath = WriteTemplate();
    const struct
    {
        NewMeetingAnswers answers;
        const char* message; // nullptr: the dialog closes
    } cases[] = {
        {Answers("", "", true), nullptr},
        {Answers(templatePath, PathOf("steering.met"), true), "The roll over file could not be opened"},
        {Answers(PathOf("gone.mtt"), "", true), "The template file could not be opened"},
        {Answers(PathOf("gone.mtt"), PathOf("gone.met"), true), "The template file could not be opened"},
        {[&]
         {
             // Answers ticks both boxes for these missing files, and clearing them again shows
             // that the check follows the boxes, not the paths.
             NewMeetingAnswers unused = Answers(PathOf("gone.mtt"), PathOf("gone.met"), true);
             unused.useTemplate = false;
             unused.useRollOver = false;
             return unused;
         }(),
         nullptr},
        {[&]
         {
             // A ticked box with no path passes the check.
             NewMeetingAnswers emptyPaths;
             emptyPaths.useTemplate = true;
             emptyPaths.useRollOver = true;
             return emptyPaths;
         }(),
         nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answers.templatePath + " / " + c.answers.rollOverPath);
        // Each case starts with empty settings, so a path stored by the case before cannot pass
        // for this one's. The fallback "unset" matches no case's path and would reveal that
        // nothing was stored.
        settings = CMemorySettingsStore();
        const Result checked = c.answers.Confirm(settings);
        EXPECT_EQ(checked.Ok(), c.message == nullptr);
        // OK stores the template path as typed, also when no template is used.
        EXPECT_EQ(settings.ReadText("LastFile", "LastTemplate", "unset"), c.answers.templatePath);
        // A failed EXPECT does not end the test, so the result is tested again before its failure
        // is read.
        if (c.message != nullptr && !checked)
        {
            EXPECT_EQ(checked.GetFailure().text, c.message);
            EXPECT_EQ(checked.GetFailure().caption, "Error");
            EXPECT_EQ(checked.GetFailure().icon, MessageIcon::Warning);
        }
    }
}

TEST_F(NewMeeting, FolderIsNoTemplateOrEarlierMeeting)
{
    // On Linux a folder can be opened for reading and fails only at the first read, so a check
    // that merely opened the path would let it through.
    const std::string folder = PathOf("private");
    const std::pair<NewMeetingAnswers, const char*> cases[] = {
        {Answers(folder, "", true), "The template file could not be opened"},
        {Answers("", folder, true), "The roll over file could not be opened"},
    };
    for (const auto& [answers, message] : cases)
    {
        SCOPED_TRACE(message);
        const Result checked = answers.Confirm(settings);
        ASSERT_FALSE(checked.Ok());
        // Message() joins the short text and its detail with a line break. The parentheses make a
        // std::string first, because message is a plain char pointer and cannot be added to a
        // literal.
        EXPECT_EQ(checked.GetFailure().Message(),
                  message + ("\nCannot open " + folder + ".\nIs a directory."));

        // Past the dialog (the folder may have appeared since), the reading says why.
        user.messages.clear();
        // Called directly, NewMeeting skips the dialog and its check, so the failure has to come
        // from reading the file and lacks the dialog's first line.
        doc->NewMeeting(answers);
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text, "Cannot open " + folder + ".\nIs a directory.");
        EXPECT_TRUE(doc->GetMeeting()->GetAgendaItems().empty());
    }
}

TEST_F(NewMeeting, DialogThatFailsItsCheckStaysOpen)
{
    const std::string templatePath = WriteTemplate();
    user.newMeetings.push_back(Answers(PathOf("typo.mtt"), "", true));
    user.newMeetings.push_back(Answers(templatePath, "", true));
    // One command uses up both answers: the mistyped path brings the message, and the dialog then
    // takes the second answer. Had it closed after the failure, the title would not be "Board".
    doc->OnFileNew();
    EXPECT_EQ(user.messages.at(0).text,
              "The template file could not be opened\n" + PathOf("typo.mtt") + " was not found.");
    EXPECT_EQ(user.messages.at(0).caption, "Error");
    EXPECT_EQ(doc->GetMeeting()->GetTitle(), "Board");
}

TEST_F(NewMeeting, BrowseDialogsOfferTheirFilters)
{
    const FileDialogRequest templates{
        FileDialogRequest::Kind::Open, "mtt", "/t/last.mtt",
        "Template Files (*.mtt)|*.mtt|Meeting Files (*.met)|*.met|All Files (*.*)|*.*||"};
    EXPECT_EQ(NewMeetingAnswers::TemplateBrowseRequest("/t/last.mtt"), templates);
    const FileDialogRequest meetings{FileDialogRequest::Kind::Open, "met", "/m/last.met",
                                     "Meeting Files (*.met)|*.met|All Files (*.*)|*.*||"};
    EXPECT_EQ(NewMeetingAnswers::RollOverBrowseRequest("/m/last.met"), meetings);

    settings.Write(Settings::LAST_TEMPLATE, "/t/last.mtt");
    settings.Write(Settings::LAST_FILE_NAME, "/m/last.met");
    // The remembered paths only prefill the dialog. Both boxes start clear, so neither file is
    // used until the user ticks its box, while the override starts ticked.
    const NewMeetingAnswers initial = NewMeetingAnswers::Initial(settings);
    EXPECT_EQ(initial.templatePath, "/t/last.mtt");
    EXPECT_EQ(initial.rollOverPath, "/m/last.met");
    EXPECT_FALSE(initial.useTemplate);
    EXPECT_FALSE(initial.useRollOver);
    EXPECT_TRUE(initial.overrideTemplate);
}

TEST(RollOverBranch, AnyDepthIsCopiedWithoutExhaustingTheStack)
{
    CMeeting earlier;
    CAgendaItem* item = &earlier.AppendAgendaItem(std::make_unique<CAgendaItem>(&earlier));
    constexpr int DEPTH = 100000;
    // The first item exists already, so the loop adds DEPTH - 1 more. With a DEPTH of 3 it runs
    // twice and makes a chain of three.
    for (int i = 1; i < DEPTH; ++i)
        item = &item->AppendSubItem(std::make_unique<CAgendaItem>(item));
    // The single unfinished action at the very bottom forces the whole chain to be copied. One
    // nested call per level would mean 100,000 stack frames, and the same depth must be survived
    // when both meetings are destroyed.
    item->AppendActionItem(std::make_unique<CActionItem>(item)).SetTitle("bottom");

    CMeeting meeting;
    CRollOver::Apply(meeting, earlier, false);
    // The walk starts at the added review item, one level above the copied chain, so the number of
    // steps down equals DEPTH and not DEPTH - 1.
    const CAgendaItem* copy = meeting.GetAgendaItems().at(0).get();
    int depth = 0;
    while (!copy->GetSubItems().empty())
    {
        copy = copy->GetSubItems().front().get();
        ++depth;
    }
    EXPECT_EQ(depth, DEPTH);
    EXPECT_EQ(copy->GetActionItems().at(0)->GetTitle(), "bottom");
}
} // namespace quorvane
