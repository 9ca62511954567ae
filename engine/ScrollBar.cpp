// ScrollBar.cpp -- the thumb of a list's scroll bar: where it stands for a first row, the row it points at, dragging
#include "engine/ScrollBar.h"
#include "engine/Hotspot.h"
#include "engine/HotspotDraw.h"
#include "engine/MainLoop.h"

// Converts between a thumb's pixel position and the first item a list shows. Pointer moves go
// through PlaceThumb, which clamps the thumb to the track, and then ThumbToItem, which reads the
// clamped top back. SetScrollThumbPosition goes the other way. A missing hotspot list or an index
// outside it gives null, which the callers turn into 0, false or no action.
static Hotspot* Thumb(const ScrollBar& bar) {
    return gHotspotList && bar.thumb >= 0 && bar.thumb < gHotspotCount ? &gHotspotList[bar.thumb] : nullptr;
}

int ComputeScrollStep(const ScrollBar& bar, int total, int* rows) {
    int perRow = bar.perRow > 0 ? bar.perRow : 1;
    // With a track from 100 to 324, 30 items, 10 visible and one per row, n is 20 and the step 200
    // * 100 / 20 = 1000, ten pixels a row.
    int n = (total - bar.visible) / perRow;
    if (n < 0)
        n = 0;
    if (rows)
        *rows = n;
    return n > 0 ? (bar.trackBottom - bar.trackTop - SCROLL_THUMB_HEIGHT) * 100 / n : 0;
}

int ThumbToItem(const ScrollBar& bar, int total) {
    const Hotspot* h = Thumb(bar);
    int rows, step = ComputeScrollStep(bar, total, &rows);
    if (!h || rows <= 0)
        return 0;
    // Each row owns half a step either side of its position: at step 1000 and trackTop 100, row 3
    // takes tops 125 to 135. A shared edge goes to the lower row.
    for (int i = 0; i <= rows; i++) {
        int lower = bar.trackTop + (i * step - step / 2) / 100, upper = bar.trackTop + (step / 2 + i * step) / 100;
        if (lower < bar.trackTop)
            lower = bar.trackTop;
        if (upper > bar.trackBottom)
            upper = bar.trackBottom;
        if (h->top >= lower && h->top <= upper)
            return i * (bar.perRow > 0 ? bar.perRow : 1);
    }
    return rows * (bar.perRow > 0 ? bar.perRow : 1);
}

// Erased where it was, moved, drawn where it is.
static void PlaceThumb(const ScrollBar& bar, Hotspot& h, int top) {
    if (h.drawBefore)
        h.drawBefore(bar.thumb);
    int lowest = bar.trackBottom - SCROLL_THUMB_HEIGHT;
    if (top > lowest)
        top = lowest;
    if (top < bar.trackTop)
        top = bar.trackTop;
    h.top = int16_t(top);
    h.bottom = int16_t(top + SCROLL_THUMB_HEIGHT);
    RedrawHotspot(bar.thumb);
    gRedrawNeeded = 1;
}

int MoveScrollThumbToMouse(const ScrollBar& bar, int total) {
    Hotspot* h = Thumb(bar);
    if (!h)
        return 0;
    PlaceThumb(bar, *h, gMouseY);
    return ThumbToItem(bar, total);
}

void SetScrollThumbPosition(const ScrollBar& bar, int total, int first) {
    Hotspot* h = Thumb(bar);
    if (!h)
        return;
    int top = bar.trackTop;
    // The last page is pinned to the bottom because the truncated step can fall short: 200 pixels
    // over 30 rows gives 666, and 30 * 666 / 100 is 199.
    if (first > 0)
        top = first + bar.visible >= total ? bar.trackBottom - SCROLL_THUMB_HEIGHT
                                           : bar.trackTop + first / (bar.perRow > 0 ? bar.perRow : 1) *
                                                                ComputeScrollStep(bar, total, nullptr) / 100;
    PlaceThumb(bar, *h, top);
}

bool DragScrollThumb(const ScrollBar& bar, int total, int* first) {
    Hotspot* h = Thumb(bar);
    if (!h || !gLeftButtonDown || gActiveButton != bar.thumb || !first)
        return false;
    PlaceThumb(bar, *h, gMouseY);
    *first = ThumbToItem(bar, total);
    return true;
}
