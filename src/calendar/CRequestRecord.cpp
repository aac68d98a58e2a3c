/*
 * Remembers for each meeting file the UID and sequence number its requests went out with, so that
 * a repeated request can update the earlier one. The constructor loads the record, NextMeeting and
 * NextTask find or add an entry in memory, and Save writes the whole list back; numbers handed out
 * without a later Save are lost with the object. Without a meeting path everything stays in memory
 * and Save succeeds without writing.
 */
#include "calendar/CRequestRecord.h"

#include "messaging/MessagingFolders.h"
#include "model/Fnv1a.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace quorvane
{
namespace
{
std::string NewUid()
{
    // Four 32-bit values give 32 hex digits; with the suffix and the terminator that is 42 bytes,
    // which fits.
    std::random_device random;
    char uid[64];
    std::snprintf(uid, sizeof uid, "%08x%08x%08x%08x@quorvane", random(), random(), random(), random());
    return uid;
}

// Texts of a record line cannot hold its separators.
std::string OneLine(std::string text)
{
    // A tab left in a title would make six fields of the line's five, and the next load would drop
    // the entry.
    std::ranges::replace_if(
        text, [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return text;
}
} // namespace

CRequestRecord::CRequestRecord(std::string folder, const std::string& meetingPath)
{
    if (meetingPath.empty())
        return;
    std::error_code error;
    // Relative paths and symbolic links to one file lead to the same record this way. The weak
    // form also accepts a path whose last parts do not exist yet.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(meetingPath, error);
    m_meetingPath = error ? meetingPath : canonical.string();
    char name[32];
    // Hashing gives a name of fixed length without slashes, whatever the meeting's path contains.
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(Fnv1a(m_meetingPath)));
    m_recordPath = folder + "/" + name;
    // Lines "file PATH", then "KIND<TAB>UID<TAB>SEQUENCE<TAB>PLACE<TAB>TITLE"; a record of another file (the
    // names collide) or a damaged line is left out.
    std::ifstream file(m_recordPath);
    std::string line;
    if (!std::getline(file, line) || line != "file " + m_meetingPath)
        return;
    while (std::getline(file, line))
    {
        // Every field ends in a tab, so an empty last field counts too.
        std::vector<std::string> fields;
        // A meeting's line ends in two empty fields. Without the extra tab getline would deliver
        // four fields instead of five, and the line would be skipped.
        std::istringstream parts(line + '\t');
        for (std::string field; std::getline(parts, field, '\t');)
            fields.push_back(field);
        if (fields.size() != 5 || fields[1].empty())
            continue;
        Entry entry{fields[0], {fields[1], 0}, fields[3], fields[4]};
        try
        {
            // stoi throws both for text that is no number and for one out of range; either way
            // just this line is left out.
            entry.identity.sequence = std::stoi(fields[2]);
        }
        catch (const std::exception&)
        {
            continue;
        }
        m_entries.push_back(std::move(entry));
    }
}

std::string CRequestRecord::DefaultFolder()
{
    return DataHome() + "/quorvane/requests";
}

// No entry means nothing matched: the fresh one is stored and goes out with sequence 0. A match
// keeps its UID but takes the new place and title, so the next search compares against the latest
// ones.
RequestIdentity CRequestRecord::Next(Entry* entry, const Entry& fresh)
{
    if (!entry)
    {
        m_entries.push_back(fresh);
        return fresh.identity;
    }
    // A stored 2 becomes 3. A negative number, which the file may hold, counts as 0 and becomes 1.
    entry->identity.sequence = std::max(entry->identity.sequence, 0) + 1;
    entry->place = fresh.place;
    entry->title = fresh.title;
    return entry->identity;
}

RequestIdentity CRequestRecord::NextMeeting()
{
    const auto found = std::ranges::find(m_entries, std::string("meeting"), &Entry::kind);
    return Next(found != m_entries.end() ? &*found : nullptr, {"meeting", {NewUid(), 0}, {}, {}});
}

RequestIdentity CRequestRecord::NextTask(const std::string& place, const std::string& title)
{
    // The stored texts went through OneLine, so the search has to use the same form; a raw title
    // with a line break would not match its own entry.
    const Entry fresh{"task", {NewUid(), 0}, OneLine(place), OneLine(title)};
    const auto task = [](auto&& matches)
    { return [matches](const Entry& entry) { return entry.kind == "task" && matches(entry); }; };
    // Three passes go from the closest match to the loosest: place and title, title alone, place
    // alone. A task that moved is found by its title, a reworded one by its place. Each pass
    // covers the whole list before the next begins, so a loose match early in the list cannot win
    // over an exact one further down.
    auto found = std::ranges::find_if(
        m_entries, task([&fresh](const Entry& entry)
                        { return entry.place == fresh.place && entry.title == fresh.title; }));
    if (found == m_entries.end())
        found = std::ranges::find_if(
            m_entries, task([&fresh](const Entry& entry) { return entry.title == fresh.title; }));
    if (found == m_entries.end())
        found = std::ranges::find_if(
            m_entries, task([&fresh](const Entry& entry) { return entry.place == fresh.place; }));
    return Next(found != m_entries.end() ? &*found : nullptr, fresh);
}

Result CRequestRecord::Save() const
{
    if (m_recordPath.empty())
        return {};
    std::error_code error;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(std::filesystem::path(m_recordPath).parent_path(), error);
    if (error)
        return Failure{FailureKind::CannotWrite,
                       "The record of the requests could not be kept in " +
                           std::filesystem::path(m_recordPath).parent_path().string() + ".",
                       "Quorvane", MessageIcon::Warning, error.message()};
    std::string text = "file " + m_meetingPath + "\n";
    for (const Entry& entry : m_entries)
        text += entry.kind + "\t" + entry.identity.uid + "\t" + std::to_string(entry.identity.sequence) +
                "\t" + entry.place + "\t" + entry.title + "\n";
    std::ofstream file(m_recordPath, std::ios::binary | std::ios::trunc);
    file << text;
    // Output is buffered, so a full disk may show only at the flush. The stream's state also tells
    // of a file that could not be opened.
    if (!file.flush())
        return Failure{FailureKind::CannotWrite,
                       "The record of the requests could not be kept in " + m_recordPath + ".", "Quorvane"};
    return {};
}
} // namespace quorvane
