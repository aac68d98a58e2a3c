#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <streambuf>
#include <string>
#include <vector>

namespace quorvane
{
// An input that cannot seek, like a pipe: head, then a number of zero bytes made as they are read (so a
// huge input costs no memory), then tail. Counts the bytes the reader has taken from it.
class PipeBuffer : public std::streambuf
{
public:
    explicit PipeBuffer(std::string head, std::uint64_t zeros = 0, std::string tail = {})
        : m_head(std::move(head)), m_zeros(zeros), m_tail(std::move(tail)), m_chunk(64 * 1024)
    {
    }

    std::uint64_t Delivered() const { return m_delivered; }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        std::size_t size = 0;
        if (m_headDone < m_head.size())
            size = Copy(m_head, m_headDone);
        else if (m_zeros > 0)
        {
            size = static_cast<std::size_t>(std::min<std::uint64_t>(m_zeros, m_chunk.size()));
            std::fill_n(m_chunk.begin(), size, '\0');
            m_zeros -= size;
        }
        else if (m_tailDone < m_tail.size())
            size = Copy(m_tail, m_tailDone);
        if (size == 0)
            return traits_type::eof();
        m_delivered += size;
        setg(m_chunk.data(), m_chunk.data(), m_chunk.data() + size);
        return traits_type::to_int_type(m_chunk[0]);
    }

private:
    std::size_t Copy(const std::string& from, std::size_t& done)
    {
        const std::size_t size = std::min(from.size() - done, m_chunk.size());
        std::memcpy(m_chunk.data(), from.data() + done, size);
        done += size;
        return size;
    }

    std::string m_head;
    std::uint64_t m_zeros;
    std::string m_tail;
    std::vector<char> m_chunk;
    std::size_t m_headDone = 0;
    std::size_t m_tailDone = 0;
    std::uint64_t m_delivered = 0;
};
} // namespace quorvane
