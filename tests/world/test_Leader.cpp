// Leaders: creation from the dice and which powers suit which units.
#include "RulesWorld.h"

namespace {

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
    gDiceIndex = DICE_RECORD_SIZE;                  // past the record every roll is constant: power 25, aircraft only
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

} // namespace
