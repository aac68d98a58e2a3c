#include "export/CDiscussionMerger.h"

#include "export/RtfBraces.h"
#include "export/RtfNumber.h"
#include "export/RtfScan.h"
#include "platform/HugePages.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

namespace quorvane
{
namespace
{
// The number after \f or \cf: none reads as 0, as for any RTF word; one too large for an int cannot
// have been listed and maps to 0.
int MappedNumber(std::string_view numberText, const auto& table)
{
    std::size_t pos = 0;
    if (const std::optional<int> n = RtfNumber::Parse(numberText, pos))
        return table.MapNumber(*n);
    return pos == 0 ? table.MapNumber(0) : 0;
}

// What a byte is to the reader: one of "{", "}" and a backslash, white space, or anything else.
enum ByteClass : unsigned char
{
    OTHER,
    SPECIAL,
    SPACE
};

constexpr std::array<ByteClass, 256> BYTE_CLASSES = []
{
    std::array<ByteClass, 256> classes{};
    for (const unsigned char c : {'{', '}', '\\'})
        classes[c] = SPECIAL;
    for (const unsigned char c : {' ', '\t', '\r', '\n', '\v', '\f'})
        classes[c] = SPACE;
    return classes;
}();

ByteClass ClassOf(char c)
{
    return BYTE_CLASSES[static_cast<unsigned char>(c)];
}
} // namespace

void CDiscussionMerger::Run()
{
    // A fragment is about as long as its discussion.
    const std::size_t capacity = m_text.capacity();
    m_text.reserve(m_length + m_in.size() + 64);
    if (m_text.capacity() != capacity)
        HugePages::Advise(m_text.data(), m_text.capacity());
    const std::size_t size = m_in.size();
    std::size_t i = 0;
    while (i < size)
    {
        const char c = m_in[i];
        if (c == '{')
        {
            m_last = {i, m_length};
            m_lastIsInnermost = true;
            ++m_depth;
            Put('{');
            ++i;
        }
        else if (c == '}')
        {
            // A brace that would close a group the fragment did not open is dropped.
            if (m_depth > 0)
            {
                if (m_depth == m_picture.depth)
                    m_picture.Close(i + 1);
                if (m_depth == m_fallback.depth)
                    m_fallback.Close(i + 1);
                --m_depth;
                m_lastIsInnermost = false;
                Put('}');
            }
            else
            {
                EndWord(i + 1);
            }
            ++i;
        }
        else if (c == '\\')
        {
            i = ControlWord(i);
        }
        else
        {
            // Plain text up to the next byte that means something is copied in one piece.
            const std::size_t end = RtfScan::NextSpecial(m_in, i + 1);
            PutInput(i, end - i);
            i = end;
        }
    }
    // Groups a damaged discussion left open are closed here.
    PutCloses(m_depth);
    m_text.resize(m_length);
}

char* CDiscussionMerger::Room(std::size_t count)
{
    if (m_text.size() - m_length < count) [[unlikely]]
        Grow(count);
    return m_text.data() + m_length;
}

void CDiscussionMerger::Grow(std::size_t count)
{
    m_text.resize(m_length + std::max(count, std::min<std::size_t>(64 * 1024, m_in.size() + 64)));
}

void CDiscussionMerger::Put(char c)
{
    *Room(1) = c;
    ++m_length;
}

void CDiscussionMerger::Put(std::string_view bytes)
{
    std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
    m_length += bytes.size();
}

void CDiscussionMerger::EndWord(std::size_t next)
{
    if (next < m_in.size() && RtfBraces::RunsOn(std::string_view(m_text.data(), m_length), m_in[next]))
        Put(' ');
}

void CDiscussionMerger::PutCloses(std::size_t count)
{
    std::memset(Room(count), '}', count);
    m_length += count;
}

void CDiscussionMerger::PutInput(std::size_t from, std::size_t count)
{
    constexpr std::size_t BLOCK = 16;
    if (count <= BLOCK && m_in.size() - from >= BLOCK)
    {
        std::memcpy(Room(BLOCK), m_in.data() + from, BLOCK);
        m_length += count;
        return;
    }
    Put(m_in.substr(from, count));
}

void CDiscussionMerger::PutNumber(int n)
{
    char* const at = Room(16);
    m_length += static_cast<std::size_t>(std::to_chars(at, at + 16, n).ptr - at);
}

std::size_t CDiscussionMerger::ControlWord(std::size_t at)
{
    const std::size_t size = m_in.size();
    if (at + 1 == size)
        return size; // a lone backslash at the end would escape the brace that closes the fragment
    const char next = m_in[at + 1];
    if (next == '\\' || next == '{' || next == '}')
    {
        PutInput(at, 2);
        return at + 2;
    }
    if (ClassOf(next) == SPACE)
    {
        Put('\\'); // an empty word: the backslash stays, the white space follows as text
        return at + 1;
    }
    const std::size_t end = RtfScan::WordEnd(m_in, at + 1);
    if (end - at - 1 < CACHED_WORD_LIMIT && at + 1 + CACHED_WORD_LIMIT <= size)
        return CachedWord(at, end);
    const WordAction action = ClassifyDiscussionWord(m_in.substr(at + 1, end - at - 1));
    if (IsContextual(action))
        return ContextualWord(action, at, end);
    PutWord(action, at, end);
    return end;
}

std::size_t CDiscussionMerger::ContextualWord(WordAction action, std::size_t at, std::size_t end)
{
    if (action == WordAction::Destination)
        return Destination(at);
    if (action == WordAction::Binary)
    {
        // Binary data is no text: it goes with its word. The data begins after the number, which
        // the word as measured may run past.
        const RtfBraces::Binary binary = *RtfBraces::ReadBinary(m_in, at);
        const std::size_t after = std::min(binary.data + binary.count, m_in.size());
        EndWord(after);
        return after;
    }
    return GroupWord(action, at, end);
}

std::size_t CDiscussionMerger::Destination(std::size_t at)
{
    const std::size_t after = at + 2;
    if (after + 1 >= m_in.size() || m_in[after] != '\\' || ClassOf(m_in[after + 1]) != OTHER)
        return after; // no word follows: the mark means nothing
    const std::size_t end = RtfScan::WordEnd(m_in, after + 1);
    const std::string_view word = m_in.substr(after + 1, end - after - 1);
    if (word == "shppict")
    {
        // A fallback copy kept just before the picture goes after all.
        if (m_lastIsInnermost && at == m_last.input + 1 && FollowsRightAfter(m_fallback))
        {
            m_length = m_fallback.output;
            m_last.output = m_length;
            Put('{');
        }
        m_picture.Open(m_depth, m_last.output);
        return end;
    }
    const WordAction action = ClassifyDiscussionWord(word);
    if (IsGroupAction(action) || Keeps(action))
    {
        Put("\\*");
        return after;
    }
    return GroupWord(WordAction::DropGroup, after, end);
}

bool CDiscussionMerger::IsGroupAction(WordAction action)
{
    return action == WordAction::DropGroup || action == WordAction::KeepGroup ||
           action == WordAction::MergeFonts || action == WordAction::MergeColors;
}

bool CDiscussionMerger::Keeps(WordAction action)
{
    return action == WordAction::Copy || action == WordAction::Restyle ||
           action == WordAction::CopyAndIndent || action == WordAction::RenumberFont ||
           action == WordAction::RenumberColor;
}

bool CDiscussionMerger::IsContextual(WordAction action)
{
    return IsGroupAction(action) || action == WordAction::PictureFallback ||
           action == WordAction::Destination || action == WordAction::Binary;
}

void CDiscussionMerger::PutWord(WordAction action, std::size_t at, std::size_t end)
{
    const std::string_view w = m_in.substr(at + 1, end - at - 1);
    switch (action)
    {
    case WordAction::Copy:
        PutInput(at, end - at);
        break;
    case WordAction::Restyle:
        Put(m_inAction ? "\\s13\\deftab720" : "\\s1\\deftab720");
        break;
    case WordAction::CopyAndIndent:
        PutInput(at, end - at);
        if (m_inAction)
            Put("\\li850");
        break;
    case WordAction::RenumberFont:
        Put("\\f");
        PutNumber(MappedNumber(w.substr(1), m_fonts));
        break;
    case WordAction::RenumberColor:
        Put("\\cf");
        PutNumber(MappedNumber(w.substr(2), m_colors));
        break;
    case WordAction::EndCell:
        Put("\\tab");
        break;
    case WordAction::EndRow:
        Put("\\par");
        break;
    default:
        break;
    }
}

std::size_t CDiscussionMerger::CachedWord(std::size_t at, std::size_t end)
{
    const std::size_t length = end - at - 1;
    // The word's bytes, the rest of the 16 zeroed.
    std::array<std::uint64_t, 2> key{};
    std::memcpy(key.data(), m_in.data() + at + 1, sizeof key);
    std::array<std::uint64_t, 2> mask{};
    std::memcpy(mask.data(), WORD_MASKS.data() + CACHED_WORD_LIMIT - length, sizeof mask);
    key[0] &= mask[0];
    key[1] &= mask[1];
    constexpr std::uint64_t GOLDEN = 0x9E3779B97F4A7C15ULL;
    const std::size_t index =
        static_cast<std::size_t>(((key[0] ^ (key[1] * GOLDEN) ^ length) * GOLDEN) >> 56) % CACHE_SIZE;
    CachedReplacement& slot = m_cache[index];
    if (m_cached.test(index) && slot.key == key && slot.wordLength == length)
    {
        std::memcpy(Room(sizeof slot.bytes), slot.bytes.data(), sizeof slot.bytes);
        m_length += slot.size;
        return end;
    }
    const WordAction action = ClassifyDiscussionWord(m_in.substr(at + 1, length));
    if (IsContextual(action))
        return ContextualWord(action, at, end);
    const std::size_t before = m_length;
    PutWord(action, at, end);
    // At most a backslash, 15 bytes and \li850, or a renumbered word of 14: it always fits.
    slot.key = key;
    slot.wordLength = length;
    slot.size = m_length - before;
    std::memcpy(slot.bytes.data(), m_text.data() + before, slot.size);
    m_cached.set(index);
    return end;
}

std::size_t CDiscussionMerger::GroupWord(WordAction action, std::size_t at, std::size_t end)
{
    if (!m_lastIsInnermost)
        return end; // the most recent group has closed already: only the word goes
    if (action == WordAction::PictureFallback && (at != m_last.input + 1 || !FollowsRightAfter(m_picture)))
    {
        // A fallback without its picture is the picture: only the word goes.
        m_fallback.Open(m_depth, m_last.output);
        return end;
    }
    const GroupStart group = m_last;
    m_lastIsInnermost = false;
    --m_depth;
    m_picture.Forget(m_depth);
    m_fallback.Forget(m_depth);
    m_length = group.output;
    std::ptrdiff_t depth = 1;
    if (action == WordAction::KeepGroup)
    {
        Put('{');
        const std::size_t groupEnd = RtfBraces::CopyGroup(m_in, group.input + 1, depth,
                                                          [this](std::string_view piece) { Put(piece); });
        // A group cut off by the end is closed.
        PutCloses(static_cast<std::size_t>(depth));
        return groupEnd;
    }
    const std::size_t groupEnd = RtfBraces::FindGroupEnd(m_in, group.input + 1, depth);
    EndWord(groupEnd);
    const std::string_view groupText = m_in.substr(group.input, groupEnd - group.input);
    if (action == WordAction::MergeFonts)
    {
        m_fonts.MergeFontTable(groupText);
        m_cached.reset();
    }
    else if (action == WordAction::MergeColors)
    {
        m_colors.MergeColorTable(groupText);
        m_cached.reset();
    }
    return groupEnd;
}

bool CDiscussionMerger::FollowsRightAfter(const PictureGroup& group) const
{
    std::size_t before = m_last.input;
    while (before > 0 && ClassOf(m_in[before - 1]) == SPACE)
        --before;
    return before == group.end;
}
} // namespace quorvane
