// Placement: legal hexes, PlaceUnit and UnplaceUnit with their sends, the place table and arrivals.
#include "WorldFixture.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/Place.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/State.h"
#include "world/Scenario.h"
#include "world/Unitmove.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {

// Runs the placement functions on a small 9 by 9 map that the fixture rebuilds for each test. Add
// makes a unit that is off the map, a test then moves it with PlaceUnit, UnplaceUnit,
// PlaceArrivingUnit or InitUnit, and the results are read from the unit record, gMoveMap and the
// place table. Three hooks stand in for the network sends and the deploy list, so a test can also
// tell whether a call sent something. All of this is global state, which is why SetUp has to write
// it again before every test.
constexpr uint16_t RIFLES = 1, FIGHTER = 2, HELI = 3, AIRTRANS = 4, SUPPLY = 5, AMPHIB = 6;

struct Sent {
    int col, row, player, unitIx, force;
};
std::vector<Sent> gPlaced, gPicked;
std::vector<int> gSelectedRows;
void SendPlace(int c, int r, int p, int i, bool f) { gPlaced.push_back({c, r, p, i, f}); }
// The pick-up hook passes no hex and no force flag, so those fields are stored as 0.
void SendPick(int p, int i) { gPicked.push_back({0, 0, p, i, 0}); }
// Plays the part of the deploy list: the row counts from the first visible one, so the table index
// is row + gPlaceFirstRow. RemoveFromPlaceTable must therefore correct gPlaceFirstRow before it
// calls this hook, or the wrong entry is picked.
void SelectRow(int row) {
    gSelectedRows.push_back(row);
    gPickedPlaceUnit = gPlaceTable[row + gPlaceFirstRow].unitIx;
}

struct PlaceTest : ::testing::Test {
    void SetUp() override {
        memset(gUnitTable, 0, sizeof gUnitTable);
        memset(gEquipTable, 0, sizeof gEquipTable);
        memset(gPlayerTable, 0, sizeof gPlayerTable);
        memset(&gMap, 0, sizeof gMap);
        // The reset comes first; run later, it would drop the three recording hooks set below.
        ResetWorldHooks();
        gHooks.sendPlaceUnit = SendPlace;
        gHooks.sendPickUpUnit = SendPick;
        gHooks.selectDeployListRow = SelectRow;
        gPlaced.clear();
        gPicked.clear();
        gSelectedRows.clear();
        gPlayerTable[0].playing = gPlayerTable[1].playing = 1;
        gPlayerTable[1].side = 1;
        gCurrentPlayer = 0;
        gGameMode = GAME_MODE_DEPLOY;
        gDeployZoneRule = 0;
        gGroundCondition = 0;
        gViewSide = 0;
        gEditorActive = false;
        gMap.width = 9;
        gMap.height = 9;
        Equip(RIFLES, CLASS_INFANTRY, MOVE_MODE_LEG, 0, 0);
        Equip(FIGHTER, CLASS_FIGHTER, MOVE_MODE_AIR, 0, 1);
        Equip(HELI, CLASS_HELICOPTER, MOVE_MODE_AIR, 0, 1);
        Equip(AIRTRANS, CLASS_AIRTRANS, MOVE_MODE_AIR, 0, 1);
        Equip(SUPPLY, CLASS_TRUCK, MOVE_MODE_WHEELED, EQUIP_CSB, 0);
        Equip(AMPHIB, CLASS_INFANTRY, MOVE_MODE_AMPHIBIOUS, 0, 0);
        // Covers indexes 0 to 9, so tests can add records of their own at 7 to 9 without changing
        // the count.
        gEquipCount = 10;
        gMap.cells[4][4].terrain = TERRAIN_AIRFIELD;
        memset(&gScenarioHeader.hexes, 0, sizeof gScenarioHeader.hexes);
        gScenarioHeader.hexes[4][4].flags = 1u << HEX_OWNER_SHIFT; // player 0's, side 0
        // Runs after the hex at 4,4 has both its terrain and its owner, so that the list can take
        // it in.
        BuildAirfieldList();
        // Cells are indexed row first: this ocean hex is column 6, row 2. gMoveMap and the
        // scenario hexes use the same order, while PlaceUnit and CanPlaceUnit take the column
        // first.
        gMap.cells[2][6].terrain = TERRAIN_OCEAN;
        // Units placed by an earlier test would otherwise still occupy their hexes.
        ClearMoveMap();
    }
    static void Equip(uint16_t i, uint8_t cls, uint8_t mode, uint32_t flags, uint8_t medium) {
        gEquipTable[i].equipClass = cls;
        gEquipTable[i].moveMode = mode;
        gEquipTable[i].medium = medium;
        gEquipTable[i].equipFlags = EQUIP_DEFINED | flags;
    }
    // Overrides what FillUnitRecord leaves in status and position, so every unit starts off the
    // map and reaches it only when a test places it or changes those fields itself.
    static Unit* Add(int player, int ix, uint16_t equip) {
        Unit* u = FillUnitRecord(player, ix, equip);
        u->status = UNIT_OFF_MAP;
        u->col = OFF_MAP_COL;
        u->row = OFF_MAP_ROW;
        u->mapObject = -1;
        return u;
    }
};

TEST_F(PlaceTest, CanPlaceUnitRules) {
    Unit* csb = Add(0, 9, SUPPLY);
    // Forced, so that the setup does not depend on the rules being tested.
    ASSERT_TRUE(PlaceUnit(2, 6, csb, true, false, false));
    // On the 9 by 9 map the outer ring is columns and rows 0 and 8, so only 1 to 7 are legal. The
    // deploy mode also asks for a supply unit or an airfield; the two editor modes drop that
    // demand but keep the ring and terrain checks.
    struct Case {
        const char* name;
        uint16_t equip;
        uint16_t riding; // current equipment when boarded, 0 none
        int col, row, mode;
        uint8_t zoneRule;
        uint32_t csbFlags;
        bool expect;
    } cases[] = {
        {"ground next to a supply unit", RIFLES, 0, 2, 5, GAME_MODE_DEPLOY, 0, 0, true},
        {"ground on the supply unit's hex is occupied", RIFLES, 0, 2, 6, GAME_MODE_DEPLOY, 0, 0, false},
        {"ground far from supply", RIFLES, 0, 6, 6, GAME_MODE_DEPLOY, 0, 0, false},
        {"supply unit placed this phase", RIFLES, 0, 2, 5, GAME_MODE_DEPLOY, 0, UNIT_DEPLOY_MARK, false},
        {"zone rule: supply units do not count", RIFLES, 0, 2, 5, GAME_MODE_DEPLOY, 1, 0, false},
        {"fighter on a friendly airfield", FIGHTER, 0, 4, 4, GAME_MODE_DEPLOY, 0, 0, true},
        {"fighter next to supply", FIGHTER, 0, 2, 5, GAME_MODE_DEPLOY, 0, 0, false},
        {"air transport next to supply", AIRTRANS, 0, 2, 5, GAME_MODE_DEPLOY, 0, 0, false},
        {"helicopter next to supply", HELI, 0, 2, 5, GAME_MODE_DEPLOY, 0, 0, true},
        {"helicopter on the airfield", HELI, 0, 4, 4, GAME_MODE_DEPLOY, 0, 0, true},
        {"riding an air transport follows the ground rules", RIFLES, AIRTRANS, 2, 5, GAME_MODE_DEPLOY, 0, 0, true},
        {"outer ring", RIFLES, 0, 0, 5, GAME_MODE_HEX_EDIT_DEPLOY, 0, 0, false},
        {"last column", RIFLES, 0, 8, 5, GAME_MODE_HEX_EDIT_DEPLOY, 0, 0, false},
        {"ground on Ocean", RIFLES, 0, 6, 2, GAME_MODE_HEX_EDIT_DEPLOY, 0, 0, false},
        {"editor mode: any legal hex", RIFLES, 0, 6, 6, GAME_MODE_EDITOR_DEPLOY, 0, 0, true},
        {"editor mode: fighter anywhere", FIGHTER, 0, 6, 6, GAME_MODE_HEX_EDIT_DEPLOY, 0, 0, true},
        {"off the map", RIFLES, 0, -2, 70, GAME_MODE_EDITOR_DEPLOY, 0, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Unit* u = Add(0, 0, k.equip);
        // All three fields must agree for a boarded unit, while its base equipment stays RIFLES.
        // The hex 2,5 is refused to AIRTRANS itself but allowed to infantry riding in it, so the
        // base equipment has to decide.
        if (k.riding) {
            u->currentEquip = u->transportEquip = k.riding;
            u->equipment = &gEquipTable[k.riding];
        }
        // Mode, zone rule and supply flags are written for every row, so nothing carries over from
        // the row before.
        gGameMode = k.mode;
        gDeployZoneRule = k.zoneRule;
        csb->flags = k.csbFlags;
        EXPECT_EQ(CanPlaceUnit(k.col, k.row, u), k.expect);
    }
    EXPECT_FALSE(CanPlaceUnit(2, 5, nullptr));
}

TEST_F(PlaceTest, PlaceUnitForceWaivesRulesButNotTheMap) {
    Unit* u = Add(0, 3, RIFLES);
    u->spotted = 0x50;
    // The fourth argument is force and the fifth asks for a send. The refused call must leave the
    // unit off the map and send nothing, even though a send was asked for.
    EXPECT_FALSE(PlaceUnit(6, 6, u, false, true, false)); // no supply near
    EXPECT_EQ(u->status, UNIT_OFF_MAP);
    EXPECT_TRUE(gPlaced.empty());
    // Force does not lift the limits of the table itself: columns run from 0 to 44, so 45 is the
    // first one refused.
    EXPECT_FALSE(PlaceUnit(45, 3, u, true, true, false));
    EXPECT_FALSE(PlaceUnit(3, -1, u, true, true, false));
    EXPECT_FALSE(PlaceUnit(3, 9, u, false, true, false)); // unforced: beyond this map's 9 rows
    // A copy is used so that the real unit keeps its status for the forced placement that follows.
    Unit freeSlot = *u;
    freeSlot.status = UNIT_FREE;
    EXPECT_FALSE(PlaceUnit(3, 3, &freeSlot, true, true, false));
    ASSERT_TRUE(PlaceUnit(0, 0, u, true, true, false)); // illegal ring hex, forced
    EXPECT_EQ(u->status, UNIT_ON_MAP);
    EXPECT_EQ(u->col, 0);
    // The low nibble goes from 0 to 4 and the high nibble stays 5, giving 0x54.
    EXPECT_EQ(u->spotted, 0x54); // viewed side: identified, high nibble kept
    EXPECT_EQ(gMoveMap[0][0].groundPlayer, 0);
    EXPECT_EQ(gMoveMap[0][0].groundUnit, 3);
    ASSERT_EQ(gPlaced.size(), 1u);
    EXPECT_EQ(gPlaced[0].unitIx, 3);
    EXPECT_EQ(gPlaced[0].force, 1);
    // Player 1 is on side 1 while side 0 is viewed, so the low nibble stays 0. The fighter lands
    // in the air slot of the hex, and with no send asked for gPlaced keeps its single entry.
    Unit* enemy = Add(1, 0, FIGHTER);
    ASSERT_TRUE(PlaceUnit(4, 4, enemy, true, false, false));
    EXPECT_EQ(enemy->spotted & 0x0F, 0);
    EXPECT_EQ(gMoveMap[4][4].airPlayer, 1);
    EXPECT_EQ(gPlaced.size(), 1u);
}

TEST_F(PlaceTest, UnplaceUnitChecksOwnerStatusAndRoom) {
    // Built before any unit is added, so the table starts empty and the count of 1 further down
    // can only come from UnplaceUnit.
    BuildPlaceTable(0);
    Unit* u = Add(0, 2, RIFLES);
    u->transportEquip = AIRTRANS;
    EXPECT_FALSE(UnplaceUnit(u, false)); // not on the map
    ASSERT_TRUE(PlaceUnit(3, 3, u, true, false, false));
    // Puts the unit aboard its transport. Picking it up has to undo this completely: current
    // equipment and pointer go back to RIFLES, and the transport is cleared.
    u->currentEquip = AIRTRANS;
    u->equipment = &gEquipTable[AIRTRANS];
    Unit* other = Add(1, 2, RIFLES);
    ASSERT_TRUE(PlaceUnit(5, 5, other, true, false, false));
    // The unit belongs to player 1 while gCurrentPlayer is 0.
    EXPECT_FALSE(UnplaceUnit(other, false));
    EXPECT_FALSE(UnplaceUnit(nullptr, false));
    ASSERT_TRUE(UnplaceUnit(u, false));
    EXPECT_EQ(u->status, UNIT_OFF_MAP);
    EXPECT_EQ(u->col, OFF_MAP_COL);
    EXPECT_EQ(u->row, OFF_MAP_ROW);
    EXPECT_EQ(u->currentEquip, RIFLES);
    EXPECT_EQ(u->transportEquip, 0);
    EXPECT_EQ(u->equipment, &gEquipTable[RIFLES]);
    ASSERT_EQ(gPicked.size(), 1u);
    EXPECT_EQ(gPicked[0].unitIx, 2);
    EXPECT_EQ(gPlaceCount, 1);
    EXPECT_EQ(int(gPlaceTable[0].unitIx), 2);
    EXPECT_FALSE(UnplaceUnit(u, true)); // a repeated pick-up adds nothing
    EXPECT_EQ(gPlaceCount, 1);
    // Pretends that the table is full. UnplaceUnit must find this out before it touches the unit,
    // which would otherwise be off the map with no entry to place it from.
    gPlaceCount = PLACE_TABLE_SIZE;
    ASSERT_TRUE(PlaceUnit(3, 3, u, true, false, false));
    EXPECT_FALSE(UnplaceUnit(u, true));
    EXPECT_EQ(u->status, UNIT_ON_MAP);
}

TEST_F(PlaceTest, PlaceTableAndRemovalSelection) {
    for (int i : {1, 4, 7})
        Add(0, i, RIFLES);
    // Neither of these two units belongs in the table: number 8 still waits for its arrival turn,
    // and number 9 is already on the map.
    Add(0, 8, RIFLES)->arrivalTurn = 3;
    Add(0, 9, RIFLES)->status = UNIT_ON_MAP;
    BuildPlaceTable(0);
    ASSERT_EQ(gPlaceCount, 3);
    EXPECT_TRUE(gUnitTable[0][4].flags & UNIT_DEPLOY_MARK);
    // The entry after the last one holds -1, and each removal has to keep that end mark in place.
    EXPECT_EQ(int(gPlaceTable[3].unitIx), -1);
    EXPECT_EQ(gPickedPlaceUnit, -1);

    RemoveFromPlaceTable(4); // middle: the next entry takes its row
    EXPECT_EQ(gPlaceCount, 2);
    EXPECT_EQ(int(gPlaceTable[1].unitIx), 7);
    EXPECT_EQ(int(gPlaceTable[2].unitIx), -1);
    EXPECT_EQ(gSelectedRows.back(), 1);
    EXPECT_EQ(gPickedPlaceUnit, 7);

    // The table is now 1, 7 and scrolled by one, so unit 7 is the only visible row. Once it is
    // gone the list must scroll back to 0, or row 0 would point at the end mark.
    gPlaceFirstRow = 1;
    RemoveFromPlaceTable(7); // last: the row before is selected
    EXPECT_EQ(gPlaceFirstRow, 0);
    EXPECT_EQ(gSelectedRows.back(), 0);
    EXPECT_EQ(gPickedPlaceUnit, 1);

    // The selection hook must not run for an empty table, so the number of calls is compared
    // before and after.
    size_t rows = gSelectedRows.size();
    RemoveFromPlaceTable(1); // the only one: nothing picked
    EXPECT_EQ(gPlaceCount, 0);
    EXPECT_EQ(gPickedPlaceUnit, -1);
    EXPECT_EQ(gSelectedRows.size(), rows);

    RemoveFromPlaceTable(1); // not listed: nothing changes
    EXPECT_EQ(gPlaceCount, 0);
    // Player 7 is out of range and must give an empty table, not a read past the player rows.
    BuildPlaceTable(7);
    EXPECT_EQ(gPlaceCount, 0);
}

// The arguments are nation, western flag and air. The nation's own transport wins: nation 5 gets 6
// by sea and 9 by air. Nation 12 has none, so the flag picks nation 1's record 8 or nation 3's
// record 7. There is no second fallback, so the result is -1 when nation 3 has no air transport,
// although record 4 is one with nation 0.
TEST_F(PlaceTest, FindTransportEquipmentFallsBackByWesternFlag) {
    auto T = [](uint16_t i, uint8_t cls, uint8_t nation) {
        gEquipTable[i].equipClass = cls;
        gEquipTable[i].nation = nation;
    };
    T(7, CLASS_SEA_TRANS, 3);
    T(8, CLASS_SEA_TRANS, 1);
    T(9, CLASS_AIRTRANS, 5);
    T(6, CLASS_SEA_TRANS, 5);
    EXPECT_EQ(FindTransportEquipment(5, true, false), 6);
    EXPECT_EQ(FindTransportEquipment(5, true, true), 9);
    EXPECT_EQ(FindTransportEquipment(12, true, false), 8);
    EXPECT_EQ(FindTransportEquipment(12, false, false), 7);
    EXPECT_EQ(FindTransportEquipment(12, false, true), -1);
    gEquipCount = 8; // records beyond the loaded count are not looked at
    EXPECT_EQ(FindTransportEquipment(12, true, false), -1);
}

TEST_F(PlaceTest, ArrivalsTakeANeighbourAndBoardAtSea) {
    Equip(7, CLASS_SEA_TRANS, MOVE_MODE_DEEP_NAVAL, 0, 0);
    // Nation 3 is one of the two fallbacks, which lets the lookup succeed though the unit's own
    // nation has no sea transport here.
    gEquipTable[7].nation = 3;
    std::vector<int> mounts;
    // The lambda has no captures, so it reaches the local vector through a static pointer.
    static std::vector<int>* sMounts;
    sMounts = &mounts;
    gHooks.sendChangeMount = [](int, int ix, int slot) { sMounts->push_back(ix * 10 + slot); };
    Unit* blocker = Add(1, 0, RIFLES);
    ASSERT_TRUE(PlaceUnit(3, 3, blocker, true, false, false));
    Unit* u = Add(0, 1, RIFLES);
    // An arriving unit carries its wanted hex in its own position while it is still off the map.
    // Here the blocker already holds that hex.
    u->col = 3;
    u->row = 3;
    ASSERT_TRUE(PlaceArrivingUnit(u));
    EXPECT_EQ(gGameMode, GAME_MODE_DEPLOY); // the free rules last only for the placement
    EXPECT_EQ(u->col, 3);
    EXPECT_EQ(u->row, 2);         // the first neighbour, direction 0
    EXPECT_TRUE(gPlaced.empty()); // every machine places its arrivals itself

    // The wanted hex is ocean. The amphibious unit may take it directly, and it boards sea
    // transport 7 there instead of moving to a neighbour.
    Unit* swimmer = Add(0, 2, AMPHIB);
    swimmer->col = 6;
    swimmer->row = 2;
    ASSERT_TRUE(PlaceArrivingUnit(swimmer));
    EXPECT_EQ(swimmer->col, 6);
    EXPECT_EQ(swimmer->transportEquip, 7);
    EXPECT_EQ(swimmer->currentEquip, 7);
    EXPECT_EQ(swimmer->equipment, &gEquipTable[7]);
    EXPECT_TRUE(mounts.empty()); // and boards them itself

    // Neither the corner nor its neighbours offer a legal hex, so the call fails and the unit
    // stays off the map.
    Unit* stuck = Add(0, 3, RIFLES);
    stuck->col = 0;
    stuck->row = 0;
    EXPECT_FALSE(PlaceArrivingUnit(stuck));
    EXPECT_EQ(stuck->status, UNIT_OFF_MAP);
}

TEST_F(PlaceTest, InitUnitPlacesAnOnMapUnit) {
    Unit* u = Add(0, 5, RIFLES);
    u->status = UNIT_ON_MAP;
    u->col = 0; // on the ring: forced
    u->row = 7;
    // InitUnit places the unit from the status and position already in its record, and must enter
    // it in gMoveMap too.
    ASSERT_TRUE(InitUnit(0, 5, true));
    EXPECT_EQ(u->status, UNIT_ON_MAP);
    EXPECT_EQ(gMoveMap[7][0].groundUnit, 5);
    Unit* far = Add(0, 6, RIFLES);
    far->status = UNIT_ON_MAP;
    far->col = 30; // inside 45 x 40: files load units before their map, so it is placed
    far->row = 3;
    ASSERT_TRUE(InitUnit(0, 6, true));
    EXPECT_EQ(far->status, UNIT_ON_MAP);
    Unit* off = Add(0, 7, RIFLES);
    off->status = UNIT_ON_MAP;
    off->col = 45; // outside the table: off the map
    off->row = 3;
    ASSERT_TRUE(InitUnit(0, 7, true));
    EXPECT_EQ(off->status, UNIT_OFF_MAP);
    EXPECT_EQ(off->col, OFF_MAP_COL);
    EXPECT_TRUE(gPlaced.empty());
}

TEST_F(PlaceTest, EditorAids) {
    gPlayerTable[2].playing = 1;
    gCurrentPlayer = 2;
    NextDeployPlayer();
    EXPECT_EQ(gCurrentPlayer, 0); // wraps past 3
    NextDeployPlayer();
    EXPECT_EQ(gCurrentPlayer, 1);
    // With a single player left the search must come back to that player and not run on forever.
    gPlayerTable[1].playing = gPlayerTable[2].playing = 0;
    gCurrentPlayer = 0;
    NextDeployPlayer();
    EXPECT_EQ(gCurrentPlayer, 0);

    gGameMode = GAME_MODE_HEX_EDIT_DEPLOY;
    Unit* u = Add(0, 1, RIFLES);
    ASSERT_TRUE(PlaceUnit(3, 3, u, true, false, false));
    u->entrenchment = 1;
    gEntrenchEdit = 0;
    // The first toggle turns entrenchment editing on. Two clicks must take level 1 to 0, whereas a
    // simple on/off switch would be back at 1.
    ToggleEntrenchEdit();
    HandleDeployRightClick(3, 3);
    HandleDeployRightClick(3, 3);
    EXPECT_EQ(u->entrenchment, 0);
    ToggleEntrenchEdit();
    // With entrenchment editing off again, a right click turns the facing. It wraps from 15 to 0,
    // and the unit on the hex takes the new value.
    gPlaceFacing = 15;
    HandleDeployRightClick(3, 3);
    EXPECT_EQ(gPlaceFacing, 0);
    EXPECT_EQ(u->facing, 0);
    // A click off the map must change nothing; if it still turned the facing, the value would be
    // 1.
    HandleDeployRightClick(-4, 3);
    EXPECT_EQ(gPlaceFacing, 0);
}

} // namespace

namespace {

TEST_F(PlaceTest, DeploymentZonesHoldTheirPlayerWhenTheZoneRuleIsOn) {
    // Clears the fixture's airfield owner as well, so the two zones below are the only marked
    // hexes.
    gScenarioHeader = ScenarioHeader{};
    // The field stores the player number plus one, which leaves 0 for a hex in no zone.
    gScenarioHeader.hexes[3][3].flags = 1u << HEX_DEPLOY_SHIFT; // player 0's zone
    gScenarioHeader.hexes[3][5].flags = 2u << HEX_DEPLOY_SHIFT; // player 1's zone
    Unit* u = Add(0, 0, RIFLES);
    gDeployZoneRule = 1;
    EXPECT_TRUE(CanPlaceUnit(3, 3, u));
    EXPECT_FALSE(CanPlaceUnit(5, 3, u));
    gDeployZoneRule = 0;
    EXPECT_FALSE(CanPlaceUnit(3, 3, u)); // without the rule a zone is no supply point
}

} // namespace
