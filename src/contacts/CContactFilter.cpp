/*
 * Reads a contacts filter into comparisons and applies them to single cards or to a whole card
 * index. Parse consumes the text from the front through Take, which moves the view past each token
 * it recognises, and fails for the whole filter at the first token that does not fit. Matches and
 * Find join the comparisons with "or", so one hit is enough.
 */
#include "contacts/CContactFilter.h"

#include "contacts/CVCardIndex.h"
#include "messaging/Utf8Text.h"

#include <algorithm>
#include <cctype>

namespace quorvane
{
namespace
{
void SkipBlanks(std::string_view& text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
}

// Skips blanks, then takes word off the front without regard to ASCII case. On a mismatch the word
// stays, but the blanks are already gone.
bool Take(std::string_view& text, std::string_view word)
{
    SkipBlanks(text);
    if (text.size() < word.size() ||
        !std::ranges::equal(text.substr(0, word.size()), word,
                            [](char a, char b) {
                                // std::tolower is undefined for negative values, which bytes above
                                // 127 have where char is signed.
                                return std::tolower(static_cast<unsigned char>(a)) ==
                                       std::tolower(static_cast<unsigned char>(b));
                            }))
        return false;
    text.remove_prefix(word.size());
    return true;
}

Failure BadFilter(std::string_view filter)
{
    return {FailureKind::Invalid, "The contacts filter '" + std::string(filter) + "' cannot be read.",
            "Quorvane"};
}
} // namespace

ResultOf<CContactFilter> CContactFilter::Parse(std::string_view filter)
{
    CContactFilter result;
    std::string_view rest = filter;
    // The body runs before any test for the end, so an empty filter is refused and a parsed one
    // holds at least one comparison.
    do
    {
        if (!Take(rest, "["))
            return BadFilter(filter);
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos || close == 0)
            return BadFilter(filter);
        Comparison comparison{std::string(rest.substr(0, close)), {}};
        rest.remove_prefix(close + 1);
        if (!Take(rest, "=") || !Take(rest, "\""))
            return BadFilter(filter);
        // The text ends at the quote that ends the filter or comes before the next "or [": a typed name
        // may hold quotes of its own.
        std::size_t end = std::string_view::npos;
        // With "a"b" or [X] = "c" the quote after a is followed by b and is passed over; the one
        // after b is followed by or [ and ends the text, giving a"b. The lookahead works on
        // copies, so rest does not move.
        for (std::size_t quote = rest.find('"'); quote != std::string_view::npos;
             quote = rest.find('"', quote + 1))
        {
            std::string_view after = rest.substr(quote + 1);
            SkipBlanks(after);
            std::string_view next = after;
            if (after.empty() || (Take(next, "or ") && Take(next, "[")))
            {
                end = quote;
                break;
            }
        }
        if (end == std::string_view::npos)
            return BadFilter(filter);
        comparison.text = std::string(rest.substr(0, end));
        rest.remove_prefix(end + 1);
        result.m_comparisons.push_back(std::move(comparison));
        SkipBlanks(rest);
    } while (!rest.empty() && Take(rest, "or "));
    if (!rest.empty())
        return BadFilter(filter);
    return result;
}

bool CContactFilter::Compare(const Comparison& comparison, const ContactCard& card)
{
    return FoldCase(card.Get(comparison.property)) == FoldCase(comparison.text);
}

bool CContactFilter::Matches(const ContactCard& card) const
{
    return std::ranges::any_of(m_comparisons,
                               [&card](const Comparison& comparison) { return Compare(comparison, card); });
}

std::vector<std::size_t> CContactFilter::Find(const CVCardIndex& index) const
{
    std::vector<std::size_t> found;
    for (const Comparison& comparison : m_comparisons)
    {
        if (CVCardIndex::IsIndexed(comparison.property))
            std::ranges::copy(index.Equal(comparison.property, comparison.text), std::back_inserter(found));
        else
            for (std::size_t i = 0; i < index.Cards().size(); ++i)
                if (Compare(comparison, index.Cards()[i]))
                    found.push_back(i);
    }
    // A card that meets several comparisons is found once for each. Hits 4, 1 and 1 become 1, 4;
    // std::unique drops only neighbours, so the sort has to come first.
    std::ranges::sort(found);
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}
} // namespace quorvane
