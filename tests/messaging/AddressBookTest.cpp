/*
 * Runs name look-ups against several kinds of address book and checks what the user is offered,
 * asked and told. The LDAP tests start a slapd with a small directory and are skipped where it is
 * not installed; a scripted book supplies failures on demand, and a folder of vCards serves as a
 * third source. Look-ups through a book go by way of the fixture's Search, which hands over the
 * fake user and a recording picker, so a test can compare the result with the messages and the
 * questions it caused. The LDAP and vCard books are connected before they are searched. The last
 * test takes the other route, through the contacts folder of the automation object.
 */
#include "MessagingFixture.h"
#include "SilentListener.h"
#include "SlapdServer.h"
#include "contacts/CLdapAddressBook.h"
#include "contacts/CVCardAddressBook.h"
#include "contacts/ContactSearch.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

// libldap 2.5 loses the reply buffer it was reading when a server drops a connection that still owes the
// answer to an abandoned search (the stalled search below). The leak checker is told to expect that one
// buffer; a reply we forget to free is still reported, since the message itself is allocated elsewhere.
// Finding those frames needs the slow unwinder: libldap is built without frame pointers.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

// The leak checker's runtime finds this function by its plain name, so it needs C linkage and this
// exact spelling. Each line of the text is one pattern, matched against the frames of the stack
// that allocated the leaked block.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:ldap_alloc_ber_with_options\nleak:ber_get_next\n";
}

namespace quorvane
{
namespace
{
// Each entry serves a case: two people share the surname Smith so that one search has several
// matches, Anna has two addresses and two numbers, the name of Star holds characters with a
// meaning in LDAP filters, and Board is a group instead of a person. The blank lines separate the
// entries and must stay.
const char* const DIRECTORY = R"(dn: dc=example,dc=org
objectClass: dcObject
objectClass: organization
dc: example
o: Example

dn: cn=Anna Smith,dc=example,dc=org
objectClass: inetOrgPerson
cn: Anna Smith
sn: Smith
givenName: Anna
mail: anna@example.org
mail: anna.smith@example.org
telephoneNumber: 555 0100
mobile: 555 0111

dn: cn=Bob Smith,dc=example,dc=org
objectClass: inetOrgPerson
cn: Bob Smith
sn: Smith
mail: bob@example.org

dn: cn=Star (*) Person,dc=example,dc=org
objectClass: inetOrgPerson
cn: Star (*) Person
sn: Person
facsimileTelephoneNumber: 555 0199

dn: cn=Board,dc=example,dc=org
objectClass: groupOfNames
cn: Board
member: cn=Anna Smith,dc=example,dc=org
)";

// Shares one fake user and one scripted picker among the look-ups of a test. Both only add to
// their records, so the expectations at the end of a test cover all its searches, in the order
// they ran.
class AddressBook : public MessagingFixture
{
protected:
    // One element for each time the picker was called, so its size also tells how often the user
    // was asked.
    std::vector<std::vector<std::string>> pickedFrom;
    std::vector<bool> pickedWithMore;
    // The answer the picker gives: a zero-based index into the names offered, or empty for a user
    // who cancels. It stays in force until a test changes it.
    std::optional<std::size_t> pick;
    // Captures the fixture and reads pick at the moment of the call, so a test can set the answer
    // just before each search.
    IAddressBook::Picker picker = [this](const std::vector<std::string>& names, bool more)
    {
        pickedFrom.push_back(names);
        pickedWithMore.push_back(more);
        return pick;
    };

    // The qualified name is needed for the free function, and the fixture's user and picker are
    // passed every time. With silent set, a search that would need an answer must leave both
    // untouched.
    ContactLookup Search(IAddressBook& book, const std::string& typed, bool silent)
    {
        return quorvane::SearchAddressBook(&book, typed, silent, user, picker);
    }

    std::vector<std::string> Texts() const
    {
        // Collects the messages since the test began, not just those of the latest search.
        std::vector<std::string> texts;
        for (const FakeUser::Message& message : user.messages)
            texts.push_back(message.text);
        return texts;
    }
};

TEST_F(AddressBook, FindsPeopleInTheRealDirectory)
{
    if (!SlapdServer::Installed())
        GTEST_SKIP() << "slapd is not installed";
    SlapdServer server(DIRECTORY);
    ASSERT_TRUE(server.Running());
    CLdapAddressBook book(server.Uri(), "dc=example,dc=org");
    ASSERT_TRUE(book.Connect());

    // One match, with all its addresses and numbers.
    const ContactLookup anna = Search(book, "ANNA", false);
    EXPECT_TRUE(anna.found);
    EXPECT_EQ(anna.name, "Anna Smith");
    EXPECT_THAT(anna.choices,
                ElementsAre("anna@example.org", "anna.smith@example.org", "555 0100  (w)", "555 0111  (m)"));

    // Several: the user picks; silently, nothing is found and nothing is asked.
    pick = 1;
    // Index 1 is the second name offered, Bob Smith.
    const ContactLookup picked = Search(book, "smith", false);
    ASSERT_EQ(pickedFrom.size(), 1u);
    EXPECT_THAT(pickedFrom[0], ElementsAre("Anna Smith", "Bob Smith"));
    EXPECT_EQ(picked.name, "Bob Smith");
    // The answer is still set to 1 here, so a picker call would have found Bob and made pickedFrom
    // grow to 2.
    EXPECT_FALSE(Search(book, "smith", true).found);
    EXPECT_EQ(pickedFrom.size(), 1u);
    pick.reset();
    EXPECT_FALSE(Search(book, "smith", false).found) << "the user cancelled";

    // Brackets and stars are the name's own characters, not parts of the filter.
    const ContactLookup star = Search(book, "star (*", false);
    // The typed text holds an opening bracket without its closing one. Put into a filter
    // unescaped, it would make the filter malformed.
    EXPECT_EQ(star.name, "Star (*) Person");
    EXPECT_THAT(star.choices, ElementsAre("555 0199  (wf)"));
    EXPECT_FALSE(Search(book, "*", true).found);
    EXPECT_FALSE(Search(book, "s*", true).found);
    EXPECT_FALSE(Search(book, "nobody", false).found);

    // A group is found but is not a person.
    const ContactLookup board = Search(book, "board", false);
    EXPECT_TRUE(board.found);
    EXPECT_EQ(board.name, "Board");
    EXPECT_THAT(Texts(), ElementsAre("Matched Name is not an Individual"));

    // Only the two searches for "smith" that were not silent reached the picker, and both had the
    // complete list of matches.
    EXPECT_THAT(pickedWithMore, ElementsAre(false, false));
}

TEST_F(AddressBook, ADirectoryThatStallsOrFailsIsToldApartFromNoMatch)
{
    if (!SlapdServer::Installed())
        GTEST_SKIP() << "slapd is not installed";
    SlapdServer server(DIRECTORY);
    ASSERT_TRUE(server.Running());
    // The short limit keeps the stalled search below from holding up the test, and it returns in
    // the message as 0.8 seconds.
    CLdapAddressBook book(server.Uri(), "dc=example,dc=org", std::chrono::milliseconds(800));
    ASSERT_TRUE(book.Connect());
    EXPECT_FALSE(Search(book, "nobody", false).told) << "no match is no fault";

    // A paused server leaves the search waiting until the time limit runs out, while a stopped one
    // makes it fail as unreachable. It is resumed before it is stopped, so that the two cases stay
    // separate.
    server.Pause();
    const ContactLookup stalled = Search(book, "anna", false);
    server.Resume();
    EXPECT_FALSE(stalled.found);
    EXPECT_TRUE(stalled.told);
    server.Stop();
    const ContactLookup down = Search(book, "anna", false);
    EXPECT_TRUE(down.told);
    // A server going down tells its open connections so or just closes them; libldap words the two apart.
    const std::string notSearched = "The directory " + server.Uri() + " could not be searched.\n";
    // Exactly two messages: the search for "nobody" on the healthy server added none.
    EXPECT_THAT(Texts(), ElementsAre("The directory " + server.Uri() +
                                         " did not answer the search.\nIt did not answer within 0.8 seconds.",
                                     testing::AnyOf(notSearched + "Can't contact LDAP server.",
                                                    notSearched + "Server is unavailable.")));
}

TEST_F(AddressBook, ThePickerIsToldWhenTheDirectoryHasMoreMatches)
{
    if (!SlapdServer::Installed())
        GTEST_SKIP() << "slapd is not installed";
    std::string ldif =
        "dn: dc=example,dc=org\nobjectClass: dcObject\nobjectClass: organization\ndc: example\no: E\n";
    // Five entries more than the limit. The members are numbered from 0, so with a limit of 100
    // they run from 0 to 104.
    for (int i = 0; i < CLdapAddressBook::MAX_MATCHES + 5; ++i)
        ldif += "\ndn: cn=Member " + std::to_string(i) +
                ",dc=example,dc=org\nobjectClass: inetOrgPerson\ncn: Member " + std::to_string(i) +
                "\nsn: Member\n";
    SlapdServer server(ldif);
    ASSERT_TRUE(server.Running());
    CLdapAddressBook book(server.Uri(), "dc=example,dc=org");
    ASSERT_TRUE(book.Connect());
    // No answer is set, so both searches end as cancelled and their results are of no interest;
    // what counts is what the picker was given.
    Search(book, "member", false);
    Search(book, "member 10", false);
    ASSERT_EQ(pickedFrom.size(), 2u);
    EXPECT_EQ(pickedFrom[0].size(), std::size_t(CLdapAddressBook::MAX_MATCHES));
    EXPECT_THAT(pickedWithMore, ElementsAre(true, false)) << "Member 10 and 100 to 104 are all there is";
    // "member 10" fits the start of Member 10 and of Member 100 to 104: 1 + 5 = 6 names, well
    // below the limit.
    EXPECT_EQ(pickedFrom[1].size(), 6u);
}

TEST_F(AddressBook, ConnectingSaysWhichStepFailed)
{
    if (!SlapdServer::Installed())
        GTEST_SKIP() << "slapd is not installed";
    SlapdServer server(DIRECTORY);
    ASSERT_TRUE(server.Running());
    const SilentListener silent;
    // A port taken from the free ones has nobody listening, so the connection is refused at once.
    // The silent listener stands for the other case, a server that can be reached but never
    // answers the logon.
    const std::string closed = "ldap://127.0.0.1:" + std::to_string(SlapdServer::FreePort());
    const struct
    {
        std::string uri;
        std::string base;
        // Empty when the connection is expected to succeed; the reason is then not compared.
        std::optional<IAddressBook::Step> failed;
        std::string reason;
    } cases[] = {{"no such scheme://x", "", IAddressBook::Step::Initialise,
                  "\"no such scheme://x\" is not a directory address: Bad parameter to an ldap routine."},
                 {closed, "", IAddressBook::Step::Logon,
                  "The directory " + closed + " could not be reached. Can't contact LDAP server."},
                 {silent.Uri(), "", IAddressBook::Step::Logon,
                  "The directory " + silent.Uri() +
                      " did not answer the logon. It did not answer within 0.8 seconds."},
                 {server.Uri(), "dc=elsewhere,dc=org", IAddressBook::Step::Open,
                  "The directory " + server.Uri() +
                      " has no entry \"dc=elsewhere,dc=org\" to search under. No such object."},
                 {server.Uri(), "dc=example,dc=org", std::nullopt, ""}};
    // The cases follow the steps of connecting: a malformed address fails first, then a logon that
    // is refused or left unanswered, then a search base the directory lacks. The last case passes
    // all of them.
    for (const auto& c : cases)
    {
        const auto failed = CLdapAddressBook(c.uri, c.base, std::chrono::milliseconds(800)).Connect();
        EXPECT_EQ(failed.Ok(), !c.failed.has_value()) << c.uri;
        // The failure may be read only if there is one. If the outcome and the expectation differ,
        // the check above has already reported it.
        if (!failed && c.failed)
        {
            EXPECT_EQ(failed.GetFailure(), IAddressBook::ConnectFailure(*c.failed, c.reason))
                << c.uri << " " << c.base;
        }
    }
    // Each special character becomes a backslash and its two hexadecimal digits: * is 2a, ( is 28,
    // ) is 29 and the backslash itself is 5c. The plain letters a and b stay as they are.
    EXPECT_EQ(CLdapAddressBook::EscapeFilterValue("a*(b)\\"), "a\\2a\\28b\\29\\5c");
}

// An address book that answers as scripted, for the failures a directory seldom shows.
class ScriptedBook : public IAddressBook
{
public:
    // One match by default, of a type other than SMTP, so that tests can tell whether the type is
    // put before the address.
    std::vector<AddressEntry> entries{{"1", "Fax Person", "FAX", "555 0199"}};
    ResultOf<bool> opened = true;
    bool propsFail = false;
    std::vector<PropertyValue> props;

    Result Connect() override { return {}; }
    void Disconnect() override {}
    ResultOf<std::vector<AddressEntry>> ResolveName(const std::string&, const Picker*) override
    {
        // Returns all entries without calling the picker, so a test can bring about more than one
        // name where the look-up expects a single one.
        return entries;
    }
    ResultOf<bool> OpenEntry(const std::string&) override { return opened; }
    ResultOf<std::vector<PropertyValue>> GetProps(const std::string&,
                                                  const std::vector<std::uint32_t>& tags) override
    {
        if (propsFail)
            return Failure{FailureKind::CannotOpen, "gone", "Quorvane"};
        // The answer has one value for each tag asked for, in the order of the tags. Resizing
        // fills what a test did not script with empty values and cuts off any surplus.
        std::vector<PropertyValue> values = props;
        values.resize(tags.size());
        return values;
    }
};

TEST_F(AddressBook, EveryFailureOfTheLookUpIsToldAndKeepsWhatWasFound)
{
    ScriptedBook book;
    // The same person twice makes two entries, which is enough to break the rule of a single name.
    book.entries.push_back(book.entries.front());
    EXPECT_FALSE(Search(book, "fax", false).found);
    book.entries.pop_back();
    book.opened = Failure{FailureKind::CannotOpen, "gone", "Quorvane"};
    const ContactLookup unopened = Search(book, "fax", false);
    // Opening has to succeed again, or the look-up would not get as far as reading the properties.
    book.opened = true;
    book.propsFail = true;
    const ContactLookup unread = Search(book, "fax", false);
    EXPECT_THAT(Texts(), ElementsAre("Expecting only a single name", "Could not open Persons Properties",
                                     "There was a problem accessing the persons details"));
    for (const ContactLookup& lookup : {unopened, unread})
    {
        EXPECT_TRUE(lookup.found);
        EXPECT_EQ(lookup.name, "Fax Person");
        // When the details cannot be had, the bare address from the entry is offered, without the
        // FAX: prefix that a complete look-up adds in the next test.
        EXPECT_THAT(lookup.choices, ElementsAre("555 0199"));
    }
    for (const FakeUser::Message& message : user.messages)
        EXPECT_EQ(message.caption, "Quorvane");
}

TEST_F(AddressBook, TheAddressComesLastAndCarriesItsTypeUnlessItIsSmtp)
{
    ScriptedBook book;
    // The slots follow the order in which the look-up asks for its properties: 0 holds the contact
    // addresses, 1 the business number, 11 the address type and 12 the address itself. Slot 11 is
    // still empty in the first search, so the FAX prefix there comes from the entry.
    book.props = {std::nullopt, std::vector<std::string>{"555 0100"}};
    book.props.resize(13);
    book.props[12] = std::vector<std::string>{"555 0199"};
    EXPECT_THAT(Search(book, "fax", false).choices, ElementsAre("555 0100  (w)", "FAX:555 0199"));
    book.props[11] = std::vector<std::string>{"SMTP"};
    book.props[12] = std::vector<std::string>{"fax@example.org"};
    // The entry and slot 11 both have to say SMTP, so that no other type is left to put before the
    // address.
    book.entries[0].addressType = "SMTP";
    EXPECT_THAT(Search(book, "fax", false).choices, ElementsAre("555 0100  (w)", "fax@example.org"));
    // With contact addresses, the address itself is not offered again.
    book.props[0] = std::vector<std::string>{"a@example.org", "b@example.org"};
    EXPECT_THAT(Search(book, "fax", false).choices,
                ElementsAre("a@example.org", "b@example.org", "555 0100  (w)"));
}

TEST_F(AddressBook, TheContactsFolderServesAsAnAddressBookToo)
{
    std::filesystem::copy_file(QUORVANE_TEST_DATA "/messaging/dialect-3.0.vcf",
                               scratch / "contacts" / "a.vcf");
    CVCardAddressBook book((scratch / "contacts").string());
    ASSERT_TRUE(book.Connect());
    // The names are offered in the order of the cards in the file, so index 0 is Anna, unlike in
    // the next test, where the names are sorted.
    pick = 0;
    const ContactLookup lookup = Search(book, "SMITH", false);
    ASSERT_EQ(pickedFrom.size(), 1u);
    EXPECT_THAT(pickedFrom[0], ElementsAre("Smith, Anna", "Bob SMITH"));
    EXPECT_EQ(lookup.name, "Smith, Anna");
    // The suffix tells the kind of number: w for business, c for car, p for pager, h for home and
    // hf for home fax.
    EXPECT_THAT(lookup.choices,
                ElementsAre("anna@example.com", "anna.work@example.com", "555 0100  (w)", "555 0101  (w)",
                            "555 0300  (c)", "555 0400  (p)", "555 0200  (h)", "555 0500  (hf)"));
    // A folder that does not exist is refused when connecting, before any search.
    const Result missing = CVCardAddressBook((scratch / "none").string()).Connect();
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.GetFailure().text, "Cannot Open Address Book");
}

TEST_F(AddressBook, TheContactsFolderLookUpOffersTheFirstNamesAddresses)
{
    std::filesystem::copy_file(QUORVANE_TEST_DATA "/messaging/dialect-3.0.vcf",
                               scratch / "contacts" / "a.vcf");
    COutlookAutomation automation(Services());
    const ContactLookup smith = quorvane::SearchOutlookContacts(automation.GetContacts(), "SMITH", false);
    EXPECT_TRUE(smith.found);
    // In name order, with the choices of the first name (not of the first card found).
    EXPECT_THAT(smith.names, ElementsAre("Bob SMITH", "Smith, Anna"));
    // The card holds only the directory path; the look-up puts EX: before it and a blank after it.
    EXPECT_THAT(smith.choices, ElementsAre("EX:/o=Org/ou=Site/cn=Recipients/cn=bsmith "));
    const ContactLookup anna = quorvane::SearchOutlookContacts(automation.GetContacts(), "Smith, Anna", true);
    EXPECT_THAT(anna.choices,
                ElementsAre("anna@example.com ", "anna.work@example.com ", "555 0100  (w)", "555 0101  (w)",
                            "555 0300  (c)", "555 0400  (p)", "555 0200  (h)", "555 0500  (hf)"));
    const ContactLookup bob = quorvane::SearchOutlookContacts(automation.GetContacts(), "Bob Smith", true);
    EXPECT_THAT(bob.names, ElementsAre("Bob SMITH"));
    EXPECT_THAT(bob.choices, ElementsAre("EX:/o=Org/ou=Site/cn=Recipients/cn=bsmith "));
    // Both cards have more than "Bob" as their full name, and the silent look-up finds neither. It
    // still replaces the choices, with an empty list.
    const ContactLookup none = quorvane::SearchOutlookContacts(automation.GetContacts(), "Bob", true);
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.choicesReplaced && none.choices.empty());
    EXPECT_FALSE(quorvane::SearchOutlookContacts(nullptr, "Bob", false).found);
    // The text is lower-cased and cut to 148 bytes. In the second case 147 letters and a two-byte
    // character make 149 bytes; a cut at 148 would split that character, so it is dropped whole
    // and 147 bytes remain.
    EXPECT_EQ(quorvane::LookupText(std::string(150, 'A')), std::string(148, 'a'));
    EXPECT_EQ(quorvane::LookupText(std::string(147, 'a') + "\xc3\xa9"), std::string(147, 'a'));
}
} // namespace
} // namespace quorvane
