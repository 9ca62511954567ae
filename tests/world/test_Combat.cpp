// Rules tests for combat slots, fire rules, combat values, volleys, losses and experience.
#include "CombatWorld.h"
#include <functional>
#include <vector>

namespace {

// Ten rolls serve one volley of a unit at full strength 10. They include a natural 20 and a
// natural 1, and values just around 15, so small shifts of the difference change the number of
// kills.
const std::initializer_list<int> SAMPLE_DICE = {20, 1, 15, 14, 11, 10, 2, 19, 5, 13};

struct Combat : CombatWorld {
    // Tank of player 0 at (2,2) attacking Infantry of player 1 at (2,3).
    Unit* a = nullptr;
    Unit* d = nullptr;
    // Several tests call this again halfway or once per table row to get fresh units, weather and
    // equipment values. The base class must run first, as the two units are placed into the world
    // it prepares.
    void SetUp() override {
        CombatWorld::SetUp();
        a = Put(0, 0, EQ_TANK, 2, 2);
        d = Put(1, 0, EQ_INF, 2, 3);
    }
    // Slot 0 is the attacker and slot 1 the defender. A slot works on a copy of its unit, so
    // changes to strength, level or leader must be made before this call. A failed ASSERT here
    // leaves only the helper, and the test goes on.
    void Fill() {
        ASSERT_TRUE(FillCombatSlot(0, a));
        ASSERT_TRUE(FillCombatSlot(1, d));
    }
    // A volley of slot f at slot t with given values, the sample dice played back.
    void Volley(int f, int t, int attack, int defence, bool ground = false) {
        // The volley reads the firer's attack and the target's defence. Setting them by hand
        // leaves ComputeCombatValues out, so the difference is exactly attack - defence before
        // leaders and compression.
        gCombatSlots[f].attack = uint16_t(attack);
        gCombatSlots[t].defence = uint16_t(defence);
        PlayDice(SAMPLE_DICE);
        ASSERT_TRUE(FireVolley(f, t, 1, ground, false));
    }
};

// The kills fit a hit on 15 or more in ten shots. At difference 0 six of twenty faces reach it,
// 0.3 * 10 = 3; at -3 three faces do, and 1.5 rounds up to 2. At -10 the natural 20 still counts,
// 0.5 rounded to 1.
TEST_F(Combat, ExpectedResultTable) {
    struct Row {
        int difference, kills, suppression;
    } rows[] = {
        {0, 3, 7}, {-10, 1, 1}, {-6, 1, 4}, {-3, 2, 6}, {14, 10, 10}, {6, 6, 10},
    };
    for (const Row& r : rows) {
        // Starting at -1, which isn't a possible result, shows up an output that was left
        // unwritten.
        int k = -1, s = -1;
        ExpectedVolleyResult(15, r.difference, 10, &k, &s);
        EXPECT_EQ(k, r.kills) << r.difference;
        EXPECT_EQ(s, r.suppression) << r.difference;
    }
}

TEST_F(Combat, SampleDiceGiveKillsAndHalvedSuppression) {
    Fill();
    Volley(0, 1, 10, 10);
    EXPECT_EQ(gCombatSlots[1].kills, 3);
    EXPECT_EQ(gCombatSlots[1].suppression, 4); // 9 halved
    // Ten shots take one roll each. The volley also costs 2 points of ammunition, 6 down to 4,
    // however many shots it had.
    EXPECT_EQ(gDiceIndex, 10);
    EXPECT_EQ(sFireSound, 2007);
    EXPECT_EQ(gCombatSlots[0].unit.ammo, 4);
    EXPECT_TRUE(gCombatSlots[0].unit.flags & UNIT_FIRED_THIS_TURN);
    EXPECT_EQ(a->ammo, 6); // only the copy changes
}

TEST_F(Combat, DifferenceShiftsAllButNaturalRolls) {
    Fill();
    // With 3 over, the rolls 14 and 13 become 17 and 16 and join 20, 19 and 15, giving five kills.
    // 11 reaches 14 and just misses.
    Volley(0, 1, 13, 10);
    EXPECT_EQ(gCombatSlots[1].kills, 5);
    EXPECT_EQ(gCombatSlots[1].suppression, 4);
}

TEST_F(Combat, LargeDifferenceIsCompressed) {
    Fill();
    gCombatSlots[0].attack = 19; // 9 over, counts as 6
    gCombatSlots[1].defence = 10;
    // The last argument asks for the expected result, so no dice are needed. At 6 over, twelve of
    // twenty faces hit, 0.6 * 10 = 6 kills, and the expected suppression of 10 is halved to 5.
    ASSERT_TRUE(FireVolley(0, 1, 1, false, true));
    EXPECT_EQ(gCombatSlots[1].kills, 6);
    EXPECT_EQ(gCombatSlots[1].suppression, 5);
}

TEST_F(Combat, LeaderPowersOnTheVolley) {
    GiveLeader(a, 16); // more suppression
    Fill();
    Volley(0, 1, 10, 10);
    EXPECT_EQ(gCombatSlots[1].suppression, 6);

    // The fixture is set up again so that the first leader is gone. Here 12 - 10 - 2 = 0 gives the
    // three kills of an even fight; with the difference at 2 the rolls 14 and 13 would hit as well
    // and make five.
    SetUp();
    GiveLeader(d, 13); // target: difference - 2
    Fill();
    Volley(0, 1, 12, 10);
    EXPECT_EQ(gCombatSlots[1].kills, 3);

    SetUp();
    GiveLeader(a, 27); // firer: difference + 2
    Fill();
    // 8 - 10 + 2 = 0, again the even fight. Without the leader the 15 would fall to 13 and leave
    // two kills.
    Volley(0, 1, 8, 10);
    EXPECT_EQ(gCombatSlots[1].kills, 3);
}

TEST_F(Combat, ClampedDiceMeetTheExpectation) {
    Fill();
    // With this switch on, the attacker never does worse than the expectation. Ten rolls of 1
    // would give no kill at all, and ten rolls of 20 in the reply would wipe him out; both end at
    // 3.
    gAttackerClampsDice = 1;
    gCombatSlots[0].attack = 10;
    gCombatSlots[1].defence = 10;
    PlayDice({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    ASSERT_TRUE(FireVolley(0, 1, 1, false, false));
    EXPECT_EQ(gCombatSlots[1].kills, 3);       // raised to the expected 3
    EXPECT_EQ(gCombatSlots[1].suppression, 3); // expected 7, halved

    gCombatSlots[1].attack = 10;
    gCombatSlots[0].defence = 10;
    PlayDice({20, 20, 20, 20, 20, 20, 20, 20, 20, 20});
    ASSERT_TRUE(FireVolley(1, 0, 1, false, false));
    EXPECT_EQ(gCombatSlots[0].kills, 3); // lowered against the attacker
    EXPECT_EQ(gCombatSlots[0].suppression, 3);
}

TEST_F(Combat, ReconDefenderTradesKillsForSuppression) {
    d = Put(1, 0, EQ_RECON, 2, 3);
    Fill();
    // The fourth argument of the helper marks ground fire. Compared with the infantry target, one
    // of the three kills becomes suppression: 9 + 1 = 10, halved to 5.
    Volley(0, 1, 10, 10, true);
    EXPECT_EQ(gCombatSlots[1].kills, 2);
    EXPECT_EQ(gCombatSlots[1].suppression, 5);
}

TEST_F(Combat, KillsAreCappedAndTheKillCountedOnce) {
    d->strength = 2;
    Fill();
    // Three rolls hit, but just two strength points are there to lose. The kills stay in the slot
    // until the losses are applied, so the second volley finds nothing left to kill and must not
    // count the destroyed unit again.
    Volley(0, 1, 10, 10);
    EXPECT_EQ(gCombatSlots[1].kills, 2);
    EXPECT_EQ(gCombatSlots[0].unit.kills[3], 1); // Infantry group
    Volley(0, 1, 10, 10);
    EXPECT_EQ(gCombatSlots[1].kills, 2);
    EXPECT_EQ(gCombatSlots[0].unit.kills[3], 1);
}

TEST_F(Combat, ExperienceOfAVolley) {
    Fill();
    // These two values don't change the volley's outcome; they feed the experience. For the firer
    // that gives (4 + 6) * 3 / 2 = 15.
    gCombatSlots[0].defence = 8;
    gCombatSlots[1].attack = 6;
    Volley(0, 1, 10, 10); // threat 4 + difficulty 6, three kills, halved
    EXPECT_EQ(gCombatSlots[0].unit.experience, 15);
    EXPECT_EQ(gCombatSlots[1].unit.experience, 6);
}

// Experience goes straight to the unit passed in, not to a slot copy. 450 + 200 = 650 lifts level
// and startLevel together to 6, while the next 500 are added in full without a further level.
TEST_F(Combat, GainExperienceClimbs) {
    a->level = a->startLevel = 4;
    a->experience = 450;
    GainExperience(200, a);
    EXPECT_EQ(a->level, 6);
    EXPECT_EQ(a->startLevel, 6);

    GainExperience(500, a);
    EXPECT_EQ(a->level, 6);
    EXPECT_EQ(a->experience, 1150);

    // After replacements: back to startLevel at once, but not past it.
    d->level = 2;
    d->startLevel = 4;
    d->experience = 250;
    // An empty list sets the dice index back to 0, so the check below proves that regaining an old
    // level rolls for no leader.
    PlayDice({});
    GainExperience(60, d);
    EXPECT_EQ(d->level, 4);
    EXPECT_EQ(d->startLevel, 4);
    EXPECT_EQ(gDiceIndex, 0); // no leader roll
}

// Halving and quartering round down, but a unit with strength left keeps one shot: infantry at
// range 2 has 10 / 4 = 2 shots at strength 10 and 1 at strength 3. Strength 0 gives none. The
// leader powers in the table cancel the reduction.
TEST_F(Combat, ShotsPerVolleyTable) {
    struct Row {
        int equip, slot, range;
        bool ground;
        int weather, power, eff, shots;
    } rows[] = {
        {EQ_TANK, 0, 1, true, WEATHER_FAIR, 0, 10, 10},    {EQ_ART, 2, 2, false, WEATHER_FAIR, 0, 10, 5},
        {EQ_ART, 2, 1, false, WEATHER_FAIR, 0, 10, 10},    {EQ_ART, 2, 2, false, WEATHER_FAIR, 0, 1, 1},
        {EQ_FIGHTER, 0, 1, false, WEATHER_RAIN, 0, 10, 5}, {EQ_FIGHTER, 0, 1, false, WEATHER_RAIN, 18, 10, 10},
        {EQ_TANK, 0, 2, true, WEATHER_FAIR, 0, 10, 5},     {EQ_INF, 0, 2, true, WEATHER_FAIR, 0, 10, 2},
        {EQ_INF, 0, 2, true, WEATHER_FAIR, 37, 10, 10},    {EQ_INF, 0, 2, true, WEATHER_FAIR, 4, 10, 10},
        {EQ_INF, 0, 2, true, WEATHER_FAIR, 0, 3, 1},       {EQ_INF, 0, 1, true, WEATHER_FAIR, 0, 0, 0},
    };
    for (const Row& r : rows) {
        Unit* u = Put(0, 5, r.equip, 5, 5);
        if (r.power)
            GiveLeader(u, r.power);
        // Without suppression the effective strength equals the strength, so this sets the number
        // the shots are counted from. It must come before the slot is filled.
        u->strength = uint8_t(r.eff);
        gWeather = r.weather;
        ASSERT_TRUE(FillCombatSlot(r.slot, u));
        // Slot 0 fires at slot 1, while the artillery in slot 2 fires at slot 0.
        EXPECT_EQ(ShotsPerVolley(r.slot, r.slot == 0 ? 1 : 0, r.range, r.ground), r.shots)
            << "equip " << r.equip << " power " << r.power;
    }
}

TEST_F(Combat, ModifierTable) {
    struct Row {
        const char* name;
        std::function<void(Unit*, Unit*)> setup;
        bool ambush, close, fist;
        int aAtt, aDef, dAtt, dDef;
    };
    // Read the rows against the baseline 8, 5, 2, 3. A defender in a river gives the attacker 4 on
    // both values, an ambush gives the defender 4 on both, and rain adds 3 to both defences. A
    // road, the last argument of Terrain, cancels the river.
    std::vector<Row> rows = {
        {"baseline", [](Unit*, Unit*) {}, false, false, false, 8, 5, 2, 3},
        {"levels",
         [](Unit* a, Unit* d) {
             // A level counts once for attack and once for defence: two levels turn 8 and 5 into
             // 10 and 7, one level turns 2 and 3 into 3 and 4.
             a->level = 2;
             d->level = 1;
         },
         false, false, false, 10, 7, 3, 4},
        {"river", [](Unit*, Unit*) { Terrain(2, 3, TERRAIN_RIVER); }, false, false, false, 12, 9, 2, 3},
        {"river road", [](Unit*, Unit*) { Terrain(2, 3, TERRAIN_RIVER, 1); }, false, false, false, 8, 5, 2, 3},
        {"ambush", [](Unit*, Unit*) {}, true, false, false, 8, 5, 6, 7},
        {"bad weather", [](Unit*, Unit*) { gWeather = WEATHER_RAIN; }, false, false, false, 8, 8, 2, 6},
        {"weather off",
         [](Unit*, Unit*) {
             gWeather = WEATHER_RAIN;
             gWeatherEffects = 0;
         },
         false, false, false, 8, 5, 2, 3},
        {"fist", [](Unit*, Unit*) {}, false, false, true, 12, 5, 2, 3},
        {"entrenched", [](Unit*, Unit* d) { d->entrenchment = 3; }, false, false, false, 8, 5, 2, 6},
        {"forest entrenched",
         [](Unit*, Unit* d) {
             // Entrenchment and terrain add up: 3 + 3 + 2 for the forest = 8. The engineer row
             // below removes just the entrenchment and keeps 3 + 2 = 5.
             d->entrenchment = 3;
             Terrain(2, 3, TERRAIN_FOREST, 1);
         },
         false, false, false, 8, 5, 2, 8},
        {"engineer ignores entrenchment",
         [](Unit*, Unit* d) {
             d->entrenchment = 3;
             Terrain(2, 3, TERRAIN_FOREST, 1);
             // The flag is set on the shared equipment entry, so it would hold for later rows too
             // if SetUp didn't restore the table.
             gEquipTable[EQ_TANK].equipFlags |= EQUIP_ENGINEER_1;
         },
         false, false, false, 8, 5, 2, 5},
        {"city breaker",
         [](Unit* a, Unit* d) {
             d->entrenchment = 3;
             Terrain(2, 3, TERRAIN_CITY, 1);
             // This leader takes away the city's cover along with the entrenchment, which brings
             // the defence back to its plain 3.
             GiveLeader(a, 26);
         },
         false, false, false, 8, 5, 2, 3},
        {"attacker cover unless moved",
         [](Unit* a, Unit*) {
             a->entrenchment = 2;
             Terrain(2, 2, TERRAIN_HILL);
         },
         false, false, false, 8, 8, 2, 3},
        {"moved attacker no cover",
         [](Unit* a, Unit*) {
             a->entrenchment = 2;
             // The same entrenchment gave the attacker 3 more defence in the row above together
             // with the hill. Having moved costs him both.
             a->flags |= UNIT_MOVED;
             Terrain(2, 2, TERRAIN_HILL, 1);
         },
         false, false, false, 8, 5, 2, 3},
        {"gang-up floors at 0", [](Unit*, Unit* d) { d->timesAttacked = 3; }, false, false, false, 8, 5, 2, 0},
        {"attack leader", [](Unit* a, Unit*) { GiveLeader(a, 9); }, false, false, false, 10, 7, 2, 3},
        {"defend leader", [](Unit*, Unit* d) { GiveLeader(d, 10); }, false, false, false, 8, 5, 4, 5},
        {"infantry vs antitank",
         [](Unit* a, Unit* d) {
             gEquipTable[EQ_INF].equipClass = CLASS_ANTITANK;
             // The attacker is pointed at another equipment entry whose class is then changed, so
             // the class rule is tested without a unit type of its own.
             a->equipment = &gEquipTable[EQ_RECON];
             gEquipTable[EQ_RECON].equipClass = CLASS_INFANTRY;
             (void)d;
         },
         false, false, false, 4, 5, 4, 7},
        {"attack 0 is never raised", [](Unit*, Unit*) { gEquipTable[EQ_INF].hardAttack = 0; }, true, false, false, 8, 5,
         0, 7},
        {"close combat", [](Unit*, Unit*) { Terrain(2, 3, TERRAIN_FOREST); }, false, true, false, 3, 3, 5, 7},
        {"leader neighbour",
         [](Unit*, Unit*) {
             // The neighbour stands next to the attacker at (2,2). Both attacker values rise by 3,
             // the same as the neighbour's level.
             Unit* n = Put(0, 3, EQ_INF, 2, 1);
             n->level = 3;
             GiveLeader(n, 20);
             RebuildUnitGrid();
         },
         false, false, false, 11, 8, 2, 3},
    };
    for (const Row& r : rows) {
        SetUp();
        r.setup(a, d);
        // The slots are filled after the row's changes, because they copy the units and would
        // otherwise carry the baseline.
        Fill();
        CombatValueOptions options{.ambush = r.ambush, .closeCombat = r.close, .fist = r.fist, .quiet = true};
        ASSERT_TRUE(ComputeCombatValues(0, 1, 1, options)) << r.name;
        EXPECT_EQ(gCombatSlots[0].attack, r.aAtt) << r.name;
        EXPECT_EQ(gCombatSlots[0].defence, r.aDef) << r.name;
        EXPECT_EQ(gCombatSlots[1].attack, r.dAtt) << r.name;
        EXPECT_EQ(gCombatSlots[1].defence, r.dDef) << r.name;
    }
}

TEST_F(Combat, ArtilleryDoublesEntrenchmentAndFindsFist) {
    a = Put(0, 0, EQ_ART, 2, 1);
    d->entrenchment = 2;
    Put(0, 1, EQ_INF, 3, 3)->attachment1 = ATTACH_FIST;
    Fill();
    // The fist option stays off, yet the 4 points appear: the computation itself finds the
    // attached infantry at (3,3) beside the target.
    ASSERT_TRUE(ComputeCombatValues(0, 1, 2, {.quiet = true}));
    EXPECT_EQ(gCombatSlots[0].attack, 10);     // soft 6 + FIST 4
    EXPECT_EQ(gCombatSlots[1].defence, 3 + 4); // indirect 3 + twice the entrenchment
    EXPECT_EQ(gCombatSlots[1].attack, 0);      // no return fire at artillery
}

TEST_F(Combat, RefusedComputationWritesNothing) {
    // The target is infantry, so a soft attack of 0 leaves the tank nothing to attack with. That
    // refuses the computation when it is the attacker's, while a defender with attack 0 merely
    // doesn't answer.
    gEquipTable[EQ_TANK].softAttack = 0;
    Fill();
    // 77 and 66 are marks no computation here would produce, so finding them again shows the slots
    // were left alone.
    gCombatSlots[0].attack = 77;
    gCombatSlots[1].defence = 66;
    EXPECT_FALSE(ComputeCombatValues(0, 1, 1, {.quiet = true}));
    EXPECT_EQ(gCombatSlots[0].attack, 77);
    EXPECT_EQ(gCombatSlots[1].defence, 66);
    // Slots run from 0 to 2, so 3 is refused, and so is a slot set against itself.
    EXPECT_FALSE(ComputeCombatValues(0, 3, 1, {.quiet = true}));
    EXPECT_FALSE(ComputeCombatValues(1, 1, 1, {.quiet = true}));
}

TEST_F(Combat, CanFireTable) {
    struct Row {
        const char* name;
        std::function<void(Unit*, Unit*)> setup;
        int range;
        // With asAttacker false the question is whether the first unit may return fire. That is
        // why the defence-only tank is refused in one row and allowed in the next.
        bool asAttacker, ambush, expect;
    } rows[] = {
        {"plain", [](Unit*, Unit*) {}, 1, true, false, true},
        {"same side", [](Unit*, Unit* d) { d->side = 0; }, 1, true, false, false},
        {"no ammunition", [](Unit* a, Unit*) { a->ammo = 0; }, 1, true, false, false},
        {"no ammunition, rule off",
         [](Unit* a, Unit*) {
             a->ammo = 0;
             gAmmoRule = 0;
         },
         1, true, false, true},
        {"fired", [](Unit* a, Unit*) { a->flags |= UNIT_FIRED; }, 1, true, false, false},
        {"out of range", [](Unit*, Unit*) {}, 2, true, false, false},
        {"defence only", [](Unit*, Unit*) { gEquipTable[EQ_TANK].equipFlags |= EQUIP_DEF_SOFT; }, 1, true, false,
         false},
        {"defence only answers", [](Unit*, Unit*) { gEquipTable[EQ_TANK].equipFlags |= EQUIP_DEF_SOFT; }, 1, false,
         false, true},
        {"no return fire", [](Unit*, Unit*) { gEquipTable[EQ_TANK].equipFlags |= EQUIP_NO_RETURN_FIRE; }, 1, false,
         false, false},
        {"moved out of a river",
         [](Unit* a, Unit*) {
             a->flags |= UNIT_MOVED;
             Terrain(2, 2, TERRAIN_RIVER);
         },
         1, true, false, false},
        {"ambushed by a hidden leader", [](Unit*, Unit* d) { GiveLeader(d, 8); }, 1, true, true, false},
        {"no return fire at artillery", [](Unit*, Unit* d) { d->equipment = &gEquipTable[EQ_ART]; }, 1, false, false,
         false},
    };
    for (const Row& r : rows) {
        SetUp();
        r.setup(a, d);
        // The units are asked directly, without slots, so what setup changed on them counts at
        // once.
        EXPECT_EQ(CanFire(a, d, r.range, r.asAttacker, r.ambush, false), r.expect) << r.name;
    }
}

TEST_F(Combat, LineOfFireAtRangeTwo) {
    int side = 0;
    // The defender stands at (2,3), right between the two ends, and would block the line himself.
    d->status = UNIT_FREE;
    EXPECT_TRUE(HasLineOfFire(2, 2, 2, 4, side));
    Terrain(2, 3, TERRAIN_FOREST);
    EXPECT_FALSE(HasLineOfFire(2, 2, 2, 4, side));
    Terrain(2, 3, TERRAIN_CLEAR);
    Put(1, 5, EQ_INF, 2, 3);
    EXPECT_FALSE(HasLineOfFire(2, 2, 2, 4, side));
    // The fighter takes over the infantry's place in the unit table. An aircraft in the hex
    // doesn't block the line as the ground unit did.
    Put(1, 5, EQ_FIGHTER, 2, 3);
    EXPECT_TRUE(HasLineOfFire(2, 2, 2, 4, side));
    gUnitTable[1][5].status = UNIT_FREE;

    // Along the row the line runs between two hexes: one blocking hex is not enough.
    GetHexDirection(2, 2, 4, 2);
    int between[2][2], n = 0;
    // GetHexDirection has left one bit per direction in gDirectionPair. Stepping once from (2,2)
    // along each set bit finds the two hexes the line passes between, so the test needs no fixed
    // coordinates for them.
    for (int dir = 0; dir < DIR_COUNT; dir++)
        if (gDirectionPair & (1 << dir)) {
            int c = 2, r = 2;
            ASSERT_TRUE(GetAdjacentHex(dir, &c, &r));
            between[n][0] = c;
            between[n][1] = r;
            n++;
        }
    ASSERT_EQ(n, 2);
    Terrain(between[0][0], between[0][1], TERRAIN_FOREST);
    EXPECT_TRUE(HasLineOfFire(2, 2, 4, 2, side));
    Terrain(between[1][0], between[1][1], TERRAIN_MOUNTAIN);
    EXPECT_FALSE(HasLineOfFire(2, 2, 4, 2, side));
}

TEST_F(Combat, ApplyLossesCutsAndLasts) {
    Fill();
    CombatSlot& s = gCombatSlots[1];
    d->strength = 5;
    // The slot is filled a second time because its copy still has the old strength of 10.
    ASSERT_TRUE(FillCombatSlot(1, d));
    s.kills = 3;
    s.suppression = 9;
    ApplyCombatLosses(1, true, true);
    EXPECT_EQ(s.unit.strength, 2);
    EXPECT_EQ(s.strengthLeft, 2);
    // 5 - 3 kills leaves 2, and the suppression of 9 is cut to those 2, so nothing is left to
    // fight with. The kills go back to 0, or a second call would subtract them again.
    EXPECT_EQ(s.effectiveStrength, 0);
    EXPECT_EQ(s.unit.suppression, 2); // cut to strength - kills, kept on the defender
    EXPECT_EQ(s.kills, 0);

    gCombatSlots[0].suppression = 3;
    ApplyCombatLosses(0, true, true);
    EXPECT_EQ(gCombatSlots[0].unit.suppression, 0); // only the defender keeps it
    // The suppression still counts in this combat, 10 - 3 = 7, even though the unit doesn't take
    // it along.
    EXPECT_EQ(gCombatSlots[0].effectiveStrength, 7);
}

TEST_F(Combat, DestroyedSlotFreesTheUnitAndItsCargo) {
    // A static can be used in the lambda without a capture. It keeps its value between runs in one
    // process, so it is set to 0 by hand.
    static int exploded;
    exploded = 0;
    gHooks.explodeMapObject = [](int) { exploded++; };
    d->mapObject = 4;
    Fill();
    gCombatSlots[1].kills = 10;
    // With the second argument false the losses reach the real unit: its table entry is freed and
    // its map object explodes once.
    ApplyCombatLosses(1, false, false);
    EXPECT_TRUE(IsSlotDestroyed(1));
    EXPECT_EQ(d->status, UNIT_FREE);
    EXPECT_EQ(exploded, 1);

    Unit* plane = Put(1, 1, EQ_BOMBER, 5, 5);
    plane->airMission = 2;
    Unit* cargo = Put(1, 2, EQ_INF, 5, 5);
    // The cargo is tied to the plane through this global and the plane's air mission, not through
    // the slot, so it has to be set before the losses are applied.
    gMissionCargoUnit = cargo;
    ASSERT_TRUE(FillCombatSlot(1, plane));
    gCombatSlots[1].kills = 10;
    ApplyCombatLosses(1, false, false);
    EXPECT_EQ(plane->status, UNIT_FREE);
    EXPECT_EQ(cargo->status, UNIT_FREE);
}

TEST_F(Combat, SlotsAndBadIndexes) {
    a->attachment1 = ATTACH_FIST;
    a->level = 3;
    a->suppression = 4;
    Fill();
    // Level 3 enters as 4, giving 17 * 4 / 2 = 34. The effective strength is 10 - 4 suppression =
    // 6.
    EXPECT_EQ(gCombatSlots[0].value, (12 + 5) * 4 / 2);
    EXPECT_EQ(gCombatSlots[0].effectiveStrength, 6);
    EXPECT_EQ(GetCombatSlotKind(0), SLOT_GROUND);
    ASSERT_TRUE(FillCombatSlot(1, a));
    EXPECT_EQ(GetCombatSlotKind(1), SLOT_SELF);
    EXPECT_EQ(GetCombatSlot(3), nullptr);
    EXPECT_EQ(GetCombatSlotKind(-1), SLOT_EMPTY);
    EXPECT_FALSE(FillCombatSlot(3, a));
    EXPECT_FALSE(FireVolley(0, 5, 1, false, false));
    // A slot number out of range must be ignored here, as the call has no result to report it
    // with.
    ApplyCombatLosses(9, false, false);
    d->status = UNIT_OFF_MAP;
    EXPECT_FALSE(FillCombatSlot(0, d));
    // An off-map unit may fill the attacker's slot while this flag is set; the defender's slot
    // still refuses it.
    gAircraftIsAttacker = 1;
    EXPECT_TRUE(FillCombatSlot(0, d));
    EXPECT_FALSE(FillCombatSlot(1, d));
}

TEST_F(Combat, PreviewChangesNoUnitAndRollsNoDice) {
    Put(1, 1, EQ_ART, 2, 5);
    RebuildUnitGrid();
    static Unit before[MAX_PLAYERS][UNITS_PER_PLAYER];
    // The whole unit table is kept as bytes, so a write to a unit that takes no part in the combat
    // is noticed too.
    memcpy(before, gUnitTable, sizeof before);
    StartDiceRecording();
    Fill();
    // The calls follow the course of a combat: support fire, values, a volley each way, losses,
    // counter-battery. Each is told that it is a preview and must then work on the slot copies,
    // without dice, sounds or waits.
    FireArtillerySupport(0, 1, true, false, false);
    ASSERT_TRUE(ComputeCombatValues(0, 1, 1, {.quiet = true}));
    EXPECT_TRUE(FireVolley(0, 1, 1, true, true));
    EXPECT_TRUE(FireVolley(1, 0, 1, true, true));
    ApplyCombatLosses(1, true, true);
    ApplyCombatLosses(0, true, false);
    FireCounterBattery(0, 1, true, false);
    EXPECT_EQ(memcmp(before, gUnitTable, sizeof before), 0);
    EXPECT_EQ(gDiceIndex, 0);
    EXPECT_EQ(sFireSound, -1);
    EXPECT_EQ(sWaits, 0);
}

TEST_F(Combat, PlaybackRepeatsARecordedVolley) {
    Fill();
    gCombatSlots[0].attack = 11;
    gCombatSlots[1].defence = 9;
    StartDiceRecording();
    ASSERT_TRUE(FireVolley(0, 1, 1, false, false));
    // The slot is copied by value, since filling it again below overwrites the result that is to
    // be compared.
    CombatSlot recorded = gCombatSlots[1];
    int rolls = gDiceIndex;
    Fill();
    gCombatSlots[0].attack = 11;
    gCombatSlots[1].defence = 9;
    // Playback hands out the recorded rolls from the beginning. The result repeats only if the
    // volley asks for the same number of rolls in the same order, so the dice count is compared as
    // well.
    StartDicePlayback();
    ASSERT_TRUE(FireVolley(0, 1, 1, false, false));
    EXPECT_EQ(gDiceIndex, rolls);
    EXPECT_EQ(gCombatSlots[1].kills, recorded.kills);
    EXPECT_EQ(gCombatSlots[1].suppression, recorded.suppression);
}

} // namespace
