// Surface.h -- 16-bit off-screen surfaces in memory, with one colour key each
#pragma once
#include <cstdint>

// Results that callers test; 0 is success.
enum : int {
    SURFACE_OK = 0,
    SURFACE_LOST = 1,         // the surface lost its memory and must be restored
    SURFACE_INVALID_RECT = 2, // a rectangle outside the surface or empty
    SURFACE_INVALID_PARAMS = 3,
    SURFACE_OUT_OF_MEMORY = 4,
};

// Flags of BltSurface.
enum : int {
    BLIT_KEYSRC = 1,    // leave out the source's colour-key pixels
    BLIT_COLORFILL = 2, // fill the destination rectangle; the source is not used
    BLIT_MIRROR_LR = 4, // mirror the source rectangle left to right
};

struct SurfaceRect {
    int left, top, right, bottom; // right and bottom exclusive
};

struct SurfaceRuns; // where the non-key pixels of each row lie

// Pixels are written through the calls below or between LockSurface and UnlockSurface.
struct Surface {
    int width, height;
    int pitch; // bytes per row
    uint16_t* pixels;
    bool hasColorKey;
    uint16_t colorKey;
    bool lost;                     // set by the lost-surface test hook; cleared by RestoreSurface
    uint64_t stamp;                // new at every write or lock, unique among all surfaces: equal stamps, equal pixels
    SurfaceRuns* runs;             // from IndexSurfaceRuns; dropped by the next write
    int writtenTop, writtenBottom; // the rows written since SetWrittenRows, top inclusive; none when equal
};

// true: pixels are 5-5-5; false (default): 5-6-5.
extern bool gPixelFormat555;

// nullptr for a size outside 1..4096 or when memory runs out.
Surface* CreateSurface(int width, int height);
// Test hook: the n-th CreateSurface from now (1 = the next) fails; 0 switches it off.
void FailSurfaceCreateAt(int n);
// Test hook: every operation on s reports SURFACE_LOST until RestoreSurface.
void SimulateSurfaceLoss(Surface* s);
void FreeSurface(Surface* s);
void SetSurfaceColorKey(Surface* s, uint16_t key);
// For a keyed picture whose pixels are final: records its runs of non-key pixels, so that keyed
// blits copy whole runs. A later write or key change drops them. False without a key or memory.
bool IndexSurfaceRuns(Surface* s);
// The largest rectangle of non-key pixels, found by IndexSurfaceRuns where no row has two runs
// of them: a keyed blit writes every pixel in it. False without one.
bool SurfaceOpaqueCore(const Surface* s, SurfaceRect* core);
int RestoreSurface(Surface* s);

// Gives the pixel memory and its pitch; SURFACE_LOST when the surface needs restoring.
int LockSurface(Surface* s, uint16_t** pixels, int* pitch);
void UnlockSurface(Surface* s);

// Fills rect (nullptr: the whole surface), clipped to the surface.
int FillSurface(Surface* s, const SurfaceRect* rect, uint16_t color);

// Copies srcRect (nullptr: all of src) to (x, y) of dst, clipped to dst; with useKey the
// source's colour-key pixels are left out.
int BlitSurface(Surface* dst, int x, int y, Surface* src, const SurfaceRect* srcRect, bool useKey);

// Copies srcRect mirrored left to right to (x, y), unclipped; SURFACE_INVALID_RECT when either
// side leaves its surface. With useKey the source's colour-key pixels are left out.
int BlitSurfaceMirrored(Surface* dst, int x, int y, Surface* src, const SurfaceRect& srcRect, bool useKey);

// Copies srcRect (nullptr: all of src) onto dstRect (nullptr: all of dst), stretching by
// nearest neighbour when the sizes differ. Nothing is clipped: a rectangle that is empty
// or reaches outside its surface is SURFACE_INVALID_RECT and nothing is drawn.
int BltSurface(Surface* dst, const SurfaceRect* dstRect, Surface* src, const SurfaceRect* srcRect, int flags,
               uint16_t fillColor);

// Unscaled, unclipped copy of srcRect to (x, y); SURFACE_INVALID_RECT when either side leaves its surface.
int BltFastSurface(Surface* dst, int x, int y, Surface* src, const SurfaceRect* srcRect, bool useKey);

// Blends srcRect into dst at (x, y), clipped to dst: each channel becomes
// (src * percent + dst * (100 - percent)) / 100; the source's key pixels are left out.
int BlendSurface(Surface* dst, int x, int y, Surface* src, const SurfaceRect* srcRect, int percent);

// Like an unkeyed BlitSurface, but a row that dst shows already is left alone: neither written
// nor counted among the written rows, and when none differs dst keeps its stamp. src is not dst.
int BlitSurfaceChangedRows(Surface* dst, int x, int y, Surface* src, const SurfaceRect* srcRect);

// Sets the rows counted as written (top up to bottom, clipped; none when top >= bottom): the
// page flip, having compared two pages, keeps only the rows in which they differ.
void SetWrittenRows(Surface* s, int top, int bottom);

// Swaps the pixel storage of two surfaces of the same size; the handles stay put.
int SwapSurfacePages(Surface* a, Surface* b);
