// MapEditor.cpp -- painting the map record: terrain brush, roads, fill, labels, the picture, open and save
#include "editor/MapEditor.h"
#include "editor/EditorModes.h"
#include "engine/Dialog.h"
#include "engine/Draw.h"
#include "engine/FileDialog.h"
#include "engine/HotspotDraw.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/Modes.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "screens/MapScreen.h"
#include "platform/Diag.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/State.h"
#include "world/TextTables.h"
#include <cstdio>
#include <cstring>

// Edits the terrain and road bits in gMap and keeps the picture on gMapSurface in step with them.
// The brush in gMapEditor drives painting, filling and shading: PaintHexTerrain changes one hex
// and repairs just that spot, while RedrawMapEditorPicture builds everything again from the clean
// picture. The plain setters such as SetHexTerrain, LayRoadTo and FillMapWithBrush change only
// data, so their callers must see to the redraw. The dialogs choose brush and picture, and the
// file functions wrap loading and saving with messages.
MapEditorState gMapEditor;

// Tests against the current map's size, which may be smaller than the cell array.
static bool OnMap(int col, int row) { return col >= 0 && row >= 0 && col < gMap.width && row < gMap.height; }

void SetHexTerrain(int col, int row, int terrain) {
    if (OnMap(col, row) && terrain >= 0 && terrain < TERRAIN_COUNT)
        gMap.cells[row][col].terrain = uint16_t(terrain);
}

// One step of a road stroke. The first hex is only remembered; each following neighbour is joined
// to the one before. A hex that is not a neighbour joins nothing and starts a new stroke from
// there.
void LayRoadTo(int col, int row, bool erase) {
    if (!OnMap(col, row))
        return;
    int lc = gMapEditor.lastRoadHex[0], lr = gMapEditor.lastRoadHex[1];
    if (OnMap(lc, lr) && HexDistance(lc, lr, col, row) == 1) {
        // Each hex stores the road by its own direction to the other, so both ends must be written
        // or the road would exist from one side only.
        int there = GetHexDirection(lc, lr, col, row);
        int back = GetHexDirection(col, row, lc, lr);
        uint8_t& a = gMap.cells[lr][lc].roads;
        uint8_t& b = gMap.cells[row][col].roads;
        if (erase) {
            a = uint8_t(a & ~(1u << there));
            b = uint8_t(b & ~(1u << back));
        } else {
            // Direction d is bit d: roads 0x05 with direction 1 laid become 0x07, and erasing it
            // gives 0x05 again.
            a = uint8_t(a | 1u << there);
            b = uint8_t(b | 1u << back);
        }
    }
    gMapEditor.lastRoadHex[0] = int16_t(col);
    gMapEditor.lastRoadHex[1] = int16_t(row);
}

void FillMapWithBrush() {
    // Only terrain is written; the roads stay.
    for (int r = 0; r < gMap.height; r++)
        for (int c = 0; c < gMap.width; c++)
            gMap.cells[r][c].terrain = gMapEditor.brushTerrain;
}

void ClearAllRoads() {
    // Goes through the whole array and not just the current width and height, so no old road turns
    // up when a larger map is used later.
    for (auto& row : gMap.cells)
        for (TerrainCell& cell : row)
            cell.roads = 0;
}

bool HexMatchesBrush(int col, int row) {
    return OnMap(col, row) && gMap.cells[row][col].terrain == gMapEditor.brushTerrain;
}

void ShadeBrushTerrain() {
    // The brush's own terrain stays bright and all other hexes are darkened.
    for (int r = 0; r < gMap.height; r++)
        for (int c = 0; c < gMap.width; c++)
            if (!HexMatchesBrush(c, r))
                ShadeHex(c, r, SHADE_DARKEN);
}

static void DrawRoadsOf(int c, int r) {
    for (int d = 0; d < 8; d++) {
        // Directions 2 and 6 lead to no neighbour on this grid.
        if (d == 2 || d == 6 || !(gMap.cells[r][c].roads & (1u << d)))
            continue;
        // Copies, because GetAdjacentHex moves the coordinates it is given to the neighbour.
        int nc = c, nr = r;
        if (GetAdjacentHex(d, &nc, &nr))
            DrawSurfaceLine(gMapSurface, HexCentreX(c), HexCentreY(c, r), HexCentreX(nc), HexCentreY(nc, nr));
    }
}

// The hex's roads and the neighbours' ones to it: a line is drawn from its start, so both ends are drawn.
static void DrawRoadsMeeting(int c, int r) {
    DrawRoadsOf(c, r);
    for (int d = 0; d < 8; d++) {
        int nc = c, nr = r;
        // The order of the tests matters: GetAdjacentHex must have set nc and nr before the
        // neighbour's cell is read. The second line is drawn only where both hexes hold the road.
        if (d == 2 || d == 6 || !(gMap.cells[r][c].roads & (1u << d)) || !GetAdjacentHex(d, &nc, &nr) ||
            !(gMap.cells[nr][nc].roads & (1u << GetHexDirection(nc, nr, c, r))))
            continue;
        DrawSurfaceLine(gMapSurface, HexCentreX(nc), HexCentreY(nc, nr), HexCentreX(c), HexCentreY(c, r));
    }
}

static void DrawRoads() {
    // A road held at both ends is drawn twice, once from each hex, and DrawRoadsMeeting repeats
    // just that for a single hex.
    for (int r = 0; r < gMap.height; r++)
        for (int c = 0; c < gMap.width; c++)
            DrawRoadsOf(c, r);
}

// A label's band: centred 3 pixels above the hex centre and narrow enough to stay inside the hex, so
// putting the clean picture back there leaves the grid and the neighbours' shading alone.
static SurfaceRect LabelBand(int col, int row) {
    // With the hex centre at (100, 80) the band runs from 75 to 125 across and from 77 to 87 down.
    int x = HexCentreX(col), y = HexCentreY(col, row) - 3;
    return {x - 25, y, x + 25, y + 10};
}

// Uses the text colour in force, so callers select it first.
static void DrawLabel(int col, int row) {
    SurfaceRect band = LabelBand(col, row);
    DrawTextOnSurface(&band, 0, 0, gMapSurface, GetText(TEXT_MISC, TerrainNameEntry(gMap.cells[row][col].terrain)),
                      ALIGN_CENTRE);
}

static void DrawLabels() {
    SelectTextColor(COLOUR_LIGHT_GREEN);
    for (int r = 0; r < gMap.height; r++)
        for (int c = 0; c < gMap.width; c++)
            DrawLabel(c, r);
}

bool PaintHexTerrain(int col, int row) {
    // A hex that already has the brush's terrain reports no change, so dragging over it again
    // costs nothing.
    if (!OnMap(col, row) || gMap.cells[row][col].terrain == gMapEditor.brushTerrain)
        return false;
    SetHexTerrain(col, row, gMapEditor.brushTerrain);
    ShadeHex(col, row, SHADE_RESTORE); // it is of the brush's terrain now
    if (gMapEditor.showHexLabels && gMapSurface) {
        SurfaceRect band = LabelBand(col, row);
        // The old name must go before the new one is written, or the two would overlap. The clean
        // picture wipes the roads in the band as well, so they are drawn again next, and the label
        // comes last to lie on top.
        CleanObjectOnMap(band.left, band.top, band.right - band.left - 1, band.bottom - band.top - 1);
        DrawRoadsMeeting(col, row); // they cross the band at the centre
        SelectTextColor(COLOUR_LIGHT_GREEN);
        DrawLabel(col, row);
    }
    RequestRedraw(false);
    return true;
}

void RedrawMapEditorPicture() {
    // Without a loaded picture there is nothing to draw on.
    if (gCurrentMap < 0)
        return;
    // Each step draws over the one before, so the order counts: clean picture, grid, shading,
    // roads, labels. The old shading is cleared first, as the brush may have changed since.
    RestoreMap();
    ClearShadePlanes();
    if (gHexGridOn)
        DrawHexGrid(false);
    if (gGameMode == GAME_MODE_MAP_EDITOR)
        ShadeBrushTerrain();
    DrawRoads();
    if (gMapEditor.showHexLabels)
        DrawLabels();
    RequestRedraw(false);
}

// ---- the brush dialog: one button per terrain ----

static DialogControl sBrushControls[TERRAIN_COUNT + 2];

static void BrushProc(Dialog* d, const DialogEvent& e) {
    // The buttons are created with empty texts and get their terrain names here.
    if (e.kind == DLG_INIT) {
        for (int t = 0; t < TERRAIN_COUNT; t++)
            DlgSetText(d, BRUSH_DIALOG_FIRST + t, GetText(TEXT_MISC, t));
        return;
    }
    // A terrain button sets the brush at once and leaves the dialog open, so several can be tried
    // before it is closed.
    if (e.id >= BRUSH_DIALOG_FIRST && e.id < int(BRUSH_DIALOG_FIRST) + int(TERRAIN_COUNT))
        gMapEditor.brushTerrain = uint16_t(e.id - BRUSH_DIALOG_FIRST);
    else if (e.id == DLG_IDOK || e.id == DLG_IDCANCEL)
        DlgEnd(d, e.id);
}

bool ChooseBrushTerrain() {
    for (int t = 0; t < TERRAIN_COUNT; t++) {
        // Four buttons to a row: terrain 6 falls in column 2 of row 1, with its left edge at 406
        // and its top at 210.
        int col = t % 4, row = t / 4;
        sBrushControls[t] = {int16_t(BRUSH_DIALOG_FIRST + t),
                             DLG_BUTTON,
                             int16_t(170 + col * 118),
                             int16_t(180 + row * 30),
                             int16_t(280 + col * 118),
                             int16_t(204 + row * 30),
                             "",
                             0,
                             0,
                             0};
    }
    sBrushControls[TERRAIN_COUNT] = {DLG_IDOK, DLG_BUTTON, 300, 345, 390, 369, "OK", 0, DLGF_DEFAULT, 0};
    sBrushControls[TERRAIN_COUNT + 1] = {DLG_IDCANCEL, DLG_BUTTON, 410, 345, 500, 369, "Cancel", 0, DLGF_CANCEL, 0};
    static const DialogTemplate BRUSH = {117, "Brush", 155, 150, 645, 382, sBrushControls, TERRAIN_COUNT + 2};
    uint16_t before = gMapEditor.brushTerrain;
    RunDialog(&BRUSH, BrushProc, nullptr);
    // Tells whether the brush is another one than before, whichever button closed the dialog.
    return gMapEditor.brushTerrain != before;
}

// ---- the picture dialog ----

static void PictureProc(Dialog* d, const DialogEvent& e) {
    // Points to the caller's variable, which was handed to RunDialog; it is written only on OK.
    int* chosen = static_cast<int*>(DlgUser(d));
    if (e.kind == DLG_INIT) {
        // Rows are added in order from 0, so the selected row's index is the picture number
        // itself.
        for (int n = 0; n < MAP_PICTURES; n++) {
            char row[16];
            snprintf(row, sizeof row, "map %d", n);
            DlgAdd(d, PICTURE_COMBO, row);
        }
        DlgSetSel(d, PICTURE_COMBO, 0);
        return;
    }
    if (e.id == DLG_IDOK) {
        *chosen = DlgGetSel(d, PICTURE_COMBO);
        DlgEnd(d, DLG_IDOK);
    } else if (e.id == DLG_IDCANCEL) {
        DlgEnd(d, DLG_IDCANCEL);
    }
}

bool ChooseMapPicture() {
    static const DialogControl CONTROLS[] = {
        {0, DLG_LABEL, 270, 230, 530, 246, "Map picture", 0, 0, 0},
        {PICTURE_COMBO, DLG_COMBO, 270, 250, 530, 270, "", 0, 0, 0},
        {DLG_IDOK, DLG_BUTTON, 300, 320, 390, 344, "OK", 0, DLGF_DEFAULT, 0},
        {DLG_IDCANCEL, DLG_BUTTON, 410, 320, 500, 344, "Cancel", 0, DLGF_CANCEL, 0},
    };
    static const DialogTemplate PICTURE = {119, "Map picture", 250, 200, 550, 356, CONTROLS, 4};
    int chosen = -1;
    // Cancel keeps the picture: a new one would change the map's size under the painted cells.
    if (RunDialog(&PICTURE, PictureProc, &chosen) != DLG_IDOK || chosen < 0)
        return false;
    // Remembered so that the former picture can be loaded again if the chosen one fails.
    int before = gCurrentMap;
    gCurrentMap = -1; // the same number loads again from its pieces
    if (!LoadMapPicture(chosen)) {
        char text[96];
        snprintf(text, sizeof text, "The pieces of map picture %d are missing.", chosen);
        DialogMessageBox("Map picture", text, MSGBOX_OK);
        if (before >= 0)
            LoadMapPicture(before);
        return false;
    }
    // The number goes into the map record only after the picture has loaded, so a failure leaves
    // the record alone.
    gMap.picture = int16_t(chosen);
    // The new picture may be smaller, and the old scroll position could then lie beyond its edge.
    ClampMapScroll();
    RedrawMapEditorPicture();
    return true;
}

bool SaveMapWithChooser() {
    char path[FILE_DIALOG_PATH_SIZE];
    // Checked before the file chooser opens, so nobody picks a name for a map that cannot be saved
    // yet.
    if (gCurrentMap < 0) {
        DialogMessageBox("Save Map File", "Choose a map picture first.", MSGBOX_OK);
        return false;
    }
    if (!ChooseSaveFile(nullptr, path, FILE_KIND_MAP))
        return false;
    if (!SaveMapFile(path)) {
        DialogMessageBox("Save Map File", "The map could not be written.", MSGBOX_OK);
        return false;
    }
    TellFileDone("Save Map File", path, GetText(TEXT_GUI, FILE_SAVED_TEXT));
    return true;
}

bool OpenMapWithChooser() {
    char path[FILE_DIALOG_PATH_SIZE], name[FILE_DIALOG_PATH_SIZE];
    // LoadMapFile gets the bare file name and not the chosen path, so the folder part is cut off
    // here.
    if (!ChooseOpenFile(nullptr, path, FILE_KIND_MAP) || !GetFileNamePart(path, name))
        return false;
    if (!LoadMapFile(name, true)) {
        DialogMessageBox("Open Map File", "The map could not be loaded.", MSGBOX_OK);
        return false;
    }
    // The loaded cells bring their own terrain and roads, so shading, roads and labels are all
    // drawn anew.
    RedrawMapEditorPicture();
    return true;
}
