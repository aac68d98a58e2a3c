/*
 * Drives the contacts chooser over calendar services that search a folder of vCards. SetUp copies
 * one vCard file and names its folder in the settings; Open then installs the services and shows
 * the dialog, so the tests put their extra files and settings in place before they call it. After
 * that they work the dialog's own widgets and compare its boxes, the attendee list, the messages
 * the fake user recorded and the parent window's status bar.
 */
#include "UiFixture.h"
#include "calendar/CCalendarService.h"
#include "calendar/COutlookAutomation.h"
#include "contacts/CVCardReader.h"
#include "messaging/MessagingSettings.h"
#include "ui/dialogs/CChooseContactsDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

namespace quorvane
{
namespace
{
// The contacts chooser with the calendar bridge over a vCard folder behind it.
class ContactsFind : public UiFixture
{
protected:
    // The address ends in a blank, and the tests expect it back from the contact box with that
    // blank kept.
    std::vector<Attendee> attendees{{"Smith, Anna", "anna@example.com ", 1}};
    std::unique_ptr<CChooseContactsDlg> dialog;

    void SetUp() override
    {
        std::filesystem::create_directory(PathOf("contacts"));
        std::filesystem::copy_file(QUORVANE_TEST_DATA "/messaging/dialect-3.0.vcf", PathOf("contacts/a.vcf"));
        settings.Write(Settings::CONTACTS_FOLDER, PathOf("contacts"));
    }
    void TearDown() override
    {
        // The fixture's members are destroyed only after TearDown, so without this reset the
        // dialog would still exist when the services are withdrawn.
        dialog.reset();
        quorvane::SetAutomationServices(nullptr);
    }

    void Open(QWidget* parent = nullptr)
    {
        // The factory reads the messaging configuration when it is called, so it sees the settings
        // as they are at that moment.
        const AutomationServices services{
            settings, user, *this,
            [this] { return std::make_unique<CCalendarService>(CMessagingConfig::Read(settings)); }};
        quorvane::SetAutomationServices(&services);
        dialog = std::make_unique<CChooseContactsDlg>(user, attendees, parent);
        dialog->show();
        // A failed ASSERT returns from this helper only, and it compiles only in a function that
        // returns void.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    }

    QComboBox* Box(const char* name) { return dialog->findChild<QComboBox*>(QString::fromLatin1(name)); }
    static QStringList Items(QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        return items;
    }
    void FindName(const QString& name)
    {
        // Replaces whatever an earlier search left in the box.
        Box("name")->setEditText(name);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("find")), Qt::LeftButton);
    }
};

TEST_F(ContactsFind, FindShowsANameWithItsOwnAddresses)
{
    Open();
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("prompt"))->text(),
              QStringLiteral("Enter (partial) Contacts Name and tap Find:"));
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("find"))->isVisible());

    // One search text finds "Bob SMITH" and "Smith, Anna", so case does not matter and the match
    // may lie at either end of the name.
    FindName(QStringLiteral("SMITH"));
    EXPECT_EQ(Items(Box("name")), (QStringList{QStringLiteral("Bob SMITH"), QStringLiteral("Smith, Anna")}));
    // The name shown first and the address shown are the same person's, so Add stores one person.
    EXPECT_EQ(Box("name")->currentText(), QStringLiteral("Bob SMITH"));
    EXPECT_EQ(Items(Box("contact")),
              QStringList{QStringLiteral("EX:/o=Org/ou=Site/cn=Recipients/cn=bsmith ")});
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("add")), Qt::LeftButton);
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("attendees"));
    // The added person becomes row 0, ahead of the attendee the dialog opened with.
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("Bob SMITH"));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("EX:/o=Org/ou=Site/cn=Recipients/cn=bsmith "));
    // Picking the other name offers that person's addresses.
    Box("name")->setCurrentIndex(1);
    // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it.
    emit Box("name")->activated(1);
    EXPECT_EQ(Box("name")->currentText(), QStringLiteral("Smith, Anna"));
    EXPECT_EQ(Box("contact")->currentText(), QStringLiteral("anna@example.com "));
    EXPECT_EQ(Box("contact")->itemText(2), QStringLiteral("555 0100  (w)"));
    EXPECT_TRUE(user.messages.empty());

    FindName(QStringLiteral("nobody"));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "No match was found");
    EXPECT_EQ(user.messages[0].caption, "Notice");
    // A search without a match also clears the addresses of the person shown before.
    EXPECT_EQ(Box("contact")->count(), 0);
}

TEST_F(ContactsFind, ClickingARowOffersItsAddressesAndShowsTheRow)
{
    Open();
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("attendees"));
    // The rectangle is in viewport coordinates, and the viewport is the widget that takes an item
    // view's mouse events.
    const QRect rect = list->visualItemRect(list->topLevelItem(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(Box("name")->currentText(), QStringLiteral("Smith, Anna"));
    EXPECT_EQ(Box("contact")->currentText(), QStringLiteral("anna@example.com "));
    // The row holds one address, yet the box offers all eight entries of that contact.
    EXPECT_EQ(Items(Box("contact")).size(), 8);
}

TEST_F(ContactsFind, AContactsFileThatCannotBeReadIsNamedOnceInTheStatusBar)
{
    const std::string huge = PathOf("contacts/huge.vcf");
    std::ofstream(huge).close();
    // One byte over the limit. Extending an empty file spares the test from writing 256 MB itself.
    std::filesystem::resize_file(huge, CVCardReader::MAX_FILE_SIZE + 1);
    QMainWindow frameWindow;
    Open(&frameWindow);
    FindName(QStringLiteral("anna"));
    EXPECT_EQ(
        frameWindow.statusBar()->currentMessage(),
        QString::fromStdString("The contacts file " + huge + " cannot be read. It is larger than 256 MB."));
    EXPECT_EQ(Box("contact")->currentText(), QStringLiteral("anna@example.com ")) << "the other files serve";
    // Cleared so that a second report of the same file would show after the next search.
    frameWindow.statusBar()->clearMessage();
    FindName(QStringLiteral("anna"));
    EXPECT_TRUE(frameWindow.statusBar()->currentMessage().isEmpty());
    dialog.reset(); // before the window that owns it
}

TEST_F(ContactsFind, AnAddressBookThatCannotBeReachedIsToldAtOpening)
{
    // Port 1 on the local machine normally has no listener, so the connection is refused without
    // any network.
    settings.Write(Settings::LDAP_URI, "ldap://127.0.0.1:1");
    Open();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(
        user.messages[0].text,
        "Logon Failed\nThe directory ldap://127.0.0.1:1 could not be reached. Can't contact LDAP server.");
    EXPECT_EQ(user.messages[0].caption, "Quorvane");
    // The contacts folder still serves.
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("find"))->isVisible());
}
} // namespace
} // namespace quorvane
