#pragma once

#include <algorithm>
#include <cstddef>
#include <streambuf>

namespace quorvane
{
// Passes the first limit bytes on to the file, then fails every write, like a disk that fills up.
class FailingStreamBuffer : public std::streambuf
{
public:
    FailingStreamBuffer(std::streambuf& target, std::size_t limit) : m_target(target), m_left(limit) {}

protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override
    {
        const std::streamsize passed = std::min<std::streamsize>(count, static_cast<std::streamsize>(m_left));
        m_left -= static_cast<std::size_t>(passed);
        return m_target.sputn(data, passed);
    }
    int_type overflow(int_type ch) override
    {
        if (traits_type::eq_int_type(ch, traits_type::eof()))
            return traits_type::not_eof(ch);
        const char c = traits_type::to_char_type(ch);
        return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
    }
    int sync() override { return m_target.pubsync(); }

private:
    std::streambuf& m_target;
    std::size_t m_left;
};
} // namespace quorvane
