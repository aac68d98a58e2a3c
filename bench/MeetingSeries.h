#pragma once

#include "LargeMeeting.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvane
{
// A series of weekly meetings with minutes as people write them: words drawn from a vocabulary of some
// thousands with a few common ones (a Zipf-like spread), actions that differ from meeting to meeting,
// and some of them carried over unfinished into the next meetings a few times before they are done.
// Meeting n of the series is the same on every run.
class MeetingSeries
{
public:
    using Shape = LargeMeeting::Shape;

    explicit MeetingSeries(const Shape& shape);

    // The meetings in order: each call gives the next one.
    std::unique_ptr<CMeeting> Next();

private:
    struct Carried
    {
        std::string title;
        std::string assignee;
        int more = 0; // meetings it is carried into after this one
    };

    std::string Word();
    std::string Words(int count);
    std::string Discussion();
    unsigned Random();

    Shape m_shape;
    std::vector<std::string> m_vocabulary;
    std::vector<std::string> m_people;
    std::vector<Carried> m_carried;
    std::uint64_t m_state = 0x9E3779B97F4A7C15ull;
    int m_meeting = 0;
};
} // namespace quorvane
