// Surface.cpp -- 16-bit off-screen surfaces in memory, with one colour key each
#include "platform/Surface.h"
#include <cstdlib>
#include <cstring>

bool gPixelFormat555 = false;
static int gCreateFailCountdown = 0;

void FailSurfaceCreateAt(int n) {
    gCreateFailCountdown = n > 0 ? n : 0;
}

void SimulateSurfaceLoss(Surface* s) {
    if (s)
        s->lost = true;
}

uint16_t PackColor(int r, int g, int b) {
    if (gPixelFormat555)
        return uint16_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

Surface* CreateSurface(int width, int height) {
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        return nullptr;
    if (gCreateFailCountdown > 0 && --gCreateFailCountdown == 0)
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

// Eight pixels at a time: screens fill large panels.
static void FillRow(uint16_t* t, int w, uint16_t color) {
    typedef uint16_t Pixels __attribute__((vector_size(16)));
    Pixels eight = {color, color, color, color, color, color, color, color};
    int i = 0;
    for (; i + 8 <= w; i += 8)
        memcpy(t + i, &eight, sizeof eight);
    for (; i < w; i++)
        t[i] = color;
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
    for (int y = r.top; y < r.bottom; y++)
        FillRow(s->pixels + size_t(y) * (s->pitch / 2) + r.left, r.right - r.left, color);
    return SURFACE_OK;
}

// A sprite-sized row is copied inline, sixteen bytes at a time: a call per row of a save-under
// cost more than the copy. Rows of one surface may overlap.
static void CopyRow(const uint16_t* s, uint16_t* t, int w, bool sameSurface) {
    if (sameSurface || w > 128) {
        memmove(t, s, size_t(w) * 2);
        return;
    }
    int i = 0;
    for (; i + 8 <= w; i += 8)
        memcpy(t + i, s + i, 16);
    for (; i < w; i++)
        t[i] = s[i];
}

// Copies the pixels of a row that are not the key; eight at a time, as sprites are most of a frame.
static void KeyedRow(const uint16_t* s, uint16_t* t, int w, uint16_t key) {
    typedef uint16_t Pixels __attribute__((vector_size(16)));
    int i = 0;
    for (; i + 8 <= w; i += 8) {
        Pixels from, to;
        memcpy(&from, s + i, sizeof from);
        memcpy(&to, t + i, sizeof to);
        Pixels keep = from == key; // all ones where the key leaves the old pixel
        to = (to & keep) | (from & ~keep);
        memcpy(t + i, &to, sizeof to);
    }
    for (; i < w; i++)
        if (s[i] != key)
            t[i] = s[i];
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
            CopyRow(s, t, w, src == dst);
            continue;
        }
        KeyedRow(s, t, w, src->colorKey);
    }
    return SURFACE_OK;
}

static bool RectInside(const Surface* s, const SurfaceRect& r) {
    return r.left >= 0 && r.top >= 0 && r.right <= s->width && r.bottom <= s->height && r.left < r.right &&
           r.top < r.bottom;
}

static uint16_t* Row(Surface* s, int y) {
    return s->pixels + size_t(y) * (s->pitch / 2);
}

int BltSurface(Surface* dst, const SurfaceRect* dstRect, Surface* src, const SurfaceRect* srcRect, int flags,
               uint16_t fillColor) {
    bool fill = flags & BLIT_COLORFILL;
    if (!dst || (!fill && !src))
        return SURFACE_INVALID_PARAMS;
    if (dst->lost || (!fill && src->lost))
        return SURFACE_LOST;
    SurfaceRect d = dstRect ? *dstRect : SurfaceRect{0, 0, dst->width, dst->height};
    if (!RectInside(dst, d))
        return SURFACE_INVALID_RECT;
    if (fill) {
        for (int y = d.top; y < d.bottom; y++)
            for (uint16_t *p = Row(dst, y) + d.left, *e = Row(dst, y) + d.right; p < e; p++)
                *p = fillColor;
        return SURFACE_OK;
    }
    SurfaceRect r = srcRect ? *srcRect : SurfaceRect{0, 0, src->width, src->height};
    if (!RectInside(src, r))
        return SURFACE_INVALID_RECT;
    int dw = d.right - d.left, dh = d.bottom - d.top;
    int sw = r.right - r.left, sh = r.bottom - r.top;
    bool keyed = (flags & BLIT_KEYSRC) && src->hasColorKey;
    bool mirror = flags & BLIT_MIRROR_LR;
    // Same size, not mirrored: the row copier.
    if (!mirror && dw == sw && dh == sh)
        return BlitSurface(dst, d.left, d.top, src, &r, keyed);
    for (int y = 0; y < dh; y++) {
        const uint16_t* s = Row(src, r.top + int(int64_t(y) * sh / dh)) + r.left;
        uint16_t* t = Row(dst, d.top + y) + d.left;
        for (int x = 0; x < dw; x++) {
            int sx = int(int64_t(x) * sw / dw);
            uint16_t p = s[mirror ? sw - 1 - sx : sx];
            if (!keyed || p != src->colorKey)
                t[x] = p;
        }
    }
    return SURFACE_OK;
}

int BltFastSurface(Surface* dst, int x, int y, Surface* src, const SurfaceRect* srcRect, bool useKey) {
    if (!dst || !src)
        return SURFACE_INVALID_PARAMS;
    if (dst->lost || src->lost)
        return SURFACE_LOST;
    SurfaceRect r = srcRect ? *srcRect : SurfaceRect{0, 0, src->width, src->height};
    SurfaceRect d = {x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
    if (!RectInside(src, r) || !RectInside(dst, d))
        return SURFACE_INVALID_RECT;
    return BlitSurface(dst, x, y, src, &r, useKey);
}

int BlendSurface(Surface* dst, int x, int y, Surface* src, const SurfaceRect* srcRect, int percent) {
    if (!dst || !src || percent < 0 || percent > 100)
        return SURFACE_INVALID_PARAMS;
    if (dst->lost || src->lost)
        return SURFACE_LOST;
    SurfaceRect r = srcRect ? *srcRect : SurfaceRect{0, 0, src->width, src->height};
    if (!RectInside(src, r))
        return SURFACE_INVALID_RECT;
    SurfaceRect d = {x, y, x + (r.right - r.left), y + (r.bottom - r.top)};
    SurfaceRect c = d;
    if (!ClipToSurface(dst, c))
        return SURFACE_OK;
    int greenBits = gPixelFormat555 ? 5 : 6;
    int greenMax = (1 << greenBits) - 1;
    int redShift = 5 + greenBits;
    int keep = 100 - percent;
    for (int row = c.top; row < c.bottom; row++) {
        const uint16_t* s = Row(src, r.top + row - d.top) + r.left + (c.left - d.left);
        uint16_t* t = Row(dst, row) + c.left;
        for (int i = 0; i < c.right - c.left; i++) {
            uint16_t f = s[i];
            if (src->hasColorKey && f == src->colorKey)
                continue;
            uint16_t b = t[i];
            int red = (((f >> redShift) & 31) * percent + ((b >> redShift) & 31) * keep) / 100;
            int green = (((f >> 5) & greenMax) * percent + ((b >> 5) & greenMax) * keep) / 100;
            int blue = ((f & 31) * percent + (b & 31) * keep) / 100;
            t[i] = uint16_t(red << redShift | green << 5 | blue);
        }
    }
    return SURFACE_OK;
}

int SwapSurfacePages(Surface* a, Surface* b) {
    if (!a || !b || a->width != b->width || a->height != b->height)
        return SURFACE_INVALID_PARAMS;
    if (a->lost || b->lost)
        return SURFACE_LOST;
    uint16_t* p = a->pixels;
    a->pixels = b->pixels;
    b->pixels = p;
    int pitch = a->pitch;
    a->pitch = b->pitch;
    b->pitch = pitch;
    return SURFACE_OK;
}
