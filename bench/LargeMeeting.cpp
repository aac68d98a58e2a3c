#include "LargeMeeting.h"

#include "model/CMeeting.h"

#include <string_view>

namespace
{
constexpr std::string_view HEADER =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman "
    "Times New Roman;}}{\\colortbl ;\\red192\\green0\\blue0;}\\pard\\f0\\fs20 ";
constexpr std::string_view WORDS[] = {"agenda ",        "budget ",       "{\\b decision} ",  "review ",
                                      "{\\i minutes} ", "schedule ",     "\\cf1 risk\\cf0 ", "caf\\u233?s ",
                                      "follow-up ",     "{\\f1 owner} ", "deadline ",        "\\par "};
} // namespace

std::string LargeMeeting::Discussion(std::size_t bytes, unsigned seed)
{
    std::string text(HEADER);
    const std::size_t body = bytes > text.size() + 1 ? bytes - 1 : text.size();
    unsigned state = seed * 2654435761u + 1;
    while (text.size() < body)
    {
        state = state * 1103515245u + 12345u;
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
    meeting->m_title = "Large Meeting";
    meeting->m_location = "Main Hall";
    for (int i = 0; i < shape.attendees; ++i)
    {
        meeting->m_attendeeNames.push_back("Attendee " + std::to_string(i));
        meeting->m_attendeeContacts.push_back("attendee" + std::to_string(i) + "@example.org");
        meeting->m_attendeePresent.push_back(i % 4 == 0 ? 0 : 1);
    }
    unsigned seed = 0;
    auto fill = [&](CAgendaItem& item, const std::string& title)
    {
        item.m_title = title;
        item.m_speaker = "Speaker " + std::to_string(seed % 17);
        item.m_description = "Description of " + title;
        item.m_discussion = Discussion(shape.discussionBytes, seed++);
        for (int a = 0; a < shape.actionsPerAgendaItem; ++a)
        {
            auto& action = item.m_actionItems.emplace_back(std::make_unique<CActionItem>(&item));
            action->m_title = title + " action " + std::to_string(a + 1);
            action->m_assignee = "Attendee " + std::to_string((seed + a) % 100);
            action->m_completed = a % 3 == 0;
            action->m_discussion = Discussion(shape.discussionBytes, seed++);
        }
    };
    for (int t = 0; t < shape.topLevelItems; ++t)
    {
        auto& item = meeting->m_agendaItems.emplace_back(std::make_unique<CAgendaItem>(meeting.get()));
        const std::string title = "Item " + std::to_string(t + 1);
        fill(*item, title);
        item->m_pageBreakBefore = t % 10 == 0;
        for (int s = 0; s < shape.subItemsPerItem; ++s)
        {
            auto& sub = item->m_subItems.emplace_back(std::make_unique<CAgendaItem>(item.get()));
            fill(*sub, title + "." + std::to_string(s + 1));
        }
    }
    return meeting;
}
