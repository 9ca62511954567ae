// HexPaint.cpp -- the player-hex screen: victory, flag, supply and trigger hexes of one player, entrenchment
#include "editor/HexPaint.h"
#include "editor/EditorBar.h"
#include "editor/EditorModes.h"
#include "editor/EditScenario.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Modes.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "screens/MapScreen.h"
#include "screens/Mapclick.h"
#include "screens/Unitpanel.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Values.h"

// Runs the editor screen on which one player's hexes are marked and units are entrenched. Clicks
// on buttons reach ClickHexEntry, which picks the tool, the country or the next mode; clicks on
// the map reach ClickMap, which turns the mouse position into a hex and hands it to
// PaintPlayerHex. That edits the cell's flag word or the unit and reports whether anything
// changed, and RedrawHexFlags then rebuilds the picture. The handlers share gHexPaint and
// gCurrentPlayer, and InitPlayerEditorScreen must settle the player first, since prestige, bar and
// Next button are worked out from it.
HexPaintState gHexPaint;

enum { GROUND_CLASSES = 10, ENTRENCH_MAX = 5 };

// Terrain on which the victory and supply tools do not start ownership. The test applies only to a
// hex without an owner; one that already has an owner can still be marked.
static bool NeverClaimed(int t) {
    return t == TERRAIN_OCEAN || t == TERRAIN_ESCARPMENT || t == TERRAIN_IMPASSABLE_RIVER || t == TERRAIN_LAKE;
}
// On these terrains a hex stays owned when its last mark is removed, and they are the only unowned
// ones the flag tool claims.
static bool KeepsOwner(int t) { return t == TERRAIN_CITY || t == TERRAIN_AIRFIELD || t == TERRAIN_PORT; }

// The owner is stored as p + 1, so 0 in the field means nobody and player 0 is stored as 1. The
// old owner, side and nation bits are cleared first because the new ones are ORed in; victory,
// supply and trigger bits stay as they are.
void ClaimHex(uint32_t& f, int p, int side, int nation) {
    f &= ~(HEX_OWNER_MASK | HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE | HEX_NATION_MASK);
    f |= uint32_t(p + 1) << HEX_OWNER_SHIFT | uint32_t(nation & HEX_NATION_MASK);
    if (side)
        f |= HEX_CURRENT_SIDE | HEX_ORIGINAL_SIDE;
}
// Takes the owner, the nation and the reaction and trigger bits of both sides off the hex. Victory
// and supply bits are not touched, so callers release a hex only when neither is set.
static void Release(uint32_t& f) {
    f &= ~(HEX_OWNER_MASK | HEX_NATION_MASK | HEX_REACTION_SIDE0 | HEX_REACTION_SIDE1 | HEX_TRIGGER_SIDE0 |
           HEX_TRIGGER_SIDE1);
}

// Victory and supply tools: the same rule with the two bits exchanged.
static void PaintMark(uint32_t& f, uint32_t mark, uint32_t other, int p, int side, int nation, int t) {
    // The stored owner less one: 0 becomes -1 for an unowned hex, 3 becomes player 2.
    int owner = int((f & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT) - 1;
    if (owner < 0 && NeverClaimed(t))
        return;
    if (owner != p) {
        // Taking a hex from another player, or from nobody, also drops the other mark, so the new
        // owner starts with just the one painted.
        ClaimHex(f, p, side, nation);
        f = (f & ~other) | mark;
    } else if (!(f & mark)) {
        // The player's own hex gains the mark beside the other one and takes the nation now
        // chosen.
        f = (f & ~HEX_NATION_MASK) | mark | uint32_t(nation & HEX_NATION_MASK);
    } else {
        f &= ~mark;
        // Example for an own clear hex with both marks: the victory tool removes victory and
        // supply keeps the hex owned; the supply tool then removes the last mark and the hex is
        // released. A city would stay owned.
        if (!(f & other) && !KeepsOwner(t))
            Release(f);
    }
}

bool PaintPlayerHex(int col, int row) {
    // The edges are refused before the cell is fetched. On a map 40 wide and 30 high, columns 1 to
    // 38 and rows 1 to 27 can be painted.
    int p = gCurrentPlayer;
    if (p < 0 || p >= MAX_PLAYERS || gHexPaint.tool == PAINT_NONE || col < 1 || row < 1 || col > gMap.width - 2 ||
        row > gMap.height - 3)
        return false;
    HexCell* cell = GetHexCellPtr(col, row);
    if (!cell)
        return false;
    uint32_t& f = cell->flags;
    // Kept so that the flag tools can report a change by comparison: a click that ends with the
    // same bits returns false and costs no redraw.
    uint32_t before = f;
    int side = gPlayerTable[p].side ? 1 : 0;
    int slot = gHexPaint.countrySlot;
    // A slot outside the player's nations falls back to the first one, so the array is never read
    // out of range.
    int nation = gScenarioHeader.players[p].nations[slot >= 0 && slot < NATIONS_PER_PLAYER ? slot : 0];
    int t = gMap.cells[row][col].terrain;
    int owner = int((f & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT) - 1;
    switch (gHexPaint.tool) {
    case PAINT_VICTORY: PaintMark(f, HEX_VICTORY, HEX_SUPPLY, p, side, nation, t); break;
    case PAINT_SUPPLY: PaintMark(f, HEX_SUPPLY, HEX_VICTORY, p, side, nation, t); break;
    case PAINT_FLAG:
        if (owner < 0) {
            if (KeepsOwner(t))
                ClaimHex(f, p, side, nation);
        } else if (owner == p && int(f & HEX_NATION_MASK) == nation) {
            // A second click with the same nation gives the hex up, but not while it carries a
            // victory or supply mark, which needs an owner. That click changes nothing.
            if (!(f & (HEX_VICTORY | HEX_SUPPLY)))
                Release(f);
        } else {
            // Another player's hex changes hands, and an own hex under another nation changes
            // flag; both keep their victory and supply marks.
            ClaimHex(f, p, side, nation);
        }
        break;
    case PAINT_ENTRENCH: {
        int player, ix;
        if (!GetUnitAtHex(col, row, false, true, &player, &ix))
            return false;
        Unit* u = GetUnitPtr(player, ix);
        // Only the first GROUND_CLASSES equipment classes, 0 to 9, can be entrenched.
        if (!u || !u->equipment || u->equipment->equipClass >= GROUND_CLASSES)
            return false;
        // Each click adds one level and wraps after the top: 4 gives 5, 5 gives 0. The unit
        // changes and not the flags, so this case returns true itself instead of relying on the
        // comparison at the end.
        u->entrenchment = uint8_t(u->entrenchment >= ENTRENCH_MAX ? 0 : u->entrenchment + 1);
        return true;
    }
    case PAINT_TRIGGER: {
        // The trigger belongs to the player's side, so two players of one side toggle the same
        // bit. It can be removed from any hex but set only on an owned one.
        uint32_t bit = side ? HEX_TRIGGER_SIDE1 : HEX_TRIGGER_SIDE0;
        if (f & bit)
            f &= ~bit;
        else if (owner >= 0)
            f |= bit;
        break;
    }
    default: return false;
    }
    return f != before;
}

void SetEditorPrestige(int p) {
    if (p < 0 || p >= MAX_PLAYERS)
        return;
    // Worked out in 32 bits and then clamped, because the table holds 16: a start of 500 with
    // units worth 620 gives -120, stored as 0 and not as a huge wrapped number.
    int32_t prestige = gScenarioHeader.players[p].startPrestige - SumUnitValues(p, 2);
    gPrestige[p] = uint16_t(prestige < 0 ? 0 : prestige > 65535 ? 65535 : prestige);
}

int NextEditorMode() {
    // Only the slot right after the current one is looked at; when it is not playing, the answer
    // is the save screen.
    int next = gCurrentPlayer + 1;
    return gCurrentPlayer >= 3 || next >= MAX_PLAYERS || !gPlayerTable[next].playing ? GAME_MODE_SAVE_SCENARIO
                                                                                     : GAME_MODE_EDITOR_PLAYER_HEXES;
}

// ---- the screen ----

static void ClickHexEntry();
static void ClickMap();
static void RightClickMap();
static void HoverMap();
static void DrawFlagTool(int index);

#define HP(flags, l, t, r, b, pic, help, after, click, right, hover)                                                   \
    { uint16_t(flags), l, t, r, b, pic, help, 0, nullptr, after, click, right, hover }
#define HP_BUTTON(l, t, r, b, pic, help)                                                                               \
    HP(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, l, t, r, b, pic, help, nullptr, ClickHexEntry, nullptr, ShowHotspotHelp)

// The order must match HexPaintEntry, since handlers and drawing find entries by index. Inserting
// or moving a row means changing the enum with it.
static Hotspot sHexPaintList[] = {
    EDITOR_BAR,
    HP_BUTTON(762, 74, 778, 82, 109, 199),
    HP_BUTTON(762, 32, 778, 40, 110, 198),
    HP_BUTTON(762, 93, 787, 118, 178, 530),
    HP(HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER, 754, 44, 788, 70, 167, 366, DrawFlagTool, ClickHexEntry,
       nullptr, ShowHotspotHelp),
    HP_BUTTON(762, 129, 787, 154, 73, 531),
    HP_BUTTON(762, 165, 787, 190, 114, 137),
    HP_BUTTON(762, 201, 787, 226, 179, 532),
    HP_BUTTON(762, 273, 787, 298, 76, 47),
    HP_BUTTON(762, 309, 787, 334, 75, 48),
    HP_BUTTON(762, 382, 787, 407, 120, 534),
    HP_BUTTON(762, 417, 787, 442, 81, 45),
    HP_BUTTON(762, 453, 787, 478, 78, 243),
    HP_BUTTON(762, 527, 787, 552, 98, 535),
    HP_BUTTON(762, 490, 787, 515, 167, 517), // before the map, which takes every click it covers
    HP(HOTSPOT_ACTIVE, 0, 22, 799, 571, -1, -1, nullptr, ClickMap, RightClickMap, HoverMap),
    HP(HOTSPOT_GREYED, 0, 0, 799, 599, -1, -1, nullptr, nullptr, nullptr, nullptr),
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// The extra one is the HOTSPOT_END row, which has no name in the enum.
static_assert(sizeof sHexPaintList / sizeof sHexPaintList[0] == HEX_PAINT_ENTRIES + 1, "one name per entry");

static void DrawFlagTool(int index) {
    int p = gCurrentPlayer;
    int nation = p >= 0 && p < MAX_PLAYERS ? gScenarioHeader.players[p].nations[gHexPaint.countrySlot] : 0;
    // Nations count from 1 and flag shapes from 0; nation 0 means none and draws nothing.
    if (nation > 0)
        DrawShape(&gScreenTarget, &gFlagShapes, nation - 1, sHexPaintList[index].left + 6,
                  sHexPaintList[index].top + 6);
}

void RedrawHexFlags(bool erase, bool shade) {
    RestoreObjectBackgrounds(); // the sprites off first, so no save-under keeps an old flag
    if (erase) {
        RestoreMap();
        ClearShadePlanes(); // the clean picture carries no shading
        if (gHexGridOn)
            DrawHexGrid(false);
        DrawMapMarkers();
    }
    // Flags go on after the grid and markers, and the map objects are put back last, so the units
    // lie over the flags.
    DrawAllHexFlags();
    HookRedrawMapObjects(true, shade);
    RequestRedraw(false);
}

static void ShowTools() {
    // Entry HEX_PAINT_VICTORY + i stands for tool i + 1, as tool 0 is PAINT_NONE. With
    // PAINT_SUPPLY, which is 3, only i = 2 is checked; with PAINT_NONE none is.
    for (int i = 0; i < 5; i++) {
        uint16_t& f = sHexPaintList[HEX_PAINT_VICTORY + i].flags;
        f = uint16_t(gHexPaint.tool == i + 1 ? f | HOTSPOT_CHECKED : f & ~HOTSPOT_CHECKED);
    }
}

// Cases that may change the mode return at once; the others fall out to the full redraw at the
// end.
static void ClickHexEntry() {
    int e = gActiveButton, p = gCurrentPlayer;
    const uint8_t* nations = p >= 0 && p < MAX_PLAYERS ? gScenarioHeader.players[p].nations : nullptr;
    switch (e) {
    case HEX_PAINT_NEXT_COUNTRY: {
        // A zero nation ends the player's list: with nations 7, 9, 0 the slot goes 0, 1, 0.
        int next = gHexPaint.countrySlot + 1;
        gHexPaint.countrySlot = int8_t(next >= NATIONS_PER_PLAYER || !nations || !nations[next] ? 0 : next);
        break;
    }
    case HEX_PAINT_PREVIOUS_COUNTRY:
        if (--gHexPaint.countrySlot < 0) {
            gHexPaint.countrySlot = 0;
            // Stepping back from the first slot searches from the end for the last filled one. If
            // there is none past slot 0, the slot stays 0.
            for (int s = NATIONS_PER_PLAYER - 1; s > 0 && nations; s--)
                if (nations[s]) {
                    gHexPaint.countrySlot = int8_t(s);
                    break;
                }
        }
        break;
    case HEX_PAINT_AIR:
        gAirLayer = !gAirLayer;
        ToggleButtonChecked(HEX_PAINT_AIR);
        HookRedrawMapObjects(false, false);
        break;
    case HEX_PAINT_STRATEGIC:
        ToggleStrategicMap();
        ToggleButtonChecked(HEX_PAINT_STRATEGIC);
        break;
    case HEX_PAINT_FORCES: SetGameMode(GAME_MODE_EDITOR_FORCE_LIST, true); return;
    case HEX_PAINT_PURCHASE: SetGameMode(GAME_MODE_EDITOR_PURCHASE, true); return;
    case HEX_PAINT_DEPLOY: SetGameMode(GAME_MODE_EDITOR_DEPLOY, true); return;
    case HEX_PAINT_HEX_FLAGS: SetGameMode(GAME_MODE_EDITOR_HEX_FLAGS, true); return;
    case HEX_PAINT_NEXT:
        if (NextEditorMode() == GAME_MODE_EDITOR_PLAYER_HEXES) {
            gCurrentPlayer++;
            // A nonzero code is the number of the text that tells what the scenario lacks, and the
            // screen stays open.
            ReenterGameMode(); // the next player's prestige, bar and buttons
        } else if (int code = ValidateScenario()) {
            ShowMessage(GetText(TEXT_GUI, code));
        } else {
            if (gStrategicMap)
                ToggleStrategicMap();
            SetGameMode(GAME_MODE_SAVE_SCENARIO, true);
        }
        return;
    default:
        if (e >= HEX_PAINT_VICTORY && e <= HEX_PAINT_TRIGGER) {
            int tool = e - HEX_PAINT_VICTORY + 1;
            // Clicking the tool already in hand puts it down.
            gHexPaint.tool = uint8_t(gHexPaint.tool == tool ? PAINT_NONE : tool);
            ShowTools();
        }
        break;
    }
    RequestRedraw(true);
}

static void ClickMap() {
    if (gStrategicMap) {
        ScrollToStrategicPoint(gMouseX, gMouseY);
        ToggleStrategicMap();
        // The map was closed by a click on itself and not on its button, so the button's check
        // mark is taken off here.
        sHexPaintList[HEX_PAINT_STRATEGIC].flags &= ~HOTSPOT_CHECKED;
        RequestRedraw(true);
        return;
    }
    int col, row;
    // Drawn with erase, because a flag just removed can only vanish by putting the clean picture
    // back.
    if (ScreenToHex(gMouseX, gMouseY, &col, &row) && PaintPlayerHex(col, row))
        RedrawHexFlags(true);
    ShowHoverStatus();
}

static void RightClickMap() {
    if (gStrategicMap) {
        ClickMap();
        return;
    }
    int col, row, player, ix;
    if (ScreenToHex(gMouseX, gMouseY, &col, &row) && GetUnitAtHex(col, row, false, true, &player, &ix))
        OpenUnitPanel(GetUnitPtr(player, ix));
    else
        ShowHoverStatus();
}

static void HoverMap() { ShowHoverStatus(); }

// D opens the placement of the players' units.
static void PlayerHexesCommand(int command) {
    if (command == CMD_DEPLOY)
        SetGameMode(GAME_MODE_EDITOR_DEPLOY, true);
}

static void InitPlayerEditorScreen() {
    gEditorActive = true;
    SetHotspotList(sHexPaintList);
    SetEditorHighlights(nullptr, 0);
    // Coming back from a wait or a text entry resumes the visit: the player, the country slot and
    // the picture stay as they were.
    if (gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_TEXT_ENTRY)
        return;
    if (gCurrentPlayer < 0 || gCurrentPlayer >= MAX_PLAYERS)
        gCurrentPlayer = 0;
    gHexPaint.countrySlot = 0;
    SetEditorPrestige(gCurrentPlayer);
    gFogOfWar = 0;
    RefreshEditorBar(sHexPaintList);
    SetListButtonActive(sHexPaintList, BAR_MAP, false);
    bool toSave = NextEditorMode() == GAME_MODE_SAVE_SCENARIO;
    // Read after RefreshEditorBar, which sets up the bar in this list. The index is in range
    // because toSave is false only when the next slot exists.
    bool nextSlotOn = !toSave && (sHexPaintList[BAR_HEXES_1 + gCurrentPlayer + 1].flags & HOTSPOT_ACTIVE);
    SetListButtonActive(sHexPaintList, HEX_PAINT_NEXT, toSave || nextSlotOn);
    ShowTools();
    if (gStrategicMap)
        ToggleStrategicMap();
    if (!gHexGridOn)
        ToggleHexGridNoButton();
    SetShadingHook(UnshadeAllHook);
    RedrawHexFlags(true);
}

static void DrawPlayerEditorScreen() {
    DrawMapBackdrop();
    RefreshScreenFrame();
}

void RegisterHexPainting() {
    RegisterGameMode(GAME_MODE_EDITOR_PLAYER_HEXES, InitPlayerEditorScreen, DrawPlayerEditorScreen, LeaveEditor,
                     nullptr);
    // The command handler is not among the arguments of RegisterGameMode, so it is put into the
    // mode table directly.
    gModeTable[GAME_MODE_EDITOR_PLAYER_HEXES].command = PlayerHexesCommand;
}
