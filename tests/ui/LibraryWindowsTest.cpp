/*
 * Drives the library's windows with real clicks and key presses over meeting files written to a
 * scratch folder. The fixture lays down the files and the folder setting before the program
 * starts; a test then runs a command, waits for the background index and reads the rows that the
 * dialog's own model or tree shows. The wait belongs between the command and the checks, because
 * the rows come from that index. A derived fixture empties the settings so that the program has to
 * ask for its folders, and one test feeds a dialog from a search function of its own.
 */
#include "UiFixture.h"

#include "document/CommandId.h"
#include "document/SettingNames.h"
#include "ui/dialogs/COptionsDlg.h"
#include "ui/library/CFindInMeetingsDlg.h"
#include "ui/library/CLibraryIndexer.h"
#include "ui/library/CLibraryWindows.h"
#include "ui/library/COpenActionsDlg.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeWidget>

#include <gmock/gmock.h>

#include <algorithm>

namespace quorvane
{
using testing::HasSubstr;

namespace
{
// The window over a folder of minutes: two meetings, an action rolled over from one into the other.
class LibraryWindowsTest : public UiFixture
{
protected:
    // Everything here has to be on the disk and in the settings before StartProgram. Call Bo has
    // the same title, assignee and due day in both meetings, which is what makes it one action
    // rolled over: three actions are written, but the tests expect two rows.
    LibraryWindowsTest()
    {
        std::filesystem::create_directory(m_scratch / "minutes");
        settings.Write(Settings::LIBRARY_FOLDERS, (m_scratch / "minutes").string());
        first = WriteMeeting("minutes/first.met", *Meeting("First", 1, {{"Call Bo", "Bo;", 1}}));
        second = WriteMeeting("minutes/second.met",
                              *Meeting("Second", 8, {{"Call Bo", "Bo;", 1}, {"Book room", "Ann;", 20}}));
    }

    // The texts are plain pointers that are copied nowhere here, so pass literals or strings that
    // outlive the call to Meeting.
    struct Action
    {
        const char* title;
        const char* assignee;
        int dueDay; // in December 2026; the clock stands on the 15th
    };

    // Builds a meeting with one agenda item, Heating, that carries all the actions. The day is the
    // fourth value of the date, after a 0: day 8 gives 8 December 2026, 10:00. Agenda item and
    // action are each constructed with the object that they are then appended to.
    static std::unique_ptr<CMeeting> Meeting(const char* title, int day, const std::vector<Action>& actions)
    {
        auto meeting = std::make_unique<CMeeting>();
        meeting->SetTitle(title);
        meeting->SetStart({2026, 12, 0, static_cast<std::uint16_t>(day), 10, 0, 0, 0});
        auto& item = meeting->AppendAgendaItem(std::make_unique<CAgendaItem>(meeting.get()));
        item.SetTitle("Heating");
        // The b tags are literal text of the discussion. The search test needs them to tell text
        // that looks like markup from the marks the dialog sets itself.
        item.SetDiscussion("{\\rtf1\\ansi The boiler <b>needs</b> a new pump.\\par}");
        for (const Action& wanted : actions)
        {
            auto& action = item.AppendActionItem(std::make_unique<CActionItem>(
                &item, DateTime{2026, 12, 0, static_cast<std::uint16_t>(wanted.dueDay), 0, 0, 0, 0}));
            action.SetTitle(wanted.title);
            action.SetAssignee(wanted.assignee);
        }
        return meeting;
    }

    // Dereferences the frame unchecked, so it can be used only once the program runs.
    CLibraryWindows& Library() const { return *frame->Library(); }

    // Waits until the background refresh is over and its outcome is shown.
    void WaitForIndex() const
    {
        // Qt's wait keeps the event loop turning, so the window stays alive meanwhile; the call
        // after it delivers what is still queued. With no refresh running this returns at once, so
        // start the refresh first. A failed ASSERT leaves only this helper, and the test goes on.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Library().Indexer()->IsRunning(); }, 10000));
        QApplication::processEvents();
    }

    // Reads through the model of the view, so row numbers follow the current sorting and filter.
    QString Cell(const QAbstractItemModel& model, int row, int column) const
    {
        return model.index(row, column).data().toString();
    }

    // The paths as WriteMeeting returned them; tests compare them with the path of the open
    // document.
    std::string first;
    std::string second;
};

TEST_F(LibraryWindowsTest, OpenActionsListsFiltersSortsAndOpensTheAction)
{
    StartProgram();
    frame->RunCommand(CommandId::OpenActions);
    WaitForIndex();
    COpenActionsDlg* dialog = Library().ActionsDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QTableView* table = dialog->Table();
    const QAbstractItemModel& model = *table->model();

    // Call Bo once, from the meeting it rolled over into; it is overdue, the room is not.
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(Cell(model, 0, COpenActionsDlg::COLUMN_TITLE), "Call Bo");
    EXPECT_EQ(Cell(model, 0, COpenActionsDlg::COLUMN_MEETING), "Second");
    // The action stands in two meetings, the 1st and the 8th, so it has rolled over once.
    EXPECT_EQ(Cell(model, 0, COpenActionsDlg::COLUMN_ROLLED_OVER), "1");
    // Due on the 1st with the clock on the 15th, Call Bo gets the tooltip; Book room, due on the
    // 20th, must have none.
    EXPECT_THAT(model.index(0, COpenActionsDlg::COLUMN_DUE).data(Qt::ToolTipRole).toString().toStdString(),
                HasSubstr("Overdue: due "));
    EXPECT_TRUE(model.index(1, COpenActionsDlg::COLUMN_DUE).data(Qt::ToolTipRole).toString().isEmpty());

    // Sorting by a column header, then filtering by assignee and by text.
    QHeaderView* header = table->horizontalHeader();
    // Five pixels inside the section, in the coordinates of the viewport, which is the widget that
    // receives the click.
    const QPoint dueHeader(header->sectionViewportPosition(COpenActionsDlg::COLUMN_DUE) + 5, 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, dueHeader);
    // Which direction comes first is left open. The two due days differ, so a second click must
    // bring the other action to the top.
    const QString firstAfterClick = Cell(model, 0, COpenActionsDlg::COLUMN_TITLE);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, dueHeader);
    EXPECT_NE(Cell(model, 0, COpenActionsDlg::COLUMN_TITLE), firstAfterClick);

    dialog->AssigneeFilter()->setCurrentIndex(dialog->AssigneeFilter()->findText("Ann"));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(Cell(model, 0, COpenActionsDlg::COLUMN_TITLE), "Book room");
    // The first entry lifts the assignee filter again; otherwise the text filter below would work
    // on Ann's single row.
    dialog->AssigneeFilter()->setCurrentIndex(0);
    // Typed in capitals against the title Second, so this also checks that case is ignored. Both
    // rows come from that meeting, hence two.
    QTest::keyClicks(dialog->TextFilter(), "SECOND");
    EXPECT_EQ(model.rowCount(), 2); // the meeting's title
    dialog->TextFilter()->clear();
    QTest::keyClicks(dialog->TextFilter(), "call");
    ASSERT_EQ(model.rowCount(), 1);

    // Activating the row (a double-click, or Return) opens the meeting with the action selected.
    table->setCurrentIndex(model.index(0, COpenActionsDlg::COLUMN_TITLE));
    QTest::keyClick(table, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Doc().GetPathName(), second);
    ASSERT_NE(Doc().GetCurrentItem(), nullptr);
    EXPECT_EQ(Doc().GetCurrentItem()->GetTitle(), "Call Bo");
    EXPECT_EQ(Tree()->currentIndex().data().toString(), "Call Bo");
}

TEST_F(LibraryWindowsTest, FindInMeetingsShowsRankedItemsWithTheWordsMarkedAndOpensOne)
{
    StartProgram();
    WaitForIndex();
    frame->RunCommand(CommandId::FindInMeetings);
    CFindInMeetingsDlg* dialog = Library().FindDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // Opening the dialog may have started another refresh, so wait again before searching.
    WaitForIndex();

    QTest::keyClicks(dialog->Words(), "pump");
    QTest::keyClick(dialog->Words(), Qt::Key_Return);
    QTreeWidget* results = dialog->Results();
    ASSERT_EQ(results->topLevelItemCount(), 2);
    // The cell holds markup: the tags of the discussion arrive escaped, and only the found word
    // stands in real bold tags.
    EXPECT_THAT(results->topLevelItem(0)->text(CFindInMeetingsDlg::COLUMN_FOUND).toStdString(),
                HasSubstr("The boiler &lt;b&gt;needs&lt;/b&gt; a new <b>pump</b>."));
    EXPECT_EQ(results->topLevelItem(0)->text(CFindInMeetingsDlg::COLUMN_ITEM), "Heating");
    EXPECT_EQ(dialog->Note()->text(), "2 items found.");

    // Words that would be query syntax are only words.
    dialog->Words()->setText("NEAR(pump \"");
    QTest::keyClick(dialog->Words(), Qt::Key_Return);
    EXPECT_EQ(dialog->Note()->text(), "No meeting of the library holds these words.");

    dialog->Words()->setText("room");
    QTest::keyClick(dialog->Words(), Qt::Key_Return);
    // Only the action Book room holds this word, so the result is the action itself and not its
    // agenda item.
    ASSERT_EQ(results->topLevelItemCount(), 1);
    results->setCurrentItem(results->topLevelItem(0));
    QTest::keyClick(results, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Doc().GetPathName(), second);
    ASSERT_NE(Doc().GetCurrentItem(), nullptr);
    EXPECT_EQ(Doc().GetCurrentItem()->GetTitle(), "Book room");
}

// The dialog shows the best hits only, and says so when more items hold the words than it shows.
TEST(FindInMeetingsDlgTest, SaysWhenMoreItemsHoldTheWordsThanAreShown)
{
    // The cases sit on both sides of the limit of 200. From 201 on the note no longer gives a
    // total, so 5000 reads the same.
    const struct
    {
        std::size_t held;
        const char* note;
    } cases[] = {
        {SearchHit::MOST_SHOWN, "200 items found."},
        {SearchHit::MOST_SHOWN + 1,
         "More than 200 items hold these words; the 200 that match best are shown."},
        {5000, "More than 200 items hold these words; the 200 that match best are shown."},
    };
    for (const auto& c : cases)
    {
        CFindInMeetingsDlg dialog(
            [&c](const std::string&)
            {
                // Stands in for the index and ignores the words. The flag beside the hits tells
                // that more exist: 201 held gives 200 hits and true, exactly 200 gives 200 hits
                // and false.
                return ResultOf<SearchHits>(
                    SearchHits{std::vector<SearchHit>(std::min(c.held, SearchHit::MOST_SHOWN)),
                               c.held > SearchHit::MOST_SHOWN});
            },
            nullptr);
        dialog.Words()->setText("budget");
        dialog.Find();
        EXPECT_EQ(dialog.Results()->topLevelItemCount(), static_cast<int>(SearchHit::MOST_SHOWN)) << c.held;
        EXPECT_EQ(dialog.Note()->text(), c.note) << c.held;
    }
}

TEST_F(LibraryWindowsTest, FindInMeetingsLooksAgainWhenTheLibraryChangesAndKeepsTheChosenResult)
{
    StartProgram();
    WaitForIndex();
    frame->RunCommand(CommandId::FindInMeetings);
    CFindInMeetingsDlg* dialog = Library().FindDialog();
    ASSERT_NE(dialog, nullptr);
    WaitForIndex();
    QTest::keyClicks(dialog->Words(), "pump");
    QTest::keyClick(dialog->Words(), Qt::Key_Return);
    QTreeWidget* results = dialog->Results();
    ASSERT_EQ(results->topLevelItemCount(), 2);
    // The path identifies a result across refreshes, when the tree items themselves may be
    // replaced.
    const auto pathOf = [](const QTreeWidgetItem* item)
    { return item->data(CFindInMeetingsDlg::COLUMN_MEETING, CFindInMeetingsDlg::PATH_ROLE).toString(); };
    // The second result, not the best one, so that a selection that merely fell back to the top
    // would be noticed.
    QTreeWidgetItem* chosen = results->topLevelItem(1);
    const QString chosenPath = pathOf(chosen);
    results->setCurrentItem(chosen);

    // A third meeting with the word, then words typed but not yet looked for: the refresh shows the new
    // meeting for the words looked for, with the same result chosen.
    WriteMeeting("minutes/third.met", *Meeting("Third", 14, {}));
    dialog->Words()->setText("room");
    Library().Refresh();
    WaitForIndex();
    // Third has no actions, but its Heating item holds pump. A search for the typed word room
    // would have shown one result instead.
    ASSERT_EQ(results->topLevelItemCount(), 3);
    EXPECT_EQ(dialog->Note()->text(), "3 items found.");
    ASSERT_NE(results->currentItem(), nullptr);
    EXPECT_EQ(pathOf(results->currentItem()), chosenPath);

    // When the chosen meeting has gone, the best result is chosen.
    std::filesystem::remove(chosenPath.toStdString());
    Library().Refresh();
    WaitForIndex();
    ASSERT_EQ(results->topLevelItemCount(), 2);
    EXPECT_EQ(results->currentItem(), results->topLevelItem(0));
}

// A user who has not said which folders hold the minutes; the first meeting was opened lately.
class LibraryFirstUseTest : public LibraryWindowsTest
{
protected:
    LibraryFirstUseTest()
    {
        // The base constructor has already stored the folder, so the whole store is replaced; the
        // meeting files stay on the disk.
        settings = CMemorySettingsStore();
        settings.WriteText(Settings::SECTION_RECENT_FILES, "File1", first);
        std::filesystem::create_directory(m_scratch / "more");
        WriteMeeting("more/third.met", *Meeting("Third", 14, {{"Paint", "Cy;", 30}}));
    }

    // Runs the command and answers the question it asks, if any; whether it asked, and what it offered.
    bool Ask(CommandId command, bool accept, const QString& add = {})
    {
        asked = false;
        // Set up before the command, which may not return until its dialog is answered. Another
        // kind of dialog is left alone and does not count as asked.
        OnNextModal(
            [this, accept, add](QWidget* modal)
            {
                auto* question = qobject_cast<COptionsDlg*>(modal);
                if (question == nullptr)
                    return;
                asked = true;
                // Taken before the extra folder is added, so it holds only what the program
                // proposed.
                offered = question->Folders();
                if (!add.isEmpty())
                    question->AddFolder(add);
                if (accept)
                    question->accept();
                else
                    question->reject();
            });
        frame->RunCommand(command);
        QApplication::processEvents();
        return asked;
    }

    QString Folder(const char* name) const { return QString::fromStdString((m_scratch / name).string()); }

    bool asked = false;
    QStringList offered;
};

TEST_F(LibraryFirstUseTest, TheFirstLookAtTheLibraryAsksForItsFoldersOnce)
{
    StartProgram(); // the start asks nothing
    WaitForIndex();
    ASSERT_TRUE(Ask(CommandId::OpenActions, true, Folder("more")));
    EXPECT_EQ(offered, QStringList{Folder("minutes")}); // the recent file's folder
    // The setting is one text with a line break between folders, the proposed one first.
    EXPECT_EQ(settings.Read(Settings::LIBRARY_FOLDERS),
              (Folder("minutes") + u'\n' + Folder("more")).toStdString());
    WaitForIndex();
    // Call Bo counted once, Book room, and Paint from the added folder.
    EXPECT_EQ(Library().ActionsDialog()->Table()->model()->rowCount(), 3);

    EXPECT_FALSE(Ask(CommandId::FindInMeetings, true));
    EXPECT_NE(Library().FindDialog(), nullptr);
}

TEST_F(LibraryFirstUseTest, CancelKeepsTheRecentFilesFoldersAndTheQuestionNeverComesAgain)
{
    StartProgram();
    WaitForIndex();
    // The folder is added and then the dialog cancelled, so the addition must be dropped while the
    // proposed folder stays.
    ASSERT_TRUE(Ask(CommandId::FindInMeetings, false, Folder("more")));
    EXPECT_NE(Library().FindDialog(), nullptr); // what the user asked for comes all the same
    EXPECT_TRUE(settings.Contains(Settings::SECTION_SETTINGS, "LibraryFolders"));
    EXPECT_EQ(Library().Folders(), std::vector<std::string>{Folder("minutes").toStdString()});
    WaitForIndex();

    // The old program has to go before the new one starts. The settings belong to the fixture and
    // survive, as they would on a restart.
    program.reset();
    StartProgram();
    WaitForIndex();
    EXPECT_FALSE(Ask(CommandId::OpenActions, true));
    WaitForIndex();
    EXPECT_EQ(Library().ActionsDialog()->Table()->model()->rowCount(), 2);
}

TEST_F(LibraryWindowsTest, FollowsTheFoldersOfOptionsAndTheFilesThatChange)
{
    std::filesystem::create_directory(m_scratch / "more");
    const std::string third = WriteMeeting("more/third.met", *Meeting("Third", 14, {{"Paint", "Cy;", 30}}));
    StartProgram();
    WaitForIndex();
    Library().SetSettleDelay(0);

    OnNextModal(
        [this](QWidget* modal)
        {
            auto* options = qobject_cast<COptionsDlg*>(modal);
            ASSERT_NE(options, nullptr);
            options->AddFolder(QString::fromStdString((m_scratch / "more").string()));
            options->accept();
        });
    frame->RunCommand(CommandId::Options);
    EXPECT_THAT(settings.Read(Settings::LIBRARY_FOLDERS), HasSubstr("more"));
    frame->RunCommand(CommandId::OpenActions);
    WaitForIndex();
    EXPECT_EQ(Library().ActionsDialog()->Table()->model()->rowCount(), 3);

    // A damaged file put into a watched folder is noticed, skipped and named in the status bar.
    WriteBytes("more/broken.met", "not a meeting");
    auto* status = Find<QLabel>("libraryStatus");
    // No Refresh is called here: the change must be noticed by the watch on the folder.
    ASSERT_TRUE(QTest::qWaitFor([status] { return !status->text().isEmpty(); }, 5000));
    WaitForIndex();
    EXPECT_EQ(status->text(), "1 file of the library was skipped.");
    EXPECT_THAT(status->toolTip().toStdString(), HasSubstr(PathOf("more/broken.met")));
}
} // namespace
} // namespace quorvane
