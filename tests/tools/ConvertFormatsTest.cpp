#include "ConvertFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace quorvane
{
namespace
{
// Every text of the weekly fixture that the minutes show: header, attendees, items, descriptions, actions
// and the words of the two discussions.
const std::vector<std::string> WEEKLY_TEXTS = {
    "Weekly Meeting",
    "Board Room \u2013 3rd floor",
    "Ann \u00c5berg",
    "Bo Chen",
    "Ren\u00e9e Dubois",
    "Sven \u00d8lstad",
    "Budget 2027",
    "Figures for next year in \u20ac",
    "Update the budget sheet",
    "Send figures to the board",
    "Travel",
    "Book flights",
    "Conferences \u2013 \u65e5\u672c",
    "Tokyo in May",
    "Christmas party \U0001f384",
    "Order the food",
    "Any other business",
    "The budget for 2027 was approved with one change:",
    "travel is cut by 10%. Ren\u00e9e will update the sheet.",
    "Call the caterer about the d\u00e9jeuner.",
};

// Runs of white space, the no-break space included, as one blank, so line breaks and wrapping do not
// split the texts looked for.
std::string OneBlank(const std::string& text)
{
    return std::regex_replace(std::regex_replace(text, std::regex("\xc2\xa0"), " "), std::regex("\\s+"), " ");
}

void ExpectAllTexts(const std::string& text)
{
    const std::string plain = OneBlank(text);
    for (const std::string& expected : WEEKLY_TEXTS)
        EXPECT_NE(plain.find(expected), std::string::npos) << expected << "\nin: " << plain;
}

class ConvertFormats : public ConvertFixture
{
protected:
    static std::string Weekly() { return Data("model/weekly.met"); }

    // The file the tool wrote in format, read back by pandoc as plain text.
    std::string ThroughPandoc(const std::string& format, const std::string& extension)
    {
        const std::string out = (m_folder / ("weekly." + extension)).string();
        const ProgramOutput converted = Convert({extension, Weekly(), out});
        EXPECT_EQ(converted.exitCode, 0) << converted.error;
        const ProgramOutput text =
            ProgramOutput::Run({"pandoc", "-f", format, "-t", "plain", "--wrap=none", out});
        EXPECT_EQ(text.exitCode, 0) << text.error;
        return text.output;
    }
};

TEST_F(ConvertFormats, PandocReadsAllTextOfTheHtmlAndMarkdown)
{
    ExpectAllTexts(ThroughPandoc("html", "html"));
    ExpectAllTexts(ThroughPandoc("markdown", "md"));
    // The export's temporary file is gone from the private folder.
    EXPECT_TRUE(std::filesystem::is_empty(m_folder / "runtime" / "quorvane"));
}

TEST_F(ConvertFormats, OdtHoldsAllTextAndItsBoldAndItalic)
{
    const std::string odt = (m_folder / "weekly.odt").string();
    const ProgramOutput converted = Convert({"odt", Weekly(), odt});
    ASSERT_EQ(converted.exitCode, 0) << converted.error;
    const ProgramOutput content = ProgramOutput::Run({"python3", QUORVANE_ODT_CONTENT, odt});
    ASSERT_EQ(content.exitCode, 0) << content.error;
    const nlohmann::json odf = nlohmann::json::parse(content.output);
    EXPECT_EQ(odf["mimetype"], "application/vnd.oasis.opendocument.text");
    ExpectAllTexts(odf["text"].get<std::string>());
    const auto holds = [](const nlohmann::json& spans, const std::string& text)
    {
        for (const auto& span : spans)
        {
            if (OneBlank(span.get<std::string>()).find(text) != std::string::npos)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(holds(odf["bold"], "approved")) << odf["bold"];
    EXPECT_FALSE(holds(odf["bold"], "with one change")) << odf["bold"];
    EXPECT_TRUE(holds(odf["italic"], "d\u00e9jeuner")) << odf["italic"];
    EXPECT_FALSE(holds(odf["italic"], "Call the caterer")) << odf["italic"];
}

// A failure says why and leaves the target as it was: no meeting, no folder, a target that may not be
// replaced, a missing argument.
TEST_F(ConvertFormats, FailuresLeaveTheTargetAsItWas)
{
    const std::string out = (m_folder / "out.md").string();
    std::ofstream(out) << "old";
    ProgramOutput result = Convert({"md", (m_folder / "missing.met").string(), out});
    EXPECT_EQ(result.exitCode, 1);

    result = Convert({"html", Weekly(), (m_folder / "no" / "weekly.html").string()});
    EXPECT_EQ(result.exitCode, 4);
    EXPECT_NE(result.error.find("The minutes could not be exported to " +
                                (m_folder / "no" / "weekly.html").string() + "."),
              std::string::npos)
        << result.error;
    EXPECT_NE(result.error.find("No such file or directory."), std::string::npos) << result.error;

    result = Convert({"odt", Weekly(), (m_folder / "runtime").string()});
    EXPECT_EQ(result.exitCode, 4);

    EXPECT_EQ(Convert({"md", Weekly()}).exitCode, 5);
    std::ifstream in(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
    {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "out.md" || name == "runtime" || name == "config") << name << " was left";
    }
}
} // namespace
} // namespace quorvane
