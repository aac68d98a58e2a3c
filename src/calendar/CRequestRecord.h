#pragma once

#include "model/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane
{
// What calendars know a request by: the same UID with a higher SEQUENCE updates what they keep.
struct RequestIdentity
{
    std::string uid;
    std::int32_t sequence = 0;
};

// The identities of one meeting file's requests: one UID for its meeting request and one per action for
// its task requests, with the SEQUENCE of the last send. They are kept in a small file of their own per
// meeting file (named after the file's path) under the user's data folder, so the meeting file does not
// change. A meeting never saved has no record: each of its sends gets a new UID.
class CRequestRecord
{
public:
    // folder: where the records are kept; meetingPath: the meeting file, or empty.
    CRequestRecord(std::string folder, const std::string& meetingPath);

    // "quorvane/requests" under the XDG data folder.
    static std::string DefaultFolder();

    // The identity of the next send: the one kept with its SEQUENCE raised, or a new one.
    RequestIdentity NextMeeting();
    // An action is known by its place in the outline and its title: a moved action keeps its title, a
    // renamed one its place.
    RequestIdentity NextTask(const std::string& place, const std::string& title);

    // Writes the record after a send; nothing for a meeting never saved.
    Result Save() const;

private:
    struct Entry
    {
        std::string kind; // "meeting" or "task"
        RequestIdentity identity;
        std::string place;
        std::string title;
    };

    RequestIdentity Next(Entry* entry, const Entry& fresh);

    std::string m_meetingPath;
    std::string m_recordPath;
    std::vector<Entry> m_entries;
};
} // namespace quorvane
