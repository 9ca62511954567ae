// Hex.h -- hex directions, distances, pixel positions, hex shading and the hex grid
#pragma once
#include <cstdint>

// Directions 0..7; 2 and 6 step along the same row and are no extra neighbours.
enum : int {
    DIR_N = 0,
    DIR_NE = 1,
    DIR_RIGHT = 2,
    DIR_SE = 3,
    DIR_S = 4,
    DIR_SW = 5,
    DIR_LEFT = 6,
    DIR_NW = 7,
    DIR_COUNT = 8,
};

// The six neighbour directions, (d & 3) != 2, in walking order.
constexpr int HEX_NEIGHBOUR_DIRS[6] = {DIR_N, DIR_NE, DIR_SE, DIR_S, DIR_SW, DIR_NW};

// Column and row step of each direction: [column & 1][direction] = {dcol, drow}.
extern const int8_t HEX_STEP[2][DIR_COUNT][2];

constexpr int HEX_COLUMN_PITCH = 45;
constexpr int HEX_WIDTH = 60;
constexpr int HEX_HEIGHT = 50;
constexpr int MAP_PICTURE_SIZE = 1920; // the map picture is at most this many pixels each way

struct HexSegment {
    int8_t x1, y1, x2, y2;
};
struct HexSpan {
    int8_t first, last; // interior pixels of one hex row, both inclusive
};

// The hex outline relative to its top-left corner; segments 0, 1, 2 are the N, NE and SE edges.
extern const HexSegment HEX_OUTLINE[6];
// Interior of each of the 50 pixel rows of a hex.
extern const HexSpan HEX_SPANS[HEX_HEIGHT];

// Bit n names direction n when GetHexDirection's line runs between two directions.
extern uint8_t gDirectionPair;

// Steps one hex; false when the step leaves gMap (col and row are then not to be used).
bool GetAdjacentHex(int dir, int* col, int* row);
// Direction 0..7 from the first hex toward the second; sets gDirectionPair. Same hex: 0.
int GetHexDirection(int col1, int row1, int col2, int row2);
// Inline: the computer's kept move maps ask it for every hex near a reached one.
inline int HexDistance(int col1, int row1, int col2, int row2) {
    int dx = col2 > col1 ? col2 - col1 : col1 - col2;
    int dy2 = (2 * row2 + (col2 & 1)) - (2 * row1 + (col1 & 1));
    dy2 = dy2 < 0 ? -dy2 : dy2;
    return dy2 < dx ? dx : dx + (dy2 - dx) / 2;
}
// max(|dcol|, |drow|) + min / 2: a cheap estimate for planning.
uint8_t ApproxHexDistance(int col1, int row1, int col2, int row2);

int HexCentreX(int col);
int HexCentreY(int col, int row);
void HexToMapPixel(int col, int row, int* x, int* y);
// The hex whose centre is nearest; false when the column or row is negative (no upper bound).
bool MapPixelToHex(int x, int y, int* col, int* row);
// false outside the map window; otherwise the hex under the scrolled map pixel.
bool ScreenToHex(int screenX, int screenY, int* col, int* row);

// The hex-grid option, saved in the settings file.
extern bool gHexGridOn;

enum : int {
    SHADE_DARKEN = 0,
    SHADE_RESTORE = 1,
};

// One bit per map-picture pixel and colour channel: the pixel's channel is darkened.
constexpr int SHADE_PLANE_BYTES = MAP_PICTURE_SIZE * MAP_PICTURE_SIZE / 8;
extern uint8_t gShadePlanes[3][SHADE_PLANE_BYTES];

// Darkens (SHADE_DARKEN) or restores (SHADE_RESTORE) a hex of gMapPicture; restoring undoes
// exactly what darkening did, and a channel too dark to darken is never brightened.
void ShadeHex(int col, int row, int mode);
void UnshadeAllHexes();
void ClearShadePlanes();

// The routine that shades the hexes: RedrawMapObjects (and the map screen's redraw) calls it on
// each shading redraw. It is state, not a call-up: the entry routines of the map screen,
// deployment and the editor's map screens, and some editor tools, swap it through SetShadingHook
// as they go; ShadeMoveRangeHook at start, and null shades nothing.
typedef void (*ShadingHook)();
extern ShadingHook gShadingHook;
void SetShadingHook(ShadingHook hook);
void UnshadeAllHook();
// Darkens the hexes the selected unit of a human current player on the viewed side cannot reach.
void ShadeMoveRange();
void ShadeMoveRangeHook(); // the initial hook

struct Unit;
// The ground and air occupants found by the last GetUnitAtHex, nullptr none.
extern Unit* gHexGroundUnit;
extern Unit* gHexAirUnit;

// Which unit a click on the hex means; false (player and unitIx untouched) for none.
bool GetUnitAtHex(int col, int row, bool followSelected, bool includeHidden, int* player, int* unitIx);
// layer 0 ground, 1 air: hides or shows the sprite of the hex's occupant.
void HideHexOccupant(int col, int row, int layer);
void ShowHexOccupant(int col, int row, int layer);

// Draws the grid lines onto gMapPicture; with redrawMap the sprites are taken off and every
// hex restored first, and the map objects redrawn afterwards.
void DrawHexGrid(bool redrawMap);
void ToggleHexGrid();
void ToggleHexGridNoButton();

constexpr int FACING_COUNT = 16;
// Direction 0..15 of the vector from (x1, y1) to (x2, y2) with y growing downwards: right 0,
// up 4, left 8, down 12. A zero vector gives 0.
int FacingFromVector(int x1, int y1, int x2, int y2);
// The sprite facing (direction + 4) from one hex centre toward another; 4 for the same hex.
int FacingTowardHex(int col, int row, int targetCol, int targetRow);
