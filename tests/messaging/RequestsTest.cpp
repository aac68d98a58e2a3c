/*
 * Exercises the mailing of task and meeting requests from recipient text to finished mail, through
 * COutlookAutomation and the free functions around it. With direct sending off, requests land as
 * .eml and .ics pairs in a scratch outbox and are read back from there. With it on, msmtp carries
 * them to a local SMTP sink, whose recorded messages are inspected instead. Settings, the outbox,
 * the recorded user messages and the scratch folder come from the fixture, so tests write their
 * settings before building an automation and clear the messages between cases. The MailHeader
 * tests call the header and address functions directly, without a fixture.
 */
#include "MessagingFixture.h"
#include "SmtpSink.h"
#include "calendar/MeetingRequests.h"
#include "document/SettingNames.h"
#include "mail/MailHeader.h"
#include "model/CActionItem.h"
#include "model/CAgendaItem.h"
#include "model/CMeeting.h"

#include <gmock/gmock.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane
{
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
// Adds helpers for reading a request back to the messaging fixture; DirectSending derives from it
// and uses the same part lookup on mails that were really sent.
class Requests : public MessagingFixture
{
protected:
    // A mail part whose headers contain the text.
    static const MailPart* Part(const std::vector<MailPart>& parts, const std::string& header)
    {
        // The first match wins, so the text must be specific enough to pick one part. The result
        // points into the caller's vector and is valid only as long as that vector lives.
        for (const MailPart& part : parts)
            if (part.headers.find(header) != std::string::npos)
                return &part;
        return nullptr;
    }

    // Checks one saved or sent request: its calendar parsed back and the mail around it.
    static void CheckRequest(const std::string& mail, const std::string& ics, icalcomponent_kind kind,
                             const std::vector<std::string>& attendees)
    {
        // The closing line break is part of the match, so an address with anything after it fails
        // the check.
        EXPECT_THAT(mail, HasSubstr("From: organizer@example.org\r\n"));
        const std::vector<MailPart> parts = MailParts(mail);
        const MailPart* calendarPart = Part(parts, "text/calendar; charset=UTF-8; method=REQUEST");
        // An ASSERT in a helper leaves the helper, not the test: after a failure here the calling
        // test carries on with its next statement.
        ASSERT_TRUE(calendarPart);
        // The attached calendar, once decoded, must equal the .ics text byte for byte, so the
        // checks below on the .ics hold for the mail as well.
        EXPECT_EQ(calendarPart->body, ics);
        const ParsedCalendar calendar = ParseCalendar(ics);
        ASSERT_TRUE(calendar);
        EXPECT_EQ(icalcomponent_get_method(calendar.get()), ICAL_METHOD_REQUEST);
        // The kind is read from this inner component on the next line, so its absence has to end
        // the check first.
        ASSERT_TRUE(icalcomponent_get_first_real_component(calendar.get()));
        EXPECT_EQ(icalcomponent_isa(icalcomponent_get_first_real_component(calendar.get())), kind);
        EXPECT_THAT(PropertyValues(calendar.get(), ICAL_ORGANIZER_PROPERTY),
                    ElementsAre("mailto:organizer@example.org"));
        std::vector<std::string> expected;
        for (const std::string& attendee : attendees)
            expected.push_back("mailto:" + attendee);
        // Compares the whole list in order, so an extra, missing or repeated attendee fails too.
        EXPECT_EQ(PropertyValues(calendar.get(), ICAL_ATTENDEE_PROPERTY), expected);
    }
};

// Three recipients give two pairs of files: the address with a trailing blank and the one with a
// doubled prefix are cleaned up, while the telephone entry is passed over without a message.
TEST_F(Requests, DeferredTasksAreSavedInTheOutboxOnePerRecipient)
{
    COutlookAutomation automation(Services());
    ASSERT_TRUE(automation.IsAvailable());
    // The picture group has to survive in the attachment but vanish from the calendar's
    // description, which is checked as plain "notes" further down.
    const std::string body = "{\\rtf1 notes {\\pict 89504e47}}";
    automation.AssignTask({"ann@example.com ", "SMTP:SMTP:bob@example.com", "555 1234  (w)"},
                          "Write the report", 1798761600, body);
    // The text after << is evaluated only when the expectation fails, so messages[0] is not
    // touched while the list is empty.
    EXPECT_TRUE(user.messages.empty()) << user.messages[0].text;
    // The second recipient's files get the suffix -2. They are listed first because '-' sorts
    // before '.' in ASCII.
    EXPECT_THAT(Outbox(), ElementsAre("task-2.eml", "task-2.ics", "task.eml", "task.ics"));

    const std::string mail = ReadFile(scratch / "outbox" / "task.eml");
    CheckRequest(mail, ReadFile(scratch / "outbox" / "task.ics"), ICAL_VTODO_COMPONENT, {"ann@example.com"});
    CheckRequest(ReadFile(scratch / "outbox" / "task-2.eml"), ReadFile(scratch / "outbox" / "task-2.ics"),
                 ICAL_VTODO_COMPONENT, {"bob@example.com"});
    EXPECT_THAT(mail, HasSubstr("To: ann@example.com\r\n"));
    EXPECT_THAT(mail, HasSubstr("Subject: Write the report\r\n"));
    const std::vector<MailPart> parts = MailParts(mail);
    const MailPart* attachment = Part(parts, "filename=\"Action.doc\"");
    ASSERT_TRUE(attachment);
    // The attachment carries the RTF source unchanged, markup and picture included.
    EXPECT_EQ(attachment->body, body);

    const ParsedCalendar calendar = ParseCalendar(ReadFile(scratch / "outbox" / "task.ics"));
    icalcomponent* todo = icalcomponent_get_first_real_component(calendar.get());
    EXPECT_EQ(icalcomponent_get_summary(todo), std::string("Write the report"));
    EXPECT_EQ(icalcomponent_get_description(todo), std::string("notes")) << "the words, not the RTF source";
    icalproperty* due = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY);
    ASSERT_TRUE(due);
    // The due day is compared in local time. 1798761600 is midnight UTC at the start of 1 January
    // 2027, so west of Greenwich the expected day is 31, not 1; a fixed number would tie the test
    // to one time zone.
    std::tm local{};
    const std::time_t dueTime = 1798761600;
    localtime_r(&dueTime, &local);
    EXPECT_EQ(icalproperty_get_due(due).day, local.tm_mday);
    EXPECT_TRUE(icalcomponent_get_first_property(todo, ICAL_PRIORITY_PROPERTY));
    EXPECT_TRUE(icalcomponent_get_first_property(todo, ICAL_DTSTART_PROPERTY));
    // The document attached to the mail must not stay behind in the temporary folder once the
    // request is saved.
    EXPECT_FALSE(std::filesystem::exists(scratch / "tmp" / "Action.doc"));
}

// In each case a valid second recipient follows the first one. One message and an empty outbox
// show that the first failure ends the whole batch instead of skipping a single recipient.
TEST_F(Requests, ABadRecipientOrMissingSenderStopsTheTasksWithAReason)
{
    // The second case holds a line break that would otherwise start a Bcc header. Its message is
    // matched only by its ending, while the other two expect the quoted address as well.
    const struct
    {
        const char* organizer;
        const char* recipient;
        const char* message;
    } cases[] = {
        {"organizer@example.org", "ann@@example.com", "'ann@@example.com' is not an e-mail address."},
        {"organizer@example.org", "ann@example.com\r\nBcc: eve@example.com", "is not an e-mail address."},
        {"not an address", "ann@example.com",
         "The sender address 'not an address' is not an e-mail address."}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.recipient);
        user.messages.clear();
        // Settings are written anew for each case, before its automation is built, so no case
        // depends on what an earlier one left behind.
        settings.Write(Settings::ORGANIZER, c.organizer);
        settings.Write(Settings::NO_OUTLOOK, 0);
        COutlookAutomation automation(Services());
        automation.AssignTask({c.recipient, "bob@example.com"}, "Report", 1798761600, "notes");
        // Fatal, because the lines below index the first message.
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_THAT(user.messages[0].text, HasSubstr(c.message));
        EXPECT_EQ(user.messages[0].caption, "Task Creation Failed");
        EXPECT_TRUE(Outbox().empty()) << "the next recipient gets nothing either";
    }
}

TEST_F(Requests, WithoutAnySenderTheUserIsToldWhatToSetUp)
{
    // An empty home folder, together with the unset variables below, keeps the mail set-up of the
    // machine running the test from supplying a sender.
    ScratchFolder home;
    settings.Write(Settings::ORGANIZER, "");
    // Copied into a string, because the pointer from getenv may no longer hold the old value after
    // setenv.
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", home.Path().c_str(), 1);
    unsetenv("EMAIL");
    unsetenv("XDG_CONFIG_HOME");
    {
        COutlookAutomation automation(Services());
        automation.AssignTask({"ann@example.com"}, "Report", 1798761600, "notes");
    }
    // Restored ahead of the first ASSERT, which would return from the test and leave HOME pointing
    // at a deleted folder for later tests.
    setenv("HOME", oldHome.c_str(), 1);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_THAT(user.messages[0].text, HasSubstr("No sender address is set up"));
}

// Unlike tasks, a meeting makes one mail for all its addressees: four recipients give a single
// pair of files with two attendees, and the telephone and fax entries drop out without a message.
TEST_F(Requests, AMeetingRequestIsSavedWithTheAgendaWhenNotSentDirectly)
{
    WriteFile(scratch / "tmp" / "Agenda.doc", "{\\rtf1 agenda}");
    COutlookAutomation automation(Services());
    // The title's literal is split because a hex escape takes every hex digit that follows:
    // written in one piece, the "be" of "bersicht" would be read as part of \x9c.
    automation.SendMeetingRequest(
        "Weekly \xc3\x9c"
        "bersicht",
        "Board Room", 1798794000, 90,
        {"ann@example.com ", "555 1234  (w)", "FAX:555 1235", "SMTP:bob@example.com"},
        (scratch / "tmp" / "Agenda.doc").string());
    EXPECT_TRUE(user.messages.empty()) << user.messages[0].text;
    ASSERT_THAT(Outbox(), ElementsAre("invite.eml", "invite.ics"));
    const std::string mail = ReadFile(scratch / "outbox" / "invite.eml");
    const std::string ics = ReadFile(scratch / "outbox" / "invite.ics");
    CheckRequest(mail, ics, ICAL_VEVENT_COMPONENT, {"ann@example.com", "bob@example.com"});
    EXPECT_THAT(mail, HasSubstr("To: ann@example.com, bob@example.com\r\n"));
    // Only the word with the non-ASCII letter is encoded; "Weekly" stays readable in the raw
    // header.
    EXPECT_THAT(mail, HasSubstr("Subject: Weekly =?UTF-8?B?"));
    const std::vector<MailPart> parts = MailParts(mail);
    ASSERT_TRUE(Part(parts, "filename=\"Agenda.doc\""));
    EXPECT_EQ(Part(parts, "filename=\"Agenda.doc\"")->body, "{\\rtf1 agenda}");
    ASSERT_TRUE(Part(parts, "text/plain"));
    EXPECT_EQ(Part(parts, "text/plain")->body, "The Meeting Agenda is attached.");

    const ParsedCalendar calendar = ParseCalendar(ics);
    icalcomponent* event = icalcomponent_get_first_real_component(calendar.get());
    EXPECT_EQ(icalcomponent_get_location(event), std::string("Board Room"));
    EXPECT_EQ(icaltime_as_timet(icalcomponent_get_dtstart(event)), 1798794000);
    // The duration is passed in minutes and the calendar holds an end time: 90 minutes after
    // 1798794000 is 1798799400.
    EXPECT_EQ(icaltime_as_timet(icalcomponent_get_dtend(event)), 1798794000 + 90 * 60);
    EXPECT_EQ(icalcomponent_get_summary(event), std::string("Weekly \xc3\x9c"
                                                            "bersicht"));

    // Sending it again keeps the first and updates the same event.
    automation.SendMeetingRequest("Weekly \xc3\x9c"
                                  "bersicht",
                                  "Board Room", 1798794000, 90, {"ann@example.com"},
                                  (scratch / "tmp" / "Agenda.doc").string());
    // The second request takes the next free name, so the pair saved before is still there.
    EXPECT_THAT(Outbox(), ElementsAre("invite-2.eml", "invite-2.ics", "invite.eml", "invite.ics"));
    const ParsedCalendar again = ParseCalendar(ReadFile(scratch / "outbox" / "invite-2.ics"));
    // The UID stays the same although the recipients changed from two to one. Making one side a
    // std::string compares the text; two bare pointers would compare addresses.
    EXPECT_EQ(std::string(icalcomponent_get_uid(icalcomponent_get_first_real_component(again.get()))),
              icalcomponent_get_uid(event));
}

// A meeting moved to another time and renamed, sent again: the calendars get the same UID with a higher
// SEQUENCE, so they update the event; each action keeps its own UID through a rename or a move.
TEST_F(Requests, RequestsSentAgainUpdateWhatTheCalendarsKeep)
{
    CMeeting meeting;
    meeting.SetTitle("Weekly");
    meeting.SetStart({2026, 12, 0, 15, 9, 30, 0, 0});
    meeting.SetEnd({2026, 12, 0, 15, 10, 30, 0, 0});
    meeting.SetAttendees({{"Ann", "ann@example.com", 1}, {"Bob", "bob@example.com", 1}});
    auto agenda = std::make_unique<CAgendaItem>(&meeting);
    for (const char* title : {"Book flights", "Order food"})
    {
        auto action = std::make_unique<CActionItem>(agenda.get(), DateTime{2027, 1, 0, 8, 0, 0, 0, 0});
        action->SetTitle(title);
        // The names are matched to the meeting's attendees, so each action yields two task
        // requests, one for Ann and one for Bob.
        action->SetAssignee("Ann; Bob; ");
        agenda->AppendActionItem(std::move(action));
    }
    // The raw pointer is taken before ownership moves into the meeting. It stays usable while the
    // meeting keeps the item, and reaches the actions again below.
    CAgendaItem* item = agenda.get();
    meeting.AppendAgendaItem(std::move(agenda));
    // No file is ever written at this path; it serves only to tell one meeting from another.
    const std::string path = (scratch / "weekly.met").string();
    COutlookAutomation automation(Services());

    // Gives the UID and the SEQUENCE with a blank between them, for example "abc 0". The string is
    // built as a copy before the parsed calendar that owns the UID is freed.
    const auto identities = [this](const std::string& name)
    {
        const ParsedCalendar calendar = ParseCalendar(ReadFile(scratch / "outbox" / name));
        icalcomponent* inner = icalcomponent_get_first_real_component(calendar.get());
        return std::string(icalcomponent_get_uid(inner)) + " " +
               std::to_string(icalcomponent_get_sequence(inner));
    };
    quorvane::InviteWithAgenda(automation, meeting, path, settings, *this, user);
    meeting.SetTitle("Weekly, moved");
    meeting.SetStart({2026, 12, 0, 16, 14, 0, 0, 0});
    meeting.SetEnd({2026, 12, 0, 16, 15, 0, 0, 0});
    quorvane::InviteWithAgenda(automation, meeting, path, settings, *this, user);
    const std::string first = identities("invite.ics");
    EXPECT_THAT(first, testing::EndsWith(" 0"));
    // Replaces the final digit: "abc 0" without its last character is "abc ", and with "1" added
    // it becomes "abc 1". This relies on the one-digit sequence checked in the line above.
    EXPECT_EQ(identities("invite-2.ics"), first.substr(0, first.size() - 1) + "1");
    // Another meeting file is another meeting.
    quorvane::InviteWithAgenda(automation, meeting, (scratch / "other.met").string(), settings, *this, user);
    // Cutting two characters removes the blank and the digit and leaves the UID alone: "abc 0"
    // becomes "abc". Comparing whole strings could pass on a different sequence with the same UID.
    EXPECT_NE(identities("invite-3.ics").substr(0, first.size() - 2), first.substr(0, first.size() - 2));

    // Both assignees of one send share the action's UID; the other action has its own.
    const auto& actions = item->GetActionItems();
    // Each call writes two files, so the order of calls fixes the names: the first action gets
    // task and task-2, the second task-3 and task-4, and the repeat of the first starts at task-5.
    ASSERT_TRUE(quorvane::AssignActionTask(automation, meeting, path, *actions[0], user));
    ASSERT_TRUE(quorvane::AssignActionTask(automation, meeting, path, *actions[1], user));
    const std::string flights = identities("task.ics");
    EXPECT_EQ(identities("task-2.ics"), flights);
    EXPECT_NE(identities("task-3.ics"), flights);
    actions[0]->SetTitle("Book trains"); // renamed: known by its place
    ASSERT_TRUE(quorvane::AssignActionTask(automation, meeting, path, *actions[0], user));
    // The renamed action keeps its UID and its sequence goes from 0 to 1, so a calendar replaces
    // the old task rather than adding another.
    EXPECT_EQ(identities("task-5.ics"), flights.substr(0, flights.size() - 1) + "1");
    EXPECT_TRUE(user.messages.empty()) << user.messages[0].text;
    // The meeting file is not touched: the identities live in the user's data folder.
    EXPECT_FALSE(std::filesystem::exists(path));
    // is_empty throws when the folder does not exist, so this also fails if no identities were
    // stored at all.
    EXPECT_FALSE(std::filesystem::is_empty(scratch / "data" / "quorvane" / "requests"));
}

TEST_F(Requests, AMeetingRequestThatCannotBeMadeSaysWhy)
{
    WriteFile(scratch / "tmp" / "Agenda.doc", "agenda");
    // A telephone number alone leaves nobody to write to, and a duration of -30 puts the end half
    // an hour before the start. Here the full message text is compared, not a part of it.
    const struct
    {
        int duration;
        std::vector<std::string> recipients;
        const char* message;
    } cases[] = {{60, {"555 1234  (w)"}, "The meeting request has no recipient with an e-mail address."},
                 {-30, {"ann@example.com"}, "The meeting ends before it starts: correct its end time."}};
    // One automation serves both cases, so a refused request must not stop it from handling the
    // next.
    COutlookAutomation automation(Services());
    for (const auto& c : cases)
    {
        user.messages.clear();
        automation.SendMeetingRequest("Weekly", "", 1798794000, c.duration, c.recipients,
                                      (scratch / "tmp" / "Agenda.doc").string());
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0].text, c.message);
        EXPECT_EQ(user.messages[0].caption, "Meeting Creation Failed");
    }
    EXPECT_TRUE(Outbox().empty());
}

TEST(MailHeader, ValuesNeverStartAHeaderOfTheirOwn)
{
    // The values cover different ways through the encoder: CRLF, a bare LF, text that needs
    // encoding because of its non-ASCII letter, and one long enough to need folding.
    for (const std::string& value :
         std::vector<std::string>{"Report\r\nBcc: eve@example.com", "Report\nBcc: eve@example.com",
                                  "\xc3\x9c\r\nBcc: eve@example.com", std::string(200, 'x') + "\r\nBcc: x"})
    {
        // The field comes back with its own closing line break, and the loop below ends there
        // because nothing follows it.
        const std::string field = quorvane::HeaderField("Subject", value);
        // Every line after the first is a continuation (it starts with a blank).
        for (std::size_t at = field.find("\r\n"); at + 2 < field.size(); at = field.find("\r\n", at + 2))
            EXPECT_EQ(field[at + 2], ' ') << field;
        EXPECT_THAT(field, Not(HasSubstr("\nBcc")));
        EXPECT_TRUE(field.ends_with("\r\n"));
    }
}

// Tells whether the text is made of complete UTF-8 sequences, by checking lead and continuation
// bytes; it does not look at which characters they form. Empty text counts as whole.
bool IsWholeUtf8(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();)
    {
        // char may be signed, and then bytes from 0x80 up would be negative and fail every
        // comparison below.
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xC3 starts a sequence of two bytes, 0xE2 one of three,
        // and an ASCII letter stands alone.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // Rejects text that begins in the middle of a character, such as a stray 0x82, and a last
        // character whose remaining bytes were cut off.
        if ((lead & 0xC0) == 0x80 || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

TEST(MailHeader, NonAsciiAndLongValuesBecomeEncodedWordsOfWholeCharacters)
{
    // Forty pairs of a two-byte and a three-byte character make 200 bytes, too many for one line.
    // Splitting at a fixed number of bytes could easily land inside a character.
    std::string value;
    for (int i = 0; i < 40; ++i)
        value += "\xc3\xa9\xe2\x82\xac"; // é€
    const std::string field = quorvane::HeaderField("Subject", value);
    std::string decoded;
    std::size_t lineStart = 0;
    for (std::size_t at = field.find("=?UTF-8?B?"); at != std::string::npos;
         at = field.find("=?UTF-8?B?", at + 1))
    {
        // The marker "=?UTF-8?B?" is 10 characters long. Base64 contains no question mark, so the
        // next "?=" closes the word: in "=?UTF-8?B?QQ==?=" it is found at 14, leaving the four
        // characters "QQ==".
        const std::size_t end = field.find("?=", at + 10);
        const std::optional<std::string> word = Base64::Decode(field.substr(at + 10, end - at - 10));
        ASSERT_TRUE(word);
        // Each word decodes to whole characters on its own.
        EXPECT_TRUE(IsWholeUtf8(*word)) << *word;
        decoded += *word;
    }
    // The words are joined without the blanks between them, as a mail reader does with
    // neighbouring encoded words, so no character may be lost or added at a fold.
    EXPECT_EQ(decoded, value);
    for (std::size_t at = field.find("\r\n"); at != std::string::npos; at = field.find("\r\n", at + 2))
    {
        // The length leaves out the line break itself, and the first line counts the "Subject: "
        // in front.
        EXPECT_LE(at - lineStart, 78u);
        lineStart = at + 2;
    }
    EXPECT_EQ(quorvane::HeaderField("Subject", "Weekly"), "Subject: Weekly\r\n");
    // A word that looks like an encoded word is encoded, so a reader shows it as typed.
    EXPECT_EQ(quorvane::HeaderField("Subject", "a =?UTF-8?B?QQ==?="),
              "Subject: a =?UTF-8?B?PT9VVEYtOD9CP1FRPT0/PQ==?=\r\n");
}

TEST(MailHeader, RecipientTextsGiveCheckedAddresses)
{
    // There are three outcomes: an address, a refusal, and success with an empty address for
    // entries of another kind such as EX: or FAX:, which callers can pass over. The address ends
    // at the first blank, so "ann@exa mple.com" gives "ann@exa". A leading hyphen is refused; a
    // mail program could take it for an option.
    const struct
    {
        const char* text;
        bool ok;
        const char* address;
    } cases[] = {{"ann@example.com ", true, "ann@example.com"},
                 {"SMTP:ann@example.com", true, "ann@example.com"},
                 {"SMTP:SMTP:ann@example.com", true, "ann@example.com"},
                 {"smtp:ann@example.com  (w)", true, "ann@example.com"},
                 {"EX:/o=Org/cn=ann", true, ""},
                 {"FAX:555 1234", true, ""},
                 {"ann@@example.com", false, ""},
                 {"-oQ/tmp@example.com", false, ""},
                 {"ann@example.com\r\nBcc: eve@example.com", false, ""},
                 {"ann@exa mple.com", true, "ann@exa"},
                 {"<ann@example.com>", true, "ann@example.com"},
                 {"Ann Lee <ann@example.com>", true, "ann@example.com"},
                 {"Ann <ann@@example.com>", false, ""},
                 {"ann.@example.com", false, ""},
                 {"ann@-example.com", false, ""},
                 {"\xc3\xa4nn@example.com", false, ""}};
    for (const auto& c : cases)
    {
        const auto address = quorvane::RecipientAddress(c.text);
        EXPECT_EQ(bool(address), c.ok) << c.text;
        // The value is read only on success; a refused text has no address to compare.
        if (address)
        {
            EXPECT_EQ(address.Value(), c.address) << c.text;
        }
    }
}

// The real sendmail interface: the msmtp client (which speaks sendmail's command line), to a mail server of
// the test's own.
class DirectSending : public Requests
{
protected:
    ScratchFolder home;
    // Initialised when the fixture is constructed, before SetUp replaces HOME, so it holds the
    // value TearDown has to put back.
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";

    void SetUp() override
    {
        // Skipping returns from SetUp and the test body does not run, but TearDown still does;
        // HOME is then simply set to the value it already had.
        if (!std::filesystem::exists("/usr/bin/msmtp"))
            GTEST_SKIP() << "msmtp is not installed";
        setenv("HOME", home.Path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home.Path() / "config").c_str(), 1);
        unsetenv("EMAIL");
        settings.Write(Settings::DIRECT_SENDING, 1);
        settings.Write(Settings::SENDMAIL_PROGRAM, "/usr/bin/msmtp");
        // The sender comes from the mail set-up.
        settings.Write(Settings::ORGANIZER, "");
    }
    void TearDown() override { setenv("HOME", oldHome.c_str(), 1); }

    // Must be called after SetUp has moved HOME, since msmtp looks for its configuration there.
    // The "from" line is also the sender that requests use when neither ORGANIZER nor EMAIL names
    // one.
    void SetUpMsmtp(int port)
    {
        const std::filesystem::path rc = home.Path() / ".msmtprc";
        WriteFile(rc, "account sink\nhost 127.0.0.1\nport " + std::to_string(port) +
                          "\nfrom organizer@example.org\nauth off\ntls off\naccount default : sink\n");
        // msmtp can refuse a user configuration that others are allowed to read.
        chmod(rc.c_str(), 0600);
    }
};

TEST_F(DirectSending, EachAssigneeGetsOneTaskRequestThroughMsmtp)
{
    SmtpSink sink;
    ASSERT_NE(sink.Port(), 0);
    SetUpMsmtp(sink.Port());
    const std::string body = "{\\rtf1 see {\\pict 0a0b0c}}";
    {
        COutlookAutomation automation(Services());
        automation.AssignTask({"ann@example.com ", "SMTP:bob@example.com", "555 1234  (w)"}, "Report",
                              1798761600, body);
    }
    EXPECT_TRUE(user.messages.empty()) << user.messages[0].text;
    const std::vector<SmtpSink::Message> messages = sink.Messages();
    // Two mails for three recipients: the telephone entry is dropped here just as it is when
    // requests are saved.
    ASSERT_EQ(messages.size(), 2u);
    // These are the envelope recipients from the SMTP dialogue, which decide where a mail goes.
    // Each mail names one person, so assignees do not receive each other's request.
    EXPECT_THAT(messages[0].recipients, ElementsAre("<ann@example.com>"));
    EXPECT_THAT(messages[1].recipients, ElementsAre("<bob@example.com>"));
    EXPECT_THAT(messages[0].from, HasSubstr("organizer@example.org"));
    for (const SmtpSink::Message& message : messages)
    {
        EXPECT_THAT(message.data, HasSubstr("method=REQUEST"));
        const std::vector<MailPart> parts = MailParts(message.data);
        ASSERT_TRUE(Part(parts, "filename=\"Action.doc\""));
        EXPECT_EQ(Part(parts, "filename=\"Action.doc\"")->body, body);
        ASSERT_TRUE(Part(parts, "text/calendar"));
        ParseCalendar(Part(parts, "text/calendar")->body);
    }
    // A request that was sent directly leaves no copy in the outbox.
    EXPECT_TRUE(Outbox().empty());
}

// Five attendees with names of every kind: one mail reaches all five, and a mail reader sees five people.
TEST_F(DirectSending, AnInvitationReachesEveryAttendeeWithTheirNames)
{
    SmtpSink sink;
    ASSERT_NE(sink.Port(), 0);
    SetUpMsmtp(sink.Port());
    // SetUp has unset EMAIL. Setting it here gives the sender a display name, and it takes
    // precedence over the "from" address in msmtp's configuration, as the From line expected below
    // shows.
    setenv("EMAIL", "Chair Person <chair@example.org>", 1);
    WriteFile(scratch / "tmp" / "Agenda.doc", "{\\rtf1 agenda}");
    // The comma in "Smith, Jo" would split the To list in two if the quotes were lost, and the
    // entry without a name must not gain one.
    const std::vector<std::string> recipients = {
        "Ann Lee <ann@example.org>", "J\xc3\xbcrgen M\xc3\xbcller <juergen.mueller@example.org>",
        "\"Smith, Jo\" <jo.smith@example.org>", "plain.address@example.org ",
        "\xc3\x85sa Str\xc3\xb6m <asa@example.org>"};
    {
        COutlookAutomation automation(Services());
        automation.SendMeetingRequest("Quarterly planning for the whole department and its guests", "Hall",
                                      1798794000, 60, recipients, (scratch / "tmp" / "Agenda.doc").string());
    }
    // Cleared before the first ASSERT, which could otherwise leave the test with EMAIL still set
    // for later ones.
    unsetenv("EMAIL");
    EXPECT_TRUE(user.messages.empty()) << user.messages[0].text;
    const std::vector<SmtpSink::Message> messages = sink.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0].recipients,
                ElementsAre("<ann@example.org>", "<juergen.mueller@example.org>", "<jo.smith@example.org>",
                            "<plain.address@example.org>", "<asa@example.org>"));
    // Each entry is field, name and address as an independent mail parser decodes them; an address
    // without a name leaves the middle empty.
    EXPECT_THAT(PythonReads(messages[0].data),
                ElementsAre("From|Chair Person|chair@example.org", "To|Ann Lee|ann@example.org",
                            "To|J\xc3\xbcrgen M\xc3\xbcller|juergen.mueller@example.org",
                            "To|Smith, Jo|jo.smith@example.org", "To||plain.address@example.org",
                            "To|\xc3\x85sa Str\xc3\xb6m|asa@example.org",
                            "Subject|Quarterly planning for the whole department and its guests"));
    // The part points into a temporary list that lives until the end of this statement, so the
    // body has to be parsed within it.
    const ParsedCalendar calendar = ParseCalendar(Part(MailParts(messages[0].data), "text/calendar")->body);
    icalcomponent* event = icalcomponent_get_first_real_component(calendar.get());
    std::vector<std::string> names;
    // libical keeps the position of this walk inside the component, so another property walk over
    // the same event must not be started within the loop.
    for (icalproperty* attendee = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); attendee;
         attendee = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY))
    {
        icalparameter* cn = icalproperty_get_first_parameter(attendee, ICAL_CN_PARAMETER);
        // A missing name is recorded as an empty string, which keeps the list in step with the
        // recipients.
        names.push_back(cn ? icalparameter_get_cn(cn) : "");
    }
    EXPECT_THAT(names, ElementsAre("Ann Lee", "J\xc3\xbcrgen M\xc3\xbcller", "Smith, Jo", "",
                                   "\xc3\x85sa Str\xc3\xb6m"));
    icalparameter* organizer = icalproperty_get_first_parameter(
        icalcomponent_get_first_property(event, ICAL_ORGANIZER_PROPERTY), ICAL_CN_PARAMETER);
    ASSERT_TRUE(organizer);
    EXPECT_STREQ(icalparameter_get_cn(organizer), "Chair Person");
}

TEST_F(DirectSending, AMailProgramThatFailsIsReported)
{
    int closedPort = 0;
    {
        // Borrows a port from a sink that is gone again at the end of the block, so msmtp then
        // finds nobody listening.
        SmtpSink gone;
        closedPort = gone.Port();
    }
    SetUpMsmtp(closedPort);
    // The two ways to fail are a program that runs but ends with an error and one that cannot be
    // started. The exit code is left out of the comparison.
    const struct
    {
        const char* program;
        const char* message;
    } cases[] = {{"/usr/bin/msmtp", "The mail program '/usr/bin/msmtp' ended with exit code"},
                 {"/nonexistent/sendmail", "The mail program '/nonexistent/sendmail' could not be started."}};
    for (const auto& c : cases)
    {
        user.messages.clear();
        settings.Write(Settings::SENDMAIL_PROGRAM, c.program);
        COutlookAutomation fresh(Services());
        fresh.AssignTask({"ann@example.com", "bob@example.com"}, "Report", 1798761600, "notes");
        // One message for two recipients: after the first failure the second is not tried.
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_THAT(user.messages[0].text, HasSubstr(c.message));
        EXPECT_EQ(user.messages[0].caption, "Task Creation Failed");
    }
    // msmtp's own words say what went wrong.
    settings.Write(Settings::SENDMAIL_PROGRAM, "/usr/bin/msmtp");
    user.messages.clear();
    COutlookAutomation again(Services());
    again.AssignTask({"ann@example.com"}, "Report", 1798761600, "notes");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_THAT(user.messages[0].text, HasSubstr("msmtp: cannot connect to 127.0.0.1"));
}

// Counts the calls while the mail program runs and cancels at the call given (0: never).
struct CountingProgress : ISendingProgress
{
    int cancelAt = 0;
    int begun = 0, calls = 0, ended = 0;
    void Begin() override { ++begun; }
    // Counts first and compares afterwards. The first call is number 1, so a cancelAt of 0 never
    // matches and sending is allowed to go on.
    bool Continue(double) override { return ++calls != cancelAt; }
    void End() override { ++ended; }
};

// A server that takes the connection and never answers, for which msmtp would wait without end.
TEST_F(DirectSending, ASilentServerIsGivenUpAfterTheTimeLimitAndCancelStopsAtOnce)
{
    // Close-on-exec keeps msmtp from inheriting the listening socket when it is started as a
    // child.
    const int silent = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), size), 0);
    // Nothing ever accepts, but the kernel completes the handshake for a listening socket. msmtp
    // therefore connects successfully and then waits for a greeting.
    ASSERT_EQ(listen(silent, 4), 0);
    // The port was left at 0 for bind, which lets the kernel choose a free one; only now can it be
    // read for the configuration.
    ASSERT_EQ(getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size), 0);
    SetUpMsmtp(ntohs(address.sin_port));
    settings.Write(Settings::SEND_TIMEOUT, 1);
    auto counting = std::make_shared<CountingProgress>();
    progress = counting;

    const auto started = std::chrono::steady_clock::now();
    {
        COutlookAutomation automation(Services());
        automation.AssignTask({"ann@example.com", "bob@example.com"}, "Report", 1798761600, "notes");
    }
    // The limit is one second; ten leaves room for a slow machine and still catches a wait without
    // end.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_THAT(
        user.messages[0].text,
        HasSubstr("The mail program '/usr/bin/msmtp' got no answer from the mail server within 1 seconds"));
    EXPECT_EQ(counting->begun, 1) << "the next recipient is not tried";
    EXPECT_EQ(counting->ended, 1);
    EXPECT_GT(counting->calls, 1) << "the window is served while the program runs";

    user.messages.clear();
    // The counter runs on from the first sending, so the target is relative: after 11 calls it
    // would be 13, and the second call of the new sending cancels it.
    counting->cancelAt = counting->calls + 2;
    {
        COutlookAutomation automation(Services());
        automation.AssignTask({"ann@example.com"}, "Report", 1798761600, "notes");
    }
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_THAT(user.messages[0].text, HasSubstr("Sending was cancelled: the request was not sent."));
    // The socket stays open through both sendings; closed earlier, the connection would fail at
    // once instead of waiting.
    close(silent);
}
} // namespace
} // namespace quorvane
