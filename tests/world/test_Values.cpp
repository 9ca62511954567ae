// Effective values: the unit values after modifiers and the prestige formulas.
#include "RulesWorld.h"

namespace {

TEST_F(RulesWorld, EffectiveValuesAndFormulas) {
    Unit* u = Put(0, 0, EQ_INF, 1, 1);
    u->attachment1 = ATTACH_ANTITANK;
    u->attachment2 = ATTACH_AIR_DEFENSE;
    EXPECT_EQ(GetUnitHardAttack(u), 0);
    // The anti-tank attachment leaves a hard attack of 0 at 0, so the flag stays false as well.
    EXPECT_FALSE(gStatBoosted);
    EXPECT_EQ(GetUnitAirDefense(u), 2);
    EXPECT_TRUE(gStatBoosted);
    gEquipTable[EQ_INF].hardAttack = 3;
    // With a base of 3 the same attachments now give 7.
    EXPECT_EQ(GetUnitHardAttack(u), 7);

    gEquipTable[EQ_INF].move = 5;
    gLeaderTable[0][0] = Leader{LEADER_IN_USE, {}, 0, 22, 2};
    // Slots count from 1: slot 1 is entry 0 of the leader row.
    u->leaderSlot = 1;
    EXPECT_EQ(GetFullMovePoints(u), 7);
    Unit* heli = Put(1, 0, EQ_HELI, 2, 2);
    gScenarioHeader.airSupremacy = 50;
    EXPECT_EQ(GetFullMovePoints(heli), 5);

    gPrestige[0] = 59990;
    ChangePrestige(25, 0, false);
    // 59990 + 25 = 60015 is held at 60000.
    EXPECT_EQ(gPrestige[0], 60000);
    gPrestige[0] = 10;
    ChangePrestige(25, 0, true);
    // With true the 25 is taken away, and 10 - 25 stops at 0.
    EXPECT_EQ(gPrestige[0], 0);
}

} // namespace
