// SpriteBatch.cpp -- sprite draws onto one target gathered in order and done at once, leaving out what later opaque sprites cover
#include "engine/SpriteBatch.h"
#include "engine/Shape.h"
#include <cstring>

enum {
    BATCH_MAX = 2048,
    CELL_SHIFT = 6,           // the grid's cells are 64 pixels square
    CELL_SIDE = 1 << CELL_SHIFT,
    GRID_SIDE = 64,           // cells across the largest surface
    LARGE_MAX = 64,           // opaque rectangles wider or taller than a cell; any more are not looked up
    COVERS_MAX = 32,          // opaque rectangles left out of one draw; any more are drawn under
    PIECES_MAX = 64,          // what is left of one draw, in rectangles
};

struct BatchDraw {
    const ShapeSet* set;
    int32_t frame, x, y;
    uint32_t flags;     // a blit's
    bool blend;
    int32_t percent;    // a blend's
    SurfaceRect area;   // the surface pixels it may write; empty when none
    SurfaceRect opaque; // the surface pixels it surely writes; empty when none
};

static BatchDraw gDraws[BATCH_MAX];
static int gDrawCount = 0;
static DrawTarget gTarget = {0, 0, -1, -1, nullptr};
// The draws whose opaque rectangle, at most a cell wide and high, has its top left corner in each
// grid cell, in drawing order: cell c's are gCellDraws[gCellStart[c]] up to gCellDraws[gCellStart[c + 1]].
static int32_t gCellStart[GRID_SIDE * GRID_SIDE + 1];
static int16_t gCellDraws[BATCH_MAX];
static int gGridColumns = 0, gGridRows = 0;
static int16_t gLarge[LARGE_MAX]; // the draws of larger ones, in drawing order
static int gLargeCount = 0;

static bool Empty(const SurfaceRect& r) { return r.left >= r.right || r.top >= r.bottom; }

static SurfaceRect Cut(const SurfaceRect& a, const SurfaceRect& b) {
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
            a.bottom < b.bottom ? a.bottom : b.bottom};
}

void BeginSpriteBatch(const DrawTarget* target) {
    DrawSpriteBatch();
    gTarget = target ? *target : DrawTarget{0, 0, -1, -1, nullptr};
}

static void Queue(const BatchDraw& d) {
    if (gDrawCount == BATCH_MAX)
        DrawSpriteBatch(); // the draws so far are left uncovered by the later ones, which is only slower
    gDraws[gDrawCount++] = d;
}

void QueueSprite(const ShapeSet* set, int frame, int x, int y, uint32_t flags) {
    Queue({set, frame, x, y, flags, false, 0, {0, 0, 0, 0}, {0, 0, 0, 0}});
}

void QueueBlend(const ShapeSet* set, int frame, int x, int y, int percent) {
    Queue({set, frame, x, y, 0, true, percent, {0, 0, 0, 0}, {0, 0, 0, 0}});
}

static void DrawOn(const DrawTarget* t, const BatchDraw& d, int x, int y) {
    if (d.blend)
        DrawShapeTranslucent(t, d.set, d.frame, x, y, d.percent);
    else
        DrawShapeClipped(t, d.set, d.frame, x, y, d.flags);
}

// The part r of the draw (surface pixels), drawn as the whole draw would draw it there.
static void DrawPiece(const BatchDraw& d, const SurfaceRect& r) {
    DrawTarget piece = {r.left, r.top, r.right - 1, r.bottom - 1, gTarget.surface};
    DrawOn(&piece, d, gTarget.left + d.x - r.left, gTarget.top + d.y - r.top);
}

// Where the draw may write, as the clip of DrawShapeClipped finds it, and what it surely writes.
static void MeasureDraw(BatchDraw* d) {
    if (!d->set || !d->set->frames || d->frame < 0 || uint32_t(d->frame) >= d->set->count ||
        !d->set->frames[d->frame].surface)
        return;
    const ShapeFrame& f = d->set->frames[d->frame];
    int l = gTarget.left + d->x, t = gTarget.top + d->y;
    d->area = Cut({l, t, l + f.width, t + f.height}, {gTarget.left, gTarget.top, gTarget.right + 1, gTarget.bottom + 1});
    SurfaceRect o;
    if (d->blend || Empty(d->area) || !SurfaceOpaqueRect(f.surface, &o))
        return;
    if (d->flags & SHAPE_BLIT_MIRROR) {
        int left = f.width - o.right;
        o.right = f.width - o.left;
        o.left = left;
    }
    d->opaque = Cut({l + o.left, t + o.top, l + o.right, t + o.bottom}, d->area);
}

static int CellOf(int x, int y) {
    return ((y - gTarget.top) >> CELL_SHIFT) * gGridColumns + ((x - gTarget.left) >> CELL_SHIFT);
}

static void BuildGrid(int n) {
    gGridColumns = ((gTarget.right - gTarget.left) >> CELL_SHIFT) + 1;
    gGridRows = ((gTarget.bottom - gTarget.top) >> CELL_SHIFT) + 1;
    int cells = gGridColumns * gGridRows;
    memset(gCellStart, 0, sizeof gCellStart[0] * size_t(cells + 1));
    gLargeCount = 0;
    // Counted one cell on, so that the running sum leaves each cell's start; filling moves the
    // starts on to the ends, which are the next cells' starts.
    for (int pass = 0; pass < 2; pass++) {
        for (int i = 0; i < n; i++) {
            BatchDraw& d = gDraws[i];
            if (Empty(d.opaque))
                continue;
            if (d.opaque.right - d.opaque.left > CELL_SIDE || d.opaque.bottom - d.opaque.top > CELL_SIDE) {
                if (pass == 1 && gLargeCount < LARGE_MAX)
                    gLarge[gLargeCount++] = int16_t(i);
                continue;
            }
            int cell = CellOf(d.opaque.left, d.opaque.top);
            if (pass == 0)
                gCellStart[cell + 1]++;
            else
                gCellDraws[gCellStart[cell]++] = int16_t(i);
        }
        if (pass == 0)
            for (int c = 0; c < cells; c++)
                gCellStart[c + 1] += gCellStart[c];
    }
    memmove(gCellStart + 1, gCellStart, sizeof gCellStart[0] * size_t(cells));
    gCellStart[0] = 0;
}

// Draws the part of d outside the covers: each cover in turn is cut out of the pieces left, a
// piece it meets giving way to what of it lies above, below, left and right of the cover.
static void DrawOutside(const BatchDraw& d, const SurfaceRect* covers, int m) {
    SurfaceRect pieces[PIECES_MAX];
    int n = 0;
    pieces[n++] = d.area;
    for (int k = 0; k < m && n > 0; k++) {
        const SurfaceRect& c = covers[k];
        for (int p = n - 1; p >= 0; p--) {
            SurfaceRect r = pieces[p];
            if (Empty(Cut(r, c)))
                continue;
            if (n + 3 > PIECES_MAX)
                break; // the rest of the covers are drawn under
            pieces[p] = pieces[--n];
            int top = c.top > r.top ? c.top : r.top, bottom = c.bottom < r.bottom ? c.bottom : r.bottom;
            SurfaceRect around[4] = {{r.left, r.top, r.right, top}, {r.left, bottom, r.right, r.bottom},
                                     {r.left, top, c.left, bottom}, {c.right, top, r.right, bottom}};
            for (const SurfaceRect& a : around)
                if (!Empty(a))
                    pieces[n++] = a;
        }
    }
    for (int p = 0; p < n; p++)
        DrawPiece(d, pieces[p]);
}

// Adds the part of draw j's opaque rectangle over d to covers; true when it covers d whole.
static inline bool AddCover(const BatchDraw& d, int j, SurfaceRect* covers, int* m) {
    SurfaceRect cover = Cut(gDraws[j].opaque, d.area);
    if (Empty(cover))
        return false;
    if (cover.left == d.area.left && cover.top == d.area.top && cover.right == d.area.right &&
        cover.bottom == d.area.bottom)
        return true;
    if (*m < COVERS_MAX)
        covers[(*m)++] = cover;
    return false;
}

// Draws what of draw i no later draw's opaque rectangle covers. A small one over it has its
// corner less than a cell up and left of the draw's area, or inside it.
static void DrawUncovered(int i) {
    const BatchDraw& d = gDraws[i];
    if (Empty(d.area))
        return;
    SurfaceRect covers[COVERS_MAX];
    int m = 0;
    int left = d.area.left - (CELL_SIDE - 1), top = d.area.top - (CELL_SIDE - 1);
    int first = CellOf(left > gTarget.left ? left : gTarget.left, top > gTarget.top ? top : gTarget.top);
    int last = CellOf(d.area.right - 1, d.area.bottom - 1);
    int columns = last % gGridColumns - first % gGridColumns;
    for (int row = first; row <= last; row += gGridColumns)
        for (int cell = row; cell <= row + columns; cell++)
            for (int k = gCellStart[cell + 1] - 1; k >= gCellStart[cell] && gCellDraws[k] > i; k--)
                if (AddCover(d, gCellDraws[k], covers, &m))
                    return; // drawn over whole
    for (int k = gLargeCount - 1; k >= 0 && gLarge[k] > i; k--)
        if (AddCover(d, gLarge[k], covers, &m))
            return;
    if (m == 0)
        DrawPiece(d, d.area);
    else
        DrawOutside(d, covers, m);
}

void DrawSpriteBatch() {
    int n = gDrawCount;
    gDrawCount = 0;
    const Surface* s = gTarget.surface;
    // A target reaching outside its surface would fail some draws whole that pieces would not.
    if (!s || gTarget.left < 0 || gTarget.top < 0 || gTarget.right >= s->width || gTarget.bottom >= s->height ||
        gTarget.left > gTarget.right || gTarget.top > gTarget.bottom) {
        for (int i = 0; i < n; i++)
            DrawOn(&gTarget, gDraws[i], gDraws[i].x, gDraws[i].y);
        return;
    }
    for (int i = 0; i < n; i++)
        MeasureDraw(&gDraws[i]);
    BuildGrid(n);
    for (int i = 0; i < n; i++)
        DrawUncovered(i);
}
