// Turn order, unit selection, the viewed side, arrivals, the calendar and the weather.
#include "world/EndAction.h"
#include "world/Turn.h"
#include "RulesWorld.h"
#include "ScenarioDriver.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// Turn, player, map and unit state is global, so each test starts from an empty world: no current
// player, no selection and no slot of its own, all marked by -1.
struct TurnTest : ::testing::Test {
    void SetUp() override {
        ResetWorldHooks();
        RemoveAllUnits(false);
        ClearPlayerTable();
        gScenarioHeader = ScenarioHeader{};
        // A high limit keeps a test from reaching the end of the scenario unless it sets its own.
        gScenarioHeader.totalTurns = 100;
        gScenarioHeader.day = 1;
        gScenarioHeader.month = 6;
        gMap = MapRecord{};
        gMap.width = 12;
        gMap.height = 10;
        gCurrentPlayer = -1;
        gSelectedUnit = -1;
        gMultiPlayerActive = false;
        gMySlot = -1;
        gGameMode = 0;
        // EndTurn switches dice recording on, and without this the mode would carry over into the
        // next test.
        StopDiceModes();
    }
    void TearDown() override { RemoveAllUnits(false); }
    // Adds a unit, then writes place and status straight into its record. The occupancy grid is
    // not rebuilt here, so tests that depend on it call RebuildUnitGrid after their last Put. The
    // reference points into gUnitTable and shows later changes.
    static Unit& Put(int player, int col, int row, uint8_t status, int arrival = 0) {
        int ix = AddNewUnit(NewUnitSpec{1, 0, 0, uint16_t(player), 1, 0, -1});
        Unit& u = gUnitTable[player][ix];
        u.col = int16_t(col);
        u.row = int16_t(row);
        u.status = status;
        u.arrivalTurn = uint8_t(arrival);
        return u;
    }
};

TEST_F(TurnTest, EveryPlayingSlotTakesItsTurnInOrderThenANewTurnBegins) {
    // The lists with gaps check that empty slots are passed over, and {1, 3} that the first turn
    // need not belong to slot 0.
    struct Case {
        std::vector<int> slots;
    } cases[] = {{{0, 1}}, {{0, 2, 3}}, {{0, 1, 2, 3}}, {{1, 3}}};
    for (const Case& c : cases) {
        ClearPlayerTable();
        for (int s : c.slots)
            SetPlayerSlot(s, s % 2, 0);
        StartFirstRound(true, false);
        ASSERT_EQ(gTurn, 1);
        for (int round = 0; round < 2; round++) {
            for (size_t k = 0; k < c.slots.size(); k++) {
                EXPECT_EQ(gCurrentPlayer, c.slots[k]);
                EXPECT_EQ(gTurn, 1 + round);
                EndTurn(false);
                // The last player's EndTurn opens a new turn, which clears the flags at once, so a
                // done flag can be seen only for the players before the last.
                if (k + 1 < c.slots.size()) {
                    EXPECT_EQ(gPlayerTable[c.slots[k]].done, 1);
                }
            }
            for (int s : c.slots) {
                EXPECT_EQ(gPlayerTable[s].done, 0) << "a new turn clears every done flag";
            }
        }
        // Two full rounds from turn 1 lead to turn 3.
        EXPECT_EQ(gTurn, 3);
    }
    // Valid slots run from 0 to 3.
    EXPECT_FALSE(SetPlayerSlot(4, 0, 0));
    EXPECT_FALSE(SetPlayerSlot(-1, 0, 0));
}

TEST_F(TurnTest, ALocalEndTurnRecordsTheDiceAndSendsAndAReceivedOneDoesNot) {
    // The hook lambdas capture nothing, so their counters must be static, and they are zeroed here
    // because statics outlive a repeated run of the test.
    static int sends, sounds;
    sends = sounds = 0;
    gHooks.sendEndOfTurn = [] { sends++; };
    gHooks.playSoundEffect = [](int id) { sounds += id == 2; };
    SetPlayerSlot(0, 0, 0);
    SetPlayerSlot(1, 1, 0);
    StartFirstRound(true, false);
    EndTurn(false);
    EXPECT_EQ(gDiceRecording, 1);
    EXPECT_EQ(sends, 1);
    // Only from here on is slot 0 this machine's own. The first EndTurn ran with -1 and played no
    // sound, so the single sound counted below belongs to the second.
    gMySlot = 0;
    // The argument marks an end of turn that was received. Sending again would echo it back, so
    // the send count stays at 1.
    EndTurn(true); // back to slot 0: this machine's turn
    EXPECT_EQ(sends, 1);
    EXPECT_EQ(sounds, 1);
}

TEST_F(TurnTest, TheTurnLimitEndsTheScenario) {
    static int results;
    results = 0;
    gHooks.showScenarioResult = [] { results++; };
    gScenarioHeader.totalTurns = 2;
    SetPlayerSlot(0, 0, 0);
    StartFirstRound(true, false);
    // With one player each EndTurn opens a new turn: 1 becomes 2, still within the limit of 2. The
    // next call makes it 3, past the limit, and shows the result once.
    EndTurn(false);
    EXPECT_EQ(results, 0);
    EndTurn(false);
    EXPECT_EQ(results, 1);
    EXPECT_EQ(gTurn, 3);
}

TEST_F(TurnTest, CalendarKeepsTwoTurnsADay) {
    // With ftd 1, turns 1 and 2 share a day and turn 3 opens the next. With ftd 0, turn 1 has its
    // day to itself and turns 2 and 3 share one, so one and two steps from 30 April both give 1
    // May. Year 44 divides by four and has a 29 February; 43 does not.
    struct Case {
        int day, month, year, ftd, turns, wantDay, wantMonth, wantYear;
    } cases[] = {
        {31, 12, 41, 1, 1, 31, 12, 41},                              // turn 2 keeps the day
        {31, 12, 41, 1, 2, 1, 1, 42},                                // turn 3 opens the next year
        {28, 2, 44, 1, 2, 29, 2, 44},                                // leap year
        {28, 2, 43, 1, 2, 1, 3, 43},    {30, 4, 43, 0, 1, 1, 5, 43}, // FTD 0: turn 2 opens a day
        {30, 4, 43, 0, 2, 1, 5, 43},
    };
    for (const Case& c : cases) {
        gScenarioHeader.day = int16_t(c.day);
        gScenarioHeader.month = int16_t(c.month);
        gScenarioHeader.year = int16_t(c.year);
        gScenarioHeader.firstTurnDay = uint8_t(c.ftd);
        gTurn = 1;
        for (int i = 0; i < c.turns; i++)
            AdvanceCalendar();
        EXPECT_EQ(gScenarioHeader.day, c.wantDay) << c.day << "/" << c.month << " +" << c.turns;
        EXPECT_EQ(gScenarioHeader.month, c.wantMonth);
        EXPECT_EQ(gScenarioHeader.year, c.wantYear);
    }
    // Months outside 1 to 12 count as 31 days long, so a bad month never yields a zero length or
    // an index outside a table.
    EXPECT_EQ(DaysInMonth(0, 40), 31);
    EXPECT_EQ(DaysInMonth(13, 40), 31);
    EXPECT_EQ(DaysInMonth(2, 40), 29);
    EXPECT_EQ(DaysInMonth(2, 41), 28);
    // A bad month in a header still ends its day: the calendar terminates.
    gScenarioHeader.month = 13;
    gScenarioHeader.day = 31;
    gTurn = 1;
    gScenarioHeader.firstTurnDay = 0;
    AdvanceCalendar();
    EXPECT_EQ(gScenarioHeader.day, 1);
}

TEST_F(TurnTest, WeatherSpellsStayInTheirBoundsAndFollowTheClimate) {
    // Fixed seeds make the sweep repeatable. An argument of 2 gives spells of 1 to 3 days, and 7
    // gives 3 to 11, so a spell never has zero days.
    for (int seed = 1; seed < 300; seed++) {
        SetRandomSeed(seed, __LINE__, __FILE__);
        RollWeatherSpell(2);
        EXPECT_GE(gWeatherDaysLeft, 1);
        EXPECT_LE(gWeatherDaysLeft, 3);
        RollWeatherSpell(7);
        EXPECT_GE(gWeatherDaysLeft, 3);
        EXPECT_LE(gWeatherDaysLeft, 11);
    }
    // A bad spell in zone 3, month 1 always snows; in zone 0 it never does.
    for (int zone : {0, 3}) {
        gScenarioHeader.latitude = uint8_t(zone);
        gScenarioHeader.month = 1;
        for (int seed = 1; seed < 100; seed++) {
            SetRandomSeed(seed, __LINE__, __FILE__);
            gWeather = WEATHER_FAIR;
            // One day left of a fair spell makes the next update end it and roll a bad one, which
            // is when the kind of precipitation is chosen.
            gWeatherDaysLeft = 1;
            UpdateDailyWeather();
            EXPECT_EQ(gPendingPrecipitation, zone == 3 ? WEATHER_SNOW : WEATHER_RAIN);
            // A bad spell may open with an overcast day, so the pending kind is fixed before it
            // has to show in gWeather.
            EXPECT_TRUE(gWeather == WEATHER_OVERCAST || gWeather == gPendingPrecipitation);
        }
    }
    // Zones past the last are held to row 4. Months count from 1, so month 5 is column 4.
    EXPECT_EQ(GetClimate(9, 5).fairMean, gClimateTable[4][4].fairMean);
    // Month 0 has no column in the table, so a built-in entry is returned, whose four fields add
    // up to 8.
    ClimateEntry bad = GetClimate(2, 0);
    EXPECT_EQ(bad.fairMean + bad.badMean + bad.snowChance + bad.precipChance, 3 + 3 + 1 + 1);
}

TEST_F(TurnTest, WeatherIsReplayedExactlyFromTheDiceRecord) {
    // Zone 1, January: short spells, so a few days run fair -> bad -> fair.
    gScenarioHeader.latitude = 1;
    gScenarioHeader.month = 1;
    gScenarioHeader.sky = WEATHER_OVERCAST;
    SetRandomSeed(77, __LINE__, __FILE__);
    // Recording has to start before InitWeather, because playback below starts there too. Both
    // runs must draw the same dice in the same order, or the record falls out of step.
    StartDiceRecording();
    std::vector<int> seen;
    InitWeather();
    for (int day = 0; day < 12; day++) {
        UpdateDailyWeather();
        // Packs weather and days left into one number that can be compared: weather 2 with 3 days
        // left is 203.
        seen.push_back(gWeather * 100 + gWeatherDaysLeft);
        if (gWeather == WEATHER_FAIR)
            EXPECT_EQ(gPendingPrecipitation, 0);
        else
            EXPECT_TRUE(gPendingPrecipitation == WEATHER_RAIN || gPendingPrecipitation == WEATHER_SNOW);
    }
    bool sawFair = false, sawBad = false;
    // Dividing by 100 recovers the weather, and 0 is fair. Seeing both kinds shows that the run
    // crossed a change of spell, where dice are needed.
    for (int v : seen)
        (v / 100 == 0 ? sawFair : sawBad) = true;
    EXPECT_TRUE(sawFair && sawBad);
    // The record is saved and put back before playback, so nothing done to gDiceRecord in between
    // can affect the replay.
    int16_t record[DICE_RECORD_SIZE];
    memcpy(record, gDiceRecord, sizeof record);
    // Another machine with another generator state gets the same days from the record.
    SetRandomSeed(12345, __LINE__, __FILE__);
    memcpy(gDiceRecord, record, sizeof record);
    StartDicePlayback();
    std::vector<int> replay;
    InitWeather();
    for (int day = 0; day < 12; day++) {
        UpdateDailyWeather();
        replay.push_back(gWeather * 100 + gWeatherDaysLeft);
    }
    EXPECT_EQ(replay, seen);
    StopDiceModes();
}

TEST_F(TurnTest, ArrivingUnitsArePlacedOnTheirTurnOrNextToTheirHex) {
    SetPlayerSlot(0, 0, 0);
    gTurn = 2;
    // Units 0 to 8 take columns 1 to 9 of row 2, and units 9 and 10 take columns 1 and 2 of row 5.
    // All 11 hexes differ, so no unit needs a neighbouring hex.
    for (int i = 0; i < 11; i++)
        Put(0, 1 + i % 9, 2 + i / 9 * 3, UNIT_OFF_MAP, 2);
    Unit& later = Put(0, 5, 8, UNIT_OFF_MAP, 3);
    RebuildUnitGrid(); // placement reads the occupancy grid
    PlaceArrivingUnits(0);
    int onMap = 0;
    for (const Unit& u : gUnitTable[0])
        onMap += u.status == UNIT_ON_MAP;
    EXPECT_EQ(onMap, 11);
    EXPECT_EQ(later.status, UNIT_OFF_MAP);
    EXPECT_EQ(gArrivals[0].arrived, 1);
    // The record lists unit indices in table order and stops at its own capacity, while placing
    // units goes on beyond it.
    for (int k = 0; k < MAX_ARRIVALS_RECORDED; k++) {
        EXPECT_EQ(gArrivals[0].units[k], k);
    }

    // A unit whose hex and all six neighbours are taken waits for a later turn.
    RemoveAllUnits(false);
    Put(0, 5, 5, UNIT_ON_MAP);
    for (int d = 0; d < 6; d++) {
        // GetAdjacentHex overwrites the column and row it is given, so the centre is set again for
        // each direction.
        int c = 5, r = 5;
        ASSERT_TRUE(GetAdjacentHex(HEX_NEIGHBOUR_DIRS[d], &c, &r));
        Put(0, c, r, UNIT_ON_MAP);
    }
    // Both units were due on turn 1 and the turn is 2: an overdue unit is still considered, which
    // is how a blocked one gets another try later.
    Unit& blocked = Put(0, 5, 5, UNIT_OFF_MAP, 1);
    Unit& beside = Put(0, 2, 2, UNIT_OFF_MAP, 1);
    Put(0, 2, 2, UNIT_ON_MAP);
    RebuildUnitGrid();
    PlaceArrivingUnits(0);
    EXPECT_EQ(blocked.status, UNIT_OFF_MAP);
    EXPECT_EQ(beside.status, UNIT_ON_MAP);
    EXPECT_EQ(beside.col, 2);
    EXPECT_EQ(beside.row, 1); // direction 0, the first neighbour tried
    // The facing is worked out from the hex the unit was meant for, (2, 2), towards the map centre
    // (12 / 2, 10 / 2), not from the hex where it landed. Facings count to 16, so adding 4 is a
    // quarter turn.
    EXPECT_EQ(beside.facing, (FacingFromVector(2, 2, 6, 5) + 4) % 16);
}

TEST_F(TurnTest, ReadyUnitCyclingWrapsAndSkipsSetAsideUnits) {
    SetPlayerSlot(0, 0, 0);
    gCurrentPlayer = 0;
    EXPECT_EQ(NextReadyUnit(), -1);
    // A unit is ready when it is on the map and may move, unless it has been set aside. The lambda
    // writes these fields directly, so it also overwrites any other flag.
    auto ready = [](int ix, bool skip = false) {
        gUnitTable[0][ix].status = UNIT_ON_MAP;
        gUnitTable[0][ix].flags = UNIT_MAY_MOVE | (skip ? uint32_t(UNIT_SKIP_READY) : 0u);
    };
    ready(5);
    gSelectedUnit = 5;
    // The forward search goes round the whole table and may come back to its start; the backward
    // search below never does. Callers cannot treat the two as mirror images.
    EXPECT_EQ(NextReadyUnit(), 5); // the only ready unit is the selection itself
    EXPECT_FALSE(HasAnotherReadyUnit());
    EXPECT_EQ(PreviousReadyUnit(), -1); // never the selection; the selection is cleared
    EXPECT_EQ(gSelectedUnit, -1);
    ready(0);
    ready(99);
    ready(50, true);
    // The ready units are 0, 5 and 99, with 50 set aside. From 5 the next is 99 and the previous
    // 0; from 50 the search still starts at its place. With no selection the backward search gives
    // 5, just as it does from 99.
    struct Case {
        int selected, next, previous;
    } cases[] = {{-1, 0, 5}, {0, 5, 99}, {5, 99, 0}, {99, 0, 5}, {50, 99, 5}};
    for (const Case& c : cases) {
        gSelectedUnit = int16_t(c.selected);
        EXPECT_EQ(NextReadyUnit(), c.next) << c.selected;
        // The selection is set again because the searches can change it, as the cleared selection
        // above shows.
        gSelectedUnit = int16_t(c.selected);
        EXPECT_EQ(PreviousReadyUnit(), c.previous) << c.selected;
    }
    gSelectedUnit = 0;
    EXPECT_TRUE(HasAnotherReadyUnit());
    EXPECT_FALSE(SetUnitActive(1, 0, false, false));
    EXPECT_FALSE(SetUnitActive(0, -1, false, false));
    EXPECT_TRUE(SetUnitActive(0, 99, false, true));
    EXPECT_EQ(gSelectedUnit, 99);
}

TEST_F(TurnTest, ViewSideFollowsThePeopleAtThisMachine) {
    SetPlayerSlot(0, 0, 0);
    SetPlayerSlot(1, 1, 0);
    SetPlayerSlot(2, 1, 0);
    // Slot 1 is on the wanted side but played by the computer, so the view must pass it over.
    gPlayerTable[1].computer = 1;
    SetViewSide(1);
    EXPECT_EQ(gViewSide, 1);
    EXPECT_EQ(gViewPlayer, 2); // the person of the same side
    gPlayerTable[2].computer = 1;
    SetViewSide(1);
    EXPECT_EQ(gViewPlayer, 0); // any person
    // The side follows the person who was found, so the view never shows side 1 to a player of
    // side 0.
    EXPECT_EQ(gViewSide, 0);
    gPlayerTable[0].computer = 1;
    // Fog is switched on first so that the check below sees it cleared: with no person left there
    // is no side to hide anything from.
    gFogOfWar = 1;
    SetViewSide(1);
    EXPECT_EQ(gViewSide, VIEW_SIDE_NONE);
    EXPECT_EQ(gFogOfWar, 0);

    // Hot seat: every person's turn is local.
    gPlayerTable[0].computer = gPlayerTable[1].computer = 0;
    gMySlot = -1;
    for (int p : {0, 1}) {
        gCurrentPlayer = int16_t(p);
        EXPECT_TRUE(IsLocalTurn());
    }
    gMySlot = 0;
    // The loop left slot 1 as the current player. With slot 0 as this machine's own, that turn
    // belongs to another machine.
    EXPECT_FALSE(IsLocalTurn());
}

TEST_F(TurnTest, ResumingAnEmailGameFindsTheSlotAfterTheLastDone) {
    SetPlayerSlot(0, 0, 0);
    SetPlayerSlot(2, 1, 0);
    SetPlayerSlot(3, 1, 0);
    gPlayerTable[0].done = 1;
    gPlayerTable[2].done = 1;
    // The return value is the slot to play next, while gCurrentPlayer is set to the last slot that
    // is done, 2, so that the turn can be advanced from there. Slot 1 is not in play and is passed
    // over.
    EXPECT_EQ(FindResumePlayer(), 3);
    EXPECT_EQ(gCurrentPlayer, 2);
    gPlayerTable[3].done = 1;
    // When all are done the search wraps round to the first playing slot.
    EXPECT_EQ(FindResumePlayer(), 0);
}

// What the turn callback sees, handed to it through the context pointer because the callback
// captures nothing.
struct DriverLog {
    std::vector<int> turns, days, months, years, weathers;
};

TEST(ScenarioDriver, PlaysAFixtureToItsTurnLimit) {
    char tmpl[] = "/tmp/driver-test-XXXXXX";
    std::string root = std::string(mkdtemp(tmpl)) + "/";
    ResetWorldHooks();
    // Six turns starting on 31 December 43, chosen so that the short game crosses a month and a
    // year.
    ASSERT_TRUE(WriteFixtureScenario(root, "drive.scn", 6, 31, 12, 43, 1));
    RemoveAllUnits(false);
    ASSERT_TRUE(DriverLoadScenario(root, "drive.scn"));
    Unit& waiting = gUnitTable[1][2];
    EXPECT_EQ(waiting.status, UNIT_OFF_MAP);
    // The callback cannot capture the local reference, so it reaches the unit through a static
    // pointer.
    static Unit* sWaiting;
    sWaiting = &waiting;
    DriverLog log;
    int ends = DriverPlayToEnd(
        [](void* ctx) {
            auto* l = static_cast<DriverLog*>(ctx);
            // Logging only in slot 0's turn gives one line per game turn instead of one per
            // player.
            if (gCurrentPlayer != 0)
                return;
            l->turns.push_back(gTurn);
            l->days.push_back(gScenarioHeader.day);
            l->months.push_back(gScenarioHeader.month);
            l->years.push_back(gScenarioHeader.year);
            l->weathers.push_back(gWeather);
            // The unit belongs to player 1 but is checked while player 0 is to move, so arrivals
            // of both sides must be placed when the turn opens, before anyone acts.
            EXPECT_EQ(sWaiting->status, gTurn >= 2 ? UNIT_ON_MAP : UNIT_OFF_MAP) << gTurn;
        },
        &log);
    EXPECT_TRUE(DriverScenarioEnded());
    EXPECT_EQ(ends, 12); // two players, six turns
    EXPECT_EQ(log.turns, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Turns 1 and 2 share the 31st, turns 3 and 4 fall on 1 January 44, and turns 5 and 6 on the
    // 2nd.
    EXPECT_EQ(log.days, (std::vector<int>{31, 31, 1, 1, 2, 2}));
    EXPECT_EQ(log.months, (std::vector<int>{12, 12, 1, 1, 1, 1}));
    EXPECT_EQ(log.years, (std::vector<int>{43, 43, 44, 44, 44, 44}));
    for (int w : log.weathers) {
        EXPECT_TRUE(w >= WEATHER_FAIR && w <= WEATHER_SNOW);
    }
    RemoveAllUnits(false);
    FreeAllText();
    std::filesystem::remove_all(root);
}

TEST(ScenarioDriver, PlaysTheDemoScenarioOfTheBuiltGameFolder) {
    std::string game = std::string(VORDANE_BUILD_DIR) + "/game/";
    ResetWorldHooks();
    ASSERT_TRUE(DriverLoadScenario(game, "demo.scn"));
    int limit = gScenarioHeader.totalTurns;
    int players = 0;
    // Only slots with playing equal to 1 are counted, as the expected number of turn ends is this
    // count times the turn limit.
    for (const PlayerSlot& s : gPlayerTable)
        players += s.playing == 1;
    ASSERT_GE(players, 2);
    static int sLastTurn;
    sLastTurn = 0;
    int ends = DriverPlayToEnd(
        [](void*) {
            // The turn repeats for each player of a round, so it may stay the same between calls
            // but must not go back.
            EXPECT_GE(gTurn, sLastTurn);
            EXPECT_GE(gScenarioHeader.day, 1);
            EXPECT_LE(gScenarioHeader.day, DaysInMonth(gScenarioHeader.month, gScenarioHeader.year));
            EXPECT_TRUE(gWeather >= WEATHER_FAIR && gWeather <= WEATHER_SNOW);
            sLastTurn = gTurn;
        },
        nullptr);
    EXPECT_TRUE(DriverScenarioEnded());
    EXPECT_EQ(ends, players * limit);
    // The last callback runs in the final turn; the step past the limit ends the game before
    // another player is called.
    EXPECT_EQ(sLastTurn, limit);
    RemoveAllUnits(false);
    FreeAllText();
}

// Each player moves its selected unit as far as its move map allows, every turn, to the limit.
TEST(ScenarioDriver, MovesUnitsOfTheDemoScenarioEveryTurn) {
    std::string game = std::string(VORDANE_BUILD_DIR) + "/game/";
    ResetWorldHooks();
    ASSERT_TRUE(LoadEquipmentFile((game + "zr1-eqp.eqp").c_str())); // units move by their equipment
    ASSERT_TRUE(DriverLoadScenario(game, "demo.scn"));
    struct Log {
        int moves = 0, relocated = 0;
        std::vector<int> turns;
        int firstDate = 0, lastDate = 0;
    } log;
    // Packs the date so that later dates compare greater. 32 leaves room for day 31: 31 December
    // 43 gives 16927 and 1 January 44 gives 16929.
    log.firstDate = (gScenarioHeader.year * 12 + gScenarioHeader.month) * 32 + gScenarioHeader.day;
    int ends = DriverPlayToEnd(
        [](void* ctx) {
            auto* l = static_cast<Log*>(ctx);
            l->turns.push_back(gTurn);
            l->lastDate = (gScenarioHeader.year * 12 + gScenarioHeader.month) * 32 + gScenarioHeader.day;
            Unit* u = GetUnitPtr(gCurrentPlayer, gSelectedUnit);
            // A player may have no selected unit, or one that is still off the map, and then just
            // passes the turn.
            if (!u || u->status != UNIT_ON_MAP)
                return;
            FillMoveMaps(u, 255, 255);
            // 256 lies above every usable map value, so the first reachable hex is always taken as
            // a start.
            int bestCol = -1, bestRow = -1, bestMP = 256;
            for (int r = 0; r < gMap.height; r++)
                for (int c = 0; c < gMap.width; c++) {
                    int mp = GetMoveMapMP(c, r);
                    // 255 marks a hex that cannot be reached. The lowest remaining value is taken
                    // as the farthest hex, and on a tie the first in row order wins, which keeps
                    // the choice repeatable.
                    if (mp != 255 && (c != u->col || r != u->row) && mp < bestMP) {
                        bestMP = mp;
                        bestCol = c;
                        bestRow = r;
                    }
                }
            if (bestCol < 0)
                return;
            // The start is copied before the move, because u points at the live record that
            // MoveUnit changes.
            int fromCol = u->col, fromRow = u->row;
            MoveUnit(u->player, u->unitIx, bestCol, bestRow, {});
            EXPECT_TRUE(EndUnitAction(u, true, false));
            l->moves++;
            // Counted apart from moves, since a move can be carried out and still leave the unit
            // on its old hex.
            l->relocated += u->col != fromCol || u->row != fromRow;
            EXPECT_LE(u->movePoints, MAX_MOVE_POINTS);
            // The move map was refilled for the unit at its new hex.
            const MoveCell* cell = GetMoveCell(u->col, u->row);
            ASSERT_NE(cell, nullptr);
            // Air and ground units are kept in separate layers of a cell, so the owner has to be
            // read from the layer the unit uses.
            EXPECT_EQ(u->equipment->medium == MEDIUM_AIR ? cell->airPlayer : cell->groundPlayer, u->player);
        },
        &log);
    EXPECT_TRUE(DriverScenarioEnded());
    EXPECT_GT(log.moves, 0);
    EXPECT_GT(log.relocated, 0);
    // Stops the test here if no turn was logged, as back() on an empty vector is undefined.
    ASSERT_FALSE(log.turns.empty());
    EXPECT_EQ(log.turns.back(), gScenarioHeader.totalTurns);
    EXPECT_TRUE(std::is_sorted(log.turns.begin(), log.turns.end()));
    // Two turns can share one day, so a scenario of only two turns may end on the date it began.
    if (gScenarioHeader.totalTurns > 2) {
        EXPECT_GT(log.lastDate, log.firstDate);
    }
    EXPECT_GT(ends, 0);
    RemoveAllUnits(false);
    FreeAllText();
}

namespace {

TEST_F(RulesWorld, PlayerTurnChangeSuppliesDigsInAndStartsTheNextSide) {
    Terrain(4, 4, TERRAIN_CITY);
    Unit* rested = Put(0, 0, EQ_INF, 4, 4);
    rested->movePoints = 3;
    Unit* enemy = Put(1, 0, EQ_TANK, 7, 7);
    // The enemy starts with a spent turn, moved, acted and without points, so each check below
    // needs the start of its turn to have reset it.
    enemy->flags = UNIT_MOVED | UNIT_ACTED;
    enemy->movePoints = 0;
    RebuildUnitGrid();
    // One call ends player 0's turn and starts player 1's, and it returns the slot that is now to
    // move. Supply and digging in belong to the first half, fresh move points and the selection to
    // the second.
    ASSERT_EQ(StartNextPlayerTurn(true), 1);
    EXPECT_GT(rested->ammo, 0);                // supplied at the end of its turn
    EXPECT_EQ(rested->entrenchment, 1);        // 12 points on a City reach level 1
    EXPECT_TRUE(enemy->flags & UNIT_MAY_MOVE); // the next player's units start their turn
    EXPECT_FALSE(enemy->flags & (UNIT_MOVED | UNIT_ACTED));
    EXPECT_EQ(enemy->movePoints, 6);
    EXPECT_EQ(gSelectedUnit, 0);
    // Hex (6, 7) lies beside the tank at (7, 7), so any value but 255 shows that the map was
    // filled for this unit.
    EXPECT_NE(GetMoveMapMP(6, 7), 255); // the selected unit's move map is filled
}

TEST_F(RulesWorld, FirstRoundRefillsAmmunitionOfEverySide) {
    gScenarioHeader.totalTurns = 5;
    Unit* a = Put(0, 0, EQ_INF, 2, 2);
    Unit* b = Put(1, 0, EQ_TANK, 6, 6);
    RebuildUnitGrid();
    // Ammunition is filled for both sides in this one call, although only slot 0 is about to move;
    // player 1's tank does not wait for its own turn.
    StartFirstRound(false, true);
    EXPECT_EQ(a->ammo, 8);
    EXPECT_EQ(b->ammo, 8);
    EXPECT_EQ(a->movePoints, 3);
    EXPECT_EQ(gCurrentPlayer, 0);
}

} // namespace
