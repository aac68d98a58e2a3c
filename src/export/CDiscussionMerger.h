#pragma once

#include "export/CRtfColorTable.h"
#include "export/CRtfFontTable.h"
#include "export/ClassifyDiscussionWord.h"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane
{
// Reads the input once, front to back. Every step moves forward; a group is dropped or kept only when
// the word stands in the innermost open group and that group is the most recent "{", so the group's end
// always lies ahead and only that one group has to be remembered, whatever the nesting. Group ends are
// found as a reader finds them (RtfBraces). The fragment is written straight into the caller's text
// through a pointer, with room made ahead of the writing, and the text is cut to what was written at the
// end.
class CDiscussionMerger
{
public:
    CDiscussionMerger(std::string_view input, bool inAction, CRtfFontTable& fonts, CRtfColorTable& colors,
                      std::string& out)
        : m_in(input), m_inAction(inAction), m_fonts(fonts), m_colors(colors), m_text(out),
          m_length(out.size())
    {
    }

    void Run();

private:
    struct GroupStart
    {
        std::size_t input;  // position of the "{"
        std::size_t output; // output length before it was copied
    };

    // The last \shppict or \nonshppict group: where it starts in the output and ends in the input.
    struct PictureGroup
    {
        std::size_t depth = 0; // m_depth inside the group while it is open, else 0
        std::size_t output = 0;
        std::size_t end = std::string_view::npos;

        void Open(std::size_t groupDepth, std::size_t groupOutput)
        {
            depth = groupDepth;
            output = groupOutput;
            end = std::string_view::npos;
        }
        void Close(std::size_t inputEnd)
        {
            depth = 0;
            end = inputEnd;
        }
        // A group that is dropped or kept whole closes without its "}" passing here.
        void Forget(std::size_t openDepth)
        {
            if (depth > openDepth)
                depth = 0;
        }
    };

    // Room runs for nearly every piece written, so only its test stays in the loop.
    char* Room(std::size_t count);

    // The text is lengthened a block at a time, just ahead of the writing, so the zeros it is filled
    // with are still in the cache when they are overwritten.
    [[gnu::noinline]] void Grow(std::size_t count);

    void Put(char c);

    void Put(std::string_view bytes);

    // Where something was left out, the input goes on at `next`: a control word written before must not
    // run on into what follows (\b, a dropped group, then "in2" would read as \bin2), so a blank ends it.
    void EndWord(std::size_t next);

    void PutCloses(std::size_t count);

    // Copies input[from, from + count). Most pieces are a few bytes long: while 16 bytes remain in the
    // input they are copied as one fixed-size block, which needs no call.
    void PutInput(std::size_t from, std::size_t count);

    void PutNumber(int n);

    // Handles the backslash at `at` and returns where reading goes on.
    std::size_t ControlWord(std::size_t at);

    // A word whose action depends on where it stands (never cached): input[at, end).
    std::size_t ContextualWord(WordAction action, std::size_t at, std::size_t end);

    // \* at `at`: the word after it names a destination a reader that does not know it skips whole. One
    // that the merger does not keep goes with its group; a picture's wrapper goes, its picture stays.
    std::size_t Destination(std::size_t at);

    static bool IsGroupAction(WordAction action);

    // Whether the word is written, as it is or changed.
    static bool Keeps(WordAction action);

    static bool IsContextual(WordAction action);

    // Writes what stands for the word input[at, end) (backslash included) when it acts on itself only.
    void PutWord(WordAction action, std::size_t at, std::size_t end);

    // A discussion uses a handful of words over and over. What a short word writes depends only on the
    // word, on m_inAction and on the renumbering maps, so it is worked out once and then copied from a
    // small table (cleared when a table merge changes the maps). This spares the classification's
    // branches, which the mix of words makes hard to predict.
    std::size_t CachedWord(std::size_t at, std::size_t end);

    // Drops, keeps or merges the group the word input[at, end) stands in.
    std::size_t GroupWord(WordAction action, std::size_t at, std::size_t end);

    // Whether the most recent "{" follows the end of that group with nothing but white space between.
    bool FollowsRightAfter(const PictureGroup& group) const;

    std::string_view m_in;
    bool m_inAction;
    CRtfFontTable& m_fonts;
    CRtfColorTable& m_colors;
    std::string& m_text;
    std::size_t m_length;    // what has been written of m_text; the rest is room
    std::size_t m_depth = 0; // groups open in the fragment
    GroupStart m_last{};     // the most recent "{"
    bool m_lastIsInnermost = false;
    // A word processor writes a picture in a \shppict group and a fallback copy in a \nonshppict group
    // beside it; of the two only the picture stays.
    PictureGroup m_picture;
    PictureGroup m_fallback;

    static constexpr std::size_t CACHED_WORD_LIMIT = 16; // longest cached word + 1
    static constexpr std::size_t CACHE_SIZE = 256;
    // 16 bytes of 0xFF then 16 zeros: the 16 bytes from CACHED_WORD_LIMIT - n keep a word's first n.
    static constexpr std::array<unsigned char, 2 * CACHED_WORD_LIMIT> WORD_MASKS = []
    {
        std::array<unsigned char, 2 * CACHED_WORD_LIMIT> masks{};
        for (std::size_t i = 0; i < CACHED_WORD_LIMIT; ++i)
            masks[i] = 0xFF;
        return masks;
    }();
    struct CachedReplacement
    {
        std::array<std::uint64_t, 2> key;
        std::size_t wordLength;
        std::size_t size;
        std::array<char, 32> bytes;
    };
    // Left uninitialised (a merger runs on every discussion, most of them short); m_cached tells which
    // slots hold a word.
    std::array<CachedReplacement, CACHE_SIZE> m_cache;
    std::bitset<CACHE_SIZE> m_cached;
};
} // namespace quorvane
