// Rules tests for the attack sequence, retreat, hex capture, trigger rewards and the victory rules.
#include "ScenarioDriver.h"
#include "WorldFixture.h"
#include "world/Combat.h"
#include "world/EndAction.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/CombatAttack.h"
#include "world/Dossier.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Undo.h"
#include "world/Values.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {

// The tests check the combat rules on a small clear map, from a single attack through retreat, hex
// capture and trigger rewards to the victory grades. AttackWorld resets the global tables; a test
// then places units, sets hex ownership, calls PerformAttack or CaptureHex, and reads the result
// from the unit table, the hex flags, prestige and the dice index. Hooks stand in for the messages
// to other machines, so a test can count them and keep the dice sent with them. The victory tests
// also need their hex lists built after ownership is set. The last part plays the demo scenario to
// its end with a simple script.
enum { EQ_INF = 1, EQ_TANK, EQ_FORT, EQ_ART, EQ_FIGHTER, EQ_WEAK, EQ_AT };

// A 9 x 9 Clear map, two playing slots on opposite sides, a few equipment types.
struct AttackWorld : ::testing::Test {
    // Two table tests call this again for each case, so it has to bring back a full starting state
    // and not rely on running once. It also clears the hooks, so a test that calls it midway must
    // install its own again.
    void SetUp() override {
        ResetWorldHooks();
        ClearTwoSidedWorld(9);
        memset(gEquipTable, 0, sizeof gEquipTable);
        // The count covers the seven types and row 0, which the type numbers leave unused by
        // starting at 1.
        gEquipCount = 8;
        DefineGroundEquipment(EQ_INF, CLASS_INFANTRY, 3, 6, 2, 6, 1);
        DefineGroundEquipment(EQ_TANK, CLASS_TANK, 6, 14, 14, 12, 1);
        DefineGroundEquipment(EQ_FORT, CLASS_FORT, 0, 4, 4, 14, 1);
        DefineGroundEquipment(EQ_ART, CLASS_ARTILLERY, 2, 8, 6, 3, 3);
        DefineGroundEquipment(EQ_FIGHTER, CLASS_FIGHTER, 9, 2, 2, 8, 1);
        DefineGroundEquipment(EQ_WEAK, CLASS_TRUCK, 5, 0, 0, 1, 0);
        DefineGroundEquipment(EQ_AT, CLASS_ANTITANK, 2, 4, 30, 6, 1);
        // The target types, and the fighter's medium and move mode, are set after the definitions,
        // which describe the rows as ground types and would overwrite earlier settings.
        gEquipTable[EQ_TANK].targetType = TARGET_HARD;
        gEquipTable[EQ_FIGHTER].targetType = TARGET_AIR;
        gEquipTable[EQ_FIGHTER].medium = MEDIUM_AIR;
        gEquipTable[EQ_FIGHTER].moveMode = MOVE_MODE_AIR;
        ResetRuleState();
        SetRandomSeed(1234, __LINE__, __FILE__);
    }
    // Hooks are global function pointers. Left in place they would go on counting or running
    // previews during later tests.
    void TearDown() override { ResetWorldHooks(); }

    // The leader goes into the first slot of the player's table that is not in use. The unit
    // stores the slot number plus 1, so the leader in slot 0 is recorded as 1.
    static void GiveLeader(Unit* u, int power) {
        int k = 0;
        while (gLeaderTable[u->player][k].flags & LEADER_IN_USE)
            k++;
        gLeaderTable[u->player][k] = Leader{LEADER_IN_USE, {}, 0, uint8_t(power), 0};
        u->leaderSlot = uint8_t(k + 1);
    }
    static HexCell& Cell(int col, int row) { return gScenarioHeader.hexes[row][col]; }
    // The owner field holds the player number plus 1, which keeps 0 free for a hex without an
    // owner; player 1 is thus stored as 2. For player 1 the original and current side bits are
    // both set, as if the hex had been that side's from the start. The whole flag word is
    // replaced, so kinds such as HEX_SUPPLY must come in through the last argument.
    static void Own(int col, int row, int player, uint32_t extra = 0) {
        Cell(col, row).flags = (uint32_t(player + 1) << HEX_OWNER_SHIFT) |
                               (player == 1 ? uint32_t(HEX_CURRENT_SIDE) : 0u) |
                               (player == 1 ? uint32_t(HEX_ORIGINAL_SIDE) : 0u) | extra;
    }
};

// The table is compared in its written form and not as raw memory, where padding between fields
// could differ without meaning. Both players' units and the free slots are included, so a change
// to an uninvolved unit is noticed too.
std::vector<uint8_t> UnitTableImage() {
    std::vector<uint8_t> out(size_t(MAX_PLAYERS) * UNITS_PER_PLAYER * UNIT_IMAGE_SIZE);
    ByteWriter w = MakeWriter(out.data(), out.size());
    for (auto& player : gUnitTable)
        for (const Unit& u : player)
            WriteUnitImage(w, u);
    return out;
}

int16_t sSentDice[DICE_RECORD_SIZE];
int sSends = 0;
// The record is copied while the message is being sent, as a peer would receive it. A later action
// can reuse the global record, so a copy made afterwards might hold other rolls.
void RecordAttackSend(int, int, int, int, int, bool, bool) {
    memcpy(sSentDice, gDiceRecord, sizeof sSentDice);
    sSends++;
}

// ---- the attack sequence ----

TEST_F(AttackWorld, ARecordedAttackReplaysOnACopyToByteIdenticalUnitTables) {
    Unit* a = PutNewUnit(0, EQ_INF, 4, 4);
    Unit* d = PutNewUnit(1, EQ_INF, 4, 3);
    PutNewUnit(1, EQ_ART, 4, 1); // fires in support of the defender
    Own(4, 2, 1);
    // The replay must begin from the same world, so hexes, units, leaders and prestige are saved
    // before the first attack. The units go back into the same slots later, which keeps pointers
    // and slot numbers valid.
    ScenarioHeader header = gScenarioHeader;
    Unit units[MAX_PLAYERS][UNITS_PER_PLAYER];
    Leader leaders[MAX_PLAYERS][LEADERS_PER_PLAYER];
    memcpy(units, gUnitTable, sizeof units);
    memcpy(leaders, gLeaderTable, sizeof leaders);
    uint16_t prestige[MAX_PLAYERS];
    memcpy(prestige, gPrestige, sizeof prestige);

    sSends = 0;
    gHooks.sendAttackUnit = RecordAttackSend;
    ASSERT_TRUE(PerformAttack(a, d, 1, {.recordDice = true}));
    EXPECT_EQ(sSends, 1);
    EXPECT_GT(gDiceIndex, 0);
    EXPECT_FALSE(gDiceRecording);
    std::vector<uint8_t> played = UnitTableImage();
    // Without this check the test would also pass if the attack did nothing. UnitTableImage reads
    // the global table, so the lambda swaps the old units in, takes their image and puts the
    // current ones back.
    ASSERT_NE(played, [&] {
        Unit now[MAX_PLAYERS][UNITS_PER_PLAYER];
        memcpy(now, gUnitTable, sizeof now);
        memcpy(gUnitTable, units, sizeof units);
        std::vector<uint8_t> img = UnitTableImage();
        memcpy(gUnitTable, now, sizeof now);
        return img;
    }()) << "the attack changed nothing";

    // The peer: the world as it was, another generator state, the sent record played back.
    gScenarioHeader = header;
    memcpy(gUnitTable, units, sizeof units);
    memcpy(gLeaderTable, leaders, sizeof leaders);
    memcpy(gPrestige, prestige, sizeof prestige);
    // With a different seed, freshly rolled dice would very likely differ, so equal tables show
    // that the replay took its rolls from the record.
    SetRandomSeed(987, __LINE__, __FILE__);
    memcpy(gDiceRecord, sSentDice, sizeof sSentDice);
    ASSERT_TRUE(PerformAttack(&gUnitTable[0][0], &gUnitTable[1][0], 1, {.fromMessage = true}));
    EXPECT_EQ(sSends, 1) << "an attack from a message sends nothing";
    EXPECT_EQ(UnitTableImage(), played);
}

TEST_F(AttackWorld, APreviewChangesNoUnitAndUsesNoDice) {
    Unit* a = PutNewUnit(0, EQ_TANK, 4, 4);
    Unit* d = PutNewUnit(1, EQ_INF, 4, 3);
    std::vector<uint8_t> before = UnitTableImage();
    int16_t index = gDiceIndex;
    // Recording is requested together with the preview to show that the preview wins: no roll is
    // made, the index stays where it was and the guard is released afterwards.
    ASSERT_TRUE(PerformAttack(a, d, 1, {.preview = true, .recordDice = true}));
    EXPECT_EQ(UnitTableImage(), before);
    EXPECT_EQ(gDiceIndex, index);
    EXPECT_EQ(gAttackInProgress, 0);
}

// The hook takes no context, so the units to preview and the counters are kept in globals that the
// test sets before it attacks.
int sPreviewsTried = 0, sPreviewsRefused = 0, sGuardHeldInWaits = 0, sWaits = 0;
Unit* sHoverA = nullptr;
Unit* sHoverD = nullptr;
// It runs whenever the attack pauses, which is when a player could move the pointer over another
// unit. It notes whether the guard is up and tries a preview that would be legal at another time.
void HoverPreviewDuringWait(int) {
    sWaits++;
    if (gAttackInProgress)
        sGuardHeldInWaits++;
    sPreviewsTried++;
    if (!PerformAttack(sHoverA, sHoverD, 1, {.preview = true, .showMessages = true, .recordDice = true}))
        sPreviewsRefused++;
}

TEST_F(AttackWorld, AHoverPreviewDuringTheWaitsOfARealAttackIsRefused) {
    // The Tank overruns the Truck: its self-preview runs inside the attack and must not drop the guard.
    Unit* a = PutNewUnit(0, EQ_TANK, 4, 4);
    Unit* d = PutNewUnit(1, EQ_WEAK, 4, 3);
    d->strength = 2;
    // A separate pair is used for the preview, well away from the fight. The same preview succeeds
    // once the attack is over, so its refusal during the waits is due to the guard and not to the
    // units.
    sHoverA = PutNewUnit(0, EQ_INF, 2, 2);
    sHoverD = PutNewUnit(1, EQ_INF, 2, 1);
    sPreviewsTried = sPreviewsRefused = sGuardHeldInWaits = sWaits = 0;
    gHooks.timedWaitSeconds = HoverPreviewDuringWait;
    int16_t index = gDiceIndex;
    ASSERT_TRUE(PerformAttack(a, d, 1, {.showMessages = true, .recordDice = true}));
    // At least one wait must occur, or the two comparisons below would hold with zero on both
    // sides.
    EXPECT_GT(sWaits, 0);
    EXPECT_EQ(sGuardHeldInWaits, sWaits);
    EXPECT_EQ(sPreviewsRefused, sPreviewsTried);
    EXPECT_EQ(gAttackInProgress, 0);
    EXPECT_TRUE(PerformAttack(sHoverA, sHoverD, 1, {.preview = true, .recordDice = true})) << "released afterwards";
    (void)index;
}

TEST_F(AttackWorld, ATankOverrunsADefenderItWouldWipeOutWithoutLoss) {
    Unit* a = PutNewUnit(0, EQ_TANK, 4, 4);
    Unit* d = PutNewUnit(1, EQ_WEAK, 4, 3);
    // The truck has no attack values and just 2 strength, so the tank's own preview shows it
    // destroyed at no loss, which is the condition for an overrun.
    d->strength = 2;
    a->ammo = 6;
    // Opening and clearing a record sets the dice index to 0. It can then be read after the attack
    // as the number of rolls made.
    StartDiceRecording();
    ResetDiceRecord();
    sSends = 0;
    gHooks.sendAttackUnit = RecordAttackSend;
    ASSERT_TRUE(PerformAttack(a, d, 1, {.recordDice = true}));
    EXPECT_EQ(gDiceIndex, 0) << "no dice rolled";
    EXPECT_EQ(d->status, UNIT_FREE);
    EXPECT_TRUE(a->flags & UNIT_OVERRUN);
    EXPECT_GT(a->experience, 0);
    // The overrun takes 2 of the 6 ammunition points, although no exchange of fire is rolled.
    EXPECT_EQ(a->ammo, 4);
    EXPECT_EQ(sSends, 1) << "the overrun still tells the peers";
}

TEST_F(AttackWorld, ATankThatWouldLoseAPointAttacksNormally) {
    Unit* a = PutNewUnit(0, EQ_TANK, 4, 4);
    Unit* d = PutNewUnit(1, EQ_AT, 4, 3);
    d->strength = 3;
    // The preview leaves its outcome in the combat slots, attacker in 0 and defender in 1, while
    // the units stay unchanged. Reading the slots confirms both halves of the case before the real
    // attack starts: the defender would be wiped out, but the tank would lose strength.
    ASSERT_TRUE(PerformAttack(a, d, 1, {.preview = true, .recordDice = true}));
    ASSERT_EQ(gCombatSlots[1].unit.strength, 0) << "the preview wipes the defender out";
    ASSERT_LT(gCombatSlots[0].unit.strength, a->strength) << "but not without loss";
    ASSERT_TRUE(PerformAttack(a, d, 1, {.recordDice = true}));
    EXPECT_FALSE(a->flags & UNIT_OVERRUN);
    EXPECT_GT(gDiceIndex, 0) << "the exchange rolled dice";
    EXPECT_TRUE(a->flags & UNIT_FIRED);
}

TEST_F(AttackWorld, AFailedAttackLeavesTheDiceModesAndTheGuardAsTheyWere) {
    Unit* a = PutNewUnit(0, EQ_INF, 4, 4);
    // The target is 3 hexes away and the infantry reaches 1, so the attack is refused before it
    // begins.
    Unit* d = PutNewUnit(1, EQ_INF, 4, 1); // out of range
    a->flags |= UNIT_OVERRUN;              // an attack that never started is sent nowhere: the mark stays
    StopDiceModes();
    std::vector<uint8_t> before = UnitTableImage();
    EXPECT_FALSE(PerformAttack(a, d, 3, {.showMessages = true, .recordDice = true}));
    EXPECT_FALSE(gDiceRecording);
    EXPECT_FALSE(gDicePlayback);
    EXPECT_EQ(gAttackInProgress, 0);
    // The images must match in full, and since the flags are part of them this also covers the
    // overrun mark set above.
    EXPECT_EQ(UnitTableImage(), before);
    EXPECT_FALSE(PerformAttack(nullptr, d, 1, {.showMessages = true, .recordDice = true}));
}

// The rules turn the two to face each other, on every machine alike whatever its screen shows;
// artillery fires from afar and its target keeps its facing.
TEST_F(AttackWorld, TheAttackTurnsAttackerAndDefenderToFaceEachOther) {
    struct Case {
        int attackerEq, col, row, targetCol, targetRow, range;
        bool defenderTurns;
    } cases[] = {{EQ_INF, 4, 4, 4, 3, 1, true}, {EQ_ART, 8, 8, 8, 6, 2, false}};
    // The units of the first case stay on the map, so the second case is set far enough away for
    // them not to matter.
    for (const Case& c : cases) {
        Unit* a = PutNewUnit(0, c.attackerEq, c.col, c.row);
        Unit* d = PutNewUnit(1, EQ_INF, c.targetCol, c.targetRow);
        // Both units start at facing 7. A defender that still shows 7 after artillery fire was
        // therefore left alone, while the other expected facings are worked out from the two
        // hexes.
        a->facing = d->facing = 7;
        ASSERT_TRUE(PerformAttack(a, d, c.range, {.recordDice = true})) << c.attackerEq;
        EXPECT_EQ(a->facing, FacingTowardHex(c.col, c.row, c.targetCol, c.targetRow)) << c.attackerEq;
        ASSERT_EQ(d->status, UNIT_ON_MAP);
        EXPECT_EQ(d->facing, c.defenderTurns ? FacingTowardHex(c.targetCol, c.targetRow, c.col, c.row) : 7)
            << c.attackerEq;
    }
}

// ---- retreat ----

struct RetreatCase {
    const char* name;
    int defenderEq;
    int attackerEq;
    int leaderPower;
    int entrench;
    bool closeCombat;
    bool blockAll;
    int expected;
};

TEST_F(AttackWorld, RetreatDecisionTable) {
    // Entrenchment holds a unit unless there was close combat, and a leader of power 35 holds it
    // even then. Artillery does not drive a defender out. A fort cannot move and an encircled unit
    // has no way out, so for both of them having to retreat means destruction.
    const RetreatCase cases[] = {
        {"plain retreat", EQ_INF, EQ_INF, 0, 0, true, false, RETREAT_DONE},
        {"power 35 holds", EQ_INF, EQ_INF, 35, 0, true, false, RETREAT_NONE},
        {"dug in, no close combat", EQ_INF, EQ_INF, 0, 2, false, false, RETREAT_NONE},
        {"dug in, close combat", EQ_INF, EQ_INF, 0, 2, true, false, RETREAT_DONE},
        {"artillery attacker", EQ_INF, EQ_ART, 0, 0, true, false, RETREAT_NONE},
        {"fort destroyed", EQ_FORT, EQ_INF, 0, 0, true, false, RETREAT_DESTROYED},
        {"all blocked", EQ_INF, EQ_INF, 0, 0, true, true, RETREAT_DESTROYED},
    };
    for (const RetreatCase& c : cases) {
        // A fresh world per row keeps the blocking units and the leader of one case out of the
        // next.
        SetUp();
        Unit* a = PutNewUnit(0, c.attackerEq, 4, 5);
        Unit* d = PutNewUnit(1, c.defenderEq, 4, 4);
        d->entrenchment = uint8_t(c.entrench);
        if (c.leaderPower)
            GiveLeader(d, c.leaderPower);
        if (c.blockAll)
            for (int dir : HEX_NEIGHBOUR_DIRS) {
                // GetAdjacentHex changes the coordinates it is given, so they start again at 4,4
                // for each direction. The hex at 4,5 is left out because the attacker already
                // stands there.
                int col = 4, row = 4;
                GetAdjacentHex(dir, &col, &row);
                if (col != 4 || row != 5)
                    PutNewUnit(1, EQ_INF, col, row);
            }
        ASSERT_TRUE(FillCombatSlot(0, a) && FillCombatSlot(1, d)) << c.name;
        // No attack is run here, so the defender's slot is given an effective strength of 0 by
        // hand to mark it as beaten.
        gCombatSlots[1].effectiveStrength = 0;
        PlayDice({1});
        EXPECT_EQ(RetreatDefender(0, 1, c.closeCombat, false, true), c.expected) << c.name;
        if (c.expected == RETREAT_DONE) {
            // The attacker is one row below, so straight away is one row up, at 4,3. The position
            // is read from the combat slot, because the retreat is made on the slot's copy of the
            // unit.
            EXPECT_EQ(gCombatSlots[1].unit.col, 4) << c.name << ": straight away from the attacker";
            EXPECT_EQ(gCombatSlots[1].unit.row, 3) << c.name;
            EXPECT_EQ(gCombatSlots[1].unit.entrenchment, 0) << c.name;
        }
        // Destruction reaches the unit table itself, so the slot of the real unit is already free
        // when the call returns.
        if (c.expected == RETREAT_DESTROYED) {
            EXPECT_EQ(d->status, UNIT_FREE) << c.name;
        }
    }
}

TEST_F(AttackWorld, ARetreatTakesTheOtherHandFirstOnTheOtherRollAndNeverTheMapEdge) {
    Unit* a = PutNewUnit(0, EQ_INF, 4, 5);
    Unit* d = PutNewUnit(1, EQ_INF, 4, 4);
    PutNewUnit(0, EQ_INF, 4, 3); // straight away is blocked
    int col, row;
    // Finding a retreat hex does not move the unit, so the same position can be asked twice with
    // different dice. With the way straight back blocked, a 1 and a 2 pick the two hexes on either
    // side of it, which lie in different columns.
    PlayDice({1});
    ASSERT_TRUE(FindRetreatHex(d, a, &col, &row));
    int firstCol = col, firstRow = row;
    PlayDice({2});
    ASSERT_TRUE(FindRetreatHex(d, a, &col, &row));
    EXPECT_EQ(HexDistance(firstCol, firstRow, 4, 4), 1);
    EXPECT_EQ(HexDistance(col, row, 4, 4), 1);
    EXPECT_NE(firstCol, col) << "the two rolls turn to opposite hands";
    // A unit next to the map edge cannot step into the outermost ring.
    Unit* e = PutNewUnit(1, EQ_INF, 1, 1);
    Unit* f = PutNewUnit(0, EQ_INF, 1, 2);
    PlayDice({1});
    if (FindRetreatHex(e, f, &col, &row)) {
        EXPECT_GT(col, 0);
        EXPECT_GT(row, 0);
    }
}

TEST_F(AttackWorld, TheWriteBackKeepsTheRetreatAndTheCaptureOfTheRetreatingUnit) {
    // A fully suppressed defender cannot fire; every die a 1 (a miss), so it is beaten, not hurt,
    // and retreats straight away onto a hex of the other side.
    Unit* a = PutNewUnit(0, EQ_TANK, 4, 5);
    Unit* d = PutNewUnit(1, EQ_INF, 4, 4);
    d->suppression = 10;
    Own(4, 3, 0);
    // The record is cleared and then filled with ones, and the attack is run as if it came from a
    // message, so it reads these dice and does not roll its own.
    ResetDiceRecord();
    for (int16_t& die : gDiceRecord)
        die = 1;
    ASSERT_TRUE(PerformAttack(a, d, 1, {.fromMessage = true}));
    ASSERT_EQ(d->status, UNIT_ON_MAP);
    EXPECT_EQ(d->col, 4);
    EXPECT_EQ(d->row, 3);
    // The combat works on copies that are written back at the end. The new position, the ownership
    // taken on the way and the attack count must all survive that step; the owner field reads 2
    // for player 1.
    HexCell c = GetHexCell(4, 3);
    EXPECT_EQ(int((c.flags & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT), 2);
    EXPECT_TRUE(c.flags & HEX_CURRENT_SIDE);
    // Entering a plain hex of the other side pays 10, the same as a capture by a unit that was not
    // forced back.
    EXPECT_EQ(gPrestige[1], 10);
    EXPECT_EQ(d->timesAttacked, 1);
    EXPECT_TRUE(a->flags & UNIT_FIRED);
}

// ---- hex capture and trigger rewards ----

TEST_F(AttackWorld, CapturePaysOnlyTheFirstTimeByTheHexKind) {
    // A plain hex pays 10, supply or victory alone 25, and both together 50. A leader of power 43
    // doubles the plain 10 to 20, and 150 percent raises it to 15. The paid bit brings the payment
    // to 0 but does not stop the capture.
    struct Case {
        const char* name;
        uint32_t extra;
        int leaderPower;
        int percent;
        int pay;
    } cases[] = {
        {"plain", 0, 0, 100, 10},
        {"supply", HEX_SUPPLY, 0, 100, 25},
        {"victory", HEX_VICTORY, 0, 100, 25},
        {"supply and victory", HEX_SUPPLY | HEX_VICTORY, 0, 100, 50},
        {"leader 43", 0, 43, 100, 20},
        {"percent 150", 0, 0, 150, 15},
        {"paid before", HEX_CAPTURE_PAID, 0, 100, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        // The percentage is set after the reset, which would otherwise put it back to its starting
        // value.
        gPrestigePercent[0] = c.percent;
        Unit* u = PutNewUnit(0, EQ_INF, 3, 3);
        if (c.leaderPower)
            GiveLeader(u, c.leaderPower);
        Own(3, 3, 1, c.extra);
        EXPECT_TRUE(CaptureHex(u, false)) << c.name;
        EXPECT_EQ(gPrestige[0], c.pay) << c.name;
        // The gain is also noted in the undo state, so that undoing the move can take back exactly
        // the sum that was paid.
        EXPECT_EQ(gUndo.prestigeGained, c.pay) << c.name;
        HexCell cell = GetHexCell(3, 3);
        EXPECT_EQ(int((cell.flags & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT), 1) << c.name;
        EXPECT_FALSE(cell.flags & HEX_CURRENT_SIDE) << c.name;
        EXPECT_TRUE(cell.flags & HEX_CAPTURE_PAID) << c.name;
    }
    // Taken back and taken again: nothing more.
    Unit* u = PutNewUnit(0, EQ_INF, 5, 5);
    Unit* e = PutNewUnit(1, EQ_INF, 5, 5);
    Own(5, 5, 1);
    ASSERT_TRUE(CaptureHex(u, false));
    ASSERT_TRUE(CaptureHex(e, false));
    int before = gPrestige[0];
    ASSERT_TRUE(CaptureHex(u, false));
    EXPECT_EQ(gPrestige[0], before);
}

TEST_F(AttackWorld, FirstCapturesCountForTheScoreAndAnUndoTakesThemBack) {
    ClearDossiers();
    Unit* u = PutNewUnit(0, EQ_INF, 5, 5);
    Unit* e = PutNewUnit(1, EQ_INF, 5, 5);
    Own(5, 5, 1);
    gSelectedUnit = int16_t(u->unitIx);
    // The undo state is saved before the capture, as it has to hold the hex as it was while the
    // enemy still owned it.
    SaveUndoState(u);
    ASSERT_TRUE(CaptureHex(u, false));
    EXPECT_EQ(gDossierTable[0].captures, 1);
    ASSERT_TRUE(RestoreUndoState(u));
    EXPECT_EQ(gDossierTable[0].captures, 0) << "the undone capture is taken back";
    // After the undo the same capture counts again, so the hex must have lost its mark of a first
    // capture. The two captures that follow change its owner but add nothing to the count.
    ASSERT_TRUE(CaptureHex(u, false));
    ASSERT_TRUE(CaptureHex(e, false));
    ASSERT_TRUE(CaptureHex(u, false));
    EXPECT_EQ(gDossierTable[0].captures, 1) << "only the first capture of a hex counts";
    EXPECT_EQ(gDossierTable[1].captures, 0);
    // A count never goes below 0; a player outside the table is refused.
    EXPECT_TRUE(UpdateDossierCaptures(DOSSIER_CAPTURE_TAKE_BACK, 1));
    EXPECT_EQ(gDossierTable[1].captures, 0);
    EXPECT_FALSE(UpdateDossierCaptures(DOSSIER_CAPTURE_ADD, 4));
    // Slot 2 is brought into play with 3 captures and belongs to the same side as slot 0, so the
    // side's total is 1 + 3 = 4.
    gPlayerTable[2].playing = 1;
    gDossierTable[2].captures = 3;
    EXPECT_EQ(CountSideCaptures(0), 4) << "allies of a side add up";
    EXPECT_EQ(CountSideCaptures(1), 0);
}

TEST_F(AttackWorld, NoCaptureByAirUnitsOrOfUnownedOrOwnHexes) {
    // The fighter is over an enemy hex that infantry could take, so the refusal is due to its
    // being an air unit.
    Unit* f = PutNewUnit(0, EQ_FIGHTER, 2, 2);
    Own(2, 2, 1);
    EXPECT_FALSE(CaptureHex(f, false));
    Unit* u = PutNewUnit(0, EQ_INF, 3, 3);
    // The hex at 3,3 still has the cleared flags of the new map, and an owner field of 0 means
    // that nobody holds it.
    EXPECT_FALSE(CaptureHex(u, false)) << "no owner";
    Own(3, 3, 0);
    EXPECT_FALSE(CaptureHex(u, false)) << "already ours";
    EXPECT_FALSE(CaptureHex(nullptr, false));
}

TEST_F(AttackWorld, AReactionHexBringsTheOtherSidesWaitingUnitsInAtOnce) {
    gTurn = 3;
    Unit* u = PutNewUnit(0, EQ_INF, 3, 3);
    Unit* waiting = PutNewUnit(1, EQ_INF, 6, 6);
    // The unit waits off the map and is due on turn 9. The capture by side 0 moves its arrival
    // forward to the current turn, 3, and uses up the hex's reaction bit, so this happens once.
    waiting->status = UNIT_OFF_MAP;
    waiting->arrivalTurn = 9;
    Own(3, 3, 1, HEX_REACTION_SIDE0);
    gUndoAllowed = 1;
    ASSERT_TRUE(CaptureHex(u, false));
    EXPECT_EQ(waiting->arrivalTurn, 3);
    // Undo is switched off because the capture has changed the other side's arrival plan, which
    // goes beyond the move of one unit.
    EXPECT_EQ(gUndoAllowed, 0);
    EXPECT_FALSE(GetHexCell(3, 3).flags & HEX_REACTION_SIDE0);
}

int sTriggerSends = 0;
bool sTriggerStarted = false;
// It counts the messages and keeps the last started flag, the two things the trigger tests ask
// about.
void RecordTrigger(int, int, int, int, bool started) {
    sTriggerSends++;
    sTriggerStarted = started;
}

TEST_F(AttackWorld, TriggerRewardsFallThroughToWhatIsPossible) {
    sTriggerSends = 0;
    gHooks.sendTrigger = RecordTrigger;
    gScenarioHeader.triggerEnds[0] = 10;
    gScenarioHeader.triggerPrestige[0] = 70;
    // Roll 1 outside a campaign: air points at supremacy 50 (side 0 holds 100 - byte).
    gScenarioHeader.airSupremacy = 50;
    Unit* u = PutNewUnit(0, EQ_INF, 3, 3);
    Own(3, 3, 1, HEX_TRIGGER_SIDE0);
    // The first die selects the reward and the second sets its size: 1 chooses air points, and 12
    // is the amount added.
    PlayDice({1, 12});
    ASSERT_TRUE(CaptureHex(u, true));
    EXPECT_EQ(gScenarioHeader.players[0].airPoints, 12);
    EXPECT_FALSE(GetHexCell(3, 3).flags & HEX_TRIGGER_SIDE0);
    EXPECT_EQ(sTriggerSends, 0) << "a replayed reward sends nothing";

    // At 49 the leader is next; a unit with a leader gets experience.
    SetUp();
    // SetUp has cleared the hooks, so the recorder is installed again. The trigger values are set
    // anew for the same reason.
    gHooks.sendTrigger = RecordTrigger;
    gScenarioHeader.triggerEnds[0] = 10;
    gScenarioHeader.triggerPrestige[0] = 70;
    // A byte of 51 leaves side 0 with 100 - 51 = 49 percent, one short of what the air points
    // need, so the reward passes on to the next kind.
    gScenarioHeader.airSupremacy = 51;
    u = PutNewUnit(0, EQ_INF, 3, 3);
    GiveLeader(u, 20);
    Own(3, 3, 1, HEX_TRIGGER_SIDE0);
    PlayDice({1});
    ASSERT_TRUE(CaptureHex(u, true));
    EXPECT_EQ(gScenarioHeader.players[0].airPoints, 0);
    // The unit already has a leader and cannot get a second one, so it receives 100 experience in
    // its place.
    EXPECT_EQ(u->experience, 100);

    // Level 6 with a leader: the trigger prestige, paid on top of the capture.
    SetUp();
    gHooks.sendTrigger = RecordTrigger;
    gScenarioHeader.triggerEnds[0] = 10;
    gScenarioHeader.triggerPrestige[0] = 70;
    gScenarioHeader.airSupremacy = 51;
    u = PutNewUnit(0, EQ_INF, 3, 3);
    GiveLeader(u, 20);
    u->level = 6;
    Own(3, 3, 1, HEX_TRIGGER_SIDE0);
    sTriggerSends = 0;
    // Leaving playback makes this a reward decided on this machine. It then records its own dice,
    // sends them and closes the record again, which the last check confirms.
    StopDiceModes();
    ASSERT_TRUE(CaptureHex(u, false));
    // The hex itself pays 10 and the trigger adds 70; the two sums are separate, so a trigger does
    // not replace the capture payment.
    EXPECT_EQ(gPrestige[0], 10 + 70);
    EXPECT_EQ(sTriggerSends, 1) << "a local reward sends its own record";
    EXPECT_TRUE(sTriggerStarted);
    EXPECT_FALSE(gDiceRecording);
}

TEST_F(AttackWorld, ATriggerHexAfterItsLastTurnPaysNothingAndKeepsItsBit) {
    gScenarioHeader.triggerEnds[0] = 4;
    gScenarioHeader.triggerPrestige[0] = 70;
    // Turn 5 is one past the last turn of the trigger. The capture still pays its 10, but no die
    // is rolled, so the dice index stays the same.
    gTurn = 5;
    Unit* u = PutNewUnit(0, EQ_INF, 3, 3);
    Own(3, 3, 1, HEX_TRIGGER_SIDE0);
    int16_t index = gDiceIndex;
    ASSERT_TRUE(CaptureHex(u, false));
    EXPECT_EQ(gPrestige[0], 10);
    EXPECT_TRUE(GetHexCell(3, 3).flags & HEX_TRIGGER_SIDE0);
    EXPECT_EQ(gDiceIndex, index);
}

TEST_F(AttackWorld, ATriggerInsideARecordedAttackSendsNoMessageOfItsOwn) {
    gHooks.sendTrigger = RecordTrigger;
    sTriggerSends = 0;
    gScenarioHeader.triggerEnds[0] = 10;
    Unit* u = PutNewUnit(0, EQ_INF, 3, 3);
    Own(3, 3, 1, HEX_TRIGGER_SIDE0);
    // An open record stands for the attack that led to the capture. The trigger's rolls go into
    // that record and travel with its message; a second message would make a peer apply the reward
    // twice.
    StartDiceRecording();
    ASSERT_TRUE(CaptureHex(u, false));
    EXPECT_EQ(sTriggerSends, 0);
    EXPECT_TRUE(gDiceRecording) << "the enclosing record goes on";
    StopDiceModes();
}

// ---- victory ----

struct VictoryWorld : AttackWorld {
    // Side 0 must take the hexes at columns 1..n of row 1 (original side 1).
    void Targets(int n) {
        for (int i = 0; i < n; i++)
            Own(1 + i, 1, 1, HEX_VICTORY);
        // The lists are built from the hex flags, so this must come after the hexes have their
        // owner and their victory bit.
        BuildVictoryHexLists();
    }
    // The hexes pass to player 0, stored as 1. The original side and victory bits stay, because
    // they are what makes a hex a target; replacing the whole word with Own would drop it from
    // side 0's list at the next build.
    void Take(int n) {
        for (int i = 0; i < n; i++)
            Cell(1 + i, 1).flags =
                (Cell(1 + i, 1).flags & ~(HEX_OWNER_MASK | HEX_CURRENT_SIDE)) | (1u << HEX_OWNER_SHIFT);
    }
};

TEST_F(VictoryWorld, FreePlayOffenceNeedsEveryHexAndTheResultFollowsTheHuman) {
    gScenarioHeader.offense[0] = 1;
    Targets(3);
    ASSERT_EQ(gNumVictoryHexes[0], 3);
    // Two of the three hexes are not enough for an attacking side; the call with 3 below covers
    // the same two again and adds the last.
    Take(2);
    EXPECT_EQ(CheckVictory(), RESULT_UNDECIDED);
    Take(3);
    EXPECT_EQ(CheckVictory(), RESULT_VICTORY);
    EXPECT_EQ(gWinningSide, 0);
    // Side 0 played by the computer: the human on side 1 lost.
    BuildVictoryHexLists();
    gPlayerTable[0].computer = 1;
    EXPECT_EQ(CheckVictory(), RESULT_LOST);
    // The result is told from the human's point of view, so gWinningSide names the side that the
    // result speaks to. Here that is side 1, which has lost, although side 0 holds the hexes.
    EXPECT_EQ(gWinningSide, 1);
    // No person at all (the computer plays both): a victory for the side that holds the hexes.
    gGameResult = RESULT_UNDECIDED;
    gPlayerTable[1].computer = 1;
    EXPECT_EQ(CheckVictory(), RESULT_VICTORY);
    EXPECT_EQ(gWinningSide, 0);
}

TEST_F(VictoryWorld, ADefendingSideWinsWithOneHexAndAnEmptyListNeverWins) {
    // Neither side is marked as attacking, so side 0 is judged as a defender and one of its three
    // target hexes is enough.
    Targets(3);
    Take(1);
    EXPECT_EQ(CheckVictory(), RESULT_VICTORY);
    // An offence side with nothing to take does not win at once.
    memset(gScenarioHeader.hexes, 0, sizeof gScenarioHeader.hexes);
    gScenarioHeader.offense[0] = 1;
    BuildVictoryHexLists();
    EXPECT_EQ(CheckVictory(), RESULT_UNDECIDED);
}

TEST_F(VictoryWorld, CampaignGrading) {
    gCampaignRunning = 1;
    // If the hex limits are 0, the grade goes by the turn on which all four hexes are held: up to
    // 5 brilliant, up to 8 a victory, up to 10 minor, later lost. Turn 6 is past 5 but within 8,
    // so it is a victory. Otherwise the number of hexes decides: 4 win at once, while 3 or 2 are
    // graded when the turns have run out.
    struct Case {
        const char* name;
        uint8_t hexes[3];
        uint8_t turns[3];
        int total;
        int turn;
        int held;
        uint8_t result;
    } cases[] = {
        {"by turns, all on turn 6", {0, 0, 0}, {5, 8, 10}, 12, 6, 4, RESULT_VICTORY},
        {"by turns, all on turn 5", {0, 0, 0}, {5, 8, 10}, 12, 5, 4, RESULT_BRILLIANT},
        {"by turns, all on turn 9", {0, 0, 0}, {5, 8, 10}, 12, 9, 4, RESULT_MINOR},
        {"by turns, all on turn 11", {0, 0, 0}, {5, 8, 10}, 12, 11, 4, RESULT_LOST},
        {"by turns, not all", {0, 0, 0}, {5, 8, 10}, 12, 6, 3, RESULT_UNDECIDED},
        {"by hexes, 4 at once", {4, 3, 2}, {0, 0, 0}, 10, 2, 4, RESULT_BRILLIANT},
        {"by hexes, 3 before the end", {4, 3, 2}, {0, 0, 0}, 10, 10, 3, RESULT_UNDECIDED},
        {"by hexes, 3 after the end", {4, 3, 2}, {0, 0, 0}, 10, 11, 3, RESULT_VICTORY},
        {"by hexes, 2 after the end", {4, 3, 2}, {0, 0, 0}, 10, 11, 2, RESULT_MINOR},
        {"by hexes, 1 after the end", {4, 3, 2}, {0, 0, 0}, 10, 11, 1, RESULT_LOST},
    };
    for (const Case& c : cases) {
        // The hexes are cleared for each row, so ownership from the previous case cannot add to
        // the number held.
        memset(gScenarioHeader.hexes, 0, sizeof gScenarioHeader.hexes);
        memcpy(gScenarioHeader.victoryHexes, c.hexes, 3);
        memcpy(gScenarioHeader.victoryTurns, c.turns, 3);
        gScenarioHeader.totalTurns = uint8_t(c.total);
        gTurn = uint16_t(c.turn);
        Targets(4);
        Take(c.held);
        EXPECT_EQ(CheckVictory(), c.result) << c.name;
    }
}

TEST_F(VictoryWorld, TheEnemyHoldingItsOwnHexLosesACampaignAtOnce) {
    gCampaignRunning = 1;
    // Two hexes are enough for the best grade and both are taken below, so without the loss at 6,6
    // this campaign would be won.
    gScenarioHeader.victoryHexes[0] = 2;
    Targets(2);
    Own(6, 6, 0, HEX_VICTORY); // a hex side 1 must take, held by side 0
    BuildVictoryHexLists();
    Take(2);
    EXPECT_EQ(CountHeldVictoryHexes(0), 2);
    // The hex goes to player 1, stored as owner 2, and its current side changes with it. The count
    // then returns a special value and not 2, which makes the loss outweigh the hexes taken.
    Cell(6, 6).flags = (Cell(6, 6).flags & ~HEX_OWNER_MASK) | (2u << HEX_OWNER_SHIFT) | HEX_CURRENT_SIDE;
    EXPECT_EQ(CountHeldVictoryHexes(0), HELD_OWN_HEX_LOST);
    EXPECT_EQ(CheckVictory(), RESULT_LOST);
}

TEST_F(VictoryWorld, TheTimeLimitAndTheForcedResult) {
    Targets(3);
    gScenarioHeader.offense[0] = 1;
    gScenarioHeader.totalTurns = 10;
    // The limit is inclusive: the scenario still runs during turn 10 of 10 and is over when the
    // counter reaches 11.
    gTurn = 10;
    EXPECT_FALSE(IsScenarioOver());
    gTurn = 11;
    EXPECT_TRUE(IsScenarioOver());
    EXPECT_EQ(gGameResult, RESULT_LOST);
    EXPECT_EQ(gWinningSide, 0) << "the attacker that took too little is told it lost, not the defender";
    // Who is told it lost when the turns run out, by who attacks; a campaign tells slot 0.
    struct Case {
        uint8_t offense0, offense1, campaign, told;
    } cases[] = {{1, 0, 0, 0}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 0, 1}, {0, 1, 1, 0}};
    for (const Case& c : cases) {
        gScenarioHeader.offense[0] = c.offense0;
        gScenarioHeader.offense[1] = c.offense1;
        gCampaignRunning = c.campaign;
        BuildVictoryHexLists();
        EXPECT_EQ(CheckVictory(), RESULT_LOST);
        EXPECT_EQ(gWinningSide, c.told) << int(c.offense0) << int(c.offense1) << " campaign " << int(c.campaign);
    }
    gCampaignRunning = 0;
    gScenarioHeader.offense[0] = 1;
    gScenarioHeader.offense[1] = 0;
    BuildVictoryHexLists();
    // On turn 2 with no hex taken the position is still open, so the victory can come from nothing
    // but the forced values.
    gTurn = 2;
    gForcedResult = 1;
    gForcedLevel = RESULT_VICTORY;
    EXPECT_EQ(CheckVictory(), RESULT_VICTORY);
    EXPECT_EQ(gWinningSide, 1);
}

TEST_F(VictoryWorld, ListsStopAtTheirLimitsAndUnusedOwnersWriteNoSide) {
    // The map is made larger than the fixture's 9 x 9, because 20 columns of victory hexes in 3
    // rows give 60 targets, more than the list can take.
    gMap.width = 45;
    gMap.height = 40;
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 20; col++)
            Own(col, row, 1, HEX_VICTORY);
    BuildVictoryHexLists();
    EXPECT_EQ(gNumVictoryHexes[0], MAX_VICTORY_HEXES);
    // Entries 0 to 19 fill row 0, so entry 20 is the first hex of row 1.
    EXPECT_EQ(gVictoryHexes[0][20].row, 1) << "row by row";
    // Slot 3 is not playing and so has no side to write. The side bit already in the hex must
    // stay; 2 is the answer for a player without a side.
    Own(30, 30, 3); // slot 3 is not in use
    Cell(30, 30).flags |= HEX_ORIGINAL_SIDE;
    SetHexSides();
    EXPECT_TRUE(Cell(30, 30).flags & HEX_ORIGINAL_SIDE) << "left as it was";
    EXPECT_EQ(GetPlayerSide(3), 2);
    EXPECT_EQ(GetPlayerSide(-1), 2);
}

TEST_F(VictoryWorld, BothListsRunInMapOrderAndAFullListStopsOnlyItself) {
    gMap.width = 45;
    gMap.height = 40;
    // Each row: every fourth hex is player 0's (side 1 must take it), the others player 1's.
    for (int row = 0; row < 3; row++)
        for (int col = 0; col < 40; col++)
            Own(col, row, col % 4 == 0 ? 0 : 1, HEX_VICTORY);
    // Side 0 finds 30 targets in a row, so row 1 supplies the last 20 of its 50. Skipping every
    // fourth column, the twentieth is column 26, and 27 is the first left over. Both lose their
    // side bit here, so the build shows which of the two it still touched.
    Cell(26, 1).flags &= ~HEX_CURRENT_SIDE; // the last hex side 0's list takes
    Cell(27, 1).flags &= ~HEX_CURRENT_SIDE; // the first it has no room for
    BuildVictoryHexLists();
    ASSERT_EQ(gNumVictoryHexes[0], MAX_VICTORY_HEXES);
    ASSERT_EQ(gNumVictoryHexes[1], 30) << "the other list goes on after the first is full";
    EXPECT_EQ(gVictoryHexes[0][49].col, 26);
    EXPECT_EQ(gVictoryHexes[0][49].row, 1);
    // Side 1 has 10 targets per row, in columns 0, 4, 8 and so on up to 36. Entry 10 therefore
    // opens row 1 and entry 29 closes row 2, although the other list filled up in between.
    EXPECT_EQ(gVictoryHexes[1][10].col, 0);
    EXPECT_EQ(gVictoryHexes[1][10].row, 1);
    EXPECT_EQ(gVictoryHexes[1][29].col, 36);
    EXPECT_EQ(gVictoryHexes[1][29].row, 2);
    EXPECT_TRUE(Cell(26, 1).flags & HEX_CURRENT_SIDE) << "a listed hex takes its owner's side";
    EXPECT_FALSE(Cell(27, 1).flags & HEX_CURRENT_SIDE) << "a hex left off the list is left as it was";
}

TEST_F(VictoryWorld, AirfieldsReferToTheirOwningHex) {
    uint16_t* t = GetTerrainPtr(2, 2);
    *t = TERRAIN_AIRFIELD;
    *GetTerrainPtr(2, 3) = TERRAIN_AIRFIELD;
    *GetTerrainPtr(6, 6) = TERRAIN_AIRFIELD;
    // Of the three airfield hexes just this one has an owner. The one above it at 2,2 borrows that
    // owner, while 6,6 has no owned neighbour and refers to itself, which makes it friendly to
    // nobody.
    Own(2, 3, 1);
    BuildAirfieldList();
    ASSERT_EQ(gNumAirfields, 3);
    EXPECT_EQ(gAirfieldList[0].ownerCol, 2);
    EXPECT_EQ(gAirfieldList[0].ownerRow, 3) << "an unowned airfield takes its owned neighbour";
    EXPECT_EQ(gAirfieldList[2].ownerCol, 6) << "alone and unowned: itself";
    EXPECT_EQ(gAirfieldList[2].ownerRow, 6);
    EXPECT_TRUE(IsAirfieldFriendly(2, 2, 1));
    EXPECT_FALSE(IsAirfieldFriendly(2, 2, 0));
    EXPECT_FALSE(IsAirfieldFriendly(6, 6, 1));
    EXPECT_FALSE(IsAirfieldFriendly(4, 4, 1)) << "not an airfield";
    EXPECT_FALSE(IsAirfieldFriendly(2, 2, 7));
}

TEST_F(VictoryWorld, StartPrestigeIsScaledThenTheArmyIsPaid) {
    // 3000 at 150 percent is 4500. The twelve units are worth 10 x 10 = 100 each, so 1200 goes off
    // and 3300 remains. Scaling after the army was paid would give 2700.
    gScenarioHeader.players[0].startPrestige = 3000;
    gScenarioHeader.players[1].startPrestige = 0x10000 + 500; // only the low 16 bits count
    gPrestigePercent[0] = 150;
    // The flag is cleared because a unit that carries it costs nothing, and the army would then
    // take nothing from the prestige.
    for (int i = 0; i < 12; i++)
        PutNewUnit(0, EQ_INF, 1, 1)->flags &= ~UNIT_NO_VALUE;
    gEquipTable[EQ_INF].value = 10; // worth 10 x value: 100 each
    ApplyStartPrestige(false);
    EXPECT_EQ(gPrestige[0], 3300);
    EXPECT_EQ(gPrestige[1], 500);
    // In a campaign the carried prestige is scaled alone: 900 at 150 percent is 1350. Neither the
    // scenario's 3000 nor the price of the army enters into it.
    gPrestige[0] = 900; // carried over in a campaign's first block
    gCampaignBlock = 0;
    gPlayerTable[1].computer = 1;
    ApplyStartPrestige(true);
    EXPECT_EQ(gPrestige[0], 1350);
}

TEST_F(VictoryWorld, TheLastUnitOfASideHandsItsHexesOverAndEndsTheScenario) {
    // The hook cannot capture a local variable, so the flag is static and is set back on entry.
    static bool ended;
    ended = false;
    gHooks.showScenarioResult = [] { ended = true; };
    // Both hexes still belong to side 1, and none is taken by a unit. That side 0 holds two of
    // them afterwards is due to the loss of the last enemy unit.
    Targets(2);
    Unit* last = PutNewUnit(1, EQ_INF, 5, 5);
    PutNewUnit(0, EQ_INF, 2, 2);
    DestroyUnit(last, true, true);
    EXPECT_TRUE(ended);
    EXPECT_EQ(CountHeldVictoryHexes(0), 2);
    EXPECT_EQ(CheckVictory(), RESULT_VICTORY);
}

} // namespace

// ---- a scripted hot-seat game on the demo scenario ----

#include "world/Supply.h"
#include "world/Unitmove.h"

namespace {

// The driver passes its callback an untyped pointer, and this is what it points to. The counts
// show at the end that the game was really played and did not just run out of turns.
struct Script {
    int moves = 0;
    int attacks = 0;
};

// The nearest enemy within fire range, else nullptr.
Unit* TargetFor(const Unit& a) {
    Unit* best = nullptr;
    // The start value is beyond any fire range used here, so the first enemy in range is accepted.
    int bestDist = 99;
    for (auto& player : gUnitTable)
        for (Unit& d : player) {
            if (d.status != UNIT_ON_MAP || d.side == a.side || !d.equipment)
                continue;
            int dist = HexDistance(a.col, a.row, d.col, d.row);
            // A distance of 0 is skipped, as an enemy aircraft may be over the same hex. The
            // strict comparison keeps the unit found first when two are equally near.
            if (dist >= 1 && dist <= GetFireRange(&a) && dist < bestDist) {
                best = &d;
                bestDist = dist;
            }
        }
    return best;
}

// Side 0 attacks what it can reach and marches on its victory hexes; side 1 holds and fires.
void PlayScriptedTurn(void* context) {
    Script& s = *static_cast<Script*>(context);
    int player = gCurrentPlayer;
    if (player < 0 || gGameResult != RESULT_UNDECIDED)
        return;
    StartUnitsTurn(player); // the turn start of the units, which the turn sequence does not run yet
    for (Unit& u : gUnitTable[player]) {
        // An attack or a capture by an earlier unit can end the scenario in the middle of the
        // turn, and the remaining units must then not act.
        if (gGameResult != RESULT_UNDECIDED)
            return;
        if (u.status != UNIT_ON_MAP || !u.equipment)
            continue;
        // Firing comes before marching: a unit that has a target attacks from where it stands and
        // does not move this turn.
        if (Unit* t = TargetFor(u)) {
            s.attacks += PerformAttack(&u, t, HexDistance(u.col, u.row, t->col, t->row),
                                       {.showMessages = true, .recordDice = true});
            continue;
        }
        // Side 1 holds its ground, aircraft do not march, and without a victory hex there is no
        // goal; the last test also keeps the remainder below from dividing by zero.
        if (u.side != 0 || IsAirUnit(&u) || gNumVictoryHexes[0] == 0)
            continue;
        // The slot number spreads the units over the goals. With 3 victory hexes, unit 4 goes to
        // number 1 and unit 5 to number 2.
        const VictoryHex& goal = gVictoryHexes[0][u.unitIx % gNumVictoryHexes[0]];
        gSelectedUnit = u.unitIx;
        FillMoveMaps(&u, 255, 255);
        // The search starts from the unit's present distance, so a hex is taken only if it is
        // closer to the goal. A unit that cannot get closer stays where it is.
        int bestCol = -1, bestRow = -1, bestDist = HexDistance(u.col, u.row, goal.col, goal.row);
        // A value of 255 in the move map marks a hex the unit cannot reach. On equal distances the
        // first hex in row order is kept, so the choice does not depend on chance.
        for (int row = 0; row < gMap.height; row++)
            for (int col = 0; col < gMap.width; col++)
                if (GetMoveMapMP(col, row) != 255 && HexDistance(col, row, goal.col, goal.row) < bestDist) {
                    bestDist = HexDistance(col, row, goal.col, goal.row);
                    bestCol = col;
                    bestRow = row;
                }
        if (bestCol < 0)
            continue;
        MoveUnit(player, u.unitIx, bestCol, bestRow, {});
        // The move is closed before the unit looks for a target again, so that what follows from
        // entering the hex is settled before it fires from there.
        EndUnitAction(&u, true, false);
        s.moves++;
        if (Unit* t = TargetFor(u))
            s.attacks += PerformAttack(&u, t, HexDistance(u.col, u.row, t->col, t->row),
                                       {.showMessages = true, .recordDice = true});
    }
}

TEST(ScenarioDriver, PlaysAScriptedHotSeatGameOnTheDemoScenarioToAResult) {
    ResetWorldHooks();
    ASSERT_TRUE(DriverLoadScenario(std::string(VORDANE_BUILD_DIR) + "/game/", "demo.scn"));
    // Without victory hexes side 0 would not march, and the game could not show that taking them
    // works.
    ASSERT_GT(gNumVictoryHexes[0], 0);
    Script script;
    DriverPlayToEnd(PlayScriptedTurn, &script, 200);
    EXPECT_TRUE(DriverScenarioEnded());
    CheckVictory(); // what the result screen reads
    EXPECT_NE(gGameResult, RESULT_UNDECIDED);
    // The side must be 0 or 1, since 2 stands for no side.
    EXPECT_LT(gWinningSide, 2);
    EXPECT_GT(script.moves, 0);
    EXPECT_GT(script.attacks, 0);
    EXPECT_EQ(gAttackInProgress, 0);
    // This test has no fixture, so it removes the units and text that loading the scenario left in
    // the global tables.
    RemoveAllUnits(false);
    FreeAllText();
}

} // namespace
