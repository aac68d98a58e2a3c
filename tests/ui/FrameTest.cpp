/*
 * Tests the main window as a whole: a start routine brings up the program on a meeting file or an
 * untitled meeting, and the tests then send it commands, keys, drops and menu signals. Effects are
 * read from the overview tree, the slip beside it, the document and the files on disk. What a
 * command does and whether it is enabled depends on the pane with the focus, so tests set the
 * focus, let events run and call UpdateCommandStates before they read an action. Answers to
 * prompts are queued before the step that asks.
 */
#include "UiFixture.h"
#include "document/CRecentFileList.h"
#include "document/SettingNames.h"
#include "ui/frame/CommandInfo.h"
#include "ui/slips/CMeetingSlip.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>
#include <QWindow>

#include <filesystem>

namespace quorvane
{
using namespace std::string_literals;

namespace
{
// Separators become "-". The texts keep their "&", so the menu test also fixes the access keys.
QStringList MenuLayout(QMenu* menu)
{
    QStringList items;
    for (QAction* action : menu->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}
} // namespace

// Gives the tests their suite name; all they use comes from UiFixture.
class Frame : public UiFixture
{
};

TEST_F(Frame, StartsWithoutArgumentsOnTheLastMeeting)
{
    const std::string path = WriteMeeting("last.met", *SampleMeeting());
    // Written before the start, because the program looks for the last meeting while it starts.
    settings.Write(Settings::LAST_FILE_TO_REOPEN, path);
    StartProgram();

    EXPECT_EQ(Doc().GetPathName(), path);
    // The meeting comes first, and each level below it is indented by two more blanks.
    EXPECT_EQ(Outline(), QStringList({"Weekly", "  A", "    A1", "    A2", "    a1", "  B", "    b1"}));
    EXPECT_EQ(frame->windowHandle()->title(), QStringLiteral("last.met \u2014 Quorvane"));
    EXPECT_NE(qobject_cast<CMeetingSlip*>(frame->Slip()), nullptr);
    EXPECT_EQ(Find<QComboBox>("title")->currentText(), QStringLiteral("Weekly"));
    EXPECT_EQ(frame->Splitter()->sizes().value(0), CMainFrame::OVERVIEW_WIDTH);
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Ready"));
}

TEST_F(Frame, StartsUntitledWhenThereIsNoLastMeeting)
{
    StartProgram();
    EXPECT_EQ(Doc().GetTitle(), "Untitled");
    // "Untitled" is the name of the document. The meeting itself has an empty title, so the
    // overview shows one node without text.
    EXPECT_EQ(Outline(), QStringList({""}));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(Frame, JoinsAPathTheShellSplitAtItsBlank)
{
    const std::string path = WriteMeeting("My Minutes.met", *SampleMeeting());
    // The two arguments are put together again with one blank between them, which gives the path
    // of "My Minutes.met".
    StartProgram({QString::fromStdString(PathOf("My")), QStringLiteral("Minutes.met")});
    EXPECT_EQ(Doc().GetPathName(), path);
    EXPECT_EQ(Node(QStringLiteral("Weekly")), Tree()->model()->index(0, 0));
}

TEST_F(Frame, ArgumentsAreOnePathWithoutOptions)
{
    // No arguments give nullopt and not an empty path, so a start without a file can be told
    // apart.
    EXPECT_EQ(CVexdalApp::DocumentPath({}), std::nullopt);
    EXPECT_EQ(CVexdalApp::DocumentPath({"/home/a/My", "Minutes/weekly.met"}),
              "/home/a/My Minutes/weekly.met");
    // A leading dash has no special meaning: the word becomes part of the path like any other.
    EXPECT_EQ(CVexdalApp::DocumentPath({"-style", "x.met"}), "-style x.met");
}

TEST_F(Frame, AMissingFileIsReportedAndTheWindowShownAllTheSame)
{
    const std::string missing = PathOf("gone.met");
    StartProgram({QString::fromStdString(missing)});
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].caption, "Quorvane");
    // Looks for the file name only, which leaves the rest of the wording free.
    EXPECT_NE(user.messages[0].text.find("gone.met"), std::string::npos);
    EXPECT_TRUE(frame->isVisible());
    // The program falls back to an empty meeting, the same outline as a start without a last file.
    EXPECT_EQ(Outline(), QStringList({""}));
}

TEST_F(Frame, CaptionFollowsTheFileAndTheModifiedMark)
{
    StartOnSample();
    // windowTitle keeps the [*] placeholder, where Qt puts the modified mark. The window handle
    // carries the finished title that the desktop shows, so the two are checked separately.
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("weekly.met[*] \u2014 Quorvane"));
    EXPECT_EQ(frame->windowHandle()->title(), QStringLiteral("weekly.met \u2014 Quorvane"));
    EXPECT_FALSE(frame->isWindowModified());
    Doc().SetModifiedFlag();
    EXPECT_TRUE(frame->isWindowModified());
    EXPECT_EQ(frame->windowHandle()->title(), QStringLiteral("weekly.met* \u2014 Quorvane"));
    // A file name may itself contain the placeholder. Qt shows a doubled [*] as a literal one, so
    // the name has to be escaped to come out whole and not lose these characters.
    frame->UpdateTitle("odd[*].met", false);
    EXPECT_EQ(frame->windowHandle()->title(), QStringLiteral("odd[*].met \u2014 Quorvane"));
}

TEST_F(Frame, MenusHoldEveryCommandInOrder)
{
    StartOnSample();
    QList<QMenu*> menus;
    QStringList titles;
    for (QAction* action : frame->menuBar()->actions())
    {
        menus.append(action->menu());
        titles.append(action->text());
    }
    emit menus[0]->aboutToShow(); // the recent files are listed as the menu opens
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "Add", "&View", "&Tools", "&Help"}));
    EXPECT_EQ(MenuLayout(menus[0]),
              QStringList({"&New...", "&Open...", "&Save", "Save &As...", "-", "&Export to RTF...",
                           "Expor&t to PDF...", "Expo&rt to ODT...", "Export to &HTML...",
                           "Export to &Markdown...", "-", "&Print...", "Print Pre&view", "-", "Sen&d...", "-",
                           "&1 " + QString::fromStdString(PathOf("weekly.met")), "-", "E&xit"}));
    EXPECT_EQ(MenuLayout(menus[1]), QStringList({"&Undo", "-", "Cu&t", "&Copy", "&Paste", "Paste &Special...",
                                                 "-", "P&romote", "&Demote", "-", "&Find in Meetings..."}));
    EXPECT_EQ(MenuLayout(menus[2]), QStringList({"A&genda", "&Subitem", "&Action"}));
    EXPECT_EQ(MenuLayout(menus[3]), QStringList({"&Toolbar", "&Status Bar", "&Agenda Timer", "S&plit"}));
    EXPECT_EQ(MenuLayout(menus[4]),
              QStringList({"&Customize...", "RTF Export Font...", "-", "Open &Actions...", "&Options..."}));
    EXPECT_EQ(MenuLayout(menus[5]), QStringList({"&Help", "-", "&About ..."}));

    // Keys, prompts and tool tips come with each action; the desktop's own keys stand beside them.
    QAction* undo = frame->Action(CommandId::EditUndo);
    // Qt shows the first shortcut of an action in its menu, so Ctrl+Z has to lead the list; for
    // the others it is enough to be in it.
    EXPECT_EQ(undo->shortcuts().value(0), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_TRUE(undo->shortcuts().contains(QKeySequence(QStringLiteral("Alt+Backspace"))));
    EXPECT_EQ(undo->statusTip(), QStringLiteral("Undo the last action"));
    EXPECT_EQ(undo->toolTip(), QStringLiteral("Undo (Ctrl+Z)"));
    EXPECT_TRUE(
        frame->Action(CommandId::AppExit)->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Q"))));
    EXPECT_EQ(
        frame->Action(CommandId::NextPane)->shortcuts(),
        QList<QKeySequence>({QKeySequence(QStringLiteral("F6")), QKeySequence(QStringLiteral("Alt+O"))}));
    EXPECT_EQ(frame->Action(CommandId::Demote)->statusTip(), QStringLiteral("Move item below its slibling"));
}

TEST_F(Frame, ToolbarButtonsInOrder)
{
    StartOnSample();
    // The buttons are told apart by their tool tips, with "|" for a separator.
    QStringList buttons;
    for (QAction* action : frame->ToolBar()->actions())
        buttons.append(action->isSeparator() ? QStringLiteral("|") : action->toolTip());
    EXPECT_EQ(buttons, QStringList({"New (Ctrl+N)",
                                    "Open (Ctrl+O)",
                                    "Save (Ctrl+S)",
                                    "|",
                                    "Print (Ctrl+P)",
                                    "Print Preview",
                                    "|",
                                    "Cut (Ctrl+X)",
                                    "Copy (Ctrl+C)",
                                    "Paste (Ctrl+V)",
                                    "Undo (Ctrl+Z)",
                                    "|",
                                    "Agenda (Alt+G)",
                                    "Subitem (Alt+S)",
                                    "Action (Alt+A)",
                                    "|",
                                    "Bold (Ctrl+B)",
                                    "Itallic (Ctrl+I)",
                                    "Underline (Ctlr+U)",
                                    "|",
                                    "Font (Ctrl+Shift+F)",
                                    "Color (Ctrl+Shift+C)",
                                    "|",
                                    "Align Left (Ctrl+L)",
                                    "Center (Ctrl+E)",
                                    "Align Right (Ctrl+R)"}));
    // Separators have no icon, so they are left out of the check.
    for (QAction* action : frame->ToolBar()->actions())
        EXPECT_TRUE(action->isSeparator() || !action->icon().isNull()) << action->toolTip().toStdString();
}

TEST_F(Frame, StatusBarPromptsAndLockIndicators)
{
    StartOnSample();
    // The offscreen screen cannot tell the lock states: rather than states that may be wrong, none.
    for (const char* pane : {"capPane", "numPane", "scrlPane"})
        EXPECT_FALSE(Find<QLabel>(pane)->isVisible()) << pane;
    // The label exists and has its text even while it is hidden.
    EXPECT_EQ(Find<QLabel>("capPane")->text(), QStringLiteral("CAP"));
    // Sends the frame the same status tip event as pointing at the menu entry would.
    frame->Action(CommandId::FileSave)->showStatusText(frame);
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Save the active document"));
    // A plain status bar would be empty after this. The frame has to put "Ready" back.
    frame->statusBar()->clearMessage();
    EXPECT_EQ(frame->statusBar()->currentMessage(), QStringLiteral("Ready"));
}

TEST_F(Frame, ViewCommandsToggleTheBarsWithTheirCheckMarks)
{
    StartOnSample();
    QAction* toolbar = frame->Action(CommandId::ViewToolbar);
    frame->UpdateCommandStates();
    EXPECT_TRUE(toolbar->isChecked());
    toolbar->trigger();
    // The check mark is read after the states are updated, since it follows from whether the bar
    // is shown.
    frame->UpdateCommandStates();
    // isHidden asks whether the bar itself was hidden, whatever the state of the window around it.
    EXPECT_TRUE(frame->ToolBar()->isHidden());
    EXPECT_FALSE(toolbar->isChecked());
    frame->Action(CommandId::ViewStatusBar)->trigger();
    EXPECT_TRUE(frame->statusBar()->isHidden());
}

TEST_F(Frame, F6AndShiftF6SwitchBetweenOverviewAndSlip)
{
    StartOnSample();
    Tree()->setFocus();
    // Lets the focus change take effect before the test asks which pane is active.
    QApplication::processEvents();
    ASSERT_TRUE(FocusInOverview());
    EXPECT_FALSE(frame->IsSlipActive());
    // Keys go to the widget that has the focus at that moment, so it is fetched anew for each one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_TRUE(FocusInSlip());
    EXPECT_TRUE(frame->IsSlipActive());
    EXPECT_EQ(QApplication::focusWidget(), Find<QComboBox>("title"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_TRUE(FocusInOverview());
    // With two panes the backward key leads to the same place as the forward one: from the
    // overview to the slip.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(FocusInSlip());
    // Alt+O is the second shortcut of the same command.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(FocusInOverview());
}

TEST_F(Frame, EditCommandsFollowTheActivePane)
{
    StartOnSample();
    Tree()->setFocus();
    QApplication::processEvents();
    frame->UpdateCommandStates();
    EXPECT_FALSE(frame->Action(CommandId::EditUndo)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::EditPasteSpecial)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::EditCut)->isEnabled()); // the meeting cannot be cut

    // Moves only the focus. The same actions are read again, and Undo and Cut are now enabled.
    Find<QComboBox>("title")->setFocus();
    QApplication::processEvents();
    frame->UpdateCommandStates();
    EXPECT_TRUE(frame->Action(CommandId::EditUndo)->isEnabled());
    EXPECT_TRUE(frame->Action(CommandId::EditCut)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::EditPasteSpecial)->isEnabled());
    // The document prints; commands nobody handles yet are greyed.
    EXPECT_TRUE(frame->Action(CommandId::FilePrint)->isEnabled());
    EXPECT_FALSE(frame->Action(CommandId::FormatBold)->isEnabled());
    // RunCommand returns false when nothing carries the command out, in line with the greyed
    // action.
    EXPECT_FALSE(frame->RunCommand(CommandId::FormatBold));
}

TEST_F(Frame, CutInTheSlipActsOnTheFocusedField)
{
    StartOnSample();
    auto* title = Find<QComboBox>("title");
    title->setFocus();
    // Cut takes the selection of the field, so all of the title is selected and an empty title is
    // the proof.
    title->lineEdit()->selectAll();
    EXPECT_TRUE(frame->RunCommand(CommandId::EditCut));
    EXPECT_EQ(title->currentText(), QString());
    // Undo reaches the same field and brings the cut text back.
    EXPECT_TRUE(frame->RunCommand(CommandId::EditUndo));
    EXPECT_EQ(title->currentText(), QStringLiteral("Weekly"));
}

TEST_F(Frame, ClosingWithChangesAsksAndCancelKeepsEverything)
{
    StartOnSample();
    auto* title = Find<QComboBox>("title");
    title->setFocus();
    // Changes the text of the field only. The prompt, the modified flag and the saved file below
    // show that it gets from there into the document.
    title->setEditText(QStringLiteral("Renamed"));
    user.answers.push_back(IUserInteraction::Answer::Cancel);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(title->currentText(), QStringLiteral("Renamed"));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Save changes to weekly.met?");
    // Cancel has written nothing: the file still holds the old title while the field keeps the new
    // one.
    EXPECT_EQ(ReadMeeting(PathOf("weekly.met"))->GetTitle(), "Weekly");

    // The second attempt asks again, and Yes saves before the window closes.
    user.answers.push_back(IUserInteraction::Answer::Yes);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(ReadMeeting(PathOf("weekly.met"))->GetTitle(), "Renamed");
}

TEST_F(Frame, ExitClosesThroughTheSamePrompt)
{
    StartOnSample();
    Doc().SetModifiedFlag();
    user.answers.push_back(IUserInteraction::Answer::No);
    frame->Action(CommandId::AppExit)->trigger();
    EXPECT_FALSE(frame->isVisible());
    // One prompt for the whole way out, not one for the command and another for the closing
    // window.
    EXPECT_EQ(user.messages.size(), 1u);
}

TEST_F(Frame, DroppedFilesOpenOneAfterTheOther)
{
    StartOnSample();
    // The titles differ so that the slip shows which file is open in the end.
    auto second = SampleMeeting();
    second->SetTitle("Second");
    auto third = SampleMeeting();
    third->SetTitle("Third");
    const std::string secondPath = WriteMeeting("second.met", *second);
    const std::string thirdPath = WriteMeeting("third.met", *third);
    Doc().SetModifiedFlag(); // the first is offered for saving before the second replaces it
    // One answer is enough: the second meeting is unchanged when the third replaces it, so nothing
    // is asked then.
    user.answers.push_back(IUserInteraction::Answer::No);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(secondPath)),
                  QUrl::fromLocalFile(QString::fromStdString(thirdPath))});
    // Dropped on the title field, the files are opened, not pasted as text.
    QWidget* target = Find<QComboBox>("title")->lineEdit();
    const QPoint at = target->rect().center();
    // A drop follows an accepted drag enter, so both events are sent in that order. They hold only
    // a pointer to the data, which therefore has to outlive them.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    // Waits for the last path, so the test does not depend on the files being opened before
    // sendEvent returns.
    QTRY_COMPARE(QString::fromStdString(Doc().GetPathName()), QString::fromStdString(thirdPath));
    EXPECT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(Find<QComboBox>("title")->currentText(), QStringLiteral("Third"));
    // The second file was really opened on the way and not skipped: it stands right behind the
    // third in the list of recent files.
    EXPECT_EQ(Doc().GetRecentFiles().Entries().at(1), secondPath);
}

TEST_F(Frame, RecentFilesOpenFromTheFileMenu)
{
    auto other = SampleMeeting();
    other->SetTitle("Other");
    const std::string otherPath = WriteMeeting("other.met", *other);
    StartProgram({QString::fromStdString(otherPath)});
    const std::string path = WriteMeeting("weekly.met", *SampleMeeting());
    // Opened after the other file, so it takes first place and the other one moves to second.
    Doc().OpenMeetingFile(path);

    // The entries are filled in as the menu opens, so the signal has to come before the texts are
    // read.
    emit frame->menuBar()->actions().value(0)->menu()->aboutToShow();
    // The identifiers of the recent files follow one another, so the first plus one is the second
    // entry.
    QAction* second = frame->Action(static_cast<CommandId>(static_cast<int>(CommandId::RecentFile1) + 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), "&2 " + QString::fromStdString(otherPath));
    EXPECT_TRUE(second->isEnabled());
    second->trigger();
    EXPECT_EQ(Doc().GetPathName(), otherPath);
    EXPECT_EQ(Find<QComboBox>("title")->currentText(), QStringLiteral("Other"));
}

TEST_F(Frame, AutoSaveRunsEveryFiveMinutes)
{
    StartOnSample();
    auto* timer = frame->findChild<QTimer*>(QStringLiteral("autoSaveTimer"));
    ASSERT_NE(timer, nullptr);
    // In milliseconds: 5 x 60 x 1000.
    EXPECT_EQ(timer->interval(), 300000);
    EXPECT_TRUE(timer->isActive());
    Find<QComboBox>("title")->setEditText(QStringLiteral("Typed, not saved"));
    // Shortened so the test need not wait five minutes. The timer is already running, and Qt
    // restarts it with the new interval.
    timer->setInterval(1);
    const std::string autoSave = PrivateFolder() + "/" + Doc().GetAutoSaveName();
    QTRY_VERIFY(std::filesystem::exists(autoSave));
    // The copy holds the text that was only typed into the field, so auto-save collects it from
    // the slip first.
    EXPECT_EQ(ReadMeeting(autoSave)->GetTitle(), "Typed, not saved");
}

TEST_F(Frame, DiscussionsLeftInTheFileAreReadWhileTheWindowIsIdle)
{
    std::unique_ptr<CMeeting> meeting = SampleMeeting();
    // Each discussion holds over 5,000 characters, and every item in the list gets the same text,
    // so any of them can be compared with it later.
    const std::string text = "{\\rtf1\\ansi " + std::string(5000, 'x') + "}";
    for (const auto& item : meeting->GetAgendaItems())
        item->SetDiscussion(text);
    const std::string path = WriteMeeting("long.met", *meeting);
    StartProgram({QString::fromStdString(path)});
    // Waiting runs the event loop and so gives the window its idle time. A null discussion file
    // means that the document no longer reads from the disk.
    QTRY_COMPARE(Doc().GetMeeting()->GetDiscussionFile(), nullptr);
    // Everything is in memory: even a file emptied now takes nothing away.
    std::filesystem::resize_file(path, 0);
    EXPECT_EQ(Doc().GetMeeting()->GetAgendaItems()[1]->GetDiscussion(), text);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(Frame, AboutShowsNameVersionAndBuild)
{
    StartOnSample();
    QStringList texts;
    // Queued before the command, because the About dialog is modal and the trigger returns only
    // once it has closed.
    OnNextModal(
        [&texts](QWidget* about)
        {
            ASSERT_NE(about, nullptr);
            texts << about->windowTitle();
            for (const char* name : {"name", "version", "build"})
                texts << about->findChild<QLabel*>(QString::fromLatin1(name))->text();
            // Escape closes the dialog and lets the trigger below return.
            QTest::keyClick(about, Qt::Key_Escape);
        });
    frame->Action(CommandId::AppAbout)->trigger();
    EXPECT_EQ(texts, QStringList({"About", "Quorvane", "Version 1.5", "41"}));
}

// Takes the place of the desktop when a file address is to be opened, and keeps what it was given.
// QDesktopServices calls the handler by the name of its slot, so the class must go through moc and
// Open must stay a slot that takes one QUrl.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

TEST_F(Frame, HelpOpensTheProgramsOwnPage)
{
    StartOnSample();
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    QTest::keyClick(frame, Qt::Key_F1);
    // The handler applies to the whole process and the catcher is a local. It is removed before
    // the first ASSERT, which could leave the test early.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.urls.size(), 1);
    // Reads the page behind the address, so the test fails when the file is missing and not only
    // when the address is wrong.
    QFile page(catcher.urls[0].toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("<title>Quorvane Help</title>"));
}

#include "FrameTest.moc"

namespace
{
// The text of a text field or editor; empty for other widgets.
QString TextOf(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line->text();
    if (auto* box = qobject_cast<QComboBox*>(widget))
        return box->currentText();
    // Plain text only: a change of formatting alone does not show in the result.
    if (auto* rich = qobject_cast<QTextEdit*>(widget))
        return rich->toPlainText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return plain->toPlainText();
    return {};
}
} // namespace

TEST_F(Frame, KeysOfGreyedCommandsNeverReachTheText)
{
    StartOnSample();
    // Where the focus can be while commands are greyed: a slip's fields and the discussion editor.
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> places = {
        {"meeting title", [this] { return static_cast<QWidget*>(Find<QComboBox>("title")); }},
        {"agenda description",
         [this]
         {
             // The click brings up the slip that holds the field, and only then can the field be
             // found. This is why the places are functions called inside the loop and not widgets
             // collected beforehand.
             ClickNode(QStringLiteral("A"));
             return static_cast<QWidget*>(Find<QPlainTextEdit>("description"));
         }},
        {"action discussion",
         [this]
         {
             ClickNode(QStringLiteral("a1"));
             return static_cast<QWidget*>(Find<QTextEdit>("discussion"));
         }},
    };
    // Counts the keys sent. Were no command greyed, the loops would check nothing and the test
    // would still pass, so the last line asks for more than ten.
    int tried = 0;
    for (const auto& [place, focus] : places)
    {
        QWidget* field = focus();
        field->setFocus();
        QApplication::processEvents();
        frame->UpdateCommandStates();
        // An ASSERT, because the comparisons below mean nothing if the focus is elsewhere.
        ASSERT_EQ(QApplication::focusWidget(), field) << place;
        const QString text = TextOf(field);
        const bool modified = Doc().IsModified();
        for (const CommandInfo& command : quorvane::Commands())
        {
            // No state means that nothing handles the command, which counts as greyed here just
            // like a disabled state. Enabled commands are skipped, since their keys may rightly
            // change the text.
            const std::optional<CommandState> state = frame->QueryRoute(command.id);
            if (state && state->enabled)
                continue;
            for (const QKeySequence& key : frame->Action(command.id)->shortcuts())
            {
                // Takes the first key combination of the sequence. Qt does not treat the key of a
                // disabled action as a shortcut but passes it on to the focused widget, so
                // something has to stop it on the way.
                QTest::keyClick(field, key[0].key(), key[0].keyboardModifiers());
                QApplication::processEvents();
                ++tried;
                EXPECT_EQ(TextOf(field), text) << place << ": " << key.toString().toStdString();
                EXPECT_EQ(QApplication::focusWidget(), field)
                    << place << ": " << key.toString().toStdString();
                EXPECT_EQ(Doc().IsModified(), modified) << place << ": " << key.toString().toStdString();
            }
        }
    }
    EXPECT_GT(tried, 10);
}

TEST_F(Frame, AKeyRightAfterItsCommandMovedTheFocusDoesNotType)
{
    StartOnSample();
    ClickNode(QStringLiteral("A"));
    // Demote is to be given from the overview, so the focus is put there after the click.
    Tree()->setFocus();
    QApplication::processEvents();
    // Demote moves A below B and the focus into A's title, where Promote and Demote are greyed.
    QTest::keyClick(Tree(), Qt::Key_D, Qt::AltModifier);
    QApplication::processEvents();
    // A stood in this place before. These two checks make sure that the first key did its work and
    // moved the focus, which is the situation the test needs.
    ASSERT_EQ(Outline().value(1), QStringLiteral("  B"));
    ASSERT_TRUE(FocusInSlip());
    QWidget* field = QApplication::focusWidget();
    // D is the same key once more, as when it is held too long, and P is the key of Promote. The
    // test does not update the command states after the move, so both keys must be stopped even if
    // the actions still carry their earlier state.
    for (const Qt::Key key : {Qt::Key_D, Qt::Key_P})
    {
        QTest::keyClick(field, key, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_EQ(TextOf(field), QStringLiteral("A")) << QKeySequence(key).toString().toStdString();
    }
}
} // namespace quorvane
