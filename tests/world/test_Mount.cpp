// Mounts: embarking and landing of units that travel by sea.
#include "RulesWorld.h"

namespace {

TEST_F(RulesWorld, EmbarkDisembarkRoundTrip) {
    Terrain(4, 4, TERRAIN_PORT);
    for (int r = 0; r < 9; r++)
        Terrain(5, r, TERRAIN_OCEAN);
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

TEST_F(RulesWorld, LandingUpdatesTheOccupancyAndSetsAOneStepPath) {
    Terrain(4, 4, TERRAIN_PORT);
    for (int r = 0; r < 9; r++)
        Terrain(5, r, TERRAIN_OCEAN);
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
