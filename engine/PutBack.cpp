// PutBack.cpp -- the bare map put back under the map objects from their save-unders, each pixel once
#include "engine/PutBack.h"
#include "engine/Draw.h"
#include "engine/Mapobj.h"
#include "platform/Surface.h"
#include <algorithm>
#include <cstring>

enum { BOX_MAX = MAP_OBJECT_COUNT };

// Rectangles met by a sweep down the map, band by band: the crossing ones are those whose top
// the band has reached and whose bottom it has not, in the order of their left edges.
struct Sweep {
    int32_t box[BOX_MAX][4];
    int16_t byTop[BOX_MAX]; // the rectangles kept, by top
    int16_t crossing[BOX_MAX];
    int n, next, count;
};

// By top, and along a top by left edge; sorted as packed numbers, as this runs every frame.
static void StartSweep(Sweep* s) {
    static uint64_t keys[BOX_MAX];
    for (int k = 0; k < s->n; k++) {
        const int32_t* c = s->box[s->byTop[k]];
        keys[k] = uint64_t(c[1]) << 40 | uint64_t(c[0]) << 20 | uint64_t(s->byTop[k]);
    }
    std::sort(keys, keys + s->n);
    for (int k = 0; k < s->n; k++)
        s->byTop[k] = int16_t(keys[k] & 0xFFFFF);
    s->next = s->count = 0;
}

// Clips rectangle id to the piece d and keeps it when anything is left.
static void AddToSweep(Sweep* s, int id, const int32_t* r, const int32_t* d) {
    int32_t* c = s->box[id];
    c[0] = r[0] > d[0] ? r[0] : d[0];
    c[1] = r[1] > d[1] ? r[1] : d[1];
    c[2] = r[2] < d[2] ? r[2] : d[2];
    c[3] = r[3] < d[3] ? r[3] : d[3];
    if (c[0] < c[2] && c[1] < c[3])
        s->byTop[s->n++] = int16_t(id);
}

// The band now starts at top: the rectangles ended above it go, those begun join by their left edge.
static void MoveSweepTo(Sweep* s, int top) {
    int kept = 0;
    for (int k = 0; k < s->count; k++)
        if (s->box[s->crossing[k]][3] > top)
            s->crossing[kept++] = s->crossing[k];
    s->count = kept;
    for (; s->next < s->n && s->box[s->byTop[s->next]][1] <= top; s->next++) {
        int16_t i = s->byTop[s->next];
        if (s->box[i][3] <= top)
            continue;
        int16_t* at = std::upper_bound(s->crossing, s->crossing + s->count, i,
                                       [s](int16_t a, int16_t b) { return s->box[a][0] < s->box[b][0]; });
        memmove(at + 1, at, sizeof *at * size_t(s->crossing + s->count - at));
        *at = i;
        s->count++;
    }
}

// The first row below top at which the crossing rectangles change, no lower than limit.
static int NextEdge(const Sweep* s, int limit) {
    int edge = s->next < s->n && s->box[s->byTop[s->next]][1] < limit ? s->box[s->byTop[s->next]][1] : limit;
    for (int k = 0; k < s->count; k++)
        edge = s->box[s->crossing[k]][3] < edge ? s->box[s->crossing[k]][3] : edge;
    return edge;
}

// Copies what the object's save holds of map columns l .. r - 1, rows t .. b - 1.
static void PutBackSavePart(const MapObject& o, int l, int t, int r, int b) {
    SurfaceRect from = {l - o.saved[0], t - o.saved[1], r - o.saved[0], b - o.saved[1]};
    BlitSurface(gMapSurface, l, t, o.save, &from, false);
}

// The saves that cross a band, in the order of their left edges, each give the columns no save
// before it gave; the parts of those columns the covers take are left out.
static void PutBackBand(const Sweep& saves, const Sweep& covers, int left, int top, int bottom) {
    // The covers' columns in this band, joined into runs that neither overlap nor touch.
    int32_t covered[BOX_MAX][2];
    int runs = 0;
    for (int k = 0; k < covers.count; k++) {
        const int32_t* c = covers.box[covers.crossing[k]];
        if (runs > 0 && c[0] <= covered[runs - 1][1])
            covered[runs - 1][1] = c[2] > covered[runs - 1][1] ? c[2] : covered[runs - 1][1];
        else
            covered[runs][0] = c[0], covered[runs][1] = c[2], runs++;
    }
    int given = left, run = 0;
    for (int k = 0; k < saves.count; k++) {
        const int32_t* c = saves.box[saves.crossing[k]];
        if (c[2] <= given)
            continue;
        const MapObject& o = gMapObjects[saves.crossing[k]];
        int a = c[0] > given ? c[0] : given;
        for (; run < runs && covered[run][1] <= a; run++) {}
        for (int r = run; r < runs && covered[r][0] < c[2] && a < c[2]; r++) {
            if (covered[r][0] > a)
                PutBackSavePart(o, a, top, covered[r][0], bottom);
            a = covered[r][1] > a ? covered[r][1] : a;
        }
        if (a < c[2])
            PutBackSavePart(o, a, top, c[2], bottom);
        given = c[2];
    }
}

void PutBackBareMap(const int32_t* d, const int32_t (*covers)[4], int coverCount) {
    static Sweep saves, cover;
    saves.n = cover.n = 0;
    for (int i = 0; i < MAP_OBJECT_COUNT; i++) // a save is kept by its object's number
        if (HasSaveToPutBack(gMapObjects[i]))
            AddToSweep(&saves, i, gMapObjects[i].saved, d);
    for (int k = 0; k < coverCount && k < BOX_MAX; k++)
        AddToSweep(&cover, k, covers[k], d);
    StartSweep(&saves);
    StartSweep(&cover);
    for (int top = d[1]; saves.next < saves.n || saves.count > 0;) {
        MoveSweepTo(&saves, top);
        if (saves.count == 0) { // no save here: the next one begins the next band
            if (saves.next >= saves.n)
                break;
            top = saves.box[saves.byTop[saves.next]][1];
            MoveSweepTo(&saves, top);
        }
        MoveSweepTo(&cover, top);
        int bottom = NextEdge(&cover, NextEdge(&saves, d[3]));
        PutBackBand(saves, cover, d[0], top, bottom);
        top = bottom;
    }
}
