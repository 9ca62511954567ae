// Mapobj.h -- map objects (unit sprites and short effects) with their save-under areas, their redraw and the view centred on them
#pragma once
#include <cstdint>

struct Surface;
struct ShapeSet;
struct Unit;

constexpr int MAP_OBJECT_COUNT = 400;
constexpr int MOVING_SLOTS = 10;
constexpr int16_t EFFECT_FINISHED = 5000;

enum : uint32_t {
    OBJ_DRAWN = 0x1,
    OBJ_MOVING = 0x2,
    OBJ_BACK_SAVED = 0x4,
    OBJ_FOG_HIDDEN = 0x10,
    OBJ_ALLOCATED = 0x20,
    OBJ_SHOWN = 0x40,
    OBJ_NO_CENTRE = 0x80,
    OBJ_DRAW_UNSHOWN = 0x100,
    OBJ_BLENDED = 0x200,
    OBJ_MOVE_LOOK = 0x400,
};

enum : int16_t { OBJECT_UNIT = 0, OBJECT_EFFECT = 1 };

struct MapObject {
    uint32_t stepTime;
    uint32_t flags;
    int16_t x, y;       // anchor on the map picture
    int32_t page[2][4]; // area covered on each flip page, map pixels
    int16_t halfWidth, halfHeight;
    int32_t saveWidth, saveHeight;
    int16_t picture; // units: set in gUnitShapes (-1 not chosen); effects: the frame
    int16_t facing;
    int16_t kind;
    int32_t saved[4];
    Surface* save;
    uint64_t savedFrom;        // the map's stamp when the save was copied; 0 unknown
    uint64_t saveStamp;        // the save's own stamp then
    int16_t player, unit;      // units
    uint8_t mirrored;          // effects
    const ShapeSet* effectSet; // effects
};

extern MapObject gMapObjects[MAP_OBJECT_COUNT];
extern int16_t gMovingObjects[MOVING_SLOTS];

// Clears all objects and frees every save surface; the moving slots become free.
void ClearMapObjects();
int CreateMapObject(int width, int height);
void FreeMapObject(int object);
MapObject* GetMapObject(int object);  // nullptr when out of range or not allocated
Unit* ObjectUnit(const MapObject* o); // a unit object's unit, else nullptr
void SaveObjectBackground(int x, int y, int object);
void SaveObjectBackgrounds();
void RestoreObjectBackground(int object);
// Allocated, with a save taken that a restore puts back.
bool HasSaveToPutBack(const MapObject& o);
void RestoreObjectBackgrounds();
// Without backgrounds kept or the shading hook to run, and while the map holds what the last
// redraw left, only the objects that changed and those meeting them are put back and drawn.
void RedrawMapObjects(bool keepBackgrounds, bool runShadingHook);
// Test switch: false redraws every object every time.
extern bool gRedrawOnlyChanged;
// Test switch: false puts back every pixel of the saves, those the draw covers again too.
extern bool gLeaveOutCovered;
void ForceRedraw(int ignored);
// Frame and mirror of a sprite facing: 0..8 as they are, 9..15 as 16 - f mirrored.
int FacingFrame(int facing, bool* mirrored);
bool DrawEffectObject(int object);
void DrawMovingObjects();
void DrawStrategicUnitFlags(int left, int top, int width, int height);
bool CentreViewOnObject(int object, bool force);
bool CentreViewOnHexPair(int col1, int row1, int col2, int row2); // the two hexes' centres
void SetObjectSpotted(int object, int level);
