/*
 * Produces a run of related meetings with word frequencies like those of natural text and with
 * actions that reappear from one meeting to the next. The constructor builds a ranked vocabulary
 * and a list of people; Next then draws titles, names and discussions through Word and Random.
 * Each call advances the generator state, the meeting number and the list of carried actions, so a
 * given meeting can only be reached by producing the ones before it, and one extra draw changes
 * everything after it.
 */
#include "MeetingSeries.h"

#include "model/CActionItem.h"
#include "model/CMeeting.h"

#include <cmath>
#include <string_view>

namespace quorvane
{
namespace
{
constexpr std::string_view COMMON[] = {"the",  "and",    "to",  "of",   "we",   "a",    "in",     "for",
                                       "is",   "that",   "on",  "will", "with", "be",   "this",   "it",
                                       "as",   "at",     "by",  "from", "are",  "next", "team",   "not",
                                       "have", "should", "can", "was",  "all",  "new",  "agreed", "asked"};
constexpr std::string_view SYLLABLES[] = {
    "ka",  "ro",  "mi",  "te",  "lun", "sar", "vel", "dor", "pen", "qui", "bra", "sto", "fen", "gal", "hu",
    "jin", "mor", "nap", "ost", "pla", "rin", "sul", "tor", "ve",  "wal", "xen", "yor", "zed", "ith", "co"};
// Real words at the ranks where the benchmark's queries find them: neither in every item nor rare.
constexpr std::pair<std::size_t, std::string_view> PLACED[] = {
    {60, "budget"}, {110, "review"}, {150, "deadline"}, {220, "schedule"}, {300, "owner"}, {400, "risk"}};
constexpr std::string_view FIRST_NAMES[] = {"Ann", "Bo", "Cy", "Di", "Ed", "Flo", "Gus", "Hal", "Ida", "Jo"};
constexpr std::string_view LAST_NAMES[] = {"Moss", "Park", "Lund", "Ray", "Vance", "Hale"};
constexpr std::size_t INVENTED_WORDS = 4000;
} // namespace

MeetingSeries::MeetingSeries(const Shape& shape) : m_shape(shape)
{
    // The position in the vocabulary is the rank that Word draws, so the common words must come
    // first.
    m_vocabulary.assign(std::begin(COMMON), std::end(COMMON));
    // The index is read in base 30, lowest digit first, one syllable per digit: 0 gives "kaka" and
    // 31 gives "roro". From 900 on two digits no longer suffice and a third syllable is added, so
    // 900 gives "kakaro".
    for (std::size_t i = 0; i < INVENTED_WORDS; ++i)
    {
        const std::size_t n = std::size(SYLLABLES);
        std::string word = std::string(SYLLABLES[i % n]) + std::string(SYLLABLES[i / n % n]);
        if (i >= n * n)
            word += SYLLABLES[i / (n * n) % n];
        m_vocabulary.push_back(std::move(word));
    }
    // The ranks must stay in ascending order: each insertion shifts only the words behind it, so
    // "budget" remains at 60 when "review" goes in at 110.
    for (const auto& [rank, word] : PLACED)
        m_vocabulary.insert(m_vocabulary.begin() + static_cast<std::ptrdiff_t>(rank), std::string(word));
    for (const std::string_view last : LAST_NAMES)
        for (const std::string_view first : FIRST_NAMES)
            m_people.push_back(std::string(first) + " " + std::string(last));
}

// A xorshift generator that returns the upper half of its state. The state must never be zero,
// since shifts and xors would keep it there.
unsigned MeetingSeries::Random()
{
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return static_cast<unsigned>(m_state >> 32);
}

std::string MeetingSeries::Word()
{
    // Rank r comes with a chance near 1/r: a few words are everywhere, most are rare.
    const double u = Random() / 4294967296.0;
    // As u lies in [0, 1), the exponential runs from 1 up to the vocabulary size, and subtracting
    // one cannot wrap below zero. With 4038 words, u = 0 gives rank 0 and u = 0.5 gives about
    // 63.5, thus rank 62.
    const auto rank =
        static_cast<std::size_t>(std::exp(u * std::log(static_cast<double>(m_vocabulary.size())))) - 1;
    return m_vocabulary[std::min(rank, m_vocabulary.size() - 1)];
}

std::string MeetingSeries::Words(int count)
{
    std::string words;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            words += ' ';
        words += Word();
    }
    return words;
}

std::string MeetingSeries::Discussion()
{
    std::string text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\f0\\fs20 ";
    // The last piece is not cut, so the text may run slightly over the wanted size: for 4096
    // bytes, a text of 4094 that gains "the " ends at 4099 with its brace.
    while (text.size() + 1 < m_shape.discussionBytes)
    {
        const unsigned kind = Random() % 24;
        if (kind == 0)
            text += "\\par ";
        else if (kind == 1)
            text += "{\\b " + Word() + "} ";
        else
            text += Word() + ' ';
    }
    text.push_back('}');
    return text;
}

std::unique_ptr<CMeeting> MeetingSeries::Next()
{
    // Counts from zero and fixes the date: meeting 5 falls in year 2000, month 1 + 5 / 4 = 2, day
    // 1 + 1 * 7 = 8. After 48 meetings the year advances.
    const int n = m_meeting++;
    auto meeting = std::make_unique<CMeeting>();
    meeting->SetTitle("Project meeting " + std::to_string(n + 1));
    meeting->SetLocation("Room " + std::to_string(1 + n % 5));
    // Weekly, four meetings a month.
    const DateTime start{static_cast<std::uint16_t>(2000 + n / 48),
                         static_cast<std::uint16_t>(1 + n % 48 / 4),
                         0,
                         static_cast<std::uint16_t>(1 + n % 4 * 7),
                         10,
                         0,
                         0,
                         0};
    meeting->SetStart(start);
    std::vector<Attendee> attendees;
    // The group moves on by one person per meeting, so neighbouring meetings share most attendees
    // when the group is large.
    for (int i = 0; i < m_shape.attendees; ++i)
        attendees.push_back({m_people[(n + i) % m_people.size()], "", 1});
    meeting->SetAttendees(attendees);

    // The old list is taken out first because fill puts actions for the next meeting into
    // m_carried; reading from the same list would repeat an action within this meeting. The clear
    // gives the moved-from vector a known state.
    std::vector<Carried> carried = std::move(m_carried);
    m_carried.clear();
    auto fill = [&](CAgendaItem& item)
    {
        item.SetTitle(Words(2));
        item.SetSpeaker(m_people[Random() % m_people.size()]);
        item.SetDescription(Words(6));
        item.SetDiscussion(Discussion());
        for (int a = 0; a < m_shape.actionsPerAgendaItem; ++a)
        {
            Carried action;
            // Carried actions fill the first places, and new ones are invented only once none are
            // left. Taking from the back means that those left over, which are appended last, come
            // first next time.
            if (!carried.empty())
            {
                action = std::move(carried.back());
                carried.pop_back();
            }
            else
            {
                action.title = "Check the " + Words(3);
                action.assignee = m_people[Random() % m_people.size()];
                // A quarter is carried over unfinished into one to four more meetings.
                action.more = Random() % 4 == 0 ? 1 + static_cast<int>(Random() % 4) : 0;
            }
            DateTime due = start;
            due.day = static_cast<std::uint16_t>(due.day + 7);
            CActionItem& added = item.AppendActionItem(std::make_unique<CActionItem>(&item, due));
            added.SetTitle(action.title);
            added.SetAssignee(action.assignee);
            added.SetDiscussion(Discussion());
            // Carried on, it is unfinished here; at its last copy nine in ten are done.
            added.SetCompleted(action.more == 0 && Random() % 10 != 0);
            // With more = 2 the action is open here, returns with 1 and is open again, then
            // returns with 0 and may be completed. Title and assignee stay the same, while each
            // copy gets a fresh discussion.
            if (action.more > 0)
                m_carried.push_back({action.title, action.assignee, action.more - 1});
        }
    };
    for (int t = 0; t < m_shape.topLevelItems; ++t)
    {
        CAgendaItem& item = meeting->AppendAgendaItem(std::make_unique<CAgendaItem>(meeting.get()));
        fill(item);
        for (int s = 0; s < m_shape.subItemsPerItem; ++s)
            fill(item.AppendSubItem(std::make_unique<CAgendaItem>(&item)));
    }
    // More carried over than this meeting had room for wait for the next.
    m_carried.insert(m_carried.end(), carried.begin(), carried.end());
    return meeting;
}
} // namespace quorvane
