/*
 * Checks how the Qt user interaction turns its requests into message boxes, file dialogs and
 * cursors, and how it turns the user's clicks back into answers. The calls under test block until
 * their dialog closes, so each dialog test first queues its checks with OnNextModal and only then
 * makes the call. The queued function runs inside the dialog's event loop, inspects the dialog and
 * closes it, and the value the call returns is compared last. The program itself is not started
 * here; the fixture's settings and scratch folder are enough.
 */
#include "UiFixture.h"
#include "document/CFileDialogs.h"
#include "ui/dialogs/CQtUserInteraction.h"
#include "ui/dialogs/FileFilters.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace quorvane
{
class UserInteraction : public UiFixture
{
protected:
    // Holds on to the settings of the base fixture, which are built before it and destroyed after
    // it.
    CQtUserInteraction screen{settings};
};

TEST_F(UserInteraction, FiltersBecomeQtNameFilters)
{
    EXPECT_EQ(quorvane::QtNameFilters(CFileDialogs::Open("").filter),
              QStringList({"Meeting Files (*.met)", "Template Files (*.mtt)", "All Files (*)"}));
    EXPECT_EQ(quorvane::QtNameFilters(CFileDialogs::ExportRtf("", "").filter),
              QStringList({"Rich Text Format (*.rtf)", "All Files (*)"}));
    // Labels and patterns alternate between bars: the semicolon between two patterns becomes a
    // space, and the closing double bar adds no empty entry.
    EXPECT_EQ(quorvane::QtNameFilters("Meetings|*.met;*.pmt||"), QStringList({"Meetings (*.met *.pmt)"}));
    EXPECT_EQ(quorvane::QtNameFilters(""), QStringList());
    // A label without a pattern is kept with empty parentheses instead of being dropped.
    EXPECT_EQ(quorvane::QtNameFilters("Dangling|"), QStringList({"Dangling ()"}));
}

TEST_F(UserInteraction, MessageBoxesShowTextCaptionIconAndButtons)
{
    struct Case
    {
        MessageIcon icon;
        IUserInteraction::Buttons buttons;
        QMessageBox::Icon qtIcon;
        QMessageBox::StandardButtons qtButtons;
        // The button clicked in the box; answer is what ShowMessage must then return. The four
        // cases press Ok, No, Cancel and Yes once each, so two swapped answers would show up.
        QMessageBox::StandardButton press;
        IUserInteraction::Answer answer;
    };
    using B = IUserInteraction::Buttons;
    using A = IUserInteraction::Answer;
    const Case cases[] = {
        {MessageIcon::Warning, B::Ok, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok, A::Ok},
        {MessageIcon::Question, B::YesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::No, A::No},
        {MessageIcon::Information, B::YesNoCancel, QMessageBox::Information,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel, A::Cancel},
        {MessageIcon::Error, B::YesNoCancel, QMessageBox::Critical,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, A::Yes},
    };
    for (const Case& c : cases)
    {
        // Queued before ShowMessage, which does not return while the box is open. Capturing the
        // case by reference works because the function runs during that call, within the same pass
        // of the loop.
        OnNextModal(
            [&c](QWidget* widget)
            {
                auto* box = qobject_cast<QMessageBox*>(widget);
                ASSERT_NE(box, nullptr);
                // The two spaces before the file name must arrive unchanged.
                EXPECT_EQ(box->text(), QStringLiteral("Save changes to  weekly.met?"));
                EXPECT_EQ(box->windowTitle(), QStringLiteral("Please Confirm"));
                EXPECT_EQ(box->icon(), c.qtIcon);
                EXPECT_EQ(box->standardButtons(), c.qtButtons);
                // The click closes the box and so lets ShowMessage return.
                box->button(c.press)->click();
            });
        EXPECT_EQ(screen.ShowMessage("Save changes to  weekly.met?", "Please Confirm", c.icon, c.buttons),
                  c.answer);
    }
}

TEST_F(UserInteraction, QuestionsWithTheProgramsOwnButtonsTakeEnterAndEscWhereTheyAreTold)
{
    const std::vector<std::string> buttons = {"&Reload", "&Keep This Version"};
    // Both positions are tried, so a default button fixed to the first or the last place would
    // fail one of the passes.
    for (const std::size_t preferred : {std::size_t(0), std::size_t(1)})
    {
        OnNextModal(
            [preferred](QWidget* widget)
            {
                auto* box = qobject_cast<QMessageBox*>(widget);
                ASSERT_NE(box, nullptr);
                ASSERT_NE(box->defaultButton(), nullptr);
                EXPECT_EQ(box->defaultButton()->text(),
                          preferred == 0 ? QStringLiteral("&Reload") : QStringLiteral("&Keep This Version"));
                // Esc belongs to the last button in both passes, whichever one is preferred.
                EXPECT_EQ(box->escapeButton()->text(), QStringLiteral("&Keep This Version"));
                // Clicking the default button must return its index in the list: 0 for "&Reload",
                // 1 for "&Keep This Version".
                box->defaultButton()->click();
            });
        EXPECT_EQ(
            screen.Choose("weekly.met was changed.", "Quorvane", MessageIcon::Question, buttons, preferred),
            preferred);
    }
}

TEST_F(UserInteraction, FileDialogsCarryTheRequest)
{
    // The path has no extension on purpose: the default suffix "met" has to turn "Minutes" into
    // the "Minutes.met" expected below.
    FileDialogRequest request{FileDialogRequest::Kind::Save, "met", PathOf("Minutes"),
                              CFileDialogs::Open("").filter};
    request.overwritePrompt = true;
    OnNextModal(
        [this](QWidget* widget)
        {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("met"));
            EXPECT_EQ(dialog->nameFilters().value(1), QStringLiteral("Template Files (*.mtt)"));
            // Qt's option is the negative of the request's flag, so overwritePrompt set to true
            // must leave it off.
            EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
            EXPECT_EQ(dialog->directory().absolutePath(), QString::fromStdString(m_scratch.Path().string()));
            // QFileDialog::accept is protected, so it is called by name through the meta object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
    const std::optional<std::string> chosen = screen.AskFileName(request);
    EXPECT_EQ(chosen, PathOf("Minutes.met"));

    // The rest of the request stays as it was; only the kind changes, and this time the dialog is
    // cancelled, which must give no name at all.
    request.kind = FileDialogRequest::Kind::Open;
    OnNextModal(
        [](QWidget* widget)
        {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
            dialog->reject();
        });
    EXPECT_EQ(screen.AskFileName(request), std::nullopt);
}

TEST_F(UserInteraction, WaitCursorsNest)
{
    screen.BeginWaitCursor();
    screen.BeginWaitCursor();
    // One end for two begins must leave the wait cursor in place; only the second end removes it.
    screen.EndWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    screen.EndWaitCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
} // namespace quorvane
