/*
 * Keeps the paragraph formatting of a group as control words change it. Apply takes the ordinary
 * words and returns false for one it does not know; ApplyNumbering takes the words inside a \pn
 * group and ignores others. Border words work in sequence: one names a side, which borderSide
 * remembers for a later word that removes the border.
 */
#include "richtext/reader/ParaProps.h"

#include "richtext/Twips.h"

#include <algorithm>

namespace quorvane
{
bool ParaProps::Apply(RtfKeyword keyword, int param)
{
    switch (keyword)
    {
    // Also clears the tab stops, the numbering and inTable, so \intbl must come again after \pard
    // for the paragraph to stay in its table.
    case RtfKeyword::Pard:
        *this = ParaProps{};
        return true;
    case RtfKeyword::Ql:
        align = Qt::AlignLeft;
        return true;
    case RtfKeyword::Qc:
        align = Qt::AlignHCenter;
        return true;
    case RtfKeyword::Qr:
        align = Qt::AlignRight;
        return true;
    case RtfKeyword::Qj:
        align = Qt::AlignJustify;
        return true;
    case RtfKeyword::Li:
        leftIndent = param;
        return true;
    case RtfKeyword::Ri:
        rightIndent = param;
        return true;
    case RtfKeyword::Fi:
        firstIndent = param;
        return true;
    case RtfKeyword::Sb:
        spaceBefore = param;
        return true;
    case RtfKeyword::Sa:
        spaceAfter = param;
        return true;
    case RtfKeyword::Sl:
        // Up to 22 inches, or ten lines: more is no spacing that a reader means.
        lineSpacing = std::clamp(param, -MAX_LINE_SPACING, MAX_LINE_SPACING);
        return true;
    case RtfKeyword::SlMult:
        lineMultiple = param != 0;
        return true;
    case RtfKeyword::Tx:
        // A stop beyond the limit is dropped, but the word still counts as handled.
        if (tabs.size() < MAX_TAB_STOPS)
            tabs.push_back(param / TWIPS_PER_PIXEL);
        return true;
    case RtfKeyword::Ls:
        listOverride = param;
        return true;
    case RtfKeyword::Ilvl:
        // RTF lists have nine levels, 0 to 8.
        listLevel = std::clamp(param, 0, 8);
        return true;
    case RtfKeyword::BorderTop:
        ruleAbove = true;
        borderSide = 1;
        return true;
    case RtfKeyword::BorderBottom:
        ruleBelow = true;
        borderSide = 2;
        return true;
    case RtfKeyword::BorderOther:
        borderSide = 3;
        return true;
    // \brdrt\brdrnone first sets ruleAbove, then clears it. After a side word of kind 3 both rules
    // stay as they are.
    case RtfKeyword::BorderNone:
        if (borderSide == 1)
            ruleAbove = false;
        else if (borderSide == 2)
            ruleBelow = false;
        return true;
    case RtfKeyword::Intbl:
        inTable = true;
        return true;
    default:
        return false;
    }
}

void ParaProps::ApplyNumbering(RtfKeyword keyword)
{
    switch (keyword)
    {
    case RtfKeyword::PnBullet:
        numbered = true;
        bullet = true;
        break;
    // \pnlvlbody\pndec gives a decimal number. The style words set numberStyle alone, so without a
    // level word the paragraph stays unnumbered.
    case RtfKeyword::PnBody:
    case RtfKeyword::PnLevel:
        numbered = true;
        bullet = false;
        break;
    // A continued paragraph shows no number of its own; bullet and numberStyle keep their values.
    case RtfKeyword::PnContinue:
        numbered = false;
        break;
    case RtfKeyword::PnDecimal:
        numberStyle = QTextListFormat::ListDecimal;
        break;
    case RtfKeyword::PnUpperLetter:
        numberStyle = QTextListFormat::ListUpperAlpha;
        break;
    case RtfKeyword::PnLowerLetter:
        numberStyle = QTextListFormat::ListLowerAlpha;
        break;
    case RtfKeyword::PnUpperRoman:
        numberStyle = QTextListFormat::ListUpperRoman;
        break;
    case RtfKeyword::PnLowerRoman:
        numberStyle = QTextListFormat::ListLowerRoman;
        break;
    default:
        break;
    }
}
} // namespace quorvane
