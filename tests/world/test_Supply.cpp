// Supply: digging in, resupply and replacements.
#include "RulesWorld.h"

namespace {

// Checks how units dig in, refill and take replacements. GrowEntrenchment turns points into a
// level and keeps the rest, while a unit that has moved gains none. ComputeSupply and
// GetReplacementLimit report how much may be taken, CheckSupply and CheckReplacements whether it
// is allowed, and TakeReplacements changes the unit.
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
    // Sand cuts the 8 missing to a quarter, 2; on clear ground only the room left counts, 8 - 7 =
    // 1.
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
    // The tank stands exactly 2 hexes away and the unit's moved flag is still set, so the tank
    // alone makes the difference.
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
    // Five newcomers without experience would pull the average down to 50; 150 shows that these
    // bring their own.
    EXPECT_EQ(u->experience, 150);
    EXPECT_EQ(u->level, 1);
    EXPECT_EQ(u->replacementsTaken, 1);
    Unit* big = Put(0, 1, EQ_INF, 2, 2);
    big->maxStrength = 12;
    big->level = 1;
    big->strength = 11;
    EXPECT_FALSE(CheckReplacements(big));
    EXPECT_EQ(big->maxStrength, 12); // asking changes nothing
    // Unlike CheckReplacements, this call lowers maxStrength, from 12 to 11, so the order of these
    // checks matters.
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

} // namespace
