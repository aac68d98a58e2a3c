/*
 * Changes a group's character formatting one control word at a time, and hashes it so that equal
 * formats can be found by key. Apply returns false for a word it does not know, leaving the
 * properties as they were.
 */
#include "richtext/reader/CharProps.h"

#include <QHashFunctions>

#include <algorithm>

namespace quorvane
{
bool CharProps::Apply(RtfKeyword keyword, bool hasParam, int param)
{
    // \b and \b1 turn bold on, \b0 turns it off.
    const bool on = !hasParam || param != 0;
    switch (keyword)
    {
    case RtfKeyword::Font:
        font = param;
        return true;
    case RtfKeyword::Fs:
        // Without a number the size is 12 points; \fs0 becomes 2 half-points, one point.
        halfPoints = hasParam ? std::clamp(param, 2, 3276) : 24;
        return true;
    case RtfKeyword::Plain:
        *this = CharProps{};
        return true;
    case RtfKeyword::Bold:
        bold = on;
        return true;
    case RtfKeyword::Italic:
        italic = on;
        return true;
    case RtfKeyword::Underline:
        underline = on;
        return true;
    case RtfKeyword::UnderlineNone:
        underline = false;
        return true;
    case RtfKeyword::Strike:
        strike = on;
        return true;
    case RtfKeyword::Hidden:
        hidden = on;
        return true;
    case RtfKeyword::Super:
        // One field holds both positions, so \super0 also ends a subscript.
        vertical = on ? 1 : 0;
        return true;
    case RtfKeyword::Sub:
        vertical = on ? 2 : 0;
        return true;
    case RtfKeyword::NoSuperSub:
        vertical = 0;
        return true;
    case RtfKeyword::Color:
        color = std::max(param, 0);
        return true;
    case RtfKeyword::Background:
        background = std::max(param, 0);
        return true;
    default:
        return false;
    }
}

// Takes in the same fields as operator==; a new field belongs in both.
std::size_t qHash(const CharProps& props, std::size_t seed)
{
    return qHashMulti(seed, props.font, props.halfPoints, props.bold, props.italic, props.underline,
                      props.strike, props.hidden, props.vertical, props.color, props.background);
}
} // namespace quorvane
