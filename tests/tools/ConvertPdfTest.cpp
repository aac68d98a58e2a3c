#include "AddressSpaceLimit.h"
#include "ConvertFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using ConvertPdf = ConvertFixture;

TEST_F(ConvertPdf, TextShowsWhatTheEditorShows)
{
    const ProgramOutput result = Convert({"text", Data("richtext/richedit-bullets.rtf")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output,
              "Ann opened the meeting at 9:30.\nBudget is over by 5%\nHiring paused until March\n"
              "Caf\u00e9 \u20ac 12\n\n");
    EXPECT_EQ(Convert({"text", (m_folder / "missing.rtf").string()}).exitCode, 1);
    EXPECT_EQ(Convert({"text"}).exitCode, 5);
}

// 80 MB of picture data read with too little memory: while the file is read in, and while the RTF is, the
// tool fails with the reason instead of aborting or printing an empty text as if all went well.
TEST_F(ConvertPdf, TextThatRunsOutOfMemoryFailsWithTheReason)
{
    if (!AddressSpaceLimit::Available())
        GTEST_SKIP() << "an address-space limit cannot be set under the address sanitizer";
    const std::string rtf = (m_folder / "picture.rtf").string();
    std::ofstream(rtf) << "{\\rtf1 before {\\pict\\pngblip " << std::string(80 << 20, '8') << "} after}";
    for (const char* megabytes : {"150", "300"})
    {
        SCOPED_TRACE(megabytes);
        const ProgramOutput result =
            ProgramOutput::Run({"prlimit", "--as=" + std::to_string(std::stoll(megabytes) << 20),
                                QUORVANE_CONVERT, "text", rtf});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.error.find("Cannot allocate memory."), std::string::npos) << result.error;
        EXPECT_EQ(result.output, "");
    }
}

TEST_F(ConvertPdf, PrintsTheMinutesOnTheirPages)
{
    const std::string pdf = (m_folder / "weekly.pdf").string();
    ASSERT_EQ(Convert({"pdf", Data("model/weekly.met"), pdf}).exitCode, 0);
    const ProgramOutput text = ProgramOutput::Run({"pdftotext", pdf, "-"});
    ASSERT_EQ(text.exitCode, 0);
    std::vector<std::string> pages;
    std::stringstream in(text.output);
    for (std::string page; std::getline(in, page, '\f');)
        pages.push_back(page);
    // The header and agenda, the first item, then the item with Page Break Before and the last one.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[0].find("Agenda"), std::string::npos);
    EXPECT_NE(pages[1].find("1.1. Travel"), std::string::npos) << pages[1];
    EXPECT_NE(pages[2].find("Christmas party"), std::string::npos);
    for (std::size_t i = 0; i < pages.size(); ++i)
    {
        EXPECT_NE(pages[i].find("Page " + std::to_string(i + 1)), std::string::npos);
        EXPECT_EQ(pages[i].find("QXVPAGE"), std::string::npos);
    }
    // The export went through the private temporary folder and is gone from it.
    EXPECT_TRUE(std::filesystem::is_directory(m_folder / "runtime" / "quorvane"));
    EXPECT_TRUE(std::filesystem::is_empty(m_folder / "runtime" / "quorvane"));
}

TEST_F(ConvertPdf, ReportsWhatItCannotDo)
{
    EXPECT_EQ(Convert({"pdf", (m_folder / "missing.met").string(), (m_folder / "out.pdf").string()}).exitCode,
              1);
    EXPECT_EQ(Convert({"pdf", Data("model/weekly.met"), (m_folder / "no" / "folder.pdf").string()}).exitCode,
              4);
    EXPECT_EQ(Convert({"pdf", Data("model/weekly.met")}).exitCode, 5);
}
} // namespace
