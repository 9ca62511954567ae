// test_PlayersScreen.cpp -- the players screen and the prestige schedule: steppers and their ranges, countries,
// sides, removing a slot, the schedule's repeat buttons, and the values saved and loaded back
#include "ScreenFixture.h"
#include "editor/EditorBar.h"
#include "editor/EditScenario.h"
#include "editor/EditorModes.h"
#include "editor/HexPaint.h"
#include "editor/PlayersScreen.h"
#include "editor/PrestigeSchedule.h"
#include "engine/Draw.h"
#include "world/Hooks.h"
#include <vector>

// The players screen's entries: the palette's country, a slot's country by position.
static void ClickPalette(int country) { ClickHotspot(PLAYERS_PALETTE + country); }
// The entries run through the slots first and then the positions, so the next position of the same
// slot lies MAX_PLAYERS further on.
static void ClickCountry(int slot, int position) { ClickHotspot(PLAYERS_COUNTRY + slot + MAX_PLAYERS * position); }
// The screen point of the schedule's + of turn t.
static int TurnY(int t) { return 245 + 27 * (t % 6) + 3; }
// Six turns share a column. Turn 8 is in column 1, row 2, so its point is x = 54 + 120 + 8 = 182
// and y = 245 + 54 + 3 = 302.
static int TurnUpX(int t) { return 54 + 120 * (t / 6) + 8; }

static int gDestroySends = 0;
// Stands in for the hook that sends a unit's destruction, so a test can tell whether anything was
// sent.
static void CountDestroySend(int, int, bool) { gDestroySends++; }

// Starts each test from a new scenario with its defaults and with the destroy hook replaced by a
// counter. The hook found before is kept and put back, because gHooks is shared with the other
// tests.
class PlayersScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ClearScenario();
        SetNewScenarioDefaults();
        gDestroySends = 0;
        sentBefore = gHooks.sendDestroyUnit;
        gHooks.sendDestroyUnit = CountDestroySend;
    }
    void TearDown() override {
        gHooks.sendDestroyUnit = sentBefore;
        ClearScenario();
        gCurrentMap = -1;
        ScreenTest::TearDown();
    }
    decltype(gHooks.sendDestroyUnit) sentBefore = nullptr;
    static PlayerSetup& Setup(int slot) { return gScenarioHeader.players[slot]; }
    // The work map's pixels around a hex.
    static std::vector<uint16_t> HexPixels(int col, int row) {
        int x, y;
        // The box reaches 30 pixels to either side of this point and 25 above and below it.
        HexToMapPixel(col, row, &x, &y);
        const Surface* a = gMapSurface;
        std::vector<uint16_t> out;
        // Pixels outside the surface are entered as 0, so the result has 60 * 50 = 3000 entries
        // wherever the hex lies, and two pictures of a hex can be compared directly.
        for (int j = y - 25; j < y + 25; j++)
            for (int i = x - 30; i < x + 30; i++)
                out.push_back(i >= 0 && j >= 0 && i < a->width && j < a->height ? a->pixels[j * (a->pitch / 2) + i]
                                                                                : 0);
        return out;
    }
};

TEST_F(PlayersScreenTest, AirAndPrestigeSteppersFloorWrapAndStayInRange) {
    struct Case {
        const char* what;
        bool prestige, up;
        int before, after;
    };
    // A step first floors the value to a multiple of the step size, 5 for air and 500 for
    // prestige, and then adds or subtracts one step. Air 22 becomes 20 and then 25 or 15; prestige
    // 5250 becomes 5000 and then 5500 or 4500. A result outside 0 to 95 or 0 to 30000 goes to the
    // opposite end when it passes a limit by stepping, as 95 + 5 gives 0. For 65536 + 1200 only
    // 1200 counts, which floors to 1000 and steps to 1500.
    const Case cases[] = {
        {"air 95 + wraps", false, true, 95, 0},
        {"air 22 + floors", false, true, 22, 25},
        {"air 22 - floors", false, false, 22, 15},
        {"air 0 - wraps", false, false, 0, 95},
        {"air -3 - floors down, wraps", false, false, -3, 95},
        {"air -3 + floors to -5", false, true, -3, 0},
        {"air 200 - lands in range", false, false, 200, 95},
        {"prestige 30000 + wraps", true, true, 30000, 0},
        {"prestige 0 - wraps", true, false, 0, 30000},
        {"prestige 5250 + floors", true, true, 5250, 5500},
        {"prestige 5250 - floors", true, false, 5250, 4500},
        {"prestige on the low 16 bits", true, true, 65536 + 1200, 1500},
        {"prestige 64000 - lands in range", true, false, 64000, 30000},
    };
    for (const Case& c : cases) {
        if (c.prestige) {
            // The field is wider than 16 bits, so the large starting values arrive here uncut.
            Setup(1).startPrestige = c.before;
            EXPECT_TRUE(StepStartPrestige(1, c.up)) << c.what;
            EXPECT_EQ(Setup(1).startPrestige, c.after) << c.what;
        } else {
            Setup(1).maxAirPoints = int16_t(c.before);
            EXPECT_TRUE(StepMaxAirPoints(1, c.up)) << c.what;
            EXPECT_EQ(Setup(1).maxAirPoints, c.after) << c.what;
        }
    }
    // A free slot's steppers change nothing.
    Setup(3).maxAirPoints = 20;
    Setup(3).startPrestige = 1000;
    EXPECT_FALSE(StepMaxAirPoints(3, true));
    EXPECT_FALSE(StepStartPrestige(3, false));
    EXPECT_EQ(Setup(3).maxAirPoints, 20);
    EXPECT_EQ(Setup(3).startPrestige, 1000);
}

TEST_F(PlayersScreenTest, TheScreenFromBothRoutesWithItsSteppersAndSides) {
    // The configuration's next button and the bar both lead here.
    GoTo(GAME_MODE_EDITOR_CONFIG);
    Pump();
    ClickHotspot(CONFIG_NEXT);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYERS);
    GoTo(GAME_MODE_EDITOR_CONFIG);
    Pump();
    ClickHotspot(BAR_PLAYERS);
    ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYERS);
    // Entering the screen selects palette entry 0, which is the eraser.
    EXPECT_EQ(gPlayersScreen.paletteCountry, 0);

    Setup(0).maxAirPoints = 20;
    ClickHotspot(PLAYERS_AIR_UP + 0);
    EXPECT_EQ(Setup(0).maxAirPoints, 25);
    // Two clicks down from 25 pass 20 and end at 15.
    ClickHotspot(PLAYERS_AIR_DOWN + 0);
    ClickHotspot(PLAYERS_AIR_DOWN + 0);
    EXPECT_EQ(Setup(0).maxAirPoints, 15);
    Setup(1).startPrestige = 5000;
    ClickHotspot(PLAYERS_PRESTIGE_UP + 1);
    EXPECT_EQ(Setup(1).startPrestige, 5500);
    ClickHotspot(PLAYERS_PRESTIGE_DOWN + 1);
    EXPECT_EQ(Setup(1).startPrestige, 5000);
    EXPECT_EQ(Setup(0).startPrestige, 5000) << "the other slot's prestige stays";

    // Side: both copies and the stance of the new side; a free slot's buttons do nothing.
    gScenarioHeader.offense[0] = 0;
    // The two sides get different stances, so the slot's stance below shows which side it was
    // copied from.
    gScenarioHeader.offense[1] = 1;
    // There are two side buttons per slot, side 0 before side 1, so slot 1 has the offsets 2 and
    // 3.
    ClickHotspot(PLAYERS_SIDE + 2 * 1);
    EXPECT_EQ(Setup(1).side, 0);
    ClickHotspot(PLAYERS_SIDE + 2 * 1 + 1);
    EXPECT_EQ(Setup(1).side, 1);
    // The side is kept both in the scenario header and in the player table, and a change has to
    // reach both.
    EXPECT_EQ(gPlayerTable[1].side, 1);
    EXPECT_EQ(gPlayerTable[1].aiStance, 1);
    ClickHotspot(PLAYERS_SIDE + 2 * 1);
    EXPECT_EQ(gPlayerTable[1].side, 0);
    EXPECT_EQ(gPlayerTable[1].aiStance, 0);
    // The refusal is tried by a direct call and then through the button, and neither may alter the
    // free slot.
    EXPECT_FALSE(SetSlotSide(3, 1));
    ClickHotspot(PLAYERS_SIDE + 2 * 3 + 1);
    EXPECT_EQ(Setup(3).side, 0);
    EXPECT_FALSE(gPlayerTable[3].playing);

    // Next goes to slot 0's hexes.
    gCurrentPlayer = 1;
    // The current player was 1, so the 0 expected below can only come from this button.
    ClickHotspot(PLAYERS_NEXT);
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYER_HEXES);
    EXPECT_EQ(gCurrentPlayer, 0);
}

TEST_F(PlayersScreenTest, CountriesStayContiguousAndTheBarFollowsTheMainCountry) {
    GoTo(GAME_MODE_EDITOR_PLAYERS);
    Pump();
    // This points into the header itself, so it shows the effect of later clicks without being
    // fetched again.
    uint8_t* n = Setup(1).nations;
    n[0] = 5, n[1] = 7, n[2] = 9;
    ClickPalette(0); // the eraser
    // Erasing the middle entry moves the 9 down one place, so the list 5, 7, 9 becomes 5, 9 with
    // no gap.
    ClickCountry(1, 1);
    EXPECT_EQ(n[0], 5);
    EXPECT_EQ(n[1], 9);
    EXPECT_EQ(n[2], 0);
    EXPECT_FALSE(ClickSlotCountry(1, 3)) << "an empty position with the eraser";
    ClickPalette(12);
    EXPECT_EQ(gPlayersScreen.paletteCountry, 12);
    // The click is on position 4, but positions 2 and 3 are empty too, so the country goes to
    // position 2. Otherwise the list would have a hole.
    ClickCountry(1, 4);
    EXPECT_EQ(n[2], 12) << "into the first free position";
    EXPECT_EQ(n[3], 0);
    EXPECT_EQ(n[4], 0);
    ClickPalette(19);
    ClickCountry(1, 0);
    EXPECT_EQ(n[0], 19) << "a filled position is replaced";

    // The bar's slot button needs a main country.
    auto barActive = [](int slot) { return (gHotspotList[BAR_HEXES_1 + slot].flags & HOTSPOT_ACTIVE) != 0; };
    EXPECT_TRUE(barActive(1));
    ClickPalette(0);
    // Position 0 is erased three times, because the rest move up after each click: 19, 9, 12
    // becomes 9, 12, then 12, then empty.
    for (int k = 0; k < 3; k++)
        ClickCountry(1, 0);
    EXPECT_EQ(n[0], 0);
    EXPECT_FALSE(barActive(1));
    ClickPalette(3);
    // The list is empty, so a click on position 2 fills position 0, which makes the country the
    // main one and wakes the bar's button.
    ClickCountry(1, 2);
    EXPECT_EQ(n[0], 3);
    EXPECT_TRUE(barActive(1));

    // A free slot's countries change nothing.
    ClickCountry(2, 0);
    EXPECT_EQ(Setup(2).nations[0], 0);
}

TEST_F(PlayersScreenTest, RemovingASlotTakesItsUnitsCountriesAndHexesOnly) {
    ASSERT_TRUE(LoadScenarioFile(VORDANE_BUILD_DIR "/game/Scenzr1/demo.scn", false, true));
    ASSERT_GE(gCurrentMap, 0);
    gEditorActive = true;
    // Slots 2 and up must be free at the start, so that the slot set up next is the third and last
    // player.
    for (int p = 2; p < MAX_PLAYERS; p++)
        ASSERT_FALSE(gPlayerTable[p].playing);
    SetPlayerSlot(2, 1, 1);
    Setup(2).side = 1;
    // Slot 2 gets the main country of slot 0, so a removal that went by country instead of by slot
    // could take slot 0's units as well.
    Setup(2).nations[0] = Setup(0).nations[0];
    Setup(2).nations[1] = 4;
    Setup(2).maxAirPoints = 35;

    // A hex for slot 2 with no flag and no unit on it or below it, and a hex of slot 0.
    int col = -1, row = -1, player, ix;
    // The margin of 3 hexes keeps the neighbours used later, col + 2 and row + 1, on the map.
    for (int c = 3; c < gMap.width - 3 && col < 0; c++)
        for (int r = 3; r < gMap.height - 3 && col < 0; r++)
            if (!(GetHexCell(c, r).flags & (HEX_OWNER_MASK | HEX_NATION_MASK)) &&
                !GetUnitAtHex(c, r, false, true, &player, &ix) && !GetUnitAtHex(c, r + 1, false, true, &player, &ix))
                col = c, row = r;
    ASSERT_GE(col, 0);
    const uint32_t SIDE = HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE, DEPLOY = 3u << HEX_DEPLOY_SHIFT;
    // The owner field holds the slot's number plus one: 3 for slot 2, and 1 for slot 0 in the
    // flags of the other hex below.
    const uint32_t OWNED = 3u << HEX_OWNER_SHIFT | Setup(2).nations[0] | HEX_SUPPLY | HEX_VICTORY | HEX_REACTION_SIDE1 |
                           HEX_TRIGGER_SIDE1 | SIDE;
    // This is the state the removal should leave, so its picture is taken first as the one to
    // compare with.
    GetHexCellPtr(col, row)->flags = SIDE;
    // A deployment hex of the slot elsewhere: the picture shows its zone, so only its bits are checked.
    int zoneCol = 1, zoneRow = gMap.height - 3;
    GetHexCellPtr(zoneCol, zoneRow)->flags = OWNED | DEPLOY;
    int otherCol = col + 2;
    const uint32_t otherFlags = 1u << HEX_OWNER_SHIFT | HEX_VICTORY | 1;
    GetHexCellPtr(otherCol, row)->flags = otherFlags;
    RedrawHexFlags(true);
    std::vector<uint16_t> bare = HexPixels(col, row);
    GetHexCellPtr(col, row)->flags = OWNED;
    RedrawHexFlags(true);
    // Without this, the later comparison with the bare picture would pass even if the flag had
    // never been drawn.
    ASSERT_NE(HexPixels(col, row), bare) << "the flag is drawn";
    int unitCol = col, unitRow = row + 1;
    // The unit goes on the hex below, which the search found empty, so the flag's own hex carries
    // no unit.
    int unit = PlaceGroundUnit(2, unitCol, unitRow);
    ASSERT_TRUE(GetUnitAtHex(unitCol, unitRow, false, true, &player, &ix));
    // The units of slot 0 are counted before and after, to show that the removal spares them.
    int before0 = 0;
    for (int i = 0; i < UNITS_PER_PLAYER; i++)
        before0 += GetUnitPtr(0, i)->status != UNIT_FREE;

    GoTo(GAME_MODE_EDITOR_PLAYERS);
    Pump();
    EXPECT_TRUE(gHotspotList[PLAYERS_COUNT + 2].flags & HOTSPOT_CHECKED) << "three play";
    // A unit is marked as selected so that the change to -1 can be seen; a selection must not
    // outlive the units it may point at.
    gSelectedUnit = 0;
    // The entries start at one player, so the offset is the number of players less one.
    ClickHotspot(PLAYERS_COUNT + 1); // two players
    EXPECT_FALSE(gPlayerTable[2].playing);
    EXPECT_TRUE(gHotspotList[PLAYERS_COUNT + 1].flags & HOTSPOT_CHECKED);
    EXPECT_EQ(gSelectedUnit, -1);
    for (uint8_t c : Setup(2).nations)
        EXPECT_EQ(c, 0);
    EXPECT_EQ(Setup(2).maxAirPoints, 35) << "only countries and units go";
    EXPECT_EQ(GetUnitPtr(2, unit)->status, UNIT_FREE);
    EXPECT_FALSE(GetUnitAtHex(unitCol, unitRow, false, true, &player, &ix)) << "the grid forgets the unit";
    EXPECT_EQ(gDestroySends, 0) << "nothing is sent";
    // The owner, country, supply, victory, reaction and trigger bits are all gone, and only what
    // the hex had before slot 2 took it remains.
    EXPECT_EQ(GetHexCell(col, row).flags, SIDE) << "the side bits stay";
    EXPECT_EQ(GetHexCell(zoneCol, zoneRow).flags, SIDE | DEPLOY) << "the deployment bits stay";
    EXPECT_EQ(GetHexCell(otherCol, row).flags, otherFlags) << "slot 0's hex stays";
    EXPECT_EQ(HexPixels(col, row), bare) << "the flag is gone from the picture";
    int after0 = 0;
    for (int i = 0; i < UNITS_PER_PLAYER; i++)
        after0 += GetUnitPtr(0, i)->status != UNIT_FREE;
    EXPECT_EQ(after0, before0);

    // The one-player entry is greyed; four players makes slots 2 and 3 play again, with no country.
    EXPECT_TRUE(gHotspotList[PLAYERS_COUNT].flags & HOTSPOT_GREYED);
    ClickHotspot(PLAYERS_COUNT + 0);
    EXPECT_FALSE(gPlayerTable[2].playing);
    ClickHotspot(PLAYERS_COUNT + 3);
    EXPECT_TRUE(gPlayerTable[2].playing && gPlayerTable[3].playing);
    // The slot's side in the table is taken from the header, which still holds the side set before
    // the removal.
    EXPECT_EQ(gPlayerTable[2].side, Setup(2).side);
    EXPECT_EQ(ValidateScenario(), 372) << "a playing slot without a country";
    EXPECT_FALSE(gHotspotList[BAR_HEXES_1 + 2].flags & HOTSPOT_ACTIVE);
}

// Opens the schedule for slot 1. The current player is set before the mode is entered, as the
// screen edits that player's turns, and Turns() reads the same slot.
class PrestigeScheduleTest : public PlayersScreenTest {
protected:
    void SetUp() override {
        PlayersScreenTest::SetUp();
        gCurrentPlayer = 1;
        GoTo(GAME_MODE_EDITOR_PRESTIGE);
        Pump();
    }
    static int16_t* Turns() { return Setup(1).prestigePerTurn; }
};

TEST_F(PrestigeScheduleTest, ARepeatButtonFiresOnPressAndTicksNeverOnRelease) {
    int t = 8;
    Turns()[t] = 100;
    int x = TurnUpX(t), y = TurnY(t);
    Post(WM_MOUSEMOVE, 0, MouseLParam(x, y));
    Post(WM_LBUTTONDOWN, 0, MouseLParam(x, y));
    Pump();
    EXPECT_EQ(Turns()[t], 110) << "the press";
    for (int tick = 0; tick < 2; tick++) {
        // Setting this flag by hand replaces waiting for the repeat timer. One pump then takes one
        // step, so two rounds lead from 110 over 120 to 130.
        gRepeatPressDue = 1;
        Pump(1);
    }
    EXPECT_EQ(Turns()[t], 130) << "two repeat ticks";
    Post(WM_LBUTTONUP, 0, MouseLParam(x, y));
    Pump();
    EXPECT_EQ(Turns()[t], 130) << "the release";
    // A full click is a press and a release and still takes just one step of 10, from 130 to 120.
    ClickHotspot(SCHEDULE_DOWN + t);
    EXPECT_EQ(Turns()[t], 120);
    for (int other = 0; other < PRESTIGE_TURNS; other++)
        EXPECT_EQ(Turns()[other], other == t ? 120 : 0) << other;
    EXPECT_EQ(Setup(0).prestigePerTurn[t], 0) << "only the current player's schedule";
}

TEST_F(PrestigeScheduleTest, ValuesAndTheAllTurnsValueStayIn0To9990) {
    Turns()[29] = 9985;
    // 9985 + 10 would be 9995, so the value is cut to 9990. Unlike the steppers of the players
    // screen, the schedule stops at its ends instead of wrapping.
    ClickHotspot(SCHEDULE_UP + 29);
    EXPECT_EQ(Turns()[29], 9990);
    // False means that the value was already at its limit and nothing changed.
    EXPECT_FALSE(StepScheduleTurn(29, true));
    Turns()[0] = 5;
    ClickHotspot(SCHEDULE_DOWN + 0);
    EXPECT_EQ(Turns()[0], 0);
    EXPECT_FALSE(StepScheduleTurn(0, false));
    Turns()[3] = -40; // from a file
    // -40 + 10 is still below the range, so the result is raised to 0.
    EXPECT_TRUE(StepScheduleTurn(3, true));
    EXPECT_EQ(Turns()[3], 0);
    // The turns run from 0 to 29, so 30 is refused before anything is written.
    EXPECT_FALSE(StepScheduleTurn(30, true));

    EXPECT_EQ(gPrestigeSchedule.allValue, 0);
    // Each click steps the common value and writes it to all the turns, so the 9990 and 0 left in
    // single turns above are replaced by 20.
    ClickHotspot(SCHEDULE_ALL_UP);
    ClickHotspot(SCHEDULE_ALL_UP);
    EXPECT_EQ(gPrestigeSchedule.allValue, 20);
    for (int t = 0; t < PRESTIGE_TURNS; t++)
        EXPECT_EQ(Turns()[t], 20) << t;
    gPrestigeSchedule.allValue = 5;
    // 5 - 10 falls below the range and gives 0, which is also written to every turn.
    ClickHotspot(SCHEDULE_ALL_DOWN);
    EXPECT_EQ(gPrestigeSchedule.allValue, 0);
    for (int t = 0; t < PRESTIGE_TURNS; t++)
        EXPECT_EQ(Turns()[t], 0) << t;
    gPrestigeSchedule.allValue = 9990;
    // The common value cannot rise further, yet the call succeeds, because the turns are at 0 and
    // still have to receive 9990.
    EXPECT_TRUE(StepScheduleAll(true));
    EXPECT_EQ(gPrestigeSchedule.allValue, 9990);
    EXPECT_EQ(Turns()[17], 9990);

    // Escape does nothing; back leads to the hex flags; the all value starts at 0 again.
    Key(VK_ESCAPE);
    Pump();
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_PRESTIGE);
    ClickHotspot(SCHEDULE_BACK);
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_HEX_FLAGS);
    GoTo(GAME_MODE_EDITOR_PRESTIGE);
    EXPECT_EQ(gPrestigeSchedule.allValue, 0);
}

// Works under the fixture's folder, as the test writes a scenario file. The scenario and the
// current map are cleared at the end, before the base class tears down, so that nothing loaded
// here reaches the next test.
class PlayersSavedTest : public CopiedGameTest {
protected:
    void TearDown() override {
        ClearScenario();
        gCurrentMap = -1;
        CopiedGameTest::TearDown();
    }
};

TEST_F(PlayersSavedTest, WhatTheScreensSetIsSavedAndLoadedBackEqual) {
    std::string path = folder + "/Scenzr1/demo.scn";
    ASSERT_TRUE(LoadScenarioFile(path.c_str(), false, true));
    gEditorActive = true;
    SetPlayingSlots(3);
    ASSERT_TRUE(gPlayerTable[2].playing);
    // The palette is set directly, without opening the screen, since ClickSlotCountry takes the
    // country from this global.
    gPlayersScreen.paletteCountry = int8_t(gScenarioHeader.players[0].nations[0]);
    ASSERT_TRUE(ClickSlotCountry(2, 0));
    gPlayersScreen.paletteCountry = 2;
    // Position 0 is the only one filled, so the click on position 3 puts the country in position
    // 1.
    ASSERT_TRUE(ClickSlotCountry(2, 3));
    ASSERT_TRUE(SetSlotSide(2, 1));
    ASSERT_TRUE(StepMaxAirPoints(2, true));
    ASSERT_TRUE(StepStartPrestige(2, false));
    ASSERT_TRUE(StepStartPrestige(0, true));
    gCurrentPlayer = 2;
    // Every fourth turn from 0 to 28 goes up by one step, which leaves a pattern that a shifted or
    // shortened array would not match.
    for (int t = 0; t < PRESTIGE_TURNS; t += 4)
        ASSERT_TRUE(StepScheduleTurn(t, true));
    PlaceGroundUnit(2, -1, 0);
    PlayerSetup edited[MAX_PLAYERS];
    PlayerSlot slots[MAX_PLAYERS];
    // The copies are taken after the last edit and before the clearing, since both originals are
    // overwritten by the load.
    memcpy(edited, gScenarioHeader.players, sizeof edited);
    memcpy(slots, gPlayerTable, sizeof slots);

    std::string saved = folder + "/Userzr1/players.scn";
    ASSERT_TRUE(SaveScenarioFile(saved.c_str(), false));
    ClearScenario();
    // The player table is cleared apart from the scenario, so the playing flags and sides compared
    // below must come from the file.
    ClearPlayerTable();
    ASSERT_TRUE(LoadScenarioFile(saved.c_str(), false, false));
    for (int p = 0; p < MAX_PLAYERS; p++) {
        const PlayerSetup& a = edited[p];
        const PlayerSetup& b = gScenarioHeader.players[p];
        EXPECT_EQ(memcmp(a.nations, b.nations, sizeof a.nations), 0) << p;
        EXPECT_EQ(a.side, b.side) << p;
        EXPECT_EQ(a.maxAirPoints, b.maxAirPoints) << p;
        EXPECT_EQ(a.startPrestige, b.startPrestige) << p;
        EXPECT_EQ(memcmp(a.prestigePerTurn, b.prestigePerTurn, sizeof a.prestigePerTurn), 0) << p;
        EXPECT_EQ(gPlayerTable[p].playing, slots[p].playing) << p;
        EXPECT_EQ(gPlayerTable[p].side, slots[p].side) << p;
    }
    // A fixed value is tested as well, because two schedules full of zeros would also compare
    // equal.
    EXPECT_EQ(gScenarioHeader.players[2].prestigePerTurn[4], 10);
}
