// Rules tests for support fire before an exchange and counter-battery fire after it.
#include "CombatWorld.h"

namespace {

struct SupportFire : CombatWorld {
    // Tank of player 0 at (4,4) attacking Infantry of player 1 at (4,5).
    Unit* a = nullptr;
    Unit* d = nullptr;
    void SetUp() override {
        CombatWorld::SetUp();
        a = Put(0, 0, EQ_TANK, 4, 4);
        d = Put(1, 0, EQ_INF, 4, 5);
        PlayDice({});
    }
    void Fill() {
        ASSERT_TRUE(FillCombatSlot(0, a));
        ASSERT_TRUE(FillCombatSlot(1, d));
    }
};

TEST_F(SupportFire, NearestArtilleryInRangeFires) {
    Unit* near = Put(1, 1, EQ_ART, 4, 6); // 2 from the attacker
    Unit* far = Put(1, 2, EQ_ART, 4, 7);  // 3 from the attacker
    PlayDice({20, 20, 20, 20, 20});
    Fill();
    ASSERT_TRUE(FireArtillerySupport(0, 1, false, false, false));
    EXPECT_TRUE(near->flags & UNIT_SUPPORT_FIRED);
    EXPECT_FALSE(far->flags & UNIT_SUPPORT_FIRED);
    EXPECT_EQ(near->ammo, 4);
    EXPECT_EQ(gDiceIndex, 10);                   // next to the defender: no halving
    EXPECT_EQ(gCombatSlots[0].unit.strength, 5); // losses applied to the attacker's copy only
    EXPECT_EQ(a->strength, 10);
    EXPECT_EQ(sWaits, 1);

    // Fired this turn: silent, unless its leader lets it fire again.
    Fill();
    far->status = UNIT_FREE;
    EXPECT_FALSE(FireArtillerySupport(0, 1, false, false, false));
    GiveLeader(near, 6);
    EXPECT_TRUE(FireArtillerySupport(0, 1, false, false, false));
}

TEST_F(SupportFire, TiesGoFirstForSupportAndLastForCounterBattery) {
    Unit* first = Put(1, 1, EQ_ART, 4, 6);
    Unit* second = Put(1, 2, EQ_ART, 6, 4);
    ASSERT_EQ(HexDistance(4, 4, 6, 4), 2);
    Fill();
    ASSERT_TRUE(FireArtillerySupport(0, 1, false, false, false));
    EXPECT_TRUE(first->flags & UNIT_SUPPORT_FIRED);
    EXPECT_FALSE(second->flags & UNIT_SUPPORT_FIRED);

    first->flags = second->flags = 0;
    a = Put(0, 0, EQ_ART, 4, 4);
    Fill();
    ASSERT_TRUE(FireCounterBattery(0, 1, false, false));
    EXPECT_FALSE(first->flags & UNIT_SUPPORT_FIRED);
    EXPECT_TRUE(second->flags & UNIT_SUPPORT_FIRED);
}

TEST_F(SupportFire, CounterBatteryRepeatsOnlyForMlrs) {
    Unit* gun = Put(1, 1, EQ_ART, 4, 6);
    gun->flags |= UNIT_SUPPORT_FIRED;
    a = Put(0, 0, EQ_ART, 4, 4);
    Fill();
    EXPECT_FALSE(FireCounterBattery(0, 1, false, false));
    gEquipTable[EQ_ART].equipFlags |= EQUIP_MLRS;
    EXPECT_TRUE(FireCounterBattery(0, 1, false, false));
    // Not after a tank's attack, nor in an ambush, nor against a leader with power 42.
    EXPECT_FALSE(FireCounterBattery(0, 1, false, true));
    GiveLeader(&gCombatSlots[0].unit, 42);
    EXPECT_FALSE(FireCounterBattery(0, 1, false, false));
    Unit* tank = Put(0, 1, EQ_TANK, 4, 3);
    ASSERT_TRUE(FillCombatSlot(0, tank));
    EXPECT_FALSE(FireCounterBattery(0, 1, false, false));
}

TEST_F(SupportFire, FlakAndAirDefenseAgainstAnAircraft) {
    a = Put(0, 0, EQ_BOMBER, 4, 4);
    gEquipTable[EQ_BOMBER].hardAttack = 0;
    gEquipTable[EQ_FLAK].targetType = TARGET_HARD; // the bomber has no attack against it
    Unit* flak = Put(1, 1, EQ_FLAK, 4, 6);
    Fill();
    EXPECT_FALSE(FireAntiAircraftSupport(0, 1, false)); // 2 away
    flak->col = 5;
    flak->row = 4;
    ASSERT_EQ(HexDistance(4, 4, 5, 4), 1);
    EXPECT_TRUE(FireAntiAircraftSupport(0, 1, false));
    gEquipTable[EQ_FLAK].targetType = TARGET_SOFT; // now the bomber could answer
    Fill();
    EXPECT_FALSE(FireAntiAircraftSupport(0, 1, false));

    flak->status = UNIT_FREE;
    Unit* ada = Put(1, 2, EQ_ADA, 4, 7); // in its own range, beyond the bomber's
    Fill();
    EXPECT_TRUE(FireAntiAircraftSupport(0, 1, false));
    ada->row = 3; // next to it: still no return fire at Air Defense
    Fill();
    EXPECT_TRUE(FireAntiAircraftSupport(0, 1, false));

    a = Put(0, 0, EQ_TANK, 4, 4); // no aircraft, no flak
    Fill();
    EXPECT_FALSE(FireAntiAircraftSupport(0, 1, false));
}

TEST_F(SupportFire, EveryCoverAircraftFiresOnce) {
    Unit* over = Put(1, 1, EQ_FIGHTER, 4, 5);
    Unit* beside = Put(1, 2, EQ_FIGHTER, 4, 6);
    Unit* away = Put(1, 3, EQ_FIGHTER, 4, 8);
    for (Unit* u : {over, beside, away})
        u->airMission = 6;
    gEquipTable[EQ_FIGHTER].softAttack = 0;
    gEquipTable[EQ_FIGHTER].hardAttack = 5;
    RebuildUnitGrid();
    Fill();
    ASSERT_TRUE(FireDefensiveAirSupport(0, 1, false, false));
    EXPECT_EQ(over->ammo, 4);
    EXPECT_EQ(beside->ammo, 4);
    EXPECT_EQ(away->ammo, 6);
    EXPECT_EQ(sWaits, 1);
}

TEST_F(SupportFire, LeaderSupportNeedsBothNeighbours) {
    Unit* helper = Put(1, 1, EQ_INF, 5, 4);
    GiveLeader(helper, 38);
    ASSERT_EQ(HexDistance(5, 4, 4, 4), 1);
    ASSERT_EQ(HexDistance(5, 4, 4, 5), 1);
    Fill();
    ASSERT_TRUE(FireLeaderSupport(0, 1, false, false, false));
    EXPECT_TRUE(helper->flags & UNIT_SUPPORT_FIRED);
    EXPECT_FALSE(FireLeaderSupport(0, 1, false, false, false));
}

TEST_F(SupportFire, FogPreviewIgnoresHiddenFirersExceptInTheOverrunPreview) {
    Unit* gun = Put(1, 1, EQ_ART, 4, 6);
    gun->spotted = 2;
    gFogOfWar = 1;
    Fill();
    EXPECT_FALSE(FireArtillerySupport(0, 1, true, false, false));
    EXPECT_EQ(gCombatSlots[0].unit.strength, 10);
    gOverrunPreview = 1;
    EXPECT_TRUE(FireArtillerySupport(0, 1, true, false, false));
    gOverrunPreview = 0;
    gun->spotted = 3;
    EXPECT_TRUE(FireArtillerySupport(0, 1, true, false, false));
    EXPECT_FALSE(gun->flags & UNIT_SUPPORT_FIRED); // a preview writes nothing back
    EXPECT_EQ(gDiceIndex, 0);
}

TEST_F(SupportFire, RefusedValuesFireNoVolley) {
    Unit* gun = Put(1, 1, EQ_ART, 4, 6);
    gun->flags |= UNIT_FIRED; // cannot fire as the one shooting
    Fill();
    gCombatSlots[2].attack = 50; // a stale value from an earlier firer
    EXPECT_FALSE(FireArtillerySupport(0, 1, false, false, false));
    EXPECT_EQ(gDiceIndex, 0);
    EXPECT_EQ(gun->ammo, 6);
    EXPECT_EQ(gCombatSlots[0].unit.strength, 10);
}

TEST_F(SupportFire, EntryTestsAndBadSlots) {
    Put(1, 1, EQ_ART, 4, 6);
    Fill();
    EXPECT_FALSE(FireArtillerySupport(0, 1, false, true, false)); // ambush
    EXPECT_FALSE(FireArtillerySupport(0, 2, false, false, false));
    EXPECT_FALSE(FireArtillerySupport(5, 1, false, false, false));
    EXPECT_FALSE(FireDefensiveAirSupport(-1, 1, false, false));
    d->col = 4;
    d->row = 7; // not next to the attacker
    Fill();
    EXPECT_FALSE(FireArtillerySupport(0, 1, false, false, false));
}

} // namespace
