// test_RulesView.cpp -- what the rules change, the map shows: counters on their units' hexes and flags of their
// hexes' owners after every kind of move on the demo scenario, undo and deselection, the attack's preview and texts
#include "RulesViewFixture.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Toolkit.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/Mapobj.h"
#include "engine/RulesView.h"
#include "screens/Purchase.h"
#include "screens/Mapclick.h"
#include "engine/Text.h"
#include "engine/Shape.h"
#include "engine/Init.h"
#include "engine/Mapdraw.h"
#include "world/Combat.h"
#include "world/CombatAttack.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/Mount.h"
#include "world/TextTables.h"
#include "world/Place.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include "world/Values.h"
#include <functional>
#include <string>
#include <vector>

namespace {

TEST_F(RulesViewTest, CountersAndFlagsFollowEveryMoveUndoRetreatAdvanceLandingCapturePlacementAndPickup) {
    StartDemoToDeployment();
    ExpectMapShowsWorld("deployment opens");

    // Placement, pickup and placement again.
    Unit* waiting = GetUnitPtr(gCurrentPlayer, gPickedPlaceUnit);
    ASSERT_NE(waiting, nullptr);
    int col, row;
    ASSERT_TRUE(FirstPlaceHex(waiting, &col, &row));
    ClickHex(col, row);
    ASSERT_EQ(waiting->status, UNIT_ON_MAP);
    ExpectMapShowsWorld("placed");
    ClickHex(col, row, true);
    ASSERT_EQ(gGameMode, GAME_MODE_UNIT_VIEW) << "a right click on a placed unit opens its panel";
    ClickAndPump(20, 300, true);
    ASSERT_EQ(gGameMode, GAME_MODE_DEPLOY);
    ASSERT_EQ(waiting->status, UNIT_ON_MAP);
    ClickHex(col, row);
    ASSERT_EQ(waiting->status, UNIT_OFF_MAP) << "a click on the placed unit takes it back";
    ExpectMapShowsWorld("picked up");
    ClickHex(col, row);
    ASSERT_EQ(waiting->status, UNIT_ON_MAP);
    // The grid key marks the panel's grid button as the grid is (entry 6 of the panel).
    for (int i = 0; i < 2; i++) {
        Key('7');
        Pump();
        EXPECT_EQ((gHotspotList[6].flags & HOTSPOT_CHECKED) != 0, gHexGridOn);
    }
    ClickToMap(774, 539);
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    ExpectMapShowsWorld("deployment ended");

    // A move, and its undo.
    Unit* tank = &gUnitTable[0][1];
    ASSERT_STREQ(GetEquipmentName(tank), "Halvard Main Battle Tank");
    int homeCol = tank->col, homeRow = tank->row;
    ClickHex(tank->col, tank->row);
    ASSERT_EQ(GetUnitPtr(gCurrentPlayer, gSelectedUnit), tank);
    int toCol, toRow;
    ASSERT_TRUE(EmptyNeighbour(tank, &toCol, &toRow));
    ClickHex(toCol, toRow);
    ASSERT_TRUE(tank->col == toCol && tank->row == toRow);
    ExpectMapShowsWorld("moved");
    Undo();
    ASSERT_EQ(tank->col, homeCol);
    ASSERT_EQ(tank->row, homeRow);
    ExpectMapShowsWorld("move undone");

    // A capture of an enemy hex (a capture cannot be undone).
    ASSERT_TRUE(EmptyNeighbour(tank, &toCol, &toRow));
    GiveHexTo(toCol, toRow, 1);
    ExpectMapShowsWorld("hex handed to the enemy");
    ASSERT_EQ(GetUnitPtr(gCurrentPlayer, gSelectedUnit), tank) << "the undone unit stays selected";
    ClickHex(toCol, toRow);
    ASSERT_TRUE(tank->col == toCol && tank->row == toRow);
    ASSERT_EQ(int(GetHexCell(toCol, toRow).flags & HEX_NATION_MASK), int(tank->nation)) << "the hex was captured";
    ExpectMapShowsWorld("hex captured");

    // A beaten enemy retreats one hex.
    Unit* recon = &gUnitTable[1][2];
    ASSERT_STREQ(GetEquipmentName(recon), "Jackal Recon Buggy");
    ASSERT_TRUE(EmptyNeighbour(tank, &toCol, &toRow));
    SetUnitOnHex(recon, toCol, toRow);
    ExpectMapShowsWorld("enemy set beside the tank");
    ASSERT_TRUE(FillCombatSlot(SLOT_ATTACKER, tank));
    ASSERT_TRUE(FillCombatSlot(SLOT_DEFENDER, recon));
    ASSERT_EQ(RetreatDefender(SLOT_ATTACKER, SLOT_DEFENDER, false, true, false), RETREAT_DONE);
    *recon = gCombatSlots[SLOT_DEFENDER].unit;
    ASSERT_FALSE(recon->col == toCol && recon->row == toRow);
    ExpectMapShowsWorld("retreated");

    // The attacker advances into an empty City, capturing it.
    int cityCol = -1, cityRow = -1;
    for (int r = 1; r < gMap.height - 1 && cityCol < 0; r++)
        for (int c = 1; c < gMap.width - 1 && cityCol < 0; c++) {
            int p, i;
            if (GetTerrainType(c, r) == TERRAIN_CITY && !GetUnitAtHex(c, r, false, true, &p, &i))
                cityCol = c, cityRow = r;
        }
    ASSERT_GE(cityCol, 0) << "the demo map has an empty City";
    GiveHexTo(cityCol, cityRow, 1);
    int besideCol = -1, besideRow = -1;
    for (int d : HEX_NEIGHBOUR_DIRS) {
        int c = cityCol, r = cityRow, p, i;
        if (besideCol < 0 && GetAdjacentHex(d, &c, &r) && !GetUnitAtHex(c, r, false, true, &p, &i) &&
            BaseMayEnter(tank, c, r))
            besideCol = c, besideRow = r;
    }
    ASSERT_GE(besideCol, 0);
    SetUnitOnHex(tank, besideCol, besideRow);
    ASSERT_TRUE(FillCombatSlot(SLOT_ATTACKER, tank));
    AdvanceAfterCombat(cityCol, cityRow, false);
    *tank = gCombatSlots[SLOT_ATTACKER].unit;
    ASSERT_EQ(tank->col, cityCol);
    ASSERT_EQ(int(GetHexCell(cityCol, cityRow).flags & HEX_NATION_MASK), int(tank->nation));
    ExpectMapShowsWorld("advanced into the City");

    // A landing from a sea transport in a port.
    Unit* rifles = &gUnitTable[0][0];
    int portCol = 3, portRow = 8;
    ASSERT_EQ(GetTerrainType(portCol, portRow), TERRAIN_PORT);
    SetUnitOnHex(rifles, portCol, portRow);
    gScenarioHeader.players[0].seaTransports = 1;
    rifles->flags &= ~uint32_t(UNIT_MOVED | UNIT_ACTED);
    ASSERT_TRUE(EmbarkUnit(rifles, false));
    ASSERT_TRUE(ListDisembarkHexes(rifles));
    int landCol = -1, landRow = -1;
    for (int i = 0; i < gHexListCount; i++)
        if (gHexList[i].col != portCol || gHexList[i].row != portRow)
            landCol = gHexList[i].col, landRow = gHexList[i].row;
    ASSERT_GE(landCol, 0);
    ASSERT_TRUE(DisembarkUnit(rifles, landCol, landRow, true, false));
    ASSERT_EQ(rifles->col, landCol);
    ExpectMapShowsWorld("landed");
}

// Wherever the enemy stands round the attacker, and with the attacker by the button column, the preview
// keeps clear of the attacker's counter and the column.
TEST_F(RulesViewTest, TheAttackPreviewCoversNeitherTheAttackerNorTheButtonColumn) {
    ASSERT_NO_FATAL_FAILURE(StartTwoPersonDemoOnTheMap());
    Unit* tank = &gUnitTable[0][1];
    Unit* recon = &gUnitTable[1][2];
    recon->spotted = 0x44;
    int checked = 0;
    for (bool byColumn : {false, true})
        for (int d : HEX_NEIGHBOUR_DIRS) {
            SCOPED_TRACE(std::string(byColumn ? "by the column, " : "") + "direction " + std::to_string(d));
            int c = tank->col, r = tank->row, p, i;
            if (!GetAdjacentHex(d, &c, &r) || GetUnitAtHex(c, r, false, true, &p, &i) || !BaseMayEnter(recon, c, r))
                continue;
            SetUnitOnHex(recon, c, r);
            if (GetUnitPtr(gCurrentPlayer, gSelectedUnit) != tank) // a click on the selected unit lets it go
                ClickHex(tank->col, tank->row);
            ASSERT_EQ(GetUnitPtr(gCurrentPlayer, gSelectedUnit), tank);
            // The view puts the tank a hex's width left of the column, or in the middle.
            int tx, ty;
            HexToMapPixel(tank->col, tank->row, &tx, &ty);
            gMapScrollX = byColumn ? tx - (gMapWindowRight - gMapWindowLeft) + 80 : tx - 400;
            gMapScrollY = ty - 300;
            ClampMapScroll();
            Pump(1);
            int x, y;
            HexScreen(c, r, &x, &y);
            if (x < 0 || y < gMapWindowTop || y > gMapWindowBottom || x > 760)
                continue;
            gHoverCol = -1;
            Post(WM_MOUSEMOVE, 0, MouseLParam(x, y));
            PlatformAdvanceClock(150);
            Pump(3);
            if (!gCombatPreview.shown)
                continue;
            int left, top, right, bottom, ax, ay;
            ASSERT_TRUE(CombatPreviewRect(&left, &top, &right, &bottom));
            HexScreen(tank->col, tank->row, &ax, &ay);
            EXPECT_FALSE(left <= ax + HEX_WIDTH / 2 && right >= ax - HEX_WIDTH / 2 && top <= ay + HEX_HEIGHT / 2 &&
                         bottom >= ay - HEX_HEIGHT / 2)
                << "the preview (" << left << "," << top << ")-(" << right << "," << bottom
                << ") covers the attacker at " << ax << "," << ay;
            EXPECT_LT(right, 751) << "the preview reaches into the button column";
            checked++;
            Post(WM_MOUSEMOVE, 0, MouseLParam(400, 300));
            Pump(3);
        }
    EXPECT_GE(checked, 4);
}

// The map window as the screen shows it, the frame's left edge and the button column left out.
static std::vector<uint16_t> shown() {
    std::vector<uint16_t> px;
    for (int y = gMapWindowTop; y <= gMapWindowBottom; y++)
        for (int x = gMapWindowLeft + 4; x < gMapWindowRight - 60; x++)
            px.push_back(gPrimarySurface->pixels[y * (gPrimarySurface->pitch / 2) + x]);
    return px;
}

// A unit's counter inside the map window.
static bool InView(const Unit* u) {
    const MapObject* o = GetMapObject(u->mapObject);
    return o && o->x >= gMapScrollX && o->x < gMapScrollX + (gMapWindowRight - gMapWindowLeft) && o->y >= gMapScrollY &&
           o->y < gMapScrollY + (gMapWindowBottom - gMapWindowTop);
}

TEST_F(RulesViewTest, AnUndoScrollsToItsUnitAndARetreatOrAdvanceIsShownAsAMove) {
    StartDemoOnTheMap();
    Unit* tank = &gUnitTable[0][1];
    ClickHex(tank->col, tank->row);
    ASSERT_EQ(GetUnitPtr(gCurrentPlayer, gSelectedUnit), tank);
    int homeCol = tank->col, homeRow = tank->row, toCol, toRow;
    ASSERT_TRUE(EmptyNeighbour(tank, &toCol, &toRow));
    ClickHex(toCol, toRow);
    ASSERT_TRUE(tank->col == toCol && tank->row == toRow);
    // The view taken to the far corner of the map, away from the tank.
    int farX = gMapPixelWidth - (gMapWindowRight - gMapWindowLeft) - 1;
    int farY = gMapPixelHeight - (gMapWindowBottom - gMapWindowTop) - 1;
    gMapScrollX = farX > 0 ? farX : 0;
    gMapScrollY = farY > 0 ? farY : 0;
    Pump();
    ASSERT_FALSE(InView(tank)) << "the demo map is larger than the window";
    Undo();
    ASSERT_EQ(tank->col, homeCol);
    ASSERT_EQ(tank->row, homeRow);
    EXPECT_TRUE(InView(tank)) << "the undone move is shown";
    Pump();
    const std::vector<uint16_t> undone = shown();
    RedrawMapObjects(false, true);
    RequestRedraw(true);
    Pump();
    EXPECT_EQ(undone, shown()) << "the range shaded after the undo is the one from the unit's hex";

    // A beaten enemy retreats, and the tank advances, along the hexes between: time passes, the
    // counters travel and end on their hexes.
    Unit* recon = &gUnitTable[1][2];
    ASSERT_TRUE(EmptyNeighbour(tank, &toCol, &toRow));
    SetUnitOnHex(recon, toCol, toRow);
    ASSERT_TRUE(FillCombatSlot(SLOT_ATTACKER, tank));
    ASSERT_TRUE(FillCombatSlot(SLOT_DEFENDER, recon));
    uint32_t start = PlatformTimeMs();
    ASSERT_EQ(RetreatDefender(SLOT_ATTACKER, SLOT_DEFENDER, false, true, false), RETREAT_DONE);
    EXPECT_GE(PlatformTimeMs() - start, 5 * 15u) << "the retreat is a jump";
    *recon = gCombatSlots[SLOT_DEFENDER].unit;
    ExpectMapShowsWorld("retreated");
    ASSERT_TRUE(FillCombatSlot(SLOT_ATTACKER, tank));
    int cityCol = toCol, cityRow = toRow;
    gMap.cells[cityRow][cityCol].terrain = TERRAIN_CITY; // the vacated hex is a City to advance into
    start = PlatformTimeMs();
    AdvanceAfterCombat(cityCol, cityRow, false);
    EXPECT_GE(PlatformTimeMs() - start, 5 * 15u) << "the advance is a jump";
    *tank = gCombatSlots[SLOT_ATTACKER].unit;
    ASSERT_EQ(tank->col, cityCol);
    ExpectMapShowsWorld("advanced");
}

// A click on the selected unit deselects it: the screen shows the map as a full redraw does, without
// the unit's outline or its shaded range.
TEST_F(RulesViewTest, ADeselectTakesTheOutlineAndTheShadingOffTheScreen) {
    StartDemoOnTheMap();
    Unit* tank = &gUnitTable[0][1];
    Pump();
    const std::vector<uint16_t> before = shown();
    ClickHex(tank->col, tank->row);
    ASSERT_EQ(GetUnitPtr(gCurrentPlayer, gSelectedUnit), tank);
    Pump();
    ASSERT_NE(shown(), before) << "the selection shows";
    ClickHex(tank->col, tank->row);
    ASSERT_EQ(gSelectedUnit, -1);
    Pump();
    const std::vector<uint16_t> after = shown();
    RequestRedraw(true);
    Pump();
    EXPECT_EQ(after, shown()) << "the deselected unit's outline or range stays on the screen";
}

// What the rules showed during an attack, in order, each call passed on to the real routine.
std::vector<std::string> sShown;
WorldHooks sReal;
int sWaits = 0;
std::vector<uint32_t> sWaitMs;

void RecordCombatHooks() {
    sReal = gHooks;
    sShown.clear();
    sWaitMs.clear();
    sWaits = 0;
    gHooks.printTextBox = [](int box, const char* text) {
        sShown.push_back("print " + std::to_string(box) + " " + text);
        sReal.printTextBox(box, text);
    };
    gHooks.clearTextBox = [](int box) {
        sShown.push_back("clear " + std::to_string(box));
        sReal.clearTextBox(box);
    };
    gHooks.drawVolleyFlag = [](int box, int nation, int left) {
        sShown.push_back("flag " + std::to_string(box));
        sReal.drawVolleyFlag(box, nation, left);
    };
    gHooks.rotateUnitToward = [](int object, int col, int row) {
        sShown.push_back("turn " + std::to_string(object));
        sReal.rotateUnitToward(object, col, row);
    };
    gHooks.animateFiring = [](int object, int sound) {
        sShown.push_back("fire " + std::to_string(object));
        sReal.animateFiring(object, sound);
    };
    gHooks.centreViewOnPair = [](int c1, int r1, int c2, int r2) {
        sShown.push_back("centre");
        sReal.centreViewOnPair(c1, r1, c2, r2);
    };
    // Every second wait is cut short by a click.
    gHooks.timedWaitSeconds = [](int seconds) {
        sShown.push_back("wait " + std::to_string(seconds));
        if (sWaits++ % 2)
            PlatformPostMessage(WM_LBUTTONUP, 0, MouseLParam(400, 300));
        uint32_t start = PlatformTimeMs();
        sReal.timedWaitSeconds(seconds);
        sWaitMs.push_back(PlatformTimeMs() - start);
    };
}

int IndexOf(const std::string& entry, size_t from = 0) {
    for (size_t i = from; i < sShown.size(); i++)
        if (sShown[i].rfind(entry, 0) == 0)
            return int(i);
    return -1;
}

TEST_F(RulesViewTest, AnAttackShowsItsPreviewTurnFiringTextsAndWaits) {
    ASSERT_NO_FATAL_FAILURE(StartTwoPersonDemoOnTheMap());
    int col, row;

    Unit* tank = &gUnitTable[0][1];
    Unit* recon = &gUnitTable[1][2];
    ASSERT_TRUE(EmptyNeighbour(tank, &col, &row));
    SetUnitOnHex(recon, col, row);
    recon->spotted = 0x44;
    ClickHex(tank->col, tank->row);
    ASSERT_EQ(GetUnitPtr(gCurrentPlayer, gSelectedUnit), tank);

    // Hovering the enemy: the expected losses in the status line and the preview box beside its hex.
    int x, y;
    HexScreen(recon->col, recon->row, &x, &y);
    gHoverCol = -1;
    Post(WM_MOUSEMOVE, 0, MouseLParam(x, y));
    PlatformAdvanceClock(150); // the hover waits for the pointer to rest
    Pump(3);
    ASSERT_TRUE(gMapClick.previewShown);
    ASSERT_TRUE(gCombatPreview.shown);
    EXPECT_EQ(gCursorShape, 1) << "the attack cross";
    int left, top, right, bottom;
    ASSERT_TRUE(CombatPreviewRect(&left, &top, &right, &bottom));
    EXPECT_TRUE(left >= gMapWindowLeft && right <= gMapWindowRight && top >= gMapWindowTop &&
                bottom <= gMapWindowBottom);
    int defenderDigitRight = 41 + gMouseShapes.frames[13].width;
    EXPECT_GE(right - left + 1, defenderDigitRight) << "the defender's loss digit fits whole";
    // Drawn after the counters: with the cursor taken off, the box is on screen as composed, where it
    // overlaps the enemy's counter.
    gRedrawNeeded = 1;
    Pump(1);
    EraseCursor();
    int differ = 0;
    for (int py = top; py <= bottom; py++)
        for (int px = left; px <= right; px++)
            differ += gBackBuffer->pixels[py * (gBackBuffer->pitch / 2) + px] !=
                      gCombatCursorSurface->pixels[(py - top) * (gCombatCursorSurface->pitch / 2) + px - left];
    EXPECT_EQ(differ, 0);
    const MapObject* o = GetMapObject(recon->mapObject);
    ASSERT_NE(o, nullptr);
    int ox = o->x - gMapScrollX + gMapWindowLeft, oy = o->y - gMapScrollY + gMapWindowTop;
    EXPECT_TRUE(left < ox + o->halfWidth && right > ox - o->halfWidth && top < oy + o->halfHeight &&
                bottom > oy - o->halfHeight)
        << "the box overlaps the counter it belongs to";

    // The attack: texts, the turn to face, the firing, the results with flags, the waits.
    RecordCombatHooks();
    int reconStrength = recon->strength, tankStrength = tank->strength;
    ClickAndPump(x, y);
    Settle();
    gHooks = sReal;
    ASSERT_TRUE(tank->flags & UNIT_FIRED) << "the attack was made";
    EXPECT_FALSE(gCombatPreview.shown) << "the preview goes when the attack starts";
    int announced = IndexOf("print 2 ");
    ASSERT_GE(announced, 0);
    EXPECT_TRUE(sShown[size_t(announced)] == std::string("print 2 ") + GetText(TEXT_GUI, 207) ||
                sShown[size_t(announced)] == std::string("print 2 ") + GetText(TEXT_GUI, 206));
    EXPECT_EQ(sShown[size_t(announced) + 1], std::string("print 3 ") + GetUnitName(recon));
    EXPECT_EQ(sShown[size_t(announced) + 2], std::string("print 1 ") + GetUnitName(tank));
    EXPECT_EQ(sShown[size_t(announced) + 3], "wait 1");
    int fired = IndexOf("fire ", size_t(announced));
    ASSERT_GT(fired, announced) << "the firing shows after the announcement";
    EXPECT_EQ(sShown[size_t(fired) - 1].substr(0, 5), "turn ") << "the firer turns to face first";
    std::string result = std::string(GetText(TEXT_GUI, 222)) + "=";
    int shownResult = -1;
    for (size_t i = size_t(fired); i < sShown.size() && shownResult < 0; i++)
        if (sShown[i].find(result) != std::string::npos)
            shownResult = int(i);
    ASSERT_GT(shownResult, fired) << "a volley result is printed";
    EXPECT_EQ(sShown[size_t(shownResult) + 1].substr(0, 5), "flag ") << "with its nation flag";
    EXPECT_GE(IndexOf("wait 1", size_t(shownResult)), 0) << "and a second to read it";
    int last = int(sShown.size());
    EXPECT_GE(IndexOf("clear 1", size_t(last - 3)), 0);
    EXPECT_GE(IndexOf("clear 3", size_t(last - 3)), 0);
    EXPECT_GE(IndexOf("clear 2", size_t(last - 3)), 0);
    EXPECT_TRUE(recon->strength < reconStrength || tank->strength < tankStrength || recon->status != UNIT_ON_MAP);
    // An untouched wait lasts its second; a click ends the next at once.
    ASSERT_GE(sWaitMs.size(), 2u);
    EXPECT_GE(sWaitMs[0], 1000u);
    EXPECT_LT(sWaitMs[1], 500u);
}

} // namespace
