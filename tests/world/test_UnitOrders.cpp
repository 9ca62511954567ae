// Computer opponent unit orders: attack grades, targets by layer, safe hexes, cover, moves to attack, open objectives.
#include "AiWorld.h"
#include "world/Mapfile.h"

namespace {

using UnitOrders = AiWorld;

// Each row gives GradeAttack one fight outcome and checks both grades and whether the attack is
// admitted. Several rows differ in one input only, so a failure points at the input involved: the
// same outcome on and off a victory hex moves the attacker's grade from 5 to 7.
TEST(AttackGrades, OutcomesGiveGradesAndAdmission) {
    struct Row {
        const char* name;
        // The first four numbers are strengths: attacker before and after, then defender before
        // and after. {10, 9, 10, 5} is an attacker that lost 1 point and a defender that lost 5.
        AttackOutcome o;
        bool holding, victory;
        // The mode decides admission apart from the grades. A trade of 1 point for 5 against a
        // tank is graded 7 and 3 in both modes, yet AI_MODE_OFFENSIVE admits it and AI_MODE_STRONG
        // refuses it.
        int mode;
        // A higher grade is better for the side it belongs to: a destroyed attacker gets 2 and a
        // destroyed defender 1, while a fight that hurts nobody gives 8 to both.
        int attackerGrade, defenderGrade;
        bool admitted;
    } rows[] = {
        {"defender destroyed, no loss",
         {10, 10, 10, 0, 100, 100, false, CLASS_TANK},
         true,
         false,
         AI_MODE_STRONG,
         7,
         1,
         true},
        {"attacker destroyed",
         {10, 0, 10, 8, 100, 100, false, CLASS_TANK},
         false,
         false,
         AI_MODE_OFFENSIVE,
         2,
         6,
         false},
        {"nobody hurt", {10, 10, 10, 10, 100, 100, false, CLASS_TANK}, false, false, AI_MODE_OFFENSIVE, 8, 8, false},
        {"nobody hurt, dug in", {10, 10, 10, 10, 100, 100, true, CLASS_TANK}, true, false, AI_MODE_HOLDING, 7, 7, true},
        {"a fair trade in mode 2",
         {10, 9, 10, 5, 100, 100, false, CLASS_TANK},
         false,
         false,
         AI_MODE_OFFENSIVE,
         7,
         3,
         true},
        {"mode 4 refuses grade 3",
         {10, 9, 10, 5, 100, 100, false, CLASS_TANK},
         false,
         false,
         AI_MODE_STRONG,
         7,
         3,
         false},
        {"one point left of the defender",
         {10, 8, 10, 1, 100, 100, false, CLASS_TANK},
         false,
         false,
         AI_MODE_STRONG,
         7,
         2,
         true},
        {"costly for the attacker",
         {10, 4, 10, 9, 100, 100, false, CLASS_TANK},
         true,
         false,
         AI_MODE_HOLDING,
         3,
         6,
         false},
        {"artillery defender",
         {10, 9, 10, 5, 100, 100, false, CLASS_ARTILLERY},
         true,
         false,
         AI_MODE_FROM_PLACE,
         7,
         2,
         true},
        {"recon defender", {10, 10, 10, 9, 100, 100, false, CLASS_RECON}, true, false, AI_MODE_FROM_PLACE, 7, 3, true},
        {"on a victory hex", {10, 10, 10, 9, 100, 100, false, CLASS_TANK}, true, true, AI_MODE_FROM_PLACE, 5, 4, false},
        {"off a victory hex",
         {10, 10, 10, 9, 100, 100, false, CLASS_TANK},
         true,
         false,
         AI_MODE_FROM_PLACE,
         7,
         4,
         true},
        // 3 x 33000 passes 65535: in 16 bits the defender's loss would look smaller than the attacker's.
        {"dear units", {10, 9, 10, 7, 30000, 33000, false, CLASS_TANK}, true, false, AI_MODE_FROM_PLACE, 6, 4, true},
    };
    for (const Row& r : rows) {
        // The rating carries the situation in and the grades out, so each row builds a new one.
        // Both pointers are null because these grades rest on the outcome and the flags, not on
        // units on a map.
        AttackRating rating{nullptr, nullptr, 0, 0, 1, uint8_t(r.holding), uint8_t(r.mode), uint8_t(r.victory)};
        EXPECT_EQ(GradeAttack(r.o, rating), r.admitted) << r.name;
        EXPECT_EQ(rating.attackerGrade, r.attackerGrade) << r.name;
        EXPECT_EQ(rating.defenderGrade, r.defenderGrade) << r.name;
    }
}

TEST_F(UnitOrders, TransportsFindNoTargetAndFightersLookAtTheGroundOnlyBelowThem) {
    int ag, dg;
    Unit* truck = Put(0, AI_EQ_TRUCK, 5, 5);
    // The gun has 1 strength point and stands next to the truck, so a null result comes from the
    // truck being a transport and not from a poor target.
    Put(1, AI_EQ_ART, 6, 5)->strength = 1;
    EXPECT_EQ(FindAttackTarget(truck, true, AI_MODE_OFFENSIVE, &ag, &dg), nullptr);

    // Starts the world again inside the test, so that the truck and its gun play no part in the
    // fighter's search.
    SetUp();
    Unit* fighter = Put(0, AI_EQ_FIGHTER, 5, 5);
    // An air unit and a ground unit may share a hex, which is how the fighter comes to have a
    // target directly below it.
    Unit* below = Put(1, AI_EQ_ART, 5, 5);
    below->strength = 1;
    Unit* beside = Put(1, AI_EQ_ART, 6, 5);
    beside->strength = 1;
    Unit* t = FindAttackTarget(fighter, true, AI_MODE_OFFENSIVE, &ag, &dg);
    // Whether the gun below is worth attacking is left open. The rule under test is only that the
    // equally weak gun on the next hex is never picked.
    EXPECT_TRUE(t == nullptr || t == below);
    EXPECT_NE(t, beside);
}

TEST_F(UnitOrders, UnderFogOnlyEnemiesInSightAreTargets) {
    int ag, dg;
    Unit* tank = Put(0, AI_EQ_TANK, 6, 6);
    Unit* art = Put(1, AI_EQ_ART, 7, 6);
    art->strength = 1;
    gFogOfWar = 1;
    // Under fog a spotted value of 1 does not count as in sight, while 2 does. Changing this one
    // field further down turns the same gun into a target.
    art->spotted = 1;
    EXPECT_EQ(FindAttackTarget(tank, false, AI_MODE_OFFENSIVE, &ag, &dg), nullptr);
    EXPECT_FALSE(ComputerAttack(tank, art));
    // ComputerAttack checks sight for itself instead of relying on the search before it. Only its
    // refusal is counted; the search that found nothing adds nothing to the counter.
    EXPECT_EQ(gAiCounters.refusedActions, 1u);
    art->spotted = 2;
    EXPECT_EQ(FindAttackTarget(tank, false, AI_MODE_OFFENSIVE, &ag, &dg), art);
}

TEST_F(UnitOrders, SafeHexScanOrderFollowsTheDie) {
    Unit* u = Put(0, AI_EQ_INF, 7, 7);
    u->movePoints = 2;
    // The expected hexes are read from this map, so it must be filled before the scan below. The
    // pair 255, 255 leaves no unit out of the fill.
    FillMoveMaps(u, 255, 255);
    // The reachable hexes first in each order: columns then rows, rows then columns, both reversed.
    int first[4][2] = {{99, 99}, {99, 99}, {-1, -1}, {-1, -1}};
    for (int c = 1; c < 14; c++)
        for (int r = 1; r < 14; r++) {
            // A value of 255 marks a hex the unit cannot reach.
            if (GetMoveMapMP(c, r) == 255 || HexDistance(7, 7, c, r) > 2)
                continue;
            if (c < first[0][0] || (c == first[0][0] && r < first[0][1]))
                first[0][0] = c, first[0][1] = r;
            if (r < first[1][1] || (r == first[1][1] && c < first[1][0]))
                first[1][0] = c, first[1][1] = r;
            if (c > first[2][0] || (c == first[2][0] && r > first[2][1]))
                first[2][0] = c, first[2][1] = r;
            if (r > first[3][1] || (r == first[3][1] && c > first[3][0]))
                first[3][0] = c, first[3][1] = r;
        }
    for (int die = 1; die <= 4; die++) {
        // Fixes the next roll, so that die value n must give the hex stored in first[n - 1].
        PlayDice({die});
        int col, row;
        ASSERT_TRUE(FindSafeHex(u, &col, &row, false));
        StopDiceModes();
        EXPECT_EQ(col, first[die - 1][0]) << "die " << die;
        EXPECT_EQ(row, first[die - 1][1]) << "die " << die;
    }
    // If the first two orders began at the same hex, the loop could not tell them apart. On open
    // ground with 2 points, columns first gives (5,6) and rows first gives (7,5).
    EXPECT_FALSE(first[0][0] == first[1][0] && first[0][1] == first[1][1]);

    // An enemy in sight within 2 makes a hex unsafe; a wide look counts only what the enemy sees.
    Unit* e = Put(1, AI_EQ_INF, 11, 7);
    // The enemy at (11,7) is 2 hexes from (9,7) and 6 from (5,7), one on each side of the limit.
    EXPECT_TRUE(IsHexThreatened(9, 7, 0, false));
    EXPECT_FALSE(IsHexThreatened(5, 7, 0, false));
    e->spotted = 1;
    EXPECT_FALSE(IsHexThreatened(9, 7, 0, false));
    e->spotted = 4;
    // The expected answer is worked out from the enemy's own spotting range, so the check holds
    // whatever range its equipment has.
    EXPECT_EQ(IsHexThreatened(6, 7, 0, true), GetSpottingRange(e, false) >= ApproxHexDistance(11, 7, 6, 7));
}

TEST_F(UnitOrders, MoveNearTaskHexStaysOrSeeksCoverNearAnUnreachableTask) {
    // On its task hex with points left: no move.
    Unit* u = Put(0, AI_EQ_INF, 7, 7);
    u->aiTask = AI_TASK_OBJECTIVE;
    u->aiTaskCol = 7;
    u->aiTaskRow = 7;
    gAiActionBudget = AI_ACTION_BUDGET;
    // The result is true although no move is counted, so true must not be read as "the unit has
    // moved".
    EXPECT_TRUE(MoveNearTaskHex(u, false, false));
    EXPECT_EQ(gAiCounters.moves, 0u);
    EXPECT_EQ(u->col, 7);

    // The task hex is water: the forest beside it is the best cover within 1.
    SetUp();
    Terrain(9, 5, TERRAIN_OCEAN);
    int fc = 9, fr = 5;
    // GetAdjacentHex changes the pair in place: it goes in as the water hex (9,5) and comes out as
    // the neighbour to the south.
    ASSERT_TRUE(GetAdjacentHex(DIR_S, &fc, &fr));
    Terrain(fc, fr, TERRAIN_FOREST);
    u = Put(0, AI_EQ_INF, 7, 6);
    u->aiTask = AI_TASK_TARGET;
    u->aiTaskCol = 9;
    u->aiTaskRow = 5;
    gAiActionBudget = AI_ACTION_BUDGET;
    EXPECT_TRUE(MoveNearTaskHex(u, false, false));
    EXPECT_EQ(u->col, fc);
    EXPECT_EQ(u->row, fr);

    // Next to it already in a city (cover above 3): it stays.
    SetUp();
    Terrain(9, 5, TERRAIN_OCEAN);
    // fc and fr still hold the forest hex found above, so the better cover of the previous part is
    // on offer again and the unit has somewhere to go if it wrongly leaves the city.
    Terrain(fc, fr, TERRAIN_FOREST);
    int cc = 9, cr = 5;
    ASSERT_TRUE(GetAdjacentHex(DIR_N, &cc, &cr));
    Terrain(cc, cr, TERRAIN_CITY);
    u = Put(0, AI_EQ_INF, cc, cr);
    u->aiTask = AI_TASK_TARGET;
    u->aiTaskCol = 9;
    u->aiTaskRow = 5;
    // Staying put beside an unreachable task gives false, unlike standing on the task hex itself,
    // which gives true.
    EXPECT_FALSE(MoveNearTaskHex(u, false, false));
    EXPECT_EQ(u->col, cc);
    EXPECT_EQ(u->row, cr);
}

TEST_F(UnitOrders, MoveToAttackGoesWhereTheTargetIsInRangeAndPutsTheUnitBackOtherwise) {
    gAiActionBudget = AI_ACTION_BUDGET;
    Unit* tank = Put(0, AI_EQ_TANK, 3, 3);
    Unit* art = Put(1, AI_EQ_ART, 6, 3);
    art->strength = 1;
    EXPECT_EQ(MoveToAttack(tank, AI_MODE_OFFENSIVE), art);
    EXPECT_EQ(HexDistance(tank->col, tank->row, art->col, art->row), 1);
    // The call takes 2 from the budget, where the single occupying move in the open objectives
    // test takes 1.
    EXPECT_EQ(gAiActionBudget, AI_ACTION_BUDGET - 2);

    SetUp();
    tank = Put(0, AI_EQ_TANK, 3, 3);
    // The only enemy is far off in the other corner, so no hex within the tank's reach brings it
    // into range.
    Put(1, AI_EQ_HEAVY, 12, 12);
    EXPECT_EQ(MoveToAttack(tank, AI_MODE_OFFENSIVE), nullptr);
    EXPECT_EQ(tank->col, 3);
    EXPECT_EQ(tank->row, 3);
    // The grid is built again from the unit records, so the next check shows that the tank's
    // record puts it back on (3,3), not just that an old grid entry survived.
    RebuildUnitGrid();
    EXPECT_EQ(GetMoveCell(3, 3)->groundUnit, tank->unitIx);
}

TEST_F(UnitOrders, OpenObjectivesTakeAnEligibleUnitThatReachesThem) {
    Own(9, 7, 1, HEX_VICTORY);
    // The truck is nearest to the objective, at 1 hex against 2 for the near infantry. It must
    // still stay, because being eligible comes before being close.
    Unit* truck = Put(0, AI_EQ_TRUCK, 8, 7);
    Unit* near = Put(0, AI_EQ_INF, 7, 7);
    Unit* far = Put(0, AI_EQ_INF, 5, 7);
    Put(1, AI_EQ_INF, 1, 13);
    gAiActionBudget = AI_ACTION_BUDGET;
    // This call has to come first: once the hex is taken, zero moves would no longer prove that
    // the value filter works.
    OccupyOpenObjectives(0, 2); // only value 2 hexes: the victory hex is 3
    EXPECT_EQ(gAiCounters.moves, 0u);
    OccupyOpenObjectives(0, 3);
    EXPECT_EQ(near->col, 9);
    EXPECT_EQ(near->row, 7);
    EXPECT_EQ(truck->col, 8);
    EXPECT_EQ(far->col, 5);
    // One objective uses one unit and one action, which is why the far infantry has not moved
    // either.
    EXPECT_EQ(gAiActionBudget, AI_ACTION_BUDGET - 1);
}

// A friend's move reaches a kept map as a patch of the friend's mark where it only marks its own
// hex; a bridging engineer makes a fresh fill. Either way the map put back is the fresh one.
TEST_F(UnitOrders, AKeptMapTakesAFriendsMoveAsAFreshFillLeavesIt) {
    gCurrentPlayer = 0;
    Unit* tank = Put(0, AI_EQ_TANK, 5, 5);
    Unit* inf = Put(0, AI_EQ_INF, 6, 6);
    Unit* fighter = Put(0, AI_EQ_FIGHTER, 4, 4);
    Unit* engineer = Put(0, AI_EQ_INF, 12, 12);
    Put(1, AI_EQ_INF, 9, 5);
    struct Step {
        Unit* mover;
        int col, row;
        // reused is the expected answer to whether AiFillMoveMaps could bring back its kept map,
        // patched if need be, instead of filling anew.
        bool bridges, reused;
    } steps[] = {
        {inf, 6, 6, false, true},     {inf, 7, 4, false, true},     {inf, 13, 13, false, true},
        {fighter, 5, 5, false, true}, {fighter, 6, 4, false, true}, {engineer, 6, 6, true, false},
        {engineer, 6, 6, true, true},
    };
    // This first call supplies the kept map that the steps below are measured against.
    AiFillMoveMaps(tank, 255, 255);
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "unit " << s.mover->unitIx << " to " << s.col << "," << s.row);
        // The flag belongs to the equipment entry, so it turns every unit with AI_EQ_INF into a
        // bridging engineer, not just the mover. It stays set for the last step, where nothing has
        // changed since the fill and the map is reused.
        if (s.bridges)
            gEquipTable[AI_EQ_INF].equipFlags |= EQUIP_ENGINEER_2;
        // The position is written straight into the record and nothing is told of it, so
        // AiFillMoveMaps has to notice the change by itself.
        s.mover->col = int16_t(s.col);
        s.mover->row = int16_t(s.row);
        uint32_t reused = gAiCounters.moveMapsReused;
        AiFillMoveMaps(tank, 255, 255);
        EXPECT_EQ(gAiCounters.moveMapsReused, reused + (s.reused ? 1 : 0));
        static MoveCell kept[MOVE_MAP_SIZE][MOVE_MAP_SIZE];
        // The copy must be taken before FillMoveMaps, which writes its result into the same
        // gMoveMap. Comparing whole cells catches a wrong occupancy mark as well as wrong move
        // points.
        memcpy(kept, gMoveMap, sizeof kept);
        uint16_t keptMP = gUnmovedMP;
        FillMoveMaps(tank, 255, 255);
        EXPECT_EQ(memcmp(kept, gMoveMap, sizeof kept), 0);
        EXPECT_EQ(keptMP, gUnmovedMP);
    }
    // The flag sits in a global table, not in this test's units, so it is taken off again at the
    // end.
    gEquipTable[AI_EQ_INF].equipFlags &= ~EQUIP_ENGINEER_2;
}

// A unit that has moved, acted or may not move finds no step and goes near nothing, without a fill.
TEST_F(UnitOrders, AUnitThatMayNotMoveNowNeedsNoMoveMap) {
    gCurrentPlayer = 0;
    Put(1, AI_EQ_INF, 1, 13);
    int row = 3;
    // The first two rounds set a flag that forbids the move. The 0 round sets nothing and instead
    // removes UNIT_MAY_MOVE.
    for (uint32_t set : {uint32_t(UNIT_MOVED), uint32_t(UNIT_ACTED), uint32_t(0)}) {
        Unit* tank = Put(0, AI_EQ_TANK, 5, row);
        tank->flags |= set;
        if (!set)
            tank->flags &= ~UNIT_MAY_MOVE;
        tank->aiTask = AI_TASK_TARGET;
        tank->aiTaskCol = 7;
        tank->aiTaskRow = int16_t(row);
        uint32_t fills = gAiCounters.moveMapFills;
        int stepCol, stepRow;
        EXPECT_FALSE(MoveNearTaskHex(tank, true, false));
        EXPECT_FALSE(FindStepToward(tank, 7, row, &stepCol, &stepRow, false, 0));
        // stepCol is not set before the call, so -1 must have been written by FindStepToward on
        // its way out.
        EXPECT_EQ(stepCol, -1);
        EXPECT_EQ(gAiCounters.moveMapFills, fills);
        EXPECT_EQ(tank->col, 5);
        // The next tank gets its own row (3, 6, then 9), so the earlier ones do not stand between
        // it and its task hex.
        row += 3;
    }
}

TEST_F(UnitOrders, ATankThatOverranMayActAgainInTheLaterPhases) {
    // The gun is on the next hex, so the tank can attack it even with 0 move points.
    for (int mp : {6, 0}) {
        SCOPED_TRACE(mp);
        SetUp();
        Unit* tank = Put(0, AI_EQ_TANK, 6, 6);
        tank->movePoints = uint8_t(mp);
        Unit* art = Put(1, AI_EQ_ART, 7, 6);
        art->strength = 1;
        // Leaves player 1 a unit on the map after the gun is gone.
        Put(1, AI_EQ_INF, 13, 13);
        gAiActionBudget = AI_ACTION_BUDGET;
        ComputerStrongAttackPhase(0);
        ASSERT_TRUE(Attacked(art));
        // If the gun were still on the map there would have been no overrun, and the flag checks
        // below would mean nothing, so the test stops here.
        ASSERT_NE(art->status, UNIT_ON_MAP);
        EXPECT_EQ(tank->flags & (UNIT_ACTED | UNIT_FIRED | UNIT_OVERRUN), 0u);
        EXPECT_TRUE(tank->flags & UNIT_MAY_ATTACK);
        EXPECT_EQ(bool(tank->flags & UNIT_MAY_MOVE), mp > 0);
        EXPECT_EQ(tank->movePoints, mp); // a tank on its own equipment keeps what it had
        // With no points left the tank counts as moved and can only attack; with 6 left it may do
        // both.
        EXPECT_EQ(bool(tank->flags & UNIT_MOVED), mp == 0);
    }
}

// A unit that has moved may not fire from a river hex without a road: the hexes a move to attack
// weighs are rated as the move would leave the unit, so it never picks one it could not fire from.
TEST_F(UnitOrders, AMoveToAttackLeavesOutTheHexesAMovedUnitMayNotFireFrom) {
    struct Case {
        const char* name;
        int roadDir; // the neighbour of the target given a road, -1 none
        bool attacks;
    } cases[] = {
        {"every hex beside the target is river", -1, false},
        {"one of them has a road", DIR_SW, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        Unit* tank = Put(0, AI_EQ_TANK, 4, 3); // river is entered only as a first step
        Unit* art = Put(1, AI_EQ_ART, 6, 3);
        art->strength = 1;
        Put(1, AI_EQ_INF, 13, 13);
        int roadCol = -1, roadRow = -1;
        for (int d : HEX_NEIGHBOUR_DIRS) {
            // The pair starts at the target on each pass because GetAdjacentHex overwrites it with
            // the neighbour.
            int c = art->col, r = art->row;
            ASSERT_TRUE(GetAdjacentHex(d, &c, &r));
            Terrain(c, r, TERRAIN_RIVER);
            if (d == k.roadDir) {
                // Only this hex gets a road bit, so it is the one river hex a moved unit may fire
                // from.
                gMap.cells[r][c].roads = uint8_t(1 << d);
                roadCol = c;
                roadRow = r;
            }
        }
        gAiActionBudget = AI_ACTION_BUDGET;
        ComputerStrongAttackPhase(0);
        // Zero refusals shows that the unsuitable hexes were dropped while choosing. A phase that
        // moved first and was then denied the shot would fail here.
        EXPECT_EQ(gAiCounters.refusedActions, 0u);
        EXPECT_EQ(Attacked(art), k.attacks);
        if (k.attacks) {
            EXPECT_EQ(tank->col, roadCol);
            EXPECT_EQ(tank->row, roadRow);
        } else {
            EXPECT_EQ(tank->col, 4);
            EXPECT_EQ(tank->row, 3);
        }
    }
}

TEST_F(UnitOrders, CheckedActionsRefuseWhatAClickCouldNotDo) {
    Terrain(10, 7, TERRAIN_OCEAN);
    Unit* u = Put(0, AI_EQ_INF, 7, 7);
    Unit* enemy = Put(1, AI_EQ_INF, 12, 12);
    Unit* other = Put(1, AI_EQ_INF, 8, 7);
    EXPECT_FALSE(ComputerMoveUnit(u, 10, 7));  // water
    EXPECT_FALSE(ComputerMoveUnit(u, 13, 13)); // out of reach
    EXPECT_FALSE(ComputerAttack(u, enemy));    // out of range
    gCurrentPlayer = 1;
    EXPECT_FALSE(ComputerAttack(u, other)); // not the current player's unit
    // One refusal for each of the four calls above. The sum of moves and attacks on the next line
    // must stay zero, so a refused call may not also count as done.
    EXPECT_EQ(gAiCounters.refusedActions, 4u);
    EXPECT_EQ(gAiCounters.moves + gAiCounters.attacks, 0u);
    EXPECT_EQ(u->col, 7);
    EXPECT_TRUE(sAttacks.empty());
    // Only the current player changes before the same attack is tried again, which shows that this
    // alone caused the last refusal.
    gCurrentPlayer = 0;
    EXPECT_TRUE(ComputerAttack(u, other));
    EXPECT_EQ(gAiCounters.attacks, 1u);
}

} // namespace
