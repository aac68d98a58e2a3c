/*
 * Drives the editing commands of the document against the sample meeting and checks three things
 * after each: the tree the overview would show, the order in which the views were told, and the
 * state of selection, held item and modified flag. The fake window turns the tree into lines of
 * text, while the shared log collects commit, slip and reload entries. A commit comes first in the
 * logs of selecting, adding, moving and pasting, because a slip must write back its edits before
 * the selection or the tree changes under it.
 */
#include "DocumentFixture.h"

namespace quorvane
{
using Lines = std::vector<std::string>;

// The sample meeting in the overview: meeting, agenda items (1), sub-items (2), open actions (3).
namespace
{
// The digit is the kind of the item and the indentation is its depth, two spaces a level. They are
// independent: an action of A is "    3 a1", but an action of the sub-item A1 is "      3 b1", and
// a sub-item of a sub-item still has kind 2. Sub-items are listed before the actions of the same
// parent.
const Lines SAMPLE_TREE = {"0 Weekly", "  1 A", "    2 A1", "    2 A2", "    3 a1", "  1 B", "    3 b1"};
}

class DocumentEditing : public DocumentFixture
{
protected:
    void SetUp() override
    {
        Start();
        OpenSample();
    }

    // Selects an item by title ("Weekly" is the meeting) as a click in the overview does.
    void Click(const std::string& title)
    {
        doc->SelectItem(title == "Weekly" ? doc->GetMeeting() : Find(title), true);
        // Emptied so that the test sees only the entries of the action it takes next.
        log.clear();
    }
};

TEST_F(DocumentEditing, SelectItemCommitsThenShowsTheSlipThenReloads)
{
    // The slip follows the kind of the item and not its depth: 0 for the meeting, 1 for agenda
    // items and sub-items alike, 2 for actions.
    const struct
    {
        const char* title;
        const char* slip;
    } cases[] = {{"Weekly", "slip 0 active"},
                 {"A", "slip 1 active"},
                 {"A1", "slip 1 active"},
                 {"b1", "slip 2 active"}};
    for (const auto& c : cases)
    {
        log.clear();
        CMinutesItem* item = std::string(c.title) == "Weekly" ? doc->GetMeeting() : Find(c.title);
        doc->SelectItem(item, true);
        EXPECT_EQ(log, (Lines{"commit", c.slip, std::string("reload ") + c.title}));
        EXPECT_EQ(doc->GetCurrentItem(), item);
    }
    // The loop ended on b1, an action, so its owner B has become the current agenda item as well.
    EXPECT_EQ(doc->GetMeeting()->GetCurrentAction(), Find("b1"));
    EXPECT_EQ(doc->GetMeeting()->GetCurrentAgenda(), Find("B"));

    doc->SelectItem(Find("A1"), false); // after an edit: the slip is not activated
    // The reload is the last entry, so the slip stands one before it.
    EXPECT_EQ(log.at(log.size() - 2), "slip 1");
    EXPECT_EQ(doc->GetMeeting()->GetCurrentAgenda(), Find("A1"));
    // Choosing an agenda item clears the current action, here b1 from the loop; otherwise later
    // commands could still act on it.
    EXPECT_EQ(doc->GetMeeting()->GetCurrentAction(), nullptr);
}

// The new item's place depends on the selection. An agenda item goes to the end of the agenda
// unless a sub-item is selected, in which case it becomes the next sibling: A1 gives A1, new, A2.
// A sub-item goes into the selected agenda item, or, from the action a1, behind the last sub-item
// of its owner A. With the meeting selected there is no agenda item to hold a sub-item or action,
// so one is added first and the new item goes into it.
TEST_F(DocumentEditing, AddCommandsPlaceTheNewItem)
{
    enum Command
    {
        Agenda,
        Sub,
        Action
    };
    const struct
    {
        const char* selected; // nullptr: nothing selected since the file was opened
        Command command;
        Lines tree;
        const char* slip;
    } cases[] = {
        {nullptr,
         Agenda,
         {"0 Weekly", "  1 A", "    2 A1", "    2 A2", "    3 a1", "  1 B", "    3 b1",
          "  1 (zulAgendaItem)"},
         "slip 1 active"},
        {"Weekly",
         Agenda,
         {"0 Weekly", "  1 A", "    2 A1", "    2 A2", "    3 a1", "  1 B", "    3 b1",
          "  1 (zulAgendaItem)"},
         "slip 1 active"},
        {"A",
         Agenda,
         {"0 Weekly", "  1 A", "    2 A1", "    2 A2", "    3 a1", "  1 B", "    3 b1",
          "  1 (zulAgendaItem)"},
         "slip 1 active"},
        {"A1",
         Agenda,
         {"0 Weekly", "  1 A", "    2 A1", "    2 (zulAgendaItem)", "    2 A2", "    3 a1", "  1 B",
          "    3 b1"},
         "slip 1 active"},
        {"a1",
         Sub,
         {"0 Weekly", "  1 A", "    2 A1", "    2 A2", "    2 (zulAgendaItem)", "    3 a1", "  1 B",
          "    3 b1"},
         "slip 1 active"},
        {"A1",
         Sub,
         {"0 Weekly", "  1 A", "    2 A1", "      2 (zulAgendaItem)", "    2 A2", "    3 a1", "  1 B",
          "    3 b1"},
         "slip 1 active"},
        {"Weekly",
         Sub,
         {"0 Weekly", "  1 A", "    2 A1", "    2 A2", "    3 a1", "  1 B", "    3 b1", "  1 (zulAgendaItem)",
          "    2 (zulAgendaItem)"},
         "slip 1 active"},
        {"Weekly",
         Action,
         {"0 Weekly", "  1 A", "    2 A1", "    2 A2", "    3 a1", "  1 B", "    3 b1", "  1 (zulAgendaItem)",
          "    3 (zulActionItem)"},
         "slip 2 active"},
        {"b1",
         Action,
         {"0 Weekly", "  1 A", "    2 A1", "    2 A2", "    3 a1", "  1 B", "    3 b1",
          "    3 (zulActionItem)"},
         "slip 2 active"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.selected != nullptr ? c.selected : "nothing") + " " +
                     std::to_string(c.command));
        // Loaded afresh so that no case sees an item added by an earlier one. The case without a
        // selection skips Click and its clearing of the log, so the exact comparison below also
        // needs the log to be empty after this call.
        OpenSample();
        if (c.selected != nullptr)
            Click(c.selected);
        if (c.command == Agenda)
            doc->OnAddAgendaItem();
        else if (c.command == Sub)
            doc->OnAddSubItem();
        else
            doc->OnAddActionItem();
        EXPECT_EQ(window->Describe(), c.tree);
        const std::string created = c.command == Action ? "(zulActionItem)" : "(zulAgendaItem)";
        // Where two items are made, as for a sub-item with the meeting selected, there is still a
        // single slip change and a single reload, both for the inner item.
        EXPECT_EQ(log, (Lines{"commit", c.slip, "reload " + created}));
        EXPECT_EQ(FakeWindow::Name(doc->GetCurrentItem()), created);
        EXPECT_TRUE(doc->IsModified());
    }
}

TEST_F(DocumentEditing, MovesStayWithinTheirListAndMarkModified)
{
    doc->EditItem(ITEM_MOVE_DOWN, Find("A1"), false, false);
    EXPECT_EQ(window->Describe(),
              (Lines{"0 Weekly", "  1 A", "    2 A2", "    2 A1", "    3 a1", "  1 B", "    3 b1"}));
    EXPECT_EQ(log, (Lines{"commit", "commit", "slip 1", "reload A1"}));
    EXPECT_TRUE(doc->IsModified());

    // A1 already became the last sub-item through the move above, so this one has no effect.
    doc->EditItem(ITEM_MOVE_DOWN, Find("A1"), false,
                  false);                                  // last sub-item: the action stays below
    // a1 is the only action of A. Moving it up must not carry it in among the sub-items shown
    // above it.
    doc->EditItem(ITEM_MOVE_UP, Find("a1"), false, false); // first action item
    // B changes places with A, and both take their whole branches along.
    doc->EditItem(ITEM_MOVE_UP, Find("B"), false, false);
    EXPECT_EQ(window->Describe(),
              (Lines{"0 Weekly", "  1 B", "    3 b1", "  1 A", "    2 A2", "    2 A1", "    3 a1"}));
    // Siblings are counted within one list: A1 has no next one although a1 is shown right below
    // it, and a1 has no previous one although sub-items stand above it.
    EXPECT_FALSE(Find("A1")->GetNextSibling());
    EXPECT_FALSE(Find("a1")->GetPrevSibling());

    OpenSample();
    // The meeting is the root and can be neither moved nor cut. Each attempt leaves one commit in
    // the log and does not mark the document modified.
    doc->EditItem(ITEM_MOVE_UP, doc->GetMeeting(), false, false);
    doc->EditItem(ITEM_CUT, doc->GetMeeting(), true, false);
    EXPECT_EQ(window->Describe(), SAMPLE_TREE);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(log, (Lines{"commit", "commit"}));
}

// An agenda item pasted on the meeting comes first; on another agenda item or sub-item it comes
// right behind it, or first among its sub-items when nested; on an action it becomes the first
// sub-item of that action's owner. A pasted action comes first among the actions of an agenda item
// or sub-item, or right behind another action. With an action as held item or target, nesting
// makes no difference here. The kind follows the new place: B is shown as 2 once it lies inside A.
TEST_F(DocumentEditing, PastePlacesTheCopyByTheTable)
{
    const struct
    {
        const char* held;
        const char* target;
        bool nest;
        Lines tree;
    } cases[] = {
        {"B",
         "Weekly",
         false,
         {"0 Weekly", "  1 B", "    3 b1", "  1 A", "    2 A1", "    2 A2", "    3 a1", "  1 B", "    3 b1"}},
        {"B",
         "A",
         false,
         {"0 Weekly", "  1 A", "    2 A1", "    2 A2", "    3 a1", "  1 B", "    3 b1", "  1 B", "    3 b1"}},
        {"B",
         "A",
         true,
         {"0 Weekly", "  1 A", "    2 B", "      3 b1", "    2 A1", "    2 A2", "    3 a1", "  1 B",
          "    3 b1"}},
        {"B",
         "A1",
         false,
         {"0 Weekly", "  1 A", "    2 A1", "    2 B", "      3 b1", "    2 A2", "    3 a1", "  1 B",
          "    3 b1"}},
        {"B",
         "a1",
         false,
         {"0 Weekly", "  1 A", "    2 B", "      3 b1", "    2 A1", "    2 A2", "    3 a1", "  1 B",
          "    3 b1"}},
        {"B",
         "a1",
         true,
         {"0 Weekly", "  1 A", "    2 B", "      3 b1", "    2 A1", "    2 A2", "    3 a1", "  1 B",
          "    3 b1"}},
        {"b1",
         "A",
         false,
         {"0 Weekly", "  1 A", "    2 A1", "    2 A2", "    3 b1", "    3 a1", "  1 B", "    3 b1"}},
        {"b1",
         "A1",
         true,
         {"0 Weekly", "  1 A", "    2 A1", "      3 b1", "    2 A2", "    3 a1", "  1 B", "    3 b1"}},
        {"b1",
         "a1",
         false,
         {"0 Weekly", "  1 A", "    2 A1", "    2 A2", "    3 a1", "    3 b1", "  1 B", "    3 b1"}},
        {"b1",
         "a1",
         true,
         {"0 Weekly", "  1 A", "    2 A1", "    2 A2", "    3 a1", "    3 b1", "  1 B", "    3 b1"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.held) + " on " + c.target + (c.nest ? " nested" : ""));
        OpenSample();
        doc->EditItem(ITEM_COPY, Find(c.held), false, false);
        EXPECT_FALSE(doc->IsModified()); // copying changes nothing
        CMinutesItem* target = std::string(c.target) == "Weekly" ? doc->GetMeeting() : Find(c.target);
        log.clear();
        doc->EditItem(ITEM_PASTE, target, false, c.nest);
        EXPECT_EQ(window->Describe(), c.tree);
        EXPECT_TRUE(doc->IsModified());
        CMinutesItem* pasted = doc->GetCurrentItem();
        // Stops the test here, since the next line reads through the pointer.
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(pasted->GetTitle(), c.held);
        // The tree receives a copy of its own and the held item stays outside it, so it can be
        // pasted again.
        EXPECT_NE(pasted, doc->GetHeldItem());
        EXPECT_EQ(log.back(), "reload " + std::string(c.held));
    }
}

TEST_F(DocumentEditing, PasteCopiesTheWholeBranchEveryTime)
{
    static_cast<CAgendaItem*>(Find("A1"))->SetDiscussion("{\\rtf1 notes}");
    doc->EditItem(ITEM_COPY, Find("A"), false, false);
    // Nested, so each paste becomes the first sub-item of B: index 0 is the second paste and index
    // 1 the first.
    doc->EditItem(ITEM_PASTE, Find("B"), false, true);
    doc->EditItem(ITEM_PASTE, Find("B"), false, true);
    auto* b = static_cast<CAgendaItem*>(Find("B"));
    ASSERT_EQ(b->GetSubItems().size(), 2u);
    EXPECT_NE(b->GetSubItems()[0].get(), b->GetSubItems()[1].get());
    EXPECT_EQ(b->GetSubItems()[0]->GetSubItems().size(), 2u);
    EXPECT_EQ(b->GetSubItems()[0]->GetSubItems()[0]->GetDiscussion(), "{\\rtf1 notes}");
    // The parent pointers inside a copy must lead to that copy and not back to the branch it was
    // made from.
    EXPECT_EQ(b->GetSubItems()[1]->GetActionItems().at(0)->GetParent(), b->GetSubItems()[1].get());
    EXPECT_EQ(doc->GetCurrentItem(), b->GetSubItems()[0].get()); // the latest paste went first
}

TEST_F(DocumentEditing, CutRemovesTheBranchAndSelectsItsParent)
{
    Click("A");
    doc->EditItem(ITEM_CUT, Find("A"), true, false);
    EXPECT_EQ(window->Describe(), (Lines{"0 Weekly", "  1 B", "    3 b1"}));
    EXPECT_EQ(doc->GetCurrentItem(), doc->GetMeeting());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->QueryCommand(CommandId::EditPaste), std::nullopt); // the overview enables Paste
    EXPECT_TRUE(doc->HasHeldItem());
    // The held branch no longer hangs in the meeting, so it has no parent there.
    EXPECT_EQ(doc->GetHeldItem()->GetParent(), nullptr);
    // The slip showing A is replaced before A goes; it never writes into the destroyed item.
    EXPECT_EQ(log, (Lines{"commit", "slip 0", "reload Weekly", "commit", "slip 0", "reload Weekly"}));

    // Pasting on the meeting puts the branch first in the agenda, which is where A stood before
    // the cut, so the sample tree is whole again.
    doc->EditItem(ITEM_PASTE, doc->GetMeeting(), false, false);
    EXPECT_EQ(window->Describe(),
              (Lines{"0 Weekly", "  1 A", "    2 A1", "    2 A2", "    3 a1", "  1 B", "    3 b1"}));
    EXPECT_EQ(doc->GetCurrentItem(), Find("A"));
}

TEST_F(DocumentEditing, CutOfAnItemThatIsNotShownLeavesTheSlip)
{
    Click("b1");
    doc->EditItem(ITEM_CUT, Find("A2"), true, false);
    // Only one slip change, to A, the parent of A2. When the shown item itself is cut, as in the
    // test above, the slip changes twice.
    EXPECT_EQ(log, (Lines{"commit", "commit", "slip 1", "reload A"}));
    EXPECT_EQ(doc->GetCurrentItem(), Find("A"));
}

TEST_F(DocumentEditing, DropIsACutThenAPaste)
{
    // An action dropped onto an action of another agenda item lands right behind it.
    Click("a1");
    doc->DropItem(Find("a1"), Find("b1"), false);
    // The action has left A for good: a drop moves the item and leaves no second one behind.
    EXPECT_EQ(window->Describe(),
              (Lines{"0 Weekly", "  1 A", "    2 A1", "    2 A2", "  1 B", "    3 b1", "    3 a1"}));
    EXPECT_EQ(doc->GetCurrentItem(), Find("a1"));
    EXPECT_EQ(doc->GetHeldItem()->GetTitle(), "a1"); // a later Paste puts another copy

    // An agenda item dropped onto a top-level item: behind it, or its first sub-item with a key held.
    doc->DropItem(Find("A2"), Find("B"), false);
    doc->DropItem(Find("A1"), Find("B"), true);
    // A2 was dropped without nesting, so it stands behind B and has turned from kind 2 into kind
    // 1. A1 was nested and became the only sub-item of B, listed above its actions. A is left
    // empty.
    EXPECT_EQ(window->Describe(),
              (Lines{"0 Weekly", "  1 A", "  1 B", "    2 A1", "    3 b1", "    3 a1", "  1 A2"}));
    // Onto the meeting it always nests: first in the agenda.
    doc->DropItem(Find("A2"), doc->GetMeeting(), false);
    EXPECT_EQ(window->Describe(),
              (Lines{"0 Weekly", "  1 A2", "  1 A", "  1 B", "    2 A1", "    3 b1", "    3 a1"}));
}

TEST_F(DocumentEditing, RefusedDropOrPasteLeavesEveryItemWhereItWas)
{
    // The log writes a message as its caption in brackets followed by its text. Only an action
    // aimed at the meeting is explained this way; the other refused drops leave nothing but the
    // commit.
    const std::string refused =
        "message [Pellimore] Cannot Paste an Action in a Meeting.\nChoose an Agenda Item";
    const struct
    {
        const char* what;
        bool drop;
        const char* item;   // dragged, or copied before the paste
        const char* target; // "Weekly" is the meeting
        bool nest;
        Lines shown;
    } cases[] = {
        {"action dropped on the meeting", true, "a1", "Weekly", false, {"commit", refused}},
        {"action dropped nested on the meeting", true, "b1", "Weekly", true, {"commit", refused}},
        {"item dropped onto its own sub-item", true, "A", "A2", true, {"commit"}},
        {"the meeting dropped on an item", true, "Weekly", "B", false, {"commit"}},
        {"action pasted on the meeting", false, "a1", "Weekly", false, {"commit", refused}},
        {"action pasted nested on the meeting", false, "b1", "Weekly", true, {"commit", refused}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        OpenSample();
        // Sets up what a refusal must preserve: A1 as the selection and, by the copy below, b1 as
        // the held item.
        Click("A1");
        doc->EditItem(ITEM_COPY, Find("b1"), false, false);
        CMinutesItem* item = std::string(c.item) == "Weekly" ? doc->GetMeeting() : Find(c.item);
        CMinutesItem* target = std::string(c.target) == "Weekly" ? doc->GetMeeting() : Find(c.target);
        // A paste takes what is held, so its item replaces b1 here; a drop is given its item
        // directly.
        if (!c.drop)
            doc->EditItem(ITEM_COPY, item, false, false);
        log.clear();
        if (c.drop)
            doc->DropItem(item, target, c.nest);
        else
            doc->EditItem(ITEM_PASTE, target, false, c.nest);
        EXPECT_EQ(log, c.shown);
        EXPECT_EQ(window->Describe(), SAMPLE_TREE);
        EXPECT_EQ(doc->GetCurrentItem(), Find("A1"));
        // A refused drop keeps what was held for pasting.
        EXPECT_EQ(doc->GetHeldItem()->GetTitle(), c.drop ? "b1" : c.item);
        EXPECT_EQ(doc->IsModified(), !c.drop); // a refused paste still counts as a change
    }
}

TEST_F(DocumentEditing, HeldCopySurvivesNewAndOpen)
{
    // The held copy must not depend on the meeting it was taken from, since that meeting is
    // replaced twice below.
    doc->EditItem(ITEM_COPY, Find("B"), false, false);
    user.newMeetings.push_back(NewMeetingAnswers{});
    doc->OnFileNew();
    doc->EditItem(ITEM_PASTE, doc->GetMeeting(), false, true);
    EXPECT_EQ(window->Describe(), (Lines{"0 (zulMeeting)", "  1 B", "    3 b1"}));

    // The paste has modified the new meeting, so opening another one asks whether to save it
    // first.
    user.answers.push_back(IUserInteraction::Answer::No);
    const std::string other = WriteMeeting("empty.met", CMeeting());
    user.fileNames.push_back(other);
    doc->OnFileOpen();
    doc->EditItem(ITEM_PASTE, doc->GetMeeting(), false, true);
    EXPECT_EQ(window->Describe(), (Lines{"0 (zulMeeting)", "  1 B", "    3 b1"}));
}

TEST_F(DocumentEditing, ItemChangesAreBroadcast)
{
    doc->NotifyItemChanged(Find("b1"));
    EXPECT_EQ(log, Lines{"changed b1"});
    // The broadcast only informs the views; it does not mark the document modified.
    EXPECT_FALSE(doc->IsModified());
}
} // namespace quorvane
