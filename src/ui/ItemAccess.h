#pragma once

#include "model/DateTime.h"

#include <cstdint>
#include <string>
#include <vector>

class CMeeting;
class CMinutesItem;

// Every read and write of item fields that the window layer makes, in one place; the panes otherwise
// speak to the items only through the document.
namespace quorvane
{
std::string TitleOf(const CMinutesItem& item);
CMinutesItem* ParentOf(const CMinutesItem& item);
// The overview picture of an action item: 4 (check mark) when completed, else 3 (arrow).
int ActionPictureOf(const CMinutesItem& action);
void SetExpanded(CMinutesItem& item, bool expanded);

// The meeting's own fields as its slip edits them.
struct MeetingHeader
{
    std::string title;
    DateTime start;
    DateTime end;
    std::string location;
    std::vector<std::string> attendeeNames;
    std::vector<std::string> attendeeContacts;
    std::vector<std::int32_t> attendeePresent; // 1 present, 0 apologies
};

MeetingHeader ReadHeader(const CMeeting& meeting);
void WriteHeader(CMeeting& meeting, const MeetingHeader& header);
} // namespace quorvane
