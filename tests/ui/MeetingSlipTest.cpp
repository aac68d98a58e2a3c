/*
 * Drives the meeting page and the contact chooser through their widgets, then checks what they
 * show and what reaches the data behind them. One fixture writes a meeting file and starts the
 * program on it; tests edit its widgets and send a commit hint to the views before they read the
 * model back. The other builds the chooser on its own over a vector of attendees and inspects that
 * vector after the dialog is accepted or rejected. Both start from unsorted attendees, one of them
 * nameless, because sorting and dropping such entries is part of what is checked.
 */
#include "UiFixture.h"
#include "document/SettingNames.h"
#include "ui/dialogs/CChooseContactsDlg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>

namespace quorvane
{
namespace
{
// Qt counts Monday as 1 to Sunday as 7, and the remainder by 7 turns Sunday into 0 while leaving
// the others alone. 15 December 2026 is a Tuesday and gets 2.
DateTime At(int year, int month, int day, int hour, int minute, int second = 0)
{
    DateTime t;
    t.year = static_cast<std::uint16_t>(year);
    t.month = static_cast<std::uint16_t>(month);
    t.day = static_cast<std::uint16_t>(day);
    t.dayOfWeek = static_cast<std::uint16_t>(QDate(year, month, day).dayOfWeek() % 7);
    t.hour = static_cast<std::uint16_t>(hour);
    t.minute = static_cast<std::uint16_t>(minute);
    t.second = static_cast<std::uint16_t>(second);
    return t;
}

// Joins the two columns with a bar and adds a third part for ticked rows, so one comparison covers
// order, text and marks. Mia has no contact and is ticked, which gives "Mia||present"; Adam is
// unticked and ends after his contact.
QStringList Rows(QTreeWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
    {
        const QTreeWidgetItem* row = list->topLevelItem(i);
        rows.append(row->text(0) + QLatin1Char('|') + row->text(1) +
                    (row->checkState(0) == Qt::Checked ? QStringLiteral("|present") : QString()));
    }
    return rows;
}
} // namespace

// Starts the program on a meeting whose data is deliberately untidy: seconds in the start time,
// unsorted attendees, a missing name and a missing contact.
class MeetingSlip : public UiFixture
{
protected:
    void SetUp() override
    {
        auto meeting = SampleMeeting();
        // The 30 seconds are there to be lost: the page works in hours and minutes, and a commit
        // must bring back 10:00:00.
        meeting->SetStart(At(2026, 12, 15, 10, 0, 30));
        meeting->SetEnd(At(2026, 12, 15, 11, 30));
        // Out of name order on purpose. The entry without a name gets no row, while Mia without a
        // contact does, and Adam's two inner spaces must survive loading and saving.
        meeting->SetAttendees({{"Zoe", "zoe@example.org", 1},
                               {"", "ghost", 1},
                               {"Adam", "Phone: 123  (w)", 0},
                               {"Mia", "", 1}});
        StartProgram({QString::fromStdString(WriteMeeting("weekly.met", *meeting))});
    }

    // Sends the hint that makes the page write its fields into the meeting. Tests call it between
    // editing widgets and reading Meeting().
    void Commit() { Doc().UpdateAllViews(HINT_COMMIT); }
    // Asks the document anew at each call, so it still gives the current meeting after a test has
    // opened another file.
    const CMeeting& Meeting() const { return *Doc().GetMeeting(); }
};

TEST_F(MeetingSlip, LoadsTheMeetingWithAttendeesInNameOrder)
{
    EXPECT_EQ(Find<QComboBox>("title")->currentText(), QStringLiteral("Weekly"));
    EXPECT_EQ(Find<QComboBox>("place")->currentText(), QStringLiteral("Board Room"));
    EXPECT_EQ(Find<QDateEdit>("date")->date(), QDate(2026, 12, 15));
    // The file holds 10:00:30, so this equality also shows that the picker does not carry the
    // seconds.
    EXPECT_EQ(Find<QTimeEdit>("startTime")->time(), QTime(10, 0));
    EXPECT_EQ(Find<QTimeEdit>("endTime")->time(), QTime(11, 30));
    EXPECT_EQ(Find<QTimeEdit>("endTime")->displayFormat(), QStringLiteral("hh:mm AP"));
    // Four attendees were written and three rows appear, as "ghost" has no name.
    EXPECT_EQ(Rows(Find<QTreeWidget>("attendees")),
              QStringList({"Adam|Phone: 123  (w)", "Mia||present", "Zoe|zoe@example.org|present"}));
    EXPECT_TRUE(Find<QPushButton>("inviteAttendees")->isVisible()) << "the calendar bridge is connected";
    EXPECT_TRUE(Find<QPushButton>("modifyAttendees")->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), Find<QComboBox>("title"));
}

TEST_F(MeetingSlip, CommitWithoutEditsChangesOnlyTheOrderAndTheSeconds)
{
    Commit();
    // The commit did alter the model, by sorting, by dropping the nameless attendee and by
    // clearing 30 seconds, yet this tidying must not make the program ask to save.
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(Meeting().GetAttendees(),
              (std::vector<Attendee>{
                  {"Adam", "Phone: 123  (w)", 0}, {"Mia", "", 1}, {"Zoe", "zoe@example.org", 1}}));
    EXPECT_EQ(Meeting().GetStart(), At(2026, 12, 15, 10, 0));
    EXPECT_EQ(Meeting().GetEnd(), At(2026, 12, 15, 11, 30));
}

TEST_F(MeetingSlip, TheDateGoesIntoStartAndEnd)
{
    // One date picker serves both ends of the meeting. The start keeps its 10:00, although only
    // the end time is edited here.
    Find<QDateEdit>("date")->setDate(QDate(2027, 1, 4));
    Find<QTimeEdit>("endTime")->setTime(QTime(12, 45));
    Commit();
    EXPECT_EQ(Meeting().GetStart(), At(2027, 1, 4, 10, 0));
    EXPECT_EQ(Meeting().GetEnd(), At(2027, 1, 4, 12, 45));
    // The old date was a Tuesday with the value 2, so the weekday has to be worked out again from
    // the new date.
    EXPECT_EQ(Meeting().GetStart().dayOfWeek, 1); // a Monday
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(MeetingSlip, EachHeaderFieldMarksTheDocumentChanged)
{
    // Each edit looks its widget up when it runs, not when the vector is built, so it acts on what
    // the page holds after the reload in the loop.
    const std::vector<std::function<void()>> edits = {
        [this] { Find<QComboBox>("title")->setEditText(QStringLiteral("weekly")); }, // case counts
        [this] { Find<QComboBox>("place")->setEditText(QStringLiteral("Annex")); },
        [this] { Find<QTimeEdit>("startTime")->setTime(QTime(10, 1)); },
        [this] { Find<QTimeEdit>("endTime")->setTime(QTime(23, 30)); },
        // A present mark alone counts too, or closing would lose it without a word.
        [this] { Find<QTreeWidget>("attendees")->topLevelItem(0)->setCheckState(0, Qt::Checked); },
    };
    for (std::size_t i = 0; i < edits.size(); ++i)
    {
        // The reload comes first and the flag is cleared after it, so a flag found set below stems
        // from this one edit and its commit.
        Doc().UpdateAllViews(HINT_RELOAD);
        Doc().SetModifiedFlag(false);
        edits[i]();
        Commit();
        EXPECT_TRUE(Doc().IsModified()) << "edit " << i;
    }
    // The last edit ticked row 0, which is Adam, loaded with the mark 0. After the commit he is
    // also first in the model, because that is sorted by name too.
    EXPECT_EQ(Meeting().GetAttendees().front().present, 1);
}

TEST_F(MeetingSlip, ADateThePickerCannotShowIsKeptUntilTheUserChangesIt)
{
    auto damaged = SampleMeeting();
    DateTime start = At(2026, 12, 15, 10, 0);
    // Overwritten after At() has run, so the weekday was still computed from a valid date.
    start.month = 13;
    start.hour = 25;
    damaged->SetStart(start);
    // Opens a second file in the running program, replacing the one from SetUp.
    Doc().OpenMeetingFile(WriteMeeting("odd.met", *damaged));
    // No widget was touched, so the commit must leave month 13 and hour 25 as they are instead of
    // storing whatever the pickers show in their place.
    Commit();
    EXPECT_EQ(Meeting().GetStart().month, 13);
    EXPECT_EQ(Meeting().GetStart().hour, 25);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(MeetingSlip, OpeningAPickListKeepsWhatWasTyped)
{
    // The order matters: the instance from SetUp is ended, the setting is written, and the new
    // instance then starts with the list in place.
    program.reset();
    // Entries are separated by semicolons, so this gives two, the second with spaces inside.
    settings.Write(Settings::MEETING_TITLES, "Board;Annual General Meeting");
    StartProgram({QString::fromStdString(PathOf("weekly.met"))});
    auto* title = Find<QComboBox>("title");
    title->setEditText(QStringLiteral("Typed"));
    title->showPopup();
    // Read while the list is open. Neither the typed text nor the meeting's own title may have
    // been added to it.
    QStringList entries;
    for (int i = 0; i < title->count(); ++i)
        entries.append(title->itemText(i));
    title->hidePopup();
    EXPECT_EQ(entries, QStringList({"Board", "Annual General Meeting"}));
    EXPECT_EQ(title->currentText(), QStringLiteral("Typed"));
    // Opening the title's list must leave the neighbouring box alone.
    EXPECT_EQ(Find<QComboBox>("place")->currentText(), QStringLiteral("Board Room"));
}

TEST_F(MeetingSlip, ModifyAttendeesRunsTheChooserAndReloads)
{
    // Left uncommitted on purpose; the check on the title at the end shows that the button writes
    // the page back itself.
    Find<QComboBox>("title")->setEditText(QStringLiteral("Edited first"));
    // Registered before the click, because a modal dialog runs its own event loop and the click
    // returns only once the dialog has been closed from in here.
    OnNextModal(
        [](QWidget* dialog)
        {
            // A failed ASSERT leaves just this lambda, not the test around it, but that is enough
            // to avoid using a null dialog below.
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose Contacts"));
            dialog->findChild<QComboBox*>(QStringLiteral("name"))->setEditText(QStringLiteral("Bea"));
            dialog->findChild<QComboBox*>(QStringLiteral("contact"))
                ->setEditText(QStringLiteral("bea@example.org"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("add")), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
        });
    QTest::mouseClick(Find<QPushButton>("modifyAttendees"), Qt::LeftButton);
    // Bea was added without a mark being set and comes back as present, sorted in between Adam and
    // Mia.
    EXPECT_EQ(Rows(Find<QTreeWidget>("attendees")),
              QStringList({"Adam|Phone: 123  (w)", "Bea|bea@example.org|present", "Mia||present",
                           "Zoe|zoe@example.org|present"}));
    EXPECT_EQ(Meeting().GetTitle(), "Edited first"); // written back before the chooser opened
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(MeetingSlip, CancelledChooserLeavesTheAttendees)
{
    OnNextModal(
        [](QWidget* dialog)
        {
            dialog->findChild<QComboBox*>(QStringLiteral("name"))->setEditText(QStringLiteral("Bea"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("add")), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
        });
    QTest::mouseClick(Find<QPushButton>("modifyAttendees"), Qt::LeftButton);
    EXPECT_EQ(Find<QTreeWidget>("attendees")->topLevelItemCount(), 3);
    // Three and not the four in the file: the page is written back before the chooser opens, and
    // the nameless attendee is dropped there. That alone does not count as a change.
    EXPECT_EQ(Meeting().GetAttendees().size(), 3u);
    EXPECT_FALSE(Doc().IsModified());
}

// Tests the chooser without the main program. The accessors read the vector handed to the dialog,
// while List() and ClickRow() work on the rows it shows, so the two can be compared.
class ChooseContacts : public UiFixture
{
protected:
    // Has to stay declared before the dialog, which is built from it, writes its result into it
    // and is destroyed first.
    std::vector<Attendee> attendees{
        {"Zoe", "zoe@example.org", 0}, {"", "ghost", 1}, {"Adam", "adam@example.org", 1}};
    CChooseContactsDlg dialog{user, attendees, nullptr};

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Attendee& attendee : attendees)
            names.push_back(attendee.name);
        return names;
    }
    std::vector<std::string> Contacts() const
    {
        std::vector<std::string> contacts;
        for (const Attendee& attendee : attendees)
            contacts.push_back(attendee.contactBy);
        return contacts;
    }
    // The stored marks, 1 for present and 0 for not, in the vector's current order.
    std::vector<std::int32_t> Marks() const
    {
        std::vector<std::int32_t> marks;
        for (const Attendee& attendee : attendees)
            marks.push_back(attendee.present);
        return marks;
    }

    // Waits until the window is on screen, since the tests click at positions taken from the
    // laid-out widgets.
    void SetUp() override
    {
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    }

    QComboBox* Box(const char* name) { return dialog.findChild<QComboBox*>(QString::fromLatin1(name)); }
    QTreeWidget* List() { return dialog.findChild<QTreeWidget*>(QStringLiteral("attendees")); }
    void Click(const char* button)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    // Clicks through the viewport, because visualItemRect gives viewport coordinates. Rows count
    // in the shown order, so 0 is Adam although he is last in the vector.
    void ClickRow(int row)
    {
        const QRect rect = List()->visualItemRect(List()->topLevelItem(row));
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

TEST_F(ChooseContacts, PlainEditorWithoutFind)
{
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("prompt"))->text(),
              QStringLiteral("Enter Contacts Name:"));
    EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("find"))->isVisible());
    EXPECT_EQ(List()->topLevelItemCount(), 2);
    EXPECT_EQ(List()->topLevelItem(0)->text(0), QStringLiteral("Adam"));
    EXPECT_EQ(List()->selectedItems().size(), 0); // nothing chosen until the user does
}

TEST_F(ChooseContacts, RefusalsNameTheirButton)
{
    // Nothing is typed and no row is selected, so each of the three buttons refuses. For Modify
    // the missing selection is reported before the missing name.
    Click("add");
    Click("modify");
    Click("delete");
    // With a row selected and the name emptied, Modify passes the selection check and stops at the
    // name check, whose message is the same as Add's.
    ClickRow(0);
    Box("name")->setEditText(QString());
    Click("modify");
    // Stops the test on a wrong count, as the loop below indexes the messages.
    ASSERT_EQ(user.messages.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Enter a Contact Name first.", "Before Adding"},
        {"Select an item in the list first.", "Before Modifying"},
        {"Select an item in the list first.", "Before Deleting"},
        {"Enter a Contact Name first.", "Before Adding"}};
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(user.messages[i].text, expected[i].first);
        EXPECT_EQ(user.messages[i].caption, expected[i].second);
        EXPECT_EQ(user.messages[i].icon, MessageIcon::Information);
    }
    EXPECT_FALSE(dialog.IsModified());
    EXPECT_EQ(List()->topLevelItemCount(), 2);
}

TEST_F(ChooseContacts, AddMarksPresentAndModifyKeepsTheMark)
{
    ClickRow(1); // Zoe, apologies
    EXPECT_EQ(Box("name")->currentText(), QStringLiteral("Zoe"));
    EXPECT_EQ(Box("contact")->currentText(), QStringLiteral("zoe@example.org"));
    // The contact box still holds Zoe's address, and her mark 0 must carry over to the renamed
    // row.
    Box("name")->setEditText(QStringLiteral("Bea"));
    Click("modify");
    Box("name")->setEditText(QStringLiteral("Adam")); // duplicates are allowed
    Box("contact")->setEditText(QStringLiteral("second"));
    Click("add");
    // Two rows are now called Adam, both marked 1, so the results below hold whichever of them is
    // deleted.
    ClickRow(0);
    Click("delete");
    dialog.accept();
    EXPECT_TRUE(dialog.IsModified());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Adam", "Bea"}));
    EXPECT_EQ(attendees.size(), 2u);
    EXPECT_EQ(Marks(), (std::vector<std::int32_t>{1, 0}));
}

TEST_F(ChooseContacts, OkWithoutChangesSortsAndDropsEmptyNames)
{
    // Accepting writes the vector back even when nothing was edited: sorted and without "ghost",
    // but not reported as modified.
    dialog.accept();
    EXPECT_FALSE(dialog.IsModified());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Adam", "Zoe"}));
    EXPECT_EQ(Contacts(), (std::vector<std::string>{"adam@example.org", "zoe@example.org"}));
    EXPECT_EQ(Marks(), (std::vector<std::int32_t>{1, 0}));
}

TEST_F(ChooseContacts, CancelLeavesTheListsAlone)
{
    Box("name")->setEditText(QStringLiteral("Bea"));
    Click("add");
    // The vector keeps its original order and its nameless entry, so neither Add nor the sorted
    // display has touched it before the dialog is accepted.
    dialog.reject();
    EXPECT_EQ(Names(), (std::vector<std::string>{"Zoe", "", "Adam"}));
    EXPECT_EQ(Marks(), (std::vector<std::int32_t>{0, 1, 1}));
}

TEST_F(MeetingSlip, TheNameColumnWidensToTheLongestNameAndNeverNarrowsBelowItsWidth)
{
    auto* list = Find<QTreeWidget>("attendees");
    EXPECT_EQ(list->columnWidth(0), 100); // short names
    // Moves to another page first, so that the names set directly in the model are read when the
    // meeting page is shown again.
    ClickNode(QStringLiteral("A"));
    Doc().GetMeeting()->SetAttendees(
        {{"Ren\u00e9e Dupont-Lef\u00e8vre de Montmorency", "", 1}, {"Al", "", 0}});
    ClickNode(QStringLiteral("Weekly"));
    QApplication::processEvents();
    // Looked up again, as the pointer from before the change of page need not be valid any more.
    list = Find<QTreeWidget>("attendees");
    EXPECT_GT(list->columnWidth(0), 100);
    // QTreeView makes sizeHintForColumn protected while QAbstractItemView has it public, hence the
    // cast to the base.
    EXPECT_GE(list->columnWidth(0), static_cast<const QAbstractItemView*>(list)->sizeHintForColumn(0));
}
} // namespace quorvane
