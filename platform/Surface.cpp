// Surface.cpp -- 16-bit off-screen surfaces in memory, with one colour key each
#include "platform/Surface.h"
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>

bool gPixelFormat555 = false;
static int sCreateFailCountdown = 0;
static uint64_t sLastStamp = 0;

// The runs of row y are span[first[y]] up to span[first[y + 1]], each a start and an end column.
struct SurfaceRuns {
    uint32_t* first;
    uint16_t (*span)[2];
    uint16_t (*rowSpan)[2]; // when no row has two runs: row y's run, {0, 0} for none; else null
    SurfaceRect core;       // with rowSpan: the largest rectangle of non-key pixels; else empty
};

static void DropRuns(Surface* s) {
    free(s->runs);
    s->runs = nullptr;
}

static void MarkRows(Surface* s, int top, int bottom) {
    if (s->writtenTop >= s->writtenBottom) {
        s->writtenTop = top;
        s->writtenBottom = bottom;
        return;
    }
    s->writtenTop = top < s->writtenTop ? top : s->writtenTop;
    s->writtenBottom = bottom > s->writtenBottom ? bottom : s->writtenBottom;
}

// Every write and lock goes through here: it renews the stamp, drops the runs and counts the
// rows top .. bottom - 1 as written.
static void TouchRows(Surface* s, int top, int bottom) {
    s->stamp = ++sLastStamp;
    if (s->runs)
        DropRuns(s);
    MarkRows(s, top, bottom);
}

static void Touch(Surface* s) { TouchRows(s, 0, s->height); }

// Large pixel memory is mapped from the system: pages never written (the map surfaces beyond a
// smaller map picture) take no memory, and a freed surface goes back at once.
constexpr size_t MAPPED_PIXELS_BYTES = size_t(1) << 20;

static uint16_t* AllocatePixels(size_t bytes) {
    if (bytes < MAPPED_PIXELS_BYTES)
        return static_cast<uint16_t*>(calloc(bytes, 1));
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return p == MAP_FAILED ? nullptr : static_cast<uint16_t*>(p);
}

static void FreePixels(uint16_t* pixels, size_t bytes) {
    if (bytes < MAPPED_PIXELS_BYTES)
        free(pixels);
    else if (pixels)
        munmap(pixels, bytes);
}

static size_t PixelBytes(const Surface* s) { return size_t(s->height) * size_t(s->pitch); }

void FailSurfaceCreateAt(int n) { sCreateFailCountdown = n > 0 ? n : 0; }

void SimulateSurfaceLoss(Surface* s) {
    if (s)
        s->lost = true;
}

Surface* CreateSurface(int width, int height) {
    if (width < 1 || height < 1 || width > 4096 || height > 4096)
        return nullptr;
    if (sCreateFailCountdown > 0 && --sCreateFailCountdown == 0)
        return nullptr;
    Surface* s = static_cast<Surface*>(calloc(1, sizeof(Surface)));
    if (!s)
        return nullptr;
    s->pixels = AllocatePixels(size_t(width) * height * sizeof(uint16_t));
    if (!s->pixels) {
        free(s);
        return nullptr;
    }
    s->width = width;
    s->height = height;
    s->pitch = width * 2;
    Touch(s);
    return s;
}

void FreeSurface(Surface* s) {
    if (!s)
        return;
    DropRuns(s);
    FreePixels(s->pixels, PixelBytes(s));
    free(s);
}

void SetSurfaceColorKey(Surface* s, uint16_t key) {
    if (!s)
        return;
    s->hasColorKey = true;
    s->colorKey = key;
    DropRuns(s);
}

static uint16_t* Row(Surface* s, int y) { return s->pixels + size_t(y) * (s->pitch / 2); }

// Counts the runs of non-key pixels, or stores them when span is given.
static uint32_t FindRuns(Surface* s, uint32_t* first, uint16_t (*span)[2]) {
    uint32_t n = 0;
    for (int y = 0; y < s->height; y++) {
        if (first)
            first[y] = n;
        const uint16_t* p = Row(s, y);
        for (int x = 0; x < s->width;) {
            if (p[x] == s->colorKey) {
                x++;
                continue;
            }
            int start = x;
            while (x < s->width && p[x] != s->colorKey)
                x++;
            if (span) {
                span[n][0] = uint16_t(start);
                span[n][1] = uint16_t(x);
            }
            n++;
        }
    }
    if (first)
        first[s->height] = n;
    return n;
}

// The largest rectangle inside rows that each hold one run: for each top row, the rows below are
// taken while their runs still share columns.
static SurfaceRect OpaqueCore(const uint16_t (*rowSpan)[2], int height) {
    SurfaceRect best = {};
    int bestArea = 0;
    for (int top = 0; top < height; top++) {
        int l = rowSpan[top][0], r = rowSpan[top][1];
        for (int y = top; y < height && l < r; y++) {
            l = rowSpan[y][0] > l ? rowSpan[y][0] : l;
            r = rowSpan[y][1] < r ? rowSpan[y][1] : r;
            if (l < r && (r - l) * (y + 1 - top) > bestArea) {
                bestArea = (r - l) * (y + 1 - top);
                best = {l, top, r, y + 1};
            }
        }
    }
    return best;
}

bool IndexSurfaceRuns(Surface* s) {
    if (!s || !s->hasColorKey || s->lost)
        return false;
    DropRuns(s);
    uint32_t n = FindRuns(s, nullptr, nullptr);
    size_t firstBytes = sizeof(uint32_t) * (size_t(s->height) + 1), spanBytes = sizeof(uint16_t[2]) * n;
    char* block =
        static_cast<char*>(malloc(sizeof(SurfaceRuns) + firstBytes + spanBytes + sizeof(uint16_t[2]) * s->height));
    if (!block)
        return false;
    SurfaceRuns* runs = reinterpret_cast<SurfaceRuns*>(block);
    runs->first = reinterpret_cast<uint32_t*>(block + sizeof(SurfaceRuns));
    runs->span = reinterpret_cast<uint16_t(*)[2]>(block + sizeof(SurfaceRuns) + firstBytes);
    runs->rowSpan = reinterpret_cast<uint16_t(*)[2]>(block + sizeof(SurfaceRuns) + firstBytes + spanBytes);
    FindRuns(s, runs->first, runs->span);
    for (int y = 0; y < s->height && runs->rowSpan; y++) {
        uint32_t k = runs->first[y], count = runs->first[y + 1] - k;
        if (count > 1) {
            runs->rowSpan = nullptr;
        } else {
            runs->rowSpan[y][0] = count ? runs->span[k][0] : 0;
            runs->rowSpan[y][1] = count ? runs->span[k][1] : 0;
        }
    }
    runs->core = {};
    if (runs->rowSpan)
        runs->core = OpaqueCore(runs->rowSpan, s->height);
    s->runs = runs;
    return true;
}

bool SurfaceOpaqueCore(const Surface* s, SurfaceRect* core) {
    if (!s || !core || !s->runs || s->lost)
        return false;
    *core = s->runs->core;
    return core->left < core->right && core->top < core->bottom;
}

int RestoreSurface(Surface* s) {
    if (!s)
        return SURFACE_INVALID_PARAMS;
    s->lost = false;
    MarkRows(s, 0, s->height); // no longer known to match any other surface
    return SURFACE_OK;
}

int LockSurface(Surface* s, uint16_t** pixels, int* pitch) {
    if (!s || !pixels || !pitch)
        return SURFACE_INVALID_PARAMS;
    if (s->lost)
        return SURFACE_LOST;
    Touch(s);
    *pixels = s->pixels;
    *pitch = s->pitch;
    return SURFACE_OK;
}

void UnlockSurface(Surface* s) {
    if (s)
        Touch(s);
}

// Clips r to the surface; false when nothing is left.
static bool ClipToSurface(const Surface* s, SurfaceRect& r) {
    if (r.left < 0)
        r.left = 0;
    if (r.top < 0)
        r.top = 0;
    if (r.right > s->width)
        r.right = s->width;
    if (r.bottom > s->height)
        r.bottom = s->height;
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
    TouchRows(s, r.top, r.bottom);
    for (int y = r.top; y < r.bottom; y++)
        FillRow(s->pixels + size_t(y) * (s->pitch / 2) + r.left, r.right - r.left, color);
    return SURFACE_OK;
}

// Rows of one surface may overlap.
static void CopyRow(const uint16_t* s, uint16_t* t, int w, bool sameSurface) {
    if (sameSurface)
        memmove(t, s, size_t(w) * 2);
    else
        memcpy(t, s, size_t(w) * 2);
}

// Copies the part of a run that falls in columns l .. r - 1; s and t are column 0's places.
static inline void CopyRunPart(const uint16_t* span, const uint16_t* s, uint16_t* t, int l, int r) {
    int a = span[0] > l ? span[0] : l, b = span[1] < r ? span[1] : r;
    if (a < b)
        memcpy(t + a, s + a, size_t(b - a) * 2);
}

// Copies the runs of source row y that fall in columns l .. r - 1; s and t are column 0's places.
static void RunsRow(const SurfaceRuns* runs, int y, const uint16_t* s, uint16_t* t, int l, int r) {
    for (uint32_t k = runs->first[y]; k < runs->first[y + 1] && runs->span[k][0] < r; k++)
        CopyRunPart(runs->span[k], s, t, l, r);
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

// What a clipped blit copies: w columns from source column sx, its rows sy .. sy + rows - 1, to
// the destination's rows top .. top + rows - 1 from column left.
struct BlitPart {
    int sx, sy, w, rows, left, top;
};

// Checks a blit's surfaces and rectangle and clips it to dst; SURFACE_OK with no rows when nothing is left.
static int ClipBlit(const Surface* dst, int x, int y, const Surface* src, const SurfaceRect* srcRect, BlitPart* p) {
    *p = {};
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
    *p = {r.left + (clipped.left - d.left),
          r.top + (clipped.top - d.top),
          clipped.right - clipped.left,
          clipped.bottom - clipped.top,
          clipped.left,
          clipped.top};
    return SURFACE_OK;
}

int BlitSurface(Surface* dst, int x, int y, Surface* src, const SurfaceRect* srcRect, bool useKey) {
    BlitPart p;
    int rc = ClipBlit(dst, x, y, src, srcRect, &p);
    if (rc != SURFACE_OK || p.rows == 0)
        return rc;
    int sx = p.sx, sy = p.sy, w = p.w;
    SurfaceRect clipped = {p.left, p.top, p.left + w, p.top + p.rows};
    bool keyed = useKey && src->hasColorKey;
    TouchRows(dst, clipped.top, clipped.bottom); // first: a blit onto its own surface drops the runs it would read
    const SurfaceRuns* runs = keyed ? src->runs : nullptr;
    const uint16_t* s = Row(src, sy) + sx;
    uint16_t* t = Row(dst, clipped.top) + clipped.left;
    size_t srcStep = size_t(src->pitch / 2), dstStep = size_t(dst->pitch / 2);
    int end = sy + (clipped.bottom - clipped.top);
    // One loop per kind of row copy: the choice is made once, not per row.
    if (!keyed) {
        for (int y = sy; y < end; y++, s += srcStep, t += dstStep)
            CopyRow(s, t, w, src == dst);
    } else if (!runs) {
        for (int y = sy; y < end; y++, s += srcStep, t += dstStep)
            KeyedRow(s, t, w, src->colorKey);
    } else if (runs->rowSpan) { // most sprites: no run loop
        for (int y = sy; y < end; y++, s += srcStep, t += dstStep)
            CopyRunPart(runs->rowSpan[y], s - sx, t - sx, sx, sx + w);
    } else {
        for (int y = sy; y < end; y++, s += srcStep, t += dstStep) {
            uint32_t n = runs->first[y + 1] - runs->first[y];
            if (n == 1) // most sprite rows are one run: copied without the run loop
                CopyRunPart(runs->span[runs->first[y]], s - sx, t - sx, sx, sx + w);
            else if (n * 16 <= uint32_t(w)) // many short runs copy slower than a masked pass
                RunsRow(runs, y, s - sx, t - sx, sx, sx + w);
            else
                KeyedRow(s, t, w, src->colorKey);
        }
    }
    return SURFACE_OK;
}

int BlitSurfaceChangedRows(Surface* dst, int x, int y, Surface* src, const SurfaceRect* srcRect) {
    if (dst == src)
        return SURFACE_INVALID_PARAMS;
    BlitPart p;
    int rc = ClipBlit(dst, x, y, src, srcRect, &p);
    if (rc != SURFACE_OK || p.rows == 0)
        return rc;
    size_t bytes = size_t(p.w) * 2;
    int first = -1, last = -1;
    for (int i = 0; i < p.rows; i++) {
        const uint16_t* s = Row(src, p.sy + i) + p.sx;
        uint16_t* t = Row(dst, p.top + i) + p.left;
        if (memcmp(s, t, bytes) == 0)
            continue;
        memcpy(t, s, bytes);
        first = first < 0 ? i : first;
        last = i;
    }
    if (first >= 0)
        TouchRows(dst, p.top + first, p.top + last + 1);
    return SURFACE_OK;
}

void SetWrittenRows(Surface* s, int top, int bottom) {
    if (!s)
        return;
    top = top < 0 ? 0 : top;
    bottom = bottom > s->height ? s->height : bottom;
    s->writtenTop = top < bottom ? top : 0;
    s->writtenBottom = top < bottom ? bottom : 0;
}

static bool RectInside(const Surface* s, const SurfaceRect& r) {
    return r.left >= 0 && r.top >= 0 && r.right <= s->width && r.bottom <= s->height && r.left < r.right &&
           r.top < r.bottom;
}

int BlitSurfaceMirrored(Surface* dst, int x, int y, Surface* src, const SurfaceRect& r, bool useKey) {
    if (!dst || !src)
        return SURFACE_INVALID_PARAMS;
    if (dst->lost || src->lost)
        return SURFACE_LOST;
    int w = r.right - r.left, h = r.bottom - r.top;
    SurfaceRect d = {x, y, x + w, y + h};
    if (!RectInside(src, r) || !RectInside(dst, d))
        return SURFACE_INVALID_RECT;
    bool keyed = useKey && src->hasColorKey;
    TouchRows(dst, d.top, d.bottom);
    const SurfaceRuns* runs = keyed ? src->runs : nullptr;
    for (int row = 0; row < h; row++) {
        const uint16_t* s = Row(src, r.top + row);
        uint16_t* t = Row(dst, y + row) + x;
        if (!runs) {
            for (int i = 0; i < w; i++) {
                uint16_t p = s[r.right - 1 - i];
                if (!keyed || p != src->colorKey)
                    t[i] = p;
            }
            continue;
        }
        // Source column c lands on r.right - 1 - c.
        for (uint32_t k = runs->first[r.top + row]; k < runs->first[r.top + row + 1]; k++) {
            int a = runs->span[k][0] > r.left ? runs->span[k][0] : r.left;
            int b = runs->span[k][1] < r.right ? runs->span[k][1] : r.right;
            if (a >= r.right)
                break;
            for (int c = a; c < b; c++)
                t[r.right - 1 - c] = s[c];
        }
    }
    return SURFACE_OK;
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
        TouchRows(dst, d.top, d.bottom);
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
    if (dw == sw && dh == sh)
        return BlitSurfaceMirrored(dst, d.left, d.top, src, r, keyed);
    TouchRows(dst, d.top, d.bottom);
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
    TouchRows(dst, c.top, c.bottom);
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
    Touch(a);
    Touch(b);
    uint16_t* p = a->pixels;
    a->pixels = b->pixels;
    b->pixels = p;
    int pitch = a->pitch;
    a->pitch = b->pitch;
    b->pitch = pitch;
    return SURFACE_OK;
}
