// Shape.h -- .s16 picture sets: loading, drawing, freeing, writing, and the unit picture name table
#pragma once
#include "engine/DrawTarget.h"
#include <cstddef>
#include <cstdint>

constexpr uint32_t SHAPE_MAX_FRAMES = 1000;
constexpr int SHAPE_MAX_SIDE = 1920; // the largest picture: the whole map
constexpr uint64_t SHAPE_MAX_SET_PIXELS = 1920u * 1920u * 4u;
constexpr int SHAPE_HEADER_SIZE = 40;
constexpr uint16_t SHAPE_FILE_KEY = 0xF81F; // transparent pixel as stored (5-6-5)
constexpr int SHAPE_NAME_MAX = 400;
constexpr int SHAPE_NAME_SIZE = 11; // 10 characters and the terminating zero

struct ShapeFrame {
    int32_t width, height; // the stored picture
    int32_t x, y;          // its place inside the full picture
    int32_t fullWidth, fullHeight;
    Surface* surface; // keyed with the display's colour key
};

struct ShapeSet {
    uint32_t count;
    ShapeFrame* frames; // owned; nullptr when empty
};

// Blit flags of DrawShapeClipped.
enum : uint32_t {
    SHAPE_BLIT_KEYED = 0x1,  // leave the frame's key pixels out
    SHAPE_BLIT_MIRROR = 0x2, // mirror left to right
};

extern bool gShapeIs555;
extern uint16_t gShapeColourKey;

// The display's pixel format and key; call before loading any set.
bool InitShapeLibrary(bool is555, uint16_t colourKey);

// Loads a set from a file image. The image is checked whole first: a bad count, a frame
// size or data length that does not fit, refuses the load and leaves the set as it was.
// On success the set's old frames are freed and replaced.
bool LoadShapeSet(const uint8_t* image, size_t size, ShapeSet* set);
bool LoadShapeFile(const char* path, ShapeSet* set);
// Loads "name" (e.g. "buttons.s16") from the open archive; false when missing or damaged.
bool LoadShapeFromArchive(const char* name, ShapeSet* set);
void FreeShapeSet(ShapeSet* set);
bool GetShapeSize(const ShapeSet* set, int frame, int* width, int* height);

// x, y relative to the target's top-left; cut at the target's edges. False when nothing drawn.
bool DrawShapeClipped(const DrawTarget* target, const ShapeSet* set, int frame, int x, int y, uint32_t flags);
// Blends the frame's non-key pixels over the target: (frame x percent + target x (100 - percent)) / 100.
bool DrawShapeTranslucent(const DrawTarget* target, const ShapeSet* set, int frame, int x, int y, int percent);
// Fills the target's rectangle (right and bottom taken as exclusive); false without a surface.
bool FillSurfaceRect(const DrawTarget* target, uint16_t pixel);

// One stored frame for the writer; pixels are 5-6-5, width x height, rows top to bottom.
struct ShapeImage {
    int32_t width, height, x, y, fullWidth, fullHeight;
    const uint16_t* pixels;
    bool runLength;
};
// Builds an .s16 image (runs of at most 255); nullptr for a bad frame. Free with TrackedFree.
uint8_t* EncodeShapeSet(const ShapeImage* frames, int count, size_t* outSize);

// The unit picture name table: sorted without regard to case, no duplicates.
extern char gShapeNames[SHAPE_NAME_MAX][SHAPE_NAME_SIZE];
extern int16_t gShapeNameCount;
extern ShapeSet gUnitShapes[SHAPE_NAME_MAX]; // indexed like gShapeNames
extern int16_t gDefaultShape;                // index of "TBD", the picture of last resort
extern int16_t gBridgeShape;                 // index of "bridg"

// One picture name of an equipment record and where its resolved set index goes.
struct ShapeRef {
    const char* name;
    int equipClass;
    uint16_t* index;
};

// Found flag; index gets the name's position, or where it would be inserted.
bool FindShapeName(const char* name, int* index);
void AddShapeName(const char* name);
void ClearShapeNames();
// Adds every ref's name, then "bridg" and the class fallback names, which must always resolve.
void CollectShapeNames(const ShapeRef* refs, int count);
// Sets the two defaults, then each ref's index: its own set when loaded, else its class fallback
// (left unchanged when the fallback is empty too). Refs in order: pictures, then move pictures.
void ResolveShapeIndices(const ShapeRef* refs, int count);
// The fallback picture name of an equipment class.
const char* FallbackShapeName(int equipClass);
