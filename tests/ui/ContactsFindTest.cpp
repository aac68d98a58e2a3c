#include "UiFixture.h"
#include "messaging/CBridgeApplication.h"
#include "messaging/COutlookAutomation.h"
#include "messaging/MessagingSettings.h"
#include "ui/dialogs/CChooseContactsDlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>

namespace
{
// The contacts chooser with the calendar bridge over a vCard folder behind it.
class ContactsFind : public UiFixture
{
protected:
    std::vector<quorvane::Attendee> attendees{{"Smith, Anna", "anna@example.com ", 1}};
    std::unique_ptr<CChooseContactsDlg> dialog;

    void SetUp() override
    {
        std::filesystem::create_directory(PathOf("contacts"));
        std::filesystem::copy_file(QUORVANE_TEST_DATA "/messaging/dialect-3.0.vcf", PathOf("contacts/a.vcf"));
        settings.Write(quorvane::Settings::CONTACTS_FOLDER, PathOf("contacts"));
    }
    void TearDown() override
    {
        dialog.reset();
        quorvane::SetAutomationServices(nullptr);
    }

    void Open()
    {
        const quorvane::AutomationServices services{settings, user, *this, [this] {
                                                        return quorvane::CBridgeApplication::Start(
                                                            quorvane::CMessagingConfig::Read(settings));
                                                    }};
        quorvane::SetAutomationServices(&services);
        dialog = std::make_unique<CChooseContactsDlg>(user, attendees, nullptr);
        dialog->show();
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
        Box("name")->setEditText(name);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("find")), Qt::LeftButton);
    }
};

TEST_F(ContactsFind, FindOffersTheNamesAndTheFirstMatchsAddresses)
{
    Open();
    EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("prompt"))->text(),
              QStringLiteral("Enter (partial) Contacts Name and tap Find:"));
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("find"))->isVisible());

    FindName(QStringLiteral("SMITH"));
    EXPECT_EQ(Items(Box("name")), (QStringList{QStringLiteral("Bob SMITH"), QStringLiteral("Smith, Anna")}));
    EXPECT_EQ(Box("name")->currentText(), QStringLiteral("Bob SMITH"));
    // The choices are the first contact found's, whichever name the sorted box shows first.
    EXPECT_EQ(Box("contact")->itemText(0), QStringLiteral("anna@example.com "));
    EXPECT_EQ(Box("contact")->currentText(), QStringLiteral("anna@example.com "));
    EXPECT_EQ(Box("contact")->itemText(2), QStringLiteral("555 0100  (w)"));
    EXPECT_TRUE(user.messages.empty());

    FindName(QStringLiteral("nobody"));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "No match was found");
    EXPECT_EQ(user.messages[0].caption, "Notice");
    EXPECT_EQ(Box("contact")->count(), 0);
}

TEST_F(ContactsFind, ClickingARowOffersItsAddressesAndShowsTheRow)
{
    Open();
    auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("attendees"));
    const QRect rect = list->visualItemRect(list->topLevelItem(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(Box("name")->currentText(), QStringLiteral("Smith, Anna"));
    EXPECT_EQ(Box("contact")->currentText(), QStringLiteral("anna@example.com "));
    EXPECT_EQ(Items(Box("contact")).size(), 8);
}

TEST_F(ContactsFind, AnAddressBookThatCannotBeReachedIsToldAtOpening)
{
    settings.Write(quorvane::Settings::LDAP_URI, "ldap://127.0.0.1:1");
    Open();
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "Logon Failed");
    EXPECT_EQ(user.messages[0].caption, "Quorvane");
    // The contacts folder still serves.
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("find"))->isVisible());
}
} // namespace
