// Rules tests for spotting, supply, undo, leaders, mounts and effective values.
#include "WorldFixture.h"
#include "world/EndAction.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Mount.h"
#include "world/MoveAction.h"
#include "world/Random.h"
#include "world/Spotting.h"
#include "world/Scenario.h"
#include "world/Turn.h"
#include "world/State.h"
#include "world/Supply.h"
#include "world/Undo.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum { EQ_INF = 1, EQ_TANK, EQ_RECON, EQ_HELI, EQ_BATTLESHIP, EQ_SEA_TRANS, EQ_AIR_TRANS };

// A 9 x 9 Clear map, two playing slots on opposite sides, a few equipment types.
struct RulesWorld : ::testing::Test {
    void SetUp() override {
        ClearTwoSidedWorld(9);
        ResetRuleState();
        memset(gSpotMap, 0, sizeof gSpotMap);
        memset(gEquipTable, 0, sizeof gEquipTable);
        gEquipCount = 8;
        Def(EQ_INF, CLASS_INFANTRY, 3, 2, 3, MOVE_MODE_LEG);
        Def(EQ_TANK, CLASS_TANK, 6, 2, 2, MOVE_MODE_TRACK);
        Def(EQ_RECON, CLASS_RECON, 6, 3, 1, MOVE_MODE_WHEELED);
        Def(EQ_HELI, CLASS_HELICOPTER, 8, 3, 2, MOVE_MODE_AIR);
        Def(EQ_BATTLESHIP, CLASS_BATTLESHIP, 5, 2, 4, MOVE_MODE_DEEP_NAVAL);
        Def(EQ_SEA_TRANS, CLASS_SEA_TRANS, 5, 1, 2, MOVE_MODE_DEEP_NAVAL);
        Def(EQ_AIR_TRANS, CLASS_AIRTRANS, 9, 1, 2, MOVE_MODE_AIR);
        gEquipTable[EQ_INF].transportType = TRANSPORT_NAVAL;
        gSeaTransportByNation[2] = EQ_SEA_TRANS;
        gAirTransportByNation[2] = EQ_AIR_TRANS;
        gCurrentPlayer = 0;
        gSelectedUnit = -1;
        gSameDayTurn = 0;
        gWeather = WEATHER_FAIR;
        gAmmoRule = 1;
        gUndo = UndoRecord{};
        gPrestige[0] = gPrestige[1] = 0;
    }
    static void Def(int ix, int cls, int move, int spot, int profile, int mode) {
        EquipRecord& e = gEquipTable[ix];
        e.equipIndex = uint16_t(ix);
        e.equipClass = uint8_t(cls);
        e.move = uint8_t(move);
        e.spotting = uint8_t(spot);
        e.profile = uint8_t(profile);
        e.moveMode = uint8_t(mode);
        e.maxAmmo = 4;
        e.equipFlags = EQUIP_DEFINED;
        e.medium = mode == MOVE_MODE_AIR ? MEDIUM_AIR : MEDIUM_SURFACE;
    }
    static Unit* Put(int player, int ix, int equip, int col, int row) { return PutUnitRecord(player, ix, equip, col, row); }
    static void Terrain(int col, int row, int t) { gMap.cells[row][col].terrain = uint16_t(t); }
};

TEST_F(RulesWorld, SpotAroundGivesSureValueNextToTheUnitAndClipsAtTheEdge) {
    SpotAround(3, 0, 0, 0, 2, nullptr, 1);
    EXPECT_EQ(gSpotMap[0][0].spot[0], SPOT_SURE);
    EXPECT_EQ(gSpotMap[1][0].spot[0], SPOT_SURE);
    EXPECT_EQ(gSpotMap[2][0].spot[0], 1 + 2 * 2);
    EXPECT_EQ(gSpotMap[0][3].spot[0], 1 + 2 * 1);
    SpotAround(2, 5, 5, 1, 10, nullptr, 0); // weight 10 counts 2 and never gives the sure value
    EXPECT_EQ(gSpotMap[5][5].spot[1], 6);
}

TEST_F(RulesWorld, SpottedLevelTable) {
    struct Case { int enemy; int terrain; bool moved, fired; int expected; };
    const Case cases[] = {
        {SPOT_SURE, TERRAIN_CLEAR, false, false, 4}, // adjacent: no concealment left
        {2, TERRAIN_CLEAR, false, false, 2},         // x = 8 - 2 = 6
        {4, TERRAIN_CLEAR, false, false, 3},         // x = 4
        {2, TERRAIN_FOREST, false, false, 1},        // cover 12 - 2 - 2 = 8
        {2, TERRAIN_CLEAR, true, false, 3},
        {2, TERRAIN_CLEAR, false, true, 4},
        {0, TERRAIN_CLEAR, false, false, 0},
    };
    for (const Case& c : cases) {
        memset(gSpotMap, 0, sizeof gSpotMap);
        Terrain(4, 4, c.terrain);
        Unit* u = Put(1, 0, EQ_INF, 4, 4);
        gSpotMap[4][4].spot[0] = uint8_t(c.enemy);
        EXPECT_EQ(GetSpottedLevel(u, 4, 4, c.moved, c.fired), c.expected) << c.enemy << " " << c.terrain;
    }
}

TEST_F(RulesWorld, ReconScreeningHidesAndShowsTheRecon) {
    Unit* inf = Put(1, 0, EQ_INF, 4, 4);
    Unit* recon = Put(1, 1, EQ_RECON, 4, 5);
    gSpotMap[4][4].spot[0] = 5;
    gSpotMap[4][4].recon[1] = 5;
    gSpotMap[4][4].reconIx = 1;
    gSpotMap[4][4].reconPlayer = 1;
    EXPECT_EQ(GetSpottedLevel(inf, 4, 4, false, false), 0);
    EXPECT_EQ(recon->spotted & 0x0F, 3);
}

TEST_F(RulesWorld, UpdateSpottingSeesAdjacentEnemyAndKeepsHighNibble) {
    Put(0, 0, EQ_INF, 3, 3);
    Unit* enemy = Put(1, 0, EQ_INF, 3, 4);
    enemy->spotted = 0x50;
    UpdateSpotting(0);
    EXPECT_EQ(enemy->spotted, 0x54);
}

TEST_F(RulesWorld, SpottingRangeConditions) {
    Unit* u = Put(0, 0, EQ_RECON, 3, 3);
    u->attachment1 = ATTACH_CAV;
    EXPECT_EQ(GetSpottingRange(u, false), 4);
    EXPECT_TRUE(gStatBoosted);
    gSameDayTurn = 1;
    EXPECT_EQ(GetSpottingRange(u, false), 2);
    gWeather = WEATHER_RAIN;
    EXPECT_EQ(GetSpottingRange(u, false), 1);
    EXPECT_EQ(GetSpottingRange(u, true), 4);
}

TEST_F(RulesWorld, EntrenchmentTable) {
    Terrain(2, 2, TERRAIN_CITY);
    Unit* inf = Put(0, 0, EQ_INF, 2, 2);
    GrowEntrenchment(inf);
    EXPECT_EQ(inf->entrenchment, 1);
    EXPECT_EQ(inf->entrenchPoints, 8);
    EXPECT_TRUE(inf->flags & UNIT_ACTED);
    Unit* tank = Put(0, 1, EQ_TANK, 3, 3);
    tank->entrenchment = 2;
    GrowEntrenchment(tank);
    EXPECT_EQ(tank->entrenchPoints, 0);
    Unit* moved = Put(0, 2, EQ_INF, 4, 4);
    moved->flags = UNIT_MOVED;
    GrowEntrenchment(moved);
    EXPECT_EQ(moved->entrenchPoints, 0);
    Unit* eng = Put(0, 3, EQ_INF, 5, 5);
    eng->attachment2 = ATTACH_COMBAT_ENG;
    GrowEntrenchment(eng); // 3 x (0 + 3) = 9: level 1 at 4, 5 left
    EXPECT_EQ(eng->entrenchment, 1);
    EXPECT_EQ(eng->entrenchPoints, 5);
}

TEST_F(RulesWorld, SupplyCases) {
    EXPECT_EQ(ClampSupply(0, 8, false, TERRAIN_SAND), 2);
    EXPECT_EQ(ClampSupply(7, 8, false, TERRAIN_CLEAR), 1);
    EXPECT_EQ(ClampSupply(8, 8, false, TERRAIN_CLEAR), 0);
    Unit* u = Put(0, 0, EQ_INF, 4, 4);
    int amount = 0;
    EXPECT_TRUE(ComputeSupply(u, 0, &amount, false));
    EXPECT_EQ(amount, 8);
    EXPECT_FALSE(ComputeSupply(u, 1, &amount, false));
    Unit* heli = Put(0, 1, EQ_HELI, 6, 6);
    EXPECT_FALSE(ComputeSupply(heli, 0, &amount, false)); // no friendly airfield near
    u->flags |= UNIT_MOVED;
    EXPECT_FALSE(CheckSupply(u)); // moved, no CSB within 2
    gEquipTable[EQ_TANK].equipFlags |= EQUIP_CSB;
    Put(0, 2, EQ_TANK, 4, 6);
    EXPECT_TRUE(CheckSupply(u));
}

TEST_F(RulesWorld, ReplacementsDiluteExperienceAndHonourLimits) {
    Unit* u = Put(0, 0, EQ_INF, 4, 4);
    u->strength = 5;
    u->experience = 100;
    u->flags = UNIT_GRADE_2;
    TakeReplacements(u, true);
    EXPECT_EQ(u->strength, 10);
    EXPECT_EQ(u->experience, 150);
    EXPECT_EQ(u->level, 1);
    EXPECT_EQ(u->replacementsTaken, 1);
    Unit* big = Put(0, 1, EQ_INF, 2, 2);
    big->maxStrength = 12;
    big->level = 1;
    big->strength = 11;
    EXPECT_FALSE(CheckReplacements(big));
    EXPECT_EQ(big->maxStrength, 12); // asking changes nothing
    EXPECT_EQ(GetReplacementLimit(big), 0);
    EXPECT_EQ(big->maxStrength, 11);
    Terrain(6, 6, TERRAIN_SAND);
    Unit* sand = Put(0, 2, EQ_INF, 6, 6);
    sand->strength = 2;
    EXPECT_EQ(GetReplacementLimit(sand), 2);
    Unit* ship = Put(0, 3, EQ_BATTLESHIP, 7, 7);
    ship->strength = 3;
    EXPECT_EQ(GetReplacementLimit(ship), 1);
}

TEST_F(RulesWorld, UndoRestoresTheUnitByteForByte) {
    Unit* u = Put(0, 4, EQ_INF, 3, 3);
    u->movePoints = 3;
    u->entrenchment = 2;
    u->entrenchPoints = 7;
    u->flags = UNIT_MAY_MOVE | UNIT_MAY_ATTACK;
    gSelectedUnit = 4;
    uint8_t before[UNIT_IMAGE_SIZE], after[UNIT_IMAGE_SIZE];
    ByteWriter w = MakeWriter(before, sizeof before);
    WriteUnitImage(w, *u);
    SaveUndoState(u);
    u->col = 5;
    u->row = 6;
    u->movePoints = 0;
    u->entrenchment = 0;
    u->entrenchPoints = 0;
    u->flags |= UNIT_MOVED;
    ASSERT_TRUE(AbortMove(u, true));
    ByteWriter w2 = MakeWriter(after, sizeof after);
    WriteUnitImage(w2, *u);
    EXPECT_EQ(memcmp(before, after, sizeof before), 0);
    EXPECT_FALSE(gUndoAllowed);
}

TEST_F(RulesWorld, UndoImageRoundTripAndPeerRecordRefused) {
    UndoRecord r{};
    r.col = 3; r.row = 4; r.baseEquip = r.currentEquip = EQ_INF; r.flags = 0xA5A5A5A5; r.prestigeGained = -7;
    uint8_t image[UNDO_IMAGE_SIZE];
    ByteWriter w = MakeWriter(image, sizeof image);
    WriteUndoImage(w, r);
    ASSERT_FALSE(w.failed);
    UndoRecord back{};
    ByteReader rd = MakeReader(image, sizeof image);
    ReadUndoImage(rd, back);
    EXPECT_EQ(back.flags, r.flags);
    EXPECT_EQ(back.prestigeGained, -7);
    EXPECT_TRUE(ValidateUndoRecord(back));
    back.col = -1;
    EXPECT_FALSE(ValidateUndoRecord(back));
    back.col = 3;
    back.currentEquip = 999;
    EXPECT_FALSE(ValidateUndoRecord(back));
    gUndo = back;
    Unit* u = Put(0, 0, EQ_INF, 1, 1);
    Unit copy = *u;
    EXPECT_FALSE(RestoreUndoState(u));
    EXPECT_EQ(memcmp(&copy, u, sizeof copy), 0);
}

TEST_F(RulesWorld, UndoTakesBackACapture) {
    Unit* u = Put(0, 0, EQ_INF, 3, 3);
    gSelectedUnit = 0;
    SaveUndoState(u);
    HexCell* cell = GetHexCellPtr(4, 4);
    cell->flags = (2u << HEX_OWNER_SHIFT) | HEX_CURRENT_SIDE;
    uint8_t old[HEX_CELL_IMAGE_SIZE];
    ByteWriter w = MakeWriter(old, sizeof old);
    WriteU32(w, cell->flags);
    WriteU16(w, cell->name);
    memcpy(gUndo.oldHexCell, old, sizeof old);
    gUndo.captured = 1; gUndo.capturedCol = 4; gUndo.capturedRow = 4; gUndo.prestigeGained = 25;
    cell->flags = (1u << HEX_OWNER_SHIFT) | HEX_CAPTURE_PAID;
    gPrestige[0] = 100;
    ASSERT_TRUE(AbortMove(u, true));
    EXPECT_EQ(cell->flags, (2u << HEX_OWNER_SHIFT) | HEX_CURRENT_SIDE);
    EXPECT_EQ(gPrestige[0], 75);
}

TEST_F(RulesWorld, MovePointsLeftAfterAMove) {
    struct Case { int equip; int p; int left; bool mayMove; };
    const Case cases[] = {
        {EQ_INF, 2, 1, false}, {EQ_RECON, 2, 1, true}, {EQ_RECON, 1, 0, false},
        {EQ_INF, 0, 0, false}, {EQ_RECON, 255, 0, false}, // blocked never becomes movement points
    };
    for (const Case& c : cases) {
        Unit* u = Put(0, 0, c.equip, 2, 2);
        ApplyMovePointsLeft(u, c.p);
        EXPECT_EQ(u->movePoints, c.left) << c.p;
        EXPECT_EQ(bool(u->flags & UNIT_MAY_MOVE), c.mayMove) << c.p;
        EXPECT_EQ(bool(u->flags & UNIT_MOVED), !c.mayMove) << c.p;
    }
}

TEST_F(RulesWorld, EmbarkDisembarkRoundTrip) {
    Terrain(4, 4, TERRAIN_PORT);
    for (int r = 0; r < 9; r++) Terrain(5, r, TERRAIN_OCEAN);
    gScenarioHeader.players[0].seaTransports = 1;
    Unit* u = Put(0, 0, EQ_INF, 4, 4);
    ASSERT_TRUE(EmbarkUnit(u, true));
    EXPECT_EQ(u->currentEquip, EQ_SEA_TRANS);
    EXPECT_EQ(gScenarioHeader.players[0].seaTransports, 0);
    EXPECT_EQ(u->movePoints, 5);
    EXPECT_FALSE(DisembarkUnit(u, 5, 4, true, true)); // ocean is not a landing hex
    EXPECT_FALSE(DisembarkUnit(u, 40, 30, true, true));
    ASSERT_TRUE(ListDisembarkHexes(u));
    ASSERT_TRUE(DisembarkUnit(u, 3, 4, true, true));
    EXPECT_EQ(u->currentEquip, EQ_INF);
    EXPECT_EQ(u->transportEquip, 0);
    EXPECT_EQ(gScenarioHeader.players[0].seaTransports, 1);
    EXPECT_EQ(u->col, 3);
    EXPECT_LT(u->movePoints, 255 - 1);
    EXPECT_TRUE(u->flags & UNIT_ACTED);
}

TEST_F(RulesWorld, LeaderCreationWithPlayedBackDice) {
    Unit* u = Put(0, 0, EQ_INF, 2, 2);
    gScenarioHeader.players[0].nations[0] = 12;
    ResetDiceRecord();
    int16_t dice[] = {10, 5, 23, 1}; // chance, name, 31 (Tanks only), 9
    memcpy(gDiceRecord, dice, sizeof dice);
    StartDicePlayback();
    TryCreateLeader(u, 0, false);
    ASSERT_EQ(u->leaderSlot, 1);
    const Leader& l = gLeaderTable[0][0];
    EXPECT_EQ(l.classPower, 1);
    EXPECT_EQ(l.randomPower, 9);
    EXPECT_EQ(l.nameIndex, 486 + 5 - 1);

    Unit* v = Put(0, 1, EQ_INF, 3, 3);
    ResetDiceRecord();
    int16_t miss[] = {11, 7};
    memcpy(gDiceRecord, miss, sizeof miss);
    StartDicePlayback();
    TryCreateLeader(v, 0, false);
    EXPECT_EQ(v->leaderSlot, 0);
    EXPECT_EQ(v->leaderChance, 7);
    StopDiceModes();
}

TEST_F(RulesWorld, LeaderDrawThatCanNeverSucceedEnds) {
    Unit* u = Put(0, 0, EQ_INF, 2, 2);
    ResetDiceRecord();
    StartDicePlayback();
    gDiceIndex = DICE_RECORD_SIZE; // past the record every roll is constant: power 25, aircraft only
    TryCreateLeader(u, LEADER_POWER_RANDOM, false); // a sure chance, the power still drawn
    StopDiceModes();
    ASSERT_EQ(u->leaderSlot, 1);
    int p = gLeaderTable[0][0].randomPower;
    EXPECT_EQ(p, 26); // first power upward from 25 that suits Infantry
    EXPECT_TRUE(LeaderPowerSuitsUnit(p, u));
}

TEST_F(RulesWorld, LeaderPowerSuitsUnitTable) {
    Unit* inf = Put(0, 0, EQ_INF, 1, 1);
    Unit* tank = Put(0, 1, EQ_TANK, 2, 2);
    Unit* heli = Put(0, 2, EQ_HELI, 3, 3);
    EXPECT_FALSE(LeaderPowerSuitsUnit(31, inf));
    EXPECT_TRUE(LeaderPowerSuitsUnit(31, tank));
    EXPECT_TRUE(LeaderPowerSuitsUnit(17, inf));
    EXPECT_FALSE(LeaderPowerSuitsUnit(17, tank));
    EXPECT_TRUE(LeaderPowerSuitsUnit(25, heli));
    EXPECT_FALSE(LeaderPowerSuitsUnit(24, heli));
    EXPECT_FALSE(LeaderPowerSuitsUnit(14, inf)); // no campaign, no editor
}

TEST_F(RulesWorld, EffectiveValuesAndFormulas) {
    Unit* u = Put(0, 0, EQ_INF, 1, 1);
    u->attachment1 = ATTACH_ANTITANK;
    u->attachment2 = ATTACH_AIR_DEFENSE;
    EXPECT_EQ(GetUnitHardAttack(u), 0);
    EXPECT_FALSE(gStatBoosted);
    EXPECT_EQ(GetUnitAirDefense(u), 2);
    EXPECT_TRUE(gStatBoosted);
    gEquipTable[EQ_INF].hardAttack = 3;
    EXPECT_EQ(GetUnitHardAttack(u), 7);

    gEquipTable[EQ_INF].move = 5;
    gLeaderTable[0][0] = Leader{LEADER_IN_USE, {}, 0, 22, 2};
    u->leaderSlot = 1;
    EXPECT_EQ(GetFullMovePoints(u), 7);
    Unit* heli = Put(1, 0, EQ_HELI, 2, 2);
    gScenarioHeader.airSupremacy = 50;
    EXPECT_EQ(GetFullMovePoints(heli), 5);

    gPrestige[0] = 59990;
    ChangePrestige(25, 0, false);
    EXPECT_EQ(gPrestige[0], 60000);
    gPrestige[0] = 10;
    ChangePrestige(25, 0, true);
    EXPECT_EQ(gPrestige[0], 0);
}

} // namespace

namespace {

TEST_F(RulesWorld, PlayerTurnChangeSuppliesDigsInAndStartsTheNextSide) {
    Terrain(4, 4, TERRAIN_CITY);
    Unit* rested = Put(0, 0, EQ_INF, 4, 4);
    rested->movePoints = 3;
    Unit* enemy = Put(1, 0, EQ_TANK, 7, 7);
    enemy->flags = UNIT_MOVED | UNIT_ACTED;
    enemy->movePoints = 0;
    RebuildUnitGrid();
    ASSERT_EQ(StartNextPlayerTurn(true), 1);
    EXPECT_GT(rested->ammo, 0);                 // supplied at the end of its turn
    EXPECT_EQ(rested->entrenchment, 1);         // 12 points on a City reach level 1
    EXPECT_TRUE(enemy->flags & UNIT_MAY_MOVE);  // the next player's units start their turn
    EXPECT_FALSE(enemy->flags & (UNIT_MOVED | UNIT_ACTED));
    EXPECT_EQ(enemy->movePoints, 6);
    EXPECT_EQ(gSelectedUnit, 0);
    EXPECT_NE(GetMoveMapMP(6, 7), 255);         // the selected unit's move map is filled
}

TEST_F(RulesWorld, FirstRoundRefillsAmmunitionOfEverySide) {
    gScenarioHeader.totalTurns = 5;
    Unit* a = Put(0, 0, EQ_INF, 2, 2);
    Unit* b = Put(1, 0, EQ_TANK, 6, 6);
    RebuildUnitGrid();
    StartFirstRound(false, true);
    EXPECT_EQ(a->ammo, 8);
    EXPECT_EQ(b->ammo, 8);
    EXPECT_EQ(a->movePoints, 3);
    EXPECT_EQ(gCurrentPlayer, 0);
}

// A tank of player 0 on (1,4), selected with six points to move.
static Unit* SelectedTank() {
    Unit* tank = RulesWorld::Put(0, 0, EQ_TANK, 1, 4);
    tank->flags = UNIT_MAY_MOVE;
    tank->movePoints = 6;
    RebuildUnitGrid();
    gSelectedUnit = 0;
    return SetUnitActive(0, 0, false, true) ? tank : nullptr;
}

TEST_F(RulesWorld, EndUnitActionSpotsAlongThePathAndRefillsTheMoveMap) {
    Unit* tank = SelectedTank();
    ASSERT_TRUE(tank);
    EXPECT_EQ(GetMoveMapMP(6, 4), 1);
    MoveUnit(0, 0, 6, 4, {});
    ASSERT_EQ(tank->col, 6);
    EXPECT_TRUE(EndUnitAction(tank, true, true));
    EXPECT_EQ(tank->movePoints, 0);   // one point more than the path's five
    EXPECT_TRUE(tank->flags & UNIT_MOVED);
    EXPECT_GT(GetSpotCell(1, 4)->spot[0], 0); // the start hex, beyond the range from the destination
    EXPECT_EQ(GetSpotCell(1, 1)->spot[0], 0);
    // The refilled map: the unit stands on its new hex and may not move on.
    EXPECT_EQ(gMoveMap[4][6].groundPlayer, 0);
    EXPECT_EQ(gMoveMap[4][1].groundPlayer, NO_OCCUPANT);
    EXPECT_EQ(GetMoveMapMP(6, 4), 255);
}

// The one move sequence: the showing starts once the rule has moved the unit, the move goes to the
// other machines before the end of the action, and the finish comes after it, told the unit stands.
TEST_F(RulesWorld, CarryOutMoveShowsSendsThenEndsTheAction) {
    static std::vector<std::string> steps;
    steps.clear();
    Unit* tank = SelectedTank();
    ASSERT_TRUE(tank);
    gHooks.sendMoveUnit = [](int, int, int col, int row) {
        steps.push_back("send " + std::to_string(col) + "," + std::to_string(row));
    };
    const MoveShow show = {
        [](Unit* u, bool, MoveShowing* s) {
            steps.push_back("start on " + std::to_string(u->col));
            s->object = 7;
        },
        [](Unit* u, bool standing, bool, const MoveShowing& s) {
            steps.push_back(std::string(standing ? "finish standing" : "finish gone") +
                            ((u->flags & UNIT_MOVED) ? " moved " : " ") + std::to_string(s.object));
        },
    };
    EXPECT_TRUE(CarryOutMove(tank, 6, 4, true, false, &show));
    EXPECT_EQ(steps, (std::vector<std::string>{"start on 6", "send 6,4", "finish standing moved 7"}));
    // Already there: nothing is shown or sent. Headless, the same sequence runs unshown.
    steps.clear();
    EXPECT_TRUE(CarryOutMove(tank, 6, 4, true, false, &show));
    EXPECT_TRUE(steps.empty());
    tank->flags = UNIT_MAY_MOVE;
    tank->movePoints = 6;
    ASSERT_TRUE(SetUnitActive(0, 0, false, true));
    EXPECT_TRUE(HookMoveUnitComplete(tank, 4, 4, true, false));
    EXPECT_EQ(tank->col, 4);
    EXPECT_EQ(steps, (std::vector<std::string>{"send 4,4"}));
    ResetWorldHooks();
}

TEST_F(RulesWorld, RemovingAUnitRefillsTheSelectedUnitsMoveMap) {
    Unit* tank = Put(0, 0, EQ_TANK, 2, 4);
    tank->flags = UNIT_MAY_MOVE;
    tank->movePoints = 6;
    Unit* enemy = Put(1, 0, EQ_INF, 4, 4);
    RebuildUnitGrid();
    gSelectedUnit = 0;
    ASSERT_TRUE(SetUnitActive(0, 0, false, true));
    EXPECT_EQ(GetMoveMapMP(4, 4), 255);
    DestroyUnit(enemy, false, true);
    EXPECT_NE(GetMoveMapMP(4, 4), 255);
    DestroyUnit(tank, false, true);
    EXPECT_EQ(gSelectedUnit, -1);
    EXPECT_EQ(gMoveMap[4][2].groundPlayer, NO_OCCUPANT); // deselecting rebuilds the grid
}

TEST_F(RulesWorld, LandingUpdatesTheOccupancyAndSetsAOneStepPath) {
    Terrain(4, 4, TERRAIN_PORT);
    for (int r = 0; r < 9; r++) Terrain(5, r, TERRAIN_OCEAN);
    gScenarioHeader.players[0].seaTransports = 1;
    Unit* u = Put(0, 0, EQ_INF, 4, 4);
    ASSERT_TRUE(EmbarkUnit(u, true));
    u->pathSlot = 200; // a stale slot from a file is not used as an index
    RebuildUnitGrid();
    gMoveMap[4][3].flags = MOVE_BLOCKED; // whatever map is in force, blocked is never points
    ASSERT_TRUE(DisembarkUnit(u, 3, 4, true, true));
    EXPECT_EQ(u->movePoints, 0);
    EXPECT_EQ(gMoveMap[4][3].groundPlayer, 0);
    EXPECT_EQ(gMoveMap[4][3].groundUnit, 0);
    EXPECT_EQ(gMoveMap[4][4].groundPlayer, NO_OCCUPANT);
    ASSERT_EQ(u->pathSlot, NO_PATH_SLOT);
    EXPECT_EQ(gPathLength[NO_PATH_SLOT], 1);
    EXPECT_EQ(gPathTable[NO_PATH_SLOT][0].col, 3);
    EXPECT_EQ(gPathTable[NO_PATH_SLOT][1].col, 4);
}

TEST_F(RulesWorld, LandingHexesFollowTheMovementCosts) {
    Terrain(4, 4, TERRAIN_PORT);
    Terrain(3, 4, TERRAIN_ESCARPMENT); // no ground mode may enter it
    Terrain(5, 4, TERRAIN_OCEAN);
    Unit* u = Put(0, 0, EQ_INF, 4, 4);
    EXPECT_TRUE(BaseMayEnter(u, 4, 4));
    EXPECT_FALSE(BaseMayEnter(u, 3, 4));
    EXPECT_FALSE(BaseMayEnter(u, 5, 4));
    gEquipTable[EQ_INF].moveMode = MOVE_MODE_AMPHIBIOUS;
    EXPECT_TRUE(BaseMayEnter(u, 5, 4)); // amphibious units may land from the sea
}

} // namespace
