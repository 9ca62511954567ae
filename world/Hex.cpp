// Hex.cpp -- hex directions, distances and pixel positions; hex shading and the grid on the map picture
#include "world/Hex.h"
#include "world/AirMission.h"
#include "platform/Surface.h"
#include "world/Hooks.h"
#include "world/Spotting.h"
#include "world/Unitmove.h"
#include "world/Mapfile.h"
#include "world/State.h"
#include <cstdlib>
#include <cstring>

// Turns hex columns and rows into picture pixels and back, finds directions and neighbours,
// darkens hexes and draws grid lines on gMapPicture, and picks the unit a hex stands for. Pixel
// work starts from HexCentreX and HexCentreY, so shading, grid, hit test and facing agree on where
// a hex lies. gShadePlanes remembers which colour channels of which pixels are dark, and it must
// match the picture: whoever replaces the picture calls ClearShadePlanes before anything is shaded
// again. Sprites come off before the grid is drawn and go back afterwards.
const int8_t HEX_STEP[2][DIR_COUNT][2] = {
    // even column
    {{0, -1}, {1, -1}, {1, 0}, {1, 0}, {0, 1}, {-1, 0}, {-1, 0}, {-1, -1}},
    // odd column: half a hex lower
    {{0, -1}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, 0}},
};

// The segments run clockwise from the top edge. DrawHexGrid uses the first three, since the other
// three are edges that a neighbour draws as its own.
const HexSegment HEX_OUTLINE[6] = {
    {15, 0, 44, 0}, {44, 0, 59, 24}, {59, 25, 44, 49}, {44, 49, 15, 49}, {15, 49, 0, 25}, {0, 24, 15, 0},
};

// Neighbouring hexes share border pixels: row 25 of an even-column hex ends at offset 60, and row
// 0 of the hex to its lower right starts at 45 + 15 = 60. The marks in gShadePlanes keep such a
// pixel from being darkened twice.
const HexSpan HEX_SPANS[HEX_HEIGHT] = {
    {15, 45}, {14, 46}, {13, 46}, {13, 47}, {12, 47}, {12, 48}, {11, 49}, {10, 49}, {10, 50}, {9, 50},
    {9, 51},  {8, 52},  {7, 52},  {7, 53},  {6, 53},  {5, 54},  {5, 55},  {4, 55},  {4, 56},  {3, 56},
    {2, 57},  {2, 58},  {1, 58},  {1, 59},  {0, 59},  {0, 60},  {1, 59},  {1, 58},  {2, 58},  {2, 57},
    {3, 57},  {4, 56},  {4, 55},  {5, 55},  {5, 54},  {6, 54},  {7, 53},  {7, 52},  {8, 52},  {8, 51},
    {9, 50},  {10, 50}, {10, 49}, {11, 49}, {11, 48}, {12, 47}, {13, 47}, {13, 46}, {14, 46}, {14, 45},
};

uint8_t gDirectionPair = 0;
bool gHexGridOn = false;
uint8_t gShadePlanes[3][SHADE_PLANE_BYTES];
ShadingHook gShadingHook = ShadeMoveRangeHook;
Unit* gHexGroundUnit = nullptr;
Unit* gHexAirUnit = nullptr;

bool GetAdjacentHex(int dir, int* col, int* row) {
    // A direction out of range leaves col and row untouched, unlike a step off the map, which has
    // already moved them.
    if (dir < 0 || dir >= DIR_COUNT)
        return false;
    // The parity of the starting column picks the table half, so it has to be read before col is
    // changed.
    const int8_t* step = HEX_STEP[*col & 1][dir];
    *col += step[0];
    *row += step[1];
    return IsHexOnMap(*col, *row);
}

int GetHexDirection(int col1, int row1, int col2, int row2) {
    gDirectionPair = 0;
    if (col1 == col2 && row1 == row2)
        return DIR_N;
    // Rows doubled so that odd columns sit half a row lower.
    int dx2 = 2 * (col2 - col1);
    // From (2,3) to (3,3) this gives (6 + 1) - (6 + 0) = 1, half a row down, and with dx2 = 2 the
    // answer is DIR_SE.
    int dy2 = (2 * row2 + (col2 & 1)) - (2 * row1 + (col1 & 1));
    int a = abs(dx2), b = abs(dy2);
    // Level hexes lie an even number of columns apart, because an odd gap always leaves half a
    // row. dx2 cannot be 0 here, so its sign decides between left and right.
    if (b == 0) {
        // 0xA0 sets bits 5 and 7 (SW and NW), 0x0A bits 1 and 3 (NE and SE): the neighbour
        // directions on either side of the level line.
        gDirectionPair = dx2 < 2 ? 0xA0 : 0x0A;
        return dx2 < 2 ? DIR_LEFT : DIR_RIGHT;
    }
    // From (0,0) to (2,3), a = 4 and b = 6, so both sides are 12. The answer is DIR_SE and the
    // pair 0x18, bits 3 and 4, names SE and S.
    if (2 * b == 3 * a) { // exactly between two directions
        static const int dirs[2][2] = {{DIR_SE, DIR_SW}, {DIR_NE, DIR_NW}};
        static const uint8_t pairs[2][2] = {{0x18, 0x30}, {0x03, 0x81}};
        gDirectionPair = pairs[dy2 < 0][dx2 < 0];
        return dirs[dy2 < 0][dx2 < 0];
    }
    // Flatter lines belong to one of the four slanted directions. Steeper ones fall through to
    // straight up or down.
    if (2 * b < 3 * a) {
        if (dy2 >= 0)
            return dx2 >= 0 ? DIR_SE : DIR_SW;
        return dx2 >= 0 ? DIR_NE : DIR_NW;
    }
    return dy2 > 0 ? DIR_S : DIR_N;
}

// Ignores the half-row shift of odd columns, so it can differ from HexDistance: (0,0) to (3,3)
// gives 3 + 1 = 4 here and 5 there. The result is a byte, so the estimate has to stay below 256.
uint8_t ApproxHexDistance(int col1, int row1, int col2, int row2) {
    int dc = abs(col2 - col1), dr = abs(row2 - row1);
    return uint8_t(dc > dr ? dc + dr / 2 : dr + dc / 2);
}

// Column 1 is the first with its centre on the picture, at x = 30. Column 0 centres at -15, which
// is why ShadeHex skips it.
int HexCentreX(int col) { return (col - 1) * HEX_COLUMN_PITCH + HEX_WIDTH / 2; }

// Columns below 1 get no shift, which also covers the negative columns MapPixelToHex can produce
// from a negative x.
static int ColumnOffsetY(int col) { return col >= 1 && (col & 1) ? HEX_HEIGHT / 2 : 0; }

// Row 0 of an even column centres at y = 0, so its upper half lies above the picture.
int HexCentreY(int col, int row) { return row * HEX_HEIGHT + ColumnOffsetY(col); }

void HexToMapPixel(int col, int row, int* x, int* y) {
    *x = HexCentreX(col);
    *y = HexCentreY(col, row);
}

// Plain division rounds toward zero, which would put points just above row 0 into row 0. Here -1 /
// 50 gives -1. b must be positive.
static int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// The row of col whose centre is nearest to y; exactly between two centres the upper one.
static int NearestRow(int col, int y) { return FloorDiv(y - ColumnOffsetY(col) + HEX_HEIGHT / 2 - 1, HEX_HEIGHT); }

static long SquaredDistanceToCentre(int x, int y, int col, int row) {
    long dx = x - HexCentreX(col), dy = y - HexCentreY(col, row);
    return dx * dx + dy * dy;
}

bool MapPixelToHex(int x, int y, int* col, int* row) {
    // Column d centres 15 pixels left of this 45-pixel band and column d + 1 centres 30 right of
    // its start, so no other column can be nearer. For (50,30), hex (1,0) is at squared distance
    // 425 and hex (2,1) at 1025, so (1,0) wins.
    int d = x / HEX_COLUMN_PITCH;
    int rowD = NearestRow(d, y), rowNext = NearestRow(d + 1, y);
    // A tie goes to the left column.
    if (SquaredDistanceToCentre(x, y, d, rowD) <= SquaredDistanceToCentre(x, y, d + 1, rowNext)) {
        *col = d;
        *row = rowD;
    } else {
        *col = d + 1;
        *row = rowNext;
    }
    // col and row are written even when the answer is false.
    return *col >= 0 && *row >= 0;
}

bool ScreenToHex(int screenX, int screenY, int* col, int* row) {
    // All four window borders count as inside. Outside them col and row stay unset.
    if (screenX < gMapWindowLeft || screenX > gMapWindowRight || screenY < gMapWindowTop || screenY > gMapWindowBottom)
        return false;
    // The window corner is taken off and the scroll offset added to get a picture pixel. A hex
    // beyond the map's right or lower end can still come back as true, so the caller has to check
    // that.
    return MapPixelToHex(gMapScrollX + screenX - gMapWindowLeft, gMapScrollY + screenY - gMapWindowTop, col, row);
}

// --- Shading ---

static bool PlaneBit(int plane, int x, int y) {
    // AlreadyShaded may look past the picture's edge, and such pixels count as unmarked.
    if (x < 0 || y < 0 || x >= MAP_PICTURE_SIZE || y >= MAP_PICTURE_SIZE)
        return false;
    // Pixel (10,1) is bit 1930, which is bit 2 of byte 241.
    size_t i = size_t(y) * MAP_PICTURE_SIZE + x;
    return gShadePlanes[plane][i >> 3] & (1u << (i & 7));
}

// Has no range test of its own: x and y must lie inside the plane, which ShadeHex ensures by
// clipping.
static void SetPlaneBit(int plane, int x, int y, bool on) {
    size_t i = size_t(y) * MAP_PICTURE_SIZE + x;
    if (on)
        gShadePlanes[plane][i >> 3] |= uint8_t(1u << (i & 7));
    else
        gShadePlanes[plane][i >> 3] &= uint8_t(~(1u << (i & 7)));
}

// Darkens or restores the three channels of one pixel, keeping the planes in step.
static uint16_t ShadePixel(uint16_t v, int x, int y, int mode) {
    struct Channel {
        int shift, bits;
    };
    static const Channel ch565[3] = {{11, 5}, {5, 6}, {0, 5}};
    static const Channel ch555[3] = {{10, 5}, {5, 5}, {0, 5}};
    const Channel* ch = gPixelFormat555 ? ch555 : ch565;
    for (int p = 0; p < 3; p++) {
        int max = (1 << ch[p].bits) - 1;
        // Six-bit green takes twice the step of a five-bit channel, so the three channels darken
        // by about the same share.
        int step = ch[p].bits == 6 ? 12 : 6;
        int val = (v >> ch[p].shift) & max;
        bool marked = PlaneBit(p, x, y);
        // A red of 20 becomes 14 and is marked, and restoring gives 20 again. A red of 4 is below
        // the step, so it stays unmarked and restoring leaves it alone.
        if (mode == SHADE_DARKEN && !marked && val >= step) {
            val -= step;
            SetPlaneBit(p, x, y, true);
        } else if (mode == SHADE_RESTORE && marked) {
            // Capped so a pixel redrawn since it was darkened cannot spill into its neighbour channel.
            val = val + step > max ? max : val + step;
            SetPlaneBit(p, x, y, false);
        }
        // Only this channel's bits are replaced, so the spare top bit of a 555 pixel survives.
        v = uint16_t((v & ~(max << ch[p].shift)) | (val << ch[p].shift));
    }
    return v;
}

// True when the 4 x 4 pixels around the centre show the hex already in the wanted state.
static bool AlreadyShaded(int cx, int cy, int mode) {
    bool all = true, any = false;
    for (int y = cy - 2; y <= cy + 1; y++)
        for (int x = cx - 2; x <= cx + 1; x++)
            for (int p = 0; p < 3; p++) {
                bool m = PlaneBit(p, x, y);
                all = all && m;
                any = any || m;
            }
    // If a channel at the centre was too dark to mark, the hex never counts as fully darkened and
    // is walked again. The marks then keep the other channels from darkening twice.
    return mode == SHADE_DARKEN ? all : !any;
}

void ShadeHex(int col, int row, int mode) {
    if (!IsHexOnMap(col, row) || !gMapPicture || (mode != SHADE_DARKEN && mode != SHADE_RESTORE))
        return;
    int cx = HexCentreX(col), cy = HexCentreY(col, row);
    // Checked before the lock: a lock counts as a change of the map, and every save-under would be copied again.
    if (cx < 0 || cy < 0 || cx >= MAP_PICTURE_SIZE || cy >= MAP_PICTURE_SIZE || AlreadyShaded(cx, cy, mode))
        return;
    uint16_t* pixels;
    int pitch;
    if (LockSurface(gMapPicture, &pixels, &pitch) != SURFACE_OK)
        return;
    // The smaller of picture and plane size is used, so neither the surface nor gShadePlanes is
    // written past its end.
    int w = gMapPicture->width < MAP_PICTURE_SIZE ? gMapPicture->width : MAP_PICTURE_SIZE;
    int h = gMapPicture->height < MAP_PICTURE_SIZE ? gMapPicture->height : MAP_PICTURE_SIZE;
    int left = cx - HEX_WIDTH / 2, top = cy - HEX_HEIGHT / 2;
    for (int dy = 0; dy < HEX_HEIGHT; dy++) {
        int y = top + dy;
        if (y < 0 || y >= h)
            continue;
        // pitch counts bytes, so the row is found on a byte pointer before going back to 16-bit
        // pixels.
        uint16_t* line = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + size_t(y) * pitch);
        for (int x = left + HEX_SPANS[dy].first; x <= left + HEX_SPANS[dy].last; x++)
            if (x >= 0 && x < w)
                line[x] = ShadePixel(line[x], x, y, mode);
    }
    UnlockSurface(gMapPicture);
}

// Cheap to repeat, since a hex whose centre carries no marks returns before the surface is locked.
void UnshadeAllHexes() {
    for (int r = 0; r < gMap.height && r < MAP_ROWS; r++)
        for (int c = 0; c < gMap.width && c < MAP_COLUMNS; c++)
            ShadeHex(c, r, SHADE_RESTORE);
}

// Forgets the marks without touching a pixel, so it fits only a freshly loaded picture. On a
// darkened one, the dark pixels could no longer be restored and would be darkened again.
void ClearShadePlanes() { memset(gShadePlanes, 0, sizeof gShadePlanes); }

void SetShadingHook(ShadingHook hook) { gShadingHook = hook; }

void UnshadeAllHook() { UnshadeAllHexes(); }

void ShadeMoveRange() {
    const Unit* sel = GetUnitPtr(gCurrentPlayer, gSelectedUnit);
    // slot is null only when sel is, and the test below asks for sel first.
    const PlayerSlot* slot = sel ? &gPlayerTable[gCurrentPlayer] : nullptr;
    // An aircraft's reach is shaded on the air layer, where it is seen; on the ground layer it would hide the map.
    bool shade = sel && !slot->computer && slot->side == gViewSide && sel->equipment &&
                 (sel->equipment->medium != MEDIUM_AIR || gAirLayer);
    for (int r = 0; r < gMap.height && r < MAP_ROWS; r++)
        for (int c = 0; c < gMap.width && c < MAP_COLUMNS; c++) {
            // A hex goes dark when its cell has neither MOVE_UNREACHED nor MOVE_FRIEND. The rest
            // are restored in the same pass, so no separate unshading is needed. gMoveMap is read
            // as it stands, not computed here.
            bool dark = shade && !(gMoveMap[r][c].flags & (MOVE_UNREACHED | MOVE_FRIEND));
            ShadeHex(c, r, dark ? SHADE_DARKEN : SHADE_RESTORE);
        }
}

void ShadeMoveRangeHook() { ShadeMoveRange(); }

// --- Hex occupants ---

static Unit* OccupantUnit(uint8_t player, uint8_t index) {
    // A player number out of range means an empty layer and never reaches GetUnitPtr.
    return player < MAX_PLAYERS ? GetUnitPtr(player, index) : nullptr;
}

bool GetUnitAtHex(int col, int row, bool followSelected, bool includeHidden, int* player, int* unitIx) {
    // Cleared before the cell is looked up, so a hex off the map leaves no occupants from an
    // earlier call.
    gHexAirUnit = gHexGroundUnit = nullptr;
    const MoveCell* cell = GetMoveCell(col, row);
    if (!cell)
        return false;
    gHexAirUnit = OccupantUnit(cell->airPlayer, cell->airUnit);
    gHexGroundUnit = OccupantUnit(cell->groundPlayer, cell->groundUnit);
    Unit* answer = nullptr;
    bool answered = false;
    // While a strike is being aimed the mission aircraft stands in for the selected unit.
    const Unit* ref = !followSelected                           ? nullptr
                      : gAircraftIsAttacker && gMissionAircraft ? gMissionAircraft
                                                                : GetUnitPtr(gCurrentPlayer, gSelectedUnit);
    // When the reference unit stands in this hex, the click means the occupant on the other layer.
    // An air-defence unit prefers the other layer at any hex.
    if (ref && ref->equipment &&
        ((ref->col == col && ref->row == row) || ref->equipment->equipClass == CLASS_AIR_DEFENSE)) {
        answer = ref->equipment->medium == MEDIUM_AIR ? gHexGroundUnit : gHexAirUnit;
        answered = answer != nullptr;
    }
    // Without such an answer the layer in view comes first, then the other one.
    if (!answered) {
        answer = gAirLayer ? gHexAirUnit : gHexGroundUnit;
        if (!answer)
            answer = gAirLayer ? gHexGroundUnit : gHexAirUnit;
    }
    if (!answer)
        return false;
    // An unspotted enemy ends the search without trying the other layer. gHexAirUnit and
    // gHexGroundUnit stay set even then.
    if (gFogOfWar && answer->side != gViewSide && SpottedLevel(answer) < SPOT_PRESENT && !includeHidden)
        return false;
    *player = answer->player;
    *unitIx = answer->unitIx;
    return true;
}

static void SetOccupantHidden(int col, int row, int layer, bool hidden) {
    const MoveCell* cell = GetMoveCell(col, row);
    if (!cell || (layer != 0 && layer != 1))
        return;
    const Unit* u =
        layer ? OccupantUnit(cell->airPlayer, cell->airUnit) : OccupantUnit(cell->groundPlayer, cell->groundUnit);
    if (u)
        HookSetObjectHidden(u->mapObject, hidden);
}

void HideHexOccupant(int col, int row, int layer) { SetOccupantHidden(col, row, layer, true); }
void ShowHexOccupant(int col, int row, int layer) { SetOccupantHidden(col, row, layer, false); }

// --- Grid ---

// Bresenham line, both end points drawn, clipped to the surface.
static void DrawLine(uint16_t* pixels, int pitch, int w, int h, int x1, int y1, int x2, int y2, uint16_t color) {
    int dx = abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    int dy = -abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x1 >= 0 && y1 >= 0 && x1 < w && y1 < h)
            reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + size_t(y1) * pitch)[x1] = color;
        if (x1 == x2 && y1 == y2)
            return;
        // Both tests use the error from before this step, so a single pass can move in x and y
        // together.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void DrawHexGrid(bool redrawMap) {
    if (redrawMap) {
        // The sprites go first, so that restoring and drawing work on the map itself. Hexes are
        // restored before the lines are drawn, since restoring a marked pixel after it had been
        // painted black would turn it grey.
        HookRestoreObjectBackgrounds();
        UnshadeAllHexes();
    }
    uint16_t* pixels;
    int pitch;
    if (gMapPicture && LockSurface(gMapPicture, &pixels, &pitch) == SURFACE_OK) {
        static const int edgeDirs[3] = {DIR_N, DIR_NE, DIR_SE}; // outline segments 0, 1, 2
        for (int r = 0; r < gMap.height && r < MAP_ROWS; r++)
            for (int c = 0; c < gMap.width && c < MAP_COLUMNS; c++) {
                // This corner lies one pixel right of the one ShadeHex uses, so HEX_OUTLINE and
                // HEX_SPANS are not measured from the same point.
                int left = HexCentreX(c) - 29, top = HexCentreY(c, r) - 25;
                // Three edges per hex are enough, as the neighbours draw the others. An edge with
                // no hex of the map beyond it gets no line.
                for (int k = 0; k < 3; k++) {
                    int nc = c, nr = r;
                    if (!GetAdjacentHex(edgeDirs[k], &nc, &nr))
                        continue;
                    const HexSegment& s = HEX_OUTLINE[k];
                    // The slanted edges run one pixel further down to close the corners: NE ends
                    // at (59,25), where SE starts, and SE ends at (44,50), where the top edge of
                    // the hex below ends.
                    int extra = k == 0 ? 0 : 1;
                    DrawLine(pixels, pitch, gMapPicture->width, gMapPicture->height, left + s.x1, top + s.y1,
                             left + s.x2, top + s.y2 + extra, 0);
                }
            }
        UnlockSurface(gMapPicture);
    }
    // Runs after the unlock, and asks for the shading hook because the hexes were restored above.
    if (redrawMap)
        HookRedrawMapObjects(true, true);
}

void ToggleHexGridNoButton() {
    gHexGridOn = !gHexGridOn;
    if (gHexGridOn) {
        DrawHexGrid(true);
        return;
    }
    // The reload puts back the clean picture, so the sprites' saved backgrounds are stale.
    HookLoadMapPicture(gCurrentMap);
    // The fresh picture has no dark pixels, so old marks would make ShadeHex skip hexes or
    // brighten clean ones. They have to go before the redraw runs the shading hook.
    ClearShadePlanes();
    HookRedrawMapObjects(true, true);
}

void ToggleHexGrid() {
    ToggleHexGridNoButton();
    HookToggleHexGridButton();
}

int FacingFromVector(int x1, int y1, int x2, int y2) {
    int ax = x2 > x1 ? x2 - x1 : x1 - x2;
    int ay = y2 > y1 ? y2 - y1 : y1 - y2;
    if (ax == 0 && ay == 0)
        return 0;
    // Gives 0..4 within one quarter turn, from the ratio of the sides rather than a true angle.
    // Sides 45 and 25 give 2 * 25 / 45 = 1. The divisor cannot be 0, as the zero vector has
    // returned already.
    int v = ax < ay ? FACING_COUNT / 4 - (FACING_COUNT / 8) * ax / ay : (FACING_COUNT / 8) * ay / ax;
    // The left flip comes before the downward one: 45 left and 25 down goes 1, 7, 9, between left
    // (8) and down (12).
    if (x2 < x1)
        v = FACING_COUNT / 2 - v;
    if (y2 > y1)
        v = FACING_COUNT - v;
    // A vector slightly below right gives 16 - 0, which wraps to 0.
    return v >= FACING_COUNT ? 0 : v;
}

int FacingTowardHex(int col, int row, int targetCol, int targetRow) {
    int x1, y1, x2, y2;
    HexToMapPixel(col, row, &x1, &y1);
    HexToMapPixel(targetCol, targetRow, &x2, &y2);
    return (FacingFromVector(x1, y1, x2, y2) + 4) % FACING_COUNT;
}
