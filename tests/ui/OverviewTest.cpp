/*
 * Drives the outline tree of the main window with synthetic clicks, keys and drags, and compares
 * the tree, the slip beside it and the document after each step. Most tests work on the sample
 * loaded in SetUp: meeting Weekly holds A (with A1, A2 and action a1) and B (with action b1);
 * others open a file of their own. Tree, slip and document share one current item, and choosing a
 * node replaces the slip and moves the focus into it. That is why a test that sends a key to the
 * tree after a selection calls FocusOverview in between.
 */
#include "UiFixture.h"
#include "ui/frame/COutlineModel.h"
#include "ui/slips/CActionSlip.h"
#include "ui/slips/CAgendaSlip.h"
#include "ui/slips/CMeetingSlip.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QToolTip>

namespace quorvane
{
// Google Test makes a new fixture object for each test, so edits to the sample in one test do not
// reach the next.
class Overview : public UiFixture
{
protected:
    void SetUp() override { StartOnSample(); }

    // The overview as the active pane, so the commands reach it first.
    void FocusOverview()
    {
        // processEvents lets the focus change take effect before the command states are worked out
        // for the pane that now has the focus. Choosing a node leaves the focus in the slip, so
        // skipping this would test the commands against the slip instead.
        Tree()->setFocus();
        QApplication::processEvents();
        frame->UpdateCommandStates();
    }

    // The kind of the slip shown and the title it loaded.
    QString SlipText() const
    {
        // A slip without a child named "title" gives an empty title, and a slip that is neither of
        // the two kinds below reads "other: ", so a wrong slip shows up as a readable mismatch and
        // not as a crash.
        const auto* title = frame->Slip()->findChild<QComboBox*>(QStringLiteral("title"));
        const QString kind = qobject_cast<CAgendaSlip*>(frame->Slip()) != nullptr   ? QStringLiteral("agenda")
                             : qobject_cast<CActionSlip*>(frame->Slip()) != nullptr ? QStringLiteral("action")
                                                                                    : QStringLiteral("other");
        return kind + QStringLiteral(": ") + (title == nullptr ? QString() : title->currentText());
    }
};

TEST_F(Overview, ClickingANodeReplacesTheSlipAndMovesTheFocusWithoutRebuilding)
{
    // Counts full resets of the model. Zero at the end proves that choosing a node worked on the
    // nodes already there.
    QSignalSpy rebuilds(Tree()->model(), &QAbstractItemModel::modelReset);
    // A QPointer turns null when its object is deleted, so isNull() below tells a slip that was
    // destroyed from one that was merely hidden.
    QPointer<CPaneView> meetingSlip = frame->Slip();
    ClickNode(QStringLiteral("A"));
    EXPECT_TRUE(meetingSlip.isNull());
    EXPECT_EQ(SlipText(), QStringLiteral("agenda: A"));
    EXPECT_TRUE(FocusInSlip());
    EXPECT_TRUE(frame->IsSlipActive());
    EXPECT_EQ(Doc().GetCurrentItem()->GetTitle(), "A");
    EXPECT_EQ(rebuilds.count(), 0); // the outline was not rebuilt

    QPointer<CPaneView> agendaSlip = frame->Slip();
    ClickNode(QStringLiteral("a1"));
    EXPECT_TRUE(agendaSlip.isNull());
    EXPECT_EQ(SlipText(), QStringLiteral("action: a1"));
    ClickNode(QStringLiteral("A1"));
    EXPECT_EQ(SlipText(), QStringLiteral("agenda: A1"));

    // The root stands for the meeting, whose slip takes the focus in its title field.
    ClickNode(QStringLiteral("Weekly"));
    EXPECT_NE(qobject_cast<CMeetingSlip*>(frame->Slip()), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), Find<QComboBox>("title"));
}

TEST_F(Overview, ArrowKeysMoveTheSelectionAndTheFocus)
{
    FocusOverview();
    // The meeting is current at the start, so one step down lands on its first child, A.
    QTest::keyClick(Tree(), Qt::Key_Down);
    EXPECT_EQ(Doc().GetCurrentItem()->GetTitle(), "A");
    EXPECT_TRUE(FocusInSlip());
}

TEST_F(Overview, EnterAndDoubleClickRefillAndKeepTheSelection)
{
    CAgendaItem& b = *Doc().GetMeeting()->GetAgendaItems()[1];
    // A persistent index follows its row while the model keeps it and turns invalid on a reset. It
    // lets the test read B's label after the text has changed, and later prove that the renamed
    // node is the same one.
    const QPersistentModelIndex nodeB = Node(QStringLiteral("B"));
    QSignalSpy rebuilds(Tree()->model(), &QAbstractItemModel::modelReset);
    b.SetTitle("B renamed"); // behind the outline's back: only a refill shows it
    // Choosing another node builds a new slip but does not refill the outline, so B keeps its old
    // label for now.
    ClickNode(QStringLiteral("A2"));
    EXPECT_EQ(Label(nodeB), QStringLiteral("B"));

    QPointer<CPaneView> slip = frame->Slip();
    FocusOverview();
    // Return on the current node does what a plain selection does not: it refills the labels and
    // makes the slip anew.
    QTest::keyClick(Tree(), Qt::Key_Return);
    EXPECT_TRUE(slip.isNull()); // a fresh slip for the same item
    EXPECT_EQ(Label(nodeB), QStringLiteral("B renamed"));
    EXPECT_EQ(Node(QStringLiteral("B renamed")), nodeB);
    EXPECT_EQ(rebuilds.count(), 0); // the refill keeps the nodes
    EXPECT_EQ(Tree()->currentIndex(), Node(QStringLiteral("A2")));
    EXPECT_EQ(Doc().GetCurrentItem()->GetTitle(), "A2");

    b.SetTitle("B again");
    // A2 is already current, so the refill comes from the double-click itself and not from a
    // change of selection.
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, NodePoint(QStringLiteral("A2")));
    EXPECT_EQ(Label(nodeB), QStringLiteral("B again"));
    EXPECT_TRUE(Tree()->isExpanded(Node(QStringLiteral("A")))); // the double-click does not fold the node
    EXPECT_EQ(Tree()->currentIndex(), Node(QStringLiteral("A2")));
}

TEST_F(Overview, RenamingTheMeetingRelabelsTheRootWhenTheTitleIsLeft)
{
    auto* title = Find<QComboBox>("title");
    title->setFocus();
    // With the whole text selected, the first typed letter replaces "Weekly" instead of adding to
    // it.
    title->lineEdit()->selectAll();
    QTest::keyClicks(title, QStringLiteral("Board"));
    // While the field still has the focus the typed text has not reached the outline; the Tab
    // below leaves the field and commits it.
    EXPECT_EQ(RootLabel(), QStringLiteral("Weekly"));
    QTest::keyClick(title, Qt::Key_Tab);
    EXPECT_EQ(RootLabel(), QStringLiteral("Board"));
    EXPECT_TRUE(Doc().IsModified());
    // The window's mark of changes has to follow the document's modified flag.
    EXPECT_TRUE(frame->isWindowModified());
}

TEST_F(Overview, DropMakesASiblingAndShiftOrCtrlNests)
{
    DragNode(QStringLiteral("A1"), QStringLiteral("B"));
    // Without a modifier A1 leaves A and becomes the sibling after B, one level up from where it
    // was.
    EXPECT_EQ(Outline(), QStringList({"Weekly", "  A", "    A2", "    a1", "  B", "    b1", "  A1"}));
    EXPECT_TRUE(Doc().IsModified());

    DragNode(QStringLiteral("A1"), QStringLiteral("B"), Qt::ShiftModifier);
    // With Shift the same drop puts A1 inside B. It stands above b1 because sub items are listed
    // before action items.
    EXPECT_EQ(Outline(), QStringList({"Weekly", "  A", "    A2", "    a1", "  B", "    A1", "    b1"}));

    DragNode(QStringLiteral("A2"), QStringLiteral("A1"), Qt::ControlModifier);
    // Ctrl nests just as Shift does, here one level deeper: A2 goes under A1, which is itself
    // inside B.
    EXPECT_EQ(Outline(), QStringList({"Weekly", "  A", "    a1", "  B", "    A1", "      A2", "    b1"}));

    // An action item always goes into the agenda item it is dropped on.
    DragNode(QStringLiteral("b1"), QStringLiteral("A"));
    // b1 lands ahead of a1, at the head of A's actions, and no modifier was needed to put it
    // inside A.
    EXPECT_EQ(Outline(), QStringList({"Weekly", "  A", "    b1", "    a1", "  B", "    A1", "      A2"}));
    // The dragged item stays in hand: Paste puts another copy.
    EXPECT_TRUE(Doc().HasHeldItem());
}

TEST_F(Overview, DraggingShowsTheNestHintAndEndsReady)
{
    // A scroll area receives its mouse events on the viewport, so the press, moves and release are
    // sent there and not to the tree itself.
    QWidget* viewport = Tree()->viewport();
    const QPoint start = NodePoint(QStringLiteral("B"));
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // Qt treats a press as a drag only after the pointer has gone startDragDistance(), so the
    // first move goes two pixels past it.
    QTest::mouseMove(viewport, start + QPoint(0, QApplication::startDragDistance() + 2));
    EXPECT_EQ(frame->statusBar()->currentMessage(),
              QStringLiteral("To nest the dropped Agenda Item, hold down the SHIFT key"));
    // overrideCursor() is null when no override is set, so this line relies on the drag having
    // started.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BlankCursor);
    QTest::mouseMove(viewport, NodePoint(QStringLiteral("A")));
    // The node under the pointer is marked through the model's background role, which lets the
    // test read the highlight without looking at pixels.
    EXPECT_EQ(Node(QStringLiteral("A")).data(Qt::BackgroundRole).value<QBrush>(),
              Tree()->palette().brush(QPalette::Highlight));
    // Let go over empty space: nothing moves.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(5, viewport->height() - 2));
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Ready"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A node without a background gives an empty variant, which converts to a default QBrush, so
    // equality here means the mark is gone.
    EXPECT_EQ(Node(QStringLiteral("A")).data(Qt::BackgroundRole).value<QBrush>(), QBrush());
    EXPECT_EQ(Outline(), QStringList({"Weekly", "  A", "    A1", "    A2", "    a1", "  B", "    b1"}));
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(Overview, RefusedDropsMoveNothing)
{
    // Shift asks to nest A inside its own child A2, which would cut the branch off from the
    // meeting.
    DragNode(QStringLiteral("A"), QStringLiteral("A2"), Qt::ShiftModifier);
    // ASSERT stops the test here when no message came, because the next lines index into the list.
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Cannot move a parent onto its child.");
    EXPECT_EQ(user.messages[0].caption, "Notice");
    EXPECT_EQ(user.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(Outline(), QStringList({"Weekly", "  A", "    A1", "    A2", "    a1", "  B", "    b1"}));
    EXPECT_FALSE(Doc().IsModified());

    DragNode(QStringLiteral("Weekly"), QStringLiteral("B")); // the meeting is everyone's parent
    EXPECT_EQ(user.messages.size(), 2u);
    // The count stays at two: a drop onto the same node is ignored without a message, unlike the
    // two refusals before it.
    DragNode(QStringLiteral("B"), QStringLiteral("B")); // onto itself: nothing
    EXPECT_EQ(user.messages.size(), 2u);
    EXPECT_FALSE(Doc().IsModified());

    // The meeting refuses an action: the action stays where it was.
    DragNode(QStringLiteral("a1"), QStringLiteral("Weekly"));
    ASSERT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages[2].text, "Cannot Paste an Action in a Meeting.\nChoose an Agenda Item");
    EXPECT_EQ(Outline(), QStringList({"Weekly", "  A", "    A1", "    A2", "    a1", "  B", "    b1"}));
    EXPECT_FALSE(Doc().IsModified());
    // A refused drop leaves nothing in hand, whereas an accepted one keeps the dragged item for
    // Paste.
    EXPECT_FALSE(Doc().HasHeldItem());
}

TEST_F(Overview, EditCommandsAreEnabledByTheSelectedItem)
{
    // One row of the table: the node to select and whether each command should then be enabled.
    struct Row
    {
        const char* node;
        bool cut, copy, paste, promote, demote;
    };
    const auto check = [this](const std::vector<Row>& rows)
    {
        for (const Row& row : rows)
        {
            // Selecting the node changes the document's current item and moves the focus to the
            // slip; FocusOverview brings it back before the states are read.
            Tree()->setCurrentIndex(Node(QString::fromLatin1(row.node)));
            FocusOverview();
            const auto enabled = [this](CommandId id) { return frame->Action(id)->isEnabled(); };
            // The node's name is streamed into each check because all rows fail on the same source
            // lines.
            EXPECT_EQ(enabled(CommandId::EditCut), row.cut) << row.node;
            EXPECT_EQ(enabled(CommandId::EditCopy), row.copy) << row.node;
            EXPECT_EQ(enabled(CommandId::EditPaste), row.paste) << row.node;
            EXPECT_EQ(enabled(CommandId::Promote), row.promote) << row.node;
            EXPECT_EQ(enabled(CommandId::Demote), row.demote) << row.node;
            EXPECT_FALSE(enabled(CommandId::EditUndo)) << row.node;
            EXPECT_FALSE(enabled(CommandId::EditPasteSpecial)) << row.node;
        }
    };
    // Nothing is in hand yet, so Paste is off throughout. Promote needs an agenda item before this
    // one and Demote one after it: A is the first of two and can only go down, B is the last and
    // can only go up, and A1 and A2 repeat this one level deeper. The meeting can be neither cut
    // nor copied, and an action can be neither promoted nor demoted.
    check({{"Weekly", false, false, false, false, false},
           {"A", true, true, false, false, true},
           {"B", true, true, false, true, false},
           {"A1", true, true, false, false, true},
           {"A2", true, true, false, true, false},
           {"a1", true, true, false, false, false}});
    // The last row above left a1 current with the outline focused, so Copy takes a1.
    frame->RunCommand(CommandId::EditCopy); // a1 is in hand now
    // Paste is now enabled even on the meeting, although the meeting refuses an action when one is
    // put there.
    check({{"Weekly", false, false, true, false, false}, {"b1", true, true, true, false, false}});
}

TEST_F(Overview, KeysAndCommandsEditThroughTheDocument)
{
    ClickNode(QStringLiteral("A1"));
    FocusOverview();
    // Delete works as Cut: A1 leaves the outline but stays in hand, and the Ctrl+V below puts it
    // into B.
    QTest::keyClick(Tree(), Qt::Key_Delete);
    EXPECT_EQ(Outline(), QStringList({"Weekly", "  A", "    A2", "    a1", "  B", "    b1"}));
    EXPECT_EQ(Doc().GetCurrentItem()->GetTitle(), "A"); // the parent of the cut item

    Tree()->setCurrentIndex(Node(QStringLiteral("B")));
    FocusOverview();
    QTest::keyClick(Tree(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Outline(), QStringList({"Weekly", "  A", "    A2", "    a1", "  B", "    A1", "    b1"}));

    Tree()->setCurrentIndex(Node(QStringLiteral("B")));
    FocusOverview();
    // Alt+P moves B ahead of A together with everything under it, and the selection stays on B.
    QTest::keyClick(Tree(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(Outline(), QStringList({"Weekly", "  B", "    A1", "    b1", "  A", "    A2", "    a1"}));
    EXPECT_EQ(Tree()->currentIndex(), Node(QStringLiteral("B")));
    FocusOverview();
    QTest::keyClick(Tree(), Qt::Key_D, Qt::AltModifier);
    // Row 0 is the meeting, so row 1 shows which agenda item comes first: Alt+D has put A back
    // there.
    EXPECT_EQ(Outline().value(1), QStringLiteral("  A"));

    // Delete on the meeting does nothing.
    Tree()->setCurrentIndex(Tree()->model()->index(0, 0));
    FocusOverview();
    QTest::keyClick(Tree(), Qt::Key_Delete);
    // Seven rows: the meeting, A with A2 and a1, and B with A1 and b1.
    EXPECT_EQ(Outline().size(), 7);
}

TEST_F(Overview, ACollapsedAgendaItemStaysCollapsedThroughRebuilds)
{
    Tree()->collapse(Node(QStringLiteral("A")));
    ClickNode(QStringLiteral("B"));
    FocusOverview();
    QTest::keyClick(Tree(), Qt::Key_Return); // rebuilds the outline
    // The refill has to carry the folded state of A across, while B, which was never folded, stays
    // open.
    EXPECT_FALSE(Tree()->isExpanded(Node(QStringLiteral("A"))));
    EXPECT_TRUE(Tree()->isExpanded(Node(QStringLiteral("B"))));

    // A reload aimed inside the collapsed branch selects nothing there.
    Doc().UpdateAllViews(HINT_RELOAD, Doc().GetMeeting()->GetAgendaItems()[0]->GetSubItems()[0].get());
    // The hint names A1, hidden under the folded A. An invalid index means the tree has no current
    // node at all, not that it fell back to A or the meeting.
    EXPECT_EQ(Tree()->currentIndex(), QModelIndex());
}

TEST_F(Overview, TheLabelColumnGrowsAsLongLabelsComeIntoView)
{
    std::unique_ptr<CMeeting> meeting = SampleMeeting();
    // Three hundred short items push the long one, added last, far below the visible part of the
    // outline.
    for (int i = 0; i < 300; ++i)
        meeting->AppendAgendaItem(std::make_unique<CAgendaItem>(meeting.get()))
            .SetTitle("Item " + std::to_string(i));
    const QString longTitle = QStringLiteral(
        "An item whose title is far longer than the outline is wide, to be read by scrolling sideways");
    meeting->AppendAgendaItem(std::make_unique<CAgendaItem>(meeting.get())).SetTitle(longTitle.toStdString());
    Doc().SetModifiedFlag(false);
    ASSERT_TRUE(Doc().OpenMeetingFile(WriteMeeting("long.met", *meeting)));
    QApplication::processEvents();
    // This is the width of the text alone, without indentation or icon, so a column that shows the
    // label whole is at least this wide.
    const int longWidth = Tree()->fontMetrics().horizontalAdvance(longTitle);
    EXPECT_LT(Tree()->columnWidth(0), longWidth);

    // Scrolling down brings the long label into view, which is what makes the column grow.
    Tree()->scrollToBottom();
    QApplication::processEvents();
    EXPECT_GE(Tree()->columnWidth(0), longWidth);
    Tree()->scrollToTop();
    EXPECT_GE(Tree()->columnWidth(0), longWidth); // it stays wide while the outline is the same
    Doc().UpdateAllViews(HINT_RELOAD);
    EXPECT_LT(Tree()->columnWidth(0), longWidth); // a refill measures what is on the screen again
}

TEST_F(Overview, TheWidthTheUserGaveTheOutlineOutlivesSlipChanges)
{
    EXPECT_EQ(frame->Splitter()->sizes().value(0), CMainFrame::OVERVIEW_WIDTH);
    const int total = frame->Splitter()->sizes().value(0) + frame->Splitter()->sizes().value(1);
    // The two sizes add up to the old total, so the splitter has nothing left to share out and
    // takes 220 as given.
    frame->Splitter()->setSizes({220, total - 220});
    // Two clicks on nodes of different kinds replace the slip twice, and neither new slip may push
    // the divider.
    ClickNode(QStringLiteral("A"));
    ClickNode(QStringLiteral("Weekly"));
    EXPECT_EQ(frame->Splitter()->sizes().value(0), 220);
}

TEST_F(Overview, TheFirstStartFitsTheLabelsAndLaterStartsKeepTheUsersWidth)
{
    auto meeting = SampleMeeting();
    meeting->GetAgendaItems()[0]->SetTitle("Quarterly review of the budget");
    meeting->GetAgendaItems()[1]->SetTitle(std::string(200, 'W'));
    const std::string path = WriteMeeting("long.met", *meeting);
    // The program started in SetUp ends here without its divider having been moved, so the next
    // start still fits the outline to the labels.
    program.reset();
    StartProgram({QString::fromStdString(path)});
    QSplitter& panes = *frame->Splitter();
    // The handle takes space of its own, so the third is taken of what the two panes share.
    const int third = (panes.width() - panes.handleWidth()) / 3;
    // The longest label would need more than a third of the window.
    EXPECT_GT(frame->Overview()->LabelsWidth(), third);
    EXPECT_EQ(panes.sizes().value(0), third);

    // A label cut off by the pane's edge shows whole as its tool tip; one shown whole has none.
    const auto tipAt = [this](const QString& label)
    {
        const QRect rect = Tree()->visualRect(Node(label));
        // The centre of the long label lies beyond the right edge of the viewport, where no
        // pointer could be, so x is held five pixels inside the edge.
        const QPoint point(std::min(rect.center().x(), Tree()->viewport()->width() - 5), rect.center().y());
        QHelpEvent help(QEvent::ToolTip, point, Tree()->viewport()->mapToGlobal(point));
        QApplication::sendEvent(Tree()->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // A1 is asked first, while no tip is up. Qt can take a tip down with a short delay, so one
    // left from the long label might still count as visible.
    EXPECT_EQ(tipAt(QStringLiteral("A1")), QString());
    EXPECT_EQ(tipAt(QString(200, QLatin1Char('W'))), QString(200, QLatin1Char('W')));

    // The user's width is the next start's.
    frame->RunCommand(CommandId::WindowSplit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // panes refers to a widget of the program that reset() ends below, so the width is copied out
    // now and the splitter is fetched again after the new start.
    const int chosen = panes.sizes().value(0);
    EXPECT_LT(chosen, third);
    program.reset();
    StartProgram({QString::fromStdString(path)});
    EXPECT_EQ(frame->Splitter()->sizes().value(0), chosen);
}

TEST_F(Overview, AFirstStartShowsLabelsThatFitInAThirdWhole)
{
    auto meeting = SampleMeeting();
    meeting->GetAgendaItems()[0]->SetTitle("Review of the budget");
    program.reset();
    StartProgram({QString::fromStdString(WriteMeeting("medium.met", *meeting))});
    const int wanted = frame->Overview()->LabelsWidth();
    // These two checks keep the test on the middle case: a label wider than the default width yet
    // narrower than a third. With a font that breaks either bound the test stops here, since the
    // width below would then follow another rule.
    ASSERT_GT(wanted, CMainFrame::OVERVIEW_WIDTH);
    ASSERT_LT(wanted, frame->Splitter()->width() / 3);
    EXPECT_EQ(frame->Splitter()->sizes().value(0), wanted);
    // A maximum of zero means there is nothing to scroll sideways.
    EXPECT_EQ(Tree()->horizontalScrollBar()->maximum(), 0);
}

TEST_F(Overview, SplitMovesTheDividerFromTheKeyboard)
{
    const int before = frame->Splitter()->sizes().value(0);
    // One arrow key moves the divider by an average character width: with 6 pixels a character,
    // two presses give 12.
    const int step = frame->Splitter()->fontMetrics().averageCharWidth();
    frame->RunCommand(CommandId::WindowSplit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(frame->Splitter()->sizes().value(0), before + 2 * step);

    frame->RunCommand(CommandId::WindowSplit);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Escape takes back the step to the left, so the width is the one accepted with Return before.
    EXPECT_EQ(frame->Splitter()->sizes().value(0), before + 2 * step);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Overview, AChangedItemGetsItsLabelAndPictureAgain)
{
    auto& action = *Doc().GetMeeting()->GetAgendaItems()[0]->GetActionItems()[0];
    // QIcon has no comparison of its own, so the pictures are compared as images of the same size.
    const QImage arrow =
        Node(QStringLiteral("a1")).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    action.SetTitle("a1 done");
    action.SetCompleted(true);
    // The setters change only the item; this call is what tells the views to fetch its label and
    // picture again.
    Doc().NotifyItemChanged(&action);
    const QIcon icon = Node(QStringLiteral("a1 done")).data(Qt::DecorationRole).value<QIcon>();
    EXPECT_NE(icon.pixmap(16).toImage(), arrow);
    EXPECT_EQ(icon.pixmap(16).toImage(),
              QIcon(QStringLiteral(":/icons/quorvane-done.xpm")).pixmap(16).toImage());
}

TEST_F(Overview, NestingDeeperThanTheViewCanLayOutOpensFlattenedBelowTheDeepestLevel)
{
    // A chain 30,000 deep: the tree view's layout recursion would exhaust the stack.
    constexpr int DEPTH = 30000;
    CMeeting meeting;
    meeting.SetTitle("Deep");
    CAgendaItem* item = &meeting.AppendAgendaItem(std::make_unique<CAgendaItem>(&meeting));
    // The first item was added above, so the loop starts at 1 and the chain has exactly DEPTH
    // items, of which only the last gets a title.
    for (int i = 1; i < DEPTH; ++i)
        item = &item->AppendSubItem(std::make_unique<CAgendaItem>(item));
    item->SetTitle("deepest");
    item->AppendActionItem(std::make_unique<CActionItem>(item)).SetTitle("deep action");
    StartProgram({QString::fromStdString(WriteMeeting("deep.met", meeting))});

    EXPECT_EQ(RootLabel(), QStringLiteral("Deep"));
    const QModelIndex deepest = Node(QStringLiteral("deepest"));
    int depth = 0;
    // Counts the ancestors of the deepest node. The meeting has no valid parent, so it is counted
    // last and ends the loop.
    for (QModelIndex up = deepest.parent(); up.isValid(); up = up.parent())
        ++depth;
    EXPECT_EQ(depth, COutlineModel::MAX_SHOWN_DEPTH);
    // The parent sits one level above the limit and holds every deeper agenda item plus the one
    // action. Were the limit 100, these would be items 100 to 30,000, which is 29,901, and the
    // action makes 29,902, the same as 30,000 - 100 + 2.
    EXPECT_EQ(Tree()->model()->rowCount(deepest.parent()), DEPTH - COutlineModel::MAX_SHOWN_DEPTH + 2);
    // Every node is reachable and chooses its item.
    Tree()->scrollTo(deepest);
    Tree()->setCurrentIndex(Node(QStringLiteral("deep action")));
    EXPECT_EQ(Doc().GetCurrentItem()->GetTitle(), "deep action");
    // Folding and opening the node that holds the flattened rows makes the view lay all of them
    // out again.
    Tree()->collapse(deepest.parent());
    Tree()->expand(deepest.parent());
    // Rebuilding the outline after an edit lays it out again.
    Doc().OnAddSubItem();
    // The parent is asked of the document, which keeps the real nesting even where the tree shows
    // the items side by side.
    EXPECT_EQ(Doc().GetCurrentItem()->GetParent()->GetTitle(), "deepest");
    EXPECT_TRUE(Tree()->currentIndex().isValid());
}
} // namespace quorvane
