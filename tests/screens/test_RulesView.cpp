// test_RulesView.cpp -- what the rules change, the map shows: counters on their units' hexes and flags of their
// hexes' owners after every kind of move on the demo scenario, and the panels over the map show themselves alone
#include "ScreenFixture.h"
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

class RulesViewTest : public ScreenTest {
protected:
    // The two-person demo on the map, its waiting unit placed on the first hex it may take.
    static void StartTwoPersonDemoOnTheMap() {
        StartDemoToDeployment();
        Unit* waiting = GetUnitPtr(gCurrentPlayer, gPickedPlaceUnit);
        ASSERT_NE(waiting, nullptr);
        int col, row;
        ASSERT_TRUE(FirstPlaceHex(waiting, &col, &row));
        ClickHex(col, row);
        ClickToMap(774, 539);
        ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    }
    static bool Shaded(int x, int y) {
        int bit = y * MAP_PICTURE_SIZE + x;
        for (const auto& plane : gShadePlanes)
            if (plane[bit / 8] & (1 << (bit % 8)))
                return true;
        return false;
    }

    // Whether the hex's victory or supply mark, drawn over its flag, covers the map pixel.
    static bool UnderMark(int col, int row, int mx, int my) {
        uint32_t flags = GetHexCell(col, row).flags;
        int mark = (flags & HEX_VICTORY) && (flags & HEX_SUPPLY) ? 2
                   : (flags & HEX_VICTORY)                       ? 1
                   : (flags & HEX_SUPPLY)                        ? 0
                                                                 : -1;
        if (mark < 0 || uint32_t(mark) >= gVictoryFlagShapes.count)
            return false;
        const ShapeFrame& f = gVictoryFlagShapes.frames[mark];
        int cx, cy;
        HexToMapPixel(col, row, &cx, &cy);
        int x = mx - (cx - f.width / 2), y = my - (cy - f.height + 29);
        return x >= 0 && y >= 0 && x < f.width && y < f.height &&
               f.surface->pixels[y * (f.surface->pitch / 2) + x] != f.surface->colorKey;
    }

    // The flag of the set that best matches the work map where a hex's flag is drawn: 1 + frame, 0 none,
    // -1 when shading leaves too little to tell the flags apart (shaded pixels are left out).
    static int FlagShownAt(int col, int row) {
        int cx, cy;
        HexToMapPixel(col, row, &cx, &cy);
        const Surface* map = gMapTarget.surface;
        int best = 0;
        double bestShare = 0;
        bool measured = false, tied = false;
        for (uint32_t n = 0; n < gFlagShapes.count && n < uint32_t(NATION_COUNT - 1); n++) {
            const ShapeFrame& f = gFlagShapes.frames[n];
            int left = cx - f.width / 2, top = cy - f.height + 25, opaque = 0, same = 0;
            for (int y = 0; y < f.height; y++)
                for (int x = 0; x < f.width; x++) {
                    uint16_t p = f.surface->pixels[y * (f.surface->pitch / 2) + x];
                    int mx = left + x, my = top + y;
                    if (p == f.surface->colorKey || mx < 0 || my < 0 || mx >= map->width || my >= map->height ||
                        mx >= MAP_PICTURE_SIZE || my >= MAP_PICTURE_SIZE || Shaded(mx, my) ||
                        UnderMark(col, row, mx, my))
                        continue;
                    opaque++;
                    same += map->pixels[my * (map->pitch / 2) + mx] == p;
                }
            if (opaque < 10)
                continue;
            measured = true;
            double share = double(same) / opaque;
            if (share == bestShare)
                tied = true;
            if (share > bestShare) {
                tied = false;
                bestShare = share;
                best = int(n) + 1;
            }
        }
        if (!measured || tied)
            return -1;
        return bestShare > 0.5 ? best : 0;
    }

    // Every counter on its unit's hex (none drawn for a unit off the map), every flag its hex's nation.
    static void ExpectMapShowsWorld(const std::string& step) {
        SCOPED_TRACE(step);
        for (auto& units : gUnitTable)
            for (Unit& u : units) {
                if (u.status == UNIT_FREE || !u.equipment)
                    continue;
                const MapObject* o = GetMapObject(u.mapObject);
                if (u.status != UNIT_ON_MAP) {
                    EXPECT_TRUE(!o || !(o->flags & OBJ_DRAWN)) << GetUnitName(&u) << " is drawn off the map";
                    continue;
                }
                ASSERT_NE(o, nullptr) << GetUnitName(&u);
                int x, y;
                HexToMapPixel(u.col, u.row, &x, &y);
                EXPECT_TRUE(o->x == x && o->y == y) << GetUnitName(&u) << " stands on " << u.col << "," << u.row
                                                    << " but its counter at (" << o->x << "," << o->y << ")";
            }
        // The flags are read with the counters taken off the map picture, then the counters go back.
        RestoreObjectBackgrounds();
        for (int r = 0; r < gMap.height; r++)
            for (int c = 0; c < gMap.width; c++) {
                int nation = int(GetHexCell(c, r).flags & HEX_NATION_MASK), shown = nation ? FlagShownAt(c, r) : 0;
                if (shown >= 0) {
                    EXPECT_EQ(shown, nation) << "the flag of " << c << "," << r;
                }
            }
        RedrawMapObjects(true, true);
    }

    // An empty hex next to the unit that its base equipment may enter and that lies off the map's edge.
    static bool EmptyNeighbour(const Unit* u, int* col, int* row, int terrain = -1) {
        for (int d : HEX_NEIGHBOUR_DIRS) {
            int c = u->col, r = u->row, p, i;
            if (!GetAdjacentHex(d, &c, &r) || c <= 0 || r <= 0 || c >= gMap.width - 1 || r >= gMap.height - 1)
                continue;
            if (GetUnitAtHex(c, r, false, true, &p, &i) || !BaseMayEnter(u, c, r))
                continue;
            if (terrain >= 0 && GetTerrainType(c, r) != terrain)
                continue;
            *col = c;
            *row = r;
            return true;
        }
        return false;
    }

    // Puts a unit on a hex at once, as a set-up for the next step.
    static void SetUnitOnHex(Unit* u, int col, int row) {
        u->col = int16_t(col);
        u->row = int16_t(row);
        RebuildUnitGrid();
        HookPlaceObjectAtHex(u->mapObject, col, row);
    }

    // The hex turned over to the other side, its flag drawn.
    static void GiveHexTo(int col, int row, int player) {
        HexCell* cell = GetHexCellPtr(col, row);
        int nation = gScenarioHeader.players[player].nations[0];
        cell->flags = (cell->flags & ~(HEX_OWNER_MASK | HEX_NATION_MASK | HEX_CURRENT_SIDE)) |
                      (uint32_t(player + 1) << HEX_OWNER_SHIFT) | uint32_t(nation) |
                      (GetPlayerSide(player) ? uint32_t(HEX_CURRENT_SIDE) : 0u);
        RestoreObjectBackgrounds();
        HookDrawHexFlag(col, row);
        RedrawMapObjects(true, true);
    }

    static void Undo() {
        Key('X');
        Pump();
        Settle();
    }
};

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

// A panel picture as its screen draws it: a frame of a set with its top-left corner at (x, y), cut to a rectangle.
struct PanelPiece {
    const ShapeSet* set;
    int frame, x, y;
    int clipLeft = 0, clipTop = 0, clipRight = 799, clipBottom = 599;
};

uint16_t PixelAt(const Surface* s, int x, int y) { return s->pixels[y * (s->pitch / 2) + x]; }

// The screen points the panel pictures cover (their key-coloured holes left out).
std::vector<std::pair<int, int>> PanelPoints(const std::vector<PanelPiece>& pieces) {
    std::vector<std::pair<int, int>> points;
    for (const PanelPiece& p : pieces) {
        EXPECT_LT(uint32_t(p.frame), p.set->count);
        if (uint32_t(p.frame) >= p.set->count)
            continue;
        const ShapeFrame& f = p.set->frames[p.frame];
        for (int y = 0; y < f.height; y++)
            for (int x = 0; x < f.width; x++) {
                int sx = p.x + x, sy = p.y + y;
                if (sx >= p.clipLeft && sx <= p.clipRight && sy >= p.clipTop && sy <= p.clipBottom && sx < 800 &&
                    sy < 600 && PixelAt(f.surface, x, y) != f.surface->colorKey)
                    points.emplace_back(sx, sy);
            }
    }
    return points;
}

// The screen as it is shown now, without the pointer.
std::vector<uint16_t> Shown() {
    Pump(1);
    EraseCursor();
    return std::vector<uint16_t>(gBackBuffer->pixels, gBackBuffer->pixels + size_t(gBackBuffer->pitch / 2) * 600);
}

// The screen as a frame drawn whole shows it.
std::vector<uint16_t> ShowFrame() {
    gRedrawNeeded = 1;
    gFullRedraw = 1;
    return Shown();
}

// The two screens agree over the panel; a text may differ at a stray pixel, a counter or the map shows at hundreds.
void ExpectSamePanel(const std::vector<PanelPiece>& pieces, const std::vector<uint16_t>& a,
                     const std::vector<uint16_t>& b, const std::string& what) {
    const size_t pitch = size_t(gBackBuffer->pitch / 2);
    int differ = 0, firstX = -1, firstY = -1;
    auto points = PanelPoints(pieces);
    for (auto [x, y] : points)
        if (a[size_t(y) * pitch + x] != b[size_t(y) * pitch + x] && differ++ == 0) {
            firstX = x;
            firstY = y;
        }
    EXPECT_FALSE(points.empty());
    EXPECT_LE(differ, 20) << what << ": " << differ << " of " << points.size() << " panel pixels, first at (" << firstX
                          << "," << firstY << ")";
}

// Every pixel of the back buffer and the visible page turned over: what a screen leaves behind shows.
void TurnScreenOver() {
    for (Surface* s : {gBackBuffer, gPrimarySurface})
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 800; x++)
                s->pixels[y * (s->pitch / 2) + x] ^= 0xFFFF;
}

// The message panel's frames as it tiles them over its rectangle.
std::vector<PanelPiece> MessagePanelPieces() {
    std::vector<PanelPiece> pieces;
    int fw, fh;
    EXPECT_TRUE(GetShapeSize(&gBriefShapes, 9, &fw, &fh));
    for (int y = gPanelRect.top; y <= gPanelRect.bottom; y += fh)
        for (int x = gPanelRect.left; x <= gPanelRect.right; x += fw)
            pieces.push_back(
                {&gBriefShapes, 9, x, y, gPanelRect.left, gPanelRect.top, gPanelRect.right, gPanelRect.bottom});
    return pieces;
}

// Each panel is opened twice, over the counters round the tank and over another part of the map with the screen
// before it turned over: the panel alone shows, the same both times. After each step on it, it is the panel
// drawn afresh.
TEST_F(RulesViewTest, EveryPanelOverTheMapShowsItselfNotTheCountersOrTheScreenBefore) {
    StartDemoOnTheMap();
    Unit* tank = &gUnitTable[0][1];
    ASSERT_EQ(tank->status, UNIT_ON_MAP);
    ClickHex(tank->col, tank->row);
    ASSERT_EQ(GetUnitPtr(gCurrentPlayer, gSelectedUnit), tank);
    auto viewOnTank = [tank] { CentreViewOnHex(tank->col, tank->row); };
    auto viewElsewhere = [tank] { CentreViewOnHex(tank->col < gMap.width / 2 ? gMap.width - 1 : 0, 0); };

    struct Panel {
        const char* name;
        int mode;
        std::function<void()> open;
        std::vector<PanelPiece> pieces;
        std::vector<std::pair<const char*, std::function<void()>>> steps;
        std::function<void()> close = nullptr; // null: Escape, or a click for the turn information
    };
    const std::vector<Panel> panels = {
        {"turn information", GAME_MODE_SCENARIO_INFO, [] { Key('1'); }, {{&gBriefShapes, 0, 134, 193}}, {}},
        {"unit panel", GAME_MODE_UNIT_VIEW, [] { Key('V'); }, {{&gAirSetShapes, 0, 231, 46}}, {}},
        {"inspection", GAME_MODE_INSPECT_UNIT, [] { Key('B'); }, {{&gAirSetShapes, 0, 231, 46}}, {}},
        {"purchase",
         GAME_MODE_PURCHASE,
         [] { Key('R'); },
         {{&gPurchaseShapes, 1, 18, 40}, {&gPurchaseShapes, 2, 103, 40}, {&gPurchaseShapes, 3, 620, 40}},
         {{"class Tank", [] { ClickHotspot(PURCHASE_CLASS + 5); }},
          {"a tank chosen", [] { ClickHotspot(PURCHASE_BUY_CARD); }},
          {"class Recon", [] { ClickHotspot(PURCHASE_CLASS + 4); }},
          {"class Infantry", [] { ClickHotspot(PURCHASE_CLASS + 3); }}}},
        {"army", GAME_MODE_ARMY, [] { Key('F'); }, {{&gPurchaseShapes, 2, 105, 38}}, {}},
        {"dossier", GAME_MODE_DOSSIER, [] { Key('G'); }, {{&gDossierShapes, 3, 242, 54}}, {}},
        {"save", GAME_MODE_SAVE_GAME, [] { Command(CMD_SAVE_GAME); }, {{&gLoadSaveShapes, 0, 194, 78}}, {}},
        {"load", GAME_MODE_LOAD_GAME, [] { Command(CMD_LOAD_GAME); }, {{&gLoadSaveShapes, 0, 194, 78}}, {}},
        {"in-game menu", GAME_MODE_GAME_MENU, [] { Key(VK_ESCAPE); }, {{&gGameFunctionShapes, 0, 194, 184}}, {}},
        {"sound panel",
         GAME_MODE_MAP,
         [] {
             ClickHotspot(MAIN_BUTTON_OPTIONS);
             ClickHotspot(OPTIONS_SOUND);
             ASSERT_TRUE(gMainPanelFlags & MAIN_PANEL_SOUND);
             // The panel stands behind both halves: down to the foot of the effects slider's track at (770, 332).
             ASSERT_GE(22 + gAudioShapes.frames[1].height, 332 + gAudioShapes.frames[0].height);
         },
         {{&gAudioShapes, 1, 751, 22}},
         {},
         [] {
             ClickHotspot(SOUND_PANEL_OK);
             ClickHotspot(OPTIONS_OK);
         }},
    };
    auto close = [](const Panel& p) {
        if (p.close) {
            p.close();
            ASSERT_EQ(gMainPanelFlags, 0);
            return;
        }
        Key(VK_ESCAPE);
        Pump();
        if (gGameMode != GAME_MODE_MAP) // the turn information closes with a click
            ClickToMap(400, 300);
        ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    };
    for (const Panel& p : panels) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(gGameMode, GAME_MODE_MAP);
        viewOnTank();
        ShowFrame();
        p.open();
        Pump();
        ASSERT_EQ(gGameMode, p.mode);
        std::vector<uint16_t> overTank = ShowFrame();
        for (const auto& [step, act] : p.steps) {
            act();
            ASSERT_EQ(gGameMode, p.mode) << step;
            std::vector<uint16_t> stepped = Shown();
            ExpectSamePanel(p.pieces, stepped, ShowFrame(), std::string(step) + " and the panel drawn afresh");
        }
        close(p);

        viewElsewhere();
        ShowFrame();
        TurnScreenOver();
        p.open();
        Pump();
        ASSERT_EQ(gGameMode, p.mode);
        ExpectSamePanel(p.pieces, overTank, ShowFrame(), "opened over the counters and opened elsewhere");
        close(p);
    }

    // A campaign text: the message panel over the map alone, and the map keeps its counters around it.
    std::string text;
    for (int i = 0; i < 12; i++)
        text += "The river crossing must be held until the reserve arrives from the south. ";
    std::vector<uint16_t> shown[3];
    for (int run = 0; run < 3; run++) {
        run == 1 ? viewElsewhere() : viewOnTank();
        ShowFrame();
        if (run == 1)
            TurnScreenOver();
        if (run < 2) // a campaign text over the map alone; then a message over the map screen itself
            SetGameMode(GAME_MODE_MAP_BACKDROP, false);
        ShowMessage(text.c_str());
        ASSERT_EQ(gGameMode, GAME_MODE_MESSAGE_PANEL);
        shown[run] = ShowFrame();
        int mapDiffers = 0;
        // Inside the screen frame's corner marks.
        for (int y = gMapWindowTop + 5; y <= gMapWindowBottom - 5; y++)
            for (int x = gMapWindowLeft + 5; x <= gMapWindowRight - 5; x++)
                if ((x < gPanelRect.left || x > gPanelRect.right || y < gPanelRect.top || y > gPanelRect.bottom) &&
                    (run < 2 || x < 751)) // the map screen's button column stands over the map
                    mapDiffers += PixelAt(gBackBuffer, x, y) != PixelAt(gMapSurface, x - gMapWindowLeft + gMapScrollX,
                                                                        y - gMapWindowTop + gMapScrollY);
        EXPECT_EQ(mapDiffers, 0) << "around the message panel the map shows as the work map holds it";
        CloseMessagePanel();
        SetGameMode(GAME_MODE_MAP, true);
    }
    ExpectSamePanel(MessagePanelPieces(), shown[0], shown[1], "a campaign text over the counters and elsewhere");
}

// What a modal box over the map shows while its loop runs: the frame it opened with, then a frame drawn whole
// inside the loop; then the box is answered.
struct BoxFrames {
    int mode = 0;
    int answerX = 0, answerY = 0;
    std::vector<uint16_t> shown[2];
    int taken = 0;
};
BoxFrames gBox;

void WatchTheBox() {
    WatchModalLoopTicking();
    if (gGameMode != gBox.mode || gBox.taken >= 2)
        return;
    EraseCursor();
    gBox.shown[gBox.taken] =
        std::vector<uint16_t>(gBackBuffer->pixels, gBackBuffer->pixels + size_t(gBackBuffer->pitch / 2) * 600);
    if (++gBox.taken == 1) {
        gRedrawNeeded = 1;
        gFullRedraw = 1;
    } else {
        Click(gBox.answerX, gBox.answerY);
    }
}

// The box's rectangle, inclusive: the yes/no picture or the message panel.
void BoxRect(int mode, int* l, int* t, int* r, int* b) {
    if (mode == GAME_MODE_MESSAGE_PANEL) {
        *l = gPanelRect.left, *t = gPanelRect.top, *r = gPanelRect.right, *b = gPanelRect.bottom;
        return;
    }
    int w = 0, h = 0;
    EXPECT_TRUE(GetShapeSize(&gGameFunctionShapes, 0, &w, &h));
    *l = 194, *t = 184, *r = 194 + w - 1, *b = 184 + h - 1;
}

// Each box that opens over the map screen, or over the in-game menu on it: while it shows, the screen round it is
// the screen under it drawn whole (the map with its counters, the button column), and once it is answered the
// screen is that screen again, with nothing of the box left.
TEST_F(RulesViewTest, EveryModalBoxOverTheMapKeepsTheScreenUnderItWholeAndLeavesNothingBehind) {
    StartDemoOnTheMap();
    Unit* tank = &gUnitTable[0][1];
    struct Box {
        const char* name;
        int mode;
        std::function<void()> open; // returns with the box answered
        int answerX, answerY;
        int under; // the screen under the box, and after it
    };
    auto menuItem = [](int x, int y) {
        Key(VK_ESCAPE);
        Pump();
        ASSERT_EQ(gGameMode, GAME_MODE_GAME_MENU);
        ClickAndPump(x, y);
        ClickAndPump(513, 300); // OK
    };
    const Box boxes[] = {
        {"the arrival notice", GAME_MODE_YES_NO,
         [tank] {
             gArrivals[gCurrentPlayer] = {1, {tank->unitIx, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
             Key('1'); // the turn information, closed onto the map screen
             Pump();
             ASSERT_EQ(gGameMode, GAME_MODE_SCENARIO_INFO);
             ClickAndPump(100, 100);
         },
         400, 300, GAME_MODE_MAP},
        {"the quit question", GAME_MODE_YES_NO,
         [tank] {
             int col, row;
             ASSERT_TRUE(EmptyNeighbour(tank, &col, &row));
             ClickHex(col, row); // the game has changed: leaving it asks first
             ASSERT_TRUE(tank->col == col && tank->row == row);
             Command(CMD_QUIT);
             Pump();
         },
         552, 300, GAME_MODE_MAP},
        {"a message of the rules", GAME_MODE_MESSAGE_PANEL,
         [] { HookShowTimedMessage("The reserve arrives from the south.", 3); }, 400, 300, GAME_MODE_MAP},
        {"New game from the in-game menu", GAME_MODE_YES_NO, [&] { menuItem(446, 217); }, 552, 300,
         GAME_MODE_GAME_MENU},
        {"Leave the game from the in-game menu", GAME_MODE_YES_NO, [&] { menuItem(446, 252); }, 552, 300,
         GAME_MODE_GAME_MENU},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        ASSERT_EQ(gGameMode, GAME_MODE_MAP);
        CentreViewOnHex(tank->col + 4, tank->row); // the counters round the tank stand beside the box
        ShowFrame();
        gBox = BoxFrames();
        gBox.mode = box.mode;
        gBox.answerX = box.answerX;
        gBox.answerY = box.answerY;
        gSeams.serveClockRequests = WatchTheBox;
        box.open();
        gSeams.serveClockRequests = WatchModalLoopTicking;
        ASSERT_EQ(gBox.taken, 2) << "the box showed";
        Pump();
        ASSERT_EQ(gGameMode, box.under) << "answered, the box went";
        std::vector<uint16_t> after = Shown(), whole = ShowFrame();
        int l, t, r, b;
        BoxRect(box.mode, &l, &t, &r, &b);
        const size_t pitch = size_t(gBackBuffer->pitch / 2);
        int counters = 0, column = 0;
        for (int y = gMapWindowTop; y <= gMapWindowBottom; y++)
            for (int x = gMapWindowLeft; x <= gMapWindowRight; x++) {
                size_t i = size_t(y) * pitch + x;
                if (x < l || x > r || y < t || y > b) {
                    for (int n = 0; n < 2; n++)
                        if (gBox.shown[n][i] != whole[i]) {
                            ADD_FAILURE() << (n ? "a frame drawn while the box shows" : "the box as it opened")
                                          << " differs from the screen under it at (" << x << "," << y << ")";
                            n = 2, x = gMapWindowRight, y = gMapWindowBottom;
                        }
                }
                if (after[i] != whole[i]) {
                    ADD_FAILURE() << "left behind at (" << x << "," << y << ")";
                    x = gMapWindowRight, y = gMapWindowBottom;
                }
            }
        // Round the box: the counters as the work map holds them, and the button column standing over the map.
        for (const MapObject& o : gMapObjects)
            if ((o.flags & OBJ_ALLOCATED) && (o.flags & OBJ_DRAWN) && o.kind == OBJECT_UNIT)
                for (int y = o.y - o.halfHeight; y < o.y + o.halfHeight; y++)
                    for (int x = o.x - o.halfWidth; x < o.x + o.halfWidth; x++) {
                        int sx = x - gMapScrollX + gMapWindowLeft, sy = y - gMapScrollY + gMapWindowTop;
                        if (x >= 0 && y >= 0 && sx >= gMapWindowLeft && sx <= gMapWindowRight && sy >= gMapWindowTop &&
                            sy <= gMapWindowBottom && (sx < l || sx > r || sy < t || sy > b) &&
                            PixelAt(gMapSurface, x, y) != PixelAt(gCleanMapSurface, x, y))
                            counters += gBox.shown[1][size_t(sy) * pitch + sx] == PixelAt(gMapSurface, x, y);
                    }
        for (int y = 41; y < 553; y++)
            for (int x = 762; x <= 787; x++)
                column += gBox.shown[1][size_t(y) * pitch + x] !=
                          PixelAt(gMapSurface, x - gMapWindowLeft + gMapScrollX, y - gMapWindowTop + gMapScrollY);
        EXPECT_GT(counters, 500) << "the counters round the box show";
        EXPECT_GT(column, 26 * 26 * 5) << "the button column shows while the box does";
        if (gGameMode == GAME_MODE_GAME_MENU) {
            Key(VK_ESCAPE);
            Pump();
        }
        ExpectMapShowsWorld(box.name);
    }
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
