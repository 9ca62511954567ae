// Mapdraw.h -- the map picture and its two layers, the map window, scrolling, hex flags and the strategic map
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

struct Surface;

constexpr int MAP_PIECE_WIDTH = 640;
constexpr int MAP_PIECE_HEIGHT = 480;
constexpr int MAP_PIECE_COLUMNS = 3;
constexpr int MAP_PIECE_ROWS = 4;
constexpr int MAP_WIDTH_MARGIN = 40;

extern int32_t gStrategicMapRect[4]; // left, top, right, bottom of the scaled picture on screen
extern uint8_t gGridBeforeStrategic;
extern uint8_t gHideUnits;
extern uint8_t gBridgeStanding[44]; // which bridges of the current picture stand
extern uint32_t gMapPieceReads;     // pieces read from files since start-up (tests count loads)

// "map0NCR.s16" for numbers up to 9, "mapNCR.s16" above; false when out is too small.
// Inline so the data tools name the pieces they draw without the engine.
inline bool MapPieceName(int number, int col, int row, char* out, int size) {
    char name[48];
    int n = number <= 9 ? snprintf(name, sizeof name, "map0%i%i%i.s16", number, col, row)
                        : snprintf(name, sizeof name, "map%i%i%i.s16", number, col, row);
    if (n <= 0 || n >= size || n >= int(sizeof name))
        return false;
    memcpy(out, name, size_t(n) + 1);
    return true;
}
// Reads the pieces into the work map, then copies it to the clean map. The same number as
// the loaded one only restores the clean picture. False (black map, size 0) when piece (0,0) is missing.
bool LoadMapPicture(int number);
void RestoreMap();
void CopyMapToBack();
// Copies an inclusive rectangle from the clean map onto the work map, clipped to the picture.
void CleanObjectOnMap(int x, int y, int width, int height);

// Keeps the scroll inside 0..picture size - window size - 1 (0 when the picture is smaller).
void ClampMapScroll();
void SetMapWindow(int left, int top, int right, int bottom, bool redraw);
void DrawMapView(int scrollX, int scrollY, bool redrawHotspots);
// Mode 1's draw routine: the map view at the current scroll.
void DrawMapBackdrop();
void CentreViewOnPoint(int x, int y);
void CentreViewOnHex(int col, int row);

void DrawHexFlag(int col, int row);
void EraseHexFlag(int col, int row);
void DrawEditorHexMarks(int col, int row);
void DrawAllHexFlags();
void DrawMapMarkers();

void DrawStrategicMap();
void ToggleStrategicMap();
// A one-pixel line of colour 0 (end point excluded); false without a surface.
// Fills the world hooks and engine seams of the map drawing, the cursor and the animations; clears the objects.
void InstallMapDrawing();
bool DrawSurfaceLine(Surface* surface, int x1, int y1, int x2, int y2);
