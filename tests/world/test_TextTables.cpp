// Text tables: the text-file format, languages, "FREE" markers, saving and safe look-ups.
#include "world/TextTables.h"
#include "platform/LoadReport.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// Text tables, language and load report are globals, so the fixture gives each test its own
// folder, makes it the data folder and empties the tables before and after.
struct TextTablesTest : ::testing::Test {
    fs::path root;
    void SetUp() override {
        char tmpl[] = "/tmp/vordane-text-XXXXXX";
        // mkdtemp replaces the X characters in place, so the template must be a writable array;
        // root takes a copy before the array goes out of scope.
        root = mkdtemp(tmpl);
        ASSERT_TRUE(SetDataFoldersAt(root.c_str()));
        gLanguageId = 0;
        FreeAllText();
    }
    void TearDown() override {
        FreeAllText();
        gLanguageId = 0;
        fs::remove_all(root);
    }
    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // loader opens the file.
    void Put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    std::string Get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string P(const char* name) { return (root / name).string(); }
};

// Loads the text into TEXT_MISC and reads it back by index. A count left at -1 makes the loop run
// zero times, so a failed load is reported and yields an empty list.
static std::vector<std::string> Parse(const std::string& text) {
    int count = -1;
    EXPECT_TRUE(LoadTextTableFromBytes(TEXT_MISC, reinterpret_cast<const uint8_t*>(text.data()), text.size(), &count));
    std::vector<std::string> out;
    for (int i = 0; i < count; i++)
        out.push_back(GetText(TEXT_MISC, i));
    return out;
}

TEST_F(TextTablesTest, EntriesAreRunsOfPrintableBytes) {
    // 300 bytes without a separator overflow one entry: the parser cuts after 255 and the
    // remaining 45 open the next entry, so no byte is lost.
    std::string s300(300, 'x');
    // Runs of separators make no empty entries, and bytes from 0x80 up count as text. The literals
    // are split after \xdf because a hex escape swallows every hex digit behind it, and "e" is
    // one.
    struct Case {
        std::string text;
        std::vector<std::string> entries;
    } cases[] = {
        {"A\r\n\r\nB\r\n", {"A", "B"}},
        {s300, {std::string(255, 'x'), std::string(45, 'x')}},
        {"one\ttwo", {"one", "two"}},
        {"\r\nfirst line\r\n", {"first line"}},
        {"M\xfcller Stra\xdf"
         "e\n\x80uro",
         {"M\xfcller Stra\xdf"
          "e",
          "\x80uro"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Parse(c.text), c.entries) << c.text;
    }
    // 1005 lines against 1000 slots: t0 to t999 are kept, the last five are dropped, and the load
    // still succeeds.
    std::string many;
    for (int i = 0; i < 1005; i++)
        many += "t" + std::to_string(i) + "\n";
    EXPECT_EQ(Parse(many).size(), 1000u);
    EXPECT_STREQ(GetText(TEXT_MISC, 999), "t999");
}

TEST_F(TextTablesTest, LookupsNeverReturnNull) {
    Parse("only\n");
    // Index 1000 is one past the last slot, while index 1 is a valid slot that holds no text after
    // a one-line load. Both give the same empty string as a bad table number.
    for (auto [table, index] : {std::pair{-1, 0}, {9, 0}, {6, 0}, {TEXT_MISC, -1}, {TEXT_MISC, 1000}, {TEXT_MISC, 1}}) {
        const char* text = GetText(table, index);
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, "");
    }
    EXPECT_STREQ(GetText(TEXT_MISC, 0), "only");
}

TEST_F(TextTablesTest, ScenarioTextsFollowTheLanguageAndDropOnlyTheirOwnSuffix) {
    Put(root / "scen01_m.deu", "Titel\r\nBr\xfc"
                               "cke\r\n");
    Put(root / "scen01_u.deu", "dummy\r\n");
    Put(root / "scen01_m.fra", "Titre\r\n");
    Put(root / "scen01_u.fra", "dummy\r\n");
    Put(root / "map_1_m.txt", "First\r\n");
    Put(root / "map_1_u.txt", ""); // an empty companion is an empty table
    // Language 7 selects the .deu files, 12 the .fra files and 0 the .txt files.
    gLanguageId = 7;
    // Both names lead to scen01_m.deu and scen01_u.deu: an "_m" already in the name is cut before
    // the suffixes are added.
    for (const char* name : {"scen01.scn", "scen01_m.scn"}) {
        ASSERT_TRUE(LoadScenarioText(P(name).c_str())) << name;
        EXPECT_STREQ(GetText(TEXT_SCENARIO, 1), "Br\xfc"
                                                "cke");
        EXPECT_STREQ(GetText(TEXT_SCENARIO_UNIT_NAMES, 0), "dummy");
    }
    gLanguageId = 12;
    char title[256] = "";
    // The title is the first entry of the _m file. The 256-byte buffer holds the longest entry,
    // 255 bytes, and its terminator.
    ASSERT_TRUE(ReadScenarioTitle(P("scen01.scn").c_str(), title));
    EXPECT_STREQ(title, "Titre");
    gLanguageId = 0;
    // "map_1" also ends in an underscore and one character, but that is no text suffix; cutting it
    // would look for map_m.txt and fail.
    ASSERT_TRUE(LoadScenarioText(P("map_1.scn").c_str()));
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "First");
    EXPECT_EQ(CountTextEntries(TEXT_SCENARIO_UNIT_NAMES), 0);
    EXPECT_FALSE(LoadScenarioText(P("scen01.scn").c_str())); // no scen01_m.txt
    EXPECT_FALSE(ReadScenarioTitle(P("scen01.scn").c_str(), title));
}

TEST_F(TextTablesTest, FreedEntriesKeepTheNumbersOfLaterOnesThroughSaveAndReload) {
    Put(root / "s_m.txt", "Title\r\nn1\r\nn2\r\nn3\r\nn4\r\nn5\r\n");
    Put(root / "s_u.txt", "dummy\r\n");
    ASSERT_TRUE(LoadScenarioText(P("s.scn").c_str()));
    // Freeing leaves the text "FREE" in the slot instead of closing the gap, because units refer
    // to texts by number and n4 must stay at 4.
    FreeTextEntry(TEXT_SCENARIO, 3);
    // A hole and an empty entry below a used one must not shift it either.
    gTextTables[TEXT_SCENARIO_UNIT_NAMES][2] = static_cast<char*>(TrackedCalloc(1, 1, __LINE__, __FILE__));
    // Slot 0 holds "dummy" and slot 2 an allocated empty string, which counts as used. The first
    // null slot is therefore 1 and the next one 3.
    int third = AllocTextEntry(TEXT_SCENARIO_UNIT_NAMES, 8);
    ASSERT_EQ(third, 1);
    // sizeof counts the terminator, so the entry has the 9 bytes that the strcpy below writes.
    int fourth = AllocTextEntry(TEXT_SCENARIO_UNIT_NAMES, sizeof "Vanguard");
    ASSERT_EQ(fourth, 3);
    strcpy(gTextTables[TEXT_SCENARIO_UNIT_NAMES][3], "Vanguard");
    // Slot 1 becomes a null hole again, beside the empty string in slot 2. Neither would make an
    // entry when read back, so saving must write a marker for both or "Vanguard" would return as
    // entry 1.
    TrackedFree(gTextTables[TEXT_SCENARIO_UNIT_NAMES][1]);
    gTextTables[TEXT_SCENARIO_UNIT_NAMES][1] = nullptr;

    // SaveScenarioText rewrites the caller's buffer, so it gets a writable array of PATH_SIZE
    // bytes; afterwards the buffer names the _u file.
    char path[PATH_SIZE];
    snprintf(path, sizeof path, "%s", P("s.txt").c_str());
    EXPECT_TRUE(SaveScenarioText(path));
    EXPECT_EQ(std::string(path), P("s_u.txt"));
    EXPECT_EQ(Get(root / "s_u.txt"), "dummy\r\nFREE\r\nFREE\r\nVanguard\r\n");
    ASSERT_TRUE(LoadScenarioText(P("s.scn").c_str()));
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 3), "FREE");
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 4), "n4");
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNIT_NAMES, 3), "Vanguard");
    // A marker read from a file is as reusable as one set in memory: slot 3 is handed out again
    // before the table grows.
    EXPECT_EQ(AllocTextEntry(TEXT_SCENARIO, 4), 3);
}

TEST_F(TextTablesTest, AllocationPrefersFreeMarkersAndCountsIncludeThem) {
    // Slots 0 to 11 are filled except 5, which leaves one hole below the slot freed next.
    for (int i = 0; i < 12; i++)
        if (i != 5)
            gTextTables[TEXT_UNIT_NAMES][i] = static_cast<char*>(TrackedCalloc(2, 1, __LINE__, __FILE__));
    FreeTextEntry(TEXT_UNIT_NAMES, 10);
    FreeTextEntry(TEXT_UNIT_NAMES, 5); // empty: stays empty
    EXPECT_EQ(gTextTables[TEXT_UNIT_NAMES][5], nullptr);
    // 12 slots less the null one at 5 give 11; the marker at 10 still counts as an entry.
    EXPECT_EQ(CountTextEntries(TEXT_UNIT_NAMES), 11);
    // The marker at 10 wins over the lower null slot 5. Once it is used up, the next call falls
    // back to the first null slot.
    EXPECT_EQ(AllocTextEntry(TEXT_UNIT_NAMES, 21), 10);
    EXPECT_EQ(AllocTextEntry(TEXT_UNIT_NAMES, 21), 5);
    EXPECT_EQ(CountTextEntries(9), 0);
    EXPECT_EQ(CountTextEntries(-1), 0);
    EXPECT_EQ(AllocTextEntry(9, 4), -1);
    AddDummyUnitName();
    AddDummyUnitName();
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNIT_NAMES, 0), "dummy");
}

TEST_F(TextTablesTest, StartUpLoadsEachTableOnItsOwnAndNotesWhatIsMissing) {
    Put(root / "zr1-eqp.txt", "none\r\nRifles\r\n");
    Put(root / "zr1gui.txt", "gui0\r\n");
    Put(root / "zr2misc.txt", "misc0\r\n");
    ClearLoadReport();
    // The result is false if a table is missing, yet the remaining tables are still tried, so
    // callers can go on with what was loaded.
    EXPECT_FALSE(InitGlobalText());
    EXPECT_EQ(gEquipNameCount, 2);
    EXPECT_STREQ(GetText(TEXT_GUI, 0), "gui0");
    EXPECT_EQ(CountTextEntries(TEXT_LEADER_NAMES), 0);
    EXPECT_STREQ(GetText(TEXT_MISC, 0), "misc0"); // after the missing zr2name.txt
    std::string notice = gLoadNotice;
    EXPECT_NE(notice.find("zr2name.txt is missing"), std::string::npos) << notice;
    EXPECT_NE(notice.find("zr2tips.txt is missing"), std::string::npos) << notice;
    EXPECT_EQ(notice.find("zr1gui"), std::string::npos) << notice;
    Put(root / "zr2name.deu", "Name\r\n");
    Put(root / "zr1-eqp.deu", "keine\r\n");
    Put(root / "zr1gui.deu", "g\r\n");
    Put(root / "zr2misc.deu", "m\r\n");
    Put(root / "zr2tips.deu", "Tipp 1\r\nTipp 2\r\nTipp 3\r\n");
    // With another language each table needs its .deu file; the .txt files still in the folder are
    // not what makes this call succeed.
    gLanguageId = 7;
    EXPECT_TRUE(InitGlobalText());
    EXPECT_EQ(gTipCount, 3);
    EXPECT_STREQ(GetText(TEXT_EQUIP_NAMES, 0), "keine");
}

// A text file far past what a table can hold is refused by its size, never read whole (the
// files are sparse: two gigabytes that take no room on disk).
TEST_F(TextTablesTest, TextFilesLargerThanTheirFormatHoldsAreRefused) {
    for (const char* name : {"zr1-eqp.txt", "zr1gui.txt", "zr2name.txt", "zr2tips.txt", "s_u.txt"})
        Put(root / name, "x\r\n");
    for (const char* name : {"zr2misc.txt", "s_m.txt"}) {
        Put(root / name, "huge\r\n");
        // The cast keeps the shift out of int, where 2 << 30 does not fit; the result is
        // 2147483648 bytes.
        fs::resize_file(root / name, uintmax_t(2) << 30);
    }
    ClearLoadReport();
    EXPECT_FALSE(InitGlobalText());
    EXPECT_EQ(CountTextEntries(TEXT_MISC), 0);
    EXPECT_STREQ(GetText(TEXT_TIPS, 0), "x") << "the tables after it still load";
    EXPECT_NE(std::string(gLoadNotice).find("zr2misc.txt"), std::string::npos) << gLoadNotice;
    EXPECT_STREQ(gLoadRefusal, "zr2misc.txt: the file holds 2147483648 bytes, more than the 4194304 expected");
    // Clearing the report makes sure that the refusal checked next comes from the scenario text
    // and not from zr2misc.txt.
    ClearLoadReport();
    EXPECT_FALSE(LoadScenarioText(P("s.scn").c_str()));
    EXPECT_NE(std::string(gLoadRefusal).find("s_m.txt: the file holds 2147483648 bytes"), std::string::npos)
        << gLoadRefusal;
    // A file of the format's own size still loads.
    Put(root / "s_m.txt", std::string(TEXT_TABLE_SIZE * (TEXT_ENTRY_MAX + 2), 'a'));
    // The file has room for a full table with two line-end bytes per entry. Its companion s_u.txt
    // was written by the first loop.
    EXPECT_TRUE(LoadScenarioText(P("s.scn").c_str()));
}

TEST_F(TextTablesTest, ADamagedByteStillSplitsButIsNoted) {
    // Entries carry no numbers: a byte damaged into a separator adds an entry, and no reader can
    // tell where it was meant to be. What a reader can tell is that no writer put it there.
    for (const char* name : {"zr1-eqp.txt", "zr2name.txt", "zr2misc.txt", "zr2tips.txt"})
        Put(root / name, "x\r\n");
    // "Alpha" and its line end fill bytes 0 to 6, "Br" 7 and 8, so the stray byte is at 9. It cuts
    // "Bravo" into entries 1 and 2, which is why the notice names text 2 as the first in doubt.
    Put(root / "zr1gui.txt", std::string("Alpha\r\nBr\x01"
                                         "avo\r\nCharlie\tDelta\n\nEcho\r\n"));
    ClearLoadReport();
    ASSERT_TRUE(InitGlobalText());
    EXPECT_STREQ(GetText(TEXT_GUI, 1), "Br");
    EXPECT_STREQ(GetText(TEXT_GUI, 2), "avo");
    EXPECT_STREQ(GetText(TEXT_GUI, 4), "Delta"); // a tab and an empty line are the format's own separators
    EXPECT_STREQ(gLoadNotice,
                 "The text file zr1gui.txt is damaged at byte 9: its texts from text 2 on may be out of place.");
    // A lone carriage return inside a line is damage too; line ends of either kind are not.
    Put(root / "zr1gui.txt", "One\nTwo\rThree\r\n");
    ClearLoadReport();
    ASSERT_TRUE(InitGlobalText());
    // "One\n" takes bytes 0 to 3 and "Two" 4 to 6, which puts the lone carriage return at 7.
    EXPECT_NE(std::string(gLoadNotice).find("damaged at byte 7"), std::string::npos) << gLoadNotice;
}

TEST_F(TextTablesTest, CampaignTextSplitsTitleFromAnUnchangedDescription) {
    Put(root / "war.txt", "The Long Winter\r\nSecond line\r\n");
    ASSERT_TRUE(LoadCampaignText(P("war.cam").c_str()));
    ASSERT_NE(gCampaignTitle, nullptr);
    ASSERT_NE(gCampaignDescription, nullptr);
    EXPECT_STREQ(gCampaignTitle, "The Long Winter");
    // The title ends before its line end, and the description starts with that line end, kept byte
    // for byte.
    EXPECT_STREQ(gCampaignDescription, "\r\nSecond line\r\n");
    // The caller owns both strings. The failed load below must reset the title pointer, or it
    // would still point at the memory freed here.
    TrackedFree(gCampaignTitle);
    TrackedFree(gCampaignDescription);
    EXPECT_FALSE(LoadCampaignText(P("none.cam").c_str()));
    EXPECT_EQ(gCampaignTitle, nullptr);
}

TEST_F(TextTablesTest, EquipmentNamesAndDescriptionSave) {
    Put(root / "e.txt", "zero\r\none\r\ntwo\r\n");
    ASSERT_TRUE(LoadEquipText(P("e.txt").c_str()));
    EXPECT_EQ(gEquipNameCount, 3);
    EXPECT_FALSE(LoadEquipText(P("missing.txt").c_str()));
    // A failed load empties the table but keeps the old count, so gEquipNameCount alone does not
    // tell whether names are loaded.
    EXPECT_EQ(gEquipNameCount, 3);
    EXPECT_EQ(CountTextEntries(TEXT_EQUIP_NAMES), 0);
    char description[SCENARIO_DESCRIPTION_SIZE] = "A short war.";
    ASSERT_TRUE(SaveScenarioDescription(P("d.ply").c_str(), description));
    // The whole fixed-size buffer is written, not just the 12 characters of text; the initialiser
    // has zeroed the rest.
    EXPECT_EQ(fs::file_size(root / "d.ply"), size_t(SCENARIO_DESCRIPTION_SIZE));
}
