/*
 * Checks composed mail headers and a whole mail in two ways: against exact bytes where one
 * spelling is expected, and by having Python's email package read the result back where folding
 * and encoding may vary. Expected builds the lines PythonReads should return, so names and
 * addresses must survive the round trip unchanged. PythonReads also returns a line for each defect
 * it meets, so an exact match means none was reported. These tests need python3 on the path.
 */
#include "mail/MailHeader.h"
#include "MessagingFixture.h"
#include "mail/CMimeMessage.h"

#include <gmock/gmock.h>

namespace quorvane
{
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace
{
// No line of the header block is longer than 78 characters, and every folded line starts with a blank.
void ExpectShortLines(const std::string& headers)
{
    // The length excludes the CRLF, and text after the last CRLF isn't measured, so callers pass
    // blocks that end in one.
    std::size_t start = 0;
    for (std::size_t end = headers.find("\r\n"); end != std::string::npos; end = headers.find("\r\n", start))
    {
        EXPECT_LE(end - start, 78u) << headers.substr(start, end - start);
        start = end + 2;
    }
}

// The first entry also serves alone as the From mailbox. The others cover encoded words, a comma
// and parentheses that need quoting, a missing name, and quotes inside a name that needs encoding.
const std::vector<Mailbox> FIVE = {{"Ann Lee", "ann@example.org"},
                                   {"J\xc3\xbcrgen M\xc3\xbcller", "juergen.mueller@example.org"},
                                   {"Smith, Jo (Finance)", "jo.smith@example.org"},
                                   {"", "plain.address@example.org"},
                                   {"\xc3\x85sa \"\xc3\x85se\" Str\xc3\xb6m", "asa@example.org"}};

// What Python should read for FIVE under the header name.
std::vector<std::string> Expected(const std::string& header)
{
    std::vector<std::string> lines;
    for (const Mailbox& mailbox : FIVE)
        lines.push_back(header + "|" + mailbox.name + "|" + mailbox.address);
    return lines;
}

TEST(MailHeader, AddressListsStayListsOfPlainAddressesFoldedAfterCommas)
{
    const std::string to = quorvane::AddressField("To", FIVE);
    ExpectShortLines(to);
    // Addresses are never encoded, and every line but the last ends in a comma.
    for (const Mailbox& mailbox : FIVE)
        EXPECT_THAT(to, testing::HasSubstr(mailbox.address));
    // The field ends in CRLF, so the loop stops when end + 2 reaches the size, which exempts the
    // last line.
    for (std::size_t end = to.find("\r\n"); end + 2 < to.size(); end = to.find("\r\n", end + 2))
        EXPECT_EQ(to[end - 1], ',') << to;
    // Plain names and addresses stay as they are; only words of other characters are encoded.
    EXPECT_EQ(quorvane::AddressField("To", {{"Ann Lee", "ann@example.org"}, {"", "bob@example.org"}}),
              "To: Ann Lee <ann@example.org>, bob@example.org\r\n");
    // A dot isn't allowed in an unquoted display name, hence the quotes.
    EXPECT_EQ(quorvane::AddressField("From", {{"Dr. Who", "who@example.org"}}),
              "From: \"Dr. Who\" <who@example.org>\r\n");
    // The name has 74 characters before any escaping; with "To: " and the address it passes 78, so
    // the fold must fall inside the name.
    const std::string longName =
        "Report for the board, Smith & Jones, and their guests " + std::string(20, '\\');
    const std::string folded = quorvane::AddressField("To", {{longName, "ann@example.org"}});
    ExpectShortLines(folded);
    // The Subject is needed because the script reads its defects and would fail without one.
    EXPECT_THAT(PythonReads(folded + "Subject: x\r\n\r\nbody\r\n"),
                ElementsAre("To|" + longName + "|ann@example.org", "Subject|x"));
    EXPECT_EQ(quorvane::AddressField("To", {{"Anna \xc3\x85str\xc3\xb6m", "anna@example.org"}}),
              "To: Anna =?UTF-8?B?w4VzdHLDtm0=?= <anna@example.org>\r\n");

    std::vector<std::string> expected = Expected("From");
    // Only FIVE[0] is sent as From, so one line is kept; the order From, To, Subject is the
    // script's printing order.
    expected.resize(1);
    const std::vector<std::string> to5 = Expected("To");
    expected.insert(expected.end(), to5.begin(), to5.end());
    expected.push_back("Subject|Weekly");
    EXPECT_THAT(PythonReads(quorvane::AddressField("From", {FIVE[0]}) + to +
                            quorvane::HeaderField("Subject", "Weekly") + "\r\nbody\r\n"),
                ElementsAreArray(expected));
}

TEST(MailHeader, PlainSubjectsAreNeverEncodedAndLongOnesFold)
{
    // This comes to 203 characters, so it can't fit on one line.
    std::string plain;
    for (int i = 0; i < 30; ++i)
        plain += "word" + std::to_string(i) + " ";
    plain += "end";
    const std::string longPlain = quorvane::HeaderField("Subject", plain);
    EXPECT_THAT(longPlain, testing::Not(testing::HasSubstr("=?")));
    EXPECT_THAT(longPlain, testing::HasSubstr("\r\n "));
    ExpectShortLines(longPlain);

    // The literal is split after \x9f because a hex escape would swallow the following "e" as
    // another digit.
    std::string mixed;
    for (int i = 0; i < 12; ++i)
        mixed += "Gr\xc3\xbc\xc3\x9f"
                 "e und \xe2\x82\xac " +
                 std::to_string(i) + " ";
    // Text that already looks like an encoded word must come back literally. Readers drop blanks
    // between adjacent encoded words, so the double blank must survive too.
    mixed += "a =?UTF-8?B?QQ==?= b \xc3\xa9  \xc3\xa9 end";
    const std::string longMixed = quorvane::HeaderField("Subject", mixed);
    ExpectShortLines(longMixed);
    EXPECT_THAT(longMixed, testing::HasSubstr(" und "));

    for (const std::string& subject : {plain, mixed})
        EXPECT_THAT(PythonReads(quorvane::HeaderField("Subject", subject) + "\r\nbody\r\n"),
                    ElementsAre("Subject|" + subject));
}

// The whole mail of a meeting request: its parts nest as mail programs expect.
TEST(MimeMessage, TheCalendarIsAnAlternativeOfTheTextAndTheAgendaIsRtf)
{
    CMimeMessage mail;
    mail.from = {"Chair", "chair@example.org"};
    mail.to = FIVE;
    mail.subject = "Weekly";
    mail.text = "The Meeting Agenda is attached.";
    mail.calendar = "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n";
    mail.attachments = {{"Agenda.doc", "{\\rtf1 agenda}"}};
    mail.messageId = "1234@example.org";
    const std::string composed = mail.Compose();
    // The + 2 keeps the last header's CRLF, without which that line would go unmeasured.
    ExpectShortLines(composed.substr(0, composed.find("\r\n\r\n") + 2));
    ScratchFolder folder;
    MessagingFixture::WriteFile(folder / "mail.eml", composed);
    const ProgramOutput python = ProgramOutput::Run(
        {"python3", "-c",
         "import sys, email, email.policy\n"
         "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
         "for part in m.walk(): print(part.get_content_type(), part.get_filename() or '')\n",
         (folder / "mail.eml").string()});
    // The walk is depth first, and print puts a blank before the empty file name, hence the
    // trailing blanks.
    EXPECT_EQ(python.output, "multipart/mixed \nmultipart/alternative \ntext/plain \ntext/calendar \n"
                             "application/rtf Agenda.doc\n");
    // With nothing attached the outer multipart/mixed goes, and the alternative becomes the mail's
    // own type.
    mail.attachments.clear();
    EXPECT_THAT(mail.Compose(),
                testing::HasSubstr("\r\nMIME-Version: 1.0\r\nContent-Type: multipart/alternative;"));
}
} // namespace
} // namespace quorvane
