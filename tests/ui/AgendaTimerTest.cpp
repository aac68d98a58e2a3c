/*
 * Drives the running user interface to check that time is counted for the selected agenda item,
 * shown against its plan and kept when items move. The fixture writes a meeting file, starts the
 * program on it and gives the timer a clock that reads now, so time passes only when a test adds
 * to it. Tests select outline nodes, advance now and compare Spent or the status bar text. Spent
 * needs no refresh first, while Pass also refreshes the display before its text is read.
 */
#include "UiFixture.h"
#include "model/CMeeting.h"
#include "ui/frame/CAgendaTimer.h"

#include <QAction>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>

namespace quorvane
{
using namespace std::chrono_literals;

// The sample meeting, ending at 15:30, with B planned for 5 minutes and the timer on a clock of the test's.
class AgendaTimer : public UiFixture
{
protected:
    void SetUp() override
    {
        std::unique_ptr<CMeeting> meeting = SampleMeeting();
        DateTime end;
        end.hour = 15;
        end.minute = 30;
        meeting->SetEnd(end);
        // The end and the plan go in before the file is written, because the program reads the
        // meeting from that file.
        meeting->GetAgendaItems()[1]->SetReserved(5);
        path = WriteMeeting("timed.met", *meeting);
        StartProgram({QString::fromStdString(path)});
        timer = frame->findChild<CAgendaTimer*>();
        ASSERT_NE(timer, nullptr);
        // The lambda reads the member at each call, so a later change to now reaches the timer
        // without setting the clock again.
        timer->SetClock([this] { return now; });
    }

    // Looks the item up by its present position, so after a move or another file being opened the
    // same index can give a different item.
    CAgendaItem& Agenda(std::size_t index) const { return *Doc().GetMeeting()->GetAgendaItems()[index]; }
    CAgendaItem& A1() const { return *Agenda(0).GetSubItems()[0]; }

    // Lets time pass and the display catch up with it.
    void Pass(std::chrono::steady_clock::duration time)
    {
        now += time;
        timer->Refresh();
    }

    // What the status bar shows, with "[over]" when it is in the warning colour; empty while hidden.
    QString Shown() const
    {
        const QLabel* display = Find<QLabel>("agendaTimer");
        if (!display->isVisible())
            return QString();
        // The warning is recognised by a text colour that differs from the status bar's own, so no
        // particular colour is expected.
        const bool warning = display->palette().color(QPalette::WindowText) !=
                             frame->statusBar()->palette().color(QPalette::WindowText);
        return display->text() + (warning ? QStringLiteral(" [over]") : QString());
    }

    std::string path;
    CAgendaTimer* timer = nullptr;
    CAgendaTimer::TimePoint now{std::chrono::hours(1000)};
};

TEST_F(AgendaTimer, TimeCountsForTheSelectedAgendaItemAndIsKeptPerItem)
{
    ClickNode(QStringLiteral("A"));
    now += 2min;
    ClickNode(QStringLiteral("B"));
    now += 5min;
    ClickNode(QStringLiteral("a1")); // an action counts for its agenda item
    now += 1min;
    ClickNode(QStringLiteral("A1")); // a sub-item has a count of its own
    now += 30s;
    ClickNode(QStringLiteral("Weekly")); // the meeting counts for no item
    now += 10min;
    ClickNode(QStringLiteral("B"));
    now += 1min;
    // A has 2 minutes of its own and 1 through its action a1. The 30 seconds on A1 are not added
    // to its parent.
    EXPECT_EQ(timer->Spent(&Agenda(0)), 3min);
    // 5 minutes from the first visit and 1 from the second, which is still running when Spent is
    // asked.
    EXPECT_EQ(timer->Spent(&Agenda(1)), 6min);
    EXPECT_EQ(timer->Spent(&A1()), 30s);
}

TEST_F(AgendaTimer, TheMenuShowsTheTimeAgainstThePlanAndWarnsWhenItRunsOver)
{
    QAction* command = frame->Action(CommandId::AgendaTimer);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), QStringLiteral("&Agenda Timer"));
    frame->UpdateCommandStates();
    EXPECT_TRUE(command->isEnabled());
    EXPECT_FALSE(command->isChecked());
    EXPECT_EQ(Shown(), QString());

    command->trigger();
    frame->UpdateCommandStates();
    EXPECT_TRUE(command->isChecked());
    EXPECT_EQ(Shown(), QStringLiteral("Meeting ends 03:30 PM"));
    EXPECT_TRUE(frame->findChild<QTimer*>(QStringLiteral("agendaTimerTick"))->isActive());

    ClickNode(QStringLiteral("A"));
    Pass(12min + 30s);
    EXPECT_EQ(Shown(), QStringLiteral("A: 12:30 of 15:00 \u00B7 meeting ends 03:30 PM"));
    // 12:30 and 2:30 make exactly 15:00: reaching the plan is not yet running over, so no warning
    // is expected.
    Pass(2min + 30s);
    EXPECT_EQ(Shown(), QStringLiteral("A: 15:00 of 15:00 \u00B7 meeting ends 03:30 PM"));
    Pass(1min + 10s);
    EXPECT_EQ(Shown(),
              QStringLiteral("A: 16:10 of 15:00 (over by 1:10) \u00B7 meeting ends 03:30 PM [over]"));
    ClickNode(QStringLiteral("B"));
    EXPECT_EQ(Shown(), QStringLiteral("B: 0:00 of 5:00 \u00B7 meeting ends 03:30 PM"));
    // From an hour on the text gains an hours field: 1:00:05 less the planned 5:00 is over by
    // 55:05.
    Pass(1h + 5s);
    EXPECT_EQ(Shown(),
              QStringLiteral("B: 1:00:05 of 5:00 (over by 55:05) \u00B7 meeting ends 03:30 PM [over]"));

    command->trigger();
    frame->UpdateCommandStates();
    EXPECT_FALSE(command->isChecked());
    EXPECT_EQ(Shown(), QString());
    EXPECT_FALSE(frame->findChild<QTimer*>(QStringLiteral("agendaTimerTick"))->isActive());
}

TEST_F(AgendaTimer, ThePlanIsEditedInTheSlipAndSavedAsTheItemsMinutes)
{
    frame->RunCommand(CommandId::AgendaTimer);
    ClickNode(QStringLiteral("A"));
    auto* planned = Find<QSpinBox>("planned");
    EXPECT_EQ(planned->value(), 15);
    EXPECT_FALSE(Doc().IsModified());
    planned->setValue(25);
    EXPECT_EQ(Agenda(0).GetReserved(), 25);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Shown(), QStringLiteral("A: 0:00 of 25:00 \u00B7 meeting ends 03:30 PM"));
    ASSERT_TRUE(frame->RunCommand(CommandId::FileSave));
    EXPECT_EQ(ReadMeeting(path)->GetAgendaItems()[0]->GetReserved(), 25);

    // A plan the box cannot show, from another program's file, stays as it was.
    Agenda(1).SetReserved(5000);
    // Clears the flag so that the last check shows whether merely selecting B and leaving it again
    // modifies the document.
    Doc().SetModifiedFlag(false);
    ClickNode(QStringLiteral("B"));
    // The box stops at 999 while the item holds 5000; writing the shown value back would lose the
    // plan.
    EXPECT_EQ(Find<QSpinBox>("planned")->value(), 999);
    ClickNode(QStringLiteral("A"));
    EXPECT_EQ(Agenda(1).GetReserved(), 5000);
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(AgendaTimer, AnotherMeetingStartsFromNothing)
{
    ClickNode(QStringLiteral("A"));
    now += 4min;
    const std::string other = WriteMeeting("other.met", *SampleMeeting());
    ASSERT_TRUE(Doc().OpenMeetingFile(other));
    // The new meeting also has an A in first place, so the 4 minutes counted before would show up
    // here if they were carried over.
    ClickNode(QStringLiteral("A"));
    now += 1min;
    EXPECT_EQ(timer->Spent(&Agenda(0)), 1min);
}

TEST_F(AgendaTimer, AnItemMovedInTheOutlineKeepsItsTimeAndThatOfItsSubItems)
{
    ClickNode(QStringLiteral("A"));
    now += 3min;
    ClickNode(QStringLiteral("A1"));
    now += 2min; // still counting as A is dragged away
    // A lands after B, so from here on Agenda(1) is A, and the A1 helper, which looks under
    // Agenda(0), no longer finds A1.
    DragNode(QStringLiteral("A"), QStringLiteral("B"));
    ASSERT_EQ(Outline(), QStringList({"Weekly", "  B", "    b1", "  A", "    A1", "    A2", "    a1"}));
    now += 1min; // the moved item is selected
    // 3 minutes before the drag and 1 after it; the 2 in between went to A1, which was selected
    // until then.
    EXPECT_EQ(timer->Spent(&Agenda(1)), 4min);
    EXPECT_EQ(timer->Spent(Agenda(1).GetSubItems()[0].get()), 2min);
    EXPECT_EQ(timer->Spent(Agenda(1).GetSubItems()[1].get()), 0min);

    // Cut (the Delete key) and pasted back it is moved as well; what is pasted again is a copy that starts
    // from nothing, as does an item added while the cut one is away.
    const auto press = [this](const char* node, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        ClickNode(QString::fromLatin1(node));
        Tree()->setFocus();
        QTest::keyClick(Tree(), key, modifiers);
        QApplication::processEvents();
    };
    ClickNode(QStringLiteral("A1"));
    now += 1min;
    // A1 leaves with 3 minutes: 2 from before the drag and 1 just now.
    press("A1", Qt::Key_Delete);
    ClickNode(QStringLiteral("B"));
    ASSERT_TRUE(frame->RunCommand(CommandId::AddSubItem));
    EXPECT_EQ(timer->Spent(static_cast<const CAgendaItem*>(Doc().GetCurrentItem())), 0min);
    press("A", Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Outline(),
              QStringList({"Weekly", "  B", "    ", "    b1", "  A", "    A1", "    A2", "    a1"}));
    EXPECT_EQ(timer->Spent(Agenda(1).GetSubItems()[0].get()), 3min);
    // The second paste of the same cut item: the new A1 becomes the current item with no time, and
    // the first one keeps its 3 minutes.
    press("A2", Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Doc().GetCurrentItem()->GetTitle(), "A1");
    EXPECT_EQ(timer->Spent(static_cast<const CAgendaItem*>(Doc().GetCurrentItem())), 0min);
    EXPECT_EQ(timer->Spent(Agenda(1).GetSubItems()[0].get()), 3min);
}

TEST_F(AgendaTimer, OnOrOffStaysSoForTheNextStart)
{
    const auto restart = [this]
    {
        // The running program has to end before the next one starts, so that the setting is read
        // back rather than still held in memory. The timer member is not looked up again, so this
        // test goes by the command and Shown.
        program.reset();
        StartProgram({QString::fromStdString(path)});
        frame->UpdateCommandStates();
        return frame->Action(CommandId::AgendaTimer)->isChecked();
    };
    frame->Action(CommandId::AgendaTimer)->trigger();
    EXPECT_TRUE(restart());
    EXPECT_EQ(Shown(), QStringLiteral("Meeting ends 03:30 PM"));
    frame->Action(CommandId::AgendaTimer)->trigger();
    EXPECT_FALSE(restart());
    EXPECT_EQ(Shown(), QString());
}
} // namespace quorvane
