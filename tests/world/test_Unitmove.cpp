// Move maps on small map fixtures: costs, zones of control, hidden enemies, path ties and MoveUnit.
#include "WorldFixture.h"
#include "world/Scenario.h"
#include "world/Unitmove.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/State.h"
#include "world/Scenario.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {

// Indexes into gEquipTable. They must stay below the gEquipCount of 10 that Equip sets, and entry
// 0 stays empty.
constexpr uint16_t TANK = 1, LIGHT_INF = 2, BATTLESHIP = 3, FIGHTER = 4, ENGINEER = 5;

std::vector<PathStep> gTrack;
// Stands in for the buildMoveTrack hook and copies the path before anything can overwrite its
// slot. gPathLength counts steps, so a path has one entry more than its length: 2 steps are 3
// hexes.
void RecordTrack(int player, int unitIx, int track) {
    const Unit* u = GetUnitPtr(player, unitIx);
    gTrack.assign(gPathTable[u->pathSlot], gPathTable[u->pathSlot] + gPathLength[u->pathSlot] + 1);
    EXPECT_EQ(track, u->pathSlot);
}
// Always hands out slot 3, so a test can tell a slot given by the hook from NO_PATH_SLOT.
int Track3() { return 3; }

// The code under test works on global tables, so SetUp clears them and builds a small world:
// players 0 and 1 on opposite sides, five kinds of equipment and a 9 by 9 Clear map. Tests then
// change terrain, add units and call FillMoveMaps before they read the move map.
struct MoveTest : ::testing::Test {
    void SetUp() override {
        memset(gUnitTable, 0, sizeof gUnitTable);
        memset(gEquipTable, 0, sizeof gEquipTable);
        memset(gPlayerTable, 0, sizeof gPlayerTable);
        memset(&gMap, 0, sizeof gMap);
        ResetWorldHooks();
        SetShadingHook(ShadeMoveRangeHook);
        gFogOfWar = 0;
        gGroundCondition = 0;
        gCurrentPlayer = 0;
        gSelectedUnit = -1;
        gTrack.clear();
        gPlayerTable[0].playing = gPlayerTable[1].playing = 1;
        // Player 0 keeps side 0 from the memset, which makes the two players enemies.
        gPlayerTable[1].side = 1;
        Equip(TANK, CLASS_TANK, MOVE_MODE_TRACK, 0);
        Equip(LIGHT_INF, CLASS_INFANTRY, MOVE_MODE_LEG, EQUIP_LIGHT_INFANTRY);
        Equip(BATTLESHIP, CLASS_BATTLESHIP, MOVE_MODE_DEEP_NAVAL, 0);
        Equip(FIGHTER, CLASS_FIGHTER, MOVE_MODE_AIR, 0);
        // Equip does not set the medium, so the fighter gets its own here and the others keep 0.
        gEquipTable[FIGHTER].medium = MEDIUM_AIR;
        Equip(ENGINEER, CLASS_INFANTRY, MOVE_MODE_LEG, EQUIP_ENGINEER_2);
        Map(9, 9, TERRAIN_CLEAR);
    }
    static void Equip(uint16_t i, uint8_t cls, uint8_t mode, uint32_t flags) {
        gEquipTable[i].equipClass = cls;
        gEquipTable[i].moveMode = mode;
        gEquipTable[i].equipFlags = EQUIP_DEFINED | flags;
        gEquipCount = 10;
    }
    static void Map(int w, int h, int terrain) {
        gMap.width = int16_t(w);
        gMap.height = int16_t(h);
        // Terrain is written to the whole cell array, also beyond width and height. Roads are left
        // alone, so a test that lays them has to clear the cells itself.
        for (auto& row : gMap.cells)
            for (auto& c : row)
                c.terrain = uint16_t(terrain);
    }
    // Takes column then row, while the array is indexed row first.
    static void Set(int c, int r, int terrain) { gMap.cells[r][c].terrain = uint16_t(terrain); }
    // A row-4 corridor of Clear through Ocean.
    static void Corridor() {
        // For a land unit the Ocean on both sides leaves a single route, so the points left at
        // (6,4) show what crossing (5,4) cost.
        Map(11, 9, TERRAIN_OCEAN);
        for (int c = 1; c < 10; c++)
            Set(c, 4, TERRAIN_CLEAR);
    }
    // The unit is free to move, with neither UNIT_MOVED nor UNIT_ACTED set, and spotted well
    // enough to be seen under fog. Tests lower spotted to hide it. Only the record is written; the
    // grid learns of the unit at the next fill or RebuildUnitGrid.
    static Unit* Add(int player, int ix, uint16_t equip, int col, int row, int mp = 6) {
        Unit* u = FillUnitRecord(player, ix, equip);
        u->status = UNIT_ON_MAP;
        u->col = int16_t(col);
        u->row = int16_t(row);
        u->movePoints = uint8_t(mp);
        u->flags = UNIT_MAY_MOVE;
        u->spotted = 4;
        u->pathSlot = NO_PATH_SLOT;
        return u;
    }
};

TEST_F(MoveTest, CostTableClampsItsIndexes) {
    EXPECT_EQ(GetMoveCost(TERRAIN_MOUNTAIN, MOVE_MODE_TRACK, 1), 255);
    // 255 means the hex cannot be entered at all. 254 means it can be entered only as the first
    // step, and takes all the points.
    EXPECT_EQ(GetMoveCost(TERRAIN_FOREST, MOVE_MODE_WHEELED, 1), 254);
    EXPECT_EQ(GetMoveCost(ROAD_COST_ROW, MOVE_MODE_WHEELED, 1), 2);
    EXPECT_EQ(GetMoveCost(TERRAIN_FOREST, 12, 0), GetMoveCost(TERRAIN_FOREST, 0, 0));            // mode 12 as 0
    EXPECT_EQ(GetMoveCost(400, MOVE_MODE_GUN, 0), GetMoveCost(TERRAIN_CLEAR, MOVE_MODE_GUN, 0)); // as Clear
    // The third index is brought into range too: 7 reads the same entry as 1.
    EXPECT_EQ(GetMoveCost(TERRAIN_SWAMP, MOVE_MODE_TRACK, 7), GetMoveCost(TERRAIN_SWAMP, MOVE_MODE_TRACK, 1));
}

TEST_F(MoveTest, ClearReachIsDistanceInsideTheEdgeRing) {
    Unit* u = Add(0, 0, TANK, 4, 4, 3);
    FillMoveMaps(u, 255, 255);
    for (int r = 0; r < 9; r++)
        for (int c = 0; c < 9; c++) {
            int d = HexDistance(4, 4, c, r);
            bool edge = c == 0 || r == 0 || c == 8 || r == 8;
            // On Clear ground each step costs 1, so with 3 points a hex 2 steps away keeps 1 and
            // the start keeps all 3.
            EXPECT_EQ(GetMoveMapMP(c, r), edge || d > 3 ? 255 : 3 - d) << c << "," << r;
        }
    EXPECT_EQ(GetMoveMapMP(-1, 4), 255);
    // Row 9 is the first one past a map of height 9. Positions off the map read as unreachable.
    EXPECT_EQ(GetMoveMapMP(4, 9), 255);
}

TEST_F(MoveTest, TerrainAndRoadCosts) {
    struct Case {
        const char* name;
        int terrain;
        bool road;
        int mp;
        // The two values tell a dear hex from a closed one. Forest with 4 points leaves 4 - 3 = 1
        // on the first hex, too little for the second, which is then 255.
        int expectNext, expectBeyond; // MP at (5,4) and at (6,4)
    } cases[] = {
        {"forest costs 3", TERRAIN_FOREST, false, 4, 1, 255},
        {"forest with all points as first step", TERRAIN_FOREST, false, 1, 0, 255},
        {"road over forest costs 1", TERRAIN_FOREST, true, 4, 3, 2},
        {"jungle only as first step", TERRAIN_JUNGLE, false, 4, 0, 255},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Corridor();
        Set(5, 4, k.terrain);
        Set(6, 4, k.terrain);
        if (k.road) {
            // A road step is read from the hex being left: (6,4) has no road bit of its own and is
            // still entered for 1 point.
            gMap.cells[4][4].roads = 1 << DIR_SE; // (4,4) even column: SE is (5,4)
            gMap.cells[4][5].roads = 1 << DIR_NE; // (5,4) odd column: NE is (6,4)
        }
        memset(gUnitTable, 0, sizeof gUnitTable);
        Unit* u = Add(0, 0, TANK, 4, 4, k.mp);
        FillMoveMaps(u, 255, 255);
        EXPECT_EQ(GetMoveMapMP(5, 4), k.expectNext);
        EXPECT_EQ(GetMoveMapMP(6, 4), k.expectBeyond);
        // Corridor rewrites terrain only, so without this the roads of one case would carry over
        // into the next.
        memset(gMap.cells, 0, sizeof gMap.cells);
    }
    // Jungle later in the move: not enterable once points are spent.
    Corridor();
    // One point has gone on (5,4) by then, so the rule that lets a first step take all the points
    // no longer helps, though 5 are left.
    Set(6, 4, TERRAIN_JUNGLE);
    FillMoveMaps(Add(0, 0, TANK, 4, 4, 6), 255, 255);
    EXPECT_EQ(GetMoveMapMP(5, 4), 5);
    EXPECT_EQ(GetMoveMapMP(6, 4), 255);
}

TEST_F(MoveTest, BridgingEngineerOnARiverGivesARoadStep) {
    Corridor();
    Set(5, 4, TERRAIN_RIVER);
    Unit* u = Add(0, 0, TANK, 4, 4, 6);
    FillMoveMaps(u, 255, 255);
    EXPECT_EQ(GetMoveMapMP(5, 4), 0); // river 254 as the first step
    Add(0, 1, ENGINEER, 5, 4);
    FillMoveMaps(u, 255, 255);
    EXPECT_EQ(GetMoveMapMP(5, 4), 255); // the engineer's hex is a friend: passed, not ended on
    EXPECT_EQ(GetMoveMapMP(6, 4), 4);   // road step 1 across, then Clear 1
    // Gone again, the river is a river again on the next fill.
    GetUnitPtr(0, 1)->status = UNIT_FREE;
    // The map does not follow changes to unit records, so it has to be filled again after the
    // engineer leaves.
    FillMoveMaps(u, 255, 255);
    EXPECT_EQ(GetMoveMapMP(5, 4), 0);
    EXPECT_EQ(GetMoveMapMP(6, 4), 255);
}

TEST_F(MoveTest, AUnitOnTheOuterRingMovesInwardOnly) {
    Unit* u = Add(0, 0, TANK, 0, 4, 3);
    FillMoveMaps(u, 255, 255);
    EXPECT_EQ(GetMoveMapMP(0, 4), 3);
    EXPECT_EQ(GetMoveMapMP(1, 3), 2); // column 0 is even: its east neighbours are rows 3 and 4
    EXPECT_EQ(GetMoveMapMP(1, 4), 2);
    EXPECT_EQ(GetMoveMapMP(2, 4), 1);
    // (0,3) and (0,5) are just one step away with 3 points in hand, yet closed: a unit may leave
    // the outer ring but not walk along it.
    EXPECT_EQ(GetMoveMapMP(0, 3), 255);
    EXPECT_EQ(GetMoveMapMP(0, 5), 255);
}

TEST_F(MoveTest, ZonesOfControl) {
    struct Case {
        const char* name;
        uint16_t mover;
        bool fog;
        int expect54, expect64;
    } cases[] = {
        {"spotted zone stops the move", TANK, false, 5, 255},
        {"light infantry passes", LIGHT_INF, false, 5, 4},
        {"hidden zone is not known", TANK, true, 5, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        memset(gUnitTable, 0, sizeof gUnitTable);
        Corridor();
        // Fog decides whether spotted matters at all. With fog off the enemy is known even at
        // spotted 0, and its zone stops the tank.
        gFogOfWar = k.fog;
        Unit* e = Add(1, 0, TANK, 5, 5); // on the Ocean beside the corridor: its zone covers (5,4)
        e->spotted = 0;
        Unit* u = Add(0, 0, k.mover, 4, 4, 6);
        FillMoveMaps(u, 255, 255);
        // A zone hex can be entered at the normal cost, 6 - 1 = 5. What it forbids is going on
        // from there.
        EXPECT_EQ(GetMoveMapMP(5, 4), k.expect54);
        EXPECT_EQ(GetMoveMapMP(6, 4), k.expect64);
        // Left out, the enemy has no zone.
        FillMoveMaps(u, 1, 0);
        EXPECT_EQ(GetMoveMapMP(6, 4), 4);
    }
}

TEST_F(MoveTest, MovedUnitReachesNothing) {
    Unit* u = Add(0, 0, TANK, 4, 4, 6);
    // The first two values keep UNIT_MAY_MOVE, so the other flag alone must block the move. The
    // third has no permission to move at all.
    for (uint32_t f : {UNIT_MOVED | UNIT_MAY_MOVE, UNIT_ACTED | UNIT_MAY_MOVE, 0u}) {
        u->flags = f;
        FillMoveMaps(u, 255, 255);
        for (int r = 0; r < 9; r++)
            for (int c = 0; c < 9; c++) {
                // The loop includes the unit's own hex, which also reads 255 here. ASSERT stops at
                // the first wrong hex instead of reporting up to 81 of them.
                ASSERT_EQ(GetMoveMapMP(c, r), 255) << f << " " << c << "," << r;
            }
    }
}

TEST_F(MoveTest, BattleshipKeepsOffLandAndFriendlyShips) {
    Map(13, 13, TERRAIN_OCEAN);
    Set(6, 2, TERRAIN_CLEAR);
    Unit* ship = Add(0, 0, BATTLESHIP, 6, 6, 8);
    FillMoveMaps(ship, 255, 255);
    EXPECT_EQ(GetMoveMapMP(6, 3), 255); // next to land
    EXPECT_EQ(GetMoveMapMP(6, 4), 6);
    EXPECT_EQ(GetMoveMapMP(1, 6), 255); // next to the edge ring
    // One hex further in than the closed one, 4 steps from the ship: 8 - 4 = 4.
    EXPECT_EQ(GetMoveMapMP(2, 6), 4);
    Add(0, 1, BATTLESHIP, 9, 6);
    FillMoveMaps(ship, 255, 255);
    EXPECT_EQ(GetMoveMapMP(9, 5), 255); // the friend's neighbour may be passed, not ended on
    // Three steps from (6,6) and not next to the friend, so the ship may end there with 8 - 3 = 5.
    EXPECT_EQ(GetMoveMapMP(9, 4), 5);
}

TEST_F(MoveTest, AirUnitIgnoresTerrainAndGroundZones) {
    Map(9, 9, TERRAIN_MOUNTAIN);
    Add(1, 0, TANK, 4, 3);
    Unit* f = Add(0, 0, FIGHTER, 4, 6, 5);
    FillMoveMaps(f, 255, 255);
    // The straight way north runs through the ground enemy's zone and hex over Mountain, and still
    // costs 1 a hex: 5 - 4 = 1.
    EXPECT_EQ(GetMoveMapMP(4, 2), 5 - HexDistance(4, 6, 4, 2));
    EXPECT_EQ(GetMoveMapMP(4, 3), 2); // a ground enemy's hex is free to the air layer
}

TEST_F(MoveTest, QueuePopsLargestThenOldestAndDropsWhenFull) {
    FillMoveMaps(nullptr, 255, 255);
    int c, r, mp;
    // Empties the queue, since entries left by an earlier fill would mix with the four pushed
    // below.
    while (PopMoveQueue(&c, &r, &mp)) {}
    PushMoveQueue(1, 0, 3);
    PushMoveQueue(2, 0, 5);
    PushMoveQueue(3, 0, 3);
    PushMoveQueue(4, 0, 1);
    int order[4];
    for (int& o : order) {
        ASSERT_TRUE(PopMoveQueue(&c, &r, &mp));
        o = c;
    }
    EXPECT_EQ(order[0], 2);
    EXPECT_EQ(order[1], 1); // the older of the two 3s
    EXPECT_EQ(order[2], 3);
    EXPECT_EQ(order[3], 4);
    EXPECT_FALSE(PopMoveQueue(&c, &r, &mp));
    // Pushes five entries too many. The surplus is dropped, so the count stops at MOVE_QUEUE_SIZE.
    for (int i = 0; i < MOVE_QUEUE_SIZE + 5; i++)
        PushMoveQueue(0, 0, i % 7);
    EXPECT_EQ(GetMoveQueueCount(), MOVE_QUEUE_SIZE);
    // The queue is global, so it is left empty for whatever runs next.
    while (PopMoveQueue(&c, &r, &mp)) {}
}

TEST_F(MoveTest, PathTieGoesToTheNeighbourNearestTheStart) {
    struct Case {
        int sc, sr, dc, dr, stepC, stepR;
    } cases[] = {
        {2, 4, 4, 4, 3, 4}, // via (3,3) or (3,4): (3,4) is nearer in |dcol| + |drow|
        {4, 4, 2, 4, 3, 4},
        {3, 4, 5, 4, 4, 4}, // odd start: via (4,4) or (4,5)
    };
    for (const Case& k : cases) {
        memset(gUnitTable, 0, sizeof gUnitTable);
        Unit* u = Add(0, 0, TANK, k.sc, k.sr, 4);
        FillMoveMaps(u, 255, 255);
        // The destination comes first, then the start. The path follows the points left in the map
        // just filled for this unit.
        ASSERT_EQ(GetUnitPath(k.dc, k.dr, k.sc, k.sr, u, false), PATH_FULL);
        // A unit without a slot of its own has its path in the NO_PATH_SLOT entry. The path is
        // stored backwards: p[0] is the destination and p[2], at the path length, is the start.
        const PathStep* p = gPathTable[NO_PATH_SLOT];
        ASSERT_EQ(gPathLength[NO_PATH_SLOT], 2);
        EXPECT_EQ(p[0].col, k.dc);
        EXPECT_EQ(p[1].col, k.stepC);
        EXPECT_EQ(p[1].row, k.stepR);
        EXPECT_EQ(p[2].col, k.sc);
        EXPECT_EQ(p[2].row, k.sr);
    }
}

TEST_F(MoveTest, HiddenEnemiesCutTheMove) {
    struct Case {
        const char* name;
        uint16_t mover;
        int enemyCol, enemyRow;
        int result, endCol;
        bool ambush;
    } cases[] = {
        {"hidden zone", TANK, 5, 5, PATH_HIDDEN_ZONE, 5, false},
        {"hidden enemy behind its zone", TANK, 6, 4, PATH_HIDDEN_ENEMY, 5, true},
        {"light infantry stops in front of the enemy", LIGHT_INF, 6, 4, PATH_HIDDEN_ENEMY, 5, true},
        {"no enemy", TANK, 1, 1, PATH_FULL, 7, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        memset(gUnitTable, 0, sizeof gUnitTable);
        Corridor();
        gFogOfWar = 1;
        // Index 7 rather than 0, so that gAmbush.unitIx below cannot match a field that was merely
        // cleared.
        Unit* e = Add(1, 7, TANK, k.enemyCol, k.enemyRow);
        // With fog on, 1 is too low to be seen. The fill therefore plans a way to (7,4) as if the
        // corridor were free, and the enemy is met only in MoveUnit.
        e->spotted = 1;
        Unit* u = Add(0, 0, k.mover, 2, 4, 8);
        // Starts above 0 so that the check for 0 after the move proves something.
        u->entrenchment = 2;
        FillMoveMaps(u, 255, 255);
        gHooks.findFreeTrack = Track3;
        gHooks.buildMoveTrack = RecordTrack;
        // A move that is cut short still returns true; how far the unit got must be read from its
        // position.
        EXPECT_TRUE(MoveUnit(0, 0, 7, 4, {.animate = true}));
        EXPECT_EQ(u->col, k.endCol);
        EXPECT_EQ(u->row, 4);
        EXPECT_EQ(u->pathSlot, 3);
        EXPECT_EQ(u->entrenchment, 0);
        ASSERT_FALSE(gTrack.empty());
        EXPECT_EQ(gTrack.front().col, k.endCol); // the track ends at the cut point
        EXPECT_EQ(gTrack.back().col, 2);
        // The track holds only the steps really taken: a move cut at column 5 has 5 - 2 = 3 steps.
        EXPECT_EQ(int(gTrack.size()) - 1, k.endCol - 2);
        // An ambush is recorded only when the hidden enemy stands on the path itself. Being
        // stopped by a hidden zone alone leaves the flag at 0.
        EXPECT_EQ(gAmbush.flag, k.ambush ? 1 : 0);
        if (k.ambush) {
            EXPECT_EQ(gAmbush.player, 1);
            EXPECT_EQ(gAmbush.unitIx, 7);
        }
        EXPECT_EQ(gAirMoveStopped, 0);
    }
}

TEST_F(MoveTest, MoveUnitRefusesBadInputAndKeepsThePosition) {
    Unit* u = Add(0, 0, TANK, 4, 4, 3);
    FillMoveMaps(u, 255, 255);
    EXPECT_FALSE(MoveUnit(4, 0, 5, 4, {.animate = true, .report = true}));
    EXPECT_FALSE(MoveUnit(0, 100, 5, 4, {.animate = true, .report = true}));
    // A direct move skips the path search, so the map bounds have to be checked on that way as
    // well.
    EXPECT_FALSE(MoveUnit(0, 0, -3, 4, {.direct = true, .animate = true, .report = true})); // direct, off the map
    EXPECT_FALSE(MoveUnit(0, 0, 4, -1, {.animate = true, .report = true}));
    EXPECT_FALSE(MoveUnit(0, 0, 7, 7, {.animate = true})); // out of reach
    EXPECT_EQ(GetUnitPath(-1, 2, 4, 4, u, false), PATH_NONE);
    EXPECT_EQ(u->col, 4);
    EXPECT_EQ(u->row, 4);
    gUnitTable[0][1].status = UNIT_OFF_MAP;
    EXPECT_FALSE(MoveUnit(0, 1, 5, 4, {.animate = true}));
    // Direct: one step, no path search.
    EXPECT_FALSE(MoveUnit(0, 0, 6, 6, {.direct = true}));
    // The direct move returned false and yet the unit stands on its new hex, so false does not
    // mean that the unit stayed.
    EXPECT_EQ(u->col, 6);
    // (6,6) is more than one hex from (4,4), but a direct move is stored as a single step, with
    // the start in entry 1.
    EXPECT_EQ(gPathLength[NO_PATH_SLOT], 1);
    EXPECT_EQ(gPathTable[NO_PATH_SLOT][1].col, 4);
}

TEST_F(MoveTest, HugeMovePointsStayInsideThePathTable) {
    Map(45, 40, TERRAIN_CLEAR);
    Unit* u = Add(0, 0, TANK, 1, 1, 254);
    FillMoveMaps(u, 255, 255);
    // 254 points are cut down to MAX_MOVE_POINTS, which bounds the length of a path.
    EXPECT_EQ(gUnmovedMP, MAX_MOVE_POINTS);
    EXPECT_EQ(GetMoveMapMP(43, 1), MAX_MOVE_POINTS - 42);
    MoveUnit(0, 0, 43, 20, {});
    EXPECT_EQ(u->col, 43);
    EXPECT_EQ(u->row, 20);
    // Going 42 columns east can also bring the unit up to 21 rows south, so the 19 rows from 1 to
    // 20 cost nothing extra and the path has 42 steps.
    EXPECT_EQ(gPathLength[NO_PATH_SLOT], 42);
    // A stale map (its chain leads nowhere near this start) gives no path, not a long one.
    Unit* v = Add(0, 1, TANK, 20, 20, 5);
    // The map still belongs to the first tank. A unit needs its own FillMoveMaps before its path
    // is asked for.
    EXPECT_EQ(GetUnitPath(30, 30, v->col, v->row, v, false), PATH_NONE);
}

TEST_F(MoveTest, OccupancyAndHexLookUp) {
    Unit* g = Add(0, 0, TANK, 4, 4);
    Unit* a = Add(1, 2, FIGHTER, 4, 4);
    Unit* other = Add(1, 3, TANK, 6, 4);
    other->spotted = 1;
    // Add writes only unit records, so the grid has to be built before a hex can be looked up.
    RebuildUnitGrid();
    // A cell keeps ground and air occupants apart, each as a player and a unit index, so both
    // units on (4,4) are found.
    EXPECT_EQ(gMoveMap[4][4].groundPlayer, 0);
    EXPECT_EQ(gMoveMap[4][4].airUnit, 2);
    struct Case {
        const char* name;
        int col;
        uint8_t airLayer, fog;
        bool follow, hidden;
        int selected;
        const Unit* expect;
    } cases[] = {
        {"ground layer shown", 4, 0, 0, false, false, -1, g},
        {"air layer shown", 4, 1, 0, false, false, -1, a},
        {"own hex gives the other layer", 4, 0, 0, true, false, 0, a},
        {"hidden enemy excluded", 6, 0, 1, false, false, -1, nullptr},
        {"hidden enemy included", 6, 0, 1, false, true, -1, other},
        {"empty layer falls to the other", 6, 1, 0, false, false, -1, other},
        {"off the grid", 50, 0, 0, false, false, -1, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        gAirLayer = k.airLayer;
        gFogOfWar = k.fog;
        // Seen from side 0, player 1's units are the ones fog can hide.
        gViewSide = 0;
        gSelectedUnit = int16_t(k.selected);
        // Starting from -1 makes a result that was never written differ from the expected player
        // and index.
        int p = -1, i = -1;
        bool found = GetUnitAtHex(k.col, 4, k.follow, k.hidden, &p, &i);
        EXPECT_EQ(found, k.expect != nullptr);
        if (k.expect) {
            EXPECT_EQ(p, k.expect->player);
            EXPECT_EQ(i, k.expect->unitIx);
        }
    }
    // This reads what the last row left behind: a look off the grid clears the pointer. A row
    // added after that one would change what is checked here.
    EXPECT_EQ(gHexGroundUnit, nullptr);
    int p, i;
    GetUnitAtHex(4, 4, false, true, &p, &i);
    // The look-up fills both pointers, whichever layer it answers with.
    EXPECT_EQ(gHexGroundUnit, g);
    EXPECT_EQ(gHexAirUnit, a);
    // SetUp does not reset gAirLayer, so a value left here would reach the tests that follow.
    gAirLayer = 0;
    gFogOfWar = 0;
    EXPECT_EQ(gShadingHook, &ShadeMoveRangeHook);
}

} // namespace
