// test_MapClick.cpp -- the main map screen on a small fixture: click decisions, hover status, the column, END TURN
#include "ScreenFixture.h"
#include "tests/world/WorldFixture.h"
#include "screens/Chat.h"
#include "screens/MapScreen.h"
#include "screens/Mapclick.h"
#include "screens/Unitpanel.h"
#include "screens/Start.h"
#include "engine/Mapdraw.h"
#include "world/CombatAttack.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Leader.h"
#include "world/Mapfile.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/TextTables.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include <cstring>
#include <string>

namespace {

// Indices into gEquipTable for the kinds SetUp defines. They start at 1, so the fixture leaves
// entry 0 undefined.
enum { EQ_INF = 1, EQ_TANK, EQ_ART };

// Counts calls of the quick save hook. SetUp zeroes it and installs CountQuickSave, so the END
// TURN tests can tell one save from none without going through the game's own save.
int sQuickSaves = 0;
void CountQuickSave() { sQuickSaves++; }

// A 9 x 9 Clear map, slot 0 (side 0) against slot 1 (side 1), a few units; the map screen current.
class MapClickTest : public ScreenTest {
protected:
    // The order matters: the world is cleared first, equipment is defined before Put reads its
    // move value, and the unit grid is rebuilt once all units stand. ClickDecisionTable calls this
    // again for each row, so whatever a row changes must be set back here.
    void SetUp() override {
        ScreenTest::SetUp();
        ClearTwoSidedWorld(9);
        memset(gArrivals, 0, sizeof gArrivals);
        gScenarioHeader.players[0].nations[0] = 1;
        gScenarioHeader.players[1].nations[0] = 3;
        gScenarioHeader.players[1].side = 1;
        gScenarioHeader.totalTurns = 20;
        Def(EQ_INF, CLASS_INFANTRY, 3, 6, 2, 6, 1);
        Def(EQ_TANK, CLASS_TANK, 6, 14, 14, 12, 1);
        Def(EQ_ART, CLASS_ARTILLERY, 2, 8, 6, 3, 3);
        gEquipTable[EQ_TANK].targetType = TARGET_HARD;
        gCurrentPlayer = 0;
        gSelectedUnit = -1;
        gViewSide = 0;
        gTurn = 1;
        gWeather = WEATHER_FAIR;
        gFogOfWar = 0;
        gAirLayer = 0;
        gStrategicMap = 0;
        gMainPanelFlags = 0;
        gStart.emailGame = 0;
        gAttackInProgress = 0;
        gUndo = UndoRecord{};
        gForcedResult = 255;
        gGameResult = 255;
        StopDiceModes();
        // A fixed seed keeps the dice the same from run to run, which matters to the tests that
        // look for losses after an attack.
        SetRandomSeed(99, __LINE__, __FILE__);
        gMapScrollX = gMapScrollY = 0;
        SetMapWindow(0, 22, 799, 571, false);
        sQuickSaves = 0;
        gSeams.quickSaveGame = CountQuickSave;
        // The tests rely on these positions. With range 1 the tank at (2,2) can attack near at
        // (3,2) but not far at (8,8), the last hex of the 9 x 9 map, and friendInf at (6,6) gives
        // a second own unit to select.
        mine = Put(0, EQ_TANK, 2, 2);
        friendInf = Put(0, EQ_INF, 6, 6);
        near = Put(1, EQ_INF, 3, 2); // next to the tank
        far = Put(1, EQ_INF, 8, 8);
        RebuildUnitGrid();
        GoTo(GAME_MODE_MAP);
    }
    static void Def(int ix, int cls, int move, int soft, int hard, int def, int range) {
        gEquipTable[ix] = EquipRecord{};
        DefineGroundEquipment(ix, cls, move, soft, hard, def, range);
    }
    // Def must have run for this equipment, because the move points are copied from its table
    // entry. Spotted is set to 4, the level at which a right click under fog opens an enemy's
    // panel; at 1 it does not.
    static Unit* Put(int player, int eq, int col, int row) {
        Unit* u = PutNewUnit(player, eq, col, row);
        if (!u)
            return nullptr;
        u->spotted = 4;
        u->movePoints = gEquipTable[eq].move;
        return u;
    }
    // Turns a map pixel into a screen pixel by adding the window's origin and taking off the
    // scroll. With SetUp's window at (0,22) and no scroll, a point only moves down by 22.
    static void HexPoint(int col, int row, int* x, int* y) {
        HexToMapPixel(col, row, x, y);
        *x += gMapWindowLeft - gMapScrollX;
        *y += gMapWindowTop - gMapScrollY;
    }
    // Waits for the animation a click may start, so callers read final positions and strengths.
    // The limit of 500 passes lets a stuck animation end in a failed check instead of a hang.
    static void ClickHex(int col, int row) {
        int x, y;
        HexPoint(col, row, &x, &y);
        ClickAndPump(x, y);
        for (int i = 0; i < 500 && gAnimating; i++)
            Pump(1);
    }
    // The pointer move is only posted. The clock is then advanced by 150 and three passes run, so
    // the status text and the preview are current when the caller reads them.
    static void HoverHex(int col, int row) {
        int x, y;
        HexPoint(col, row, &x, &y);
        Post(WM_MOUSEMOVE, 0, MouseLParam(x, y));
        PlatformAdvanceClock(150);
        Pump(3);
    }
    Unit* mine = nullptr;
    Unit* friendInf = nullptr;
    Unit* near = nullptr;
    Unit* far = nullptr;
};

TEST_F(MapClickTest, ClickDecisionTable) {
    enum Outcome { SELECT, DESELECT, MOVE, ATTACK, NOTHING, AMBUSHED };
    struct Case {
        const char* what;
        bool tankSelected;
        int col, row;
        bool hideTarget; // the unit on the hex is an unspotted enemy under fog
        Outcome expect;
    } cases[] = {
        {"own unit, none selected", false, 2, 2, false, SELECT},
        {"own unit, another selected", true, 6, 6, false, SELECT},
        {"the selected unit", true, 2, 2, false, DESELECT},
        {"reachable empty hex", true, 2, 4, false, MOVE},
        {"unreachable empty hex", true, 8, 1, false, NOTHING},
        {"enemy in range", true, 3, 2, false, ATTACK},
        {"enemy out of range", true, 8, 8, false, NOTHING},
        {"enemy, nothing selected", false, 3, 2, false, NOTHING},
        // Not an attack order: the hex looks empty, so the click is a move that the hidden unit stops.
        {"hidden enemy next to the tank", true, 3, 2, true, AMBUSHED},
    };
    // Every row plays in a fresh world. These calls run inside the framework's own SetUp and
    // TearDown, so the first row sets up a second time and the last is torn down twice; both must
    // bear repeating.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        if (c.tankSelected) {
            ASSERT_TRUE(SetUnitActive(0, mine->unitIx, true, false));
        }
        if (c.hideTarget) {
            // Hiding the unit takes both settings, since SetUp turns the fog off and Put marks
            // each unit as spotted.
            gFogOfWar = 1;
            near->spotted = 0;
        }
        int nearStrength = near->strength, farStrength = far->strength;
        ClickHex(c.col, c.row);
        // Any one of three signs counts as an attack. The fired flag is needed beside the
        // strengths because an attack can end without losses.
        bool attacked = near->strength != nearStrength || (mine->flags & UNIT_FIRED) || far->strength != farStrength;
        switch (c.expect) {
        // The selected unit is identified by its hex: the second row clicks (6,6) with the tank
        // selected and must end with the infantry there selected instead.
        case SELECT: {
            Unit* sel = GetUnitPtr(gCurrentPlayer, gSelectedUnit);
            ASSERT_NE(sel, nullptr);
            EXPECT_EQ(sel->col, c.col);
            EXPECT_EQ(sel->row, c.row);
            break;
        }
        case DESELECT: EXPECT_EQ(gSelectedUnit, -1); break;
        case MOVE:
            EXPECT_EQ(mine->col, c.col);
            EXPECT_EQ(mine->row, c.row);
            break;
        case ATTACK: EXPECT_TRUE(attacked); break;
        // Only the outcome for the two positions is fixed: the tank does not enter the hex and the
        // hidden unit still holds it. Whether shots were exchanged is left open.
        case AMBUSHED:
            EXPECT_FALSE(mine->col == c.col && mine->row == c.row);
            EXPECT_EQ(near->col, c.col);
            EXPECT_EQ(near->status, UNIT_ON_MAP);
            break;
        // A click that gives no order must also keep the selection: the tank stays selected if it
        // was, otherwise the value stays -1.
        case NOTHING:
            EXPECT_FALSE(attacked);
            EXPECT_EQ(mine->col, 2);
            EXPECT_EQ(mine->row, 2);
            EXPECT_EQ(gSelectedUnit, c.tankSelected ? mine->unitIx : -1);
            break;
        }
        TearDown();
    }
}

TEST_F(MapClickTest, ClicksAreInertInTheFinalMapAndDuringAnotherTurn) {
    ASSERT_TRUE(SetUnitActive(0, mine->unitIx, true, false));
    // The mode is assigned directly so that little else differs from the click on (2,4) that moves
    // the tank in the table above. Checking the row is enough, as start and target share column 2.
    gGameMode = GAME_MODE_FINAL_MAP;
    ClickHex(2, 4);
    EXPECT_EQ(mine->row, 2);
    gGameMode = GAME_MODE_MAP;
    gMultiPlayerActive = true;
    gMySlot = 1; // slot 0 plays on another machine
    ClickHex(2, 4);
    EXPECT_EQ(mine->row, 2);
    // SetUp above resets neither of these, so the test puts them back itself to keep them from
    // reaching later tests.
    gMultiPlayerActive = false;
    gMySlot = -1;
}

TEST_F(MapClickTest, RightClickOpensThePanelOnlyForSeenUnitsAndDeselectsOnEmptyHexes) {
    gUnitPanelPtr = nullptr;
    int x, y;
    gFogOfWar = 1;
    far->spotted = 1;
    HexPoint(8, 8, &x, &y);
    // With no unit selected, a left click on an enemy has no effect, so it serves to place the
    // pointer.
    Click(x, y); // moves the pointer; the right click below is tested there
    Pump();
    Post(WM_RBUTTONDOWN, 0, MouseLParam(x, y));
    Post(WM_RBUTTONUP, 0, MouseLParam(x, y));
    Pump();
    EXPECT_EQ(gUnitPanelPtr, nullptr) << "an enemy not fully seen";
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
    far->spotted = 4;
    // Only the press is posted this time: the panel opens on button down, without waiting for the
    // release.
    Post(WM_RBUTTONDOWN, 0, MouseLParam(x, y));
    Pump();
    EXPECT_EQ(gUnitPanelPtr, far);
    EXPECT_EQ(gGameMode, GAME_MODE_UNIT_VIEW);
    SetGameMode(GAME_MODE_MAP, false);
    ASSERT_TRUE(SetUnitActive(0, mine->unitIx, true, false));
    HexPoint(5, 1, &x, &y);
    Post(WM_MOUSEMOVE, 0, MouseLParam(x, y));
    Post(WM_RBUTTONDOWN, 0, MouseLParam(x, y));
    Pump();
    EXPECT_EQ(gSelectedUnit, -1);
}

// After a move the bars name what is under the pointer: the unit that came there, or, when a hidden unit
// stopped the move short, that it did.
TEST_F(MapClickTest, AfterAMoveTheBarsShowTheMovedUnitOrThatAHiddenUnitStoppedIt) {
    ASSERT_TRUE(SetUnitActive(0, mine->unitIx, true, false));
    HoverHex(2, 4);
    // Taken while the hex is still empty. The same text is expected after the move, since this
    // line describes the hex and the arriving unit shows in the bottom bar.
    std::string hexLine = gMapClick.hoverStatusText;
    ClickHex(2, 4);
    ASSERT_TRUE(mine->col == 2 && mine->row == 4);
    EXPECT_EQ(gMapClick.statusUnitPlayer, 0);
    EXPECT_EQ(gMapClick.statusUnitIndex, mine->unitIx) << "the bottom bar shows the unit now under the pointer";
    EXPECT_EQ(std::string(gMapClick.hoverStatusText), hexLine);

    // A hidden enemy on the way: the tank stops before it.
    gFogOfWar = 1;
    far->spotted = 0;
    // Puts the enemy at (2,6), between the tank at (2,4) and its target (2,7). Writing the
    // coordinates does not update the grid, hence the rebuild.
    far->col = 2;
    far->row = 6;
    RebuildUnitGrid();
    // The tank has already moved this turn, so its flags and points are restored to allow a second
    // order. The move maps are refilled afterwards because they depend on the points and on where
    // the tank now stands.
    mine->flags &= ~uint32_t(UNIT_MOVED | UNIT_ACTED);
    mine->flags |= UNIT_MAY_MOVE;
    mine->movePoints = gEquipTable[EQ_TANK].move;
    FillMoveMaps(mine, 255, 255);
    HoverHex(2, 7);
    ClickHex(2, 7);
    ASSERT_FALSE(mine->col == 2 && mine->row == 7) << "the move ran into the hidden unit";
    EXPECT_STREQ(gMapClick.hoverStatusText, GetText(TEXT_GUI, 85));
    HoverHex(5, 5);
    EXPECT_STRNE(gMapClick.hoverStatusText, GetText(TEXT_GUI, 85)) << "the pointer moved on";
}

TEST_F(MapClickTest, HoverShowsTheTerrainOrTheHexNameAndTheCoordinates) {
    // Cells are indexed by row, then column, so [4][5] is the hex shown as (5,4). The name table
    // below works the same way: [1][6] is (6,1).
    gMap.cells[4][5].terrain = 7;
    HoverHex(5, 4);
    EXPECT_EQ(std::string(gMapClick.hoverStatusText), std::string(" ") + GetText(TEXT_MISC, 7) + " (5,4)");
    int name = AllocTextEntry(TEXT_SCENARIO, 16);
    ASSERT_GE(name, 0);
    strcpy(const_cast<char*>(GetText(TEXT_SCENARIO, name)), "Ostbrueck");
    // The name is stored as text index plus one: entry 0 is stored as 1, which leaves 0 for a hex
    // without a name.
    gScenarioHeader.hexes[1][6].name = uint16_t(name + 1);
    HoverHex(6, 1);
    EXPECT_STREQ(gMapClick.hoverStatusText, " Ostbrueck (6,1)");
    gHideUnits = 1; // with the units hidden the terrain shows instead
    // The pointer is already on (6,1), so it leaves and returns to have the text built again with
    // the units hidden.
    HoverHex(5, 4);
    HoverHex(6, 1);
    EXPECT_EQ(std::string(gMapClick.hoverStatusText), std::string(" ") + GetText(TEXT_MISC, 0) + " (6,1)");
    gHideUnits = 0;
}

TEST_F(MapClickTest, HoveringAnEnemyInRangePreviewsOncePerHexAndChangesNothing) {
    ASSERT_TRUE(SetUnitActive(0, mine->unitIx, true, false));
    int strength = near->strength;
    HoverHex(3, 2);
    EXPECT_EQ(gMapClick.previewShown, 1);
    // The preview must leave the real units alone: no strength is lost and the tank keeps its
    // shot.
    EXPECT_EQ(near->strength, strength);
    EXPECT_FALSE(mine->flags & UNIT_FIRED);
    HoverHex(8, 8);
    EXPECT_EQ(gMapClick.previewShown, 0) << "out of range: no preview";
}

TEST_F(MapClickTest, EndTurnQuickSavesAndPassesToTheNextPlayer) {
    ClickHotspot(MAIN_BUTTON_END_TURN);
    EXPECT_EQ(sQuickSaves, 1);
    EXPECT_EQ(gPlayerTable[0].done, 1);
    EXPECT_EQ(gCurrentPlayer, 1);
}

TEST_F(MapClickTest, EndTurnInAnEmailGameOpensTheSaveScreenWithoutAQuickSave) {
    gStart.emailGame = 1;
    gMainPanelFlags = 0;
    ClickHotspot(MAIN_BUTTON_END_TURN);
    EXPECT_EQ(sQuickSaves, 0);
    // The player's turn still counts as done; the save screen takes the place of the quick save.
    EXPECT_EQ(gPlayerTable[0].done, 1);
    EXPECT_EQ(gGameMode, GAME_MODE_SAVE_GAME);
    gStart.emailGame = 0;
}

TEST_F(MapClickTest, EndTurnClosesTheOptionsPanelAndTheStrategicMapFirst) {
    // PressMainButton acts on gActiveButton, so the test sets the button by hand instead of
    // clicking. Button 9 opens the options panel.
    gActiveButton = 9;
    PressMainButton();
    ASSERT_EQ(gHotspotList, gOptionsPanelList);
    ToggleStrategicMap();
    ASSERT_TRUE(gStrategicMap);
    // One press has to do three things: leave the strategic map, close the options panel and pass
    // the turn.
    gActiveButton = MAIN_BUTTON_END_TURN;
    PressMainButton();
    EXPECT_FALSE(gStrategicMap);
    EXPECT_EQ(gMainPanelFlags & MAIN_PANEL_OPTIONS, 0);
    EXPECT_EQ(gCurrentPlayer, 1);
}

TEST_F(MapClickTest, ButtonColumnClickTable) {
    struct Case {
        int button;
        int mode;      // the mode after the click, -1 unchanged
        Hotspot* list; // the list after the click, null unchanged
    } cases[] = {
        {3, GAME_MODE_PURCHASE, nullptr}, {5, GAME_MODE_ARMY, nullptr}, {12, GAME_MODE_GAME_MENU, nullptr},
        {9, -1, gOptionsPanelList},       {10, -1, gFullMapList},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each row starts with the panels closed and the map mode current, otherwise the list or
        // mode opened by the row before would decide where the click lands.
        gMainPanelFlags = 0;
        GoTo(GAME_MODE_MAP);
        const Hotspot& b = gMainColumnList[c.button];
        ClickAndPump((b.left + b.right) / 2, (b.top + b.bottom) / 2);
        EXPECT_EQ(gGameMode, c.mode == -1 ? int(GAME_MODE_MAP) : c.mode);
        if (c.list) {
            EXPECT_EQ(gHotspotList, c.list);
        }
        if (c.button == 12) {
            EXPECT_EQ(gMenuReturnMode, GAME_MODE_MAP);
        }
    }
    gMainPanelFlags = 0;
    GoTo(GAME_MODE_MAP);
    // Aims at button 6 by position: the column starts at 41 with 36 pixels per button, so 41 + 216
    // + 12 = 269. The second click on the same spot switches the air layer off again.
    ClickAndPump(774, 41 + 36 * 6 + 12);
    EXPECT_EQ(gAirLayer, 1);
    EXPECT_TRUE(gMainColumnList[6].flags & HOTSPOT_CHECKED);
    ClickAndPump(774, 41 + 36 * 6 + 12);
    EXPECT_EQ(gAirLayer, 0);
}

TEST_F(MapClickTest, ColumnStatesByMode) {
    auto on = [](int i) { return (gMainColumnList[i].flags & HOTSPOT_ACTIVE) != 0; };
    // The states are worked out from the globals only when UpdateMainButtons runs, so each change
    // of mode or slot is followed by a call.
    gGameMode = GAME_MODE_AIR_MISSION_TARGET;
    UpdateMainButtons();
    for (int i = 1; i <= 12; i++) {
        EXPECT_EQ(on(i), i == 6) << i;
    }
    EXPECT_TRUE(on(MAIN_MAP_ENTRY));
    gGameMode = GAME_MODE_AIR_MISSION_RUNNING;
    UpdateMainButtons();
    for (int i = 0; i <= 12; i++) {
        EXPECT_FALSE(on(i)) << i;
    }
    EXPECT_FALSE(on(MAIN_MAP_ENTRY));
    gGameMode = GAME_MODE_FINAL_MAP;
    UpdateMainButtons();
    EXPECT_TRUE(on(MAIN_BUTTON_END_TURN));
    EXPECT_EQ(gMainColumnList[MAIN_BUTTON_END_TURN].picture, 98);
    EXPECT_FALSE(on(1));
    gGameMode = GAME_MODE_MAP;
    // The other machine's turn in a network game: only the air layer, chat and game menu buttons
    // stay usable, and END TURN changes its picture.
    gMultiPlayerActive = true;
    gMySlot = 1;
    UpdateMainButtons();
    for (int i = 0; i <= 12; i++) {
        EXPECT_EQ(on(i), i == 6 || i == 8 || i == 12) << i;
    }
    EXPECT_EQ(gMainColumnList[MAIN_BUTTON_END_TURN].picture, 77);
    gMultiPlayerActive = false;
    gMySlot = -1;
    UpdateMainButtons();
    EXPECT_FALSE(on(2)) << "nothing to undo";
    EXPECT_FALSE(on(8)) << "no chat outside network games";
}

TEST(MainScreenMath, VolumeSliders) {
    struct Case {
        bool music;
        int y, step;
    } cases[] = {{true, 245, 0}, {true, 85, 15}, {true, 250, 0}, {false, 495, 0}, {false, 337, 15}};
    // Screen y grows downwards, so the top of a slider is the loudest step: 85 gives 15 and 245
    // gives 0 for music. A click slightly below, at 250, still gives 0.
    for (const Case& c : cases) {
        EXPECT_EQ(ClickVolumeSlider(c.music, c.y), c.step) << c.music << " " << c.y;
    }
    // Placing the thumb for a step and reading it back must give the same step on both sliders, or
    // a volume would shift just by being shown and read.
    for (int n = 0; n < VOLUME_STEPS; n++) {
        EXPECT_EQ(VolumeStepFromThumb(true, VolumeThumbTop(true, n)), n);
        EXPECT_EQ(VolumeStepFromThumb(false, VolumeThumbTop(false, n)), n);
    }
}

TEST(MainScreenMath, ChatRingKeepsTwentyFiveLinesAndCutsLongOnes) {
    // This test has no fixture, so it sets the chat state it depends on itself.
    gChat.count = 0;
    gChatWindowOpen = 0;
    gChatNewLine = 0;
    EXPECT_FALSE(AddChatLine(nullptr, 0, false));
    // Adds "0" to "25", one line more than the ring holds, so "0" drops out and "1" becomes the
    // first line.
    for (int i = 0; i < 26; i++) {
        ASSERT_TRUE(AddChatLine(std::to_string(i).c_str(), i % 4, false));
    }
    EXPECT_EQ(gChat.count, 25);
    EXPECT_EQ(gChat.offset, 14);
    EXPECT_STREQ((const char*)gChat.lines[0], "1") << "the oldest went";
    EXPECT_EQ(gChatNewLine, 1) << "closed window: the button blinks";
    std::string hundred(100, 'x');
    // The ring is full, so this line also lands in the last place, index 24. Its 100 characters
    // are cut to 99, and the byte at CHAT_TEXT_SIZE keeps the number passed as second argument,
    // here 3.
    AddChatLine(hundred.c_str(), 3, false);
    EXPECT_EQ(strlen((const char*)gChat.lines[24]), 99u);
    EXPECT_EQ(gChat.lines[24][CHAT_TEXT_SIZE], 3);
}

} // namespace
