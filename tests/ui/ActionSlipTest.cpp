/*
 * Drives the form of an action item in the running main window and checks what it shows and what
 * it stores. A test puts values straight into the document's action, clicks the action's tree node
 * to load them, and works the form with keys, clicks or widget calls. The fields reach the item
 * when the form is committed, by UpdateAllViews(HINT_COMMIT) or by moving to another node; the
 * completed box writes at once. The order is therefore set, click, act, commit, compare.
 */
#include "UiFixture.h"
#include "document/SettingNames.h"
#include "ui/controls/CMultiColumnComboBox.h"
#include "ui/slips/CActionSlip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

namespace quorvane
{
class ActionSlip : public UiFixture
{
protected:
    void SetUp() override { StartOnSample(); }

    // Looked up afresh on each call, so it still finds the action after the meeting has been
    // loaded again. The first agenda item must have at least one action.
    CActionItem& Action() const { return *Doc().GetMeeting()->GetAgendaItems()[0]->GetActionItems()[0]; }
    CMultiColumnComboBox* Assignee() const { return Find<CMultiColumnComboBox>("assignee"); }

    // The rows of the assignee list, each with its tick.
    QStringList Rows() const
    {
        QStringList rows;
        QTreeWidget* list = Assignee()->GetListCtrl();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            rows.append(list->topLevelItem(i)->text(0) + (list->topLevelItem(i)->checkState(0) == Qt::Checked
                                                              ? QStringLiteral(" [x]")
                                                              : QStringLiteral(" [ ]")));
        return rows;
    }

    // Away from the meeting's slip first, which would write its own attendees back.
    void ShowAction(const std::vector<std::string>& attendees, const std::string& assignee)
    {
        // In the table tests the slip left here is the action's own one from the case before. Its
        // write-back lands now, before the new values are set, and not on top of them.
        ClickNode(QStringLiteral("B"));
        std::vector<Attendee> list;
        for (const std::string& name : attendees)
            list.push_back({name, name + "@example.org", 1});
        Doc().GetMeeting()->SetAttendees(list);
        Action().SetAssignee(assignee);
        // The click comes last because the form takes its attendees and its text from the document
        // when it loads.
        ClickNode(QString::fromStdString(Action().GetTitle()));
    }
};

TEST_F(ActionSlip, LoadsTheActionUnderItsAgendaItem)
{
    Action().SetAssignee("Ann; ");
    Action().SetCompleted(true);
    ClickNode(QStringLiteral("a1"));
    ASSERT_NE(qobject_cast<CActionSlip*>(frame->Slip()), nullptr);
    EXPECT_EQ(Find<QLabel>("agendaTitle")->text(), QStringLiteral("A"));
    EXPECT_EQ(Find<QComboBox>("title")->currentText(), QStringLiteral("a1"));
    EXPECT_EQ(Assignee()->GetEditCtrl()->text(), QStringLiteral("Ann; "));
    EXPECT_TRUE(Find<QCheckBox>("completed")->isChecked());
    EXPECT_TRUE(Find<QPushButton>("assignTask")->isVisible()); // the calendar bridge is there
    EXPECT_EQ(QApplication::focusWidget(), Find<QComboBox>("title"));
    // The commit writes the loaded fields back. They equal what the item holds, and setting the
    // item directly leaves the modified flag alone, so the meeting must still count as unchanged.
    Doc().UpdateAllViews(HINT_COMMIT);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(ActionSlip, TheAssigneeTextTicksTheAttendeesItNames)
{
    struct Case
    {
        std::vector<std::string> attendees;
        std::string assignee;
        QStringList rows;
    };
    // The rows are expected in sorted order, whatever the order of the attendees: Bob, Ann is
    // listed as Ann, Bob. The text of the field keeps its own order.
    const std::vector<Case> cases = {
        {{"Ann", "Bob"}, "Ann; Bob; ", {"Ann [x]", "Bob [x]"}},
        {{"Bob", "Ann"}, "Bob; Ann; ", {"Ann [x]", "Bob [x]"}},
        // Bob is not preceded by a blank.
        {{"Ann", "Bob"}, "Ann;Bob;", {"Ann [x]", "Bob [ ]"}},
        // A name that ends another name is ticked with it.
        {{"Jo Bob", "Bob"}, "Jo Bob; ", {"Bob [x]", "Jo Bob [x]"}},
        // Names are compared with their case.
        {{"Ann"}, "ann; ", {"Ann [ ]"}},
    };
    for (const Case& c : cases)
    {
        ShowAction(c.attendees, c.assignee);
        EXPECT_EQ(Rows(), c.rows) << c.assignee;
    }
}

TEST_F(ActionSlip, EnterInTheFormWritesTheTicksIntoTheText)
{
    ShowAction({"Ann", "Bob"}, "Ann; ");
    // Row 1 is Bob, as the rows are sorted. He is ticked with the list closed, and the text is
    // looked at after Enter.
    Assignee()->GetListCtrl()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    Assignee()->GetEditCtrl()->setFocus();
    QTest::keyClick(Assignee()->GetEditCtrl(), Qt::Key_Return);
    EXPECT_EQ(Assignee()->GetEditCtrl()->text(), QStringLiteral("Ann; Bob; "));
    // Enter has changed the text of the field; the commit carries it into the item and marks the
    // meeting as modified.
    Doc().UpdateAllViews(HINT_COMMIT);
    EXPECT_EQ(Action().GetAssignee(), "Ann; Bob; ");
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ActionSlip, EnterKeepsTypedNamesAndChangesOnlyWhatWasTickedOrCleared)
{
    struct Case
    {
        std::vector<std::string> attendees;
        std::string assignee;
        const char* typed;   // typed at the end of the field after loading
        const char* toggled; // the row the user ticks or clears; none when empty
        QString text;        // after Enter
    };
    // Enter applies the difference between the ticks at loading and the ticks now. Ticking Ann
    // beside "Zed" supplies the missing separator and gives "Zed; Ann; ". Clearing Jo Bob in "Jo
    // Bob; Zed Nobody; " takes out that one entry, and Bob, ticked along with him at loading, is
    // not added. With no toggle the text stays as typed, even without a closing separator: "Ann;
    // Zed".
    const std::vector<Case> cases = {
        // Bob is ticked with Jo Bob when loading, but the user did not tick him.
        {{"Jo Bob", "Bob"}, "Jo Bob; ", "", "", QStringLiteral("Jo Bob; ")},
        {{"Ann"}, "Zed Nobody; ", "", "", QStringLiteral("Zed Nobody; ")},
        {{"Ann"}, "Ann; ", "Zed", "", QStringLiteral("Ann; Zed")},
        {{"Ann", "Bob"}, "Zed Nobody; ", "", "Bob", QStringLiteral("Zed Nobody; Bob; ")},
        {{"Ann", "Bob"}, "Zed", "", "Ann", QStringLiteral("Zed; Ann; ")},
        {{"Jo Bob", "Bob"}, "Jo Bob; Zed Nobody; ", "", "Jo Bob", QStringLiteral("Zed Nobody; ")},
        {{"Ann", "Bob"}, "Ann; Zed; Bob; ", "", "Zed", QStringLiteral("Ann; Zed; Bob; ")},
        {{"Ann", "Bob"}, "Ann; Zed; Bob; ", "", "Bob", QStringLiteral("Ann; Zed; ")},
    };
    for (const Case& c : cases)
    {
        ShowAction(c.attendees, c.assignee);
        QLineEdit* edit = Assignee()->GetEditCtrl();
        edit->setFocus();
        // Puts the cursor behind the loaded text with nothing selected, so the typed letters are
        // appended and replace nothing.
        edit->end(false);
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        QTreeWidget* list = Assignee()->GetListCtrl();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
        {
            QTreeWidgetItem* row = list->topLevelItem(i);
            // An empty name matches no row, and neither does "Zed", who is not an attendee; in
            // both cases no tick changes.
            if (row->text(0) == QString::fromLatin1(c.toggled))
                row->setCheckState(0, row->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(edit->text(), c.text) << c.assignee << " + " << c.typed << ", toggled " << c.toggled;
        Doc().UpdateAllViews(HINT_COMMIT);
        EXPECT_EQ(QString::fromStdString(Action().GetAssignee()), c.text);
    }
}

TEST_F(ActionSlip, TabReachesEveryFieldAndButtonInOrder)
{
    ClickNode(QStringLiteral("a1"));
    // Tab passes over a hidden button, so the expected order below holds only with the button
    // showing.
    ASSERT_TRUE(Find<QPushButton>("assignTask")->isVisible());
    QStringList order;
    // The discussion editor is the stop after the fields under test. The bound of 12 ends the loop
    // if the focus never gets there.
    for (int i = 0; i < 12 && QApplication::focusWidget() != Find<QWidget>("discussion"); ++i)
    {
        QWidget* focus = QApplication::focusWidget();
        // A field inside a control stands for the control.
        while (focus->objectName().isEmpty() || focus->objectName() == QStringLiteral("edit") ||
               focus->objectName() == QStringLiteral("qt_spinbox_lineedit"))
            focus = focus->parentWidget();
        // The date picker's Tab goes from day to month to year first.
        if (order.isEmpty() || order.back() != focus->objectName())
            order.append(focus->objectName());
        // The key goes to the widget that really has the focus, not to the named control that
        // stands for it in the list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, QStringList({"title", "assignee", "due", "assignTask", "completed"}));
}

TEST_F(ActionSlip, TickingARowInTheOpenListChangesTheTextAtOnce)
{
    ShowAction({"Ann", "Bob"}, "Ann; ");
    Assignee()->GetEditCtrl()->setFocus();
    QTest::keyClick(Assignee()->GetEditCtrl(), Qt::Key_Down);
    ASSERT_TRUE(Assignee()->GetDroppedState());
    // Watches from after the list has opened, so the one change counted below is the tick.
    QSignalSpy changes(Assignee(), &CMultiColumnComboBox::selChange);
    // Makes Bob's row the current one; Space then toggles the current row.
    Assignee()->SetCurSel(1);
    QTest::keyClick(Assignee()->GetListCtrl(), Qt::Key_Space);
    EXPECT_EQ(Assignee()->GetEditCtrl()->text(), QStringLiteral("Ann; Bob; "));
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(Action().GetAssignee(), "Ann; "); // the item follows at the next write-back
}

TEST_F(ActionSlip, CompletedShowsTheCheckMarkAtOnce)
{
    ClickNode(QStringLiteral("a1"));
    QTest::mouseClick(Find<QCheckBox>("completed"), Qt::LeftButton);
    // No commit comes before this check: the box writes to the item by itself.
    EXPECT_TRUE(Action().IsCompleted());
    EXPECT_TRUE(Doc().IsModified());
    // Icons cannot be compared with each other, so both are drawn at the same size and their
    // pixels compared.
    EXPECT_EQ(Node(QStringLiteral("a1")).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage(),
              QIcon(QStringLiteral(":/icons/quorvane-done.xpm")).pixmap(16).toImage());
}

TEST_F(ActionSlip, ANewDueDateKeepsTheTimeOfDay)
{
    DateTime due;
    due.year = 2026;
    due.month = 12;
    due.day = 20;
    // Days of the week count from Sunday as 0, and 20 December 2026 is a Sunday.
    due.dayOfWeek = 0;
    due.hour = 14;
    due.minute = 30;
    due.second = 15;
    Action().SetDue(due);
    ClickNode(QStringLiteral("a1"));
    EXPECT_EQ(Find<QDateEdit>("due")->date(), QDate(2026, 12, 20));
    Find<QDateEdit>("due")->setDate(QDate(2027, 1, 5));
    ClickNode(QStringLiteral("A"));
    // Starts as a copy, so 14:30:15 must survive although the date field does not show it. The
    // date and the day of the week derived from it are what may differ.
    DateTime expected = due;
    expected.year = 2027;
    expected.month = 1;
    expected.day = 5;
    expected.dayOfWeek = 2; // a Tuesday
    EXPECT_EQ(Action().GetDue(), expected);
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ActionSlip, TitleListsOfferTheirOwnPickListAndKeepWhatWasTyped)
{
    // The settings are written while no program runs, and a new one is started on the same file
    // with the lists in place. A semicolon separates the entries of a list.
    program.reset();
    settings.Write(Settings::AGENDA_TITLES, "Welcome;Budget");
    settings.Write(Settings::ACTION_TITLES, "Call;Write");
    StartProgram({QString::fromStdString(PathOf("weekly.met"))});
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("A1"), {"Welcome", "Budget"}}, // a sub-item has the agenda items' list
        {QStringLiteral("b1"), {"Call", "Write"}},
    };
    for (const auto& [node, entries] : cases)
    {
        ClickNode(node);
        auto* title = Find<QComboBox>("title");
        // "Typed" is in neither list, so opening the list must not replace it with an entry.
        title->setEditText(QStringLiteral("Typed"));
        title->showPopup();
        QStringList shown;
        for (int i = 0; i < title->count(); ++i)
            shown.append(title->itemText(i));
        title->hidePopup();
        EXPECT_EQ(shown, entries) << node.toStdString();
        EXPECT_EQ(title->currentText(), QStringLiteral("Typed"));
    }
}
} // namespace quorvane
