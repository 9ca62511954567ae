// test_HexPaint.cpp -- the player-hex tools over ownership, terrain and marks, the edges, and the Next walk
#include "ScreenFixture.h"
#include "editor/EditorBar.h"
#include "editor/EditScenario.h"
#include "editor/HexPaint.h"
#include "world/Equipment.h"
#include "world/Purchase.h"
#include "world/Values.h"

// Checks what one click of a player-hex tool does to a map cell, and where the editor goes next.
// The first fixture builds a blank 10 by 10 map with player 0 current and calls PaintPlayerHex
// directly, so results depend on the selected tool, the current player and the cell alone. The
// second fixture loads the demo and drives the real screen through its hotspots, checking the
// prestige and bar state that each entry sets up. Both work on globals, which their teardowns put
// back for the next test.
class HexPaintTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ClearScenario();
        SetNewScenarioDefaults();
        // Replaced after the defaults are set, so the tests start from value-initialised cells
        // whatever the defaults left in the map.
        gMap = MapRecord{};
        gMap.width = 10;
        gMap.height = 10;
        gCurrentPlayer = 0; // side 1, nation 1
        gHexPaint.countrySlot = 0;
    }
    void TearDown() override {
        ClearScenario();
        gHexPaint.tool = PAINT_NONE;
        ScreenTest::TearDown();
    }
    // Builds the ownership part of a cell's flags. The owner is stored as player + 1, so player 0
    // gives 1 and an owner field of zero means nobody. Side 1 sets both side bits and side 0
    // leaves both clear.
    static uint32_t Owned(int player, int side, int nation) {
        return uint32_t(player + 1) << HEX_OWNER_SHIFT | (side ? HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE : 0) |
               uint32_t(nation);
    }
};

TEST_F(HexPaintTest, TheToolsOverOwnershipTerrainAndMarks) {
    const uint32_t MINE = Owned(0, 1, 1), THEIRS = Owned(1, 0, 3);
    struct Case {
        const char* what;
        uint8_t tool;
        int terrain;
        uint32_t before;
        bool changes;
        uint32_t after;
    };
    // Releasing a hex clears its owner, nation and trigger mark but leaves both side bits, so the
    // result is not zero. A hex stays owned while something else holds it, such as a city or the
    // other mark. The trigger bit follows the owner's side, not the painter's: THEIRS is side 0
    // and gets HEX_TRIGGER_SIDE1.
    const Case cases[] = {
        {"victory on open ground claims", PAINT_VICTORY, TERRAIN_CLEAR, 0, true, MINE | HEX_VICTORY},
        {"victory on ocean: nothing", PAINT_VICTORY, TERRAIN_OCEAN, 0, false, 0},
        {"victory on a lake: nothing", PAINT_VICTORY, TERRAIN_LAKE, 0, false, 0},
        {"victory takes another's supply hex", PAINT_VICTORY, TERRAIN_CLEAR, THEIRS | HEX_SUPPLY, true,
         MINE | HEX_VICTORY},
        {"own city: victory off, still owned", PAINT_VICTORY, TERRAIN_CITY, MINE | HEX_VICTORY, true, MINE},
        {"own clear: victory off releases", PAINT_VICTORY, TERRAIN_CLEAR, MINE | HEX_VICTORY | HEX_TRIGGER_SIDE1, true,
         HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE},
        {"supply on ocean: nothing", PAINT_SUPPLY, TERRAIN_OCEAN, 0, false, 0},
        {"supply on forest claims", PAINT_SUPPLY, TERRAIN_FOREST, 0, true, MINE | HEX_SUPPLY},
        {"own supply with victory stays owned", PAINT_SUPPLY, TERRAIN_CLEAR, MINE | HEX_SUPPLY | HEX_VICTORY, true,
         MINE | HEX_VICTORY},
        {"flag on forest: nothing", PAINT_FLAG, TERRAIN_FOREST, 0, false, 0},
        {"flag on a port claims", PAINT_FLAG, TERRAIN_PORT, 0, true, MINE},
        {"flag again releases a bare hex", PAINT_FLAG, TERRAIN_PORT, MINE, true, HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE},
        {"flag keeps a victory hex", PAINT_FLAG, TERRAIN_PORT, MINE | HEX_VICTORY, false, MINE | HEX_VICTORY},
        {"flag takes another's hex, marks kept", PAINT_FLAG, TERRAIN_CLEAR, THEIRS | HEX_VICTORY, true,
         MINE | HEX_VICTORY},
        {"trigger on an unowned hex: nothing", PAINT_TRIGGER, TERRAIN_CLEAR, 0, false, 0},
        {"trigger on an owned hex: its side's bit", PAINT_TRIGGER, TERRAIN_CLEAR, THEIRS, true,
         THEIRS | HEX_TRIGGER_SIDE1},
        {"trigger again clears it", PAINT_TRIGGER, TERRAIN_CLEAR, THEIRS | HEX_TRIGGER_SIDE1, true, THEIRS},
    };
    // Every case reuses cell 4,4 and overwrites both its terrain and its flags, so no case depends
    // on the one before.
    for (const Case& c : cases) {
        gHexPaint.tool = c.tool;
        gMap.cells[4][4].terrain = uint16_t(c.terrain);
        GetHexCellPtr(4, 4)->flags = c.before;
        EXPECT_EQ(PaintPlayerHex(4, 4), c.changes) << c.what;
        EXPECT_EQ(GetHexCell(4, 4).flags, c.after) << c.what;
    }
}

TEST_F(HexPaintTest, EdgesAreNeverPaintedAndNoToolDoesNothing) {
    gHexPaint.tool = PAINT_VICTORY;
    // On this map columns 0 and 9 are refused, and so are row 0 and the last two rows, 8 and 9.
    for (auto [c, r] : {std::pair{0, 4}, {9, 4}, {4, 0}, {4, 8}, {4, 9}})
        EXPECT_FALSE(PaintPlayerHex(c, r)) << c << "," << r;
    // The innermost corner, next to the refused column and row, still takes paint with the same
    // tool.
    EXPECT_TRUE(PaintPlayerHex(8, 7));
    gHexPaint.tool = PAINT_NONE;
    EXPECT_FALSE(PaintPlayerHex(5, 5));
}

TEST_F(HexPaintTest, EntrenchmentWrapsAndSkipsAircraft) {
    int16_t list[64];
    int n = BuildEquipmentList(1, -1, list, 64);
    // -1 means not found. The loop keeps the first entry with a class below 10 as ground and the
    // first at 10 or above as air.
    int ground = -1, air = -1;
    for (int i = 0; i < n; i++) {
        int k = gEquipTable[list[i]].equipClass;
        if (k < 10 && ground < 0)
            ground = list[i];
        if (k >= 10 && air < 0)
            air = list[i];
    }
    ASSERT_GE(ground, 0);
    // Enough prestige for the purchases below, which would otherwise fail for lack of funds.
    gPrestige[0] = 60000;
    int ix = BuyUnit({uint16_t(ground), 0, 0, 0, 0, 0, 1});
    ASSERT_GE(ix, 0);
    Unit* u = GetUnitPtr(0, ix);
    ASSERT_TRUE(PlaceUnit(4, 4, u, true, false, false));
    gHexPaint.tool = PAINT_ENTRENCH;
    // Starting one short of the top shows both steps: 4 goes to 5, then 5 wraps to 0.
    u->entrenchment = 4;
    EXPECT_TRUE(PaintPlayerHex(4, 4));
    EXPECT_EQ(u->entrenchment, 5);
    EXPECT_TRUE(PaintPlayerHex(4, 4));
    EXPECT_EQ(u->entrenchment, 0);
    // The list may hold no aircraft, so this half is optional, while a ground unit is required.
    // The entrenchment tool is still selected here.
    if (air >= 0) {
        int a = BuyUnit({uint16_t(air), 0, 0, 0, 0, 0, 1});
        ASSERT_GE(a, 0);
        Unit* plane = GetUnitPtr(0, a);
        ASSERT_TRUE(PlaceUnit(6, 6, plane, true, false, false));
        EXPECT_FALSE(PaintPlayerHex(6, 6));
        EXPECT_EQ(plane->entrenchment, 0);
    }
}

TEST_F(HexPaintTest, NextWalksThePlayingSlotsThenSaves) {
    gCurrentPlayer = 0;
    EXPECT_EQ(NextEditorMode(), GAME_MODE_EDITOR_PLAYER_HEXES);
    gCurrentPlayer = 1;
    EXPECT_EQ(NextEditorMode(), GAME_MODE_SAVE_SCENARIO);
    // With slot 2 playing, slot 1 is no longer the last, so Next leads to another hex screen
    // instead of the save.
    SetPlayerSlot(2, 1, 1);
    EXPECT_EQ(NextEditorMode(), GAME_MODE_EDITOR_PLAYER_HEXES);
    gCurrentPlayer = 3;
    EXPECT_EQ(NextEditorMode(), GAME_MODE_SAVE_SCENARIO);
}

// The screen over the demo in the editor, player 0's hexes first.
class HexPaintScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        StartDemo();
        gEditorActive = true;
        gCurrentPlayer = 0;
        for (int p = 0; p < 2; p++) {
            // The start prestige is the value of the player's units plus a distinct remainder,
            // 1000 for player 0 and 2000 for player 1. Entering the screen must work out that
            // remainder, and zeroing gPrestige shows that it did.
            gScenarioHeader.players[p].startPrestige = SumUnitValues(p, 2) + 1000 * (p + 1);
            gPrestige[p] = 0;
        }
        GoTo(GAME_MODE_EDITOR_PLAYER_HEXES);
        Pump();
    }
    void TearDown() override {
        gEditorActive = false;
        ClearScenario();
        gCurrentMap = -1;
        ScreenTest::TearDown();
    }
    // The player's screen as its entry sets it up: its prestige to spend, its bar button checked and inert.
    static void ExpectScreenOf(int p) {
        // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop the test as well.
        ASSERT_EQ(gGameMode, GAME_MODE_EDITOR_PLAYER_HEXES);
        ASSERT_EQ(gCurrentPlayer, p);
        EXPECT_EQ(gPrestige[p], 1000 * (p + 1));
        for (int slot = 0; slot < 2; slot++) {
            const Hotspot& bar = gHotspotList[BAR_HEXES_1 + slot];
            EXPECT_EQ((bar.flags & HOTSPOT_CHECKED) != 0, slot == p) << "slot " << slot << " on " << p << "'s screen";
            EXPECT_EQ((bar.flags & HOTSPOT_ACTIVE) != 0, slot != p) << "slot " << slot << " on " << p << "'s screen";
        }
    }
};

TEST_F(HexPaintScreenTest, NextAndTheBarSetTheOtherPlayersScreenUp) {
    ASSERT_NO_FATAL_FAILURE(ExpectScreenOf(0));
    ClickHotspot(HEX_PAINT_NEXT);
    ASSERT_NO_FATAL_FAILURE(ExpectScreenOf(1));
    // Cleared so that the 1000 expected below can only come from setting the screen up again, not
    // from the first visit.
    gPrestige[0] = 0;
    ClickHotspot(BAR_HEXES_1); // player 1's bar button from player 2's screen
    ASSERT_NO_FATAL_FAILURE(ExpectScreenOf(0));
    gPrestige[1] = 0;
    ClickHotspot(BAR_HEXES_1 + 1); // and back by the bar
    ASSERT_NO_FATAL_FAILURE(ExpectScreenOf(1));
    ClickHotspot(HEX_PAINT_PURCHASE); // the purchase spends what the screen set up
    EXPECT_EQ(gGameMode, GAME_MODE_EDITOR_PURCHASE);
    // Player 1's remainder, 1000 * (1 + 1), carries over into the purchase screen unchanged.
    EXPECT_EQ(gPrestige[1], 2000);
}
