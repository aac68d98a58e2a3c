#pragma once

#include "model/DateTime.h"
#include "model/Discussion.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace quorvane
{
// The meeting file writer and reader: little-endian Words, Longs and Bytes, and Strings (a Word count,
// then UTF-16LE units including a terminating NUL). Data passes through a large block buffer, so the
// stream sees few, big reads and writes. Every failure throws ArchiveError.
//
// Reading from a stream that can seek, the reader knows how many bytes remain, so a count or length that
// cannot fit in them is reported as damage before anything is allocated. A stream that cannot seek (a
// pipe) is read block by block as the reading goes: a length from it is never trusted for an allocation,
// and its end is found when it comes.
class CMinutesArchive
{
public:
    // Longest text a String can hold: the 16-bit count includes the terminating NUL.
    static constexpr std::size_t MAX_STRING_UNITS = 65534;

    // Writes to out, from its current position.
    explicit CMinutesArchive(std::ostream& out);
    // Reads in from its current position to its end. Nothing is read or allocated before the first read.
    explicit CMinutesArchive(std::istream& in);
    CMinutesArchive(const CMinutesArchive&) = delete;
    CMinutesArchive& operator=(const CMinutesArchive&) = delete;
    // Writes what is still buffered, ignoring errors; call Flush to learn of them.
    ~CMinutesArchive();

    bool IsStoring() const { return m_out != nullptr; }
    bool IsLoading() const { return m_in != nullptr; }

    void WriteWord(std::uint16_t value);
    void WriteLong(std::int32_t value);
    void WriteByte(std::uint8_t value);
    // Year, month, day of week and day, as four Words.
    void WriteDate(const DateTime& date);
    // Invalid UTF-8 becomes U+FFFD; a text longer than MAX_STRING_UNITS is cut at a character boundary.
    void WriteString(std::string_view text);
    void WriteBytes(std::string_view bytes);
    // A Long length followed by the bytes; more than a Long can count throws.
    void WriteLengthAndBytes(std::string_view bytes);
    // Passes everything buffered to the stream and flushes it.
    void Flush();

    std::uint16_t ReadWord();
    std::int32_t ReadLong();
    std::uint8_t ReadByte();
    // Reads year, month, day of week and day into date; the time fields are left alone.
    void ReadDate(DateTime& date);
    // The units up to the first NUL (all of them when there is none), as UTF-8.
    std::string ReadString();
    std::string ReadBytes(std::size_t count);
    // A Long length followed by that many bytes; negative or beyond the end is damage.
    std::string ReadLengthAndBytes();
    // A discussion: a Long length and its bytes, as ReadLengthAndBytes. With a discussion file given, a
    // long one from a stream that can seek is skipped and left in the file, to be read when needed.
    Discussion ReadDiscussion();
    // Discussions read from now on are left in file, which must read the same bytes as the stream at the
    // same offsets (the same open file).
    void LeaveDiscussionsIn(std::shared_ptr<DiscussionFile> file);
    const std::shared_ptr<DiscussionFile>& GetDiscussionFile() const { return m_discussionFile; }
    // A Long count of records that take at least minRecordBytes each: negative reads as zero; more
    // records than the remaining bytes can hold is damage, where their number is known.
    std::size_t ReadCount(std::size_t minRecordBytes);
    // How many of count records read next a list may reserve room for. Never the whole count: a count
    // from a pipe is unchecked, and lists nested in each other each count the same bytes, so their
    // reservations could add up to far more than the input. A few spare the growing of small lists.
    static std::size_t Reservable(std::size_t count) { return count < RESERVE_LIMIT ? count : RESERVE_LIMIT; }
    // Up to count of the next bytes (fewer near the end), without consuming them.
    std::string PeekBytes(std::size_t count);

    // The format version of the file being read (set by the meeting's header).
    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }

    // Drops buffered data after a failure; later operations throw.
    void Abort();

private:
    // Large blocks keep the stream calls few; the block is not cleared, so unused room costs nothing.
    static constexpr std::size_t BLOCK_SIZE = 1024 * 1024;
    static constexpr std::size_t FIRST_WRITE_BLOCK_SIZE = 16 * 1024;
    static constexpr std::size_t RESERVE_LIMIT = 16;
    // Shorter discussions are copied at once: a slot and a later read would cost more than they save.
    static constexpr std::size_t DEFERRED_DISCUSSION_BYTES = 256;
    // A pipe passes at most this much at a time anyway.
    static constexpr std::size_t PIPE_BLOCK_SIZE = 64 * 1024;

    void Reserve(std::size_t capacity);
    void EnsureWritable(std::size_t count);
    void WriteBuffer();
    const char* Take(std::size_t count);
    void Refill(std::size_t count);
    void CheckOpen() const;
    void CheckAvailable(std::uint64_t count) const;
    // A Long length; negative or beyond the end is damage.
    std::size_t ReadLength();
    // Passes over bytes of a stream that can seek: within the block, or by seeking past the block.
    void Skip(std::uint64_t count);
    std::size_t ReadBlockSize() const;

    std::ostream* m_out = nullptr;
    std::istream* m_in = nullptr;
    bool m_sized = false; // reading a stream that can seek: m_remaining is known
    bool m_ended = false; // reading a stream that cannot seek: its end has been reached
    bool m_aborted = false;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_capacity = 0;
    std::size_t m_begin = 0;       // reading: first unread byte in m_buffer
    std::size_t m_end = 0;         // reading: end of valid data; writing: end of buffered data
    std::uint64_t m_remaining = 0; // reading a stream that can seek: bytes not yet read, buffered ones too
    std::uint64_t m_endOffset = 0; // reading a stream that can seek: the offset of its end
    std::shared_ptr<DiscussionFile> m_discussionFile;
    int m_version = 3;
};
} // namespace quorvane
