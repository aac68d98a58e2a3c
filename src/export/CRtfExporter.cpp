/*
 * Builds an RTF document of a meeting's minutes in one string, then writes it to disk behind the
 * font and colour tables. Convert drives the run: it sizes the body, appends the fixed template,
 * the meeting header and the agenda summary, then each agenda item with its sub-items, actions and
 * discussions. The append methods share m_body, so their call order is the order of the document.
 * Discussions also pass through m_fonts and m_colors, which renumber their fonts and colours and
 * grow as they go, so both tables are formatted last although they stand first in the file.
 */
#include "export/CRtfExporter.h"

#include "export/ConvertDiscussion.h"
#include "export/EscapeRtfText.h"
#include "model/CMeeting.h"
#include "model/WalkItemTree.h"
#include "platform/CAtomicFileWriter.h"
#include "platform/HugePages.h"

#include <algorithm>
#include <new>
#include <ostream>
#include <vector>

namespace quorvane
{
namespace
{
// The stylesheet, the two list definitions and their overrides, and the page footer. Every line ends
// with CR LF in the file; the text is kept here with LF and converted once.
constexpr std::string_view TEMPLATE = R"({\stylesheet
{\widctlpar\adjustright\f7\fs20\cgrid\snext0 Normal;}
{\s1\f7\fs20\snext1 kvbBody;}
{\s2\brdrt\brdrs\brdrw10\brsp20\brdrb\brdrs\brdrw10\brsp20\b\fs28\sbasedon1\snext1 kvbTitle;}
{\s3\f7\fs20\b\sbasedon1\snext1 kvbAtdsTitle;}
{\s4\f7\fs20\li720\sbasedon1\snext1 kvbAttendees;}
{\s5\f7\fs20\fi-360\li1080\tx1080\jclisttab{\*\pn\pnlvlbody\ilvl0\ls1\pnrnot0\pndec }\ls1\sbasedon1\snext5 kvbAgList;}
{\s6\f7\fs24\fi-600\li600\tx600\brdrt\brdrs\brdrw10\brsp20\jclisttab\ls2\outlinelevel0\b\sbasedon1\snext1 kvbAgTitle;}
{\s7\f7\fs20\b\i\sbasedon1\snext1 kvbAgDescription;}
{\s9\f7\fs20\fi-600\li600\tx600\jclisttab\ls2\ilvl1\outlinelevel1\b\sbasedon1\snext1 kvbSI1Title;}
{\s10\f7\fs20\b\i\sbasedon1\snext1 kvbSI1Descrip;}
{\s11\f7\fs20\ilvl2\outlinelevel2\sbasedon1\snext1 kvbActTitle;}
{\s12\f7\fs20\li850\b\i\sbasedon1\snext1 kvbActDescription;}
{\s13\f7\fs20\li850\sbasedon1\snext1 kvbActBody;}
{\s14\f7\fs20\fi-600\li600\tx600\jclisttab\ls2\ilvl2\outlinelevel2\b\sbasedon1\snext1 kvbSI2Title;}
{\s15\f7\fs20\fi-600\li600\tx600\jclisttab\ls2\ilvl3\outlinelevel3\b\sbasedon1\snext1 kvbSI3Title;}
{\s16\f7\fs20\fi-600\li600\tx600\jclisttab\ls2\ilvl4\outlinelevel4\b\sbasedon1\snext1 kvbSI4Title;}
{\s17\f7\fs20\fi-600\li600\tx600\jclisttab\ls2\ilvl5\outlinelevel5\b\sbasedon1\snext1 kvbSI5Title;}
{\s18\f7\fs20\fi-600\li600\tx600\jclisttab\ls2\ilvl6\outlinelevel6\b\sbasedon1\snext1 kvbSI6Title;}
{\s19\f7\fs20\fi-600\li600\tx600\jclisttab\ls2\ilvl7\outlinelevel7\b\sbasedon1\snext1 kvbSI7Title;}
{\s20\f7\fs20\fi-600\li600\tx600\jclisttab\ls2\ilvl8\outlinelevel8\b\sbasedon1\snext1 kvbSI8Title;}
{\s21\f7\fs20\b\i\sbasedon1\snext1 kvbSI2Descrip;}
{\s22\f7\fs20\b\i\sbasedon1\snext1 kvbSI3Descrip;}
{\s23\f7\fs20\b\i\sbasedon1\snext1 kvbSI4Descrip;}
{\s24\f7\fs20\b\i\sbasedon1\snext1 kvbSI5Descrip;}
{\s25\f7\fs20\b\i\sbasedon1\snext1 kvbSI6Descrip;}
{\s26\f7\fs20\b\i\sbasedon1\snext1 kvbSI7Descrip;}
{\s27\f7\fs20\b\i\sbasedon1\snext1 kvbSI8Descrip;}
}

{\*\listtable
{\list\listsimple
{\listlevel\levelnfc0\leveljc0\levelfollow0\levelstartat1\levelspace0\levelindent0
{\leveltext\'02\'00.;}
{\levelnumbers\'01;}
\s5\jclisttab\tx10
}
{\listname ;}
\listid105348125
}
{\list
{\listlevel\levelnfc0\leveljc0\levelfollow0\levelstartat1\levelspace0\levelindent0
{\leveltext\'01\'00;}
{\levelnumbers\'01;}
\s6\fi-360\li360\jclisttab\tx360
}
{\listlevel\levelnfc0\leveljc0\levelfollow0\levelstartat1\levelspace0\levelindent0
{\leveltext\'03\'00.\'01;}
{\levelnumbers\'01\'03;}
\s9\fi-360\li360\jclisttab\tx360
}
{\listlevel\levelnfc0\leveljc0\levelfollow0\levelstartat1\levelspace0\levelindent0
{\leveltext\'05\'00.\'01.\'02;}
{\levelnumbers\'01\'03\'05;}
\s14\fi-360\li360\jclisttab\tx360
}
{\listlevel\levelnfc0\leveljc0\levelfollow0\levelstartat1\levelspace0\levelindent0
{\leveltext\'07\'00.\'01.\'02.\'03;}
{\levelnumbers\'01\'03\'05\'07;}
\s15\fi-360\li360\jclisttab\tx360
}
{\listlevel\levelnfc0\leveljc0\levelfollow0\levelstartat1\levelspace0\levelindent0
{\leveltext\'09\'00.\'01.\'02.\'03.\'04;}
{\levelnumbers\'01\'03\'05\'07\'09;}
\s16\fi-360\li360\jclisttab\tx360
}
{\listlevel\levelnfc0\leveljc0\levelfollow0\levelstartat1\levelspace0\levelindent0
{\leveltext\'0B\'00.\'01.\'02.\'03.\'04.\'05;}
{\levelnumbers\'01\'03\'05\'07\'09\'0B;}
\s17\fi-360\li360\jclisttab\tx360
}
{\listlevel\levelnfc0\leveljc0\levelfollow0\levelstartat1\levelspace0\levelindent0
{\leveltext\'0D\'00.\'01.\'02.\'03.\'04.\'05.\'06;}
{\levelnumbers\'01\'03\'05\'07\'09\'0B\'0D;}
\s18\fi-360\li360\jclisttab\tx360
}
{\listlevel\levelnfc0\leveljc0\levelfollow0\levelstartat1\levelspace0\levelindent0
{\leveltext\'0F\'00.\'01.\'02.\'03.\'04.\'05.\'06.\'07;}
{\levelnumbers\'01\'03\'05\'07\'09\'0B\'0D\'0F;}
\s19\fi-360\li360\jclisttab\tx360
}
{\listlevel\levelnfc0\leveljc0\levelfollow0\levelstartat1\levelspace0\levelindent0
{\leveltext\'11\'00.\'01.\'02.\'03.\'04.\'05.\'06.\'07.\'08;}
{\levelnumbers\'01\'03\'05\'07\'09\'0B\'0D\'0F\'11;}
\s20\fi-360\li360\jclisttab\tx360
}
{\listname ;}
\listid514004544
}
}
{\*\listoverridetable
{\listoverride\listid105348125\listoverridecount0\ls1}
{\listoverride\listid514004544\listoverridecount0\ls2}
}

{\footer \pard\tqc\tx4153\tqr\tx8647 \f7\fs18 \tab \tab Page {\field{\*\fldinst { PAGE }}{\fldrslt {2}}}\par }\pard 

)";

// Built on the first call, which EstimateBody makes, and handed out by reference afterwards. A CR
// is put before each LF, so TEMPLATE itself must hold bare LFs or its lines would end in two CRs.
// The 128 spare bytes are room for the added CRs; running past them would cost only a
// reallocation.
const std::string& Template()
{
    static const std::string text = []
    {
        std::string crlf;
        crlf.reserve(TEMPLATE.size() + 128);
        for (const char c : TEMPLATE)
        {
            if (c == '\n')
                crlf.push_back('\r');
            crlf.push_back(c);
        }
        return crlf;
    }();
    return text;
}

constexpr const char* CAPTION = "Meeting to RTF Conversion";

// The second list in the template defines nine levels, 0 to 8, and there are title and description
// styles for just those. Deeper items reuse the style and list level of level 8, while their
// number text keeps growing.
constexpr std::size_t DEEPEST_STYLED_LEVEL = 8;

// Returns the \s number of a title style in the template, so the two must change together. Levels
// 0 and 1 have numbers of their own, and from level 2 they run on without a gap: level 2 gives 14,
// level 8 gives 20, and level 11 is capped to 20 as well.
int TitleStyle(std::size_t level)
{
    if (level == 0)
        return 6;
    if (level == 1)
        return 9;
    return 12 + static_cast<int>(std::min(level, DEEPEST_STYLED_LEVEL));
}

// The counterpart of TitleStyle for descriptions: level 2 gives 21, level 8 and anything deeper
// gives 27.
int DescriptionStyle(std::size_t level)
{
    if (level == 0)
        return 7;
    if (level == 1)
        return 10;
    return 19 + static_cast<int>(std::min(level, DEEPEST_STYLED_LEVEL));
}
} // namespace

CRtfExporter::CRtfExporter(const CMeeting& meeting, bool usePageMarkers, std::string_view fontFace,
                           int fontCharSet)
    : m_meeting(meeting), m_usePageMarkers(usePageMarkers), m_fonts(fontFace, fontCharSet)
{
}

// Running out of memory and a failed write come back as a Result; other exceptions pass through to
// the caller. The text is appended to whatever m_body holds, so it has to be empty on entry.
Result CRtfExporter::Convert(const std::string& outputPath)
{
    try
    {
        // Sized once for the whole body: growing a buffer of a hundred megabytes step by step would copy
        // it over and over.
        const BodyEstimate estimate = EstimateBody();
        // A try of its own, because here the estimate is at hand and the message can tell how
        // large the minutes would be. The outer handler catches allocations that fail later and
        // has no such detail.
        try
        {
            m_body.reserve(estimate.size);
        }
        catch (const std::bad_alloc&)
        {
            return Result::Fail(FailureKind::OutOfMemory, "Out of Memory", CAPTION, MessageIcon::None,
                                TooLarge(estimate));
        }
        // Has to come after the reserve, since it concerns that very buffer, and before the first
        // append. The capacity is passed because the size is still zero. If the body outgrows the
        // estimate, it moves to a new buffer that this call did not cover.
        HugePages::Advise(m_body.data(), m_body.capacity());
        m_body += Template();
        AppendMeetingHeader();
        AppendAgendaSummary();
        int number = 0;
        for (const auto& item : m_meeting.GetAgendaItems())
        {
            AppendItemTree(*item, ++number);
            m_body += " \\par\\par\r\n";
        }
        // Closes the "{\rtf1" group, which is opened only when the file is written, so m_body on
        // its own has one closing brace too many.
        m_body += "}\r\n";

        // The tables go ahead of the body but are complete only once every discussion has been merged.
        const Result written = CAtomicFileWriter::Write(outputPath, CAtomicFileWriter::Links::Follow,
                                                        [this](std::ostream& out) {
                                                            out << "{\\rtf1\\deftab720 \r\n"
                                                                << m_fonts.FormatTable()
                                                                << m_colors.FormatTable() << m_body;
                                                        });
        if (written)
            return {};
        return Result::Fail(FailureKind::CannotWrite, "Failed to write to the output file", CAPTION,
                            MessageIcon::None, written.GetFailure().text);
    }
    catch (const std::bad_alloc&)
    {
        // Swapping with an empty string releases the buffer, which clear() would keep. It comes
        // first because building the failure needs memory too.
        std::string().swap(m_body);
        return Result::Fail(FailureKind::OutOfMemory, "Out of Memory", CAPTION, MessageIcon::None);
    }
}

// The shift gives whole units of 1,048,576 bytes, rounded down: 3,000,000,000 bytes read as 2861
// MB. The nesting is named as the cause when number texts make up more than half of the estimate,
// of which they are a part.
std::string CRtfExporter::TooLarge(const BodyEstimate& estimate)
{
    std::string reason = "The minutes would take about " + std::to_string(estimate.size >> 20) + " MB";
    // Each item's number names every level above it, so a deep agenda makes minutes that grow with the
    // square of its depth.
    if (estimate.numberBytes > estimate.size / 2)
        return reason + ": the agenda is nested " + std::to_string(estimate.depth) +
               " levels deep, and the number of each item names all the levels above it.";
    return reason + ".";
}

// Walks the agenda with its own stack instead of recursion, so a deep agenda cannot exhaust the
// call stack. The order of the visits does not matter, as the results are sums and a maximum. Some
// short texts, such as speakers and the meeting's title, are not counted; the string can still
// grow if the estimate falls short.
CRtfExporter::BodyEstimate CRtfExporter::EstimateBody() const
{
    // Fewer bytes than the fixed text of an item or action block; item texts only grow by escaping, and
    // a number text has one part per level. Discussions keep about their size.
    constexpr std::size_t PER_ITEM = 128;
    BodyEstimate estimate;
    estimate.size = Template().size();
    for (const Attendee& attendee : m_meeting.GetAttendees())
        estimate.size += attendee.name.size();
    // The item is borrowed from the meeting, which must not change during the walk. Only the
    // length of the number text is kept, as storing the texts would take the very memory being
    // estimated. Levels count from 1 here, but from 0 where the items are written.
    struct Pending
    {
        const CAgendaItem* item;
        std::size_t numberLength;
        std::size_t level;
    };
    std::vector<Pending> pending;
    std::size_t number = 0;
    for (const auto& item : m_meeting.GetAgendaItems())
        pending.push_back({item.get(), std::to_string(++number).size() + 1, 1});
    while (!pending.empty())
    {
        // Copied before the pop, because the pushes below may overwrite or move the element.
        const Pending next = pending.back();
        pending.pop_back();
        const CAgendaItem& item = *next.item;
        // In a chain of 1000 items with one sub-item each, the number texts are 2, 4, 6 and so on
        // up to 2000 bytes long, 1,001,000 in all, against 128,000 for PER_ITEM. With short texts,
        // such an agenda gets the nesting message from TooLarge.
        estimate.numberBytes += next.numberLength;
        estimate.depth = std::max(estimate.depth, next.level);
        estimate.size += PER_ITEM + next.numberLength + item.GetTitle().size() +
                         item.GetDescription().size() + item.GetDiscussion().size();
        for (const auto& action : item.GetActionItems())
            estimate.size += PER_ITEM + action->GetTitle().size() + action->GetAssignee().size() +
                             action->GetDiscussion().size();
        // Numbering starts again at 1 under each parent. The third sub-item of item 12 is "12.3.":
        // 3 bytes from the parent, one digit and a dot, 5 in all.
        std::size_t subNumber = 0;
        for (const auto& subItem : item.GetSubItems())
            pending.push_back(
                {subItem.get(), next.numberLength + std::to_string(++subNumber).size() + 1, next.level + 1});
    }
    return estimate;
}

void CRtfExporter::AppendMeetingHeader()
{
    m_body += "\\pard\\par\r\n\\brdrt\\brdrs\\brdrw10\\brsp20\r\n\\brdrb\\brdrs\\brdrw10\\brsp20\r\n{"
              "\\s2\\b\\f7\\fs28 ";
    m_body += EscapeRtfText(m_meeting.GetTitle());
    m_body += "\\par}\r\n\\pard\r\n\r\n";

    m_body += "{\\s3\\b\\f7\\fs20 Where: \\par}\r\n";
    m_body += "\\li720{\\s4\\f7\\fs20 " + EscapeRtfText(m_meeting.GetLocation()) + " \\par}\\par\\pard\r\n";

    m_body += "{\\s3\\b\\f7\\fs20 When: \\par}\r\n";
    // The end is given as a time only, even when it falls on another day. A date or time that does
    // not exist comes back empty, and the blanks and " to " around it stay.
    m_body += "\\li720{\\s4\\f7\\fs20 " + m_dates.FormatDate(m_meeting.GetStart()) + "  " +
              m_dates.FormatTime(m_meeting.GetStart()) + " to " + m_dates.FormatTime(m_meeting.GetEnd()) +
              " \\par}\\par\\pard\r\n";

    m_body += "{\\s3\\b\\f7\\fs20 Attendees: \\par}\r\n";
    m_body += "\\li720{\\s4\\f7\\fs20 ";
    AppendAttendees(1);
    m_body += " \\par}\\pard\r\n";

    m_body += "{\\s3\\b\\f7\\fs20 Apologies: \\par}\r\n";
    m_body += "\\li720{\\s4\\f7\\fs20 ";
    AppendAttendees(0);
    m_body += " \\par\\par}\\pard\r\n\r\n";
}

// Writes one paragraph for each attendee whose present value equals presence; the header asks for
// 1 under Attendees and 0 under Apologies. Someone without a name is left out even when a contact
// is given.
void CRtfExporter::AppendAttendees(int presence)
{
    for (const Attendee& attendee : m_meeting.GetAttendees())
    {
        if (attendee.name.empty() || attendee.present != presence)
            continue;
        m_body += EscapeRtfText(attendee.name);
        if (!attendee.contactBy.empty())
            m_body += "  > " + EscapeRtfText(attendee.contactBy) + " ";
        m_body += " \\par\r\n";
    }
}

// Lists the top-level items only, numbered from 1 just as Convert numbers them later, so the
// summary and the minutes agree.
void CRtfExporter::AppendAgendaSummary()
{
    m_body += "\\par\\par\\pard\r\n\\brdrt\\brdrs\\brdrw10\\brsp20\r\n\\brdrb\\brdrs\\brdrw10\\brsp20\r\n"
              "{\\s2\\b\\f7\\fs28 Agenda \\par}\r\n\\pard\r\n";
    int number = 0;
    for (const auto& item : m_meeting.GetAgendaItems())
    {
        // The \pntext group is literal text for readers without list support; others skip it and
        // number the paragraph themselves through \ls1. The counter must therefore match what the
        // list would produce.
        m_body +=
            "{\\pntext " + std::to_string(++number) + ".\\tab}{\\fi-360\\li1080\\tx1080\\s5\\ls1\\f7\\fs20 ";
        m_body += EscapeRtfText(item->GetTitle());
        if (!item->GetSpeaker().empty())
            m_body += "  (" + EscapeRtfText(item->GetSpeaker()) + ")";
        m_body += " \\par}\\pard\r\n";
    }
    // The page break is written either way; with page markers on, a paragraph holding the marker
    // text goes just ahead of it.
    m_body += m_usePageMarkers ? "\\par\\par\\par\r\n{QXVPAGE\\par}\\page\r\n\r\n"
                               : "\\par\\par\\par\\page\r\n\r\n";
}

// Writes the top item's head itself, since the walk's first callback is called for sub-items only.
// That callback writes a sub-item's head and returns its Place, which comes back as the parent of
// the sub-items below; the second writes an item's actions.
void CRtfExporter::AppendItemTree(const CAgendaItem& topItem, int number)
{
    // Each item keeps its level and the length of its number text; a sub-item's number is its parent's
    // followed by its own.
    struct Place
    {
        std::size_t level;
        std::size_t numberLength;
    };
    std::string numberText = std::to_string(number) + ".";
    AppendItemHead(topItem, 0, numberText);
    WalkItemTree(
        topItem, Place{0, numberText.size()},
        [this, &numberText](const Place& parent, const CAgendaItem& subItem, std::size_t index)
        {
            // One string serves the whole tree. Cutting it to the parent's length drops what
            // earlier siblings and their sub-items left: after "2.1.4.", a second sub-item of "2."
            // cuts it to "2." and makes "2.2.". This needs a depth-first walk, in which the first
            // numberLength characters are still the parent's.
            numberText.resize(parent.numberLength);
            numberText += std::to_string(index + 1) + ".";
            AppendItemHead(subItem, parent.level + 1, numberText);
            return Place{parent.level + 1, numberText.size()};
        },
        [this](const CAgendaItem& item, const Place& place, const Place*)
        {
            for (const auto& action : item.GetActionItems())
                AppendActionBlock(*action, place.level + 1);
        });
}

// Writes the optional page break, the numbered title, the description and the discussion, in that
// order. An empty description still gets its paragraph.
void CRtfExporter::AppendItemHead(const CAgendaItem& item, std::size_t level, const std::string& numberText)
{
    if (item.HasPageBreakBefore())
        m_body += m_usePageMarkers ? "\r\n\r\n{QXVPAGE\\par}\\page\r\n\r\n" : "\r\n\r\n\\page\r\n\r\n";

    // Capped for \ilvl and \outlinelevel alike, while the literal number is not: an item at level
    // 10 is written with \ilvl8 and style 20, but its \pntext number has eleven parts.
    const std::string listLevel = std::to_string(std::min(level, DEEPEST_STYLED_LEVEL));
    m_body += level == 0 ? "\\pard\r\n\\brdrt\\brdrs\\brdrw10\\brsp20\r\n" : "\\pard\r\n\r\n";
    m_body += "{\\pntext " + numberText + "\\tab}{\\fi-600\\li600\\tx600\\s" +
              std::to_string(TitleStyle(level)) + "\\ls2\\ilvl" + listLevel + "\\outlinelevel" + listLevel +
              "\\b\\f7\\fs" + (level == 0 ? "24 " : "20 ");
    m_body += EscapeRtfText(item.GetTitle());
    m_body += " \\par}\\pard\r\n";

    m_body += "{\\pard\\plain\\s" + std::to_string(DescriptionStyle(level)) + "\\b\\i\\f7\\fs20 ";
    m_body += EscapeRtfText(item.GetDescription());
    m_body += " \\par}\r\n";

    // Appends straight to the body and may add entries to both tables. m_inAction is false here,
    // as AppendActionBlock sets it only around its own discussion.
    AppendDiscussion(m_body, item.GetDiscussion().data(), item.GetDiscussion().size(), m_inAction, m_fonts,
                     m_colors);
    m_body += "\\par\\par\r\n";
}

// actionLevel is one more than the level of the item that owns the action, so the heading of a
// top-level item's action gets outline level 1. The line with the assignee stays at 2 whatever the
// depth.
void CRtfExporter::AppendActionBlock(const CActionItem& action, std::size_t actionLevel)
{
    m_body += "{\\par\\s11\\ilvl2\\outlinelevel" + std::to_string(actionLevel) + "\\b\\f7\\fs20 ACTION:}\r\n";
    m_body += "{\\s11\\ilvl2\\outlinelevel2\\f7\\fs20  ";
    m_body += EscapeRtfText(action.GetAssignee());
    // A completed action shows no due date. For an open one whose date does not exist, the
    // brackets stay with nothing after "Due: ".
    if (action.IsCompleted())
        m_body += "  (Completed)";
    else
        m_body += "  (Due: " + m_dates.FormatDate(action.GetDue()) + ")";
    m_body += "\\par}\\pard\r\n";

    // The group opened by "{\li850" holds the title and the discussion; the last piece closes it.
    m_body += "{\\li850{\\s12\\b\\i\\f7\\fs20 ";
    m_body += EscapeRtfText(action.GetTitle());
    m_body += " \\par}\r\n";
    // The conversion of a discussion depends on this flag, so it is raised for this one call and
    // lowered before the next item's discussion is converted.
    m_inAction = true;
    AppendDiscussion(m_body, action.GetDiscussion().data(), action.GetDiscussion().size(), m_inAction,
                     m_fonts, m_colors);
    m_inAction = false;
    // Ends the paragraph and resets its formatting inside the group, then closes it. The
    // discussion must have balanced braces, or this brace would close a different group.
    m_body += "\\par\\pard}\r\n";
}
} // namespace quorvane
