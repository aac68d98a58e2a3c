/*
 * Turns meeting values into bytes and back through one block buffer. While storing, the bytes
 * before m_end wait for the stream; while loading, those from m_begin to m_end have left the
 * stream but are not yet consumed, so the stream stands that far ahead of the reader. Small reads
 * go through Take, which calls Refill when the block runs short, while ReadBytes and Skip can go
 * past the block for long stretches. For a sized stream each of these must keep m_begin, m_end and
 * m_remaining in step, because ReadDiscussion derives file offsets from them. After Abort,
 * CheckOpen makes later reads and writes throw.
 */
#include "model/CMinutesArchive.h"

#include "model/ArchiveError.h"
#include "model/DiscussionFile.h"
#include "model/Utf16.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <istream>
#include <iterator>
#include <memory>
#include <ostream>

namespace quorvane
{
CMinutesArchive::CMinutesArchive(std::ostream& out) : m_out(&out)
{
    // Most meetings are small: start with a modest block and take the full one when it fills.
    Reserve(FIRST_WRITE_BLOCK_SIZE);
}

CMinutesArchive::CMinutesArchive(std::istream& in) : m_in(&in)
{
    // The block is made at the first read, so running out of memory is a failure of the reading.
    const std::istream::pos_type start = in.tellg();
    // Seeking to the end and back measures the input. From offset 300 in a file of 1000 bytes,
    // m_remaining becomes 700 and m_endOffset 1000.
    if (start != std::istream::pos_type(-1) && in.seekg(0, std::ios::end))
    {
        const std::istream::pos_type end = in.tellg();
        in.seekg(start);
        if (end != std::istream::pos_type(-1) && in)
        {
            m_sized = true;
            m_remaining = static_cast<std::uint64_t>(end - start);
            m_endOffset = static_cast<std::uint64_t>(end);
            return;
        }
    }
    // A failed seek leaves the stream's fail bit set, which would make every later read fail;
    // clearing it lets a pipe be read from where it stands.
    in.clear();
}

void CMinutesArchive::Reserve(std::size_t capacity)
{
    // Not value-initialised: a large block costs nothing until it is used.
    std::unique_ptr<char[]> larger(new char[capacity]);
    // Only the first m_end bytes are carried over, so capacity must not be smaller than m_end.
    if (m_end > 0)
        std::memcpy(larger.get(), m_buffer.get(), m_end);
    m_buffer = std::move(larger);
    m_capacity = capacity;
}

CMinutesArchive::~CMinutesArchive()
{
    // An aborted archive writes nothing here, and an exception must not escape a destructor.
    if (m_out && !m_aborted && m_end > 0)
    {
        try
        {
            WriteBuffer();
        }
        catch (const ArchiveError&)
        {
            // Reported only through Flush.
        }
    }
}

void CMinutesArchive::CheckOpen() const
{
    if (m_aborted)
        throw ArchiveError("the meeting file was abandoned after an earlier failure");
}

void CMinutesArchive::WriteBuffer()
{
    if (m_end == 0)
        return;
    m_out->write(m_buffer.get(), static_cast<std::streamsize>(m_end));
    // Emptied before the stream is checked, so a block that failed is not written a second time by
    // the destructor.
    m_end = 0;
    if (!*m_out)
        throw ArchiveError("the meeting file could not be written");
}

// Makes room for a small write. The first time the block overflows it grows to BLOCK_SIZE and
// keeps its contents; from then on an overflow sends the block to the stream and starts it again
// from the front.
void CMinutesArchive::EnsureWritable(std::size_t count)
{
    CheckOpen();
    if (m_end + count <= m_capacity)
        return;
    if (m_capacity < BLOCK_SIZE)
        Reserve(BLOCK_SIZE);
    else
        WriteBuffer();
}

void CMinutesArchive::WriteWord(std::uint16_t value)
{
    EnsureWritable(2);
    m_buffer[m_end++] = static_cast<char>(value & 0xFF);
    m_buffer[m_end++] = static_cast<char>(value >> 8);
}

void CMinutesArchive::WriteLong(std::int32_t value)
{
    EnsureWritable(4);
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        m_buffer[m_end++] = static_cast<char>((bits >> shift) & 0xFF);
}

void CMinutesArchive::WriteByte(std::uint8_t value)
{
    EnsureWritable(1);
    m_buffer[m_end++] = static_cast<char>(value);
}

void CMinutesArchive::WriteDate(const DateTime& date)
{
    WriteWord(date.year);
    WriteWord(date.month);
    WriteWord(date.dayOfWeek);
    WriteWord(date.day);
}

void CMinutesArchive::WriteString(std::string_view text)
{
    // Most texts are ASCII: widen them straight into the buffer.
    const bool ascii =
        text.size() <= MAX_STRING_UNITS &&
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    std::u16string units;
    if (!ascii)
    {
        // ASCII text beyond the limit also comes this way, so that one place does the cutting.
        units = Utf16::FromUtf8(text);
        if (units.size() > MAX_STRING_UNITS)
        {
            // Cut before a high surrogate whose partner would fall beyond the limit.
            std::size_t keep = MAX_STRING_UNITS;
            // If the 65534th unit is a high surrogate, 65533 units are kept, since half a pair is
            // not a valid character.
            if (units[keep - 1] >= 0xD800 && units[keep - 1] <= 0xDBFF)
                --keep;
            units.resize(keep);
        }
    }
    const std::size_t count = (ascii ? text.size() : units.size()) + 1;
    // The count includes the NUL: "Hi" is written as the Word 3 and then six bytes. The longest
    // text gives 65535, which still just fits a Word.
    WriteWord(static_cast<std::uint16_t>(count));
    EnsureWritable(count * 2);
    if (count * 2 > m_capacity - m_end)
        Reserve(m_end + count * 2);
    char* out = m_buffer.get() + m_end;
    if (ascii)
    {
        for (const char c : text)
        {
            *out++ = c;
            *out++ = 0;
        }
    }
    else
    {
        for (const char16_t unit : units)
        {
            *out++ = static_cast<char>(unit & 0xFF);
            *out++ = static_cast<char>(unit >> 8);
        }
    }
    *out++ = 0;
    *out++ = 0;
    m_end += count * 2;
}

void CMinutesArchive::WriteBytes(std::string_view bytes)
{
    CheckOpen();
    if (bytes.size() > m_capacity - m_end && m_capacity < BLOCK_SIZE)
        Reserve(BLOCK_SIZE);
    if (bytes.size() <= m_capacity - m_end)
    {
        std::memcpy(m_buffer.get() + m_end, bytes.data(), bytes.size());
        m_end += bytes.size();
        return;
    }
    // Fill the block, then pass whole blocks straight to the stream.
    const std::size_t head = m_capacity - m_end;
    // With 1,000,000 bytes waiting in a block of 1,048,576, a write of 3,000,000 fills the block
    // with 48,576, sends 2,097,152 directly as two whole blocks and leaves 854,272 buffered. The
    // block has to go out before the direct write, or the bytes would land out of order.
    std::memcpy(m_buffer.get() + m_end, bytes.data(), head);
    m_end += head;
    WriteBuffer();
    bytes.remove_prefix(head);
    const std::size_t direct = bytes.size() - bytes.size() % m_capacity;
    if (direct > 0)
    {
        m_out->write(bytes.data(), static_cast<std::streamsize>(direct));
        if (!*m_out)
            throw ArchiveError("the meeting file could not be written");
        bytes.remove_prefix(direct);
    }
    std::memcpy(m_buffer.get(), bytes.data(), bytes.size());
    m_end = bytes.size();
}

void CMinutesArchive::WriteLengthAndBytes(std::string_view bytes)
{
    // Checked before the length is written, so a refused discussion leaves no stray length behind.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX))
        throw ArchiveError("a discussion is too long for the meeting file");
    WriteLong(static_cast<std::int32_t>(bytes.size()));
    WriteBytes(bytes);
}

void CMinutesArchive::Flush()
{
    CheckOpen();
    WriteBuffer();
    m_out->flush();
    if (!*m_out)
        throw ArchiveError("the meeting file could not be written");
}

// Never zero, and never more than the file still holds: with 300 bytes left the block is 300
// bytes.
std::size_t CMinutesArchive::ReadBlockSize() const
{
    // A small file needs no more room than it has bytes.
    if (m_sized)
        return static_cast<std::size_t>(
            std::min<std::uint64_t>(BLOCK_SIZE, std::max<std::uint64_t>(m_remaining, 1)));
    return PIPE_BLOCK_SIZE;
}

// For a stream of unknown size only the abort check applies; Take and ReadBytes discover the end
// themselves.
void CMinutesArchive::CheckAvailable(std::uint64_t count) const
{
    CheckOpen();
    if (m_sized && count > m_remaining)
        throw ArchiveError("the meeting file ends too early");
}

void CMinutesArchive::Refill(std::size_t count)
{
    // Move the unread tail to the front and top the block up from the stream: up to the end of a stream
    // that can seek, up to the block's end or the stream's end for one that cannot. count is at most a
    // String or a small read, or within the known size, so the block grows only that far.
    const std::size_t have = m_end - m_begin;
    if (m_begin > 0)
    {
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, have);
        m_begin = 0;
        m_end = have;
    }
    // The unread tail is already at the front, so a Reserve here copies just those bytes. The
    // block may grow but does not shrink.
    const std::size_t capacity = std::max(count, ReadBlockSize());
    if (m_capacity < capacity)
        Reserve(capacity);
    if (!m_sized && m_ended)
        return;
    const std::size_t room = m_capacity - m_end;
    // m_remaining counts the buffered bytes too, so they are subtracted to get what the stream
    // itself still has.
    const std::size_t want =
        m_sized ? static_cast<std::size_t>(std::min<std::uint64_t>(m_remaining - have, room)) : room;
    m_in->read(m_buffer.get() + m_end, static_cast<std::streamsize>(want));
    const auto got = static_cast<std::size_t>(m_in->gcount());
    m_end += got;
    if (got == want)
        return;
    // A sized stream was asked only for bytes it was measured to have, so a short read is an
    // error. For a pipe it simply marks the end, and the caller decides whether enough arrived.
    if (m_sized || m_in->bad())
        throw ArchiveError("the meeting file could not be read");
    m_ended = true;
}

// Consumes count bytes and returns them as one contiguous run. The pointer leads into the block
// and holds only until the next read or peek, which may move or replace the block, so callers
// decode or copy at once.
const char* CMinutesArchive::Take(std::size_t count)
{
    CheckAvailable(count);
    if (m_end - m_begin < count)
    {
        Refill(count);
        if (m_end - m_begin < count)
            throw ArchiveError("the meeting file ends too early");
    }
    const char* data = m_buffer.get() + m_begin;
    m_begin += count;
    if (m_sized)
        m_remaining -= count;
    return data;
}

std::uint16_t CMinutesArchive::ReadWord()
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(Take(2));
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

std::int32_t CMinutesArchive::ReadLong()
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(Take(4));
    // Widening to unsigned first keeps a top byte of 0x80 or more from being shifted into the sign
    // bit of an int.
    const std::uint32_t bits = std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
                               (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
    return static_cast<std::int32_t>(bits);
}

std::uint8_t CMinutesArchive::ReadByte()
{
    return static_cast<std::uint8_t>(*Take(1));
}

void CMinutesArchive::ReadDate(DateTime& date)
{
    date.year = ReadWord();
    date.month = ReadWord();
    date.dayOfWeek = ReadWord();
    date.day = ReadWord();
}

std::string CMinutesArchive::ReadString()
{
    const std::size_t count = ReadWord();
    const auto* bytes = reinterpret_cast<const unsigned char*>(Take(count * 2));
    // Most texts are ASCII: narrow them in one pass, up to the first NUL.
    std::string text(count, '\0');
    for (std::size_t i = 0; i < count; ++i)
    {
        const unsigned char low = bytes[2 * i];
        const unsigned char high = bytes[2 * i + 1];
        if (high == 0 && low == 0)
        {
            text.resize(i);
            return text;
        }
        // At the first unit outside ASCII the narrowed part is dropped and the whole text is
        // converted again from its first unit.
        if (high != 0 || low >= 0x80)
        {
            std::u16string units;
            units.reserve(count);
            for (std::size_t j = 0; j < count; ++j)
            {
                const auto unit = static_cast<char16_t>(bytes[2 * j] | (bytes[2 * j + 1] << 8));
                if (unit == 0)
                    break;
                units.push_back(unit);
            }
            return Utf16::ToUtf8(units);
        }
        text[i] = static_cast<char>(low);
    }
    return text;
}

std::string CMinutesArchive::ReadBytes(std::size_t count)
{
    CheckAvailable(count);
    // Whatever is buffered already, or is smaller than a block, is copied out of the block; only
    // longer runs take the paths below.
    if (count <= m_end - m_begin || count < std::max(m_capacity, ReadBlockSize()))
    {
        const char* data = Take(count);
        return std::string(data, count);
    }
    if (!m_sized)
    {
        // The length may be a lie: the result grows with what really comes, block by block.
        std::string bytes;
        while (bytes.size() < count)
        {
            if (m_begin == m_end)
                Refill(1);
            if (m_begin == m_end)
                throw ArchiveError("the meeting file ends too early");
            const std::size_t piece = std::min(count - bytes.size(), m_end - m_begin);
            bytes.append(m_buffer.get() + m_begin, piece);
            m_begin += piece;
        }
        return bytes;
    }
    // Large, and within the file: the buffered bytes, then one read straight into the result.
    std::string bytes(count, '\0');
    const std::size_t buffered = m_end - m_begin;
    if (buffered > 0)
        std::memcpy(bytes.data(), m_buffer.get() + m_begin, buffered);
    // The block is used up, and the stream stands right behind it, so the rest can be read
    // directly into the result.
    m_begin = m_end = 0;
    m_remaining -= buffered;
    const std::size_t rest = count - buffered;
    if (rest > 0)
    {
        m_in->read(bytes.data() + buffered, static_cast<std::streamsize>(rest));
        if (static_cast<std::size_t>(m_in->gcount()) != rest)
            throw ArchiveError("the meeting file could not be read");
        m_remaining -= rest;
    }
    return bytes;
}

std::string CMinutesArchive::PeekBytes(std::size_t count)
{
    CheckOpen();
    // Asking for more than is left is no error here: the count is cut for a sized stream, and for
    // a pipe the result is cut to what Refill found.
    if (m_sized)
        count = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_remaining));
    if (m_end - m_begin < count)
        Refill(count);
    return std::string(m_buffer.get() + m_begin, std::min(count, m_end - m_begin));
}

std::size_t CMinutesArchive::ReadLength()
{
    const std::int32_t length = ReadLong();
    // The four length bytes are already consumed, so the length is compared with what follows
    // them: with 6 bytes left, 6 passes and 7 throws.
    if (length < 0 || (m_sized && static_cast<std::uint64_t>(length) > m_remaining))
        throw ArchiveError("a length in the meeting file is larger than the file");
    return static_cast<std::size_t>(length);
}

std::string CMinutesArchive::ReadLengthAndBytes()
{
    return ReadBytes(ReadLength());
}

void CMinutesArchive::Skip(std::uint64_t count)
{
    CheckAvailable(count);
    const std::size_t buffered = m_end - m_begin;
    if (count <= buffered)
    {
        m_begin += static_cast<std::size_t>(count);
    }
    else
    {
        // The stream is already past the buffered bytes, so it moves only by the difference:
        // skipping 1000 with 300 buffered seeks 700 ahead.
        m_begin = m_end = 0;
        if (!m_in->seekg(static_cast<std::streamoff>(count - buffered), std::ios::cur))
            throw ArchiveError("the meeting file could not be read");
    }
    m_remaining -= count;
}

void CMinutesArchive::LeaveDiscussionsIn(std::shared_ptr<DiscussionFile> file)
{
    m_discussionFile = std::move(file);
}

Discussion CMinutesArchive::ReadDiscussion()
{
    const std::size_t length = ReadLength();
    // 255 bytes are copied at once, while 256 may stay in the file.
    if (m_discussionFile == nullptr || !m_sized || length < DEFERRED_DISCUSSION_BYTES)
        return quorvane::Discussion(ReadBytes(length));
    // Taken before Skip lowers m_remaining: with the end at 1000 and 700 bytes left, the
    // discussion starts at offset 300.
    const std::uint64_t offset = m_endOffset - m_remaining;
    Skip(length);
    return quorvane::Discussion(m_discussionFile,
                                m_discussionFile->Add(offset, static_cast<std::uint32_t>(length)));
}

std::size_t CMinutesArchive::ReadCount(std::size_t minRecordBytes)
{
    const std::int32_t count = ReadLong();
    if (count <= 0)
        return 0;
    // The product is formed in 64 bits. A count of 100 records of at least 12 bytes needs 1200, so
    // it throws when 1000 remain; a minimum of zero is treated as one byte.
    if (m_sized && static_cast<std::uint64_t>(count) * std::max<std::size_t>(minRecordBytes, 1) > m_remaining)
        throw ArchiveError("a count in the meeting file is larger than the file");
    return static_cast<std::size_t>(count);
}

// Frees the block and zeroes the positions, so the destructor has nothing to write.
void CMinutesArchive::Abort()
{
    m_aborted = true;
    m_ended = true;
    m_begin = 0;
    m_end = 0;
    m_remaining = 0;
    m_buffer.reset();
    m_capacity = 0;
}
} // namespace quorvane
