/*
 * Checks how settings are stored as text and read back, using the in-memory store, and how the
 * export font travels through the same store. A list setting is one text with semicolons between
 * its entries: WriteList joins, ReadList splits, and Read shows the joined form. A setting that
 * was not written reads as its default. The stores are local to the tests, so no test depends on
 * what another one wrote.
 */
#include "document/CMemorySettingsStore.h"
#include "document/ExportFont.h"
#include "document/SettingNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane
{
using Entries = std::vector<std::string>;

TEST(SettingsStore, EmptyStoreReadsTheDefaults)
{
    const CMemorySettingsStore store;
    EXPECT_EQ(store.ReadList(Settings::MEETING_TITLES),
              (Entries{"Weekly Meeting", "Project Status Meeting"}));
    EXPECT_EQ(store.ReadList(Settings::MEETING_LOCATIONS), (Entries{"Meeting Room", "Board Room"}));
    EXPECT_EQ(store.ReadList(Settings::AGENDA_TITLES), (Entries{"Last Meetings Minutes"}));
    EXPECT_EQ(store.ReadList(Settings::ACTION_TITLES), (Entries{"Follow Up"}));
    // The trailing spaces belong to the entries; reading must not trim them.
    EXPECT_EQ(store.ReadList(Settings::STOCK_TEXT), (Entries{"said: ", "moved that: ", "seconded: "}));
    EXPECT_EQ(store.Read(Settings::LAST_FILE_TO_REOPEN), "NoLastFileToOpen.rubbish");
    EXPECT_EQ(store.Read(Settings::LAST_FILE_NAME), "");
    EXPECT_EQ(store.Read(Settings::LAST_FILE_LOAD_FLAG), 0);
    EXPECT_EQ(store.Read(Settings::NO_OUTLOOK), 0);
}

TEST(SettingsStore, ListTextsSplitAtEverySemicolonAndDropEmptyPieces)
{
    const struct
    {
        std::string text;
        Entries entries;
    } cases[] = {
        {";;a;;b;", {"a", "b"}},    {"", {}}, {";", {}}, {"a", {"a"}}, {" a ; b ", {" a ", " b "}},
        {"x;y;z", {"x", "y", "z"}},
    };
    for (const auto& c : cases)
    {
        CMemorySettingsStore store;
        // Writing the raw text instead of using WriteList tests the splitting alone. For example
        // ";;a;;b;" has six pieces, four of them empty, which leaves "a" and "b".
        store.Write(Settings::AGENDA_TITLES, c.text);
        EXPECT_EQ(store.ReadList(Settings::AGENDA_TITLES), c.entries) << c.text;
    }
}

TEST(SettingsStore, ListsAreJoinedWithSemicolonsBetweenEntries)
{
    CMemorySettingsStore store;
    store.WriteList(Settings::ACTION_TITLES, {"a", "b", "c"});
    EXPECT_EQ(store.Read(Settings::ACTION_TITLES), "a;b;c");

    // An entry holding ";" comes back as two entries.
    store.WriteList(Settings::ACTION_TITLES, {"one;two"});
    EXPECT_EQ(store.ReadList(Settings::ACTION_TITLES), (Entries{"one", "two"}));

    // No entries is the empty text, which reads as no entries rather than as the default.
    store.WriteList(Settings::ACTION_TITLES, {});
    // An empty list must leave the key behind, since a missing key would bring the default "Follow
    // Up" back.
    EXPECT_TRUE(store.Contains(Settings::SECTION_USER_LISTS, "ActionTitles"));
    EXPECT_TRUE(store.ReadList(Settings::ACTION_TITLES).empty());
}

TEST(SettingsStore, LongListIsReadWhole)
{
    Entries entries;
    for (int i = 0; i < 1000; ++i)
        entries.push_back("Entry number " + std::to_string(i));
    CMemorySettingsStore store;
    store.WriteList(Settings::MEETING_TITLES, entries);
    // Makes sure the text really is long before the comparison: 15890 characters of entries and
    // 999 semicolons give 16889.
    ASSERT_GT(store.Read(Settings::MEETING_TITLES).size(), 10000u);
    EXPECT_EQ(store.ReadList(Settings::MEETING_TITLES), entries);
}

TEST(ExportFontSettings, DefaultsAreTahomaWithCharacterSetOne)
{
    const ExportFont font = ExportFont::Read(CMemorySettingsStore());
    EXPECT_EQ(font.faceName, "Tahoma");
    EXPECT_EQ(font.charSet, 1);
    EXPECT_EQ(font.height, -13);
    EXPECT_EQ(font.weight, 400);
}

TEST(ExportFontSettings, WriteStoresFaceAndCharacterSet)
{
    CMemorySettingsStore store;
    ExportFont font;
    font.faceName = "DejaVu Serif";
    // Differs from the default of 1, so a character set that was not stored would show up when
    // read.
    font.charSet = 0;
    font.Write(store);
    EXPECT_EQ(store.Read(Settings::RTF_FONT), "DejaVu Serif");
    EXPECT_EQ(store.Read(Settings::RTF_FONT_SET), 0);
    EXPECT_EQ(ExportFont::Read(store), font);
}

TEST(ExportFontSettings, OutOfRangeValuesAreKeptInsideTheRecord)
{
    CMemorySettingsStore store;
    // 40 characters, the last ten of them two bytes long: the cut keeps 31 whole characters.
    store.Write(Settings::RTF_FONT, std::string(30, 'F') +
                                        "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
                                        "\xC3\xA9\xC3\xA9\xC3\xA9");
    // 300 does not fit in one byte. It must read as the default 1, not as the wrapped value 44.
    store.Write(Settings::RTF_FONT_SET, 300);
    const ExportFont font = ExportFont::Read(store);
    // The limit counts characters, not bytes: 30 letters and one two-byte character are 31
    // characters in 32 bytes.
    EXPECT_EQ(font.faceName, std::string(30, 'F') + "\xC3\xA9");
    EXPECT_EQ(font.charSet, 1);
}
} // namespace quorvane
