// Checks the built game folder: the demo equipment, texts and scenario meet the rules the game relies on.
#include "world/Equipment.h"
#include "world/Mapfile.h"
#include "opponent/SelfPlay.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Unit.h"
#include "platform/Files.h"
#include <gtest/gtest.h>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The closing slash matters because file names are appended to this string directly.
const char* GAME = VORDANE_BUILD_DIR "/game/";

// Reads the icon list from the source folder, not from the built game. The name is the text up to
// the first space, or the whole line if there is none, since substr then takes everything. If the
// file cannot be opened the set is empty and every icon check fails.
std::set<std::string> IconList() {
    std::ifstream in(VORDANE_SOURCE_DIR "/data/art/unit-icons.txt");
    std::set<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            names.insert(line.substr(0, line.find(' ')));
    return names;
}

// The folders are set first because the install path is made from them. A failed ASSERT here skips
// the test body, but TearDown still runs, so the text is freed in that case too.
struct DemoDataTest : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(SetDataFoldersAt(GAME));
        ASSERT_TRUE(InitGlobalText());
        char path[PATH_SIZE];
        ASSERT_TRUE(MakeInstallPath("zr1-eqp.eqp", path));
        ASSERT_TRUE(LoadEquipmentFile(path));
    }
    void TearDown() override { FreeAllText(); }
};

TEST_F(DemoDataTest, EquipmentMeetsTheRules) {
    std::set<std::string> icons = IconList();
    // Entry 0 is kept as a blank, so a table with real equipment holds at least two entries.
    ASSERT_GT(gEquipCount, 1);
    EXPECT_EQ(gEquipTable[0].equipFlags, 0u);
    int sea[NATION_COUNT] = {}, air[NATION_COUNT] = {};
    bool used[NATION_COUNT] = {};
    for (int i = 1; i < gEquipCount; i++) {
        const EquipRecord& e = gEquipTable[i];
        // Gaps in the table are allowed; an entry without the defined flag is not held to any
        // rule.
        if (!(e.equipFlags & EQUIP_DEFINED))
            continue;
        SCOPED_TRACE(GetText(TEXT_EQUIP_NAMES, i));
        // One character more than the longest icon name, for the closing zero.
        char icon[ICON_NAME_LEN + 1], moveIcon[ICON_NAME_LEN + 1];
        GetIconName(e, icon);
        GetMoveIconName(e, moveIcon);
        EXPECT_EQ(e.equipIndex, i);
        EXPECT_GE(e.range, 1);
        EXPECT_GT(e.move, 0);
        EXPECT_LE(e.maxAmmo, 126);
        EXPECT_TRUE(icons.count(icon)) << icon;
        EXPECT_TRUE(icons.count(moveIcon)) << moveIcon;
        // ASSERT and not EXPECT: the nation indexes the three arrays below, so a bad number must
        // stop the test before anything is written.
        ASSERT_LT(e.nation, NATION_COUNT);
        used[e.nation] = true;
        // The comparison adds 1 or 0, which keeps a tally per nation.
        sea[e.nation] += e.equipClass == CLASS_SEA_TRANS;
        air[e.nation] += e.equipClass == CLASS_AIRTRANS;
    }
    // The transport tables hold a single index per nation. A nation with equipment therefore needs
    // exactly one sea and one air transport: with none there is nothing to look up, and with two
    // one of them could never be reached that way. Nations without equipment are left out.
    for (int n = 0; n < NATION_COUNT; n++)
        if (used[n]) {
            EXPECT_EQ(sea[n], 1) << "nation " << n;
            EXPECT_EQ(air[n], 1) << "nation " << n;
            EXPECT_EQ(gEquipTable[gSeaTransportByNation[n]].equipClass, CLASS_SEA_TRANS);
            EXPECT_EQ(gEquipTable[gAirTransportByNation[n]].equipClass, CLASS_AIRTRANS);
        }
}

TEST_F(DemoDataTest, TextFilesHoldEveryEntry) {
    std::ifstream in(std::string(GAME) + "zr1-eqp.txt", std::ios::binary);
    int lines = 0;
    // getline also counts a last line without a line end, but not an empty one after the final
    // line end, so the number matches the equipment count either way.
    for (std::string line; std::getline(in, line);)
        lines++;
    EXPECT_EQ(lines, gEquipCount);
    EXPECT_EQ(gEquipNameCount, gEquipCount);
    EXPECT_GE(CountTextEntries(TEXT_GUI), 598);
    EXPECT_GE(CountTextEntries(TEXT_MISC), 44);
    EXPECT_GE(CountTextEntries(TEXT_LEADER_NAMES), 529);
    EXPECT_GE(gTipCount, 1);
    // Spot checks of the numbering: each text is found by adding a class or move mode to a base,
    // so one missing or extra line earlier in the file would bring up a neighbour's name.
    EXPECT_STREQ(GetText(TEXT_GUI, GUI_CLASS_NAME_BASE + CLASS_SEA_TRANS), "Sea Trans");
    EXPECT_STREQ(GetText(TEXT_GUI, GUI_MOVE_MODE_BASE + MOVE_MODE_LEG), "Leg");
    // Terrain names start at entry 0 of this table, so the terrain number is used without a base.
    EXPECT_STREQ(GetText(TEXT_MISC, TERRAIN_OCEAN), "Ocean");
}

TEST_F(DemoDataTest, ScenarioLoadsWithSoundUnits) {
    char path[PATH_SIZE];
    ASSERT_TRUE(MakeScenarioPath("demo.scn", path));
    ASSERT_TRUE(LoadScenarioFile(path, false, false));
    const ScenarioHeader& h = gScenarioHeader;
    // The header stores an entry number and not the title itself, so this also proves that the
    // scenario's own text was loaded with it.
    EXPECT_STREQ(GetText(TEXT_SCENARIO, h.title), "Crossing at Vordane");
    EXPECT_GE(h.totalTurns, 8);
    MapRecord map;
    uint8_t image[MAP_RECORD_SIZE];
    size_t size = 0;
    ASSERT_TRUE(MakeScenarioPath("demo.map", path));
    // The size of the buffer is passed as the limit, and size receives the length that the decoder
    // then needs.
    ASSERT_TRUE(ReadWholeFile(path, FOLDER_PATH, &size, image, sizeof image));
    ASSERT_TRUE(DecodeMapImage(image, size, &map));
    // 29 x 45 + 15 = 1320, so this demands a width of 29.
    EXPECT_EQ(map.width * 45 + 15, 1320); // the picture's 1280 pixels hold 29 columns
    EXPECT_EQ(map.height, 19);
    int onMap[2] = {}, waiting = 0, toDeploy[2] = {}, victory[2] = {};
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (const Unit& u : gUnitTable[p]) {
            if (u.status == UNIT_FREE)
                continue;
            SCOPED_TRACE(GetEquipmentName(&u));
            ASSERT_LT(u.baseEquip, gEquipCount);
            const EquipRecord& e = gEquipTable[u.baseEquip];
            EXPECT_TRUE(e.equipFlags & EQUIP_DEFINED);
            // The month only matters within the same year: equipment from an earlier year is in
            // service whatever its month.
            EXPECT_TRUE(e.startYear < h.year || (e.startYear == h.year && e.startMonth <= h.month));
            // Such a unit has no hex yet, so it is counted and the position checks below are
            // skipped. Units with an arrival turn do go on to them, because their hex is already
            // fixed.
            if (u.status == UNIT_OFF_MAP && u.arrivalTurn == 0) {
                toDeploy[u.side]++;
                continue;
            }
            EXPECT_GT(u.col, 0);
            EXPECT_GT(u.row, 0);
            // Together with the two checks above this keeps units off the outer ring of the map:
            // with 29 columns, 1 to 27 are allowed.
            EXPECT_LT(u.col, map.width - 1);
            EXPECT_LT(u.row, map.height - 1);
            bool naval = e.moveMode == MOVE_MODE_DEEP_NAVAL || e.moveMode == MOVE_MODE_COASTAL_NAVAL ||
                         e.moveMode == MOVE_MODE_SUBMERGED;
            bool ocean = map.cells[u.row][u.col].terrain == TERRAIN_OCEAN;
            // Works in both directions: a ship on land fails, and so does a land unit or an
            // aircraft over ocean. Cells are indexed by row first.
            EXPECT_EQ(naval, ocean);
            if (u.status == UNIT_ON_MAP)
                onMap[u.side]++;
            else if (u.arrivalTurn > 0)
                waiting++;
        }
    for (int r = 0; r < MAP_ROWS; r++)
        for (int c = 0; c < MAP_COLUMNS; c++) {
            uint32_t f = h.hexes[r][c].flags;
            // The owner is tested first because the side bit is also clear on a hex that nobody
            // owns, which would otherwise count for side 0.
            if ((f & HEX_OWNER_MASK) && (f & HEX_VICTORY))
                victory[(f & HEX_CURRENT_SIDE) ? 1 : 0]++;
        }
    for (int side = 0; side < 2; side++) {
        EXPECT_GT(onMap[side], 3);
        EXPECT_GT(victory[side], 0);
        EXPECT_EQ(toDeploy[side], 0) << "the editor refuses to save a unit waiting without an arrival turn";
    }
    EXPECT_GE(waiting, 2);
}

// The demo scenarios for more than two players: listed for their own player count only, every slot
// with a town to hold, supply, a deployment zone, forces on the map that exist on the date and a
// stance, and the computer plays each through its slots to a result without a refused action.
TEST_F(DemoDataTest, SeveralPlayerScenariosGiveEverySlotItsPart) {
    // A side of -1 marks a slot that the scenario leaves unused.
    struct Case {
        const char* file;
        const char* title;
        int players;
        int sides[MAX_PLAYERS];
    } cases[] = {{"demo3p.scn", "Two Banners at Sallow", 3, {0, 1, 0, -1}},
                 {"demo4p.scn", "Four Towns on the Vordane", 4, {0, 1, 0, 1}}};
    gGameMode = 0;
    // Rebuilds the catalog for the given player count and searches it by title. An entry without a
    // description does not count as listed.
    auto listed = [](int players, const char* title) {
        BuildScenarioCatalog(players);
        bool found = false;
        for (int i = 0; i < gNumCatalogScenarios; i++)
            found |= strcmp(gScenarioCatalog[i].title, title) == 0 && gScenarioCatalog[i].description;
        return found;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Tries every count and expects a hit for one only: the three-player scenario must be
        // missing from the lists for 2 and 4.
        for (int players = 2; players <= 4; players++)
            EXPECT_EQ(listed(players, c.title), players == c.players) << players << " players";
        char path[PATH_SIZE];
        ASSERT_TRUE(MakeScenarioPath(c.file, path));
        // Each case starts from an empty player table, so the second scenario cannot pass on slots
        // filled by the first.
        ClearPlayerTable();
        ASSERT_TRUE(LoadScenarioFile(path, false, false));
        const ScenarioHeader& h = gScenarioHeader;
        EXPECT_STREQ(GetText(TEXT_SCENARIO, h.title), c.title);
        EXPECT_GE(h.totalTurns, 8);
        int victory[MAX_PLAYERS] = {}, supply[MAX_PLAYERS] = {}, deploy[MAX_PLAYERS] = {};
        for (int r = 0; r < MAP_ROWS; r++)
            for (int col = 0; col < MAP_COLUMNS; col++) {
                uint32_t f = h.hexes[r][col].flags;
                // The field holds the player number plus one, with 0 for nobody: a stored 3 is
                // player 2, and an unowned hex becomes -1. The deployment zone below is packed the
                // same way.
                int owner = int((f & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT) - 1;
                int zone = int((f & HEX_DEPLOY_MASK) >> HEX_DEPLOY_SHIFT) - 1;
                if (owner >= 0) {
                    victory[owner] += (f & HEX_VICTORY) != 0;
                    supply[owner] += (f & HEX_SUPPLY) != 0;
                    // The side bit repeats what the owner already implies, so the two must agree.
                    // In the three-player scenario slots 0 and 2 are both on side 0, and their
                    // hexes must have the bit clear.
                    EXPECT_EQ((f & HEX_CURRENT_SIDE) != 0, h.players[owner].side == 1) << col << "," << r;
                }
                if (zone >= 0)
                    deploy[zone]++;
            }
        int onMap[MAX_PLAYERS] = {}, toDeploy = 0;
        for (int p = 0; p < MAX_PLAYERS; p++)
            for (const Unit& u : gUnitTable[p]) {
                if (u.status == UNIT_FREE)
                    continue;
                ASSERT_LT(u.baseEquip, gEquipCount);
                const EquipRecord& e = gEquipTable[u.baseEquip];
                EXPECT_TRUE(e.startYear < h.year || (e.startYear == h.year && e.startMonth <= h.month))
                    << GetEquipmentName(&u);
                onMap[p] += u.status == UNIT_ON_MAP;
                toDeploy += u.status == UNIT_OFF_MAP && u.arrivalTurn == 0;
            }
        EXPECT_EQ(toDeploy, 0) << "the editor refuses to save a unit waiting without an arrival turn";
        bool offensive[2] = {};
        for (int p = 0; p < MAX_PLAYERS; p++) {
            SCOPED_TRACE(p);
            if (c.sides[p] < 0) {
                // An unused slot is recognised by having no first nation.
                EXPECT_EQ(h.players[p].nations[0], 0);
                continue;
            }
            EXPECT_NE(h.players[p].nations[0], 0);
            EXPECT_EQ(h.players[p].side, c.sides[p]);
            EXPECT_GT(victory[p], 0);
            EXPECT_GT(supply[p], 0);
            EXPECT_GT(deploy[p], 0);
            EXPECT_GT(onMap[p], 3);
            // Collected per side, so one attacking slot is enough for its allies too.
            offensive[c.sides[p]] |= h.players[p].aiStance == 1;
        }
        EXPECT_TRUE(offensive[0]) << "some slot must go for the other side's towns";
        // Several seeds, so that a finished game does not rest on one lucky run.
        for (int32_t seed : {1, 2, 5}) {
            // Loaded again for every seed, because the game before has moved and destroyed units.
            ASSERT_TRUE(LoadSelfPlayScenario(c.file));
            SelfPlayResult r;
            EXPECT_TRUE(PlayComputerGame(SelfPlayOptions{seed, false, 0}, &r)) << "seed " << seed;
            EXPECT_NE(r.result, RESULT_UNDECIDED);
            EXPECT_EQ(r.refusedActions, 0u) << "seed " << seed;
            // A game may only end on a complete round: with three players, eight rounds make 24
            // player turns, and 25 would mean that a slot was left out.
            EXPECT_EQ(r.playerTurns % c.players, 0) << "every slot plays each turn";
            // Without this, a computer that sat still until the last turn would pass as well.
            EXPECT_GT(r.attacks, 0u);
        }
    }
}

} // namespace
