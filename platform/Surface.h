// Surface.h -- 16-bit off-screen surfaces in memory, with one colour key each
#pragma once
#include <cstdint>

// Results that callers test; 0 is success.
enum : int {
    SURFACE_OK = 0,
    SURFACE_LOST = 1,          // the surface lost its memory and must be restored
    SURFACE_INVALID_RECT = 2,  // a rectangle outside the surface or empty
    SURFACE_INVALID_PARAMS = 3,
};

struct SurfaceRect {
    int left, top, right, bottom; // right and bottom exclusive
};

struct Surface {
    int width, height;
    int pitch;          // bytes per row
    uint16_t* pixels;
    bool hasColorKey;
    uint16_t colorKey;
    bool lost;          // set by the lost-surface test hook; cleared by RestoreSurface
};

// true: pixels are 5-5-5; false (default): 5-6-5.
extern bool gPixelFormat555;

// Packs 8-bit channels into the current pixel format.
uint16_t PackColor(int r, int g, int b);

// nullptr for a size outside 1..4096 or when memory runs out.
Surface* CreateSurface(int width, int height);
void FreeSurface(Surface* s);
void SetSurfaceColorKey(Surface* s, uint16_t key);
int RestoreSurface(Surface* s);

// Gives the pixel memory and its pitch; SURFACE_LOST when the surface needs restoring.
int LockSurface(Surface* s, uint16_t** pixels, int* pitch);
void UnlockSurface(Surface* s);

// Fills rect (nullptr: the whole surface), clipped to the surface.
int FillSurface(Surface* s, const SurfaceRect* rect, uint16_t color);

// Copies srcRect (nullptr: all of src) to (x, y) of dst, clipped to dst; with useKey the
// source's colour-key pixels are left out.
int BlitSurface(Surface* dst, int x, int y, Surface* src, const SurfaceRect* srcRect, bool useKey);
