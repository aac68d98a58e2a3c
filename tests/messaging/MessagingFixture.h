#pragma once

#include "../ScratchFolder.h"
#include "../document/FakeUser.h"
#include "document/CMemorySettingsStore.h"
#include "document/ITempFolder.h"
#include "messaging/Base64.h"
#include "messaging/CBridgeApplication.h"
#include "messaging/COutlookAutomation.h"
#include "messaging/MessagingSettings.h"

#include <gtest/gtest.h>
#include <libical/ical.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// The automation object over the real calendar bridge, with its folders in a scratch folder, settings in
// memory and a user who records what is shown.
class MessagingFixture : public ::testing::Test, public quorvane::ITempFolder
{
protected:
    ScratchFolder scratch;
    quorvane::CMemorySettingsStore settings;
    std::vector<std::string> log;
    FakeUser user{log, nullptr};

    MessagingFixture()
    {
        std::filesystem::create_directories(scratch / "tmp");
        std::filesystem::create_directories(scratch / "contacts");
        settings.Write(quorvane::Settings::ORGANIZER, "organizer@example.org");
        settings.Write(quorvane::Settings::CONTACTS_FOLDER, (scratch / "contacts").string());
        settings.Write(quorvane::Settings::OUTBOX_FOLDER, (scratch / "outbox").string());
    }

    quorvane::ResultOf<std::string> Path() override { return (scratch / "tmp").string(); }

    quorvane::AutomationServices Services()
    {
        return {settings, user, *this, [this] {
                    return quorvane::CBridgeApplication::Start(quorvane::CMessagingConfig::Read(settings));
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

inline std::vector<MailPart> MailParts(const std::string& mail)
{
    std::vector<MailPart> parts;
    const std::size_t start = mail.find("boundary=\"");
    if (start == std::string::npos)
        return parts;
    const std::string boundary = "--" + mail.substr(start + 10, mail.find('"', start + 10) - start - 10);
    std::size_t at = mail.find(boundary + "\r\n");
    while (at != std::string::npos)
    {
        const std::size_t headersStart = at + boundary.size() + 2;
        const std::size_t blank = mail.find("\r\n\r\n", headersStart);
        const std::size_t next = mail.find(boundary, blank);
        std::string encoded = mail.substr(blank + 4, next - blank - 4);
        std::erase(encoded, '\r');
        std::erase(encoded, '\n');
        parts.push_back({mail.substr(headersStart, blank - headersStart),
                         quorvane::Base64::Decode(encoded).value_or("?")});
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
