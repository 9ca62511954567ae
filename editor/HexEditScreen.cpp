// HexEditScreen.cpp -- the hex-editing screen: the map under the hex brush, with the scenario toolbar
#include "editor/CreateArmy.h"
#include "editor/EditScenario.h"
#include "editor/EditorModes.h"
#include "editor/HexData.h"
#include "editor/HexDataDialog.h"
#include "editor/HexPaint.h"
#include "editor/MapEditor.h"
#include "editor/ScenarioProperties.h"
#include "engine/Dialog.h"
#include "engine/HotspotDraw.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/Modes.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "screens/MapScreen.h"
#include "screens/Mapclick.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/Place.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Values.h"

// Runs the hex-editing screen: a column of tool buttons beside a map on which a left click paints
// the brush and a right click opens the hex's dialog. One static hotspot list ties the parts
// together, its entry numbers being the tool numbers that the press handlers find in
// gActiveButton. Entering sets a shading hook that darkens the hexes, and leaving swaps it for one
// that unshades them; in both cases the hook must be set before the map is redrawn. Labels are
// painted onto the map itself, so taking them off means redrawing from the clean picture.
enum { GUI_QUIT_QUESTION = 578 };

static void PressHexEditButton();
static void RightClickHexEditButton();
static void ClickMap();
static void RightClickMap();

// One button of the column, 30 pixels below the one before: tool 2 spans 91 to 112 from top to
// bottom.
#define TOOL(i, flags, pic, help)                                                                                      \
    {                                                                                                                  \
        uint16_t(flags), 762, int16_t(31 + 30 * (i)), 787, int16_t(52 + 30 * (i)), int16_t(pic), int16_t(help), 0,     \
            nullptr, nullptr, PressHexEditButton, RightClickHexEditButton, ShowHotspotHelp                             \
    }
constexpr uint16_t ON = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE;
// Without HOTSPOT_ACTIVE the entry is drawn greyed and holds its place, so the numbers of the
// later tools don't shift.
constexpr uint16_t OFF = HOTSPOT_VISIBLE | HOTSPOT_GREYED;

// The order must match the HEX_TOOL numbers, which serve both as indices into this list and as the
// cases of PressHexEditButton.
static Hotspot sHexEditList[] = {
    TOOL(0, ON, 69, 120),
    TOOL(1, ON, 71, 121),
    TOOL(2, ON, 71, 136),
    TOOL(3, ON, 71, 123),
    TOOL(4, ON, 73, 124),
    TOOL(5, ON, 74, 125),
    TOOL(6, ON, 81, 126),
    TOOL(7, OFF, 89, -1),
    TOOL(8, OFF, 76, -1),
    TOOL(9, OFF, 75, -1),
    TOOL(10, OFF, 83, -1),
    TOOL(11, OFF, 90, -1),
    TOOL(12, OFF, 71, -1),
    TOOL(13, ON, 77, 135),
    {HOTSPOT_ACTIVE, 0, 22, 799, 571, -1, -1, 0, nullptr, nullptr, ClickMap, RightClickMap, ShowHoverStatus},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// The one extra entry is the HOTSPOT_END that closes the list.
static_assert(sizeof sHexEditList / sizeof sHexEditList[0] == HEX_TOOL_ENTRIES + 1, "one name per entry");

// The screen's shading: every hex dark, so the labelled ones stand out.
static void DarkenAllHexes() {
    // Bounded by the map in use and by the size of the stored grid, whichever is smaller.
    for (int r = 0; r < gMap.height && r < MAP_ROWS; r++)
        for (int c = 0; c < gMap.width && c < MAP_COLUMNS; c++)
            ShadeHex(c, r, SHADE_DARKEN);
}

static void ToggleDeploymentLabels() {
    gMapEditor.showHexLabels = !gMapEditor.showHexLabels;
    // The button's check mark mirrors showHexLabels and has to change with it.
    uint16_t& f = sHexEditList[HEX_TOOL_LABELS].flags;
    f = uint16_t(gMapEditor.showHexLabels ? f | HOTSPOT_CHECKED : f & ~HOTSPOT_CHECKED);
    if (gMapEditor.showHexLabels)
        DrawDeploymentLabels();
    else
        RedrawHexFlags(true, true); // the clean picture, the grid and the darkening again
}

static bool Ask(const char* title, const char* question) {
    bool yes = DialogMessageBox(title, question, MSGBOX_YES_NO) == DLG_IDYES;
    // Needed after either answer, since the box has covered part of the screen.
    RedrawAfterDialog();
    return yes;
}

static void ClearVictoryHexes() {
    // Covers the whole stored grid, including cells outside the current map size.
    for (auto& row : gScenarioHeader.hexes)
        for (HexCell& c : row)
            c.flags &= ~HEX_VICTORY;
    RedrawHexFlags(true, true);
}

static void ClearAllHexData() {
    // The brush's flags and brushSet are kept, so the next left click still paints those flags,
    // now without a name.
    ClearHexCells();
    gHexData.brush.name = 0; // its entry is gone with the others
    RedrawHexFlags(true, true);
}

// The loop counts down, so its last assignment is the lowest playing slot: with slots 1 and 3
// playing it ends on 1.
static void OpenEditorDeployment() {
    // The deployment starts with a playing slot: the current one, else the first.
    if (!IsPlayingSlot(gCurrentPlayer))
        for (int p = MAX_PLAYERS - 1; p >= 0; p--)
            if (IsPlayingSlot(p))
                gCurrentPlayer = int16_t(p);
    // Tested again because the loop finds nothing when no slot plays.
    if (IsPlayingSlot(gCurrentPlayer))
        EnterHexEditDeploy();
    else
        DialogMessageBox("Deployment", "No player slot plays yet: give a player a country first.", MSGBOX_OK);
}

static void LeaveHexEditScreen() {
    SetPlayerSlotsFromHeader();
    // Goes through the toggle so that the flag, the button's check mark and the labels on the map
    // go off together.
    if (gMapEditor.showHexLabels)
        ToggleDeploymentLabels();
    // The editor menu shows the map as it is, not darkened, and no sprite keeps a dark save-under.
    SetShadingHook(UnshadeAllHook);
    RedrawHexFlags(true, true);
    SetGameMode(GAME_MODE_EDITOR_MENU, true);
}

static void PressHexEditButton() {
    switch (gActiveButton) {
    case HEX_TOOL_PROPERTIES: OpenScenarioProperties(); break;
    case HEX_TOOL_SAVE: SaveEditedScenario(); break;
    case HEX_TOOL_LABELS: ToggleDeploymentLabels(); break;
    case HEX_TOOL_CREATE_ARMY: RunCreateArmyDialog(); break;
    case HEX_TOOL_DEPLOY: OpenEditorDeployment(); return;
    case HEX_TOOL_CLEAR_VICTORY:
        if (Ask("Clear victory hexes", "Clear the victory mark of every hex?"))
            ClearVictoryHexes();
        break;
    case HEX_TOOL_CLEAR_DATA:
        if (Ask("Clear hex data", "Clear the data and the names of every hex?"))
            ClearAllHexData();
        break;
    case HEX_TOOL_LEAVE: LeaveHexEditScreen(); return;
    default: break;
    }
    RequestRedraw(true);
}

// A stray right click must not lose the editing: the quit is asked first.
static void RightClickHexEditButton() {
    int e = gActiveButton;
    // A right click on the other tools does nothing.
    if (e == HEX_TOOL_PROPERTIES || (e >= HEX_TOOL_CREATE_ARMY && e <= HEX_TOOL_CLEAR_DATA)) {
        if (AskYesNo(GetText(TEXT_GUI, GUI_QUIT_QUESTION), true))
            endgame(__LINE__, "HexEditScreen");
        else
            RequestRedraw(true);
    }
}

static void ClickMap() {
    int col, row;
    // The pointer may be over the map area but outside the scenario's hexes; then just the status
    // is refreshed.
    if (ScreenToHex(gMouseX, gMouseY, &col, &row) && IsHexOnMap(col, row))
        PaintHexBrush(col, row);
    ShowHoverStatus();
}

// Unlike a left click, this opens the dialog even when the brush is set, so a hex can be inspected
// without being painted over.
static void RightClickMap() {
    int col, row;
    if (!ScreenToHex(gMouseX, gMouseY, &col, &row) || !IsHexOnMap(col, row))
        return;
    gHexData.editHex[0] = int16_t(col);
    gHexData.editHex[1] = int16_t(row);
    OpenHexDataDialog();
    // The clean redraw wipes the label that OpenHexDataDialog has drawn, so the label is drawn
    // once more after it.
    RedrawHexFlags(true, true);
    DrawHexLabel(col, row);
}

static void EnterHexEditScreen() {
    SetShadingHook(DarkenAllHexes);
    SetHotspotList(sHexEditList);
    SetHelpHotspot(-1);
    // The list is static and keeps its flags between visits, so the check mark is set afresh from
    // showHexLabels.
    uint16_t& f = sHexEditList[HEX_TOOL_LABELS].flags;
    f = uint16_t(gMapEditor.showHexLabels ? f | HOTSPOT_CHECKED : f & ~HOTSPOT_CHECKED);
    if (!gHexGridOn)
        ToggleHexGridNoButton();
    // The sprites come off first: what they saved under them was shaded for another screen.
    RedrawHexFlags(true, true);
}

static void DrawHexEditScreen() {
    DrawMapView(gMapScrollX, gMapScrollY, false);
    RefreshScreenFrame();
}

// The click handlers are not registered here; they are reached through the hotspot list set on
// entry.
void RegisterHexEditScreen() {
    RegisterGameMode(GAME_MODE_HEX_EDIT, EnterHexEditScreen, DrawHexEditScreen, nullptr, nullptr);
}
