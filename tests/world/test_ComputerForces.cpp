// test_ComputerForces.cpp -- the computer's purchases, deployment, airfields, threat points, artillery and recon placement
#include "AiWorld.h"
#include "opponent/ComputerForces.h"
#include "world/Mount.h"
#include "world/Purchase.h"

namespace {

// Scratch equipment slots numbered from just past the last AiWorld record, so a test can define
// odd equipment in them without disturbing the stock infantry, antitank, artillery and truck
// entries.
enum { EQ_X = AI_EQ_COUNT, EQ_Y, EQ_Z, EQ_AIRTRANS, EQ_TOTAL };

// Some tests call SetUp() again halfway to start over with a fresh world. That also drops the
// objective and the prestige, so both have to be set again afterwards.
struct ComputerForces : AiWorld {
    void SetUp() override {
        AiWorld::SetUp();
        // The count is raised after the base SetUp so that the four scratch slots count as part of
        // the equipment table.
        gEquipCount = EQ_TOTAL;
        // Service dates in the tests are chosen around this one: a start in year 126, or in month
        // 7 of year 125, is still in the future.
        gScenarioHeader.year = 125;
        gScenarioHeader.month = 6;
        gAiObjectiveCount = 0;
        gAiEnemyHotSpotCount = 0;
        gNumAirfields = 0;
        gAiActionBudget = AI_ACTION_BUDGET;
    }
    // Leaves exactly one objective, always in entry 0, and returns a reference to the live global
    // so a test can look at it later. The hex also becomes an owned supply hex of player 0,
    // because a bought unit is only placed next to or on supply.
    static AiObjective& Objective(int col, int row, int wanted, const uint8_t* prefs = gAiOpenHolderPrefs) {
        gAiObjectiveCount = 1;
        AiObjective& o = gAiObjectives[0];
        o = AiObjective{};
        o.col = int16_t(col);
        o.row = int16_t(row);
        o.supplySource = 1;
        o.value = 2;
        o.wanted = uint8_t(wanted);
        o.nearestEnemy = AI_NO_ENEMY;
        o.prefs = prefs;
        Own(col, row, 0, HEX_SUPPLY);
        return o;
    }
    // The units player 0 owns now, in slot order.
    static std::vector<const Unit*> Bought() {
        // Any status but UNIT_FREE counts, so a unit that was paid for but still waits off the map
        // is included. The pointers lead into gUnitTable and are not copies, so they show the new
        // world after another SetUp().
        std::vector<const Unit*> v;
        for (const Unit& u : gUnitTable[0])
            if (u.status != UNIT_FREE)
                v.push_back(&u);
        return v;
    }
};

// Equipment scores

TEST_F(ComputerForces, BetterEquipmentScoresByTheFirstOnesClassAndTheStance) {
    // The class of a picks the formula for both sides. First row: a scores 2 x 5 + 5 + 2 = 17 and
    // b 2 x 4 + 9 + 2 = 19, so b wins; in the second a has 12 + 5 + 2 = 19 against 8 + 8 + 2 = 18.
    // The recon row gives 9 + 8 x 2 = 25 against 3 + 8 x 3 = 27.
    struct Case {
        int cls;
        int aDef, aSoft, aHard, aMove, aSpot, aCc;
        int bDef, bSoft, bHard, bMove, bSpot, bCc;
        int mode;
        int winner; // 0 a, 1 b
    } cases[] = {
        // Infantry: 2 x defence + close combat + hard attack in mode 0
        {CLASS_INFANTRY, 5, 0, 2, 3, 2, 5, 4, 0, 2, 3, 2, 9, 0, 1},
        {CLASS_INFANTRY, 6, 0, 2, 3, 2, 5, 4, 0, 2, 3, 2, 8, 0, 0},
        // Tank: moves count only for the offensive stance; equal scores keep a
        {CLASS_TANK, 10, 10, 10, 2, 2, 0, 10, 10, 10, 6, 2, 0, 0, 0},
        {CLASS_TANK, 10, 10, 10, 2, 2, 0, 10, 10, 10, 6, 2, 0, 1, 1},
        // Recon: movement + 8 x spotting
        {CLASS_RECON, 5, 0, 0, 9, 2, 0, 5, 0, 0, 3, 3, 0, 1, 1},
        // Antitank: 2 x hard attack; b's close combat does not count
        {CLASS_ANTITANK, 6, 0, 12, 2, 2, 0, 6, 0, 11, 2, 2, 30, 0, 0},
        // Any other class: soft attack
        {CLASS_TRUCK, 1, 3, 0, 6, 2, 0, 1, 4, 0, 6, 2, 0, 0, 1},
    };
    for (const Case& c : cases) {
        DefineGroundEquipment(EQ_X, c.cls, c.aMove, c.aSoft, c.aHard, c.aDef, 1);
        // b is always infantry, whatever a is. If the function scored each record by its own
        // class, the tank, recon and antitank rows would compare unlike sums.
        DefineGroundEquipment(EQ_Y, CLASS_INFANTRY, c.bMove, c.bSoft, c.bHard, c.bDef, 1);
        gEquipTable[EQ_X].spotting = uint8_t(c.aSpot);
        gEquipTable[EQ_Y].spotting = uint8_t(c.bSpot);
        gEquipTable[EQ_X].closeCombat = uint8_t(c.aCc);
        gEquipTable[EQ_Y].closeCombat = uint8_t(c.bCc);
        EXPECT_EQ(BetterEquipment(EQ_X, EQ_Y, c.mode), c.winner ? EQ_Y : EQ_X)
            << "class " << c.cls << " mode " << c.mode;
    }
    // An index outside the table loses to a valid one on either side, and two bad ones give -1, so
    // a search can start from -1 as "nothing found yet".
    EXPECT_EQ(BetterEquipment(-1, EQ_Y, 0), EQ_Y);
    EXPECT_EQ(BetterEquipment(EQ_X, MAX_EQUIP, 0), EQ_X);
    EXPECT_EQ(BetterEquipment(-1, MAX_EQUIP, 0), -1);
}

// Purchases

TEST_F(ComputerForces, NoPrestigeOrNoSlotBuysNothing) {
    Objective(5, 5, 2);
    gPrestige[0] = 0;
    ComputerPurchases(0);
    EXPECT_TRUE(Bought().empty());
    gPrestige[0] = 1000;
    for (int bad : {-1, MAX_PLAYERS, 2}) { // out of range, and a slot not in use
        ComputerPurchases(bad);
        ComputerReconPhase(bad);
    }
    // Checked after the whole loop: none of the bad player numbers may buy for player 0 or charge
    // him.
    EXPECT_TRUE(Bought().empty());
    EXPECT_EQ(gPrestige[0], 1000);
}

TEST_F(ComputerForces, TheFirstPassBuysAntitankOnOpenGroundAndLaterPassesInfantry) {
    Objective(5, 5, 2);
    gPrestige[0] = 200; // one purchase at 20 x 10
    ComputerPurchases(0);
    auto first = Bought();
    ASSERT_EQ(first.size(), 1u);
    // The objective uses the default gAiOpenHolderPrefs on clear ground, which puts antitank
    // first.
    EXPECT_EQ(first[0]->baseEquip, AI_EQ_AT);
    EXPECT_EQ(gPrestige[0], 0);
    EXPECT_EQ(first[0]->status, UNIT_ON_MAP);
    EXPECT_EQ(first[0]->col, 5);
    EXPECT_EQ(first[0]->aiTask, AI_TASK_OBJECTIVE);
    EXPECT_EQ(first[0]->aiTaskCol, 5);
    EXPECT_EQ(first[0]->nation, 1);
    EXPECT_TRUE(first[0]->flags & UNIT_AUXILIARY);
    EXPECT_EQ(gAiObjectives[0].assigned, 1);
    EXPECT_EQ(gAiObjectives[0].units[0], first[0]);

    // No antitank equipment in service: the first pass finds nothing, the second buys Infantry.
    SetUp();
    // SetUp() has removed the first objective and the unit bought for it, so the second half needs
    // its own.
    Objective(5, 5, 2);
    gEquipTable[AI_EQ_AT].startYear = 126;
    gPrestige[0] = 200;
    ComputerPurchases(0);
    auto later = Bought();
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(later[0]->baseEquip, AI_EQ_INF);
}

TEST_F(ComputerForces, PurchasesStayWithinPrestigeDateAndTheComputersBuyFilter) {
    // Three antitank records dearest first: one the computer may not buy, one not in service yet,
    // one it can afford. The dearest it can afford is bought and nothing more is charged.
    DefineGroundEquipment(EQ_X, CLASS_ANTITANK, 2, 4, 40, 6, 1);
    DefineGroundEquipment(EQ_Y, CLASS_ANTITANK, 2, 4, 40, 6, 1);
    gEquipTable[EQ_X].value = gEquipTable[EQ_Y].value = 25;
    gEquipTable[EQ_X].equipFlags |= EQUIP_NO_AI_BUY;
    gEquipTable[EQ_Y].startYear = 125;
    gEquipTable[EQ_Y].startMonth = 7;
    Objective(5, 5, 1);
    gPrestige[0] = 240;
    ComputerPurchases(0);
    auto bought = Bought();
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0]->baseEquip, AI_EQ_AT);
    // 240 less the 20 x 10 of the antitank unit leaves 40.
    EXPECT_EQ(gPrestige[0], 40);

    // Too little prestige for anything: nothing is bought or charged.
    SetUp();
    Objective(5, 5, 1);
    // One point short of the 200 that the antitank unit costs, which pins the comparison at its
    // edge.
    gPrestige[0] = 199;
    ComputerPurchases(0);
    EXPECT_TRUE(Bought().empty());
    EXPECT_EQ(gPrestige[0], 199);
}

TEST_F(ComputerForces, EqualScoresBuyTheLaterCheaperRecord) {
    DefineGroundEquipment(EQ_X, CLASS_ANTITANK, 2, 4, 30, 6, 1);
    // Both records have the same fighting values and so the same score; only the price differs.
    // The candidates are walked dearest first and a tie goes to the later one, so the record worth
    // 15 replaces the one worth 30. With 400 prestige either is affordable, so money does not
    // decide the choice.
    DefineGroundEquipment(EQ_Y, CLASS_ANTITANK, 2, 4, 30, 6, 1);
    gEquipTable[EQ_X].value = 30;
    gEquipTable[EQ_Y].value = 15;
    gEquipTable[AI_EQ_AT].equipFlags = 0; // out of the list
    Objective(5, 5, 1);
    gPrestige[0] = 400;
    ComputerPurchases(0);
    auto bought = Bought();
    ASSERT_FALSE(bought.empty());
    EXPECT_EQ(bought[0]->baseEquip, EQ_Y);
}

TEST_F(ComputerForces, ABlockedObjectiveGetsNoPurchase) {
    // The setup relies on ocean being closed to units on foot. If the cost table ever changes,
    // this stops the test here instead of letting it fail for a puzzling reason further down.
    ASSERT_EQ(GetMoveCost(TERRAIN_OCEAN, MOVE_MODE_LEG, 0), COST_IMPASSABLE);
    Objective(5, 5, 2);
    Terrain(5, 5, TERRAIN_OCEAN);
    int dirs = 0;
    // The objective hex is ocean and its neighbours are closed in turn by an enemy unit and by
    // more ocean, so both kinds of obstacle are needed to shut the objective off.
    for (int d : HEX_NEIGHBOUR_DIRS) {
        // GetAdjacentHex steps the coordinates in place, so they must start from the objective
        // again for every direction.
        int c = 5, r = 5;
        ASSERT_TRUE(GetAdjacentHex(d, &c, &r));
        if (dirs++ % 2)
            Terrain(c, r, TERRAIN_OCEAN);
        else
            Put(1, AI_EQ_INF, c, r);
    }
    gPrestige[0] = 1000;
    ComputerPurchases(0);
    EXPECT_TRUE(Bought().empty());
    EXPECT_EQ(gPrestige[0], 1000);
}

TEST_F(ComputerForces, ARefusedPlacementLeavesTheBoughtUnitWaiting) {
    Objective(0, 5, 1); // the outer ring takes no unit
    gPrestige[0] = 200;
    ComputerPurchases(0);
    auto bought = Bought();
    ASSERT_EQ(bought.size(), 1u);
    // The purchase is not undone when the placement fails: the prestige is gone, the unit keeps
    // its slot off the map, and the objective does not count it as assigned.
    EXPECT_EQ(bought[0]->status, UNIT_OFF_MAP);
    EXPECT_EQ(gPrestige[0], 0);
    EXPECT_EQ(gAiObjectives[0].assigned, 0);
}

TEST_F(ComputerForces, NoFreeSlotBuysNothing) {
    Objective(5, 5, 2);
    // Marking every slot as off the map is enough to fill the table. Bought() would report all of
    // them, so unchanged prestige is the proof that nothing was bought.
    for (int i = 0; i < UNITS_PER_PLAYER; i++)
        gUnitTable[0][i].status = UNIT_OFF_MAP;
    gPrestige[0] = 1000;
    ComputerPurchases(0);
    EXPECT_EQ(gPrestige[0], 1000);
}

// Deployment

TEST_F(ComputerForces, AWaitingUnitGoesOnTheFirstLegalHexColumnByColumn) {
    // AddNewUnit returns the slot index, or a negative number when it fails, so the result is
    // checked before it is used as an index.
    int ix = AddNewUnit(NewUnitSpec{AI_EQ_INF, 0, 0, 0, 0, 0, -1});
    ASSERT_GE(ix, 0);
    Unit* u = &gUnitTable[0][ix];
    EXPECT_FALSE(DeployComputerUnit(u)); // no supply hex anywhere: it stays off the map
    EXPECT_EQ(u->status, UNIT_OFF_MAP);

    Own(8, 6, 0, HEX_SUPPLY);
    ASSERT_TRUE(DeployComputerUnit(u));
    EXPECT_EQ(u->status, UNIT_ON_MAP);
    EXPECT_EQ(u->col, 7); // a neighbour of the supply hex in the column before it
    int c = 8, r = 6;
    bool neighbour = false;
    for (int d : HEX_NEIGHBOUR_DIRS) {
        c = 8;
        r = 6;
        // The call has to come first in the condition because it writes c and r, which the two
        // comparisons then read.
        neighbour |= GetAdjacentHex(d, &c, &r) && c == u->col && r == u->row;
    }
    EXPECT_TRUE(neighbour);
}

// Airfields

TEST_F(ComputerForces, AirUnitsPickTheFreeOwnAirfieldThenTheNearest) {
    // Gives both coordinate pairs of the entry the same hex and sets the count to i + 1, so the
    // airfields must be added in rising order or the last call would cut the list short.
    auto airfield = [](int i, int col, int row, int owner) {
        gAirfieldList[i] = AirfieldEntry{int16_t(col), int16_t(row), int16_t(col), int16_t(row)};
        Own(col, row, owner);
        gNumAirfields = int16_t(i + 1);
    };
    airfield(0, 3, 3, 0);   // free, far
    airfield(1, 10, 10, 0); // an aircraft stands on it
    airfield(2, 9, 8, 1);   // the enemy's
    airfield(3, 12, 3, 0);  // free, a ground unit on it
    Put(0, AI_EQ_FIGHTER, 10, 10);
    Put(0, AI_EQ_INF, 12, 3);
    // The two closest airfields to this plane are the occupied one and the enemy's, so a search by
    // distance alone would pick wrongly.
    Unit* plane = Put(0, AI_EQ_FIGHTER, 9, 9);
    ASSERT_TRUE(FindAirfieldTarget(plane, false));
    EXPECT_EQ(plane->aiTaskCol, 12); // rank 2 for both free ones: the nearer
    EXPECT_EQ(plane->aiTaskRow, 3);
    ASSERT_TRUE(FindAirfieldTarget(plane, true));
    EXPECT_EQ(plane->aiTaskCol, 12); // with a cargo wanted the empty one ranks below

    // Its own airfield does not count as taken by itself.
    Unit* parked = &gUnitTable[0][0];
    // Only the airfields at 3,3 and 10,10 stay in the list. The parked fighter must choose the one
    // under it, which would rank as taken for any other plane.
    gNumAirfields = 2;
    ASSERT_TRUE(FindAirfieldTarget(parked, false));
    EXPECT_EQ(parked->aiTaskCol, 10);

    gNumAirfields = 0;
    EXPECT_FALSE(FindAirfieldTarget(plane, false));
}

TEST_F(ComputerForces, AnIdleAirtransportIsSentToAnAirfield) {
    DefineGroundEquipment(EQ_AIRTRANS, CLASS_AIRTRANS, 10, 0, 0, 4, 0);
    // DefineGroundEquipment takes no medium, so the record is turned into an aircraft afterwards.
    gEquipTable[EQ_AIRTRANS].medium = MEDIUM_AIR;
    gAirfieldList[0] = AirfieldEntry{3, 3, 3, 3};
    gNumAirfields = 1;
    Own(3, 3, 0);
    Unit* t = Put(0, EQ_AIRTRANS, 6, 6);
    // A transport that already has a task is left alone; only the change to AI_TASK_NONE makes the
    // same unit eligible.
    t->aiTask = AI_TASK_OBJECTIVE;
    EXPECT_FALSE(SendAirtransToAirfield(t));
    t->aiTask = AI_TASK_NONE;
    ASSERT_TRUE(SendAirtransToAirfield(t));
    EXPECT_EQ(t->aiTask, AI_TASK_TARGET);
    EXPECT_EQ(t->aiTaskCol, 3);
    Unit* inf = Put(0, AI_EQ_INF, 7, 7);
    // Refused because of its class, as the infantry has no task either.
    EXPECT_FALSE(SendAirtransToAirfield(inf));
}

// Threat points

TEST_F(ComputerForces, ThreatPointsByKindOfFireDistanceAndDefence) {
    DefineGroundEquipment(EQ_X, CLASS_TANK, 4, 14, 0, 6, 1);    // the enemy
    DefineGroundEquipment(EQ_Y, CLASS_INFANTRY, 3, 0, 0, 6, 1); // the unit under threat
    gEquipTable[EQ_Y].indirectDefense = 5;
    gEquipTable[EQ_Y].airDefense = 4;
    Unit* own = Put(0, EQ_Y, 5, 5);
    Unit* enemy = Put(1, EQ_X, 6, 5);
    // Each row rewrites this one record in place. What a row does not list, such as the fire range
    // of 1, stays as defined above.
    EquipRecord& e = gEquipTable[EQ_X];
    // Points follow from attack minus defence, here against a defence of 6: 14 gives 8 and 6
    // points, 9 gives 3 and 4 points, 6 gives 0 and 2 points, 2 gives -4 and none. With range 1,
    // column 8 is 3 hexes away and halves 6 to 3, while column 11 is 6 away, past 1 + 4.
    struct Case {
        const char* what;
        int cls, soft, closeCombat, col, terrain;
        uint32_t flags;
        bool skipArtillery;
        int points;
    } cases[] = {
        {"attack beats defence by more than 4", CLASS_TANK, 14, 6, 6, TERRAIN_CLEAR, 0, false, 6},
        {"by at most 4", CLASS_TANK, 9, 6, 6, TERRAIN_CLEAR, 0, false, 4},
        {"defence at least the attack", CLASS_TANK, 6, 6, 6, TERRAIN_CLEAR, 0, false, 2},
        {"defence 4 above: no threat", CLASS_TANK, 2, 6, 6, TERRAIN_CLEAR, 0, false, 0},
        {"beyond fire range: halved", CLASS_TANK, 14, 6, 8, TERRAIN_CLEAR, 0, false, 3},
        {"beyond range + 4: none", CLASS_TANK, 14, 6, 11, TERRAIN_CLEAR, 0, false, 0},
        {"close terrain: close combat against close combat and cover", CLASS_TANK, 14, 12, 6, TERRAIN_FOREST, 0, false,
         4},
        {"no attack against the target type", CLASS_TANK, 0, 20, 6, TERRAIN_CLEAR, 0, false, 0},
        {"the defence flag of the target type", CLASS_TANK, 14, 6, 6, TERRAIN_CLEAR, EQUIP_DEF_SOFT, false, 0},
        {"artillery: indirect defence", CLASS_ARTILLERY, 14, 6, 6, TERRAIN_CLEAR, 0, false, 6},
        {"artillery skipped when asked", CLASS_ARTILLERY, 14, 6, 6, TERRAIN_CLEAR, 0, true, 0},
        {"helicopter: air defence", CLASS_HELICOPTER, 7, 6, 6, TERRAIN_CLEAR, 0, false, 4},
    };
    for (const Case& c : cases) {
        e.equipClass = uint8_t(c.cls);
        e.softAttack = uint8_t(c.soft);
        e.closeCombat = uint8_t(c.closeCombat);
        // The flags are assigned whole so that the defence flag of one row does not leak into the
        // next.
        e.equipFlags = EQUIP_DEFINED | c.flags;
        enemy->col = int16_t(c.col);
        Terrain(5, 5, c.terrain);
        EXPECT_EQ(ThreatToUnitAt(own, 5, 5, c.skipArtillery), c.points) << c.what;
    }
    // An air target is out of reach of indirect fire.
    e.equipClass = CLASS_ARTILLERY;
    e.equipFlags = EQUIP_DEFINED;
    // With a strong air attack in the record, the zero below can only come from the artillery
    // class and not from a missing attack value.
    e.airAttack = 14;
    enemy->col = 6;
    Terrain(5, 5, TERRAIN_CLEAR);
    gEquipTable[EQ_Y].targetType = TARGET_AIR;
    EXPECT_EQ(ThreatToUnitAt(own, 5, 5, false), 0);
}

TEST_F(ComputerForces, HelicoptersKeepAwayFromGroundUnderOwnAirDefence) {
    DefineGroundEquipment(EQ_X, CLASS_HELICOPTER, 8, 14, 0, 4, 1);
    DefineGroundEquipment(EQ_Y, CLASS_AIR_DEFENSE, 2, 0, 0, 4, 3);
    Unit* own = Put(0, AI_EQ_INF, 5, 5);
    Put(1, EQ_X, 6, 5);
    // The baseline: without cover the helicopter next door is a threat, so the zero at the end is
    // due to the air defence unit alone.
    uint16_t open = ThreatToUnitAt(own, 5, 5, false);
    EXPECT_GT(open, 0);
    // With range 3 this unit covers 5,5 at 2 hexes but not 5,11 at 4.
    Put(0, EQ_Y, 5, 7);
    EXPECT_TRUE(OwnAirDefenseCovers(5, 5, 0));
    EXPECT_FALSE(OwnAirDefenseCovers(5, 11, 0));
    EXPECT_EQ(ThreatToUnitAt(own, 5, 5, false), 0);
}

TEST_F(ComputerForces, RangesCountOnlyTheTargetsAUnitCanFireAt) {
    DefineGroundEquipment(EQ_X, CLASS_AIR_DEFENSE, 2, 0, 0, 4, 3);
    Unit* art = Put(0, AI_EQ_ART, 5, 5);
    // Stands at 2,2 but is asked about 5,5 below: EnemyInRange measures from the hex it is given,
    // not from where the unit is, so it can judge a hex before a move.
    Unit* ad = Put(0, EQ_X, 2, 2);
    Unit* plane = Put(1, AI_EQ_FIGHTER, 7, 5);
    EXPECT_FALSE(EnemyInRange(art, 5, 5, 3)); // artillery does not count aircraft
    EXPECT_TRUE(EnemyInRange(ad, 5, 5, 3));
    // Exactly 3 hexes from 5,5, so the range 3 call finds it and the range 2 call does not.
    Put(1, AI_EQ_INF, 8, 5);
    EXPECT_TRUE(EnemyInRange(art, 5, 5, 3));
    EXPECT_FALSE(EnemyInRange(art, 5, 5, 2));
    gFogOfWar = 1;
    plane->spotted = 1;
    EXPECT_FALSE(EnemyInRange(ad, 5, 5, 3)); // unseen under fog
    EXPECT_TRUE(FriendInRange(art, 3, 3, 1));
    EXPECT_FALSE(FriendInRange(art, 5, 5, 2)); // itself does not count
}

// Artillery and recon placement

TEST_F(ComputerForces, ArtilleryEndsWithAnEnemyInRangeWhenItCan) {
    Unit* art = Put(0, AI_EQ_ART, 4, 7);
    Put(1, AI_EQ_INF, 9, 7);
    // The enemy is 5 hexes away, so the gun must first drive closer. This makes sure the check
    // after the move proves something.
    ASSERT_FALSE(EnemyInRange(art, 4, 7, 3));
    ASSERT_TRUE(MoveArtillery(art, false));
    EXPECT_TRUE(EnemyInRange(art, art->col, art->row, 3)) << art->col << "," << art->row;
    EXPECT_EQ(gAiCounters.refusedActions, 0u);
}

TEST_F(ComputerForces, ArtilleryLeavesTheHexItFiredFrom) {
    // Already 3 hexes from the enemy and in range, so only the true argument gives it a reason to
    // move, and it must still end in range.
    Unit* art = Put(0, AI_EQ_ART, 6, 7);
    Put(1, AI_EQ_INF, 9, 7);
    ASSERT_TRUE(MoveArtillery(art, true));
    EXPECT_FALSE(art->col == 6 && art->row == 7);
    EXPECT_TRUE(EnemyInRange(art, art->col, art->row, 3));
    // A unit that has acted or may not move stays.
    Unit* done = Put(0, AI_EQ_ART, 3, 3);
    done->flags |= UNIT_ACTED;
    EXPECT_FALSE(MoveArtillery(done, false));
    EXPECT_EQ(done->col, 3);
}

TEST_F(ComputerForces, ReconGoesOnlyForHotSpotsItsSideSeesBadly) {
    Unit* recon = Put(0, AI_EQ_RECON, 5, 7);
    // The old target at 2,2 serves as a marker: if the phase skips the unit, it stays as it is.
    recon->aiTask = AI_TASK_TARGET;
    recon->aiTaskCol = 2;
    recon->aiTaskRow = 2;
    Put(1, AI_EQ_INF, 9, 7);
    gAiEnemyHotSpots[0] = AiHotSpot{9, 7, 3};
    gAiEnemyHotSpotCount = 1;
    // The two halves pin the limit: a hot spot whose spot count for side 0 is 5 is seen well
    // enough and ignored, one at 4 draws the recon unit.
    GetSpotCell(9, 7)->spot[0] = 5;
    ComputerReconPhase(0);
    EXPECT_EQ(recon->col, 5);
    EXPECT_EQ(recon->row, 7);
    EXPECT_EQ(recon->aiTaskCol, 2);

    GetSpotCell(9, 7)->spot[0] = 4;
    ComputerReconPhase(0);
    // The hot spot replaces the old target, and the unit also moves towards it in the same phase.
    EXPECT_EQ(recon->aiTaskCol, 9);
    EXPECT_EQ(recon->aiTask, AI_TASK_TARGET);
    EXPECT_FALSE(recon->col == 5 && recon->row == 7);
    EXPECT_EQ(gAiCounters.refusedActions, 0u);
}

TEST_F(ComputerForces, AUnitRidingItsTransportIsNotDismounted) {
    Unit* u = Put(0, AI_EQ_INF, 5, 5);
    // A mounted unit is built by hand: currentEquip and the equipment pointer must both name the
    // truck, while baseEquip stays infantry.
    u->transportEquip = AI_EQ_TRUCK;
    u->currentEquip = AI_EQ_TRUCK;
    u->equipment = &gEquipTable[AI_EQ_TRUCK];
    EXPECT_FALSE(DismountForCombat(u, 0, false));
    EXPECT_EQ(u->currentEquip, AI_EQ_TRUCK);
}

} // namespace
