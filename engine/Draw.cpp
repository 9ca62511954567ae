// Draw.cpp -- display surfaces, screen blits, the flip chain, dirty rectangles and the frame draw
#include "engine/Draw.h"
#include "engine/Dialog.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Seams.h"
#include "world/State.h"
#include "engine/Shape.h"
#include "platform/Diag.h"
#include "platform/sdl/Display.h"
#include <cstring>
#include <initializer_list>

// Owns the display surfaces and carries finished frames to the screen. CreateDisplaySurfaces has
// to succeed before InitDrawTargets, which points the draw targets at the new surfaces. Drawing
// goes to the back buffer, and changed areas are collected in a shared dirty list through
// AddDirtyRect. DrawFrame draws the mode, an overlay and the dialogs; FlipSurface then swaps the
// pages, and PresentDirtyRects copies the dirty areas to the page now hidden, so that the next
// frame starts from what is shown. A lost surface leads to RestoreLostSurfaces, which also forgets
// the recorded map positions.
Surface* gPrimarySurface = nullptr;
Surface* gBackBuffer = nullptr;
Surface* gMapSurface = nullptr;
Surface* gCleanMapSurface = nullptr;
Surface* gCursorSaveSurface = nullptr;
Surface* gCombatCursorSurface = nullptr;
Surface* gPopupSaveSurface = nullptr;
Surface* gPopupSurface = nullptr;
Surface* gChatSurface = nullptr;
Surface* gScreenSaveSurface = nullptr;

uint8_t gIs555 = 0;
// Full red and blue with no green, in 5-6-5 form; CreateDisplaySurfaces picks the value again for
// the actual pixel format.
uint16_t gColourKey = 0xF81F;

// Target edges are inclusive, unlike SurfaceRect and DirtyRect, whose right and bottom lie one
// past the last pixel.
DrawTarget gScreenTarget;
DrawTarget gScreenSaveTarget;
DrawTarget gMapWindowTarget;
DrawTarget gMapTarget;
DrawTarget gCursorImageTarget;
DrawTarget gPopupTarget;

DirtyRect gDirtyRects[MAX_DIRTY_RECTS];
int16_t gDirtyRectCount = 0;
// Set when the list is full or the whole screen changed. The entries then no longer matter: the
// whole screen counts as dirty until ClearDirtyRects.
uint8_t gDirtyOverflow = 0;

// Index, 0 or 1, of the hidden page in the two arrays below; FlipSurface toggles it after a
// successful flip.
int16_t gFlipPage = 0;
// Map scroll position last drawn on each page; -1 means the page holds no known map view.
int16_t gDrawnScrollX[2] = {-1, -1};
int16_t gDrawnScrollY[2] = {-1, -1};

static const SurfaceRect SCREEN_RECT = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

// The long-lived off-screen surfaces, in creation order.
struct SurfaceSpec {
    // Address of the global, so that creation can fill it and release can null it through the same
    // table.
    Surface** surface;
    int width, height;
    bool keyed;
};

// Creation and release both walk this table, but RestoreDisplaySurfaces keeps a list of its own,
// so a surface added here needs an entry there too. The popup and cursor sizes are repeated as
// inclusive edges in InitDrawTargets.
static const SurfaceSpec OFFSCREEN_SURFACES[] = {
    {&gMapSurface, 1920, 1920, false},     {&gCleanMapSurface, 1920, 1920, false}, {&gCursorSaveSurface, 90, 70, false},
    {&gCombatCursorSurface, 90, 70, true}, {&gPopupSaveSurface, 300, 60, false},   {&gPopupSurface, 300, 60, true},
    {&gChatSurface, 420, 200, true},       {&gScreenSaveSurface, 800, 600, true},
};

static const char* ErrorName(int rc) {
    switch (rc) {
    case SURFACE_LOST: return "SurfaceLost";
    case SURFACE_INVALID_RECT: return "InvalidRect";
    case SURFACE_INVALID_PARAMS: return "InvalidParams";
    case SURFACE_OUT_OF_MEMORY: return "OutOfMemory";
    }
    return "Unknown";
}

// The line is passed in by the caller through __LINE__, so the message points at the failing call
// and not at this helper.
static void ReportError(int rc, int line) { DebugPrint("ERROR : %s at line %d in Draw \n", ErrorName(rc), line); }

// The error policy of every blit here: a lost surface is restored (which redraws the mode)
// and the blit still counts as failed; other errors are reported.
static bool BlitResult(int rc, int line) {
    if (rc == SURFACE_OK)
        return true;
    if (rc == SURFACE_LOST)
        RestoreLostSurfaces();
    else
        ReportError(rc, line);
    return false;
}

// Starts with a release, so it can be called again to rebuild everything. It succeeds completely
// or leaves no surface behind, and the draw targets stay without a surface until InitDrawTargets
// runs.
int CreateDisplaySurfaces() {
    ReleaseDisplaySurfaces();
    int rc = PlatformCreateFlipChain(&gPrimarySurface, &gBackBuffer);
    if (rc != SURFACE_OK) {
        // Both must be null here, because ReleaseDisplaySurfaces takes a non-null primary as the
        // sign that there is a flip chain to release.
        gPrimarySurface = gBackBuffer = nullptr;
        return rc;
    }
    // A green mask of 0x03E0 covers bits 5 to 9, five bits, so red sits in bits 10 to 14 and
    // magenta is 0x7C1F instead of 0xF81F. This must be settled before the loop below, which hands
    // the key to the keyed surfaces.
    gIs555 = PlatformGreenMask() == 0x03E0;
    gColourKey = gIs555 ? 0x7C1F : 0xF81F;
    for (const SurfaceSpec& s : OFFSCREEN_SURFACES) {
        *s.surface = CreateSurface(s.width, s.height);
        if (!*s.surface) {
            ReleaseDisplaySurfaces();
            return SURFACE_OUT_OF_MEMORY;
        }
        if (s.keyed)
            SetSurfaceColorKey(*s.surface, gColourKey);
    }
    gFlipPage = 0;
    return SURFACE_OK;
}

// Also runs on a first or half-finished creation, when some slots are still null; FreeSurface is
// then called with null.
void ReleaseDisplaySurfaces() {
    for (const SurfaceSpec& s : OFFSCREEN_SURFACES) {
        if (*s.surface == gMapPicture)
            gMapPicture = nullptr; // the rules' name for the work map must not outlive it
        FreeSurface(*s.surface);
        *s.surface = nullptr;
    }
    // The back buffer is not freed by itself: it was made with the primary as one flip chain and
    // goes with it.
    if (gPrimarySurface)
        PlatformReleaseFlipChain();
    gPrimarySurface = gBackBuffer = nullptr;
    // A target left pointing at a freed surface would be drawn on; until InitDrawTargets they draw nothing.
    for (DrawTarget* t :
         {&gScreenTarget, &gScreenSaveTarget, &gMapWindowTarget, &gMapTarget, &gCursorImageTarget, &gPopupTarget})
        t->surface = nullptr;
}

bool InitDrawTargets() {
    // Checking three surfaces is enough after CreateDisplaySurfaces, which leaves either the full
    // set or none.
    if (!gBackBuffer || !gMapSurface || !gScreenSaveSurface)
        return false;
    gScreenTarget = {0, 0, 799, 599, gBackBuffer};
    gScreenSaveTarget = {0, 0, 799, 599, gScreenSaveSurface};
    // Rows 22 to 571 inclusive, a window of 550 rows over the full width.
    gMapWindowTarget = {0, 22, 799, 571, gBackBuffer};
    gMapTarget = {0, 0, gMapSurface->width - 1, gMapSurface->height - 1, gMapSurface};
    gCursorImageTarget = {0, 0, 89, 69, gCombatCursorSurface};
    gPopupTarget = {0, 0, 299, 59, gPopupSurface};
    return true;
}

int RestoreDisplaySurfaces() {
    // The order the recovery has always used; the cursor save-under comes twice.
    Surface* const order[] = {gPrimarySurface,      gBackBuffer,      gMapSurface,        gCursorSaveSurface,
                              gCombatCursorSurface, gCleanMapSurface, gCursorSaveSurface, gPopupSurface,
                              gPopupSaveSurface,    gChatSurface,     gScreenSaveSurface};
    for (Surface* s : order) {
        int rc = RestoreSurface(s);
        if (rc != SURFACE_OK)
            return rc;
    }
    return SURFACE_OK;
}

// If a surface can't be restored, the scroll records stay and the hook is not called.
int RestoreLostSurfaces() {
    int rc = RestoreDisplaySurfaces();
    if (rc != SURFACE_OK)
        return rc;
    // Reset before the hook: a redraw made there must not take a page for up to date, and the
    // positions it records must not be wiped afterwards.
    gDrawnScrollX[0] = gDrawnScrollX[1] = -1;
    gDrawnScrollY[0] = gDrawnScrollY[1] = -1;
    CallSeam(gSeams.afterSurfacesRestored);
    return SURFACE_OK;
}

// Clips to the screen by shrinking source and destination together, so the picture isn't scaled.
// The caller's srcRect is changed in place and must be set again before reuse. Empty or wholly
// off-screen blits count as success. No dirty rectangle is added here.
bool BltToScreen(int x, int y, Surface* src, SurfaceRect* srcRect, int fx, int flags) {
    if (!src || !srcRect)
        return BlitResult(SURFACE_INVALID_PARAMS, __LINE__);
    int w = srcRect->right - srcRect->left;
    int h = srcRect->bottom - srcRect->top;
    if (w <= 0 || h <= 0)
        return true;
    if (x < 0) {
        if (x + w <= 0)
            return true;
        // With x = -10 and w = 50, the source's left edge moves 10 to the right, w becomes 40 and
        // x becomes 0.
        srcRect->left -= x;
        w += x;
        x = 0;
    }
    if (x + w > SCREEN_WIDTH) {
        if (x >= SCREEN_WIDTH)
            return true;
        // The sum is negative: on an 800-pixel screen, x = 780 and w = 50 give 800 - 780 - 50 =
        // -30, so the source loses 30 columns and w becomes 20.
        srcRect->right += SCREEN_WIDTH - x - w;
        w = SCREEN_WIDTH - x;
    }
    if (y < 0) {
        if (y + h <= 0)
            return true;
        srcRect->top -= y;
        h += y;
        y = 0;
    }
    if (y + h > SCREEN_HEIGHT) {
        if (y >= SCREEN_HEIGHT)
            return true;
        srcRect->bottom += SCREEN_HEIGHT - y - h;
        h = SCREEN_HEIGHT - y;
    }
    SurfaceRect dst = {x, y, x + w, y + h};
    return BlitResult(BltSurface(gBackBuffer, &dst, src, srcRect, flags | fx, 0), __LINE__);
}

// Passes the rectangles on unclipped, so the caller must keep them within the surfaces; on errors
// other than a loss they are printed to help find the bad one.
bool BltRectToScreen(Surface* src, const SurfaceRect* srcRect, const SurfaceRect* dstRect, int fx, int flags) {
    int rc = BltSurface(gBackBuffer, dstRect, src, srcRect, flags | fx, 0);
    if (rc != SURFACE_OK && rc != SURFACE_LOST) {
        if (srcRect)
            DebugPrint("ERROR : pSrcRect = %d,%d x %d,%d \n", srcRect->left, srcRect->top, srcRect->right,
                       srcRect->bottom);
        if (dstRect)
            DebugPrint("ERROR : pDestRect = %d,%d x %d,%d \n", dstRect->left, dstRect->top, dstRect->right,
                       dstRect->bottom);
    }
    return BlitResult(rc, __LINE__);
}

// Takes inclusive edges and stores exclusive ones. Rectangles that overlap or just touch are
// merged: (10,10,19,19) is stored as 10,10,20,20, and adding (20,10,29,19) grows it to
// 10,10,30,20. The merge stops at the first match, so a grown entry may overlap later ones, which
// costs some double copying but loses no area.
void AddDirtyRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (gDirtyOverflow)
        return;
    // Widened to 32 bits so that the increments below can't overflow.
    int32_t l = left < 0 ? 0 : left, t = top < 0 ? 0 : top;
    int32_t r = right >= SCREEN_WIDTH ? SCREEN_WIDTH - 1 : right;
    int32_t b = bottom >= SCREEN_HEIGHT ? SCREEN_HEIGHT - 1 : bottom;
    // Wholly off-screen or inverted: keeping it would poison the list and the present.
    if (l > r || t > b)
        return;
    r++;
    b++;
    for (int i = 0; i < gDirtyRectCount; i++) {
        DirtyRect& e = gDirtyRects[i];
        if (l <= e.right && r >= e.left && t <= e.bottom && b >= e.top) {
            if (l < e.left)
                e.left = l;
            if (t < e.top)
                e.top = t;
            if (r > e.right)
                e.right = r;
            if (b > e.bottom)
                e.bottom = b;
            return;
        }
    }
    if (gDirtyRectCount < MAX_DIRTY_RECTS)
        gDirtyRects[gDirtyRectCount++] = {l, t, r, b};
    else
        gDirtyOverflow = 1;
}

void ClearDirtyRects() {
    gDirtyRectCount = 0;
    gDirtyOverflow = 0;
}

static void EraseCursor() { CallSeam(gSeams.eraseCursor); }

// False also means "can't tell": a lost surface or a rectangle out of bounds fails the test, so
// the caller goes on to the blit, which returns the error code.
static bool SamePixels(const Surface* a, const Surface* b, const SurfaceRect& r) {
    if (a->lost || b->lost || r.left < 0 || r.top < 0 || r.right > a->width || r.right > b->width ||
        r.bottom > a->height || r.bottom > b->height || r.left >= r.right)
        return false;
    // Compared row by row, since a row may be followed by padding. The pitch is in bytes and
    // pixels take two, hence the halving.
    for (int y = r.top; y < r.bottom; y++)
        if (memcmp(a->pixels + size_t(y) * (a->pitch / 2) + r.left, b->pixels + size_t(y) * (b->pitch / 2) + r.left,
                   size_t(r.right - r.left) * 2) != 0)
            return false;
    return true;
}

// Before a flip this copies the back buffer to the visible page and presents the result; after one
// it copies the visible page to the hidden one, so nothing needs presenting. False means that some
// copy or the present failed.
bool PresentDirtyRects(bool afterFlip) {
    Surface* from = afterFlip ? gPrimarySurface : gBackBuffer;
    Surface* to = afterFlip ? gBackBuffer : gPrimarySurface;
    if (!gDirtyOverflow && gDirtyRectCount == 0) {
        // The hook runs even with nothing to copy, because FlipSurface has called the draw hook
        // before every flip.
        EraseCursor();
        return true;
    }
    SurfaceRect shown[MAX_DIRTY_RECTS];
    int count = 0;
    bool ok = true;
    if (gDirtyOverflow) {
        // After a flip only the rows the pages differ in need copying back.
        SurfaceRect bands[MAX_DIRTY_RECTS];
        // A negative count means no row bands are available and the whole screen is copied. Zero
        // means the pages already match: nothing is copied, and that counts as success.
        int n = afterFlip ? PlatformFlipDifferingRows(bands, MAX_DIRTY_RECTS) : -1;
        int rc = SURFACE_OK;
        for (int i = 0; i < n && rc == SURFACE_OK; i++)
            rc = BltFastSurface(to, 0, bands[i].top, from, &bands[i], false);
        if (n < 0)
            rc = BltFastSurface(to, 0, 0, from, &SCREEN_RECT, false);
        if (rc == SURFACE_OK) {
            shown[count++] = SCREEN_RECT;
        } else {
            DebugPrint("ERROR : Bltfast failed \n");
            if (rc == SURFACE_LOST)
                RestoreLostSurfaces();
            ok = false;
        }
    } else {
        // The count is read each time: a restore in between redraws and may empty the list.
        for (int i = 0; i < gDirtyRectCount; i++) {
            const DirtyRect& d = gDirtyRects[i];
            // A copy, because a restore further down may rewrite the list entry.
            SurfaceRect r = {d.left, d.top, d.right, d.bottom};
            // The visible page shows it already (a cursor put back where it was): nothing to show.
            if (!afterFlip && SamePixels(to, from, r))
                continue;
            int rc = BltFastSurface(to, r.left, r.top, from, &r, false);
            if (rc == SURFACE_OK) {
                shown[count++] = r;
            } else if (rc == SURFACE_LOST) {
                ok = false;
                int restored = RestoreLostSurfaces();
                if (restored != SURFACE_OK) {
                    ReportError(restored, __LINE__);
                    return false;
                }
            } else {
                ReportError(rc, __LINE__);
                ok = false;
                // Rectangles copied before the error are still presented below.
                break;
            }
        }
    }
    if (!afterFlip && count > 0) {
        int rc = PlatformPresentRects(shown, count);
        if (rc != SURFACE_OK) {
            ReportError(rc, __LINE__);
            ok = false;
        }
    }
    // Cleared before the hook, so that any rectangle the hook adds survives for the next present.
    ClearDirtyRects();
    EraseCursor();
    return ok;
}

static bool IsOverlayMode(int mode) { return mode == 12 || mode == 27 || mode == 28 || mode == 29 || mode == 33; }

// The result may be null; DrawFrame then draws no mode screen but still flips.
DrawRoutine ModeDrawRoutine(int mode) {
    // Modes outside the table draw like the main map screen.
    if (mode < 1 || mode > GAME_MODE_COUNT)
        mode = 5;
    return gModeTable[mode].draw;
}

// While the application is inactive nothing is drawn and gRedrawNeeded keeps its value, so the
// request isn't lost.
bool DrawFrame() {
    if (!gAppActive)
        return false;
    // An overlay mode lies over the screen it was opened from, so that one is drawn first. Modes
    // 27 and 29 get no overlay call below.
    if (IsOverlayMode(gGameMode))
        DrawScreenUnder(gLastGameMode);
    else if (DrawRoutine draw = ModeDrawRoutine(gGameMode))
        draw();
    if ((gGameMode == 12 || gGameMode == 28 || gGameMode == 33) && gModeTable[gGameMode].overlay)
        gModeTable[gGameMode].overlay();
    // After the mode and its overlay, so that dialogs lie on top, and before the flip, so that
    // they are part of this frame.
    DrawDialogStack();
    FlipSurface();
    gRedrawNeeded = 0;
    return true;
}

// Whether the dirty list covers the whole map window.
static bool MapWindowDirty() {
    if (gDirtyOverflow)
        return true;
    for (int i = 0; i < gDirtyRectCount; i++) {
        const DirtyRect& d = gDirtyRects[i];
        // The target's edges are inclusive and the entry's exclusive, so a right edge of 800 is
        // needed to cover column 799. One entry must cover the window alone; two halves kept as
        // separate entries don't count.
        if (d.left <= gMapWindowTarget.left && d.top <= gMapWindowTarget.top && d.right > gMapWindowTarget.right &&
            d.bottom > gMapWindowTarget.bottom)
            return true;
    }
    return false;
}

void FlipSurface() {
    CallSeam(gSeams.drawCursor);
    int rc = PlatformFlip();
    if (rc == SURFACE_OK) {
        // From here gFlipPage is the page now hidden and 1 - gFlipPage the one just shown. The map
        // check must come before PresentDirtyRects, which empties the list it reads.
        gFlipPage = int16_t(1 - gFlipPage);
        // The copy back makes the hidden page show the map view that the shown one does.
        if (MapWindowDirty()) {
            gDrawnScrollX[gFlipPage] = gDrawnScrollX[1 - gFlipPage];
            gDrawnScrollY[gFlipPage] = gDrawnScrollY[1 - gFlipPage];
        }
        PresentDirtyRects(true);
        return;
    }
    ReportError(rc, __LINE__);
    if (rc == SURFACE_LOST) {
        DebugPrint("ERROR : FlipSurface : surface lost during flip \n");
        if (RestoreLostSurfaces() != SURFACE_OK)
            DebugPrint("ERROR : FlipSurface : surface could not be restored \n");
        return;
    }
    DebugPrint("ERROR : In FlipSurface During Flip \n");
}

// The dirty list describes the back buffer, so shapes drawn on other surfaces leave no mark. x and
// y are relative to the target and are moved to screen coordinates here.
static void MarkShapeDirty(const DrawTarget* target, const ShapeSet* set, int frame, int x, int y) {
    int w, h;
    if (target->surface != gBackBuffer || !GetShapeSize(set, frame, &w, &h))
        return;
    int l = target->left + x, t = target->top + y;
    AddDirtyRect(int16_t(l), int16_t(t), int16_t(l + w), int16_t(t + h));
}

// Marks the area only after a successful draw; a null target or a failed draw returns false and
// leaves the dirty list alone.
bool DrawShape(const DrawTarget* target, const ShapeSet* set, int frame, int x, int y) {
    if (!target || !DrawShapeClipped(target, set, frame, x, y, SHAPE_BLIT_KEYED))
        return false;
    MarkShapeDirty(target, set, frame, x, y);
    return true;
}

bool DrawShapeBlended(const DrawTarget* target, const ShapeSet* set, int frame, int x, int y) {
    if (!target || !DrawShapeTranslucent(target, set, frame, x, y, 60))
        return false;
    MarkShapeDirty(target, set, frame, x, y);
    return true;
}

// Leaves the back buffer as it is, so nothing becomes dirty. There is one save surface: a second
// save replaces the first.
void SaveScreen() { BlitResult(BltFastSurface(gScreenSaveSurface, 0, 0, gBackBuffer, &SCREEN_RECT, false), __LINE__); }

void RestoreScreen() {
    // Unkeyed: key-coloured pixels of the saved screen must come back as they were.
    BlitResult(BltFastSurface(gBackBuffer, 0, 0, gScreenSaveSurface, &SCREEN_RECT, false), __LINE__);
    // The whole screen may have changed; the flag covers that without a rectangle, and
    // AddDirtyRect ignores further areas until the next clear.
    gDirtyOverflow = 1;
}

void FlipToGDI() {}
