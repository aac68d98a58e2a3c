#pragma once

#include "export/CRtfColorTable.h"
#include "export/CRtfDateFormatter.h"
#include "export/CRtfFontTable.h"
#include "model/Result.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane
{
class CActionItem;
class CAgendaItem;
class CMeeting;

// Turns one meeting into a complete RTF document: stylesheet and list definitions, the meeting header,
// a numbered agenda summary, then every agenda item, sub-item and action item with its discussion.
// One object per export.
class CRtfExporter
{
public:
    // fontFace and fontCharSet are the export font (the settings' RtfFont and RtfFontSet).
    CRtfExporter(const CMeeting& meeting, bool usePageMarkers, std::string_view fontFace, int fontCharSet);

    // Writes the whole file to outputPath, replacing any file there. On failure ("Failed to write to the
    // output file", with the system's reason) any old file is left as it was.
    Result Convert(const std::string& outputPath);

private:
    // About how large the body comes out, and how much of it and how many levels the item numbers make.
    struct BodyEstimate
    {
        std::size_t size = 0;
        std::size_t numberBytes = 0;
        std::size_t depth = 0;
    };
    BodyEstimate EstimateBody() const;
    // Why a body of that estimate cannot be made.
    static std::string TooLarge(const BodyEstimate& estimate);
    void AppendMeetingHeader();
    void AppendAttendees(int presence);
    void AppendAgendaSummary();
    void AppendItemTree(const CAgendaItem& topItem, int number);
    void AppendItemHead(const CAgendaItem& item, std::size_t level, const std::string& numberText);
    void AppendActionBlock(const CActionItem& action, std::size_t actionLevel);

    const CMeeting& m_meeting;
    const bool m_usePageMarkers;
    bool m_inAction = false;
    CRtfFontTable m_fonts;
    CRtfColorTable m_colors;
    CRtfDateFormatter m_dates;
    std::string m_body;
};
} // namespace quorvane
