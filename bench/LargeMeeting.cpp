/*
 * Generates meetings whose content follows from the shape alone, with neither clock nor outside
 * randomness, so repeated runs measure the same bytes. Discussion stretches a fixed header to the
 * wanted size with words picked by a small seeded generator. Create builds the tree of items,
 * sub-items and actions and gives each text the next value of one running seed, so the order of
 * the fill calls decides which text lands where.
 */
#include "LargeMeeting.h"

#include "model/CMeeting.h"

#include <string_view>
#include <vector>

namespace quorvane
{
namespace
{
constexpr std::string_view HEADER =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman "
    "Times New Roman;}}{\\colortbl ;\\red192\\green0\\blue0;}\\pard\\f0\\fs20 ";
// Each entry closes the groups it opens and resets its colour, so entries can follow one another
// in any order. \f1 and \cf1 rely on the second font and the red entry in HEADER.
constexpr std::string_view WORDS[] = {"agenda ",        "budget ",       "{\\b decision} ",  "review ",
                                      "{\\i minutes} ", "schedule ",     "\\cf1 risk\\cf0 ", "caf\\u233?s ",
                                      "follow-up ",     "{\\f1 owner} ", "deadline ",        "\\par "};
} // namespace

std::string LargeMeeting::Discussion(std::size_t bytes, unsigned seed)
{
    std::string text(HEADER);
    // One byte is kept back for the closing brace: for 4096 bytes the loop ends at 4095. A size
    // too small for the frame yields just the header and the brace.
    const std::size_t body = bytes > text.size() + 1 ? bytes - 1 : text.size();
    unsigned state = seed * 2654435761u + 1;
    while (text.size() < body)
    {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the index is taken from
        // the upper 16.
        const std::string_view word = WORDS[(state >> 16) % std::size(WORDS)];
        // Fill the rest with plain letters so the size comes out exact and the groups stay balanced.
        if (text.size() + word.size() > body)
            text.append(body - text.size(), 'x');
        else
            text.append(word);
    }
    text.push_back('}');
    return text;
}

std::unique_ptr<CMeeting> LargeMeeting::Create(const Shape& shape)
{
    auto meeting = std::make_unique<CMeeting>();
    meeting->SetTitle("Large Meeting");
    meeting->SetLocation("Main Hall");
    std::vector<Attendee> attendees;
    for (int i = 0; i < shape.attendees; ++i)
        attendees.push_back({"Attendee " + std::to_string(i), "attendee" + std::to_string(i) + "@example.org",
                             i % 4 == 0 ? 0 : 1});
    meeting->SetAttendees(attendees);
    unsigned seed = 0;
    auto fill = [&](CAgendaItem& item, const std::string& title)
    {
        item.SetTitle(title);
        item.SetSpeaker("Speaker " + std::to_string(seed % 17));
        item.SetDescription("Description of " + title);
        item.SetDiscussion(Discussion(shape.discussionBytes, seed++));
        for (int a = 0; a < shape.actionsPerAgendaItem; ++a)
        {
            CActionItem& action = item.AppendActionItem(std::make_unique<CActionItem>(&item));
            action.SetTitle(title + " action " + std::to_string(a + 1));
            action.SetAssignee("Attendee " + std::to_string((seed + a) % 100));
            action.SetCompleted(a % 3 == 0);
            // Items and actions share the counter: with five actions, the first item uses seed 0,
            // its actions 1 to 5 and its first sub-item 6.
            action.SetDiscussion(Discussion(shape.discussionBytes, seed++));
        }
    };
    for (int t = 0; t < shape.topLevelItems; ++t)
    {
        CAgendaItem& item = meeting->AppendAgendaItem(std::make_unique<CAgendaItem>(meeting.get()));
        const std::string title = "Item " + std::to_string(t + 1);
        fill(item, title);
        item.SetPageBreakBefore(t % 10 == 0);
        for (int s = 0; s < shape.subItemsPerItem; ++s)
            fill(item.AppendSubItem(std::make_unique<CAgendaItem>(&item)),
                 title + "." + std::to_string(s + 1));
    }
    return meeting;
}
} // namespace quorvane
