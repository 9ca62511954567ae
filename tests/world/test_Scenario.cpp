// The scenario file: codecs, header checks, load and save, refusals, text compaction and the catalog.
#include "world/Scenario.h"
#include "ScenarioDriver.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include "world/Hooks.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A linear congruential generator on unsigned 32-bit values, whose overflow wraps by definition,
// so a seed gives the same bytes on every run. Bits 16 to 23 are taken because the lowest bits of
// such a generator repeat after very few steps.
static std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) {
        seed = seed * 1103515245 + 12345;
        b = uint8_t(seed >> 16);
    }
    return v;
}

// A file that cannot be opened reads as empty. The tests lean on checks of the size or of the
// load's success before they trust a comparison of contents.
static std::vector<uint8_t> ReadBytesOf(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

static void WriteBytesTo(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(ScenarioCodec, EveryRecordRoundTripsByteForByte) {
    // Decoding any image and encoding it again gives the same bytes: no field is lost or moved.
    auto check = [](size_t size, auto rec, auto read, auto write) {
        // Noise fills every byte, so a byte the reader skips or the writer leaves at zero shows up
        // in the comparison, unless the noise holds a zero there. The size doubles as the seed,
        // which makes a failure repeatable.
        std::vector<uint8_t> in = Noise(size, uint32_t(size)), out(size);
        ByteReader r = MakeReader(in.data(), in.size());
        read(r, rec);
        ByteWriter w = MakeWriter(out.data(), out.size());
        write(w, rec);
        EXPECT_FALSE(r.failed);
        // Both positions must reach the record's size exactly. A codec that stopped early or ran
        // past the end would put the next record of a file in the wrong place.
        EXPECT_EQ(r.pos, size);
        EXPECT_EQ(w.pos, size);
        EXPECT_EQ(in, out) << size;
    };
    check(SCENARIO_HEADER_SIZE, ScenarioHeader{}, ReadScenarioHeader, WriteScenarioHeader);
    check(PLAYER_SETUP_SIZE, PlayerSetup{}, ReadPlayerSetup, WritePlayerSetup);
    check(HEX_CELL_SIZE, HexCell{}, ReadHexCell, WriteHexCell);
    check(PLAYER_SLOT_SIZE, PlayerSlot{}, ReadPlayerSlot, WritePlayerSlot);
}

// A round trip cannot tell if reader and writer swap the same two fields. This test writes known
// values and looks for them at fixed places, which ties the codec to files that already exist.
TEST(ScenarioCodec, FieldsSitAtTheirOffsets) {
    static ScenarioHeader h;
    h = ScenarioHeader{};
    h.title = 0x1234;
    h.players[1].coreCount = 7;
    h.players[2].prestigePerTurn[0] = 0x0102;
    h.hexes[3][5] = {0xA0B0C0D0, 0x0506};
    strcpy(h.mapName, "m");
    h.airSupremacy = 9;
    h.plyFlag = 1;
    static uint8_t img[SCENARIO_HEADER_SIZE];
    ByteWriter w = MakeWriter(img, sizeof img);
    WriteScenarioHeader(w, h);
    EXPECT_EQ(img[4], 0x34);
    // The players' records start at 22 and take 97 bytes each. Player 1's core count, 8 bytes into
    // its record, is therefore at 22 + 97 + 8 = 127. Four records end at 410, where the hexes
    // begin.
    EXPECT_EQ(img[22 + 97 + 8], 7);
    EXPECT_EQ(img[22 + 2 * 97 + 17], 0x02);
    // A row is 45 hexes of 6 bytes, or 270 bytes, so row 3, column 5 starts at 410 + 810 + 30 =
    // 1250. The first byte is the low one of the flags, 0xD0 of 0xA0B0C0D0, and the name follows 4
    // bytes later.
    EXPECT_EQ(img[410 + 3 * 270 + 5 * 6], 0xD0);
    EXPECT_EQ(img[410 + 3 * 270 + 5 * 6 + 4], 0x06);
    // Forty rows of 270 bytes after 410 end at 11210, so the map name comes directly after the
    // last hex.
    EXPECT_EQ(img[11210], 'm');
    EXPECT_EQ(img[11245], 9);
    EXPECT_EQ(img[11349], 1);
}

TEST(ScenarioHeaderCheck, OutOfRangeValuesAreResetAndBadCountsRefused) {
    static ScenarioHeader h;
    h = ScenarioHeader{};
    // Every value here is past its limit, but none of them affects how the rest of the file is
    // read. The check can therefore put a default in its place and still accept the header.
    h.title = 5000;
    h.sky = 9;
    h.latitude = 9;
    h.month = 13;
    h.day = 40;
    h.ground = 7;
    h.players[0].side = 4;
    h.players[0].nations[2] = 30;
    // Owner, deployment zone and the lowest field are all too large at once, while the victory bit
    // is sound. After the repair that bit must be the only one left, so the fields are cleared one
    // by one and not the whole word.
    h.hexes[0][0].flags = (7u << HEX_OWNER_SHIFT) | (7u << HEX_DEPLOY_SHIFT) | 31u | HEX_VICTORY;
    h.hexes[0][1].name = 5000;
    h.hexes[0][2].name = 1000; // names entry 999, the last one
    // Each field of a hex alone out of range, and each at its highest sound value.
    const uint32_t owner = 3u << HEX_OWNER_SHIFT, deploy = 2u << HEX_DEPLOY_SHIFT;
    const struct {
        uint32_t flags, repaired;
    } hexes[] = {
        {owner | deploy | 21u, owner | deploy},
        {5u << HEX_OWNER_SHIFT | deploy | 20u, deploy | 20u},
        {owner | 5u << HEX_DEPLOY_SHIFT | 20u, owner | 20u},
        {4u << HEX_OWNER_SHIFT | 4u << HEX_DEPLOY_SHIFT | 20u, 4u << HEX_OWNER_SHIFT | 4u << HEX_DEPLOY_SHIFT | 20u},
    };
    // The rows change one field at a time: 21 in the lowest field, 5 as owner, 5 as zone. Each is
    // one past its limit and must become 0 without touching its neighbours. The last row has 20, 4
    // and 4, the highest values kept.
    for (int i = 0; i < 4; i++)
        h.hexes[1][i].flags = hexes[i].flags;
    ASSERT_TRUE(ValidateHeader(h));
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(h.hexes[1][i].flags, hexes[i].repaired) << i;
    EXPECT_EQ(h.title, -1);
    EXPECT_EQ(h.sky, 0);
    EXPECT_EQ(h.latitude, 4);
    // Month and day fall back to 1 where most other fields fall back to 0, since a date has no
    // month or day 0.
    EXPECT_EQ(h.month, 1);
    EXPECT_EQ(h.day, 1);
    EXPECT_EQ(h.ground, 0);
    EXPECT_EQ(h.players[0].side, 0);
    EXPECT_EQ(h.players[0].nations[2], 0);
    EXPECT_EQ(h.hexes[0][0].flags, HEX_VICTORY);
    EXPECT_EQ(h.hexes[0][1].name, 0);
    EXPECT_EQ(h.hexes[0][2].name, 1000);

    // The values on either side of the range 0 to 100. Counts are refused and not repaired because
    // they say how many unit records follow the header; a made-up count would read the wrong
    // number of them.
    for (int16_t bad : {int16_t(-1), int16_t(101)}) {
        h.players[3].auxCount = bad;
        EXPECT_FALSE(ValidateHeader(h));
        // Back to a sound value before the core count is tried, so that the next refusal has the
        // core count as its only cause.
        h.players[3].auxCount = 0;
        h.players[3].coreCount = bad;
        EXPECT_FALSE(ValidateHeader(h));
        h.players[3].coreCount = 0;
    }
}

// The check passes a sound header after one pass over all its hexes: a single hex just past one
// limit, in the last cell, must still be found and repaired, and one at every highest sound value kept.
TEST(ScenarioHeaderCheck, ASingleHexJustPastALimitIsFoundAnywhere) {
    static ScenarioHeader h;
    const uint32_t highest = 20u | 4u << HEX_OWNER_SHIFT | 4u << HEX_DEPLOY_SHIFT | HEX_VICTORY;
    const struct {
        uint32_t flags;
        uint16_t name;
        uint32_t repairedFlags;
        uint16_t repairedName;
    } cases[] = {
        {21u | HEX_VICTORY, 7, HEX_VICTORY, 7},  {5u << HEX_OWNER_SHIFT | 3u, 7, 3u, 7},
        {5u << HEX_DEPLOY_SHIFT | 3u, 7, 3u, 7}, {3u, 1001, 3u, 0},
        {highest, 1000, highest, 1000},
    };
    // Each case is placed in the first and in the last cell of the grid, which shows a loop that
    // starts late or stops early.
    for (const auto& c : cases)
        for (auto [col, row] : {std::pair{0, 0}, {MAP_COLUMNS - 1, MAP_ROWS - 1}}) {
            h = ScenarioHeader{};
            // Set to 1 because the zeros of a fresh header are no date. The hex is then the one
            // thing left to repair.
            h.month = h.day = 1;
            h.hexes[row][col] = {c.flags, c.name};
            ASSERT_TRUE(ValidateHeader(h));
            EXPECT_EQ(h.hexes[row][col].flags, c.repairedFlags) << c.flags << " at " << col << "," << row;
            EXPECT_EQ(h.hexes[row][col].name, c.repairedName) << c.name << " at " << col << "," << row;
        }
}

TEST(ScenarioHeaderCheck, HexLookupsOutsideTheGridGiveEmptyCells) {
    // The corner cell is filled on purpose. A lookup that pulled bad coordinates back to the
    // nearest hex would return this content for (-1, 0) and (0, -1) and fail the checks for an
    // empty cell.
    gScenarioHeader.hexes[0][0] = {0xFFFFFFFF, 9};
    // The first four pairs lie one step outside each edge of the 45 x 40 grid. For (45, 0) a plain
    // row-times-width index would land on the first hex of row 1, so the bounds have to be checked
    // per axis.
    for (auto [c, r] : {std::pair{-1, 0}, {0, -1}, {45, 0}, {0, 40}, {-100000, 7}}) {
        EXPECT_EQ(GetHexCellPtr(c, r), nullptr);
        EXPECT_EQ(GetHexCell(c, r).flags, 0u);
        EXPECT_EQ(GetHexCell(c, r).name, 0);
    }
    EXPECT_EQ(GetHexCell(0, 0).name, 9);
}

TEST(ScenarioHeaderCheck, HeaderNamesMustBeBareAndAreCopiedBounded) {
    // One byte longer than the field, because a name may fill its field completely and still needs
    // a terminator in the copy.
    char out[HEADER_NAME_SIZE + 1];
    char full[HEADER_NAME_SIZE];
    memset(full, 'a', sizeof full); // no terminator
    EXPECT_TRUE(CopyHeaderName(full, out));
    EXPECT_EQ(strlen(out), size_t(HEADER_NAME_SIZE));
    char field[HEADER_NAME_SIZE] = {};
    for (const char* bad : {"../x", "a/b", "", ".."}) {
        memset(field, 0, sizeof field);
        // Copies the characters without their terminator; the zeroed field supplies it. Clearing
        // in each round keeps the end of a longer name from the round before out of the next one.
        memcpy(field, bad, strlen(bad));
        EXPECT_FALSE(CopyHeaderName(field, out)) << bad;
    }
}

struct ScenarioFileTest : ::testing::Test {
    // The folder is new for each test, but units, texts and header live in global tables.
    // WriteFixtureScenario fills those tables as well as the files, and several tests rely on
    // that: they change a unit or a hex directly and save without loading first.
    std::string root;
    std::string scn;
    void SetUp() override {
        char tmpl[] = "/tmp/scenario-test-XXXXXX";
        root = mkdtemp(tmpl);
        root += "/";
        ResetWorldHooks();
        gDebugSink = [](const char* l) { fprintf(stderr, "%s", l); };
        gTurn = 0;
        gViewSide = VIEW_SIDE_NONE; // placed units keep the spotted level of the file
        gEditorActive = false;
        // A fatal failure in SetUp keeps the test body from running, so no test works on a fixture
        // that was written only in part.
        ASSERT_TRUE(WriteFixtureScenario(root, "fix.scn", 4, 30, 12, 24, 1));
        scn = root + "Scenzr1/fix.scn";
    }
    void TearDown() override {
        FreeScenarioCatalog();
        RemoveAllUnits(false);
        FreeAllText();
        fs::remove_all(root);
    }
};

TEST_F(ScenarioFileTest, LoadThenSaveGivesTheSameFiles) {
    std::vector<uint8_t> first = ReadBytesOf(scn);
    // The size confirms the layout the offsets in later tests build on: the header, then five unit
    // records with nothing between or after them.
    ASSERT_EQ(first.size(), SCENARIO_HEADER_SIZE + 5 * UNIT_IMAGE_SIZE);
    // Units and texts are dropped so that the ones found after the load must have come from the
    // files.
    RemoveAllUnits(false);
    FreeScenarioText();
    ASSERT_TRUE(LoadScenarioFile(scn.c_str(), false, true));
    EXPECT_EQ(CountAllUnits(), 5);
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "Fixture Ridge");
    EXPECT_EQ(gMap.width, 12);
    EXPECT_EQ(gPlayerTable[1].playing, 1);
    EXPECT_EQ(gPlayerTable[1].side, 1);
    std::string again = root + "Scenzr1/again.scn";
    ASSERT_TRUE(SaveScenarioFile(again.c_str(), false));
    EXPECT_EQ(ReadBytesOf(again), first);
    // The texts live in two companion files named after the scenario, with _m and _u added to its
    // stem. A save under a new name has to write all three.
    EXPECT_EQ(ReadBytesOf(root + "Scenzr1/again_m.txt"), ReadBytesOf(root + "Scenzr1/fix_m.txt"));
    EXPECT_EQ(ReadBytesOf(root + "Scenzr1/again_u.txt"), ReadBytesOf(root + "Scenzr1/fix_u.txt"));
}

TEST_F(ScenarioFileTest, TheScenarioAndItsTextsAreSavedTogetherOrNotAtAll) {
    ASSERT_TRUE(LoadScenarioFile(scn.c_str(), false, true));
    std::vector<uint8_t> scnBefore = ReadBytesOf(scn), mBefore = ReadBytesOf(root + "Scenzr1/fix_m.txt"),
                         uBefore = ReadBytesOf(root + "Scenzr1/fix_u.txt");
    // Each file can prove that it was left alone only if a finished save would have changed it, so
    // a text and a header field are altered before the failures begin.
    FreeTextEntry(TEXT_SCENARIO, 2); // the texts and the header both change
    gScenarioHeader.totalTurns = 9;
    // One save writes three files, and each of them is made to fail in turn. The third case is the
    // hardest: two writes have already worked, and still none of the three files may show its new
    // content.
    for (int nth : {1, 2, 3}) {
        gFailNthFileWrite = nth;
        EXPECT_FALSE(SaveScenarioFile(scn.c_str(), false)) << nth;
        EXPECT_EQ(ReadBytesOf(scn), scnBefore) << nth;
        EXPECT_EQ(ReadBytesOf(root + "Scenzr1/fix_m.txt"), mBefore) << nth;
        EXPECT_EQ(ReadBytesOf(root + "Scenzr1/fix_u.txt"), uBefore) << nth;
    }
    gFailNthFileWrite = 0;
    for (const auto& e : fs::directory_iterator(root + "Scenzr1")) {
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
    }
    // The text save alone reports its failure too.
    char path[PATH_SIZE];
    snprintf(path, sizeof path, "%s", (root + "Scenzr1/fix.txt").c_str());
    gFailNthFileWrite = 2;
    EXPECT_FALSE(SaveScenarioText(path));
    gFailNthFileWrite = 0;
    EXPECT_EQ(ReadBytesOf(root + "Scenzr1/fix_m.txt"), mBefore);
    snprintf(path, sizeof path, "%s", (root + "Scenzr1/none/fix.txt").c_str());
    EXPECT_FALSE(SaveScenarioText(path));
    // The same save goes through once no failure is injected, so the refusals above were due to
    // the injected failures and not to the changed tables.
    ASSERT_TRUE(SaveScenarioFile(scn.c_str(), false));
    EXPECT_EQ(ReadBytesOf(scn)[SCN_OFF_TOTAL_TURNS], 9);
    EXPECT_NE(ReadBytesOf(root + "Scenzr1/fix_m.txt"), mBefore);
}

TEST_F(ScenarioFileTest, UnitsOutsideTheLoadedMapWaitOffIt) {
    gUnitTable[0][1].col = 30; // inside the 45 x 40 table, outside the 12 x 10 map
    gUnitTable[0][1].row = 3;
    std::string path = root + "Scenzr1/wide.scn";
    ASSERT_TRUE(SaveScenarioFile(path.c_str(), false));
    ASSERT_TRUE(LoadScenarioFile(path.c_str(), false, true));
    // The file stores the column as it was given; the move happens during the load, when the map's
    // width is known. The other unit of player 0 stays on the map, so the rule works unit by unit.
    EXPECT_EQ(gUnitTable[0][1].status, UNIT_OFF_MAP);
    EXPECT_EQ(gUnitTable[0][1].col, OFF_MAP_COL);
    EXPECT_EQ(gUnitTable[0][0].status, UNIT_ON_MAP);
}

TEST_F(ScenarioFileTest, CoreUnitsAreWrittenAfterEveryAuxiliaryUnit) {
    // A unit without this flag counts as core, so clearing it is all that is needed to turn the
    // fixture's second unit into one.
    gUnitTable[0][1].flags &= ~UNIT_AUXILIARY; // player 0's second unit becomes core
    std::string path = root + "Scenzr1/core.scn";
    ASSERT_TRUE(SaveScenarioFile(path.c_str(), false));
    std::vector<uint8_t> bytes = ReadBytesOf(path);
    EXPECT_EQ(bytes[SCN_OFF_PLAYERS + SETUP_OFF_CORE_COUNT], 1);
    EXPECT_EQ(bytes[SCN_OFF_PLAYERS + SETUP_OFF_AUX_COUNT], 1);
    // Record 4 of 5 (the last) is the core unit: column 3.
    size_t last = SCENARIO_HEADER_SIZE + 4 * UNIT_IMAGE_SIZE;
    // The auxiliary units of both players come first, one of player 0 and three of player 1, and
    // the core unit follows as the fifth record with index 4. The two counts in the header tell a
    // reader where the kinds change.
    EXPECT_EQ(bytes[last + UNIT_OFF_COL], 3);
    // Loading outside campaign mode makes every unit auxiliary again.
    ASSERT_TRUE(LoadScenarioFile(path.c_str(), false, true));
    int core, aux;
    CountUnitKinds(0, &core, &aux);
    EXPECT_EQ(core, 0);
    EXPECT_EQ(aux, 2);
}

TEST_F(ScenarioFileTest, CampaignModeMakesCoreUnitsOfAPersonsDeploymentZone) {
    // The zone field holds the player's number plus one, which leaves 0 for a hex in no zone: 1 is
    // player 0 and 2 is player 1. The grid is indexed row first, so [6][8] is the hex at column 8,
    // row 6.
    gScenarioHeader.hexes[3][3].flags |= 1u << HEX_DEPLOY_SHIFT; // player 0's zone under its unit at (3,3)
    gScenarioHeader.hexes[6][8].flags |= 2u << HEX_DEPLOY_SHIFT; // player 1's zone under its unit at (8,6)
    ASSERT_TRUE(SaveScenarioFile(scn.c_str(), false));
    // Whether a person or the computer plays a side is set before the load, because the load
    // decides by it what happens to a unit standing in its own zone.
    gPlayerTable[0].computer = 0;
    gPlayerTable[1].computer = 1;
    ASSERT_TRUE(LoadScenarioFile(scn.c_str(), true, true));
    int core, aux;
    CountUnitKinds(0, &core, &aux);
    EXPECT_EQ(core, 1);
    EXPECT_EQ(aux, 1);
    CountUnitKinds(1, &core, &aux);
    EXPECT_EQ(core, 0);
    EXPECT_EQ(aux, 2); // the computer's unit in its zone is dropped
}

TEST_F(ScenarioFileTest, RefusedFilesLeaveTheRunningTablesAsTheyWere) {
    std::vector<uint8_t> good = ReadBytesOf(scn);
    // Puts a known game into the tables: five units, a map 12 hexes wide and the fixture's texts.
    // Each refusal below is checked against these values.
    ASSERT_TRUE(LoadScenarioFile(scn.c_str(), false, true));
    static ScenarioHeader before;
    before = gScenarioHeader;
    // Returns a changed copy, so the sound bytes can serve every case. Values of two bytes are
    // given low byte first: 0xB0, 0x04 is 0x04B0 = 1200.
    auto patchOf = [](const std::vector<uint8_t>& from, size_t at, std::initializer_list<uint8_t> bytes) {
        std::vector<uint8_t> v = from;
        size_t i = at;
        for (uint8_t b : bytes)
            v[i++] = b;
        return v;
    };
    auto patch = [&](size_t at, std::initializer_list<uint8_t> bytes) { return patchOf(good, at, bytes); };
    size_t firstUnit = SCENARIO_HEADER_SIZE;
    std::vector<uint8_t> map = ReadBytesOf(root + "Scenzr1/drvmap.map");
    auto mapWith = [&](size_t at, std::initializer_list<uint8_t> bytes) { return patchOf(map, at, bytes); };
    // Addresses the terrain of column 4, row 3, which is cell 3 x 45 + 4 = 139 of the file. The
    // refusal names the same hex as "4,3".
    size_t cell43 = MAP_OFS_CELLS + 3 * MAP_COLUMNS * TERRAIN_CELL_SIZE + 4 * TERRAIN_CELL_SIZE + CELL_OFS_TERRAIN;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> mapBytes; // the scenario's map, written as bad.map
        const char* reason;            // what the player is told
    } cases[] = {
        {"short header",
         std::vector<uint8_t>(good.begin(), good.begin() + 5000),
         {},
         "bad.scn: the file holds 5000 bytes, fewer than the 11350 of a scenario header"},
        {"truncated units",
         std::vector<uint8_t>(good.begin(), good.end() - 10),
         {},
         "bad.scn: the file ends inside player 2's auxiliary unit 3 of 3"},
        {"map name with a path",
         patch(SCN_OFF_MAP_NAME, {'.', '.', '/', 'x', 0}),
         {},
         "bad.scn: its map name \"../x\" is empty or not a plain file name"},
        {"missing map", patch(SCN_OFF_MAP_NAME, {'n', 'o', 'n', 'e', 0}), {}, "none.map: the file is missing"},
        {"negative count",
         patch(SCN_OFF_PLAYERS + SETUP_OFF_AUX_COUNT, {0xFF, 0xFF}),
         {},
         "bad.scn: player 1 has 0 core and -1 auxiliary units"},
        {"count over 100",
         patch(SCN_OFF_PLAYERS + SETUP_OFF_AUX_COUNT, {101, 0}),
         {},
         "bad.scn: player 1 has 0 core and 101 auxiliary units"},
        {"equipment 1200",
         patch(firstUnit + UNIT_OFF_BASE_EQUIP, {0xB0, 0x04}),
         {},
         "bad.scn: player 1's auxiliary unit 1 names equipment 1200"},
        {"truncated map", good, std::vector<uint8_t>(map.begin(), map.end() - 1000),
         "bad.map: the file holds 13561 bytes; a map file holds exactly 14561"},
        {"map with a byte more", good,
         [&] {
             auto v = map;
             v.push_back(0);
             return v;
         }(),
         "bad.map: the file holds 14562 bytes"},
        {"empty map", good, std::vector<uint8_t>{}, "bad.map: the file is empty"},
        {"map picture -1", good, mapWith(MAP_OFS_PICTURE, {0xFF, 0xFF}), "bad.map: the map picture number is -1"},
        {"map width 46", good, mapWith(MAP_OFS_WIDTH, {46, 0}), "bad.map: the map is 46 x 10 hexes"},
        {"map terrain 25", good, mapWith(cell43, {25, 0}), "bad.map: hex 4,3 has terrain 25"},
    };
    for (const Case& c : cases) {
        std::string path = root + "Scenzr1/bad.scn";
        std::vector<uint8_t> bytes = c.bytes;
        // The fifth character of the expected reason tells which file is the damaged one:
        // "bad.map" has an m there and "bad.scn" an s. "none.map" has its dot there, so that case
        // keeps the map name it was patched with.
        if (c.reason[4] == 'm') { // the map is the damaged file: the scenario names bad.map
            // The whole field is cleared before the new name goes in. Writing the three letters
            // over "drvmap" alone would leave "badmap".
            memset(&bytes[SCN_OFF_MAP_NAME], 0, HEADER_NAME_SIZE);
            memcpy(&bytes[SCN_OFF_MAP_NAME], "bad", 3);
            // The stream is a temporary that ends with this statement, which flushes and closes
            // the map before the load opens it.
            std::ofstream(root + "Scenzr1/bad.map", std::ios::binary)
                .write(reinterpret_cast<const char*>(c.mapBytes.data()), std::streamsize(c.mapBytes.size()));
        }
        WriteBytesTo(path, bytes);
        // Sound texts under the bad file's name rule out a refusal for lack of texts, so the
        // reason given has to be the one the case is about.
        fs::copy_file(root + "Scenzr1/fix_m.txt", root + "Scenzr1/bad_m.txt", fs::copy_options::overwrite_existing);
        fs::copy_file(root + "Scenzr1/fix_u.txt", root + "Scenzr1/bad_u.txt", fs::copy_options::overwrite_existing);
        EXPECT_FALSE(LoadScenarioFile(path.c_str(), false, true)) << c.what;
        // Compares the beginning only, which lets a case give just the part of the message it
        // cares about.
        EXPECT_EQ(std::string(gLoadRefusal).rfind(c.reason, 0), 0u) << c.what << ": " << gLoadRefusal;
        EXPECT_EQ(memcmp(&before, &gScenarioHeader, sizeof before), 0) << c.what;
        EXPECT_EQ(CountAllUnits(), 5) << c.what;
        EXPECT_EQ(gMap.width, 12) << c.what;
        EXPECT_STREQ(GetText(TEXT_SCENARIO, 1), "Alder Crossing") << c.what;
    }
    // A missing scenario, and missing texts, are refused too, with the old texts kept.
    EXPECT_FALSE(LoadScenarioFile((root + "Scenzr1/gone.scn").c_str(), false, true));
    EXPECT_STREQ(gLoadRefusal, "gone.scn: the file is missing");
    fs::remove(root + "Scenzr1/bad_u.txt");
    // The scenario is sound again and names the original map, so the deleted text file is the only
    // thing left to refuse.
    WriteBytesTo(root + "Scenzr1/bad.scn", good);
    EXPECT_FALSE(LoadScenarioFile((root + "Scenzr1/bad.scn").c_str(), false, true));
    EXPECT_STREQ(gLoadRefusal, "bad_u.txt: the file is missing");
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 2), "Hollow Mill");
    EXPECT_EQ(CountAllUnits(), 5);
    // The editor loads without the map, so a missing map is no reason to refuse there.
    fs::copy_file(root + "Scenzr1/fix_u.txt", root + "Scenzr1/bad_u.txt");
    // The same patch was refused above with the last argument true. With false the map file is not
    // asked for, and the scenario loads.
    WriteBytesTo(root + "Scenzr1/bad.scn", patch(SCN_OFF_MAP_NAME, {'n', 'o', 'n', 'e', 0}));
    EXPECT_TRUE(LoadScenarioFile((root + "Scenzr1/bad.scn").c_str(), false, false));
}

TEST_F(ScenarioFileTest, BadValuesInsideAFileLoadRepaired) {
    std::vector<uint8_t> v = ReadBytesOf(scn);
    v[SCN_OFF_LATITUDE] = 9;
    v[SCN_OFF_MONTH] = 13;
    // The low byte 44 and the high byte 1 make 44 + 256 = 300, far outside the grid. The unit is
    // not lost for it: it is set off the map, where it waits to be placed.
    v[SCENARIO_HEADER_SIZE + UNIT_OFF_COL] = 44; // col 300
    v[SCENARIO_HEADER_SIZE + UNIT_OFF_COL + 1] = 1;
    WriteBytesTo(scn, v);
    ASSERT_TRUE(LoadScenarioFile(scn.c_str(), false, true));
    EXPECT_EQ(gScenarioHeader.latitude, 4);
    EXPECT_EQ(gScenarioHeader.month, 1);
    EXPECT_EQ(gUnitTable[0][0].col, OFF_MAP_COL);
    EXPECT_EQ(gUnitTable[0][0].status, UNIT_OFF_MAP);
}

TEST_F(ScenarioFileTest, CompactionClosesTextGapsAndKeepsTheTitle) {
    FreeScenarioText();
    // The fixture's hexes still point at the texts just freed. Setting them to 0, which means no
    // name, leaves the references made below as the only ones.
    for (auto& row : gScenarioHeader.hexes)
        for (HexCell& c : row)
            c.name = 0;
    auto put = [](int table, int entry, const char* text) {
        gTextTables[table][entry] = static_cast<char*>(calloc(strlen(text) + 1, 1));
        strcpy(gTextTables[table][entry], text);
    };
    put(TEXT_SCENARIO, 3, "Three");
    put(TEXT_SCENARIO, 5, "Unused");
    put(TEXT_SCENARIO, 7, "Seven");
    put(TEXT_SCENARIO, 9, "Title");
    // The title is stored as the entry itself, while a hex stores the entry plus one. Title 9
    // therefore means entry 9, but hex name 4 means entry 3 and hex name 8 entry 7. Entry 5 has no
    // reference at all.
    gScenarioHeader.title = 9;
    gScenarioHeader.hexes[1][1].name = 4;
    gScenarioHeader.hexes[2][2].name = 8;
    // Two hexes share one text. Both have to be led to its new place, and the text must be kept
    // once and not twice.
    gScenarioHeader.hexes[3][3].name = 8;
    // Entry 0 is named by no unit but is kept all the same, as the result shows: "Named" moves
    // from 4 to 1 and not to 0. "Orphan" has no unit either and goes.
    put(TEXT_SCENARIO_UNIT_NAMES, 0, "dummy");
    put(TEXT_SCENARIO_UNIT_NAMES, 4, "Named");
    put(TEXT_SCENARIO_UNIT_NAMES, 6, "Orphan");
    gUnitTable[1][0].flags |= UNIT_SCENARIO_NAME;
    gUnitTable[1][0].nameIndex = 4;
    CompactTextTables();
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 0), "Three");
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 1), "Seven");
    EXPECT_STREQ(GetText(TEXT_SCENARIO, 2), "Title");
    EXPECT_EQ(gTextTables[TEXT_SCENARIO][3], nullptr);
    // Entries 3, 7 and 9 move to 0, 1 and 2. The hex names become 0 + 1 = 1 and 1 + 1 = 2, and the
    // title, stored without the added one, becomes 2.
    EXPECT_EQ(gScenarioHeader.hexes[1][1].name, 1);
    EXPECT_EQ(gScenarioHeader.hexes[2][2].name, 2);
    EXPECT_EQ(gScenarioHeader.hexes[3][3].name, 2);
    EXPECT_EQ(gScenarioHeader.title, 2);
    EXPECT_STREQ(GetText(TEXT_SCENARIO_UNIT_NAMES, 1), "Named");
    EXPECT_EQ(gTextTables[TEXT_SCENARIO_UNIT_NAMES][2], nullptr);
    EXPECT_EQ(gUnitTable[1][0].nameIndex, 1);
}

TEST_F(ScenarioFileTest, ThePlyCompanionCarriesTheDescription) {
    memset(gScenarioDescription, 0, sizeof gScenarioDescription);
    strcpy(gScenarioDescription, "Hold the ridge.");
    // The flag tells a reader that the scenario has a description file. It is stored in the header
    // and comes back through the second parameter of LoadScenarioDescription.
    gScenarioHeader.plyFlag = 1;
    std::string path = root + "Userzr1/mine.scn";
    ASSERT_TRUE(SaveScenarioFile(path.c_str(), true));
    EXPECT_EQ(fs::file_size(root + "Userzr1/drvdesc.ply"), size_t(SCENARIO_DESCRIPTION_SIZE));
    uint8_t ply = 0;
    char* text = LoadScenarioDescription(path.c_str(), &ply);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ply, 1);
    EXPECT_STREQ(text, "Hold the ridge.");
    // The text is handed over to the caller, who has to free it.
    free(text);
    // One far larger than a text file may be is not read whole (a sparse two gigabytes).
    fs::resize_file(root + "Userzr1/drvdesc.ply", uintmax_t(2) << 30);
    EXPECT_EQ(LoadScenarioDescription(path.c_str(), &ply), nullptr);
    // A description name with a path is never followed.
    strcpy(gScenarioHeader.descName, "../drvdesc");
    // The second argument decides whether the description is written too. With true the bad name
    // stops the whole save; with false the name is not used for writing, so the scenario is saved
    // and the later read has to refuse it.
    EXPECT_FALSE(SaveScenarioFile(path.c_str(), true));
    ASSERT_TRUE(SaveScenarioFile(path.c_str(), false));
    EXPECT_EQ(LoadScenarioDescription(path.c_str(), &ply), nullptr);
}

TEST_F(ScenarioFileTest, CatalogFiltersOnPlayersDontShowAndTitle) {
    std::vector<uint8_t> two = ReadBytesOf(scn);
    // Makes a catalog entry from the fixture's bytes by changing only what the filters look at:
    // the nations, the flag for hiding and the title. The file name comes without its ending
    // because the two text files are built from it too.
    auto variant = [&](const std::string& file, int players, uint8_t dontShow, const char* title) {
        std::vector<uint8_t> v = two;
        // A player takes part when the first nation is not 0. Players below the count get nation 1
        // + p and the others 0, so a two-player file holds 1, 2, 0, 0.
        for (int p = 0; p < 4; p++)
            v[SCN_OFF_PLAYERS + p * PLAYER_SETUP_SIZE] = p < players ? uint8_t(1 + p) : 0;
        v[SCN_OFF_DONT_SHOW] = dontShow;
        WriteBytesTo(file + ".scn", v);
        // The title is the first line of the _m file. For a null title that line is empty, and the
        // catalog leaves such a scenario out.
        std::ofstream(file + "_m.txt") << (title ? title : "") << "\r\n";
        std::ofstream(file + "_u.txt") << "dummy\r\n";
    };
    std::string s = root + "Scenzr1/", u = root + "Userzr1/";
    // The fixture is a titled scenario in the same folder and would add one to the counts below.
    fs::remove(scn);
    variant(s + "one", 1, 0, "One Player");
    variant(s + "zulu", 2, 0, "Zulu Two");
    variant(s + "alpha", 2, 0, "Alpha Two");
    variant(s + "three", 3, 0, "Three Players");
    variant(s + "hidden", 2, 1, "Hidden Here");
    variant(s + "untitled", 2, 0, nullptr);
    variant(u + "mine", 2, 1, "Mine Hidden");
    variant(s + "UPPER", 2, 0, "Upper Case");
    // The ending is changed to capitals after the file is written. Its place in the list shows
    // that the search accepts either case.
    fs::rename(s + "UPPER.scn", s + "UPPER.SCN");
    gGameMode = 0;
    BuildScenarioCatalog(2);
    std::vector<std::string> titles;
    for (int i = 0; i < gNumCatalogScenarios; i++)
        titles.push_back(gScenarioCatalog[i].title);
    // The titles come back in alphabetical order, although "Zulu Two" was written before "Alpha
    // Two". One and three players fail the filter, and so does the file without a title.
    EXPECT_EQ(titles, (std::vector<std::string>{"Alpha Two", "Upper Case", "Zulu Two"})); // never a hidden one
    BuildScenarioCatalog(0);
    // With 0 the number of players does not matter. The six are One Player, Zulu Two, Alpha Two,
    // Three Players, Upper Case and Mine Hidden: the flag for hiding is ignored for the user's own
    // folder.
    EXPECT_EQ(gNumCatalogScenarios, 6); // every titled file but the hidden one of the scenario folder
    gGameMode = 21;
    BuildScenarioCatalog(0);
    // In this mode the list holds the user's folder alone, again with its hidden scenario.
    ASSERT_EQ(gNumCatalogScenarios, 1);
    EXPECT_STREQ(gScenarioCatalog[0].title, "Mine Hidden");
    EXPECT_EQ(gScenarioCatalog[0].players[1].nations[0], 2);
    // The mode is global and TearDown does not reset it, so it is put back here for the tests that
    // follow.
    gGameMode = 0;
}
