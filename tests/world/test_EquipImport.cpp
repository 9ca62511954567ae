// Tests of the equipment text import: columns, bad lines, refusals and the round trip of the demo table.
#include "world/EquipImport.h"
#include "world/Equipment.h"
#include "world/TextTables.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The example row of every column, with cells replaceable by column number.
std::string Row(std::initializer_list<std::pair<int, std::string>> changes = {}, const char* end = "\r\n") {
    // Columns count from 0, so cell 7 is the move value 3, cell 26 holds the engineer bits and
    // cells 39 to 41 the three sounds. The order must stay as it is, because the tests address
    // cells by these numbers.
    std::string cells[IMPORT_COLUMNS] = {
        "1", "us", "inf_us", "Rifle Squad", "inf", "1/80", "12", "3", "2", "10",   "6",    "0",    "1", "6",       "2",
        "0", "0",  "1",      "5",           "4",   "3",    "0",  "1", "3", "0",    "1",    "0",    "0", "0",       "0",
        "0", "0",  "0",      "0",           "0",   "0",    "0",  "0", "0", "2001", "1001", "3001", "0", "inf_us_m"};
    // Changes apply in list order, so the last one wins for a repeated column. The column number
    // is not checked and must be below IMPORT_COLUMNS. A replacement may itself contain a TAB,
    // which adds a cell to the finished line.
    for (auto& [c, v] : changes)
        cells[c] = v;
    std::string s;
    for (int i = 0; i < IMPORT_COLUMNS; i++)
        s += (i ? "\t" : "") + cells[i];
    return s + end;
}

// The length travels with the bytes, so the text needs no terminator. This path drops bad lines
// and keeps the good ones, whereas ImportEquipmentText, used further down, refuses the whole file.
bool Import(const std::string& text) {
    return ImportEquipmentFromBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

struct EquipImportTest : ::testing::Test {
    // The tables are globals that outlive a test, so a record left by an earlier one could
    // otherwise satisfy an expectation here.
    void SetUp() override {
        FreeAllText();
        memset(gEquipTable, 0, sizeof gEquipTable);
        gEquipCount = 0;
    }
    void TearDown() override { FreeAllText(); }
};

TEST_F(EquipImportTest, ExampleRowFillsEveryColumn) {
    ASSERT_TRUE(Import(Row()));
    const EquipRecord& e = gEquipTable[1];
    // The count is the highest index plus one, since slot 0 is counted too: index 1 gives 2.
    EXPECT_EQ(gEquipCount, 2);
    EXPECT_EQ(gEquipNameCount, 2);
    EXPECT_EQ(e.nation, 1);
    EXPECT_STREQ(e.iconName, "inf_us");
    EXPECT_STREQ(GetText(TEXT_EQUIP_NAMES, 1), "Rifle Squad");
    EXPECT_EQ(e.equipIndex, 1);
    EXPECT_EQ(e.equipClass, CLASS_INFANTRY);
    EXPECT_EQ(e.startMonth, 1);
    EXPECT_EQ(e.startYear, 80);
    EXPECT_EQ(e.value, 12);
    EXPECT_EQ(e.move, 3);
    EXPECT_EQ(e.spotting, 2);
    EXPECT_EQ(e.maxAmmo, 10);
    EXPECT_EQ(e.closeCombat, 6);
    EXPECT_EQ(e.range, 1);
    EXPECT_EQ(e.softAttack, 6);
    EXPECT_EQ(e.hardAttack, 2);
    EXPECT_EQ(e.heliAttack, 1);
    EXPECT_EQ(e.groundDefense, 5);
    EXPECT_EQ(e.airDefense, 4);
    EXPECT_EQ(e.indirectDefense, 3);
    EXPECT_EQ(e.profile, 1);
    EXPECT_EQ(e.moveMode, MOVE_MODE_LEG);
    EXPECT_EQ(e.transportType, TRANSPORT_NAVAL);
    EXPECT_EQ(e.equipFlags, EQUIP_DEFINED);
    // The cells hold 2001, 1001 and 3001, yet all three sounds are stored as 1, because the
    // thousands are taken off.
    EXPECT_EQ(e.fireSound, 1);
    EXPECT_EQ(e.moveSound, 1);
    EXPECT_EQ(e.deathSound, 1);
    EXPECT_STREQ(e.moveIconName, "inf_us_m");
}

// One import of Row with a single cell replaced, and the one value of record 1 it must produce.
struct CellCase {
    const char* what;
    int column;
    std::string cell;
    size_t offset; // byte of EquipRecord to check, or a flag when offset is SIZE_MAX
    uint32_t expected;
};

TEST_F(EquipImportTest, CellRules) {
    // No member can start at SIZE_MAX, so it marks the flag cases without clashing with a real
    // offset.
    const size_t FLAGS = SIZE_MAX;
    // Worked values: 300 keeps its low 8 bits, 300 - 256 = 44. The engineer cell 21 is 16 + 4 + 1
    // and so sets three flags. Fire sound 2005 becomes 5 while 45 stays 45, and a date without a
    // slash leaves the year 0.
    const CellCase cases[] = {
        {"capital country", 1, "US", offsetof(EquipRecord, nation), 1},
        {"minus dropped", 7, "-3", offsetof(EquipRecord, move), 3},
        {"letter reads 0", 7, "x9", offsetof(EquipRecord, move), 0},
        {"low 8 bits", 7, "300", offsetof(EquipRecord, move), 44},
        {"month alone", 5, "6", offsetof(EquipRecord, startYear), 0},
        {"month/year", 5, "6/85", offsetof(EquipRecord, startMonth), 6},
        {"fire 2005", 39, "2005", offsetof(EquipRecord, fireSound), 5},
        {"fire 45", 39, "45", offsetof(EquipRecord, fireSound), 45},
        {"move 1000", 40, "1000", offsetof(EquipRecord, moveSound), 0},
        {"flag set", 32, "7", FLAGS, EQUIP_MLRS | EQUIP_DEFINED},
        {"engineer bits", 26, "21", FLAGS, EQUIP_ENGINEER_1 | EQUIP_ENGINEER_4 | EQUIP_ENGINEER_16 | EQUIP_DEFINED},
        {"class code", 4, "STPT", offsetof(EquipRecord, equipClass), CLASS_SEA_TRANS},
    };
    // All cases import into record 1 without a reset between them. The engineer case expects its
    // exact flags right after a case that set EQUIP_MLRS, so an import must not keep flags from
    // the previous one.
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Import(Row({{c.column, c.cell}})));
        const EquipRecord& e = gEquipTable[1];
        // The sounds are read through their members, because the last branch sees a single byte
        // and would cut a 16-bit field such as fireSound.
        uint32_t got = c.offset == FLAGS                              ? e.equipFlags
                       : c.offset == offsetof(EquipRecord, fireSound) ? e.fireSound
                       : c.offset == offsetof(EquipRecord, moveSound) ? e.moveSound
                                                                      : reinterpret_cast<const uint8_t*>(&e)[c.offset];
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(EquipImportTest, HeaderSkippedAndBadLinesDroppedWhole) {
    std::string header = "equip index\tcountry\tname\r\n";
    // With a one-digit index, 40 characters end just after the TAB behind cell 8, and 50 end with
    // cell 13. The two TABs added to the longer piece bring only empty cells, which do not
    // complete the line.
    std::string text = header + Row({{0, "2"}, {1, "us "}})         // code with a trailing space
                       + Row({{0, "3"}}).substr(0, 40) + "\r\n"     // ends early
                       + Row({{0, "6"}}).substr(0, 50) + "\t\t\r\n" // ends early in empty cells
                       + Row({{0, "4"}, {4, "boat"}})               // unknown class
                       + Row({{0, "5"}, {3, "(Elite) Guard)"}});
    ASSERT_TRUE(Import(text));
    // Index 5 is the highest that was accepted, giving 5 + 1. The dropped line with index 6 must
    // not raise the count.
    EXPECT_EQ(gEquipCount, 6);
    EXPECT_TRUE(gEquipTable[5].equipFlags & EQUIP_DEFINED);
    for (int i : {2, 3, 4, 6})
        EXPECT_EQ(gEquipTable[i].equipFlags, 0u) << i; // a failed line leaves no half record
    // The cut line still held its full name cell, so this shows that the name is not stored before
    // the line has passed.
    EXPECT_EQ(GetText(TEXT_EQUIP_NAMES, 3)[0], 0);
    // Only the opening bracket at the front is removed; both closing brackets stay.
    EXPECT_STREQ(GetText(TEXT_EQUIP_NAMES, 5), "Elite) Guard)");
}

std::string gDiagnostics;
// Appends, so the text of several diagnostics collects until the test clears it.
void KeepDiagnostic(const char* line) { gDiagnostics += line; }

TEST_F(EquipImportTest, ColumnNamesLineLogsNothingButALaterBadLineDoes) {
    gDiagnostics.clear();
    gDebugSink = KeepDiagnostic;
    bool ok = Import("equip index\tcountry\tname\r\n" + Row());
    // Copied before the second import, which appends to the same string. The same column names are
    // accepted silently on the first line but are a bad line after a record.
    std::string quiet = gDiagnostics;
    Import(Row() + "equip index\tcountry\tname\r\n");
    // The sink is a global pointer, so it is detached before the checks and later tests do not
    // write into this string.
    gDebugSink = nullptr;
    EXPECT_TRUE(ok);
    EXPECT_EQ(quiet, "");
    EXPECT_NE(gDiagnostics.find("error with equip index"), std::string::npos) << gDiagnostics;
}

TEST_F(EquipImportTest, LineEndsAndCellsShift) {
    // LF-only lines, a trailing TAB and a 45th cell all still give one record per line.
    std::string text =
        Row({{0, "1"}}, "\n") + Row({{0, "2"}}, "\t\n") + Row({{0, "3"}}, "\textra\n") + Row({{0, "4"}}, "");
    // The last row has no line end at all, so record 4 also covers a text that stops right after
    // its final cell.
    ASSERT_TRUE(Import(text));
    for (int i = 1; i <= 4; i++) {
        EXPECT_TRUE(gEquipTable[i].equipFlags & EQUIP_DEFINED) << i;
    }
    // An empty cell moves the later values one column left.
    ASSERT_TRUE(Import(Row({{7, ""}, {0, "2"}, {43, "inf_us_m\tspare"}})));
    // The empty cell leaves 43 values, and the extra "spare" cell brings the line back to 44, so
    // it is not refused as too short.
    EXPECT_EQ(gEquipTable[2].move, 2); // the spotting value
}

TEST_F(EquipImportTest, DuplicateIndexAddsEngineerBitsAndGapsStayEmpty) {
    // Both lines for index 7 count: the second replaces the move value 4 with the default 3, while
    // its engineer bit joins the first line's bit.
    ASSERT_TRUE(Import(Row({{0, "7"}, {26, "1"}, {7, "4"}}) + Row({{0, "7"}, {26, "2"}}) + Row({{0, "40"}})));
    EXPECT_EQ(gEquipCount, 41);
    EXPECT_EQ(gEquipTable[7].move, 3);
    EXPECT_EQ(gEquipTable[7].equipFlags & (EQUIP_ENGINEER_1 | EQUIP_ENGINEER_2), EQUIP_ENGINEER_1 | EQUIP_ENGINEER_2);
    EXPECT_EQ(gEquipTable[20].equipFlags, 0u);
    // A later import with lower indexes counts from its own highest index.
    ASSERT_TRUE(Import(Row({{0, "3"}})));
    EXPECT_EQ(gEquipCount, 4);
}

TEST_F(EquipImportTest, LongCellsAreCut) {
    std::string longName(3000, 'n'), longIcon(40, 'i');
    // The date cell is 1001 characters long. No value is expected from it; it only has to pass
    // through without failing the line.
    ASSERT_TRUE(Import(Row({{2, longIcon}, {3, longName}, {5, std::string(500, '1') + "/" + std::string(500, '9')}})));
    EXPECT_EQ(strlen(gEquipTable[1].iconName), size_t(ICON_NAME_LEN));
    EXPECT_EQ(strlen(GetText(TEXT_EQUIP_NAMES, 1)), size_t(TEXT_ENTRY_MAX));
}

TEST_F(EquipImportTest, NoRecordKeepsTableNamesAndFile) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "vordane_import_test";
    // Clears what a run that stopped at a failed ASSERT may have left, since the cleanup at the
    // end is then skipped.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Must come before the import, which writes zr1-eqp.eqp into the data folder.
    ASSERT_TRUE(SetDataFoldersAt(dir.c_str()));
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // import reads it.
    std::ofstream(dir / "good.txt") << Row();
    std::ofstream(dir / "header.txt") << "equip index\tcountry\r\n";
    std::ofstream(dir / "empty.txt");
    ASSERT_TRUE(ImportEquipmentText((dir / "good.txt").c_str()));
    std::ifstream in(dir / "zr1-eqp.eqp", std::ios::binary);
    std::string before((std::istreambuf_iterator<char>(in)), {});
    // Two bytes of count, then the images of records 0 and 1.
    ASSERT_EQ(before.size(), 2 + 2 * EQUIP_IMAGE_SIZE);
    for (const char* bad : {"header.txt", "empty.txt", "missing.txt"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ImportEquipmentText((dir / bad).c_str()));
        EXPECT_EQ(gEquipCount, 2);
        EXPECT_STREQ(GetText(TEXT_EQUIP_NAMES, 1), "Rifle Squad");
        std::ifstream again(dir / "zr1-eqp.eqp", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
    }
    std::filesystem::remove_all(dir);
}

// The command checks the whole text before anything changes: one damaged line refuses the file,
// the running table, its names and the written file stay, and the refusal names the file and why.
TEST_F(EquipImportTest, ADamagedTextIsRefusedWholeAndTheRefusalSaysWhere) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "vordane_import_damaged";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(SetDataFoldersAt(dir.c_str()));
    std::ofstream(dir / "good.txt") << Row() + Row({{0, "2"}, {3, "Second"}});
    ASSERT_TRUE(ImportEquipmentText((dir / "good.txt").c_str()));
    EXPECT_STREQ(gImportRefusal, "");
    std::ifstream in(dir / "zr1-eqp.eqp", std::ios::binary);
    std::string before((std::istreambuf_iterator<char>(in)), {});
    struct Case {
        const char* file;
        std::string text;
        const char* why;
    };
    const std::string header = "equip index\tcountry\r\n";
    // In cut.txt, 30 characters end inside the date, cell 5, so "value", cell 6, is the first one
    // missing. Line numbers start at 1 and include the column names and blank lines. The junk text
    // is given its length, 16, because it contains zero bytes.
    const Case cases[] = {
        {"cut.txt", header + Row({{0, "5"}}) + Row({{0, "6"}}).substr(0, 30), "line 3 ends before column \"value\""},
        {"country.txt", Row({{0, "5"}}) + Row({{0, "6"}, {1, "zz"}}) + Row({{0, "7"}}),
         "line 2: column \"country\" holds no valid value"},
        {"blank.txt", Row({{0, "5"}}) + "\r\n\r\n" + Row({{0, "6"}, {4, "boat"}}),
         "line 4: column \"equip type\" holds no valid value"},
        {"late_header.txt", Row({{0, "5"}}) + header, "line 2: column \"equip index\" holds no valid value"},
        {"junk.txt", std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR", 16),
         "line 4: column \"equip index\" holds no valid value"},
        {"names_only.txt", header, "no line holds equipment"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Binary mode keeps the line ends and zero bytes exactly as written in the case.
        std::ofstream(dir / c.file, std::ios::binary) << c.text;
        EXPECT_FALSE(ImportEquipmentText((dir / c.file).c_str()));
        std::string expected = (dir / c.file).string() + ": " + c.why + "; nothing was imported";
        EXPECT_EQ(gImportRefusal, expected);
        EXPECT_EQ(gEquipCount, 3);
        EXPECT_TRUE(gEquipTable[2].equipFlags & EQUIP_DEFINED);
        // Several cases have a valid line for index 5 before the damaged one, so this catches an
        // import that stores records while still checking.
        EXPECT_EQ(gEquipTable[5].equipFlags, 0u);
        EXPECT_STREQ(GetText(TEXT_EQUIP_NAMES, 2), "Second");
        std::ifstream again(dir / "zr1-eqp.eqp", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
    }
    EXPECT_FALSE(ImportEquipmentText((dir / "missing.txt").c_str()));
    EXPECT_EQ(gImportRefusal, (dir / "missing.txt").string() + " could not be read, or is empty; nothing was imported");
    std::filesystem::remove_all(dir);
}

TEST_F(EquipImportTest, DemoTableRoundTrip) {
    std::ifstream in(VORDANE_SOURCE_DIR "/data/equipment.tsv", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(Import(text));
    static EquipRecord imported[MAX_EQUIP];
    memcpy(imported, gEquipTable, sizeof imported);
    int count = gEquipCount;
    // Copied into strings because FreeAllText drops the stored names before the comparison.
    std::string names[MAX_EQUIP];
    for (int i = 0; i < count; i++)
        names[i] = GetText(TEXT_EQUIP_NAMES, i);
    std::filesystem::path file = std::filesystem::temp_directory_path() / "vordane_demo_eqp.eqp";
    ASSERT_TRUE(SaveEquipmentFile(count, file.c_str()));
    FreeAllText();
    // Without this, a load that skipped records would pass by finding the imported ones still in
    // place.
    memset(gEquipTable, 0, sizeof gEquipTable);
    ASSERT_TRUE(LoadEquipmentFile(file.c_str()));
    ASSERT_EQ(gEquipCount, count);
    ASSERT_EQ(gEquipNameCount, count);
    for (int i = 1; i < count; i++) {
        SCOPED_TRACE(i);
        // Loading raises a range of 0 to 1, so a record matches only if the import did not leave
        // its range at 0.
        EXPECT_EQ(memcmp(&gEquipTable[i], &imported[i], sizeof imported[i]), 0);
        EXPECT_EQ(GetText(TEXT_EQUIP_NAMES, i), names[i]);
    }
    std::filesystem::remove(file);
    std::filesystem::path names_file = file;
    // replace_extension changes names_file itself, which is why it is a copy of the path. The save
    // put the names next to the records under the same stem.
    std::filesystem::remove(names_file.replace_extension(".txt"));
}

} // namespace
