// Surface.cpp -- 16-bit off-screen surfaces in memory, with one colour key each
#include "platform/Surface.h"
#include <cstdlib>
#include <cstring>

bool gPixelFormat555 = false;

uint16_t PackColor(int r, int g, int b) {
    if (gPixelFormat555)
        return uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

Surface* CreateSurface(int width, int height) {
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        return nullptr;
    Surface* s = static_cast<Surface*>(calloc(1, sizeof(Surface)));
    if (!s)
        return nullptr;
    s->pixels = static_cast<uint16_t*>(calloc(size_t(width) * height, sizeof(uint16_t)));
    if (!s->pixels) {
        free(s);
        return nullptr;
    }
    s->width = width;
    s->height = height;
    s->pitch = width * 2;
    return s;
}

void FreeSurface(Surface* s) {
    if (!s)
        return;
    free(s->pixels);
    free(s);
}

void SetSurfaceColorKey(Surface* s, uint16_t key) {
    if (!s)
        return;
    s->hasColorKey = true;
    s->colorKey = key;
}

int RestoreSurface(Surface* s) {
    if (!s)
        return SURFACE_INVALID_PARAMS;
    s->lost = false;
    return SURFACE_OK;
}

int LockSurface(Surface* s, uint16_t** pixels, int* pitch) {
    if (!s || !pixels || !pitch)
        return SURFACE_INVALID_PARAMS;
    if (s->lost)
        return SURFACE_LOST;
    *pixels = s->pixels;
    *pitch = s->pitch;
    return SURFACE_OK;
}

void UnlockSurface(Surface*) {}

// Clips r to the surface; false when nothing is left.
static bool ClipToSurface(const Surface* s, SurfaceRect& r) {
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > s->width) r.right = s->width;
    if (r.bottom > s->height) r.bottom = s->height;
    return r.left < r.right && r.top < r.bottom;
}

int FillSurface(Surface* s, const SurfaceRect* rect, uint16_t color) {
    if (!s)
        return SURFACE_INVALID_PARAMS;
    if (s->lost)
        return SURFACE_LOST;
    SurfaceRect r = rect ? *rect : SurfaceRect{0, 0, s->width, s->height};
    if (r.left >= r.right || r.top >= r.bottom)
        return SURFACE_INVALID_RECT;
    if (!ClipToSurface(s, r))
        return SURFACE_OK;
    for (int y = r.top; y < r.bottom; y++) {
        uint16_t* row = s->pixels + size_t(y) * (s->pitch / 2);
        for (int x = r.left; x < r.right; x++)
            row[x] = color;
    }
    return SURFACE_OK;
}

int BlitSurface(Surface* dst, int x, int y, Surface* src, const SurfaceRect* srcRect, bool useKey) {
    if (!dst || !src)
        return SURFACE_INVALID_PARAMS;
    if (dst->lost || src->lost)
        return SURFACE_LOST;
    SurfaceRect r = srcRect ? *srcRect : SurfaceRect{0, 0, src->width, src->height};
    if (r.left < 0 || r.top < 0 || r.right > src->width || r.bottom > src->height || r.left >= r.right ||
        r.top >= r.bottom)
        return SURFACE_INVALID_RECT;
    // Clip the destination and move the source corner by the same amount.
    SurfaceRect d = {x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
    SurfaceRect clipped = d;
    if (!ClipToSurface(dst, clipped))
        return SURFACE_OK;
    int sx = r.left + (clipped.left - d.left);
    int sy = r.top + (clipped.top - d.top);
    int w = clipped.right - clipped.left;
    bool keyed = useKey && src->hasColorKey;
    for (int row = 0; row < clipped.bottom - clipped.top; row++) {
        const uint16_t* s = src->pixels + size_t(sy + row) * (src->pitch / 2) + sx;
        uint16_t* t = dst->pixels + size_t(clipped.top + row) * (dst->pitch / 2) + clipped.left;
        if (!keyed) {
            memmove(t, s, size_t(w) * 2);
            continue;
        }
        for (int i = 0; i < w; i++)
            if (s[i] != src->colorKey)
                t[i] = s[i];
    }
    return SURFACE_OK;
}
