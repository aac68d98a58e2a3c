#pragma once

#include "richtext/reader/RtfKeyword.h"

#include <QTextListFormat>

#include <vector>

namespace quorvane
{
// The paragraph formatting of an RTF group.
struct ParaProps
{
    Qt::Alignment align = Qt::AlignLeft;
    int leftIndent = 0; // twips
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;       // \sl: twips, at least when positive, exactly when negative; 0 is single
    bool lineMultiple = false; // \slmult1: \sl is in 240ths of a single line
    bool numbered = false;     // a \pn group that names its kind of number
    bool bullet = false;
    QTextListFormat::Style numberStyle = QTextListFormat::ListDecimal;
    int listOverride = 0; // \ls
    int listLevel = 0;    // \ilvl
    bool ruleAbove = false;
    bool ruleBelow = false;
    int borderSide = 0; // the side the next border style word applies to: 1 top, 2 bottom, 3 other
    bool inTable = false;
    std::vector<double> tabs; // pixels; no more than MAX_TAB_STOPS

    // Far more than any editor sets: each paragraph and each group costs time and memory for every stop it
    // has.
    static constexpr std::size_t MAX_TAB_STOPS = 64;
    static constexpr int MAX_LINE_SPACING = 31680;

    bool operator==(const ParaProps&) const = default;
    // Takes a paragraph formatting word; false when the word is none.
    bool Apply(RtfKeyword keyword, int param);
    // Takes a word of a \pn group, which describes the paragraph's bullet or number.
    void ApplyNumbering(RtfKeyword keyword);
};
} // namespace quorvane
