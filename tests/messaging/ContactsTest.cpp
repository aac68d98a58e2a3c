#include "MessagingFixture.h"
#include "messaging/CContactFilter.h"
#include "messaging/CVCardReader.h"

#include <gmock/gmock.h>

using quorvane::ContactCard;
using quorvane::CVCardReader;
using quorvane::DispatchValue;
using testing::ElementsAre;

namespace
{
const std::string DATA = QUORVANE_TEST_DATA "/messaging/";

std::vector<ContactCard> ReadFixture(const std::string& name)
{
    return CVCardReader::Read(MessagingFixture::ReadFile(DATA + name));
}

TEST(VCardReader, ReadsEachVersionsDialect)
{
    const std::vector<ContactCard> v21 = ReadFixture("dialect-2.1.vcf");
    ASSERT_EQ(v21.size(), 1u);
    // Quoted-printable with a soft line break, in Latin-1.
    EXPECT_EQ(v21[0].Get("FullName"), "J\xc3\xbcrgen M\xc3\xbcller");
    EXPECT_EQ(v21[0].Get("LastName"), "M\xc3\xbcller");
    EXPECT_EQ(v21[0].Get("BusinessTelephoneNumber"), "+49 30 1234");
    EXPECT_EQ(v21[0].Get("BusinessFaxNumber"), "+49 30 1235");
    EXPECT_EQ(v21[0].Get("MobileTelephoneNumber"), "+49 170 1");
    EXPECT_EQ(v21[0].Get("Email1Address"), "juergen@example.de");

    const std::vector<ContactCard> v30 = ReadFixture("dialect-3.0.vcf");
    ASSERT_EQ(v30.size(), 2u);
    EXPECT_EQ(v30[0].Get("FullName"), "Smith, Anna");
    EXPECT_EQ(v30[0].Get("FirstName"), "Anna");
    // The preferred address first.
    EXPECT_EQ(v30[0].Get("Email1Address"), "anna@example.com");
    EXPECT_EQ(v30[0].Get("Email2Address"), "anna.work@example.com");
    EXPECT_EQ(v30[0].Get("BusinessTelephoneNumber"), "555 0100");
    EXPECT_EQ(v30[0].Get("Business2TelephoneNumber"), "555 0101");
    EXPECT_EQ(v30[0].Get("HomeTelephoneNumber"), "555 0200");
    EXPECT_EQ(v30[0].Get("CarTelephoneNumber"), "555 0300");
    EXPECT_EQ(v30[0].Get("PagerNumber"), "555 0400");
    EXPECT_EQ(v30[0].Get("HomeFaxNumber"), "555 0500");
    EXPECT_EQ(v30[1].Get("FullName"), "Bob SMITH") << "a folded line";

    const std::vector<ContactCard> v40 = ReadFixture("dialect-4.0.vcf");
    ASSERT_EQ(v40.size(), 1u);
    EXPECT_EQ(v40[0].Get("FullName"), "Chlo\xc3\xa9 Martin");
    EXPECT_EQ(v40[0].Get("Email1Address"), "chloe@example.fr");
    EXPECT_EQ(v40[0].Get("MobileTelephoneNumber"), "+33-6-1234");
    EXPECT_EQ(v40[0].Get("BusinessTelephoneNumber"), "+33-1-5678");
}

TEST(VCardReader, SkipsMalformedCardsAndKeepsTheRest)
{
    std::vector<std::string> names;
    for (const ContactCard& card : ReadFixture("malformed.vcf"))
        names.push_back(card.Get("FullName"));
    EXPECT_THAT(names, ElementsAre("Good Card"));
    for (const char* text : {"", "\r\n", "BEGIN:VCARD", "END:VCARD\r\n", "BEGIN:VCARD\r\nFN:\\", ":\n;;:\n"})
        EXPECT_TRUE(CVCardReader::Read(text).empty()) << text;
}

TEST(ContactFilter, ComparesTheNamedPropertiesWithoutCase)
{
    ContactCard card;
    card.properties = {{"FullName", "Anna Smith"}, {"FirstName", "Anna"}, {"LastName", "Smith"}};
    const struct
    {
        const char* filter;
        bool matches;
    } cases[] = {{"[FullName] = \"anna smith\"", true},
                 {"[FullName] = \"anna\"", false},
                 {"[LastName] = \"smith\" or [FirstName] = \"smith\" or [FullName] = \"smith\"", true},
                 {"[LastName] = \"anna\" or [FirstName] = \"anna\" or [FullName] = \"anna\"", true},
                 {"[LastName] = \"jo\" or [FirstName] = \"jo\" or [FullName] = \"jo\"", false},
                 {"[Email1Address] = \"\"", true}};
    for (const auto& c : cases)
    {
        const auto filter = quorvane::CContactFilter::Parse(c.filter);
        ASSERT_TRUE(filter) << c.filter;
        EXPECT_EQ(filter.Value().Matches(card), c.matches) << c.filter;
    }
    // A typed name may hold quotes of its own.
    card.properties["FullName"] = "Anna \"Annie\" Smith";
    const auto quoted = quorvane::CContactFilter::Parse("[FullName] = \"anna \"annie\" smith\"");
    ASSERT_TRUE(quoted);
    EXPECT_TRUE(quoted.Value().Matches(card));
    for (const char* broken :
         {"", "FullName = \"a\"", "[FullName] \"a\"", "[FullName] = \"a", "[FullName] = \"a\" and"})
        EXPECT_FALSE(quorvane::CContactFilter::Parse(broken)) << broken;
}

class ContactsFolder : public MessagingFixture
{
protected:
    // Finds through the automation object as the contacts chooser does; the full names found.
    std::vector<std::string> Find(COutlookAutomation& automation, const std::string& filter)
    {
        std::vector<std::string> names;
        DispatchValue item;
        int failed =
            automation.CallIDispatch(automation.GetContactItems().get(), "Find", COutlookAutomation::ARG_TEXT,
                                     0, filter, item, quorvane::CallKind::Method);
        while (failed == 0 && quorvane::ObjectOf(item))
        {
            DispatchValue name;
            EXPECT_EQ(automation.CallIDispatch(quorvane::ObjectOf(item).get(), "FullName",
                                               COutlookAutomation::ARG_NONE, 0, {}, name,
                                               quorvane::CallKind::PropertyGet),
                      0);
            names.push_back(std::get<std::string>(name));
            failed = automation.CallIDispatch(automation.GetContactItems().get(), "FindNext",
                                              COutlookAutomation::ARG_NONE, 0, {}, item,
                                              quorvane::CallKind::Method);
        }
        return names;
    }
};

TEST_F(ContactsFolder, FindsCardsOfTheFolderAndItsAddressBooks)
{
    std::filesystem::copy_file(DATA + "dialect-3.0.vcf", scratch / "contacts" / "a.vcf");
    std::filesystem::create_directories(scratch / "contacts" / "work");
    std::filesystem::copy_file(DATA + "dialect-4.0.vcf", scratch / "contacts" / "work" / "b.vcf");
    std::filesystem::copy_file(DATA + "malformed.vcf", scratch / "contacts" / "work" / "c.vcf");
    COutlookAutomation automation(Services());
    ASSERT_TRUE(automation.IsAvailable());

    EXPECT_THAT(
        Find(automation, "[LastName] = \"smith\" or [FirstName] = \"smith\" or [FullName] = \"smith\""),
        ElementsAre("Smith, Anna", "Bob SMITH"));
    EXPECT_THAT(Find(automation, "[FullName] = \"chlo\xc3\xa9 martin\""), ElementsAre("Chlo\xc3\xa9 Martin"));
    EXPECT_THAT(Find(automation, "[FullName] = \"good card\""), ElementsAre("Good Card"));
    EXPECT_TRUE(Find(automation, "[FullName] = \"nobody\"").empty());

    // An internal directory path stays as it is; the chooser marks it.
    DispatchValue item, address;
    ASSERT_EQ(automation.CallIDispatch(automation.GetContactItems().get(), "Find",
                                       COutlookAutomation::ARG_TEXT, 0, "[FirstName] = \"bob\"", item,
                                       quorvane::CallKind::Method),
              0);
    ASSERT_EQ(automation.CallIDispatch(quorvane::ObjectOf(item).get(), "Email1Address",
                                       COutlookAutomation::ARG_NONE, 0, {}, address,
                                       quorvane::CallKind::PropertyGet),
              0);
    EXPECT_EQ(std::get<std::string>(address), "/o=Org/ou=Site/cn=Recipients/cn=bsmith");
}

TEST_F(ContactsFolder, AMissingFolderHasNoContacts)
{
    settings.Write(quorvane::Settings::CONTACTS_FOLDER, (scratch / "none").string());
    COutlookAutomation automation(Services());
    ASSERT_TRUE(automation.IsAvailable());
    EXPECT_TRUE(Find(automation, "[FullName] = \"a\"").empty());
}
} // namespace
