#pragma once

#include "../ScratchFolder.h"
#include "../document/FakeUser.h"
#include "ProgramOutput.h"
#include "calendar/CCalendarService.h"
#include "calendar/COutlookAutomation.h"
#include "document/CMemorySettingsStore.h"
#include "messaging/Base64.h"
#include "messaging/MessagingSettings.h"
#include "platform/ITempFolder.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace quorvane
{
// The automation object over the real calendar bridge, with its folders in a scratch folder, settings in
// memory and a user who records what is shown.
class MessagingFixture : public ::testing::Test, public ITempFolder
{
protected:
    ScratchFolder scratch;
    CMemorySettingsStore settings;
    std::vector<std::string> log;
    FakeUser user{log, nullptr};

    MessagingFixture()
    {
        std::filesystem::create_directories(scratch / "tmp");
        std::filesystem::create_directories(scratch / "contacts");
        settings.Write(Settings::ORGANIZER, "organizer@example.org");
        settings.Write(Settings::CONTACTS_FOLDER, (scratch / "contacts").string());
        settings.Write(Settings::OUTBOX_FOLDER, (scratch / "outbox").string());
        // The records of sent requests.
        setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    }

    ResultOf<std::string> Path() override { return (scratch / "tmp").string(); }

    // Shown while the sendmail program runs, when set.
    std::shared_ptr<ISendingProgress> progress;

    AutomationServices Services()
    {
        return {settings, user, *this,
                [this]
                {
                    CMessagingConfig config = CMessagingConfig::Read(settings);
                    config.sendingProgress = progress;
                    return std::make_unique<CCalendarService>(std::move(config));
                }};
    }

public:
    static std::string ReadFile(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    static void WriteFile(const std::filesystem::path& path, const std::string& bytes)
    {
        std::ofstream(path, std::ios::binary) << bytes;
    }

protected:
    // The names of the files in the outbox, sorted.
    std::vector<std::string> Outbox() const
    {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(scratch / "outbox", ignored))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }
};

// The parts of a mail that the composer wrote: headers, then each part's headers and decoded body.
struct MailPart
{
    std::string headers;
    std::string body;
};

// The leaf parts of a multipart body with the boundary in its headers, nested multiparts opened.
inline std::vector<MailPart> MailParts(const std::string& mail)
{
    std::vector<MailPart> parts;
    const std::size_t headersEnd = mail.find("\r\n\r\n");
    const std::size_t start = mail.find("boundary=\"");
    if (start == std::string::npos || start > headersEnd)
        return parts;
    const std::string boundary = "--" + mail.substr(start + 10, mail.find('"', start + 10) - start - 10);
    std::size_t at = mail.find(boundary + "\r\n");
    while (at != std::string::npos)
    {
        const std::size_t headersStart = at + boundary.size() + 2;
        const std::size_t blank = mail.find("\r\n\r\n", headersStart);
        const std::size_t next = mail.find(boundary, blank);
        const std::string headers = mail.substr(headersStart, blank - headersStart);
        if (headers.find("multipart/") != std::string::npos)
        {
            const std::vector<MailPart> inner = MailParts(mail.substr(headersStart, next - headersStart));
            parts.insert(parts.end(), inner.begin(), inner.end());
        }
        else
        {
            std::string encoded = mail.substr(blank + 4, next - blank - 4);
            std::erase(encoded, '\r');
            std::erase(encoded, '\n');
            parts.push_back({headers, Base64::Decode(encoded).value_or("?")});
        }
        at = mail.compare(next, boundary.size() + 2, boundary + "--") == 0 ? std::string::npos : next;
    }
    return parts;
}

struct ComponentFree
{
    void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};
using ParsedCalendar = std::unique_ptr<icalcomponent, ComponentFree>;

// The iCalendar text parsed back by libical; its scheduling rules must hold.
inline ParsedCalendar ParseCalendar(const std::string& text)
{
    ParsedCalendar calendar(icalparser_parse_string(text.c_str()));
    EXPECT_TRUE(calendar) << text;
    if (calendar)
    {
        EXPECT_TRUE(icalrestriction_check(calendar.get())) << text;
    }
    return calendar;
}

// The values of every property of that kind in the calendar's inner component.
inline std::vector<std::string> PropertyValues(icalcomponent* calendar, icalproperty_kind kind)
{
    std::vector<std::string> values;
    icalcomponent* inner = icalcomponent_get_first_real_component(calendar);
    for (icalproperty* property = icalcomponent_get_first_property(inner, kind); property;
         property = icalcomponent_get_next_property(inner, kind))
        values.emplace_back(icalproperty_get_value_as_string(property));
    return values;
}

// The headers of a mail as Python's email package reads them: "From|name|address" and "To|name|address"
// per person, "Subject|text", and "defect|..." for whatever it found wrong.
inline std::vector<std::string> PythonReads(const std::string& mail)
{
    ScratchFolder folder;
    const std::string path = (folder / "mail.eml").string();
    MessagingFixture::WriteFile(path, mail);
    const ProgramOutput python = ProgramOutput::Run(
        {"python3", "-c",
         "import sys, email, email.policy\n"
         "m = email.message_from_binary_file(open(sys.argv[1], 'rb'), policy=email.policy.default)\n"
         "for h in ('From', 'To', 'Cc'):\n"
         "    if m[h] is not None:\n"
         "        for d in m[h].defects: print('defect|' + h + '|' + str(d))\n"
         "        for a in m[h].addresses: print(h + '|' + a.display_name + '|' + a.addr_spec)\n"
         "print('Subject|' + str(m['Subject']))\n"
         "for d in list(m['Subject'].defects) + list(m.defects): print('defect|' + str(d))\n",
         path});
    EXPECT_EQ(python.exitCode, 0) << python.error;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = python.output.find('\n'); end != std::string::npos;
         end = python.output.find('\n', start))
    {
        lines.push_back(python.output.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
} // namespace quorvane
