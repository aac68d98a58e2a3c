#include "DocumentFixture.h"
#include "document/CRollOver.h"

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
        answers.useTemplate = !templatePath.empty();
        answers.useRollOver = !rollOverPath.empty();
        answers.overrideTemplate = overrideTemplate;
        return answers;
    }

    // A template: "Board" at 14:00-15:30 on 3 March 2025 in "Room 4", one attendee, agenda item "Welcome".
    std::string WriteTemplate()
    {
        CMeeting meeting;
        meeting.m_title = "Board";
        meeting.m_location = "Room 4";
        meeting.m_start = {2025, 3, 1, 3, 14, 0, 0, 0};
        meeting.m_end = {2025, 3, 1, 3, 15, 30, 0, 0};
        meeting.m_attendeeNames = {"Ann"};
        meeting.m_attendeeContacts = {"ann@example.org"};
        meeting.m_attendeePresent = {1};
        meeting.m_agendaItems.emplace_back(std::make_unique<CAgendaItem>(&meeting))->m_title = "Welcome";
        return WriteMeeting("board.mtt", meeting);
    }

    // An earlier meeting "Steering" at 08:15-09:45 with two attendees whose only unfinished action item,
    // "deep", sits four levels down: Plans > Budget > Q3 > deep. Everything else is finished.
    std::string WriteEarlierMeeting()
    {
        CMeeting meeting;
        meeting.m_title = "Steering";
        meeting.m_location = "Hall";
        meeting.m_start = {2026, 12, 2, 8, 8, 15, 0, 0};
        meeting.m_end = {2026, 12, 2, 8, 9, 45, 0, 0};
        meeting.m_attendeeNames = {"Bo", "Cy"};
        meeting.m_attendeeContacts = {"bo@x", "cy@x"};
        meeting.m_attendeePresent = {1, 0};
        auto& plans = *meeting.m_agendaItems.emplace_back(std::make_unique<CAgendaItem>(&meeting));
        plans.m_title = "Plans";
        plans.m_speaker = "Bo";
        plans.m_description = "Where we go";
        plans.m_reserved = 7;
        plans.m_discussion = "{\\rtf1 plans}";
        plans.m_pageBreakBefore = true;
        auto& doneHere = *plans.m_actionItems.emplace_back(std::make_unique<CActionItem>(&plans));
        doneHere.m_title = "done";
        doneHere.m_completed = true;
        auto& budget = *plans.m_subItems.emplace_back(std::make_unique<CAgendaItem>(&plans));
        budget.m_title = "Budget";
        auto& finishedOnly = *plans.m_subItems.emplace_back(std::make_unique<CAgendaItem>(&plans));
        finishedOnly.m_title = "Hiring";
        finishedOnly.m_actionItems.emplace_back(std::make_unique<CActionItem>(&finishedOnly))->m_completed =
            true;
        auto& q3 = *budget.m_subItems.emplace_back(std::make_unique<CAgendaItem>(&budget));
        q3.m_title = "Q3";
        auto& deep = *q3.m_actionItems.emplace_back(std::make_unique<CActionItem>(&q3));
        deep.m_title = "deep";
        deep.m_assignee = "Cy";
        deep.m_due = {2026, 11, 1, 30, 0, 0, 0, 0};
        deep.m_discussion = "{\\rtf1 call the bank}";
        auto& other = *meeting.m_agendaItems.emplace_back(std::make_unique<CAgendaItem>(&meeting));
        other.m_title = "Other";
        other.m_subItems.emplace_back(std::make_unique<CAgendaItem>(&other))->m_title = "Nothing open";
        return WriteMeeting("steering.met", meeting);
    }

    void RunNew(const NewMeetingAnswers& answers)
    {
        user.newMeetings.push_back(answers);
        doc->OnFileNew();
    }
};

TEST_F(NewMeeting, BothBoxesClearGiveAFreshMeeting)
{
    OpenSample();
    doc->SelectItem(Find("A"), true);
    log.clear();
    RunNew(NewMeetingAnswers{});

    EXPECT_EQ(log, (Lines{"commit", "new meeting dialog", "slip 0 active", "reload -", "wait on", "reload -",
                          "wait off"}));
    const CMeeting& meeting = *doc->GetMeeting();
    EXPECT_EQ(meeting.m_title, "");
    EXPECT_TRUE(meeting.m_agendaItems.empty());
    EXPECT_EQ(meeting.m_start, (DateTime{2026, 12, 2, 15, 9, 30, 0, 0}));
    EXPECT_EQ(meeting.m_end.hour, 10);
    EXPECT_EQ(meeting.m_end.minute, 0);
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
    EXPECT_EQ(meeting.m_title, "Board");
    EXPECT_EQ(meeting.m_location, "Room 4");
    EXPECT_EQ(meeting.m_start, (DateTime{2026, 12, 2, 15, 14, 0, 0, 0}));
    EXPECT_EQ(meeting.m_end.hour, 15);
    EXPECT_EQ(meeting.m_end.minute, 30);
    EXPECT_EQ(meeting.m_attendeeNames, Lines{"Ann"});
    EXPECT_EQ(window->Describe(), (Lines{"0 Board", "  1 Welcome"}));
    EXPECT_EQ(doc->GetTitle(), "Untitled");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(settings.Read(Settings::LAST_TEMPLATE), path);
}

TEST_F(NewMeeting, RollOverCarriesTheUnfinishedActionFourLevelsDown)
{
    RunNew(Answers("", WriteEarlierMeeting(), false)); // no template: the override happens all the same

    EXPECT_EQ(window->Describe(), (Lines{"0 Steering", "  1 Last Meetings Minutes", "    2 Plans",
                                         "      2 Budget", "        2 Q3", "          3 deep"}));
    const CMeeting& meeting = *doc->GetMeeting();
    EXPECT_EQ(meeting.m_location, "Hall");
    EXPECT_EQ(meeting.m_start, (DateTime{2026, 12, 2, 15, 8, 15, 0, 0}));
    EXPECT_EQ(meeting.m_end, (DateTime{2026, 12, 2, 15, 9, 45, 0, 0}));
    EXPECT_EQ(meeting.m_attendeeNames, (Lines{"Bo", "Cy"}));
    EXPECT_EQ(meeting.m_attendeeContacts, (Lines{"bo@x", "cy@x"}));
    EXPECT_EQ(meeting.m_attendeePresent, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(meeting.GetCurrentAgenda(), nullptr);

    const CAgendaItem& review = *meeting.m_agendaItems.at(0);
    EXPECT_EQ(review.m_description, "Review unfinished action items.");
    EXPECT_EQ(review.m_parent, &meeting);
    const CAgendaItem& plans = *review.m_subItems.at(0);
    EXPECT_EQ(plans.m_parent, &review);
    EXPECT_EQ(plans.m_speaker, "Bo");
    EXPECT_EQ(plans.m_description, "Where we go");
    EXPECT_EQ(plans.m_reserved, 7);
    EXPECT_EQ(plans.m_discussion, "{\\rtf1 plans}");
    EXPECT_TRUE(plans.m_pageBreakBefore);
    EXPECT_TRUE(plans.m_expanded);
    const CAgendaItem& q3 = *plans.m_subItems.at(0)->m_subItems.at(0);
    EXPECT_EQ(q3.m_parent, plans.m_subItems.at(0).get());
    const CActionItem& deep = *q3.m_actionItems.at(0);
    EXPECT_EQ(deep.m_parent, &q3);
    EXPECT_EQ(deep.m_assignee, "Cy");
    EXPECT_EQ(deep.m_due, (DateTime{2026, 11, 1, 30, 0, 0, 0, 0}));
    EXPECT_EQ(deep.m_discussion, "{\\rtf1 call the bank}");
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(NewMeeting, RollOverWithATemplateKeepsTheTemplatesDetailsUnlessOverridden)
{
    const std::string templatePath = WriteTemplate();
    const std::string earlier = WriteEarlierMeeting();

    RunNew(Answers(templatePath, earlier, false));
    EXPECT_EQ(doc->GetMeeting()->m_title, "Board");
    EXPECT_EQ(doc->GetMeeting()->m_attendeeNames, Lines{"Ann"});
    EXPECT_EQ(doc->GetMeeting()->m_start.hour, 14);
    EXPECT_EQ(window->Describe(),
              (Lines{"0 Board", "  1 Last Meetings Minutes", "    2 Plans", "      2 Budget", "        2 Q3",
                     "          3 deep", "  1 Welcome"}));

    RunNew(Answers(templatePath, earlier, true));
    EXPECT_EQ(doc->GetMeeting()->m_title, "Steering");
    EXPECT_EQ(doc->GetMeeting()->m_start.hour, 8);
    EXPECT_EQ(doc->GetMeeting()->m_agendaItems.back()->m_title, "Welcome");
}

TEST_F(NewMeeting, EarlierMeetingWithNothingOpenStillGetsTheReviewItem)
{
    CMeeting finished;
    finished.m_title = "Done";
    auto& item = *finished.m_agendaItems.emplace_back(std::make_unique<CAgendaItem>(&finished));
    item.m_actionItems.emplace_back(std::make_unique<CActionItem>(&item))->m_completed = true;
    RunNew(Answers("", WriteMeeting("finished.met", finished), true));
    EXPECT_EQ(window->Describe(), (Lines{"0 Done", "  1 Last Meetings Minutes"}));
}

TEST_F(NewMeeting, UnreadableRollOverFileAddsNothing)
{
    WriteBytes("notes.txt", "plain text");
    RunNew(Answers("", PathOf("notes.txt"), true));
    EXPECT_EQ(user.messages.back().text, "The file being loaded is not a Pellimore File.");
    EXPECT_EQ(doc->GetMeeting()->m_title, "");
    EXPECT_TRUE(doc->GetMeeting()->m_agendaItems.empty());
}

TEST_F(NewMeeting, CancelPathsChangeNothing)
{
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

    EXPECT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages[0].text, "Save changes to Untitled?");
    EXPECT_EQ(user.newMeetingDialogs.size(), 1u);
    EXPECT_EQ(doc->GetMeeting(), before);
    EXPECT_EQ(doc->GetMeeting()->m_agendaItems.size(), 1u);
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
             NewMeetingAnswers unused = Answers(PathOf("gone.mtt"), PathOf("gone.met"), true);
             unused.useTemplate = false;
             unused.useRollOver = false;
             return unused;
         }(),
         nullptr},
        {[&]
         {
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
        settings = CMemorySettingsStore();
        const quorvane::Result checked = c.answers.Confirm(settings);
        EXPECT_EQ(checked.Ok(), c.message == nullptr);
        // OK stores the template path as typed, also when no template is used.
        EXPECT_EQ(settings.ReadText("LastFile", "LastTemplate", "unset"), c.answers.templatePath);
        if (c.message != nullptr && !checked)
        {
            EXPECT_EQ(checked.GetFailure().text, c.message);
            EXPECT_EQ(checked.GetFailure().caption, "Error");
            EXPECT_EQ(checked.GetFailure().icon, quorvane::MessageIcon::Warning);
        }
    }
}

TEST_F(NewMeeting, FolderIsNoTemplateOrEarlierMeeting)
{
    const std::string folder = PathOf("private");
    const std::pair<NewMeetingAnswers, const char*> cases[] = {
        {Answers(folder, "", true), "The template file could not be opened"},
        {Answers("", folder, true), "The roll over file could not be opened"},
    };
    for (const auto& [answers, message] : cases)
    {
        SCOPED_TRACE(message);
        const quorvane::Result checked = answers.Confirm(settings);
        ASSERT_FALSE(checked.Ok());
        EXPECT_EQ(checked.GetFailure().Message(),
                  message + ("\nCannot open " + folder + ".\nIs a directory."));

        // Past the dialog (the folder may have appeared since), the reading says why.
        user.messages.clear();
        doc->NewMeeting(answers);
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text, "Cannot open " + folder + ".\nIs a directory.");
        EXPECT_TRUE(doc->GetMeeting()->m_agendaItems.empty());
    }
}

TEST_F(NewMeeting, DialogThatFailsItsCheckStaysOpen)
{
    const std::string templatePath = WriteTemplate();
    user.newMeetings.push_back(Answers(PathOf("typo.mtt"), "", true));
    user.newMeetings.push_back(Answers(templatePath, "", true));
    doc->OnFileNew();
    EXPECT_EQ(user.messages.at(0).text,
              "The template file could not be opened\n" + PathOf("typo.mtt") + " was not found.");
    EXPECT_EQ(user.messages.at(0).caption, "Error");
    EXPECT_EQ(doc->GetMeeting()->m_title, "Board");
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
    CAgendaItem* item = earlier.m_agendaItems.emplace_back(std::make_unique<CAgendaItem>(&earlier)).get();
    constexpr int DEPTH = 100000;
    for (int i = 1; i < DEPTH; ++i)
        item = item->m_subItems.emplace_back(std::make_unique<CAgendaItem>(item)).get();
    item->m_actionItems.emplace_back(std::make_unique<CActionItem>(item))->m_title = "bottom";

    CMeeting meeting;
    CRollOver::Apply(meeting, earlier, false);
    const CAgendaItem* copy = meeting.m_agendaItems.at(0).get();
    int depth = 0;
    while (!copy->m_subItems.empty())
    {
        copy = copy->m_subItems.front().get();
        ++depth;
    }
    EXPECT_EQ(depth, DEPTH);
    EXPECT_EQ(copy->m_actionItems.at(0)->m_title, "bottom");
}
