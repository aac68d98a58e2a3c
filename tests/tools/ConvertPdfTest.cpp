#include "AddressSpaceLimit.h"
#include "ConvertFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quorvane
{
namespace
{
std::string Base64(const std::string& bytes)
{
    static constexpr char DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3)
    {
        unsigned group = 0;
        for (std::size_t i = 0; i < 3; ++i)
            group = group << 8 | (at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        for (std::size_t i = 0; i < 4; ++i)
            text += i <= bytes.size() - at ? DIGITS[group >> (18 - 6 * i) & 63] : '=';
    }
    return text;
}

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
    const struct
    {
        long long megabytes;
        int exitCode;
        const char* reason;
    } limits[] = {{150, 1, "Cannot allocate memory."}, {300, 6, "Out of Memory"}};
    for (const auto& limit : limits)
    {
        SCOPED_TRACE(limit.megabytes);
        const ProgramOutput result = ProgramOutput::Run(
            {"prlimit", "--as=" + std::to_string(limit.megabytes << 20), QUORVANE_CONVERT, "text", rtf});
        EXPECT_EQ(result.exitCode, limit.exitCode);
        EXPECT_NE(result.error.find(limit.reason), std::string::npos) << result.error;
        EXPECT_EQ(result.output, "");
    }
}

// A million paragraphs need more than the text document can have under these limits: the tool says so
// before Qt runs out of memory somewhere it cannot report it, and prints or writes nothing.
TEST_F(ConvertPdf, TextAndPdfThatWouldRunOutOfMemoryWriteNothing)
{
    if (!AddressSpaceLimit::Available())
        GTEST_SKIP() << "an address-space limit cannot be set under the address sanitizer";
    std::string paragraphs = "{\\rtf1 ";
    for (int i = 0; i < 1000000; ++i)
        paragraphs += "Item\\par ";
    paragraphs += "}";
    const std::string rtf = (m_folder / "paragraphs.rtf").string();
    std::ofstream(rtf) << paragraphs;
    // The same paragraphs as the discussion of an agenda item, in the minutes.
    const std::string json = (m_folder / "meeting.json").string();
    std::ofstream(json) << R"({"agenda":[{"title":"Long","discussion":")" << Base64(paragraphs) << R"("}]})";
    const std::string meeting = (m_folder / "meeting.met").string();
    ASSERT_EQ(Convert({"met", json, meeting}).exitCode, 0);
    const std::string pdf = (m_folder / "meeting.pdf").string();

    const struct
    {
        std::vector<std::string> args;
        int megabytes;
    } runs[] = {{{"text", rtf}, 200}, {{"pdf", meeting, pdf}, 800}};
    for (const auto& run : runs)
    {
        SCOPED_TRACE(run.args[0] + " at " + std::to_string(run.megabytes) + " MB");
        std::vector<std::string> argv = {"prlimit", "--as=" + std::to_string(run.megabytes << 20),
                                         QUORVANE_CONVERT};
        argv.insert(argv.end(), run.args.begin(), run.args.end());
        const ProgramOutput result = ProgramOutput::Run(argv);
        EXPECT_EQ(result.exitCode, 6);
        EXPECT_EQ(result.error, "Out of Memory\n");
        EXPECT_EQ(result.output, "");
        EXPECT_FALSE(std::filesystem::exists(pdf));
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
} // namespace quorvane
