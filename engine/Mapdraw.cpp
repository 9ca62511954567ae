// Mapdraw.cpp -- the map picture and its two layers, the map window, scrolling, hex flags and the strategic map
#include "engine/Mapdraw.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MapEffects.h"
#include "engine/Mapobj.h"
#include "engine/Animate.h"
#include "engine/Cursor.h"
#include "engine/Seams.h"
#include "world/Hooks.h"
#include "world/Unitmove.h"
#include <cstring>
#include "engine/Shape.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/sdl/Display.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <cstdio>

// Builds the map picture from its piece files and shows it, scrolled in the map window or scaled
// down as the strategic map. The work map gMapSurface takes the flags, marks and resting sprites,
// while gCleanMapSurface keeps the bare picture from which areas are put back. LoadMapPicture
// therefore copies the work map to the clean one before it draws a flag, and it sets the sizes
// that scrolling and scaling rely on. For a frame, DrawMapBackdrop picks the view and lays the
// moving objects over it. InstallMapDrawing enters these routines in the hook, seam and mode
// tables through which other code calls them.
int32_t gStrategicMapRect[4] = {0, 0, 0, 0};
uint8_t gGridBeforeStrategic = 0;
// Nonzero leaves the unit flags off the strategic map and skips the object redraw when that map is
// closed.
uint8_t gHideUnits = 0;
uint8_t gBridgeStanding[44];
uint32_t gMapPieceReads = 0;
// Frame i belongs to bridge i of the current map. Loaded by LoadBridgesHook and freed by
// ResetObjectsForMapHook.
static ShapeSet sBridgeShapes;

// The part of the two map surfaces that pictures, and what is drawn over and around them, may
// have written since the surfaces were made. Clearing and copying keep to it, so the rest of the
// 1920 x 1920 surfaces is never touched and takes no memory.
static SurfaceRect sUsedMap = {0, 0, 0, 0};
// The surface sUsedMap was measured on; a different one starts the measure again.
static const Surface* sUsedMapOf = nullptr;
// Beyond the picture: the grid, flags and marks of its last hexes, and at least the map window.
constexpr int USED_MAP_PAD = 128;

static const SurfaceRect& UsedMap() {
    if (sUsedMapOf != gMapSurface) {
        sUsedMapOf = gMapSurface;
        sUsedMap = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    }
    return sUsedMap;
}

// A picture 1280 wide grows the right edge to 1280 + 128 = 1408; the surface size is the upper
// limit and the area never shrinks here.
static void GrowUsedMap(int width, int height) {
    // Called for its effect: a new surface must reset the area before it is widened.
    UsedMap();
    int r = width + USED_MAP_PAD > MAP_PICTURE_SIZE ? MAP_PICTURE_SIZE : width + USED_MAP_PAD;
    int b = height + USED_MAP_PAD > MAP_PICTURE_SIZE ? MAP_PICTURE_SIZE : height + USED_MAP_PAD;
    sUsedMap.right = r > sUsedMap.right ? r : sUsedMap.right;
    sUsedMap.bottom = b > sUsedMap.bottom ? b : sUsedMap.bottom;
}

// Wipes flags, marks and sprites off the work map, so the caller has to draw them again.
void RestoreMap() {
    if (!gMapSurface || !gCleanMapSurface ||
        BltFastSurface(gMapSurface, 0, 0, gCleanMapSurface, &UsedMap(), false) != SURFACE_OK)
        DebugPrint("ERROR : RestoreMap failed \n");
}

// Whatever the work map shows becomes the clean picture, so this must run before flags or sprites
// are drawn on it.
void CopyMapToBack() {
    if (!gMapSurface || !gCleanMapSurface ||
        BltFastSurface(gCleanMapSurface, 0, 0, gMapSurface, &UsedMap(), false) != SURFACE_OK)
        DebugPrint("ERROR : CopyMapToBack failed \n");
}

void CleanObjectOnMap(int x, int y, int width, int height) {
    // Taken before x and y are clipped, so the far edge stays put: x = -5 with width 20 cleans
    // columns 0 to 15.
    int right = x + width, bottom = y + height; // inclusive
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    if (right > MAP_PICTURE_SIZE - 1)
        right = MAP_PICTURE_SIZE - 1;
    if (bottom > MAP_PICTURE_SIZE - 1)
        bottom = MAP_PICTURE_SIZE - 1;
    // The rectangle lies wholly outside the picture, so there is nothing to copy.
    if (right < x || bottom < y)
        return;
    SurfaceRect r = {x, y, right + 1, bottom + 1};
    if (!gMapSurface || BltFastSurface(gMapSurface, x, y, gCleanMapSurface, &r, false) != SURFACE_OK)
        DebugPrint("ERROR : CleanObjectOnMap failed\n");
}

// A picture 1280 wide in a window 800 wide scrolls to 479 at most. A picture smaller than the
// window gives a negative limit, which ends as 0.
static int ClampAxis(int value, int pictureSize, int windowSize) {
    int limit = pictureSize - windowSize - 1;
    if (value > limit)
        value = limit;
    return value < 0 ? 0 : value;
}

void ClampMapScroll() {
    gMapScrollX = ClampAxis(gMapScrollX, gMapPixelWidth, gMapWindowRight - gMapWindowLeft + 1);
    gMapScrollY = ClampAxis(gMapScrollY, gMapPixelHeight, gMapWindowBottom - gMapWindowTop + 1);
}

// The hexes the loaded picture holds.
static int sPictureColumns = 0, sPictureRows = 0;

// The picture decides the map's size in hexes, also when it was loaded already for an earlier map
// record: a record that claims more or less than the picture shows is cut or widened to it.
static void SizeMapToPicture(int number) {
    if (gMap.width != sPictureColumns || gMap.height != sPictureRows)
        DebugPrint("map %d : map record %d x %d, picture holds %d x %d \n", number, gMap.width, gMap.height,
                   sPictureColumns, sPictureRows);
    // DrawAllHexFlags loops over this size, so it has to be set before the flags are drawn.
    gMap.width = int16_t(sPictureColumns);
    gMap.height = int16_t(sPictureRows);
}

bool LoadMapPicture(int number) {
    if (!gMapSurface)
        return false;
    gMapPicture = gMapSurface;
    // No file is read for the picture already loaded. The clean copy replaces the work map, and
    // the flags are drawn anew from the present hex data.
    if (number == gCurrentMap) {
        RestoreMap();
        SizeMapToPicture(number);
        DrawAllHexFlags();
        return true;
    }
    // Blacks out the whole used area, or parts of a larger earlier picture would stay beside a
    // smaller one.
    FillSurface(gMapSurface, &UsedMap(), 0);
    ClearShadePlanes();
    gMapPixelWidth = gMapPixelHeight = 0;
    ShapeSet piece = {0, nullptr};
    for (int row = 0; row < MAP_PIECE_ROWS; row++)
        for (int col = 0; col < MAP_PIECE_COLUMNS; col++) {
            char name[32], path[PATH_SIZE];
            bool loaded = MapPieceName(number, col, row, name, sizeof name) && MakeMapPath(name, path) &&
                          LoadShapeFile(path, &piece) && piece.count > 0;
            if (!loaded) {
                // A file may load and yet hold no frames, so the set is released on this path too.
                FreeShapeSet(&piece);
                // Without the first piece there is no picture. The black work map is copied so
                // both layers agree, and the number -1 makes a later request read the files again.
                if (col == 0 && row == 0) {
                    DebugPrint("ERROR : map picture %s is missing \n", name);
                    CopyMapToBack();
                    gCurrentMap = -1;
                    return false;
                }
                break; // the rest of this row is missing
            }
            gMapPieceReads++;
            // The used area must cover the piece before CopyMapToBack runs, as the copy stops at
            // its edge.
            GrowUsedMap(col * MAP_PIECE_WIDTH + piece.frames[0].fullWidth,
                        row * MAP_PIECE_HEIGHT + piece.frames[0].fullHeight);
            DrawShape(&gMapTarget, &piece, 0, col * MAP_PIECE_WIDTH, row * MAP_PIECE_HEIGHT);
            // Width adds up along the first row and height down the first column, so each piece
            // counts once: two pieces 640 wide give 1280.
            if (row == 0)
                gMapPixelWidth += piece.frames[0].fullWidth;
            if (col == 0)
                gMapPixelHeight += piece.frames[0].fullHeight;
            FreeShapeSet(&piece);
        }
    CopyMapToBack();
    gCurrentMap = int16_t(number);
    int cols = 0, rows = 0;
    // The hex at the far corner has the highest indexes, so one more is the count, cut to what the
    // hex arrays hold.
    MapPixelToHex(gMapPixelWidth, gMapPixelHeight, &cols, &rows);
    sPictureColumns = cols + 1 > MAP_COLUMNS ? MAP_COLUMNS : cols + 1;
    sPictureRows = rows + 1 > MAP_ROWS ? MAP_ROWS : rows + 1;
    SizeMapToPicture(number);
    ClampMapScroll();
    // Added after the hex count and the clamp, so it makes no extra column. Later clamps do see
    // it: 1280 becomes 1320, and a window 800 wide may scroll to 519 instead of 479.
    if (gMapPixelWidth + MAP_WIDTH_MARGIN < MAP_PICTURE_SIZE)
        gMapPixelWidth += MAP_WIDTH_MARGIN;
    // Comes after the copy, so that the clean map stays free of flags.
    DrawAllHexFlags();
    return true;
}

void DrawMapView(int scrollX, int scrollY, bool redrawHotspots) {
    // Notes the scroll as requested for the current flip page, before the limits below change it.
    gDrawnScrollX[gFlipPage & 1] = int16_t(scrollX);
    gDrawnScrollY[gFlipPage & 1] = int16_t(scrollY);
    int w = gMapWindowRight - gMapWindowLeft + 1, h = gMapWindowBottom - gMapWindowTop + 1;
    if (scrollX < 0)
        scrollX = 0;
    if (scrollY < 0)
        scrollY = 0;
    // The source rectangle has to stay inside the surface: on 1920 pixels a window 800 wide starts
    // at 1120 at the latest.
    if (scrollX + w > MAP_PICTURE_SIZE)
        scrollX = MAP_PICTURE_SIZE - w;
    if (scrollY + h > MAP_PICTURE_SIZE)
        scrollY = MAP_PICTURE_SIZE - h;
    SurfaceRect src = {scrollX, scrollY, scrollX + w, scrollY + h};
    // Rows the page shows already are left alone, so the flip need not compare them.
    if (gMapSurface &&
        BlitSurfaceChangedRows(gBackBuffer, gMapWindowLeft, gMapWindowTop, gMapSurface, &src) == SURFACE_OK)
        AddDirtyRect(int16_t(gMapWindowLeft), int16_t(gMapWindowTop), int16_t(gMapWindowRight),
                     int16_t(gMapWindowBottom));
    if (redrawHotspots)
        DrawCurrentHotspots();
}

void DrawMapBackdrop() {
    if (gStrategicMap) {
        DrawStrategicMap();
        return;
    }
    // Resting sprites are part of the work map and come with this copy. Moving ones go on
    // afterwards, or the copy would cover them.
    DrawMapView(gMapScrollX, gMapScrollY, false);
    DrawMovingObjects();
}

void SetMapWindow(int left, int top, int right, int bottom, bool redraw) {
    if (left > right) {
        int t = left;
        left = right;
        right = t;
    }
    if (top > bottom) {
        int t = top;
        top = bottom;
        bottom = t;
    }
    // Edges are inclusive. A window that does not fit 800 x 600 is ignored and the old one stays
    // in force.
    if (left < 0 || top < 0 || right >= 800 || bottom >= 600)
        return;
    gMapWindowLeft = left;
    gMapWindowTop = top;
    gMapWindowRight = right;
    gMapWindowBottom = bottom;
    // The moving objects are clipped to this target, so it has to change together with the edges.
    gMapWindowTarget = {left, top, right, bottom, gBackBuffer};
    // A larger window lowers the scroll limit, so the old scroll may now lie beyond it.
    ClampMapScroll();
    if (redraw)
        RequestRedraw(true);
}

void CentreViewOnPoint(int x, int y) {
    // With a window 800 wide, x = 1000 asks for scroll 600, which the clamp cuts to 479 on a
    // picture 1280 wide.
    gMapScrollX = x - (gMapWindowRight - gMapWindowLeft + 1) / 2;
    gMapScrollY = y - (gMapWindowBottom - gMapWindowTop + 1) / 2;
    ClampMapScroll();
    gRedrawNeeded = 1;
}

void CentreViewOnHex(int col, int row) {
    int x, y;
    HexToMapPixel(col, row, &x, &y);
    CentreViewOnPoint(x, y);
}

// Nation drawn on a hex: in the editor's hex-flag screen only owned hexes, in its deployment view the zone's nation.
static int HexFlagNation(uint32_t flags, bool* deployView) {
    *deployView = false;
    if (gGameMode != GAME_MODE_EDITOR_HEX_FLAGS)
        return int(flags & HEX_NATION_MASK);
    // Zones count from 1 and players from 0; zone 0 means none.
    int zone = int((flags & HEX_DEPLOY_MASK) >> HEX_DEPLOY_SHIFT);
    if (zone > 0 && zone <= MAX_PLAYERS && gDeployZoneRule) {
        *deployView = true;
        return gScenarioHeader.players[zone - 1].nations[0];
    }
    // A hex with a nation but no owner shows no flag on this screen.
    return (flags & HEX_OWNER_MASK) ? int(flags & HEX_NATION_MASK) : 0;
}

void DrawHexFlag(int col, int row) {
    if (!IsHexOnMap(col, row))
        return;
    uint32_t flags = GetHexCell(col, row).flags;
    bool deployView;
    int nation = HexFlagNation(flags, &deployView);
    if (nation == 0)
        return;
    // Nations count from 1 and flag frames from 0. The flag is centred on x with its lower edge 25
    // below the anchor: a height of 30 covers y - 5 to y + 25.
    int x, y, w, h;
    HexToMapPixel(col, row, &x, &y);
    if (GetShapeSize(&gFlagShapes, nation - 1, &w, &h))
        DrawShape(&gMapTarget, &gFlagShapes, nation - 1, x - w / 2, y - h + 25);
    if (deployView)
        return;
    // Frame 0 marks supply, 1 victory and 2 both.
    int mark = (flags & HEX_VICTORY) && (flags & HEX_SUPPLY) ? 2
               : (flags & HEX_VICTORY)                       ? 1
               : (flags & HEX_SUPPLY)                        ? 0
                                                             : -1;
    if (mark >= 0 && GetShapeSize(&gVictoryFlagShapes, mark, &w, &h))
        DrawShape(&gMapTarget, &gVictoryFlagShapes, mark, x - w / 2, y - h + 29);
}

void EraseHexFlag(int col, int row) {
    bool deployView;
    int nation = HexFlagNation(GetHexCell(col, row).flags, &deployView);
    int x, y, w, h;
    HexToMapPixel(col, row, &x, &y);
    // A hex without a nation is measured with frame 0, so the call still cleans an area.
    if (!GetShapeSize(&gFlagShapes, nation > 0 ? nation - 1 : 0, &w, &h))
        return;
    CleanObjectOnMap(x - w / 2, y - h / 2, w, h);
}

// These frames carry their own offset, which is added to the given point; a frame outside the set
// is skipped.
static void DrawMarkAt(ShapeSet* set, int frame, int x, int y) {
    if (set->frames && frame >= 0 && uint32_t(frame) < set->count)
        DrawShape(&gMapTarget, set, frame, x + set->frames[frame].x, y + set->frames[frame].y);
}

void DrawEditorHexMarks(int col, int row) {
    // Takes in every mode between the two constants, so it depends on their numeric order.
    if (gGameMode < GAME_MODE_EDITOR_SCENARIO_LIST || gGameMode > GAME_MODE_HEX_EDIT || !IsHexOnMap(col, row))
        return;
    uint32_t flags = GetHexCell(col, row).flags;
    int x, y;
    HexToMapPixel(col, row, &x, &y);
    int zone = int((flags & HEX_DEPLOY_MASK) >> HEX_DEPLOY_SHIFT);
    if (zone > 0)
        DrawMarkAt(&gOldUnitInfoShapes, zone, x - 30, y - 65);
    if (flags & HEX_TRIGGER_SIDE1)
        DrawMarkAt(&gLeaderShapes, 2, x - 15, y - 25);
    if (flags & HEX_TRIGGER_SIDE0)
        DrawMarkAt(&gLeaderShapes, 3, x - 39, y - 25);
    if (flags & HEX_REACTION_SIDE0)
        DrawMarkAt(&gLeaderShapes, 5, x - 40, y - 25);
    if (flags & HEX_REACTION_SIDE1)
        DrawMarkAt(&gLeaderShapes, 4, x - 40, y - 25);
}

void DrawAllHexFlags() {
    for (int r = 0; r < gMap.height && r < MAP_ROWS; r++)
        for (int c = 0; c < gMap.width && c < MAP_COLUMNS; c++) {
            DrawHexFlag(c, r);
            DrawEditorHexMarks(c, r);
        }
}

void DrawMapMarkers() {
    int count = BridgeCount(gCurrentMap);
    // Table entry and shape frame share the index i, so the shapes must be those of the current
    // map.
    for (int i = 0; i < count && i < BRIDGE_ENTRIES; i++)
        if (gBridgeStanding[i])
            DrawShape(&gMapTarget, &sBridgeShapes, i, gBridgeTable.maps[gCurrentMap][i].x,
                      gBridgeTable.maps[gCurrentMap][i].y);
}

void DrawStrategicMap() {
    if (gLastGameMode != GAME_MODE_DEPLOY)
        CallSeam(gSeams.refreshScreenFrame);
    DrawTarget window = {gMapWindowLeft, gMapWindowTop, gMapWindowRight + 1, gMapWindowBottom + 2, gBackBuffer};
    FillSurfaceRect(&window, 0);
    AddDirtyRect(int16_t(gMapWindowLeft), int16_t(gMapWindowTop), int16_t(gMapWindowRight), int16_t(gMapWindowBottom));
    // Takes the resting sprites off the work map, or they would appear shrunk beneath the unit
    // flags.
    RestoreObjectBackgrounds();
    // No picture (a failed load): the window stays black, and nothing is scaled by a zero size.
    if (gMapPixelWidth > 0 && gMapPixelHeight > 0) {
        int ww = gMapWindowRight - gMapWindowLeft + 1, wh = gMapWindowBottom - gMapWindowTop + 1;
        // Fits the width first and falls back to the height. A picture of 1280 x 1440 in a window
        // of 640 x 480 would be 720 high, so it becomes 426 x 480 and moves 107 to the right.
        int w = ww, h = ww * gMapPixelHeight / gMapPixelWidth, left = gMapWindowLeft, top = gMapWindowTop;
        if (h > wh) {
            h = wh;
            w = wh * gMapPixelWidth / gMapPixelHeight;
            left += (ww - w) / 2;
        } else {
            top += (wh - h) / 2;
        }
        gStrategicMapRect[0] = left;
        gStrategicMapRect[1] = top;
        gStrategicMapRect[2] = left + w;
        gStrategicMapRect[3] = top + h;
        // The source may not reach past the surface, whatever the added piece widths came to.
        int pw = gMapPixelWidth > MAP_PICTURE_SIZE ? MAP_PICTURE_SIZE : gMapPixelWidth;
        int ph = gMapPixelHeight > MAP_PICTURE_SIZE ? MAP_PICTURE_SIZE : gMapPixelHeight;
        SurfaceRect src = {0, 0, pw, ph}, dst = {left, top, left + w, top + h};
        if (w > 0 && h > 0)
            BltRectToScreen(gMapSurface, &src, &dst, 0, 0);
        for (int r = 0; r < gMap.height && r < MAP_ROWS; r++)
            for (int c = 0; c < gMap.width && c < MAP_COLUMNS; c++) {
                uint32_t f = GetHexCell(c, r).flags;
                int nation = int(f & HEX_NATION_MASK);
                if (!nation)
                    continue;
                int x, y;
                HexToMapPixel(c, r, &x, &y);
                // Map pixels are scaled like the picture: x = 640 of 1280 at width 426 and left
                // 107 lands on 213 + 107 = 320. The flags themselves keep their full size.
                x = x * w / gMapPixelWidth + left;
                y = y * h / gMapPixelHeight + top;
                DrawShape(&gScreenTarget, &gFlagShapes, nation - 1, x - 10, y - 3);
                int mark = (f & HEX_VICTORY) && (f & HEX_SUPPLY) ? 2
                           : (f & HEX_VICTORY)                   ? 1
                           : (f & HEX_SUPPLY)                    ? 0
                                                                 : -1;
                if (mark >= 0)
                    DrawShape(&gScreenTarget, &gVictoryFlagShapes, mark, x - 14, y - 7);
            }
        if (!gHideUnits)
            DrawStrategicUnitFlags(left, top, w, h);
    }
    // In this mode the screen is saved before the hotspots are drawn on it.
    if (gGameMode == GAME_MODE_EDITOR_PLAYER_HEXES)
        SaveScreen();
    DrawCurrentHotspots();
}

void ToggleStrategicMap() {
    // A clamped scroll is never negative, so -1 matches no real position on either page.
    if (gStrategicMap)
        gDrawnScrollX[0] = gDrawnScrollX[1] = -1;
    gStrategicMap = !gStrategicMap;
    if (!gStrategicMap) {
        // The grid comes back only if opening the strategic map had switched it off.
        if (gGridBeforeStrategic && !gHexGridOn)
            ToggleHexGrid();
        // DrawStrategicMap took the sprites off the work map, so they are drawn again here.
        if (!gHideUnits)
            RedrawMapObjects(false, true);
    } else {
        // Must be noted before the toggle below changes it.
        gGridBeforeStrategic = gHexGridOn;
        if (gHexGridOn)
            ToggleHexGrid();
    }
    gRedrawNeeded = 1;
    RequestRedraw(true);
}

bool DrawSurfaceLine(Surface* surface, int x1, int y1, int x2, int y2) {
    uint16_t* pixels;
    int pitch;
    // Through the lock, so the surface's stamp tells the saves and the redraw that it changed.
    if (!surface || LockSurface(surface, &pixels, &pitch) != SURFACE_OK)
        return false;
    int dx = x2 - x1, dy = y2 - y1;
    // One step per pixel of the longer axis leaves no gaps: (0,0) to (4,2) sets (0,0), (1,0),
    // (2,1) and (3,1). Equal end points draw nothing and still return true.
    int n = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy) ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    for (int i = 0; i < n; i++) { // the end point is left out, as a pen line does
        int x = x1 + dx * i / n, y = y1 + dy * i / n;
        // Points off the surface are skipped one by one. The pitch is in bytes, hence the half for
        // 16-bit pixels.
        if (x >= 0 && y >= 0 && x < surface->width && y < surface->height)
            pixels[y * (pitch / 2) + x] = 0;
    }
    UnlockSurface(surface);
    return true;
}

// --- The world's and the engine core's calls into the map drawing ---

static bool FrameSizeHook(uint16_t set, int frame, int* width, int* height) {
    return set < SHAPE_NAME_MAX && GetShapeSize(&gUnitShapes[set], frame, width, height);
}

static int CreateUnitObjectHook(int width, int height, int player, int unitIx) {
    // At least 80 x 60, as the marks reach past a small sprite: the selection outline starts 29
    // left of the anchor.
    int o = CreateMapObject(width < 80 ? 80 : width, height < 60 ? 60 : height);
    if (o >= 0) {
        gMapObjects[o].kind = OBJECT_UNIT;
        gMapObjects[o].player = int16_t(player);
        gMapObjects[o].unit = int16_t(unitIx);
    }
    return o;
}

static void SetUnitObjectHook(int object, int facing, int hotX, int hotY) {
    if (MapObject* o = GetMapObject(object)) {
        // Facings run from 0 to 15; others become 0.
        o->facing = int16_t(facing >= 0 && facing < 16 ? facing : 0);
        o->halfWidth = int16_t(hotX);
        o->halfHeight = int16_t(hotY);
    }
}

static void PlaceUnitObjectHook(int object, int x, int y, int halfWidth, int halfHeight, int facing) {
    if (MapObject* o = GetMapObject(object)) {
        o->x = int16_t(x);
        o->y = int16_t(y);
        SetUnitObjectHook(object, facing, halfWidth, halfHeight);
    }
}

static void DropBackgroundHook(int object) {
    // Without this flag the next restore leaves the object's save alone instead of putting it
    // back.
    if (MapObject* o = GetMapObject(object))
        o->flags &= ~OBJ_BACK_SAVED;
}

static void SetHiddenHook(int object, bool hidden) {
    // Showing also sets OBJ_SHOWN, while hiding leaves that flag as it was. Map redraws heed
    // OBJ_FOG_HIDDEN only under fog of war.
    if (MapObject* o = GetMapObject(object))
        o->flags = hidden ? o->flags | OBJ_FOG_HIDDEN : (o->flags & ~OBJ_FOG_HIDDEN) | OBJ_SHOWN;
}

static void ResetObjectsForMapHook() {
    // The saves hold pieces of the old picture, and putting them back would paint those onto the
    // new one.
    for (MapObject& o : gMapObjects)
        o.flags &= ~OBJ_BACK_SAVED;
    FreeShapeSet(&sBridgeShapes);
}

static int LoadBridgesHook(const char* name, int16_t* widths, int16_t* heights, int capacity) {
    char path[PATH_SIZE];
    if (!MakeMapPath(name, path) || !LoadShapeFile(path, &sBridgeShapes))
        return -1;
    // Returns how many sizes were stored, cut to the caller's capacity; array entries beyond that
    // are not written.
    int n = int(sBridgeShapes.count) < capacity ? int(sBridgeShapes.count) : capacity;
    for (int i = 0; i < n; i++) {
        widths[i] = int16_t(sBridgeShapes.frames[i].width);
        heights[i] = int16_t(sBridgeShapes.frames[i].height);
    }
    return n;
}

static void BusyCursorHook(bool on) {
    if (on)
        StartBusyCursor();
    else
        SetCursorShape(0);
}

static bool LoadPictureHook(int number) { return LoadMapPicture(number); }
// Unforced, so an object already well inside the view does not scroll the map.
static void CentreHook(int object) { CentreViewOnObject(object, false); }
static bool AnimatingHook() { return gAnimating != 0; }

void InstallMapDrawing() {
    // Drops all existing map objects and their save surfaces, so objects must be created after
    // this call.
    ClearMapObjects();
    ClearMoveMap();
    // Every bridge counts as standing at first; the elements are single bytes, so memset sets each
    // to 1.
    memset(gBridgeStanding, 1, sizeof gBridgeStanding);
    gHooks.loadMapPicture = LoadPictureHook;
    gHooks.resetMapObjectsForMap = ResetObjectsForMapHook;
    gHooks.loadBridgeShapes = LoadBridgesHook;
    gHooks.restoreObjectBackgrounds = RestoreObjectBackgrounds;
    gHooks.redrawMapObjects = RedrawMapObjects;
    gHooks.pictureFrameSize = FrameSizeHook;
    gHooks.createMapObject = CreateUnitObjectHook;
    gHooks.setUnitObject = SetUnitObjectHook;
    gHooks.freeMapObject = FreeMapObject;
    gHooks.explodeMapObject = AnimateExplosion;
    gHooks.centreViewOnObject = CentreHook;
    gHooks.busyCursor = BusyCursorHook;
    gHooks.setObjectHidden = SetHiddenHook;
    gHooks.findFreeTrack = FindFreeTrack;
    gHooks.buildMoveTrack = BuildMoveTrackOf;
    gHooks.placeUnitObject = PlaceUnitObjectHook;
    gHooks.dropObjectBackground = DropBackgroundHook;
    gHooks.setObjectFacing = SetObjectFacing;
    gHooks.animationRunning = AnimatingHook;
    gSeams.setCursorShape = SetCursorShape;
    gSeams.drawCursor = DrawCursor;
    gSeams.eraseCursor = EraseCursor;
    gModeTable[GAME_MODE_MAP_BACKDROP].draw = DrawMapBackdrop;
}
