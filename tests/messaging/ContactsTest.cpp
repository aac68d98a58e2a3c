/*
 * Follows contacts from the bytes of a vCard file to the cards a search returns. The first tests
 * give the reader text in different versions, encodings and line ends and compare the named
 * properties of the resulting cards. The next ones parse filter texts and match them against cards
 * built by hand. The folder tests join the two: they write files, search through the automation
 * object and check which files the index reads again, drops or reports as unreadable. A search
 * looks at the folder's state itself, so these tests change files between searches without any
 * call to refresh.
 */
#include "MessagingFixture.h"
#include "contacts/CContactFilter.h"
#include "contacts/CVCardIndex.h"
#include "contacts/CVCardReader.h"
#include "contacts/IContactsFolder.h"
#include "document/SettingNames.h"
#include "messaging/Utf8Text.h"

#include <gmock/gmock.h>

namespace quorvane
{
using testing::ElementsAre;

namespace
{
const std::string DATA = QUORVANE_TEST_DATA "/messaging/";

std::vector<ContactCard> ReadFixture(const std::string& name)
{
    // The reader takes the content of a file, not its path, so the tests below can give it text
    // directly.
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
    // A second number of the same kind goes to a property of its own, in the way the second
    // address becomes Email2Address.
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
    // One card of the file is usable, and the damaged ones around it must not take it along.
    EXPECT_THAT(names, ElementsAre("Good Card"));
    // Texts that end too early or have no content: a card without an end, an end without a card, a
    // backslash as the very last character and lines with empty names. Each gives no card.
    for (const char* text : {"", "\r\n", "BEGIN:VCARD", "END:VCARD\r\n", "BEGIN:VCARD\r\nFN:\\", ":\n;;:\n"})
        EXPECT_TRUE(CVCardReader::Read(text).empty()) << text;
}

// The text in UTF-16, with or without a byte-order mark.
std::string Utf16(std::u16string_view text, bool bigEndian, bool mark)
{
    std::string bytes;
    // The mark is U+FEFF in the byte order of the text: FE FF for big-endian and FF FE for
    // little-endian.
    if (mark)
        bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text)
    {
        // Splits each unit into two bytes. Å is U+00C5, so it is written as 00 C5 in big-endian
        // and as C5 00 in little-endian order.
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST(VCardReader, ReadsTheEncodingsAndLineEndsOfCommonExports)
{
    const std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Åsa Öberg\r\n"
                             "N:Öberg;Åsa\r\nEMAIL:asa@example.se\r\nEND:VCARD\r\n";
    const std::u16string card16 = u"BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\u00c5sa \u00d6berg\r\n"
                                  u"N:\u00d6berg;\u00c5sa\r\nEMAIL:asa@example.se\r\nEND:VCARD\r\n";
    std::string lf = card, cr = card;
    std::erase(lf, '\r');
    // Each CR LF pair first becomes two CRs, which the next statement reduces to one. Without that
    // step an empty line would follow every line of the card.
    std::ranges::replace(cr, '\n', '\r');
    cr.erase(std::unique(cr.begin(), cr.end(), [](char a, char b) { return a == '\r' && b == '\r'; }),
             cr.end());
    const struct
    {
        const char* label;
        std::string bytes;
        const char* fullName;
    } cases[] = {
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" + card, "Åsa Öberg"},
        {"LF line ends", lf, "Åsa Öberg"},
        {"CR line ends", cr, "Åsa Öberg"},
        {"UTF-16LE with a mark", Utf16(card16, false, true), "Åsa Öberg"},
        {"UTF-16BE with a mark", Utf16(card16, true, true), "Åsa Öberg"},
        {"UTF-16LE without a mark", Utf16(card16, false, false), "Åsa Öberg"},
        // vCard 2.1 without a CHARSET, as older phones and mail programs export it: Windows-1252.
        {"2.1 without a charset",
         "BEGIN:VCARD\nVERSION:2.1\nN:\xD6"
         "berg;\xC5"
         "sa\nFN:\xC5"
         "sa \xD6"
         "berg \x96 \x80\nEND:VCARD\n",
         "Åsa Öberg – €"},
        {"quoted-printable without a charset",
         "BEGIN:VCARD\nVERSION:2.1\nFN;ENCODING=QUOTED-PRINTABLE:\xC5"
         "sa =D6berg\nEND:VCARD\n",
         "Åsa Öberg"},
        {"2.1 with another CHARSET",
         "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=ISO-8859-2:\xA9"
         "koda\nEND:VCARD\n",
         "Škoda"},
    };
    for (const auto& c : cases)
    {
        const std::vector<ContactCard> cards = CVCardReader::Read(c.bytes);
        // Stops the test if there is no card, since the next line takes the first one.
        ASSERT_EQ(cards.size(), 1u) << c.label;
        EXPECT_EQ(cards[0].Get("FullName"), c.fullName) << c.label;
        EXPECT_TRUE(quorvane::IsValidUtf8(cards[0].Get("LastName"))) << c.label;
    }
}

TEST(ContactFilter, FoldsCaseAsUnicodeDoes)
{
    ContactCard card;
    // Folding turns ß into ss, so "strasse" matches Straße, which lower-casing alone would not
    // achieve.
    card.properties = {{"FullName", "Åström Straße"}, {"LastName", "Åström"}};
    for (const char* filter : {"[LastName] = \"åström\"", "[LastName] = \"ÅSTRÖM\"",
                               // decomposed: A with a combining ring
                               "[LastName] = \"åström\"", "[FullName] = \"åström strasse\""})
    {
        const auto parsed = CContactFilter::Parse(filter);
        ASSERT_TRUE(parsed) << filter;
        EXPECT_TRUE(parsed.Value().Matches(card)) << filter;
    }
    // The two leading bytes cannot occur in UTF-8. They are kept as they are, and only the ASCII
    // letters after them are folded.
    EXPECT_EQ(quorvane::FoldCase("\xff\xfe"
                                 "ABC"),
              "\xff\xfe"
              "abc")
        << "not UTF-8: A to Z only";
}

TEST(ContactFilter, ComparesTheNamedPropertiesWithoutCase)
{
    ContactCard card;
    card.properties = {{"FullName", "Anna Smith"}, {"FirstName", "Anna"}, {"LastName", "Smith"}};
    // A value has to equal the property as a whole, so "anna" does not match the full name Anna
    // Smith. Terms joined by "or" need one match among them, and a property the card lacks
    // compares as empty text.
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
        const auto filter = CContactFilter::Parse(c.filter);
        ASSERT_TRUE(filter) << c.filter;
        EXPECT_EQ(filter.Value().Matches(card), c.matches) << c.filter;
    }
    // A typed name may hold quotes of its own.
    card.properties["FullName"] = "Anna \"Annie\" Smith";
    // The quotes around annie belong to the value; only the last one closes it.
    const auto quoted = CContactFilter::Parse("[FullName] = \"anna \"annie\" smith\"");
    ASSERT_TRUE(quoted);
    EXPECT_TRUE(quoted.Value().Matches(card));
    // In turn: no text at all, a name without brackets, no equals sign, no closing quote, and a
    // joining word with nothing after it. Each is refused as a whole.
    for (const char* broken :
         {"", "FullName = \"a\"", "[FullName] \"a\"", "[FullName] = \"a", "[FullName] = \"a\" and"})
        EXPECT_FALSE(CContactFilter::Parse(broken)) << broken;
}

// Gives the tests one way to search, through the automation object, so that they cover the path
// from the configured folder to the cards.
class ContactsFolder : public MessagingFixture
{
protected:
    // Finds through the automation object as the contacts chooser does; the full names found.
    static std::vector<std::string> Find(COutlookAutomation& automation, const std::string& filter)
    {
        std::vector<std::string> names;
        const auto found = automation.GetContacts()->Find(filter);
        // An ASSERT macro cannot be used in a function that returns a value, so a failed search is
        // recorded here and the list stays empty.
        EXPECT_TRUE(found) << filter;
        if (found)
            for (const ContactCard& card : found.Value())
                names.push_back(card.Get("FullName"));
        return names;
    }
};

TEST_F(ContactsFolder, FindsCardsOfTheFolderAndItsAddressBooks)
{
    std::filesystem::copy_file(DATA + "dialect-3.0.vcf", scratch / "contacts" / "a.vcf");
    // The subfolder acts as an address book of its own, and one search covers its files together
    // with those directly in the folder.
    std::filesystem::create_directories(scratch / "contacts" / "work");
    std::filesystem::copy_file(DATA + "dialect-4.0.vcf", scratch / "contacts" / "work" / "b.vcf");
    std::filesystem::copy_file(DATA + "malformed.vcf", scratch / "contacts" / "work" / "c.vcf");
    COutlookAutomation automation(Services());
    ASSERT_TRUE(automation.IsAvailable());

    // The same word is tried against last, first and full name, as for a name typed without saying
    // which it is. Both Smiths match by last name.
    EXPECT_THAT(
        Find(automation, "[LastName] = \"smith\" or [FirstName] = \"smith\" or [FullName] = \"smith\""),
        ElementsAre("Smith, Anna", "Bob SMITH"));
    EXPECT_THAT(Find(automation, "[FullName] = \"chlo\xc3\xa9 martin\""), ElementsAre("Chlo\xc3\xa9 Martin"));
    EXPECT_THAT(Find(automation, "[FullName] = \"good card\""), ElementsAre("Good Card"));
    EXPECT_TRUE(Find(automation, "[FullName] = \"nobody\"").empty());

    // An internal directory path stays as it is; the chooser marks it.
    const auto bob = automation.GetContacts()->Find("[FirstName] = \"bob\"");
    ASSERT_TRUE(bob);
    ASSERT_EQ(bob.Value().size(), 1u);
    EXPECT_EQ(bob.Value()[0].Get("Email1Address"), "/o=Org/ou=Site/cn=Recipients/cn=bsmith");
    // A filter that cannot be read finds nothing and says why.
    EXPECT_FALSE(automation.GetContacts()->Find("[FullName] \"bob\""));
}

// A card as an address book exports it, with a photo of about two kilobytes.
std::string CardWithPhoto(int number)
{
    // The number goes into the full name, the last name and the address, so each card can be found
    // on its own.
    std::string card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Person " + std::to_string(number) +
                       "\r\nN:" + std::to_string(number) + ";Person\r\nEMAIL:p" + std::to_string(number) +
                       "@example.org\r\nPHOTO;ENCODING=b;TYPE=JPEG:";
    // 74 characters of data, a line end and the blank that marks the next line as a continuation.
    // 28 such lines make 28 × 77 = 2156 bytes, and the closing AA== follows the last blank, so the
    // whole photo is a single folded property.
    const std::string line = std::string(74, static_cast<char>('A' + number % 26)) + "\r\n ";
    for (int i = 0; i < 28; ++i)
        card += line;
    return card + "AA==\r\nEND:VCARD\r\n";
}

TEST_F(ContactsFolder, ReadsEveryExportAndNamesAFileThatCannotBeReadOnce)
{
    const std::filesystem::path folder = scratch / "contacts";
    std::string big;
    big.reserve(20u * 1024 * 1024);
    for (int i = 0; i < 10000; ++i)
        big += CardWithPhoto(i);
    // A card takes about 2280 bytes, so 10,000 of them come to some 22.8 million, above the
    // 16,777,216 that 16 MiB stand for. A smaller file would not show that large exports are read
    // in full.
    ASSERT_GT(big.size(), 16u * 1024 * 1024);
    WriteFile(folder / "all.vcf", big);
    // The extension in capitals must be recognised too.
    std::filesystem::copy_file(DATA + "dialect-4.0.vcf", folder / "PHONE.VCF");
    WriteFile(folder / "bom.vcf", "\xEF\xBB\xBF"
                                  "BEGIN:VCARD\r\nFN:Marked Card\r\nEND:VCARD\r\n");
    // Too large to take into memory: named, not read.
    WriteFile(folder / "huge.vcf", "");
    // Sets the length to one byte past the limit without having to write that much data.
    std::filesystem::resize_file(folder / "huge.vcf", CVCardReader::MAX_FILE_SIZE + 1);
    COutlookAutomation automation(Services());

    EXPECT_THAT(Find(automation, "[FullName] = \"person 9999\""), ElementsAre("Person 9999"));
    EXPECT_THAT(Find(automation, "[LastName] = \"martin\""), ElementsAre("Chlo\xc3\xa9 Martin"));
    EXPECT_THAT(Find(automation, "[FullName] = \"marked card\""), ElementsAre("Marked Card"));
    // This is the index the searches above have filled, not a fresh one, so its cards and its
    // unreadable files can be looked at directly.
    const auto index = CVCardIndex::ForFolder(folder.string());
    // 10,000 cards from the large export, one from the phone and the one with the byte-order mark;
    // the oversized file adds none.
    EXPECT_EQ(index->Cards().size(), 10002u);
    // Taking the failures also empties the list, so a later call returns only what has been added
    // since.
    const std::vector<Failure> unreadable = index->TakeUnreadable();
    ASSERT_EQ(unreadable.size(), 1u);
    EXPECT_EQ(unreadable[0].text, "The contacts file " + (folder / "huge.vcf").string() + " cannot be read.");
    EXPECT_EQ(unreadable[0].reason, "It is larger than 256 MB.");
    Find(automation, "[FullName] = \"x\"");
    EXPECT_TRUE(index->TakeUnreadable().empty()) << "named once";
    // Two seconds ahead of now, so that the time differs from the stored one even where file times
    // are coarse.
    std::filesystem::last_write_time(folder / "huge.vcf",
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(2));
    Find(automation, "[FullName] = \"x\"");
    EXPECT_EQ(index->TakeUnreadable().size(), 1u) << "changed and still unreadable";
}

TEST_F(ContactsFolder, AFindReadsOnlyTheFilesThatChanged)
{
    const std::filesystem::path file = scratch / "contacts" / "a.vcf";
    WriteFile(file, "BEGIN:VCARD\nFN:Anna Smith\nEND:VCARD\n");
    COutlookAutomation automation(Services());
    EXPECT_THAT(Find(automation, "[FullName] = \"anna smith\""), ElementsAre("Anna Smith"));

    // New bytes under the old time and size are not looked at: the file counts as unchanged.
    const auto modified = std::filesystem::last_write_time(file);
    WriteFile(file, "BEGIN:VCARD\nFN:Anne Smith\nEND:VCARD\n");
    std::filesystem::last_write_time(file, modified);
    EXPECT_THAT(Find(automation, "[FullName] = \"anna smith\""), ElementsAre("Anna Smith"));
    // A new modification time is a change.
    std::filesystem::last_write_time(file, modified + std::chrono::seconds(1));
    // Both checks are needed: the old card has gone and the new one has taken its place, instead
    // of standing beside it.
    EXPECT_TRUE(Find(automation, "[FullName] = \"anna smith\"").empty());
    EXPECT_THAT(Find(automation, "[FullName] = \"anne smith\""), ElementsAre("Anne Smith"));

    // Files and address books that come and go.
    std::filesystem::create_directories(scratch / "contacts" / "work");
    WriteFile(scratch / "contacts" / "work" / "b.vcf", "BEGIN:VCARD\nFN:Bob Smith\nEND:VCARD\n");
    // The first term matches nothing; the card is found by the second.
    EXPECT_THAT(Find(automation, "[LastName] = \"x\" or [FullName] = \"bob smith\""),
                ElementsAre("Bob Smith"));
    std::filesystem::remove(file);
    // The cards of a deleted file go with it at the next search.
    EXPECT_TRUE(Find(automation, "[FullName] = \"anne smith\"").empty());
    WriteFile(scratch / "contacts" / "work" / "b.vcf", "BEGIN:VCARD\nFN:Bob Smyth\nEND:VCARD\n");
    EXPECT_THAT(Find(automation, "[FullName] = \"bob smyth\""), ElementsAre("Bob Smyth"));
}

TEST_F(ContactsFolder, AMissingFolderHasNoContacts)
{
    // The setting is changed before the automation object is made, so that it connects to the
    // missing folder from the start.
    settings.Write(Settings::CONTACTS_FOLDER, (scratch / "none").string());
    COutlookAutomation automation(Services());
    // A missing folder counts as an empty one here, whereas connecting CVCardAddressBook to such a
    // path fails.
    ASSERT_TRUE(automation.IsAvailable());
    EXPECT_TRUE(Find(automation, "[FullName] = \"a\"").empty());
}
} // namespace
} // namespace quorvane
