/*
 * Works the New Meeting, Edit Lists and export font dialogs through their widgets, which are found
 * by object name. Dialogs that a test builds itself report to the fake user where they need one,
 * so messages and file choices are recorded and answered without a screen. The screen member runs
 * the real modal dialogs instead; such a call returns only when its dialog closes, so the handler
 * that will close it is queued with OnNextModal beforehand. Results are read from the dialogs'
 * answers and from the settings, which Cancel must leave as they were.
 */
#include "UiFixture.h"
#include "document/SettingNames.h"
#include "ui/dialogs/CEditListsDlg.h"
#include "ui/dialogs/CNewMeetingDlg.h"
#include "ui/dialogs/CQtUserInteraction.h"
#include "ui/dialogs/CRtfFontDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace quorvane
{
namespace
{
using Lines = std::vector<std::string>;

class Dialogs : public UiFixture
{
protected:
    // findChild matches both type and name, so a widget of another class counts as missing. The
    // check is an EXPECT because ASSERT cannot be used in a function that returns a value.
    template <class Widget> static Widget* Child(QWidget* dialog, const char* name)
    {
        auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << "no widget " << name;
        return widget;
    }
    // click() does nothing on a disabled button, so a test that relies on its effect also shows
    // that the button was enabled.
    static void Click(QWidget* dialog, const char* name) { Child<QPushButton>(dialog, name)->click(); }
    static void Tick(QWidget* dialog, const char* name, bool ticked)
    {
        Child<QCheckBox>(dialog, name)->setChecked(ticked);
    }

    // The texts of a list widget, in order.
    static QStringList Entries(QWidget* dialog, const char* name = "items")
    {
        QStringList texts;
        auto* list = Child<QListWidget>(dialog, name);
        for (int row = 0; row < list->count(); ++row)
            texts.append(list->item(row)->text());
        return texts;
    }
    // The tests compare the result with one entry or with none, so the order of several selected
    // entries does not matter.
    static QStringList Selected(QWidget* dialog, const char* name = "items")
    {
        QStringList texts;
        for (const QListWidgetItem* item : Child<QListWidget>(dialog, name)->selectedItems())
            texts.append(item->text());
        return texts;
    }

    // Takes the place of the fake user where a test wants the real dialog. Without a handler
    // queued first, the call would wait for a person.
    CQtUserInteraction screen{settings};
};

// ---- New Meeting ----------------------------------------------------------------------------------------

class NewMeetingDialog : public Dialogs
{
protected:
    // Only the two paths are set. The other answers keep their defaults, which the first test
    // below sees as both use boxes clear and the override box ticked.
    NewMeetingAnswers Initial() const
    {
        NewMeetingAnswers initial;
        initial.templatePath = "/templates/weekly.mtt";
        initial.rollOverPath = "/minutes/last.met";
        return initial;
    }

    // Collects the states in one map, so a single comparison also covers the controls that a tick
    // must leave alone.
    std::map<std::string, bool> Enabled(QWidget* dialog) const
    {
        std::map<std::string, bool> enabled;
        for (const char* name :
             {"templatePath", "browseTemplate", "rollOverPath", "browseRollOver", "overrideTemplate"})
            enabled[name] = Child<QWidget>(dialog, name)->isEnabled();
        return enabled;
    }
};

TEST_F(NewMeetingDialog, OpensWithBothBoxesClearAndEachBoxEnablesItsOwnControls)
{
    CNewMeetingDlg dialog(Initial(), settings, user, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "New Meeting");
    EXPECT_EQ(Child<QLineEdit>(&dialog, "templatePath")->text(), "/templates/weekly.mtt");
    EXPECT_EQ(Child<QLineEdit>(&dialog, "rollOverPath")->text(), "/minutes/last.met");
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "useTemplate")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "useRollOver")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "overrideTemplate")->isChecked());
    using Map = std::map<std::string, bool>;
    // The override box is ticked but cannot be changed yet: being checked and being enabled are
    // separate states.
    EXPECT_EQ(Enabled(&dialog), (Map{{"templatePath", false},
                                     {"browseTemplate", false},
                                     {"rollOverPath", false},
                                     {"browseRollOver", false},
                                     {"overrideTemplate", false}}));
    Tick(&dialog, "useTemplate", true);
    EXPECT_EQ(Enabled(&dialog), (Map{{"templatePath", true},
                                     {"browseTemplate", true},
                                     {"rollOverPath", false},
                                     {"browseRollOver", false},
                                     {"overrideTemplate", false}}));
    // The override box comes on with the roll-over box; ticking the template box above left it
    // disabled. Clearing the template box disables its two controls again.
    Tick(&dialog, "useRollOver", true);
    Tick(&dialog, "useTemplate", false);
    EXPECT_EQ(Enabled(&dialog), (Map{{"templatePath", false},
                                     {"browseTemplate", false},
                                     {"rollOverPath", true},
                                     {"browseRollOver", true},
                                     {"overrideTemplate", true}}));
}

TEST_F(NewMeetingDialog, BrowseStartsAtThePathTheDialogOpenedWithAndReplacesTheField)
{
    CNewMeetingDlg dialog(Initial(), settings, user, nullptr);
    Tick(&dialog, "useTemplate", true);
    Tick(&dialog, "useRollOver", true);
    // Typed text does not move the starting point: the first request below still carries
    // /templates/weekly.mtt.
    Child<QLineEdit>(&dialog, "templatePath")->setText("/typed/over.mtt");
    // The answers are used in order. The first replaces the template path; nullopt stands for a
    // chooser closed without a choice and leaves the roll-over path alone.
    user.fileNames = {"/chosen/board.mtt", std::nullopt};
    Click(&dialog, "browseTemplate");
    Click(&dialog, "browseRollOver");
    ASSERT_EQ(user.fileDialogs.size(), 2u);
    EXPECT_EQ(user.fileDialogs[0], NewMeetingAnswers::TemplateBrowseRequest("/templates/weekly.mtt"));
    EXPECT_EQ(user.fileDialogs[1], NewMeetingAnswers::RollOverBrowseRequest("/minutes/last.met"));
    EXPECT_EQ(Child<QLineEdit>(&dialog, "templatePath")->text(), "/chosen/board.mtt");
    EXPECT_EQ(Child<QLineEdit>(&dialog, "rollOverPath")->text(), "/minutes/last.met"); // cancelled
}

TEST_F(NewMeetingDialog, OkKeepsTheDialogOpenWhileAFileToBeUsedCannotBeOpened)
{
    // The last case uses this one file both as template and as roll-over.
    const std::string existing = WriteMeeting("last.met", *SampleMeeting());
    struct Case
    {
        const char* name;
        bool useTemplate;
        std::string templatePath;
        bool useRollOver;
        std::string rollOverPath;
        const char* message; // nullptr: the dialog closes
    };
    // A path matters only when its box is ticked and the path is not empty. The third case names
    // two missing files with clear boxes, the fourth ticks both boxes over empty paths, and both
    // close the dialog without a message.
    const Case cases[] = {
        {"missing template", true, PathOf("gone.mtt"), false, "", "The template file could not be opened"},
        {"missing roll-over", false, "", true, PathOf("gone.met"), "The roll over file could not be opened"},
        {"missing files that are not used", false, PathOf("gone.mtt"), false, PathOf("gone.met"), nullptr},
        {"ticked boxes with empty paths", true, "", true, "", nullptr},
        {"files that open", true, existing, true, existing, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        user.messages.clear();
        // Reset in each round, so the check after OK cannot pass on a value that an earlier case
        // stored. In the second and fourth cases an empty path has to replace "before".
        settings.Write(Settings::LAST_TEMPLATE, "before");
        CNewMeetingDlg dialog(Initial(), settings, user, nullptr);
        // Shown without a modal loop, so the click on OK returns here in either case and isVisible
        // tells whether the dialog closed.
        dialog.show();
        Tick(&dialog, "useTemplate", c.useTemplate);
        // setText works on a disabled field too, which lets a case give a path while its box stays
        // clear.
        Child<QLineEdit>(&dialog, "templatePath")->setText(QString::fromStdString(c.templatePath));
        Tick(&dialog, "useRollOver", c.useRollOver);
        Child<QLineEdit>(&dialog, "rollOverPath")->setText(QString::fromStdString(c.rollOverPath));
        // Not the default, so the last field of the expected answers shows that the box was really
        // read.
        Tick(&dialog, "overrideTemplate", false);
        Click(&dialog, "ok");
        // The template path is stored whether or not it is used or can be opened.
        EXPECT_EQ(settings.Read(Settings::LAST_TEMPLATE), c.templatePath);
        if (c.message != nullptr)
        {
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_EQ(user.messages.size(), 1u);
            // Compares the first line only. When the message has no line break, find returns npos
            // and substr takes the whole text.
            EXPECT_EQ(user.messages[0].text.substr(0, user.messages[0].text.find('\n')), c.message);
            EXPECT_EQ(user.messages[0].caption, "Error");
            EXPECT_EQ(user.messages[0].icon, MessageIcon::Warning);
            continue;
        }
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(user.messages.empty());
        // The fields stand in the order template path, roll-over path, use template, use
        // roll-over, override.
        const NewMeetingAnswers expected{c.templatePath, c.rollOverPath, c.useTemplate, c.useRollOver, false};
        EXPECT_EQ(dialog.Answers(), expected);
    }
}

TEST_F(NewMeetingDialog, CancelAnswersNothingAndStoresNothing)
{
    settings.Write(Settings::LAST_TEMPLATE, "/templates/weekly.mtt");
    // A copy of all the values, so a store under any name would show in the comparison.
    const auto before = settings.Values();
    OnNextModal(
        [](QWidget* dialog)
        {
            ASSERT_NE(qobject_cast<CNewMeetingDlg*>(dialog), nullptr);
            Tick(dialog, "useTemplate", true);
            Child<QLineEdit>(dialog, "templatePath")->setText("/elsewhere.mtt");
            Click(dialog, "cancel");
        });
    EXPECT_EQ(screen.AskNewMeeting(Initial()), std::nullopt);
    EXPECT_EQ(settings.Values(), before);

    // OK in an untouched dialog gives back what went in, including the paths whose boxes are
    // clear.
    OnNextModal([](QWidget* dialog) { Click(dialog, "ok"); });
    EXPECT_EQ(screen.AskNewMeeting(Initial()), Initial());
}

// ---- Edit Lists -----------------------------------------------------------------------------------------

class EditListsDialog : public Dialogs
{
protected:
    // The fifth list is not among the four that the dialog offers, so it has to come back from the
    // dialog as it was given.
    static PickLists Lists()
    {
        return {{"Weekly", "Board", "Review"}, {"Room 1"}, {"Budget"}, {"Follow Up"}, {"said: "}};
    }

    // Answers the text dialog that the button opens: types text and presses OK, or Cancel when there is none.
    void Answer(QWidget* dialog, const char* button, std::optional<QString> text, const char* caption)
    {
        // The expectations in the handler run only if a text dialog opens. Without this flag, a
        // button that did nothing would pass unnoticed.
        bool shown = false;
        OnNextModal(
            [&](QWidget* textDialog)
            {
                shown = true;
                ASSERT_NE(textDialog, nullptr);
                EXPECT_EQ(textDialog->windowTitle(), caption);
                auto* field = Child<QLineEdit>(textDialog, "text");
                if (text)
                    field->setText(*text);
                Click(textDialog, text ? "ok" : "cancel");
            });
        Click(dialog, button);
        EXPECT_TRUE(shown) << "no text dialog";
    }

    // The index follows the order of the box: 0 meeting titles, 1 meeting locations, 2 agenda
    // titles, 3 action titles.
    static void Choose(QWidget* dialog, int list) { Child<QComboBox>(dialog, "list")->setCurrentIndex(list); }
    // Making a row current also selects it in a list widget with the default single selection, and
    // the buttons need a selection.
    static void Select(QWidget* dialog, int row) { Child<QListWidget>(dialog, "items")->setCurrentRow(row); }
};

TEST_F(EditListsDialog, OpensOnTheMeetingTitlesWithTheFirstSelected)
{
    CEditListsDlg dialog(Lists(), user, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Edit Lists");
    auto* choice = Child<QComboBox>(&dialog, "list");
    QStringList lists;
    for (int i = 0; i < choice->count(); ++i)
        lists.append(choice->itemText(i));
    EXPECT_EQ(lists, QStringList({"Meeting Titles", "Meeting Locations", "Agenda Titles", "Action Titles"}));
    EXPECT_EQ(choice->currentIndex(), 0);
    EXPECT_EQ(Entries(&dialog), QStringList({"Weekly", "Board", "Review"}));
    EXPECT_EQ(Selected(&dialog), QStringList({"Weekly"}));
    // The new list appears with nothing selected, unlike the one shown at opening.
    Choose(&dialog, 3);
    EXPECT_EQ(Entries(&dialog), QStringList({"Follow Up"}));
    EXPECT_EQ(Selected(&dialog), QStringList());
}

TEST_F(EditListsDialog, EditsToTwoListsInOneVisitAreBothKept)
{
    CEditListsDlg dialog(Lists(), user, nullptr);
    Select(&dialog, 1);
    Click(&dialog, "delete");
    Choose(&dialog, 2);
    Answer(&dialog, "new", QStringLiteral("  Hiring; plans "), "New");
    Choose(&dialog, 1);
    Select(&dialog, 0);
    Answer(&dialog, "edit", QStringLiteral("Room 2"), "Edit");
    // Coming back to the first list must show it as edited, without "Board", and not as it was
    // passed in.
    Choose(&dialog, 0);
    EXPECT_EQ(Entries(&dialog), QStringList({"Weekly", "Review"}));

    // Starts from the original lists, so the comparison also proves that the action titles and the
    // fifth list were left alone.
    PickLists expected = Lists();
    expected.meetingTitles = {"Weekly", "Review"};
    expected.meetingLocations = {"Room 2"};
    expected.agendaTitles = {"Budget", "Hiring; plans "}; // leading blanks go, trailing ones and ";" stay
    EXPECT_EQ(dialog.Lists(), expected);
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(EditListsDialog, BlankOrCancelledTextsChangeNothing)
{
    CEditListsDlg dialog(Lists(), user, nullptr);
    Answer(&dialog, "new", QString(), "New");
    Answer(&dialog, "new", QStringLiteral(""), "New");
    // Blanks and a tab count as no text, just like an empty field.
    Answer(&dialog, "new", QStringLiteral(" \t "), "New");
    Select(&dialog, 1);
    Answer(&dialog, "edit", QStringLiteral("   "), "Edit");
    EXPECT_EQ(Entries(&dialog), QStringList({"Weekly", "Board", "Review"}));
    EXPECT_EQ(Selected(&dialog), QStringList()); // no entry is selected after Edit
    EXPECT_EQ(dialog.Lists(), Lists());
}

TEST_F(EditListsDialog, TheTextDialogShowsTheEntryToEdit)
{
    CEditListsDlg dialog(Lists(), user, nullptr);
    Select(&dialog, 2);
    // The handler reads the prompt and the field before it closes the dialog, which Answer does
    // not do.
    OnNextModal(
        [](QWidget* textDialog)
        {
            EXPECT_EQ(Child<QLabel>(textDialog, "prompt")->text(), "Modify Text:");
            EXPECT_EQ(Child<QLineEdit>(textDialog, "text")->text(), "Review");
            Click(textDialog, "cancel");
        });
    // Edit fills the field with the selected entry. New, further down, opens it empty although the
    // dialog is the same one.
    Click(&dialog, "edit");
    OnNextModal(
        [](QWidget* textDialog)
        {
            EXPECT_EQ(Child<QLabel>(textDialog, "prompt")->text(), "Enter Text:");
            EXPECT_EQ(Child<QLineEdit>(textDialog, "text")->text(), "");
            Click(textDialog, "cancel");
        });
    Click(&dialog, "new");
}

TEST_F(EditListsDialog, MovesKeepTheSelectionAndStopAtTheEnds)
{
    CEditListsDlg dialog(Lists(), user, nullptr);
    Click(&dialog, "up"); // the first entry: nothing happens, nothing is said
    EXPECT_EQ(Entries(&dialog), QStringList({"Weekly", "Board", "Review"}));
    // The second click moves "Weekly" again only because the selection travels with the entry: it
    // goes from row 0 to row 1 and then to row 2.
    Click(&dialog, "down");
    Click(&dialog, "down");
    EXPECT_EQ(Entries(&dialog), QStringList({"Board", "Review", "Weekly"}));
    EXPECT_EQ(Selected(&dialog), QStringList({"Weekly"}));
    Click(&dialog, "down"); // the last entry
    Click(&dialog, "up");
    EXPECT_EQ(Entries(&dialog), QStringList({"Board", "Weekly", "Review"}));
    EXPECT_EQ(Selected(&dialog), QStringList({"Weekly"}));
    EXPECT_EQ(dialog.Lists().meetingTitles, (Lines{"Board", "Weekly", "Review"}));
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(EditListsDialog, ButtonsThatNeedAnEntryAskForOne)
{
    CEditListsDlg dialog(Lists(), user, nullptr);
    Choose(&dialog, 0);
    // Clears the selection but not the current row. A button that went by the current row would
    // still find "Weekly" and change it.
    Child<QListWidget>(&dialog, "items")->clearSelection();
    for (const char* button : {"edit", "delete", "up", "down"})
        Click(&dialog, button);
    std::vector<std::string> captions;
    for (const FakeUser::Message& message : user.messages)
    {
        EXPECT_EQ(message.text, "Select an item in the list first");
        captions.push_back(message.caption);
    }
    // Up and down share one caption, so it appears twice, in the order of the clicks.
    EXPECT_EQ(captions, (Lines{"Before Editing", "Before Deleting", "Before Moving", "Before Moving"}));
    EXPECT_EQ(dialog.Lists(), Lists());
}

// The Customize command through the real dialog: OK stores every list, Cancel nothing.
TEST_F(EditListsDialog, CustomizeStoresOnOkOnly)
{
    // The document gets the real screen here, so OnCustomize opens the dialog itself and the
    // handlers below have to close it.
    CVexdalDoc document(settings, screen, *this);
    const auto before = settings.Values();
    // Deletes an entry before pressing Cancel, so there is a change to be thrown away.
    OnNextModal(
        [this](QWidget* dialog)
        {
            Select(dialog, 0);
            Click(dialog, "delete");
            Click(dialog, "cancel");
        });
    document.OnCustomize();
    EXPECT_EQ(settings.Values(), before);
    EXPECT_EQ(document.GetPickLists().meetingTitles, (Lines{"Weekly Meeting", "Project Status Meeting"}));

    OnNextModal(
        [this](QWidget* dialog)
        {
            Select(dialog, 0);
            Click(dialog, "delete");
            // A second list is changed in the same visit, to show that OK stores more than the
            // list in view. Its first entry is also its last one, so the stored value becomes an
            // empty string.
            Choose(dialog, 3);
            Select(dialog, 0);
            Click(dialog, "delete");
            Click(dialog, "ok");
        });
    document.OnCustomize();
    EXPECT_EQ(settings.Read(Settings::MEETING_TITLES), "Project Status Meeting");
    EXPECT_EQ(settings.Read(Settings::ACTION_TITLES), "");
    // The stock texts are stored as well, though the dialog does not offer them. Entries are
    // joined with semicolons and keep their trailing blanks.
    EXPECT_EQ(settings.Read(Settings::STOCK_TEXT), "said: ;moved that: ;seconded: ");
}

// ---- Export font ----------------------------------------------------------------------------------------

class FontDialog : public Dialogs
{
protected:
    // Sets the two fields these tests are about and leaves the others at their defaults.
    static ExportFont Font(const std::string& face, std::int32_t charSet)
    {
        ExportFont font;
        font.faceName = face;
        font.charSet = charSet;
        return font;
    }
};

TEST_F(FontDialog, ListsTheInstalledFacesSortedAndSelectsTheFontsFaceWhateverItsCase)
{
    const QStringList faces = CRtfFontDlg::InstalledFaces();
    ASSERT_FALSE(faces.isEmpty());
    // Strictly less, so the list is sorted and also holds no two faces that differ only in case.
    for (qsizetype i = 1; i < faces.size(); ++i)
        EXPECT_LT(faces[i - 1].compare(faces[i], Qt::CaseInsensitive), 0) << faces[i].toStdString();
    // Taken from the middle: where two or more faces are installed this is not the first, so a
    // dialog that simply selected its first row would fail.
    const QString face = faces[faces.size() / 2];

    // The name goes in as upper case, and the entry with the installed spelling must be found.
    CRtfFontDlg dialog(Font(face.toUpper().toStdString(), 0), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Font Selection");
    EXPECT_EQ(Entries(&dialog, "faces"), faces);
    EXPECT_EQ(Selected(&dialog, "faces"), QStringList({face}));
}

TEST_F(FontDialog, OkStoresTheChosenFaceWithCharacterSetOne)
{
    const QStringList faces = CRtfFontDlg::InstalledFaces();
    CRtfFontDlg dialog(Font("Tahoma", 0), nullptr);
    Child<QListWidget>(&dialog, "faces")->setCurrentRow(0);
    Click(&dialog, "ok");
    // Character set 0 went in and 1 comes out together with the chosen face.
    EXPECT_EQ(dialog.Font(), Font(faces[0].toStdString(), 1));
}

TEST_F(FontDialog, AFaceThatIsGoneLeavesNoSelectionAndOkKeepsTheFont)
{
    // The set is 0 here too. With no face selected OK must leave it at 0, so the change to 1
    // belongs to choosing a face and not to pressing OK.
    const ExportFont gone = Font("No Such Face Anywhere", 0);
    CRtfFontDlg dialog(gone, nullptr);
    EXPECT_EQ(Selected(&dialog, "faces"), QStringList());
    Click(&dialog, "ok");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Font(), gone);
}

// The export font command through the real dialog: OK stores the face and character set 1, Cancel nothing.
TEST_F(FontDialog, ExportFontCommandStoresOnOkOnly)
{
    const QString face = CRtfFontDlg::InstalledFaces().constLast();
    // Starts at 0 so that the 1 stored by OK can be told from the value before.
    settings.Write(Settings::RTF_FONT_SET, 0);
    CVexdalDoc document(settings, screen, *this);
    const auto before = settings.Values();
    // The handler runs after this lambda has returned, so it copies the button name. The face is a
    // local of the test and is still alive then, so a reference will do.
    const auto choose = [&face](const char* button)
    {
        OnNextModal(
            [&face, button](QWidget* dialog)
            {
                auto* list = Child<QListWidget>(dialog, "faces");
                list->setCurrentItem(list->findItems(face, Qt::MatchExactly).value(0));
                Click(dialog, button);
            });
    };
    // Cancel comes first, while the settings still hold their starting values. A face is chosen in
    // this round too, so there is something to discard.
    choose("cancel");
    document.OnExportFont();
    EXPECT_EQ(settings.Values(), before);
    EXPECT_EQ(document.GetExportFont(), Font("Tahoma", 0));

    choose("ok");
    document.OnExportFont();
    EXPECT_EQ(settings.Read(Settings::RTF_FONT), face.toStdString());
    EXPECT_EQ(settings.Read(Settings::RTF_FONT_SET), 1);
    EXPECT_EQ(document.GetExportFont(), Font(face.toStdString(), 1));
}
} // namespace
} // namespace quorvane
