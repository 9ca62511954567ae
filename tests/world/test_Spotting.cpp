// Spotting: what each side sees of the other, recon screening and the spotting range.
#include "RulesWorld.h"

namespace {

// Checks how spot values spread over the map, how they become a unit's spotted level, and how far
// a unit sees. SpotAround writes a value per hex and side, and GetSpottedLevel weighs the other
// side's value against cover, movement and fire. UpdateSpotting stores the level in the low four
// bits of the unit's spotted field.
TEST_F(RulesWorld, SpotAroundGivesSureValueNextToTheUnitAndClipsAtTheEdge) {
    SpotAround(3, 0, 0, 0, 2, nullptr, 1);
    EXPECT_EQ(gSpotMap[0][0].spot[0], SPOT_SURE);
    EXPECT_EQ(gSpotMap[1][0].spot[0], SPOT_SURE);
    // The values fit weight x (range - distance + 1) plus the last argument: 2 x (3 - 2 + 1) + 1 =
    // 5 here, and 3 at distance 3.
    EXPECT_EQ(gSpotMap[2][0].spot[0], 1 + 2 * 2);
    EXPECT_EQ(gSpotMap[0][3].spot[0], 1 + 2 * 1);
    SpotAround(2, 5, 5, 1, 10, nullptr, 0); // weight 10 counts 2 and never gives the sure value
    EXPECT_EQ(gSpotMap[5][5].spot[1], 6);
}

TEST_F(RulesWorld, SpottedLevelTable) {
    struct Case {
        int enemy;
        int terrain;
        bool moved, fired;
        int expected;
    };
    // Enemy value 0 gives level 0 although x = 8 earns level 1 in the forest row: an unspotted hex
    // stays hidden.
    const Case cases[] = {
        {SPOT_SURE, TERRAIN_CLEAR, false, false, 4}, // adjacent: no concealment left
        {2, TERRAIN_CLEAR, false, false, 2},         // x = 8 - 2 = 6
        {4, TERRAIN_CLEAR, false, false, 3},         // x = 4
        {2, TERRAIN_FOREST, false, false, 1},        // cover 12 - 2 - 2 = 8
        {2, TERRAIN_CLEAR, true, false, 3},          {2, TERRAIN_CLEAR, false, true, 4},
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
    // With unit 1 of player 1 as the screen, the infantry drops to level 0, though a spot value of
    // 4 already gave 3 in the table above.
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
    // Rain and the same-day turn are still set, yet true gives the full 4.
    EXPECT_EQ(GetSpottingRange(u, true), 4);
}

} // namespace
