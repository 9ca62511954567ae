// HexFlags.cpp -- the hex-flag screen: supply, victory, owner and deployment-zone hexes of a chosen flag player
#include "editor/HexFlags.h"
#include "editor/EditorModes.h"
#include "editor/HexPaint.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/Modes.h"
#include "screens/MapScreen.h"
#include "screens/Mapclick.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/Place.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/Values.h"

// Paints supply, victory, owner and deployment marks for one chosen player and darkens the hexes
// that don't carry the chosen mark for that player. gHexFlags holds the player and the tool, and
// painting, shading and the button marks all read them. A click changes the hex's flags first and
// redraws the map just when they differ from before; a change of tool or player redraws it as
// well, because the shading depends on both. The screen also changes the fog, the grid, the
// shading hook and the deployment-zone rule, so its exits go through LeaveTo, which puts back what
// other screens rely on.
HexFlagsState gHexFlags;

// First frames of two runs of shapes: player slot 2 is drawn with frame 6 + 2 = 8.
enum { PLAYER_MARK_FRAME = 6, BUTTON_MARK_FRAME = 67 };

// 0 is no owner, otherwise the player slot + 1.
static int Owner(uint32_t f) { return int((f & HEX_OWNER_MASK) >> HEX_OWNER_SHIFT); }

// Each tool first decides whether the click clears the hex or marks it. The result is true when
// the flags changed, and cleared tells the caller that marks were taken away.
bool PaintHexFlag(int col, int row, bool* cleared) {
    *cleared = false;
    HexCell* cell = GetHexCellPtr(col, row);
    int fp = gHexFlags.player, side = GetPlayerSide(fp);
    if (!cell || col >= gMap.width || row >= gMap.height || fp >= MAX_PLAYERS)
        return false;
    uint32_t& f = cell->flags;
    uint32_t before = f;
    int owner = Owner(f);
    // Another player's hex: for slot 1, whose stored owner is 2, a hex with owner 1 counts but one
    // with owner 0 or 2 does not.
    bool others = owner != 0 && owner != fp + 1;
    uint32_t set = 0;
    switch (gHexFlags.tool) {
    // A second click takes the mark off again. On another player's hex the first click clears it
    // and the next one claims it.
    case FLAG_TOOL_SUPPLY:
        *cleared = (f & HEX_SUPPLY) || others;
        set = HEX_SUPPLY;
        break;
    case FLAG_TOOL_VICTORY:
        *cleared = (f & HEX_VICTORY) || others;
        set = HEX_VICTORY;
        break;
    // An owned hex is cleared whoever holds it, so changing its owner takes two clicks.
    case FLAG_TOOL_OWNER: *cleared = owner != 0; break;
    // A hex owned by the other side is cleared. Elsewhere the zone toggles: slot 2 writes zone 3
    // into an empty field, while an existing zone is removed, whichever player it belongs to.
    case FLAG_TOOL_DEPLOY:
        *cleared = owner != 0 && int((f & HEX_CURRENT_SIDE) ? 1 : 0) != side;
        if (!*cleared)
            f = (f & HEX_DEPLOY_MASK) ? f & ~HEX_DEPLOY_MASK : f | uint32_t(fp + 1) << HEX_DEPLOY_SHIFT;
        break;
    default: return false;
    }
    // Clearing takes the nation, owner and zone along with the mark, so no half-claimed hex
    // remains.
    if (*cleared)
        f &= ~(HEX_SUPPLY | HEX_OWNER_MASK | HEX_VICTORY | HEX_DEPLOY_MASK | HEX_NATION_MASK);
    else if (gHexFlags.tool != FLAG_TOOL_DEPLOY) {
        // Supply and victory hexes are claimed for the player as well as marked; for the owner
        // tool set is 0 and the claim is the whole change.
        ClaimHex(f, fp, side == 1, gScenarioHeader.players[fp].nations[0]);
        f |= set;
    }
    return f != before;
}

bool HexFlagShown(int col, int row) {
    const HexCell* cell = GetHexCellPtr(col, row);
    if (!cell)
        return false;
    int fp = gHexFlags.player;
    switch (gHexFlags.tool) {
    case FLAG_TOOL_SUPPLY: return IsSupplyHexFor(col, row, fp, true);
    // Compared by side, not by player, so a victory hex counts for each player of that side.
    case FLAG_TOOL_VICTORY: return GetVictoryHexSide(col, row) == GetPlayerSide(fp);
    case FLAG_TOOL_OWNER: return Owner(cell->flags) == fp + 1;
    case FLAG_TOOL_DEPLOY: return int((cell->flags & HEX_DEPLOY_MASK) >> HEX_DEPLOY_SHIFT) == fp + 1;
    // With no known tool each hex on the grid counts as shown and nothing is darkened.
    default: return true;
    }
}

static void ShadeHexFlags() {
    // Matching hexes are restored rather than skipped, so one darkened under the last tool or
    // player comes back.
    for (int r = 0; r < gMap.height && r < MAP_ROWS; r++)
        for (int c = 0; c < gMap.width && c < MAP_COLUMNS; c++)
            ShadeHex(c, r, HexFlagShown(c, r) ? SHADE_RESTORE : SHADE_DARKEN);
}

// Only the playing slots take turns: an unused slot between them is never painted.
int StepFlagPlayer(bool next) {
    // The last step, k = MAX_PLAYERS, lands on the current player again; if no slot plays, that
    // player is returned unchanged.
    for (int k = 1; k <= MAX_PLAYERS; k++) {
        // Going back adds MAX_PLAYERS - k instead of subtracting k, which keeps the sum from going
        // negative: with four slots, slot 0 tries (0 + 3) % 4 = 3 first.
        int p = (gHexFlags.player + (next ? k : MAX_PLAYERS - k)) % MAX_PLAYERS;
        if (IsPlayingSlot(p))
            return p;
    }
    return gHexFlags.player;
}

// ---- the screen ----

static void PressHexFlagButton();
static void ClickHexFlagMap();
static void HoverHexFlagMap();
static void DrawPlayerMark(int index);
static void DrawButtonMark(int index);

constexpr uint16_t ON = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE;
#define HF(flags, l, t, b, pic, help, after)                                                                           \
    {                                                                                                                  \
        uint16_t(flags), l, t, int16_t((l) + 24), b, pic, help, 0, nullptr, after, PressHexFlagButton, nullptr,        \
            ShowHotspotHelp                                                                                            \
    }
// A tool button 24 pixels high that has DrawButtonMark called after its picture is drawn.
#define HF_TOOL(t, pic, help) HF(ON | HOTSPOT_DRAW_AFTER, 610, t, int16_t((t) + 24), pic, help, DrawButtonMark)

// The order must match the HEX_FLAG numbers and the MARK table of DrawButtonMark, which are both
// indexed by entry.
static Hotspot sHexFlagList[] = {
    HF(ON, 613, 31, 41, 110, -1, nullptr),
    HF(ON, 613, 63, 76, 109, -1, nullptr),
    {HOTSPOT_VISIBLE | HOTSPOT_DRAW_AFTER, 608, 43, 635, 63, 40, -1, 0, nullptr, DrawPlayerMark, nullptr, nullptr,
     nullptr},
    HF_TOOL(85, 71, 251),
    HF_TOOL(118, 71, 252),
    HF_TOOL(151, 71, 253),
    HF_TOOL(184, 71, 254),
    HF(ON, 610, 217, 241, 81, 255, nullptr),
    HF_TOOL(250, 71, 256),
    HF(ON, 610, 283, 307, 75, 48, nullptr),
    HF(ON, 610, 316, 340, 78, 257, nullptr),
    HF_TOOL(349, 71, 258),
    HF_TOOL(382, 71, 259),
    HF(ON, 610, 415, 439, 83, 49, nullptr),
    {HOTSPOT_ACTIVE, 0, 22, 799, 571, -1, -1, 0, nullptr, nullptr, ClickHexFlagMap, nullptr, HoverHexFlagMap},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof sHexFlagList / sizeof sHexFlagList[0] == HEX_FLAG_ENTRIES + 1, "one name per entry");

static void DrawPlayerMark(int index) {
    DrawShape(&gScreenTarget, &gEditScenarioShapes, PLAYER_MARK_FRAME + gHexFlags.player, sHexFlagList[index].left + 10,
              sHexFlagList[index].top + 6);
}

// The buttons that share the plain picture carry a mark of what they do.
static void DrawButtonMark(int index) {
    // One value per list entry, -1 for a button without a mark: entry 8 holds 4 and so uses frame
    // 67 + 4 = 71.
    static const int8_t MARK[HEX_FLAG_ENTRIES] = {-1, -1, -1, 0, 1, 2, 3, -1, 4, -1, -1, 5, 6, -1, -1};
    const Hotspot& h = sHexFlagList[index];
    int w, hgt, frame = BUTTON_MARK_FRAME + MARK[index];
    // The + 1 is there because right and bottom belong to the button: from 610 to 634, a mark 15
    // wide starts at (610 + 634 + 1 - 15) / 2 = 615.
    if (MARK[index] >= 0 && GetShapeSize(&gEditScenarioShapes, frame, &w, &hgt))
        DrawShape(&gScreenTarget, &gEditScenarioShapes, frame, (h.left + h.right + 1 - w) / 2,
                  (h.top + h.bottom + 1 - hgt) / 2);
}

static void ShowTool() {
    // Tools count from 1 and their buttons stand in the same order, so tool 3 checks the third
    // button from HEX_FLAG_SUPPLY and unchecks the other three.
    for (int i = 0; i < 4; i++) {
        uint16_t& f = sHexFlagList[HEX_FLAG_SUPPLY + i].flags;
        f = uint16_t(gHexFlags.tool == i + 1 ? f | HOTSPOT_CHECKED : f & ~HOTSPOT_CHECKED);
    }
    uint16_t& s = sHexFlagList[HEX_FLAG_STRATEGIC].flags;
    s = uint16_t(gStrategicMap ? s | HOTSPOT_CHECKED : s & ~HOTSPOT_CHECKED);
    gDeployZoneRule = gHexFlags.tool == FLAG_TOOL_DEPLOY; // the zones show their players' flags
}

// Every other screen sees the map undarkened.
static void LeaveTo(int mode) {
    if (gStrategicMap)
        ToggleStrategicMap();
    SetShadingHook(UnshadeAllHook);
    UnshadeAllHexes();
    gDeployZoneRule = 0;
    SetGameMode(mode, true);
}

static void PressHexFlagButton() {
    int e = gActiveButton;
    switch (e) {
    case HEX_FLAG_NEXT_PLAYER:
    case HEX_FLAG_PREVIOUS_PLAYER:
        // The current player, the prestige, the mark and the shading all follow the player, so
        // they are brought up to date together.
        gHexFlags.player = uint8_t(StepFlagPlayer(e == HEX_FLAG_NEXT_PLAYER));
        gCurrentPlayer = gHexFlags.player;
        SetEditorPrestige(gHexFlags.player);
        RedrawHotspot(HEX_FLAG_PLAYER_MARK);
        RedrawHexFlags(true, true);
        break;
    case HEX_FLAG_PURCHASE: LeaveTo(GAME_MODE_EDITOR_PURCHASE); return;
    case HEX_FLAG_UNIT_LIST: LeaveTo(GAME_MODE_EDITOR_UNIT_LIST); return;
    case HEX_FLAG_DEPLOY: LeaveTo(GAME_MODE_EDITOR_DEPLOY); return;
    case HEX_FLAG_SCHEDULE: LeaveTo(GAME_MODE_EDITOR_PRESTIGE); return;
    case HEX_FLAG_CHOOSER:
        gFogOfWar = 1;
        LeaveTo(GAME_MODE_EDITOR_SCENARIO_LIST);
        return;
    case HEX_FLAG_MENU:
        gFogOfWar = 1;
        // Done before LeaveTo, so that the grid is put back with the strategic map already off;
        // LeaveTo then finds nothing to toggle.
        if (gStrategicMap)
            ToggleStrategicMap();
        // The grid goes back to how it was found on entry.
        if (gHexGridOn != gHexFlags.gridOnEntry)
            ToggleHexGridNoButton();
        gMenuReturnMode = GAME_MODE_EDITOR_HEX_FLAGS;
        LeaveTo(GAME_MODE_GAME_MENU);
        return;
    case HEX_FLAG_STRATEGIC:
        ToggleStrategicMap();
        ShowTool();
        // The hexes are redrawn just on the way back from the strategic map.
        if (!gStrategicMap)
            RedrawHexFlags(true, true);
        break;
    default:
        // The tool number is the button's distance from HEX_FLAG_SUPPLY plus 1; pressing the tool
        // already chosen skips the map redraw.
        if (e >= HEX_FLAG_SUPPLY && e <= HEX_FLAG_ZONE && gHexFlags.tool != e - HEX_FLAG_SUPPLY + 1) {
            gHexFlags.tool = uint8_t(e - HEX_FLAG_SUPPLY + 1);
            ShowTool();
            RedrawHexFlags(true, true);
        }
        break;
    }
    RequestRedraw(true);
}

static void ClickHexFlagMap() {
    // On the strategic map a click picks the place to scroll to and returns to the normal map; it
    // paints no hex.
    if (gStrategicMap) {
        ScrollToStrategicPoint(gMouseX, gMouseY);
        ToggleStrategicMap();
        ShowTool();
        RedrawHexFlags(true, true);
        RequestRedraw(true);
        return;
    }
    int col, row;
    bool cleared;
    // When marks were taken away the redraw starts from the clean map, otherwise the old flag
    // would stay in the picture.
    if (ScreenToHex(gMouseX, gMouseY, &col, &row) && PaintHexFlag(col, row, &cleared))
        RedrawHexFlags(cleared, true);
    ShowHoverStatus();
}

// A button's help goes when the pointer reaches the map.
static void HoverHexFlagMap() {
    ShowHotspotHelp();
    ShowHoverStatus();
}

static void InitHexFlagScreen() {
    gEditorActive = true;
    SetHotspotList(sHexFlagList);
    // Coming back from these two modes keeps the tool, player and noted grid state. Running on
    // would reset the tool and note a grid that this screen itself had switched on.
    if (gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_TEXT_ENTRY)
        return;
    gFogOfWar = 0;
    SetShadingHook(ShadeHexFlags);
    // The remembered player may no longer play, so the next playing slot takes over.
    if (!IsPlayingSlot(gHexFlags.player))
        gHexFlags.player = uint8_t(StepFlagPlayer(true));
    gCurrentPlayer = gHexFlags.player;
    SetEditorPrestige(gHexFlags.player);
    gHexFlags.tool = FLAG_TOOL_OWNER;
    ShowTool();
    // Noted before the grid is switched on below, or the menu exit could not restore it.
    gHexFlags.gridOnEntry = gHexGridOn;
    if (!gHexGridOn)
        ToggleHexGridNoButton();
    // Comes last, when the hook, player, tool and grid that decide the picture are all set.
    RedrawHexFlags(true, true);
}

static void DrawHexFlagScreen() {
    DrawMapBackdrop(); // the column stands over the map
    RefreshScreenFrame();
}

void RegisterHexFlagScreen() {
    RegisterGameMode(GAME_MODE_EDITOR_HEX_FLAGS, InitHexFlagScreen, DrawHexFlagScreen, nullptr, nullptr);
}
