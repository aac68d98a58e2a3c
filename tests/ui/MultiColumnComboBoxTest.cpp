/*
 * Exercises an edit field with a drop-down list of tickable rows, where text and ticks express the
 * same choice. SyncChecksFromText turns the text into ticks, and CommitSelection carries ticks
 * changed since then back into the text. Requests to open or close pass a short time guard, so
 * tests wait between them unless the guard itself is being tested. The window is really shown and
 * activated, because focus, keys and positions are part of what is checked.
 */
#include "ui/controls/CMultiColumnComboBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace quorvane
{
// Holds three rows, inserted out of order and sorted by the list, so that row 0 is Ann, 1 is Bob
// and 2 is Cleo. The tests rely on these indexes.
class MultiColumnComboBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        owner.resize(300, 200);
        // The expected rectangles in the layout test are derived from this width of 100 and height
        // of 20.
        combo->setGeometry(40, 30, 100, 20);
        for (const char* name : {"Bob", "Ann", "Cleo"})
        {
            auto* row = new QTreeWidgetItem(combo->GetListCtrl(), {QString::fromLatin1(name)});
            // A row has a check box only once it has a check state, even an unchecked one.
            row->setCheckState(0, Qt::Unchecked);
        }
        owner.show();
        owner.activateWindow();
        // Without an active window QApplication::focusWidget() would not report the edit field or
        // the list.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    }

    // Lists the names in row order, whatever order the text has them in.
    QStringList Ticked() const
    {
        QStringList names;
        for (int i = 0; i < List()->topLevelItemCount(); ++i)
        {
            if (List()->topLevelItem(i)->checkState(0) == Qt::Checked)
                names.append(List()->topLevelItem(i)->text(0));
        }
        return names;
    }

    QTreeWidget* List() const { return combo->GetListCtrl(); }
    QLineEdit* Edit() const { return combo->GetEditCtrl(); }
    // Waits a little longer than the guard, so that the next request to open or close is accepted.
    static void PassGuard() { QTest::qWait(CMultiColumnComboBox::TOGGLE_GUARD_MS + 20); }

    QWidget owner;
    // A child of owner, which deletes it; owner therefore has to be declared first.
    CMultiColumnComboBox* combo = new CMultiColumnComboBox(&owner);
};

TEST_F(MultiColumnComboBox, CommittingWritesEachTickedNameWithASeparator)
{
    ASSERT_EQ(List()->topLevelItem(0)->text(0), QStringLiteral("Ann")); // the rows are sorted
    List()->topLevelItem(0)->setCheckState(0, Qt::Checked);
    List()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    QSignalSpy changes(combo, &CMultiColumnComboBox::selChange);
    combo->CommitSelection();
    // The separator follows the last name too, and SyncChecksFromText reads this form back.
    EXPECT_EQ(Edit()->text(), QStringLiteral("Ann; Bob; "));
    EXPECT_EQ(changes.size(), 0); // no row is current
    ASSERT_TRUE(combo->SetCurSel(2));
    combo->CommitSelection();
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(combo->GetCurSel(), 2);
    // There are three rows, so index 3 is refused, while 2 was accepted above.
    EXPECT_FALSE(combo->SetCurSel(3));
}

TEST_F(MultiColumnComboBox, OpeningTicksTheRowsTheTextNames)
{
    const std::vector<std::pair<QString, QStringList>> cases = {
        {QStringLiteral("Ann; Bob; "), {"Ann", "Bob"}},
        {QStringLiteral("bob; ANN; "), {"Ann", "Bob"}},
        // Every piece after the first loses its first character: "ob" names nobody.
        {QStringLiteral("Ann;Bob"), {"Ann"}},
        {QStringLiteral(";;Cleo; Nobody; "), {"Cleo"}},
        {QString(), {}},
    };
    // Names match without regard to case. In ";;Cleo; Nobody; " Cleo is still ticked, so leading
    // empty pieces do not count as the first one, and an unknown name is passed over.
    for (const auto& [text, ticked] : cases)
    {
        List()->topLevelItem(2)->setCheckState(0, Qt::Checked); // never left from before
        Edit()->setText(text);
        combo->SyncChecksFromText();
        EXPECT_EQ(Ticked(), ticked) << text.toStdString();
    }
}

TEST_F(MultiColumnComboBox, RequestsWithin200MsOfTheLastAreIgnored)
{
    combo->ShowDropDown(true);
    EXPECT_TRUE(combo->GetDroppedState());
    // Comes right after the opening and is dropped, not postponed: the list stays open until a
    // later request.
    combo->ShowDropDown(false);
    EXPECT_TRUE(combo->GetDroppedState());
    PassGuard();
    // A request that changes nothing starts the wait again.
    combo->ShowDropDown(true);
    combo->ShowDropDown(false);
    EXPECT_TRUE(combo->GetDroppedState());
    PassGuard();
    combo->ShowDropDown(false);
    EXPECT_FALSE(combo->GetDroppedState());
    EXPECT_EQ(QApplication::focusWidget(), Edit());
}

TEST_F(MultiColumnComboBox, KeysOpenAndCloseTheList)
{
    Edit()->setFocus();
    Edit()->setText(QStringLiteral("Cleo; "));
    // Opening by key also reads the text into ticks and moves the focus into the list.
    QTest::keyClick(Edit(), Qt::Key_Down);
    ASSERT_TRUE(combo->GetDroppedState());
    EXPECT_EQ(Ticked(), QStringList({"Cleo"}));
    EXPECT_EQ(QApplication::focusWidget(), List());
    PassGuard();
    QTest::keyClick(List(), Qt::Key_Escape);
    EXPECT_FALSE(combo->GetDroppedState());
    EXPECT_EQ(Edit()->text(), QStringLiteral("Cleo; ")); // closing does not commit

    PassGuard();
    QTest::keyClick(Edit(), Qt::Key_F4);
    EXPECT_TRUE(combo->GetDroppedState());
    PassGuard();
    // Makes Ann the current row, which Space then ticks. The text follows at once, with Ann placed
    // before Cleo in row order and not added at the end.
    combo->SetCurSel(0);
    QTest::keyClick(List(), Qt::Key_Space);
    EXPECT_EQ(Edit()->text(), QStringLiteral("Ann; Cleo; "));
    QTest::keyClick(List(), Qt::Key_Return);
    EXPECT_FALSE(combo->GetDroppedState());
    PassGuard();
    QTest::keyClick(Edit(), Qt::Key_F4);
    PassGuard();
    // F4 has opened the list again, and Up in the edit field closes it.
    QTest::keyClick(Edit(), Qt::Key_Up);
    EXPECT_FALSE(combo->GetDroppedState());
}

TEST_F(MultiColumnComboBox, TheDropButtonTogglesAndAClickThatClosesDoesNotReopen)
{
    // The middle of the button, which takes up the right end of the control.
    const QPoint button(combo->width() - CMultiColumnComboBox::BUTTON_WIDTH / 2, combo->height() / 2);
    QTest::mouseClick(combo, Qt::LeftButton, {}, button);
    EXPECT_TRUE(combo->GetDroppedState());
    // Lets the guard from the opening run out, so that only the one started by hiding the list can
    // stop the next click.
    PassGuard();
    // The list closes as it loses the focus to the click, and the button then asks to open it again.
    combo->GetDropDownWnd()->hide();
    QTest::mouseClick(combo, Qt::LeftButton, {}, button);
    EXPECT_FALSE(combo->GetDroppedState());
}

TEST_F(MultiColumnComboBox, TheDropDownHangsBelowTheControl)
{
    // The setter returns the previous value, here the default 5. The sign is dropped: the next
    // call returns 3 for the -3 given here.
    EXPECT_EQ(combo->SetDropDownHeight(-3), 5);
    EXPECT_EQ(combo->SetDropDownHeight(5), 3);
    combo->RecalcLayout();
    const QPoint corner = combo->mapToGlobal(QPoint(0, 0));
    // The list starts one pixel in and is two narrower than the control, 100 - 2 = 98. Its height
    // is 5 times the control's 20, and it begins right below it.
    EXPECT_EQ(combo->GetDropDownWnd()->geometry(), QRect(corner.x() + 1, corner.y() + 20, 98, 100));
    EXPECT_EQ(combo->SetDropDownExtraWidth(-0.5), 0.0);
    combo->RecalcLayout();
    // The extra width counts as a fraction, again without its sign: 98 * 1.5 = 147. The list
    // inside is one pixel smaller each way, 146 by 99.
    EXPECT_EQ(combo->GetDropDownWnd()->width(), 147);
    EXPECT_EQ(List()->geometry(), QRect(0, 0, 146, 99));
    EXPECT_EQ(Edit()->geometry(), QRect(0, 0, 100 - CMultiColumnComboBox::BUTTON_WIDTH, 20));
}

TEST_F(MultiColumnComboBox, EnterAtTheOwnerCommitsAndEscapeIsLeftAlone)
{
    Edit()->setFocus(); // the active control
    List()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // The key goes to the owner window, not to the control, and still commits while the edit field
    // has the focus.
    QTest::keyClick(&owner, Qt::Key_Return);
    EXPECT_EQ(Edit()->text(), QStringLiteral("Bob; "));
    Edit()->setText(QStringLiteral("typed"));
    QTest::keyClick(&owner, Qt::Key_Escape);
    EXPECT_EQ(Edit()->text(), QStringLiteral("typed"));
}

TEST_F(MultiColumnComboBox, OpeningShowsTheCurrentRowWhereverTheListWasScrolled)
{
    // Enough rows to make the list scroll. They sort after Cleo, so Bob keeps index 1.
    for (int i = 0; i < 30; ++i)
        new QTreeWidgetItem(List(), {QStringLiteral("Zed %1").arg(i, 2, 10, QLatin1Char('0'))});
    combo->SetCurSel(1);
    Edit()->setFocus();
    combo->ShowDropDown(true);
    ASSERT_TRUE(combo->GetDroppedState());
    List()->scrollToBottom();
    PassGuard();
    combo->ShowDropDown(false);
    PassGuard();
    combo->ShowDropDown(true);
    const QRect row = List()->visualItemRect(List()->topLevelItem(1));
    // The whole row must lie within the viewport, although the list was left scrolled to its end.
    EXPECT_TRUE(row.top() >= 0 && row.bottom() < List()->viewport()->height()) << row.y();
}

TEST_F(MultiColumnComboBox, CommittingChangesOnlyTheNamesOfRowsTickedOrClearedSince)
{
    // Zed has no row and "ann" differs in case from its row; both must survive a commit that does
    // not concern them.
    Edit()->setText(QStringLiteral("Zed; ann; "));
    combo->SyncChecksFromText();
    EXPECT_EQ(List()->topLevelItem(0)->checkState(0), Qt::Checked);
    List()->topLevelItem(2)->setCheckState(0, Qt::Checked); // Cleo
    combo->CommitSelection();
    EXPECT_EQ(Edit()->text(), QStringLiteral("Zed; ann; Cleo; "));
    List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked); // Ann, written "ann"
    combo->CommitSelection();
    EXPECT_EQ(Edit()->text(), QStringLiteral("Zed; Cleo; "));
    // Ticks the text does not know of, set by the owner and accepted, change nothing.
    List()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // Takes the present ticks as the new starting point, so Bob's tick no longer counts as a
    // change and is not written.
    combo->AcceptChecks();
    combo->CommitSelection();
    EXPECT_EQ(Edit()->text(), QStringLiteral("Zed; Cleo; "));
}

TEST_F(MultiColumnComboBox, SelectStringFindsTheFirstRowThatBeginsWithTheText)
{
    combo->SelectString(QStringLiteral("c"));
    EXPECT_EQ(combo->GetCurSel(), 2);
    combo->SelectString(QStringLiteral("BO"));
    EXPECT_EQ(combo->GetCurSel(), 1);
    combo->SelectString(QStringLiteral("Zed"));
    // A search without a match clears the earlier selection instead of keeping Bob.
    EXPECT_EQ(combo->GetCurSel(), -1);
}

TEST_F(MultiColumnComboBox, WithoutCheckBoxesCommittingEmptiesTheText)
{
    List()->clear();
    // This row never gets a check state, so it has no box and contributes no name.
    new QTreeWidgetItem(List(), {QStringLiteral("Plain")});
    Edit()->setText(QStringLiteral("Plain; "));
    combo->CommitSelection();
    EXPECT_EQ(Edit()->text(), QString());
}

TEST_F(MultiColumnComboBox, AKeyHeldDownTypesOnlyAFewCharacters)
{
    Edit()->setFocus();
    // Six presses without a release stand for a held key, and three characters get through. The
    // release ends the count, so the separate clicks that follow are all typed.
    for (int i = 0; i < 6; ++i)
        QTest::keyPress(Edit(), Qt::Key_A, {}, -1);
    QTest::keyRelease(Edit(), Qt::Key_A);
    EXPECT_EQ(Edit()->text(), QStringLiteral("aaa"));
    QTest::keyClicks(Edit(), QStringLiteral("bcdef"));
    EXPECT_EQ(Edit()->text(), QStringLiteral("aaabcdef"));
}
} // namespace quorvane
