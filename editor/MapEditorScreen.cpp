// MapEditorScreen.cpp -- the map editor's screen: its toolbar, the painting under the held button, its keys
#include "editor/EditorModes.h"
#include "editor/MapEditor.h"
#include "engine/Dialog.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/Modes.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "screens/MapScreen.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/State.h"
#include "world/TextTables.h"

// Runs the map editor's screen from one hotspot list: fourteen toolbar entries and an entry for
// the map, with the engine calling back for clicks, hovering, messages and drawing.
// MapEditorWndProc sees each message first, tracks Shift and the left button, and passes what it
// doesn't handle to MainWndProc. A press reaches PressMapEditorButton, which switches on
// gActiveButton, or PaintAtPointer, which works on the hex under the mouse. Brush, mode and label
// choice live in gMapEditor and outlast a visit, so InitMapEditorScreen sets the toolbar's check
// marks from them again.
enum { GUI_QUIT_QUESTION = 578, GUI_LEAVE_MAP_EDITOR = 515 };

static void PressMapEditorButton();
static void PaintAtPointer();

// Edges are inclusive, so each button is 22 by 22 pixels with a new one every 30 rows: entry 13
// spans rows 421 to 442.
#define TOOL(i, flags, pic, help)                                                                                      \
    {                                                                                                                  \
        uint16_t(flags), 610, int16_t(31 + 30 * (i)), 631, int16_t(52 + 30 * (i)), int16_t(pic), int16_t(help), 0,     \
            nullptr, nullptr, PressMapEditorButton, nullptr, ShowHotspotHelp                                           \
    }
constexpr uint16_t ON = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE;
constexpr uint16_t OFF = HOTSPOT_VISIBLE | HOTSPOT_GREYED;

// The position in this list is the number PressMapEditorButton switches on, so entries can't be
// reordered without the MAP_TOOL names. The map's entry has PaintAtPointer both as its click and
// as its hover callback.
static Hotspot sMapEditorList[] = {
    TOOL(0, ON, 69, 127),
    TOOL(1, ON, 71, 128),
    TOOL(2, ON, 71, 129),
    TOOL(3, ON, 71, 130),
    TOOL(4, ON, 73, 131),
    TOOL(5, ON, 74, 132),
    TOOL(6, ON, 81, 133),
    TOOL(7, ON, 89, 134),
    TOOL(8, OFF, 76, -1),
    TOOL(9, OFF, 75, -1),
    TOOL(10, OFF, 83, -1),
    TOOL(11, OFF, 90, -1),
    TOOL(12, OFF, 86, -1),
    TOOL(13, ON, 77, 135),
    {HOTSPOT_ACTIVE, 0, 22, 799, 571, -1, -1, 0, nullptr, nullptr, PaintAtPointer, nullptr, PaintAtPointer},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// The extra element is the HOTSPOT_END mark. This checks the length only; two swapped entries
// would still compile.
static_assert(sizeof sMapEditorList / sizeof sMapEditorList[0] == MAP_TOOL_ENTRIES + 1, "one name per entry");

// Called on a full redraw only, so a change of mode or brush must end in RequestRedraw(true) to
// show here. Box 2 between these lines belongs to PaintAtPointer.
static void ShowModeTexts() {
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(1, "%s", gMapEditor.mode == MAP_EDIT_ROAD ? "MAP EDIT ROAD" : "MAP EDIT TERRAIN");
    PrintTextBox(3, "Current Terrain = %s", GetText(TEXT_MISC, TerrainNameEntry(gMapEditor.brushTerrain)));
}

// Clicks fire on the press, and every move with the button held paints on.
static void PaintAtPointer() {
    int col, row;
    // The map check guards the index into gMap.cells below.
    if (!ScreenToHex(gMouseX, gMouseY, &col, &row) || !IsHexOnMap(col, row))
        return;
    // Printed before the button test, so plain hovering names the hex too. While painting, it
    // shows the terrain the hex had before this stroke.
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(2, " %s (%d,%d)", GetText(TEXT_MISC, TerrainNameEntry(gMap.cells[row][col].terrain)), col, row);
    if (!gLeftButtonDown)
        return;
    if (gMapEditor.mode == MAP_EDIT_TERRAIN) {
        PaintHexTerrain(col, row);
        return;
    }
    // Copied first because LayRoadTo moves lastRoadHex to the new hex in every case.
    int before[2] = {gMapEditor.lastRoadHex[0], gMapEditor.lastRoadHex[1]};
    LayRoadTo(col, row, gMapEditor.shiftDown);
    // Many mouse moves fall within one hex; only a step to another one has something to draw.
    if (before[0] == col && before[1] == row)
        return;
    if (gMapEditor.shiftDown) {
        RedrawMapEditorPicture(); // a road taken away needs the picture under it back
    } else if (IsHexOnMap(before[0], before[1]) && HexDistance(before[0], before[1], col, row) == 1) {
        // A new road is drawn straight onto the map picture, without a full rebuild. With
        // lastRoadHex at (-1, -1) the first click draws nothing and just sets the start; a jump of
        // two or more hexes does the same.
        DrawSurfaceLine(gMapSurface, HexCentreX(before[0]), HexCentreY(before[0], before[1]), HexCentreX(col),
                        HexCentreY(col, row));
        RequestRedraw(false);
    }
}

static void LeaveMapEditor() { SetGameMode(GAME_MODE_EDITOR_MENU, true); }

static void PressMapEditorButton() {
    switch (gActiveButton) {
    case MAP_TOOL_BRUSH:
        ChooseBrushTerrain();
        RedrawMapEditorPicture();
        break;
    case MAP_TOOL_SAVE: SaveMapWithChooser(); break;
    case MAP_TOOL_OPEN: OpenMapWithChooser(); break;
    case MAP_TOOL_PICTURE: ChooseMapPicture(); break;
    case MAP_TOOL_LABELS:
        // The flag and the button's check mark are flipped together and must stay in step.
        gMapEditor.showHexLabels = !gMapEditor.showHexLabels;
        ToggleButtonChecked(MAP_TOOL_LABELS);
        RedrawMapEditorPicture();
        break;
    case MAP_TOOL_CLEAR_ROADS:
        if (DialogMessageBox("Clear roads", "Remove every road of the map?", MSGBOX_YES_NO) == DLG_IDYES) {
            ClearAllRoads();
            RedrawMapEditorPicture();
        }
        break;
    case MAP_TOOL_FILL:
        if (DialogMessageBox("Fill", "Paint the whole map with the brush?", MSGBOX_YES_NO) == DLG_IDYES) {
            FillMapWithBrush();
            RedrawMapEditorPicture();
        }
        break;
    case MAP_TOOL_ROADS:
        gMapEditor.mode = gMapEditor.mode == MAP_EDIT_ROAD ? MAP_EDIT_TERRAIN : MAP_EDIT_ROAD;
        ToggleButtonChecked(MAP_TOOL_ROADS);
        break;
    // Returns at once, so the button reset and redraw at the end don't run after the mode has
    // changed.
    case MAP_TOOL_LEAVE: LeaveMapEditor(); return;
    default: break;
    }
    gLeftButtonDown = 0; // a dialog took the release
    RequestRedraw(true);
}

static int32_t MapEditorWndProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (wParam == VK_SHIFT) {
            gMapEditor.shiftDown = message == WM_KEYDOWN;
            return 0;
        }
        if (message == WM_KEYDOWN && wParam == VK_F12) {
            if (AskYesNo(GetText(TEXT_GUI, GUI_QUIT_QUESTION), true))
                endgame(__LINE__, "MapEditor");
            RequestRedraw(true);
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
        gLeftButtonDown = 1;
        // The press is handed on as a button-up so that the click fires now. The real button-up
        // only clears the flag, so a click doesn't fire twice.
        scanbuttons(WM_LBUTTONUP, gMouseX, gMouseY);
        return 0;
    case WM_LBUTTONUP: gLeftButtonDown = 0; return 0;
    case WM_MOUSEMOVE:
        MainWndProc(message, wParam, lParam);
        // The held button paints on over the map, whatever entry the pointer came from.
        if (gLeftButtonDown && scanbuttons(SCAN_HIT_TEST, gMouseX, gMouseY) && gActiveButton == MAP_TOOL_MAP)
            PaintAtPointer();
        return 0;
    default: break;
    }
    return MainWndProc(message, wParam, lParam);
}

static void InitMapEditorScreen() {
    // The key or button may have been released while another screen had the messages; a stale flag
    // would erase roads or paint without a press.
    gMapEditor.shiftDown = 0;
    gLeftButtonDown = gRightButtonDown = 0;
    SetHotspotList(sMapEditorList);
    SetHelpHotspot(-1);
    // This call is a toggle, so it may run only when the grid is off.
    if (!gHexGridOn)
        ToggleHexGridNoButton();
    SetShadingHook(ShadeBrushTerrain);
    // The list is static and keeps its flags between visits, so both check marks are set or
    // cleared here to match gMapEditor.
    uint16_t& labels = sMapEditorList[MAP_TOOL_LABELS].flags;
    labels = uint16_t(gMapEditor.showHexLabels ? labels | HOTSPOT_CHECKED : labels & ~HOTSPOT_CHECKED);
    uint16_t& road = sMapEditorList[MAP_TOOL_ROADS].flags;
    road = uint16_t(gMapEditor.mode == MAP_EDIT_ROAD ? road | HOTSPOT_CHECKED : road & ~HOTSPOT_CHECKED);
    RedrawMapEditorPicture();
}

static void DrawMapEditorScreen() {
    // Read before the drawing calls, so nothing they do to the flag decides whether the texts are
    // printed. The texts come last and lie over the frame.
    bool full = gFullRedraw;
    DrawMapView(gMapScrollX, gMapScrollY, false);
    RefreshScreenFrame();
    if (full)
        ShowModeTexts();
}

void RegisterMapEditorScreen() {
    RegisterGameMode(GAME_MODE_MAP_EDITOR, InitMapEditorScreen, DrawMapEditorScreen, LeaveMapEditor, MapEditorWndProc);
}
