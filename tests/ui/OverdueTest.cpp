/*
 * Checks how late action items are marked, both in the outline with a picture and a tooltip and on
 * the action's own page with a label, a red date and a tooltip. Lateness is judged against the
 * fixture's clock, which a test can move, and not the computer's date. The helpers reduce what is
 * on screen to short strings, which the tests compare again after changing the due date, the
 * Completed box or the clock.
 */
#include "UiFixture.h"
#include "model/CMeeting.h"
#include "ui/frame/COutlineModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QToolTip>

namespace quorvane
{
namespace
{
// Leaves the time of day at its default. The remainder by 7 turns Qt's Sunday, 7, into 0.
DateTime Day(int year, int month, int day)
{
    DateTime date;
    date.year = static_cast<std::uint16_t>(year);
    date.month = static_cast<std::uint16_t>(month);
    date.day = static_cast<std::uint16_t>(day);
    date.dayOfWeek = static_cast<std::uint16_t>(QDate(year, month, day).dayOfWeek() % 7);
    return date;
}
} // namespace

// The sample meeting on 15 December 2026, its action a1 due on the 3rd and b1 due today, in a US locale.
class Overdue : public UiFixture
{
protected:
    void SetUp() override
    {
        // Set before the program starts, because the expected texts contain dates in US order,
        // such as 12/3/2026 for 3 December.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        std::unique_ptr<CMeeting> meeting = SampleMeeting();
        meeting->GetAgendaItems()[0]->GetActionItems()[0]->SetDue(Day(2026, 12, 3));
        StartProgram({QString::fromStdString(WriteMeeting("late.met", *meeting))});
    }
    // The default locale belongs to the whole process, so later tests would otherwise inherit the
    // US one.
    void TearDown() override { QLocale::setDefault(m_locale); }

    CActionItem& A1() const { return *Doc().GetMeeting()->GetAgendaItems()[0]->GetActionItems()[0]; }

    // The picture of the node, by the name of the bundled picture it shows.
    QString Picture(const QString& label) const
    {
        // An icon does not tell which file it came from, so the picture is recognised by comparing
        // its pixels with the bundled ones, both drawn at 16 pixels.
        const QImage shown = Node(label).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
        for (const QString& name :
             {QStringLiteral("overdue"), QStringLiteral("action"), QStringLiteral("done")})
        {
            if (shown == QIcon(QStringLiteral(":/icons/quorvane-%1.xpm").arg(name)).pixmap(16).toImage())
                return name;
        }
        return QStringLiteral("other");
    }

    // What the action slip says of the due date: "late" with the reason it gives, or "on time".
    QString SlipDue() const
    {
        const auto* late = Find<QLabel>("late");
        const auto* due = Find<QDateEdit>("due");
        // Red here means a text colour that differs from the title box on the same page.
        const bool red =
            due->palette().color(QPalette::Text) != Find<QComboBox>("title")->palette().color(QPalette::Text);
        // A hidden label with a coloured date or leftover tooltip gives a text of its own, so a
        // half-removed mark fails the comparison.
        if (!late->isVisible())
            return red || !due->toolTip().isEmpty() ? QStringLiteral("on time, yet marked")
                                                    : QStringLiteral("on time");
        return QStringLiteral("%1 %2: %3").arg(late->text(), red ? "in red" : "uncoloured", due->toolTip());
    }

    // Sends the help event straight to the tree's viewport, which avoids waiting for the mouse to
    // rest there. The result is empty when no tooltip appears.
    QString ToolTipAt(const QString& label) const
    {
        const QPoint point = Tree()->visualRect(Node(label)).center();
        QHelpEvent help(QEvent::ToolTip, point, Tree()->viewport()->mapToGlobal(point));
        QApplication::sendEvent(Tree()->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // A default-constructed QLocale takes the current default, and members are built before SetUp
    // replaces it.
    QLocale m_locale; // the default before the test
};

TEST_F(Overdue, TheOutlineMarksLateActionsAndSaysWhyInTheToolTip)
{
    EXPECT_EQ(Picture(QStringLiteral("a1")), QStringLiteral("overdue"));
    EXPECT_EQ(Picture(QStringLiteral("b1")), QStringLiteral("action"));
    EXPECT_EQ(ToolTipAt(QStringLiteral("a1")), QStringLiteral("Overdue: due 12/3/2026"));
    // An invalid value, not an empty text: an action that is on time has no tooltip at all.
    EXPECT_EQ(Node(QStringLiteral("b1")).data(Qt::ToolTipRole), QVariant());
    // The pictures that were there keep their places: the late one comes after them.
    const auto* model = static_cast<const COutlineModel*>(Tree()->model());
    EXPECT_EQ(model->ImageOf(model->NodeOf(Node(QStringLiteral("a1")))), CMeeting::OVERDUE_PICTURE);
    EXPECT_EQ(model->ImageOf(model->NodeOf(Node(QStringLiteral("b1")))), 3);
}

TEST_F(Overdue, CompletedAndTheDueDateChangeTheMarksAtOnce)
{
    ClickNode(QStringLiteral("a1"));
    EXPECT_EQ(SlipDue(), QStringLiteral("Overdue in red: Overdue: due 12/3/2026"));

    QTest::mouseClick(Find<QCheckBox>("completed"), Qt::LeftButton);
    EXPECT_EQ(Picture(QStringLiteral("a1")), QStringLiteral("done"));
    EXPECT_EQ(Node(QStringLiteral("a1")).data(Qt::ToolTipRole), QVariant());
    EXPECT_EQ(SlipDue(), QStringLiteral("on time"));
    QTest::mouseClick(Find<QCheckBox>("completed"), Qt::LeftButton);
    EXPECT_EQ(Picture(QStringLiteral("a1")), QStringLiteral("overdue"));

    // Yesterday is late; today and later are not.
    const struct
    {
        QDate due;
        const char* picture;
        const char* slip;
    } cases[] = {
        {QDate(2026, 12, 20), "action", "on time"},
        {QDate(2026, 12, 14), "overdue", "Overdue in red: Overdue: due 12/14/2026"},
        {QDate(2026, 12, 15), "action", "on time"},
        {QDate(2025, 1, 31), "overdue", "Overdue in red: Overdue: due 1/31/2025"},
    };
    for (const auto& c : cases)
    {
        // No commit follows: the outline, the page and the model must all react to the date change
        // itself.
        Find<QDateEdit>("due")->setDate(c.due);
        EXPECT_EQ(Picture(QStringLiteral("a1")), QString::fromLatin1(c.picture))
            << c.due.toString().toStdString();
        EXPECT_EQ(SlipDue(), QString::fromLatin1(c.slip));
        EXPECT_EQ(A1().GetDue().day, c.due.day());
    }
    EXPECT_TRUE(Doc().IsModified());
}

TEST_F(Overdue, AMeetingLeftOpenPastMidnightMarksWhatFellDue)
{
    ClickNode(QStringLiteral("b1"));
    EXPECT_EQ(SlipDue(), QStringLiteral("on time"));
    // One minute past midnight on the 16th, which makes b1, due on the 15th, late by a day.
    DateTime night = Day(2026, 12, 16);
    night.minute = 1;
    clock.Set(night);
    // Restarts the timers that watch for a new day with one millisecond, so the test need not wait
    // for their usual interval.
    for (QTimer* watch : frame->findChildren<QTimer*>(QStringLiteral("dayWatch")))
        watch->start(1);
    // Keeps processing events until the picture matches or time runs out, as the timer fires only
    // from the event loop.
    QTRY_COMPARE(Picture(QStringLiteral("b1")), QStringLiteral("overdue"));
    QTRY_COMPARE(SlipDue(), QStringLiteral("Overdue in red: Overdue: due 12/15/2026"));
    // The passing of a day changes the marks but not the meeting, so there is nothing to save.
    EXPECT_FALSE(Doc().IsModified());
}
} // namespace quorvane
