// Deploy.cpp -- the deployment panel (modes 26, 47, 50): the waiting units beside the map, placing and taking back
#include "screens/Deploy.h"
#include "screens/MapScreen.h"
#include "screens/Unitpanel.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Animate.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Mapfile.h"
#include "world/Place.h"
#include "world/Purchase.h"
#include "world/Spotting.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <cstdio>

// Runs the deployment panel: a list of waiting units beside the map, from which units are picked,
// placed on hexes and taken back. Everything hangs on one hotspot table, sDeployList, whose flags
// say what is shown, usable or checked. A click on a row sets gPickedPlaceUnit, and a click on the
// map then places that unit or takes another back, after which the place table and the rows are
// brought up to date. InitDeployScreen builds the table and opens the panel, and EndDeployment
// closes it and restores the map screen's state. Three game modes share the code, and the two
// editor modes relax some of its rules.
DeployState gDeploy;

// Screen pixels. MAP_RIGHT_OPEN equals PANEL_X, so the map window ends where the open panel
// begins.
enum : int {
    PANEL_X = 620,
    PANEL_Y = 22,
    MAP_RIGHT_OPEN = 620,
    MAP_RIGHT_CLOSED = 799,
    MAP_TOP = 22,
    MAP_BOTTOM = 571,
    ROW_STEP = 72,
    CARD_MARK_FRAME = 32,
};

static void DrawPanelBehind(int entry);
static void DrawRowCard(int entry);
static void DeployPanelHover();
static void MapRightClick();
static void MapHover();
static void NextPlayerButton();
static void EntrenchButton();
static void AirLayerButton();
static void GridButton();
static void PageUp();
static void PageDown();

// Buttons start neither visible nor active; ToggleDeployPanel and RefreshDeployListRows switch
// them on.
constexpr uint16_t BTN = HOTSPOT_DRAW_BEFORE;
constexpr uint16_t ROW_FLAGS = HOTSPOT_DRAW_BEFORE | HOTSPOT_DRAW_AFTER;
#define DP_BUTTON(l, t, pic, text, click, right)                                                                       \
    {                                                                                                                  \
        BTN, l, t, int16_t(l + 25), int16_t(t + 25), pic, text, 0, DrawPanelBehind, nullptr, click, right,             \
            DeployPanelHover                                                                                           \
    }
// A help area has no picture and no click. It only reports the mouse, so that parts of a unit card
// can have their own help text.
#define DP_HELP(l, t)                                                                                                  \
    {                                                                                                                  \
        HOTSPOT_GREYED, l, t, int16_t(l + 18), int16_t(t + 17), -1, -1, 0, nullptr, nullptr, nullptr, nullptr,         \
            DeployPanelHover                                                                                           \
    }
// One area for each of the six rows, 72 pixels apart like the cards: a column at 74 has areas at
// 74, 146, 218, 290, 362 and 434. RowOf relies on this top-to-bottom order.
#define DP_HELP_COLUMN(l, t)                                                                                           \
    DP_HELP(l, t), DP_HELP(l, t + 72), DP_HELP(l, t + 144), DP_HELP(l, t + 216), DP_HELP(l, t + 288),                  \
        DP_HELP(l, t + 360)
#define DP_ROW(t)                                                                                                      \
    {                                                                                                                  \
        ROW_FLAGS, 633, t, 750, int16_t(t + 55), 219, -1, 0, DrawPanelBehind, DrawRowCard, ClickDeployListRow,         \
            RightClickDeployListRow, DeployPanelHover                                                                  \
    }

// The order must match the DEPLOY_ entry numbers, because code indexes this table by them and
// loops over ranges such as DEPLOY_PURCHASE to DEPLOY_OK. The extra element is the HOTSPOT_END
// terminator. The first entry's right edge changes as the panel opens and closes.
static Hotspot sDeployList[DEPLOY_ENTRIES + 1] = {
    {HOTSPOT_ACTIVE, 0, MAP_TOP, MAP_RIGHT_CLOSED, MAP_BOTTOM, -1, -1, 0, nullptr, nullptr, HandleDeployMapClick,
     MapRightClick, MapHover},
    DP_BUTTON(762, 71, 69, 39, NextPlayerButton, NextPlayerButton),
    DP_BUTTON(762, 428, 71, 137, EntrenchButton, EntrenchButton),
    DP_BUTTON(762, 140, 81, 45, OpenPurchaseFromDeploy, nullptr),
    DP_BUTTON(762, 212, 76, 47, AirLayerButton, nullptr),
    DP_BUTTON(762, 284, 75, 48, ToggleDeployStrategicMap, nullptr),
    DP_BUTTON(762, 356, 82, 55, GridButton, nullptr),
    DP_BUTTON(762, 527, 98, 115, EndDeployment, nullptr),
    DP_HELP_COLUMN(637, 74),
    DP_HELP_COLUMN(637, 99),
    DP_HELP_COLUMN(728, 74),
    DP_HELP_COLUMN(728, 99),
    DP_ROW(68),
    DP_ROW(140),
    DP_ROW(212),
    DP_ROW(284),
    DP_ROW(356),
    DP_ROW(428),
    {HOTSPOT_ACTIVE | BTN, 686, 42, 702, 50, 110, 108, 0, DrawPanelBehind, nullptr, PageUp, nullptr, DeployPanelHover},
    {HOTSPOT_ACTIVE | BTN, 686, 497, 702, 505, 109, 109, 0, DrawPanelBehind, nullptr, PageDown, nullptr,
     DeployPanelHover},
    {HOTSPOT_GREYED, 0, MAP_TOP, MAP_RIGHT_CLOSED, MAP_BOTTOM, -1, -1, 0, nullptr, nullptr, nullptr, nullptr,
     DeployPanelHover},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

static bool InEditorModes() { return gGameMode == GAME_MODE_EDITOR_DEPLOY || gGameMode == GAME_MODE_HEX_EDIT_DEPLOY; }
static bool InDeployModes() { return gGameMode == GAME_MODE_DEPLOY || InEditorModes(); }

static void SetFlag(int entry, uint16_t flag, bool on) { SetHotspotFlag(sDeployList[entry], flag, on); }

// Shown and active, or shown greyed.
static void SetUsable(int entry, bool on) {
    SetFlag(entry, HOTSPOT_ACTIVE, on);
    SetFlag(entry, HOTSPOT_GREYED, !on);
}

// gPickedPlaceUnit is -1 while nothing is picked, so callers test the result for null.
static Unit* PickedUnit() { return GetUnitPtr(gCurrentPlayer, gPickedPlaceUnit); }

// Air units belong to the air layer and all others to the ground layer. A unit without equipment
// is on neither.
static bool OnShownLayer(const Unit* u) {
    return u->equipment && (u->equipment->medium == MEDIUM_AIR) == (gAirLayer != 0);
}

// The unit listed in row r, nullptr for an empty row.
static Unit* RowUnit(int row) {
    // With gPlaceFirstRow 4, row 2 is table entry 6, which exists only if gPlaceCount is at least
    // 7.
    int i = gPlaceFirstRow + row;
    if (row < 0 || row >= DEPLOY_ROWS || i < 0 || i >= gPlaceCount || i >= PLACE_TABLE_SIZE)
        return nullptr;
    return GetUnitPtr(gCurrentPlayer, gPlaceTable[i].unitIx);
}

// The row an entry belongs to (help areas and cards), -1 for others.
static int RowOf(int entry) {
    // The help columns follow each other in the table, six areas each, so the remainder gives the
    // row: the ninth area has offset 8, and 8 % 6 is row 2 of the second column.
    if (entry >= DEPLOY_EXPERIENCE && entry < DEPLOY_ROW)
        return (entry - DEPLOY_EXPERIENCE) % DEPLOY_ROWS;
    if (entry >= DEPLOY_ROW && entry < DEPLOY_ROW + DEPLOY_ROWS)
        return entry - DEPLOY_ROW;
    return -1;
}

static void DrawPanelBehind(int entry) {
    if (entry < 0 || entry >= DEPLOY_ENTRIES || !gDeploy.panelOpen)
        return;
    const Hotspot& h = sDeployList[entry];
    // The target covers the entry plus a small margin, and the whole panel picture is drawn into
    // it with an offset that keeps it in register with the panel. For the first card the target
    // starts at 631, 68, so the picture goes to -11, -46.
    DrawTarget t = {h.left - 2, h.top, h.right + 6, h.bottom, gBackBuffer};
    DrawShape(&t, &gDeployShapes, 0, PANEL_X - t.left, PANEL_Y - t.top);
}

static void DrawRowCard(int entry) {
    // Cards are drawn only while this list is the current one, since the entry number means
    // something else in another list.
    if (gHotspotList == sDeployList)
        DrawUnitCard(RowUnit(entry - DEPLOY_ROW), entry);
}

static void MapRightClick() {
    int col, row;
    if (ScreenToHex(gMouseX, gMouseY, &col, &row))
        HandleDeployRightClick(col, row);
}

static void MapHover() { HookRefreshHoverStatus(); }

static void NextPlayerButton() {
    NextDeployPlayer();
    // The rows show the units of gCurrentPlayer, so they are filled again after the player
    // changes.
    RefreshDeployListRows();
}

// The rules say when entrenchment editing turns on or off; the button shows it.
static void ShowEntrenchEdit(bool checked) {
    SetFlag(DEPLOY_ENTRENCH, HOTSPOT_CHECKED, checked);
    RedrawHotspot(DEPLOY_ENTRENCH);
}

static void EntrenchButton() { ToggleEntrenchEdit(); }

void RefreshDeployToggles() {
    // RedrawHotspot takes an index into the current list, so with another list in place it would
    // redraw an unrelated entry.
    if (gHotspotList != sDeployList)
        return;
    SetFlag(DEPLOY_AIR, HOTSPOT_CHECKED, gAirLayer != 0);
    SetFlag(DEPLOY_GRID, HOTSPOT_CHECKED, gHexGridOn);
    RedrawHotspot(DEPLOY_AIR);
    RedrawHotspot(DEPLOY_GRID);
}

static void AirLayerButton() {
    ToggleAirLayer();
    RefreshDeployToggles();
}

static void GridButton() {
    ToggleHexGrid();
    RefreshDeployToggles();
}

static bool HexInView(int col, int row) {
    int x, y;
    HexToMapPixel(col, row, &x, &y);
    // Both sides are in map pixels: with gMapScrollX 100 and a window 620 wide, x from 100 to 720
    // counts as visible. Only the one point that HexToMapPixel returns is tested, not the whole
    // hex.
    return x >= gMapScrollX && y >= gMapScrollY && x <= gMapScrollX + gMapWindowRight - gMapWindowLeft &&
           y <= gMapScrollY + gMapWindowBottom - gMapWindowTop;
}

// Keeps the view when a hex the unit may take is visible, else centres on the first one.
static void CentreViewOnDeployHex(const Unit* u) {
    // -1 means no hex found yet. The search goes row by row and remembers the first allowed hex,
    // but stops without moving the view as soon as an allowed one is visible.
    int firstCol = -1, firstRow = -1;
    for (int r = 0; r < gMap.height && r < MAP_ROWS; r++)
        for (int c = 0; c < gMap.width && c < MAP_COLUMNS; c++) {
            if (!CanPlaceUnit(c, r, u))
                continue;
            if (HexInView(c, r))
                return;
            if (firstCol < 0) {
                firstCol = c;
                firstRow = r;
            }
        }
    if (firstCol >= 0)
        CentreViewOnHex(firstCol, firstRow);
}

void InitDeployScreen() {
    SetHotspotList(sDeployList);
    // The editor modes switch the zone rule on here; EndDeployment sets it back to 0.
    if (InEditorModes())
        gDeployZoneRule = 1;
    SetFlag(DEPLOY_STRATEGIC, HOTSPOT_CHECKED, gStrategicMap);
    SetUsable(DEPLOY_GRID, !gStrategicMap);
    SetFlag(DEPLOY_GRID, HOTSPOT_CHECKED, gHexGridOn);
    SetFlag(DEPLOY_AIR, HOTSPOT_CHECKED, gAirLayer);
    SetShadingHook(ShadeDeployHexesHook);
    // Back from the unit panel or a yes/no box: everything is as it was.
    if (gLastGameMode == GAME_MODE_UNIT_VIEW || gLastGameMode == GAME_MODE_YES_NO)
        return;
    // The table has to be built before the panel opens, because opening fills the rows from it.
    BuildPlaceTable(gCurrentPlayer);
    if (!gDeploy.panelOpen)
        ToggleDeployPanel();
    if (Unit* first = RowUnit(0))
        CentreViewOnDeployHex(first);
    // Forgets the unit placed in an earlier deployment, so that the turning keys and EndDeployment
    // do not act on it.
    gLastPlacedUnit = -1;
    gPlaceFirstRow = 0;
    if (gPlaceCount > 0) {
        RefreshDeployListRows();
        // ClickDeployListRow takes its row from gActiveButton, so setting it here acts as a click
        // on the first card.
        gActiveButton = DEPLOY_ROW;
        ClickDeployListRow();
    }
    // The first row is already 0, so nothing scrolls; the call only fills the rows again, also for
    // an empty list.
    PageUp();
}

// Opens or closes the panel according to gDeploy.panelOpen. The map window, the main panel flags
// and the entries' flags change together, so leave the deployment through this method while the
// panel is open.
void ToggleDeployPanel() {
    bool hexEdit = gGameMode == GAME_MODE_HEX_EDIT_DEPLOY;
    // The next-player and entrenchment buttons exist only in the hex editor's deployment. Their
    // flags are written whole, which also drops a check mark.
    for (int e = DEPLOY_NEXT_PLAYER; e <= DEPLOY_ENTRENCH; e++)
        sDeployList[e].flags =
            uint16_t(BTN | (hexEdit ? HOTSPOT_VISIBLE | HOTSPOT_ACTIVE : HOTSPOT_GREYED | HOTSPOT_TRANSPARENT));
    bool opening = !gDeploy.panelOpen;
    if (opening) {
        // The main panel is switched off while this one is open. The flags saved here are put back
        // on closing.
        gDeploy.savedMainPanelFlags = gMainPanelFlags;
        gMainPanelFlags = 0;
    } else {
        for (int e = DEPLOY_PURCHASE; e <= DEPLOY_OK; e++)
            SetFlag(e, HOTSPOT_VISIBLE, false);
        for (int e = DEPLOY_ROW; e <= DEPLOY_PAGE_DOWN; e++)
            SetFlag(e, HOTSPOT_VISIBLE | HOTSPOT_ACTIVE, false);
    }
    SetMapWindow(0, MAP_TOP, opening ? MAP_RIGHT_OPEN : MAP_RIGHT_CLOSED, MAP_BOTTOM, false);
    // The map's click area follows the new window edge, so that clicks on the panel do not count
    // as clicks on the map. It must come after SetMapWindow.
    sDeployList[DEPLOY_MAP].right = int16_t(gMapWindowRight);
    if (opening) {
        // Set before the rows are refreshed and drawn, because both RefreshDeployListRows and
        // DrawPanelBehind read it.
        gDeploy.panelOpen = 1;
        for (int e = DEPLOY_PURCHASE; e <= DEPLOY_OK; e++)
            SetFlag(e, HOTSPOT_VISIBLE, true);
        // The purchase button is left out, since RefreshDeployListRows decides it by game mode.
        // The grid button stays inactive over the strategic map.
        for (int e = DEPLOY_AIR; e <= DEPLOY_OK; e++)
            SetFlag(e, HOTSPOT_ACTIVE, e != DEPLOY_GRID || !gStrategicMap);
        // Makes every row active for now; the refresh below turns the empty ones grey again.
        for (int e = DEPLOY_ROW; e <= DEPLOY_PAGE_DOWN; e++)
            SetFlag(e, HOTSPOT_VISIBLE | HOTSPOT_ACTIVE, true);
        DrawShape(&gScreenTarget, &gDeployShapes, 0, PANEL_X, PANEL_Y);
        RefreshDeployListRows();
    } else {
        gDeploy.panelOpen = 0;
        gMainPanelFlags = gDeploy.savedMainPanelFlags;
    }
    RequestRedraw(true);
}

// Derives each row's flags afresh from the place table and the picked unit. Call it after any
// change to the table, the first row or the current player.
void RefreshDeployListRows() {
    for (int r = 0; r < DEPLOY_ROWS; r++) {
        int e = DEPLOY_ROW + r;
        SetFlag(e, HOTSPOT_CHECKED, false);
        const Unit* u = RowUnit(r);
        SetUsable(e, u != nullptr);
        SetFlag(e, HOTSPOT_VISIBLE, gDeploy.panelOpen);
        if (u && u->unitIx == gPickedPlaceUnit)
            SetFlag(e, HOTSPOT_CHECKED, true);
    }
    // Units can be bought in the normal and the editor deployment, but not in the hex editor's.
    SetUsable(DEPLOY_PURCHASE, gGameMode == GAME_MODE_DEPLOY || gGameMode == GAME_MODE_EDITOR_DEPLOY);
    gRedrawNeeded = 1;
}

static void PageUp() {
    // Stops at the top: from first row 4, a page up would give -2 and becomes 0.
    gPlaceFirstRow = int16_t(gPlaceFirstRow - DEPLOY_ROWS < 0 ? 0 : gPlaceFirstRow - DEPLOY_ROWS);
    RefreshDeployListRows();
}

static void PageDown() {
    // The last page is kept full. With 14 units the first row goes 0, 6, then 12, which is pulled
    // back to 8; at 8 + 6 = 14 the list is at its end and stays.
    if (gPlaceFirstRow + DEPLOY_ROWS >= gPlaceCount)
        return;
    gPlaceFirstRow = int16_t(gPlaceFirstRow + DEPLOY_ROWS);
    if (gPlaceFirstRow + DEPLOY_ROWS >= gPlaceCount)
        gPlaceFirstRow = int16_t(gPlaceCount - DEPLOY_ROWS < 0 ? 0 : gPlaceCount - DEPLOY_ROWS);
    RefreshDeployListRows();
}

void SelectDeployListRow(int row) {
    // An empty or invalid row leaves the earlier pick as it was.
    const Unit* u = RowUnit(row);
    if (!u)
        return;
    gPickedPlaceUnit = u->unitIx;
    for (int r = 0; r < DEPLOY_ROWS; r++) {
        int e = DEPLOY_ROW + r;
        bool checked = sDeployList[e].flags & HOTSPOT_CHECKED;
        // Only the new row and a row that was checked before are touched, which keeps one row
        // checked at most and avoids redrawing the rest.
        if (r == row || checked) {
            SetFlag(e, HOTSPOT_CHECKED, r == row);
            RedrawHotspot(e);
        }
    }
}

void ClickDeployListRow() {
    int row = gActiveButton - DEPLOY_ROW;
    if (row < 0 || row >= DEPLOY_ROWS)
        return;
    int e = DEPLOY_ROW + row;
    // A second click on the checked row drops the pick. Callers that want a row picked must
    // therefore make sure it is not checked already.
    if (sDeployList[e].flags & HOTSPOT_CHECKED) {
        SetFlag(e, HOTSPOT_CHECKED, false);
        gPickedPlaceUnit = -1;
        RedrawHotspot(e);
    } else {
        SelectDeployListRow(row);
        const Unit* u = PickedUnit();
        // Brings up the layer the picked unit belongs to: picking an aircraft while the ground
        // layer is shown switches to the air layer.
        if (u && InDeployModes() && !OnShownLayer(u))
            AirLayerButton();
    }
    RedrawMapObjects(false, true);
}

void RightClickDeployListRow() {
    int row = gActiveButton - DEPLOY_ROW;
    SelectDeployListRow(row);
    if (InDeployModes())
        RedrawMapObjects(false, true);
    // The unit panel opens only if the selection above took effect, so a right click on an empty
    // row does nothing here.
    if (Unit* u = RowUnit(row); u && u->unitIx == gPickedPlaceUnit)
        OpenUnitPanel(u);
}

static void JumpOnStrategicMap() {
    const int32_t* r = gStrategicMapRect;
    int w = r[2] - r[0], h = r[3] - r[1];
    // The size test guards the divisions below. A click outside the small map leaves it open.
    if (w > 0 && h > 0 && gMouseX >= r[0] && gMouseX <= r[2] && gMouseY >= r[1] && gMouseY <= r[3]) {
        // Scales the click to map pixels, multiplying first so that the integer division loses
        // little: 50 pixels into a picture 200 wide, on a map 3000 wide, is 50 * 3000 / 200 = 750.
        CentreViewOnPoint((gMouseX - r[0]) * gMapPixelWidth / w, (gMouseY - r[1]) * gMapPixelHeight / h);
        ToggleStrategicMap();
        SetFlag(DEPLOY_STRATEGIC, HOTSPOT_CHECKED, false);
        SetUsable(DEPLOY_GRID, true);
        RequestRedraw(true);
    }
}

// Takes an own unit back into the list and makes it the picked one; false when it may not be.
static bool TakeBack(Unit* u) {
    // In a normal deployment only units carrying UNIT_DEPLOY_MARK may come back; the editor modes
    // have no such limit.
    if (gGameMode == GAME_MODE_DEPLOY && !(u->flags & UNIT_DEPLOY_MARK))
        return false;
    if (!UnplaceUnit(u, false))
        return false;
    // Scrolls to the last page, because the returned unit is looked for at the end of the list.
    // With 9 units the first row becomes 3.
    gPlaceFirstRow = int16_t(gPlaceCount - DEPLOY_ROWS < 0 ? 0 : gPlaceCount - DEPLOY_ROWS);
    RefreshDeployListRows();
    // Searches from the bottom, so the first active row met is the last unit in the list.
    for (int e = DEPLOY_ROW + DEPLOY_ROWS - 1; e >= DEPLOY_ROW; e--)
        if (sDeployList[e].flags & HOTSPOT_ACTIVE) {
            // The check mark goes first, since the click that follows would otherwise drop the
            // pick.
            SetFlag(e, HOTSPOT_CHECKED, false);
            gActiveButton = int16_t(e);
            ClickDeployListRow();
            break;
        }
    RebuildUnitGrid();
    RedrawMapObjects(false, true);
    RequestRedraw(true);
    return true;
}

// One click can mean several things, tried in this order: a jump on the strategic map,
// entrenchment editing, taking an own unit back, and placing the picked unit.
void HandleDeployMapClick() {
    if (HookAnimationRunning())
        return;
    if (gStrategicMap) {
        JumpOnStrategicMap();
        return;
    }
    int col, row;
    if (!ScreenToHex(gMouseX, gMouseY, &col, &row))
        return;
    Unit* picked = PickedUnit();
    int player, index;
    Unit* u = GetUnitAtHex(col, row, false, true, &player, &index) ? GetUnitPtr(player, index) : nullptr;
    if (u && InEditorModes() && gEntrenchEdit) {
        // No cap in the editor, but a byte must not wrap back to 0.
        if (u->entrenchment < 255)
            u->entrenchment++;
        // With a unit picked, an own unit is taken back only if it is on the shown layer.
        // Otherwise the click goes on to placing, so an aircraft can be put over a ground unit.
        HookShowUnitStatus(player, index);
    } else if (u && u->player == gCurrentPlayer && (!picked || OnShownLayer(u))) {
        TakeBack(u);
        return;
    }
    if (!picked)
        return;
    // The unit takes the facing last set with the turning keys.
    picked->facing = gPlaceFacing;
    // Classes below CLASS_FIGHTER are refused on ocean hexes before anything is prepared or
    // placed.
    if (GetUnitBaseClass(picked) < CLASS_FIGHTER && GetTerrainType(col, row) == TERRAIN_OCEAN)
        return;
    ReadyForPlacement(picked);
    // A refused placement leaves the unit in the list and still picked, so another hex can be
    // tried.
    if (!PlaceUnit(col, row, picked, false, true, false))
        return;
    // Remembered for the turning keys, and as the unit EndDeployment makes active.
    gLastPlacedUnit = picked->unitIx;
    RemoveFromPlaceTable(picked->unitIx);
    RebuildUnitGrid();
    RedrawMapObjects(false, true);
}

void OpenPurchaseFromDeploy() {
    // Closing first restores the map window and the main panel flags before the purchase screen
    // takes over.
    if (gDeploy.panelOpen)
        ToggleDeployPanel();
    SetGameMode(GAME_MODE_PURCHASE, true);
}

void ToggleDeployStrategicMap() {
    ToggleStrategicMap();
    // The grid button depends on the strategic map, so its state is worked out after the toggle.
    SetUsable(DEPLOY_GRID, !gStrategicMap);
    SetFlag(DEPLOY_STRATEGIC, HOTSPOT_CHECKED, gStrategicMap);
    SetFlag(DEPLOY_GRID, HOTSPOT_CHECKED, gHexGridOn);
    RedrawHotspot(DEPLOY_STRATEGIC);
    RedrawHotspot(DEPLOY_GRID);
}

void EndDeployment() {
    gDeployZoneRule = 0;
    if (gDeploy.panelOpen)
        ToggleDeployPanel();
    // Chosen before SetGameMode, which replaces the gGameMode it depends on.
    int next = gGameMode == GAME_MODE_EDITOR_DEPLOY     ? GAME_MODE_EDITOR_PLAYER_HEXES
               : gGameMode == GAME_MODE_HEX_EDIT_DEPLOY ? GAME_MODE_HEX_EDIT
                                                        : GAME_MODE_MAP;
    SetGameMode(next, true);
    // Spotting is worked out once the units stand in their final places: first around each of the
    // player's units on the map, then for both sides.
    if (gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS) {
        for (Unit& u : gUnitTable[gCurrentPlayer])
            if (u.status == UNIT_ON_MAP && u.equipment)
                SpotAround(GetSpottingRange(&u, false), u.col, u.row, u.side, 2, &u, u.level);
        SpotEnemyUnits(0);
        SpotEnemyUnits(1);
    }
    if (next == GAME_MODE_MAP) {
        // The unit placed last becomes the active one, and the shown layer and the move maps
        // follow it. If nothing was placed, the move maps are filled for the unit already
        // selected.
        if (Unit* placed = GetUnitPtr(gCurrentPlayer, gLastPlacedUnit)) {
            if (!SetUnitActive(gCurrentPlayer, gLastPlacedUnit, true, false))
                return;
            gAirLayer = placed->equipment && placed->equipment->moveMode == MOVE_MODE_AIR;
            FillMoveMaps(placed, 255, 255);
            RedrawMapObjects(false, true);
            ForceRedraw(0);
            UpdateMainButtons();
            RequestRedraw(true);
            return;
        }
        if (Unit* selected = GetUnitPtr(gCurrentPlayer, gSelectedUnit))
            FillMoveMaps(selected, 255, 255);
    }
    RedrawMapObjects(false, true);
    RequestRedraw(true);
}

// Picks the text by the entry's range, so the order of the tests matters: the card itself comes
// last in the table and is tested first, then experience, leader, and the two attachments.
static void ShowRowHelp(int entry, int row) {
    const Unit* u = RowUnit(row);
    const Hotspot& card = sDeployList[DEPLOY_ROW + row];
    char text[POPUP_TEXT_MAX + 1] = "";
    if (u && entry >= DEPLOY_ROW) {
        // A nameless unit gets a single space, because an empty text would hide the popup.
        snprintf(text, sizeof text, "%s", *GetUnitName(u) ? GetUnitName(u) : " ");
    } else if (u && entry < DEPLOY_LEADER) {
        FormatIntText(text, sizeof text, GetText(TEXT_GUI, GUI_EXPERIENCE_BASE + GetUnitGrade(u)), u->experience, 0);
    } else if (u && entry < DEPLOY_ATTACH1) {
        const Leader* l = GetUnitLeader(u);
        // A leader with two powers shows both, joined by a slash; with one, the power that is set
        // is shown.
        if (l && l->classPower && l->randomPower)
            snprintf(text, sizeof text, "%s/%s", GetText(TEXT_GUI, GUI_LEADER_POWER_BASE + l->classPower),
                     GetText(TEXT_GUI, GUI_LEADER_POWER_BASE + l->randomPower));
        else if (l)
            snprintf(text, sizeof text, "%s",
                     GetText(TEXT_GUI, GUI_LEADER_POWER_BASE + (l->classPower ? l->classPower : l->randomPower)));
    } else if (u) {
        int code = entry < DEPLOY_ATTACH2 ? u->attachment1 : u->attachment2;
        if (code)
            snprintf(text, sizeof text, "%s", GetText(TEXT_GUI, GUI_ATTACHMENT_NAME_BASE + code));
    }
    if (!(card.flags & HOTSPOT_ACTIVE) || !*text) {
        HidePopupText();
        return;
    }
    // Puts the text to the left of the card, level with its middle. For the first card and a text
    // 100 wide, x is 633 - 100 - 15 = 518 and y is 191 / 2 - 5 = 90.
    ShowPopupText(card.left - GetTextWidth(text) - 15, (card.top + card.bottom) / 2 - 5, 0, "%s", text);
}

// Compares the entry under the mouse with gHelpHotspot, the one handled last, and does its work
// only when they differ. What was drawn over the old entry is removed by redrawing it before the
// new one is marked.
static void DeployPanelHover() {
    int now = gActiveButton, before = gHelpHotspot;
    if (now == before || now < 0 || now >= DEPLOY_ENTRIES || gHotspotList != sDeployList)
        return;
    int row = RowOf(now), beforeRow = before >= 0 && before < DEPLOY_ENTRIES ? RowOf(before) : -1;
    if (before >= DEPLOY_NEXT_PLAYER && before <= DEPLOY_OK && (sDeployList[before].flags & HOTSPOT_ACTIVE))
        RedrawHotspot(before);
    // Moving between the help areas of one card keeps its mark; it is erased only when the mouse
    // leaves the row.
    if (beforeRow >= 0 && beforeRow != row)
        RedrawHotspot(DEPLOY_ROW + beforeRow);
    if (now >= DEPLOY_NEXT_PLAYER && now <= DEPLOY_OK) {
        if (sDeployList[now].flags & HOTSPOT_ACTIVE)
            DrawButtonHighlight();
        ShowHotspotHelp();
    } else if (row >= 0) {
        const Hotspot& card = sDeployList[DEPLOY_ROW + row];
        if (row != beforeRow)
            DrawShape(&gScreenTarget, &gInfoIconShapes, CARD_MARK_FRAME, card.left, card.top);
        CallSeam(gSeams.clearScreenBars);
        ShowRowHelp(now, row);
    } else {
        CallSeam(gSeams.clearScreenBars);
        ShowHotspotHelp();
    }
    // Stored last, because the steps above still need the previous entry.
    gHelpHotspot = int16_t(now);
}

// The map (or the strategic map) with the panel over its right edge.
static void DrawDeployScreen() {
    DrawMapBackdrop();
    if (gDeploy.panelOpen)
        DrawShape(&gScreenTarget, &gDeployShapes, 0, PANEL_X, PANEL_Y);
    // The map screen's frame: a full redraw clears the status bars (and ends, so the status boxes
    // clear their old text again), then the list.
    RefreshScreenFrame();
}

static void DeployAirLayerKey() {
    // The key does nothing while the panel is closed.
    if (gDeploy.panelOpen)
        AirLayerButton();
}

static void TurnLastPlacedUnit(int step) {
    Unit* u = GetUnitPtr(gCurrentPlayer, gLastPlacedUnit);
    if (!u)
        return;
    // Adding FACING_COUNT keeps the remainder from going negative: facing 0 turned by -1 becomes
    // FACING_COUNT - 1. The new value also applies to units placed later.
    gPlaceFacing = uint8_t((gPlaceFacing + step + FACING_COUNT) % FACING_COUNT);
    u->facing = gPlaceFacing;
    // The map object holds its own facing, so it has to be turned along with the unit.
    SetObjectFacing(u->mapObject, gPlaceFacing);
    HookRedrawMapObjects(false, true);
}

// The keyboard on the deployment screen: its buttons, and + and - turn the unit placed last.
static void DeployCommand(int command) {
    switch (command) {
    case CMD_PURCHASE:
        // The commands set gActiveButton as a mouse click would, so the code behind them sees the
        // matching button.
        gActiveButton = DEPLOY_PURCHASE;
        OpenPurchaseFromDeploy();
        break;
    case CMD_AIR_LAYER:
        gActiveButton = DEPLOY_AIR;
        DeployAirLayerKey();
        break;
    case CMD_STRATEGIC_MAP:
        gActiveButton = DEPLOY_STRATEGIC;
        ToggleDeployStrategicMap();
        break;
    case CMD_HEX_GRID:
        // The grid key is ignored over the strategic map, just as its button is inactive there.
        if (!gStrategicMap) {
            gActiveButton = DEPLOY_GRID;
            ToggleHexGrid();
        }
        break;
    case CMD_SCROLL_FASTER: TurnLastPlacedUnit(1); break;
    case CMD_SCROLL_SLOWER: TurnLastPlacedUnit(-1); break;
    }
}

void RegisterDeployScreens() {
    // All three modes share the set-up and drawing. Only GAME_MODE_DEPLOY is given EndDeployment
    // and the keyboard commands here.
    RegisterGameMode(GAME_MODE_DEPLOY, InitDeployScreen, DrawDeployScreen, EndDeployment, nullptr);
    RegisterGameMode(GAME_MODE_EDITOR_DEPLOY, InitDeployScreen, DrawDeployScreen, nullptr, nullptr);
    RegisterGameMode(GAME_MODE_HEX_EDIT_DEPLOY, InitDeployScreen, DrawDeployScreen, nullptr, nullptr);
    gModeTable[GAME_MODE_DEPLOY].command = DeployCommand;
    gHooks.selectDeployListRow = SelectDeployListRow;
    gHooks.refreshDeployListRows = RefreshDeployListRows;
    gHooks.setEntrenchEditButton = ShowEntrenchEdit;
    RegisterUnitPanel();
}
