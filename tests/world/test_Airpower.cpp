// test_Airpower.cpp -- air points, supremacy, the mission aircraft and its missions, and the computer's missions
#include "CombatWorld.h"
#include "opponent/ComputerAir.h"
#include "opponent/SelfPlay.h"
#include "opponent/TurnDriver.h"
#include "platform/Files.h"
#include "world/AirMission.h"
#include "world/Airpower.h"
#include "world/CombatAttack.h"
#include "world/ScenarioVictory.h"
#include "world/Supply.h"
#include "world/TextTables.h"
#include "world/Values.h"

namespace {

// The tests set up air-power state in the game's global tables, call the rules on it and compare
// points, slots, flags and unit positions afterwards. AirWorld rebuilds that state before each of
// its tests, while the plain tests clear the tables they use themselves. A mission test places
// units, rebuilds the unit grid, calls StartAirMission and then ends the mission with
// DoTheAirMission or CancelAirMission; the grid has to be rebuilt first, since the rules look up
// occupants there. Later tests let the computer choose missions and finally play a whole scenario
// twice. The equipment numbers here continue at EQ_COUNT, so the extra types do not collide with
// those of CombatWorld.
enum { EQ_PARA = EQ_COUNT, EQ_AIRMOBILE, EQ_HELI, EQ_BOMBER_LATE, EQ_ALL };

// The base SetUp runs first because the memset that follows clears the whole scenario header,
// including its hex flags. Whatever a test needs from the header, such as nations, date and
// supremacy, is therefore set after that.
struct AirWorld : CombatWorld {
    void SetUp() override {
        CombatWorld::SetUp();
        memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
        // The count is one past the last type, so the rows added here are inside the table.
        // EQ_BOMBER_LATE gets no definition of its own and stays without missions until a test
        // fills it.
        gEquipCount = EQ_ALL;
        Def(EQ_PARA, CLASS_INFANTRY, 4, 2, 0, 3, 5, TARGET_SOFT, 1);
        Def(EQ_AIRMOBILE, CLASS_INFANTRY, 4, 2, 0, 3, 5, TARGET_SOFT, 1);
        Def(EQ_HELI, CLASS_HELICOPTER, 4, 4, 2, 4, 0, TARGET_AIR, 1);
        // Every type from 1 up first becomes a leg unit of nation 1. The next loop then overrides
        // the three aircraft, so the two loops must keep this order.
        for (int e = 1; e < EQ_ALL; e++) {
            gEquipTable[e].nation = 1;
            gEquipTable[e].move = 3;
            gEquipTable[e].moveMode = MOVE_MODE_LEG;
        }
        for (int e : {int(EQ_FIGHTER), int(EQ_BOMBER), int(EQ_HELI)}) {
            gEquipTable[e].medium = MEDIUM_AIR;
            gEquipTable[e].moveMode = MOVE_MODE_AIR;
            gEquipTable[e].move = 9;
        }
        EquipRecord& b = gEquipTable[EQ_BOMBER];
        // Mission type t uses bit t - 1, so 0x7F covers types 1 to 7. A test that wants to bar
        // type 4 clears bit 3.
        b.airMissions = 0x7F;
        b.softAttack = b.hardAttack = 20;
        // January of year 40 lies before the scenario date, June of 41, so this bomber is in
        // service in every test that leaves the dates alone.
        b.startMonth = 1;
        b.startYear = 40;
        // The transport type decides where a unit may board: with 1 it needs an airfield of its
        // own side, with 2 it may take off from a plain hex. The paratroop flag changes the
        // landing rule, not the take-off rule.
        gEquipTable[EQ_INF].transportType = 1;
        gEquipTable[EQ_PARA].transportType = 1;
        gEquipTable[EQ_PARA].equipFlags |= EQUIP_PARATROOP;
        gEquipTable[EQ_AIRMOBILE].transportType = 2;
        // Both players share nation 1, the nation of the whole table, so either of them can find
        // an aircraft.
        gScenarioHeader.players[0].nations[0] = 1;
        gScenarioHeader.players[1].nations[0] = 1;
        gScenarioHeader.year = 41;
        gScenarioHeader.month = 6;
        gScenarioHeader.airSupremacy = 50;
        SetAirPoints(0, 60);
        gGameMode = GAME_MODE_MAP;
        gGameResult = RESULT_UNDECIDED;
        gMissionAircraft = nullptr;
        gNumAirfields = 0;
        // The dice hold and the air layer are globals that outlive a test, so a value left by an
        // earlier one would change how this one runs.
        gDiceHeld = 0;
        gAirLayer = 0;
        SetRandomSeed(77, __LINE__, __FILE__);
    }
    // Free slots past the test's own units: missions buy their aircraft there.
    static int FreeSlots(int player) {
        int n = 0;
        // The comparison adds 1 per free slot. Taken before and after a mission, the count is
        // equal if the aircraft was removed and 1 lower if it stayed on the map.
        for (const Unit& u : gUnitTable[player])
            n += u.status == UNIT_FREE;
        return n;
    }
    // An airfield has to exist in three places to work in these tests: as terrain, as an entry in
    // the airfield list and as ownership in the hex flags. Both coordinate pairs of the entry name
    // the hex itself, so it takes its owner from its own hex. Side 1 also needs HEX_CURRENT_SIDE;
    // for side 0 that bit stays clear.
    static void Airfield(int col, int row, int side) {
        Terrain(col, row, TERRAIN_AIRFIELD);
        gAirfieldList[gNumAirfields++] = {int16_t(col), int16_t(row), int16_t(col), int16_t(row)};
        gScenarioHeader.hexes[row][col].flags |= (1u << 5) | (side ? uint32_t(HEX_CURRENT_SIDE) : 0u);
    }
    // The grid is derived from the unit table, so it is rebuilt before the lookup. An air player
    // of MAX_PLAYERS or more means that no aircraft is over the hex, and the result is then null,
    // as it is when the hex has no cell.
    static const Unit* Occupant_(int col, int row) {
        RebuildUnitGrid();
        const MoveCell* c = GetMoveCell(col, row);
        return c && c->airPlayer < MAX_PLAYERS ? GetUnitPtr(c->airPlayer, c->airUnit) : nullptr;
    }
    // No turn start runs after Put in these tests, so the permissions and the 3 move points are
    // given by hand. Without them a refusal could come from a spent unit and not from the rule
    // under test.
    static Unit* Ground(int player, int ix, int equip, int col, int row) {
        Unit* u = Put(player, ix, equip, col, row);
        u->flags |= UNIT_MAY_MOVE | UNIT_MAY_ATTACK;
        u->movePoints = 3;
        return u;
    }
};

TEST(AirPoints, PaymentReturnAndLosses) {
    memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
    memset(gPlayerTable, 0, sizeof gPlayerTable);
    gPlayerTable[0].playing = 1;
    gPlayerTable[0].side = 1;
    // The header byte holds the share of side 1, the side of player 0 here, so 60 percent of the
    // spent points come back before losses are taken off. For 10 spent that is 6; 2 losses leave
    // 4, while 9 losses would give -3 and are stopped at 0.
    gScenarioHeader.airSupremacy = 60;
    struct Case {
        const char* name;
        int spent, losses5, expect;
    } cases[] = {
        {"60 percent of 10 less 2 x 10 / 10", 10, 2, 4}, {"losses above the return", 10, 9, 0}, {"none", 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAirPoints(0, 0);
        gPlayerTable[0].airPointsSpent = uint16_t(c.spent);
        gPlayerTable[0].aircraftLosses[5] = uint16_t(c.losses5);
        // A queued mission is planted so that the check below can tell that the return also
        // empties the queue.
        gPlayerTable[0].queuedMissions[1] = 3;
        ReturnAirMissionPoints(0);
        EXPECT_EQ(GetAirPoints(0), c.expect);
        EXPECT_EQ(gPlayerTable[0].airPointsSpent, 0);
        EXPECT_EQ(gPlayerTable[0].aircraftLosses[5], 0);
        EXPECT_EQ(gPlayerTable[0].queuedMissions[1], 0);
    }
    // A payment never takes more than is held; points read unsigned and stop at 65535.
    SetAirPoints(0, 15);
    // The mission costs more than the 15 points held. The spent total must record the 15 really
    // taken and not the full price, because the later return is worked out from that total.
    PayAirMission(0, 4);
    EXPECT_EQ(GetAirPoints(0), 0);
    EXPECT_EQ(gPlayerTable[0].airPointsSpent, 15);
    // 40000 does not fit a signed 16-bit number and would read back as -25536. The next value,
    // 70000, would wrap to 4464 if it were not held at the top of the range.
    SetAirPoints(0, 40000);
    EXPECT_EQ(GetAirPoints(0), 40000);
    SetAirPoints(0, 70000);
    EXPECT_EQ(GetAirPoints(0), 65535);
    // One byte serves both sides: side 1 reads it as it is, 60, and side 0 reads the remainder,
    // 100 - 60. A side number past 1 has no share.
    EXPECT_EQ(GetAirSupremacy(0), 40);
    EXPECT_EQ(GetAirSupremacy(1), 60);
    EXPECT_EQ(GetAirSupremacy(2), 0);
}

TEST(AirPoints, StartRollAndNewRoundReturn) {
    memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
    memset(gPlayerTable, 0, sizeof gPlayerTable);
    gPlayerTable[0].playing = 1;
    gPlayerTable[2].playing = 0;
    gScenarioHeader.players[0].maxAirPoints = 20;
    gScenarioHeader.players[2].maxAirPoints = 20;
    gScenarioHeader.players[2].airPoints = 9;
    // The scripted die makes the result exact: 20 base points plus a roll of 7 give 27. Slot 2
    // starts with 9 points and a base of 20 to show that both are wiped for a player who is not
    // playing.
    PlayDice({7});
    RollStartAirPoints();
    StopDiceModes();
    EXPECT_EQ(GetAirPoints(0), 27);
    EXPECT_EQ(GetAirPoints(2), 0) << "a slot out of play has none";
    EXPECT_EQ(GetBaseAirPoints(2), 0);
}

TEST(AirPoints, MissionExperienceIsStoredAndCapped) {
    memset(gPlayerTable, 0, sizeof gPlayerTable);
    memset(gEquipTable, 0, sizeof gEquipTable);
    gEquipTable[1].equipClass = CLASS_TAC_BOMBER;
    Unit a{};
    a.equipment = &gEquipTable[1];
    a.airMission = 5;
    // The expected values fit a loss of 5 experience per strength point below 10. At strength 4
    // that is 6 x 5 = 30, so 250 becomes 220; at strength 1 it is 45, more than the 20 held, and
    // the result stops at 0.
    struct Case {
        int experience, strength, stored;
    } cases[] = {{250, 10, 250}, {250, 4, 220}, {20, 1, 0}};
    for (const Case& c : cases) {
        a.experience = uint16_t(c.experience);
        a.strength = uint8_t(c.strength);
        StoreMissionExperience(&a);
        EXPECT_EQ(gPlayerTable[0].missionExperience[5], c.stored);
    }
    // Stored experience of 650 is held to 600, and 199 is brought up to 200. The level follows in
    // hundreds, so the two aircraft get level 6 and level 2.
    gPlayerTable[0].missionExperience[5] = 650;
    SetMissionAircraftExperience(&a);
    EXPECT_EQ(a.experience, 600);
    EXPECT_EQ(a.level, 6);
    gPlayerTable[0].missionExperience[5] = 199;
    SetMissionAircraftExperience(&a);
    EXPECT_EQ(a.experience, 200);
    EXPECT_EQ(a.level, 2);
    CountAirMissionLosses(&a, 3);
    // Adding zero after 3 shows that losses accumulate: a call that overwrote the count would
    // leave 0 here.
    CountAirMissionLosses(&a, 0);
    EXPECT_EQ(gPlayerTable[0].aircraftLosses[5], 3);
}

TEST(AirPoints, SupremacySliderStepsPricesAndLimits) {
    memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
    memset(gPlayerTable, 0, sizeof gPlayerTable);
    gPlayerTable[0].playing = 1;
    // The slider has 21 positions, one per 5 percent. Turning each step into a screen position and
    // back must return the same step, or dragging the slider would buy a different amount than it
    // shows.
    for (int s = 0; s <= 20; s++)
        EXPECT_EQ(SupremacyStepOfTop(SupremacyStepTop(s)), s);
    EXPECT_EQ(SupremacyStepTop(20), SLIDER_TRACK_TOP);
    EXPECT_EQ(SupremacyStepTop(0) + 13, 153 + 240 + 13) << "0 percent sits at the bottom";
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        // The level is stored as side 1's share, so 100 leaves side 0 with nothing and 0 leaves
        // side 1 with nothing. Both passes thus start from 0 percent and can share their expected
        // values.
        gScenarioHeader.startAirLevel = uint8_t(side ? 0 : 100); // the side starts with none of the air
        gScenarioHeader.airSupremacy = gScenarioHeader.startAirLevel;
        gScenarioHeader.airCost[side] = 20;
        gPrestige[0] = 100;
        EXPECT_EQ(StartingSupremacyOfSide(side), 0);
        EXPECT_EQ(HighestAffordableSupremacy(side, 0), 25) << "five steps for 100";
        // The last argument is the step to reach, not the number of steps to add. Going from 0 to
        // step 3 costs 3 x 20 = 60 and leaves 40; setting step 2 afterwards gives one step's 20
        // back.
        BuySupremacyStep(side, 0, 3);
        EXPECT_EQ(GetAirSupremacy(side), 15);
        EXPECT_EQ(gPrestige[0], 40);
        BuySupremacyStep(side, 0, 2);
        EXPECT_EQ(gPrestige[0], 60);
        gPrestige[0] = 10;
        EXPECT_EQ(HighestAffordableSupremacy(side, 0), 10) << "nothing affordable keeps the current step";
    }
}

TEST_F(AirWorld, TheLatestAircraftInServiceFlies) {
    // The later bomber is a full copy, so the two differ in nothing but their start dates and the
    // choice can rest on those alone.
    gEquipTable[EQ_BOMBER_LATE] = gEquipTable[EQ_BOMBER];
    gEquipTable[EQ_BOMBER].startYear = 40;
    gEquipTable[EQ_BOMBER].startMonth = 11;
    gEquipTable[EQ_BOMBER_LATE].startYear = 41;
    gEquipTable[EQ_BOMBER_LATE].startMonth = 3;
    // Year and month count together. In January 41 the March 41 type is not yet out and the
    // November 40 type is, although 11 is greater than 1. In October 40 neither is in service, and
    // 1000 is returned for no aircraft.
    struct Case {
        int month, year, expect;
    } cases[] = {{1, 41, EQ_BOMBER}, {5, 41, EQ_BOMBER_LATE}, {10, 40, 1000}};
    for (const Case& c : cases) {
        gScenarioHeader.month = int16_t(c.month);
        gScenarioHeader.year = int16_t(c.year);
        EXPECT_EQ(GetMissionAircraftType(0, 5), c.expect) << c.month << "/" << c.year;
    }
    gEquipTable[EQ_BOMBER_LATE].startYear = 40;
    gEquipTable[EQ_BOMBER_LATE].startMonth = 11;
    gScenarioHeader.month = 5;
    gScenarioHeader.year = 41;
    EXPECT_EQ(GetMissionAircraftType(0, 5), EQ_BOMBER) << "equal dates: the first in the table";
    gEquipTable[EQ_BOMBER].airMissions = gEquipTable[EQ_BOMBER_LATE].airMissions = 0x7F & ~(1 << 3);
    EXPECT_EQ(GetMissionAircraftType(0, 4), 1000) << "no aircraft with that mission's bit";
}

TEST_F(AirWorld, TheMenuSelectsAQueuedSlotAndCountsItsPoints) {
    ASSERT_TRUE(UpdateAirMissionSlots(0));
    EXPECT_EQ(gSelectedMissionSlot, 0) << "the first usable slot";
    // Slots are menu positions, not mission types: reconnaissance sits in slot 2. Its two queued
    // missions at 2 points each use 4 of the 60 points and leave 56.
    gPlayerTable[0].queuedMissions[MISSION_RECON] = 2;
    ASSERT_TRUE(UpdateAirMissionSlots(0));
    EXPECT_EQ(gSelectedMissionSlot, 2) << "the slot with queued missions wins";
    CountAirMissionPoints(0);
    EXPECT_EQ(gAirPointsUsed, 4);
    EXPECT_EQ(gAirPointsLeft, 56);
    // With no mission bit set on the bomber no slot is usable, so the selection must move to
    // MISSION_NO_SLOT and not stay on the slot chosen before.
    gEquipTable[EQ_BOMBER].airMissions = 0;
    EXPECT_FALSE(UpdateAirMissionSlots(0));
    EXPECT_EQ(gSelectedMissionSlot, MISSION_NO_SLOT);
    gPlayerTable[0].playing = 0;
    EXPECT_FALSE(CanFlyAirMission(nullptr, MISSION_RECON, 0));
}

TEST_F(AirWorld, TargetRules) {
    Unit* ada = Put(1, 0, EQ_ADA, 6, 6);
    Unit* inf = Put(1, 1, EQ_INF, 4, 4);
    Unit* heli = Put(1, 2, EQ_HELI, 8, 4);
    Unit* fighter = Put(1, 3, EQ_FIGHTER, 8, 8);
    Unit* own = Put(0, 0, EQ_INF, 3, 8);
    RebuildUnitGrid();
    // The aircraft is a local unit that is never placed on the map. The target check gets its
    // player, equipment and mission type, which is all this table varies or needs.
    Unit a{};
    a.player = 0;
    a.equipment = &gEquipTable[EQ_BOMBER];
    // Columns 0 and 11 are the map's edge and are refused. Type 4 wants an air-defence unit, type
    // 5 an enemy on the ground, so an own unit or an empty hex fails. Types 6 and 7 may share a
    // hex with the helicopter at 8,4, but type 6 is refused where the fighter is at 8,8.
    struct Case {
        int type, col, row;
        bool legal;
    } cases[] = {
        {1, 5, 5, true},  {1, 0, 5, false}, {1, 11, 5, false}, {4, 6, 6, true}, {4, 4, 4, false}, {5, 4, 4, true},
        {5, 3, 8, false}, {5, 5, 5, false}, {6, 8, 4, true},   {7, 8, 4, true}, {6, 8, 8, false}, {6, 5, 5, true},
    };
    for (const Case& c : cases) {
        a.airMission = uint8_t(c.type);
        EXPECT_EQ(IsLegalAirMissionTarget(c.col, c.row, &a), c.legal) << c.type << " at " << c.col << "," << c.row;
    }
    // Fog is switched on after the table, whose cases take the enemy units as seen. From here a
    // spotting value of 2 is too low for air defence to count, while 3 is enough.
    gFogOfWar = 1;
    ada->spotted = 2;
    a.airMission = 4;
    EXPECT_FALSE(IsLegalAirMissionTarget(6, 6, &a)) << "an air-defence unit not seen well enough";
    EXPECT_FALSE(IsHexUnderAirDefence(6, 7, 0)) << "hidden air defence covers nothing yet";
    ada->spotted = 3;
    EXPECT_TRUE(IsHexUnderAirDefence(6, 8, 0));
    EXPECT_FALSE(IsHexUnderAirDefence(6, 8, 1)) << "own air defence";
    EXPECT_FALSE(IsHexUnderAirDefence(10, 10, 0));
    (void)inf, (void)heli, (void)fighter, (void)own;
}

TEST_F(AirWorld, TransportTakeOffAndLandingRules) {
    Airfield(2, 2, 0);
    Airfield(9, 9, 1);
    Unit* inf = Ground(0, 0, EQ_INF, 2, 2);
    Unit* para = Ground(0, 1, EQ_PARA, 3, 3);
    Unit* mobile = Ground(0, 2, EQ_AIRMOBILE, 5, 5);
    RebuildUnitGrid();
    EXPECT_TRUE(CanTakeAirTransport(inf));
    EXPECT_FALSE(CanTakeAirTransport(para)) << "paratroops too take off from an airfield";
    EXPECT_TRUE(CanTakeAirTransport(mobile));
    EXPECT_TRUE(CanFlyAirMission(inf, MISSION_AIR_TRANSPORT, 0));
    // The moved flag is set for a single check and then cleared, so the later landing cases are
    // not decided by it.
    inf->flags |= UNIT_MOVED;
    EXPECT_FALSE(CanFlyAirMission(inf, MISSION_AIR_TRANSPORT, 0)) << "a unit that moved stays";
    inf->flags &= ~UNIT_MOVED;
    Unit* enemy = Put(1, 0, EQ_TANK, 7, 7);
    RebuildUnitGrid();
    for (int c = 0; c < 12; c++) // every hex in reach of the aircraft
        for (int r = 0; r < 12; r++)
            gMoveMap[r][c].flags = 0;
    // Since each hex was just marked as within reach, a refusal here comes from the landing rules:
    // whose airfield it is, what kind of unit is carried and who holds the hex.
    struct Case {
        Unit* cargo;
        int col, row;
        bool legal;
        const char* why;
    } cases[] = {
        {inf, 6, 6, false, "a plain unit lands on its own airfield only"},
        {inf, 9, 9, false, "the enemy's airfield"},
        {para, 6, 6, true, "paratroops land anywhere"},
        {mobile, 6, 6, true, "air-mobile units land anywhere"},
        {para, 7, 7, false, "a seen enemy holds the hex"},
        {para, 2, 2, false, "an own unit holds the hex"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLegalAirTransportTarget(c.cargo, c.col, c.row), c.legal) << c.why;
    gFogOfWar = 1;
    enemy->spotted = 1;
    EXPECT_TRUE(IsLegalAirTransportTarget(para, 7, 7)) << "a hidden enemy does not bar the drop";
    // The hex at 7,7 was legal a moment ago with the same hidden tank in it, so the seen
    // air-defence unit at 9,6 is what now bars it.
    Put(1, 1, EQ_ADA, 9, 6)->spotted = 3;
    EXPECT_FALSE(IsLegalAirTransportTarget(para, 7, 7)) << "under air-defence cover";
}

// Every mission type: what it costs, what it does, and what is left of the aircraft.
TEST_F(AirWorld, EveryMissionTypeSpendsFliesActsAndLeaves) {
    Airfield(2, 2, 0);
    struct Case {
        int type;
        const char* name;
    } cases[] = {{1, "recon"},  {2, "transport"}, {3, "air-mobile"}, {4, "air-defence strike"},
                 {5, "strike"}, {6, "cover"},     {7, "stay"}};
    // The mission types share one fixture, so units, spotting and mission pointers are cleared at
    // the start of each pass. Otherwise an aircraft that stayed, or a damaged target, would spoil
    // the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memset(gUnitTable, 0, sizeof gUnitTable);
        memset(gSpotMap, 0, sizeof gSpotMap);
        gMissionAircraft = nullptr;
        gMissionCargoUnit = nullptr;
        gGameMode = GAME_MODE_AIR_MISSION;
        // Reconnaissance is tested under fog against a target with spotting 0, so there is
        // something to reveal. The other types need their target in view from the start.
        gFogOfWar = c.type == 1;
        SetAirPoints(0, 60);
        gPlayerTable[0].airPointsSpent = 0;
        gPlayerTable[0].queuedMissions[c.type] = 1;
        Unit* target = c.type == 4 ? Put(1, 0, EQ_ADA, 6, 6) : Put(1, 0, EQ_INF, 6, 6);
        target->spotted = uint8_t(c.type == 1 ? 0 : 4);
        Unit* cargo = c.type == 2   ? Ground(0, 0, EQ_INF, 2, 2)
                      : c.type == 3 ? Ground(0, 0, EQ_AIRMOBILE, 4, 4)
                                    : nullptr;
        RebuildUnitGrid();
        // The count is taken after target and cargo are placed and before the aircraft is bought,
        // so a difference later is due to the aircraft alone.
        int freeBefore = FreeSlots(0);
        if (cargo) {
            gSelectedUnit = cargo->unitIx;
            StartAirMission(0, c.type, cargo, false);
        } else
            StartAirMission(0, c.type, nullptr, false);
        ASSERT_NE(gMissionAircraft, nullptr);
        EXPECT_EQ(gGameMode, GAME_MODE_AIR_MISSION_TARGET);
        // The cargo gets an empty hex, since the enemy unit at 6,6 would bar the landing. Cover
        // and stay missions are sent to 5,5, where nothing else stands, so the occupant found
        // there later must be the mission aircraft.
        int col = cargo ? 3 : 6, row = cargo ? 5 : 6;
        if (c.type >= 6)
            col = row = 5;
        if (c.type == 2) // a plain unit needs an airfield of its own side to land on
            Airfield(col, row, 0);
        ASSERT_TRUE(DoTheAirMission(col, row, false));
        EXPECT_EQ(GetAirPoints(0), 60 - MISSION_COST[c.type]);
        EXPECT_EQ(gPlayerTable[0].airPointsSpent, MISSION_COST[c.type]);
        EXPECT_EQ(gPlayerTable[0].queuedMissions[c.type], 0);
        EXPECT_EQ(gGameMode, GAME_MODE_MAP);
        if (c.type == 1) {
            EXPECT_GE(target->spotted & 0x0F, 2) << "the target is seen";
        }
        if (c.type == 4 || c.type == 5) {
            EXPECT_LT(target->strength, 10) << "the strike hits";
        }
        if (cargo) {
            EXPECT_EQ(cargo->col, col);
            EXPECT_EQ(cargo->row, row);
            EXPECT_EQ(cargo->status, UNIT_ON_MAP);
            EXPECT_EQ(gSelectedUnit, cargo->unitIx);
        }
        if (c.type >= 6) {
            EXPECT_EQ(FreeSlots(0), freeBefore - 1) << "the aircraft stays over the hex";
            const Unit* stays = Occupant_(5, 5);
            ASSERT_NE(stays, nullptr);
            EXPECT_EQ(stays->airMission, c.type);
            EXPECT_TRUE(stays->flags & UNIT_FIRED);
            // An aircraft left over its hex keeps its slot until the player who flew it begins a
            // turn. Until then the mission's aircraft counts against that player's free slots.
            StartUnitsTurn(0);
            EXPECT_EQ(FreeSlots(0), freeBefore) << "gone at its owner's next turn";
        } else
            EXPECT_EQ(FreeSlots(0), freeBefore) << "the aircraft is gone";
        EXPECT_EQ(gMissionAircraft, nullptr);
    }
}

TEST_F(AirWorld, AStrikeIntoHiddenAirDefenceIsOneRecordAndOneMessage) {
    gFogOfWar = 1;
    Unit* target = Put(1, 0, EQ_INF, 6, 6);
    Unit* ada = Put(1, 1, EQ_ADA, 6, 8); // hidden, and in range of the target
    ada->spotted = 0;
    // The hooks are lambdas without captures, so they can reach nothing but static storage.
    // Statics keep their values between runs, which is why the counters are set again just below.
    static int16_t record[DICE_RECORD_SIZE];
    static int fires = 0, missions = 0;
    fires = missions = 0;
    gHooks.sendFireHiddenAda = [](int, int, bool) { fires++; };
    // Attack messages add 100 and hidden fire adds 1, so if the check for 0 fails, the number
    // tells which message was sent.
    gHooks.sendAttackUnit = [](int, int, int, int, int, bool, bool) { fires += 100; };
    gHooks.sendAirMission = [](int, int type, int cargo, int col, int row, int) {
        // The dice are copied at the moment of sending, because the peers get the record as it
        // stands then, not as later rolls may leave it.
        memcpy(record, gDiceRecord, sizeof record);
        missions += type == MISSION_STRIKE && cargo == -1 && col == 6 && row == 6;
    };
    RebuildUnitGrid();
    int freeBefore = FreeSlots(0);
    StartAirMission(0, MISSION_STRIKE, nullptr, false);
    ASSERT_NE(gMissionAircraft, nullptr);
    memset(record, 0, sizeof record);
    ASSERT_TRUE(DoTheAirMission(6, 6, false));
    EXPECT_LT(ada->ammo, 6) << "the hidden air defence fired at the aircraft";
    EXPECT_EQ(missions, 1);
    EXPECT_EQ(fires, 0) << "no message of its own for the fire or the attack";
    int used = 0;
    // A rolled die is at least 1, so a nonzero entry is a roll in use and zeros are the cleared
    // remainder.
    for (int16_t v : record)
        used += v != 0;
    EXPECT_GT(used, 0) << "the rolls travel with the mission";
    EXPECT_EQ(FreeSlots(0), freeBefore);
    EXPECT_EQ(gMissionAircraft, nullptr);
    EXPECT_FALSE(gDiceHeld || gDiceRecording || gDicePlayback);
    (void)target;
}

TEST(AirDice, AHeldRecordKeepsItsRollsWhenAnActionStartsInside) {
    StartDiceRecording();
    ROLL_DICE(1, 6);
    ROLL_DICE(1, 6);
    // While the hold is on, starting a recording does not rewind it. The two rolls made before
    // stay in place, the index stays at 2, and the next roll becomes the third entry.
    gDiceHeld = 1;
    StartDiceRecording(); // the strike's attack inside the mission
    EXPECT_EQ(gDiceIndex, 2);
    ROLL_DICE(1, 6);
    gDiceHeld = 0;
    EXPECT_EQ(gDiceIndex, 3);
    // The hold is off at this point, so this start rewinds to the first roll. The second start
    // below happens under the hold and must leave the index at 1, or the inner action would read
    // the first roll again.
    StartDicePlayback();
    gDiceHeld = 1;
    ROLL_DICE(1, 6);
    StartDicePlayback();
    EXPECT_EQ(gDiceIndex, 1) << "playback goes on through the record";
    gDiceHeld = 0;
    StopDiceModes();
}

TEST_F(AirWorld, AnIllegalParadropIsRefusedAndACancelledTransportLeavesTheUnitAsItWas) {
    Airfield(2, 2, 0);
    Unit* para = Ground(0, 0, EQ_PARA, 2, 2);
    Put(0, 1, EQ_TANK, 5, 5);
    RebuildUnitGrid();
    gSelectedUnit = para->unitIx;
    // The copy is taken before the mission starts, because the transport takes the unit over; the
    // cancel must bring back the same place, strength and flags.
    Unit copy = *para;
    StartAirMission(0, MISSION_AIR_TRANSPORT, para, false);
    ASSERT_NE(gMissionAircraft, nullptr);
    EXPECT_EQ(gMissionAircraft->airMission, MISSION_AIR_TRANSPORT);
    EXPECT_EQ(gMissionCargoUnit, para);
    // A refused target leaves the mission open: nothing is paid and the mode still waits for a
    // target, so another hex can be chosen or the mission cancelled.
    EXPECT_FALSE(DoTheAirMission(5, 5, false)) << "an own unit holds the hex";
    EXPECT_FALSE(DoTheAirMission(0, 5, false)) << "the map's edge";
    EXPECT_EQ(GetAirPoints(0), 60) << "nothing paid";
    EXPECT_EQ(gGameMode, GAME_MODE_AIR_MISSION_TARGET);
    CancelAirMission();
    EXPECT_EQ(gMissionAircraft, nullptr);
    EXPECT_EQ(gMissionCargoUnit, nullptr);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    EXPECT_EQ(gSelectedUnit, para->unitIx);
    EXPECT_EQ(para->col, copy.col);
    EXPECT_EQ(para->row, copy.row);
    EXPECT_EQ(para->strength, copy.strength);
    EXPECT_EQ(para->flags, copy.flags);
    EXPECT_EQ(FreeSlots(0), UNITS_PER_PLAYER - 2);
    // A received mission's hex is still checked against the map.
    StartAirMission(0, MISSION_RECON, nullptr, true);
    EXPECT_FALSE(DoTheAirMission(-3, 900, true));
    CancelAirMission();
}

TEST_F(AirWorld, ATransportShotAtOnTheWayTurnsBackAndLandsAtItsStart) {
    Unit* mobile = Ground(0, 0, EQ_AIRMOBILE, 2, 2);
    RebuildUnitGrid();
    // The flight: hidden air defence hits the aircraft on its first leg, halfway.
    static int legs = 0;
    legs = 0;
    // This hook stands in for the movement code. On the first leg it stops the aircraft halfway,
    // so from column 2 towards 9 it ends at (2 + 9) / 2 = 5, marks it as hit and lowers its
    // strength to 7. The second leg, the way back, arrives in full. The hook moves the unit itself
    // and must therefore rebuild the grid.
    gHooks.moveUnitComplete = [](Unit* u, int col, int row, bool, bool) {
        if (legs++ == 0) {
            u->col = int16_t((u->col + col) / 2);
            u->row = int16_t((u->row + row) / 2);
            u->flags |= UNIT_ADA_HIT;
            u->strength = 7;
        } else {
            u->col = int16_t(col);
            u->row = int16_t(row);
        }
        RebuildUnitGrid();
        return true;
    };
    static int turnedBack = 0;
    turnedBack = 0;
    gHooks.showTimedMessage = [](const char*, int) { turnedBack++; };
    gSelectedUnit = mobile->unitIx;
    StartAirMission(0, MISSION_AIRMOBILE, mobile, false);
    ASSERT_NE(gMissionAircraft, nullptr);
    ASSERT_TRUE(DoTheAirMission(9, 2, false));
    EXPECT_EQ(legs, 2);
    EXPECT_EQ(turnedBack, 1);
    ASSERT_EQ(mobile->status, UNIT_ON_MAP);
    EXPECT_EQ(mobile->col, 2);
    EXPECT_EQ(mobile->row, 2);
    EXPECT_EQ(mobile->strength, 7) << "the flight's losses carry over";
    // The mask tests two things in one comparison: the acted flag must be set and the permission
    // to move must be gone.
    EXPECT_EQ(mobile->flags & (UNIT_ACTED | UNIT_MAY_MOVE), UNIT_ACTED) << "turned back it only keeps acted";
    EXPECT_EQ(gMissionAircraft, nullptr);
    EXPECT_EQ(gSelectedUnit, mobile->unitIx);
}

TEST_F(AirWorld, TheComputerReconnoitresUnderFogWhenItCanPay) {
    gFogOfWar = 1;
    gPlayerTable[0].computer = 1;
    Put(0, 0, EQ_ART, 3, 3);
    Unit* enemy = Put(1, 0, EQ_INF, 5, 4);
    enemy->spotted = 2;
    RebuildUnitGrid();
    SetAirPoints(0, 1);
    FlyComputerReconMissions(0);
    EXPECT_EQ(GetAirPoints(0), 1) << "fewer points than a reconnaissance costs: nothing flies";
    EXPECT_EQ(FreeSlots(0), UNITS_PER_PLAYER - 1);
    // Six points pay for up to three flights at 2 each. The checks accept one, two or three of
    // them, since what is left is then 4, 2 or 0; an odd remainder would mean a wrong price.
    SetAirPoints(0, 6);
    FlyComputerReconMissions(0);
    EXPECT_LT(GetAirPoints(0), 6);
    EXPECT_EQ(GetAirPoints(0) % 2, 0);
    EXPECT_EQ(FreeSlots(0), UNITS_PER_PLAYER - 1) << "no aircraft is left behind";
    EXPECT_EQ(gMissionAircraft, nullptr);
    gFogOfWar = 0;
    SetAirPoints(0, 6);
    FlyComputerReconMissions(0);
    EXPECT_EQ(GetAirPoints(0), 6) << "no fog, no reconnaissance";
}

TEST_F(AirWorld, TheComputerStrikesOnlyWhereThePreviewDestroys) {
    gPlayerTable[0].computer = 1;
    // At strength 1 the preview destroys the target, so one strike flies and costs 10 of the 30
    // points.
    Unit* weak = Put(1, 0, EQ_INF, 6, 6);
    weak->strength = 1;
    RebuildUnitGrid();
    SetAirPoints(0, 30);
    FlyComputerStrikeMissions(0);
    EXPECT_EQ(GetAirPoints(0), 20);
    EXPECT_NE(weak->status, UNIT_ON_MAP);
    // The tank's ground defence of 40 lets it survive the preview. The 20 points left would still
    // pay for a strike, so it is the preview and not the price that holds the computer back.
    Unit* strong = Put(1, 1, EQ_TANK, 8, 8);
    gEquipTable[EQ_TANK].groundDefense = 40;
    RebuildUnitGrid();
    FlyComputerStrikeMissions(0);
    EXPECT_EQ(GetAirPoints(0), 20) << "a target that survives the preview is left alone";
    EXPECT_EQ(strong->strength, 10);
    EXPECT_EQ(FreeSlots(0), UNITS_PER_PLAYER);
}

TEST(AirSelfPlay, TheDemoWithAirPowerEndsAndRepeatsForItsSeed) {
    ResetWorldHooks();
    StopDiceModes();
    std::string demo = std::string(VORDANE_BUILD_DIR) + "/game/";
    ASSERT_TRUE(SetDataFoldersAt(demo.c_str()));
    SelfPlayResult r[2];
    uint16_t points[2][2];
    // The scenario is loaded afresh for both runs and played with the same options. Any state that
    // survives from the first game, or a roll taken outside the seeded generator, can show up as a
    // difference in the counts below.
    for (int run = 0; run < 2; run++) {
        ASSERT_TRUE(LoadSelfPlayScenario("demo.scn"));
        EXPECT_GT(gScenarioHeader.players[0].maxAirPoints, 0);
        EXPECT_GT(gScenarioHeader.players[1].maxAirPoints, 0);
        ASSERT_TRUE(PlayComputerGame(SelfPlayOptions{5, true, 0}, &r[run]));
        points[run][0] = uint16_t(GetAirPoints(0));
        points[run][1] = uint16_t(GetAirPoints(1));
    }
    EXPECT_NE(r[0].result, RESULT_UNDECIDED);
    // At least one mission must have flown; two games without air missions would also agree and
    // prove nothing about air power.
    EXPECT_GT(r[0].airMissions, 0u);
    EXPECT_EQ(r[0].airMissions, r[1].airMissions);
    EXPECT_EQ(r[0].result, r[1].result);
    EXPECT_EQ(r[0].moves, r[1].moves);
    EXPECT_EQ(r[0].attacks, r[1].attacks);
    EXPECT_EQ(points[0][0], points[1][0]);
    EXPECT_EQ(points[0][1], points[1][1]);
    EXPECT_EQ(r[0].refusedActions, 0u);
    // The loaded scenario leaves units and text in global tables, and this plain test has no
    // fixture to clear them for the tests that follow.
    RemoveAllUnits(false);
    FreeAllText();
}

} // namespace
