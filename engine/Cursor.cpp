// Cursor.cpp -- the software cursor with its save-under, the pop-up box that rides on it, the combat and busy cursors
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Init.h"
#include "engine/Shape.h"
#include "engine/Text.h"
#include "engine/TurnClock.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include "world/Hex.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/Unit.h"

int16_t gCursorShape = -1;
int16_t gCursorHotX = 0, gCursorHotY = 0;
uint8_t gCursorDrawn = 0;
uint8_t gPopupDrawn = 0;
int gCursorTimer = -1;

static SurfaceRect sCursorScreen, sCursorSaved; // where it went, and the part of the save-under used
static SurfaceRect sPopupScreen, sPopupSaved;

constexpr int CURSOR_SAVE_W = 80, CURSOR_SAVE_H = 60, POPUP_W = 300, POPUP_H = 60;
// The main screen's button column (and its sound panel) lies over the map window from this x on.
constexpr int BUTTON_COLUMN_LEFT = 751;

static bool IsBusyShape(int shape) { return shape >= 3 && shape <= 10; }

void SetCursorShape(int shape) {
    if (shape != 1)
        HideCombatPreview();
    if (shape == gCursorShape)
        return;
    if (!IsBusyShape(shape))
        StopCursorTimer();
    if (!gMouseShapes.frames || shape < 0 || uint32_t(shape) >= gMouseShapes.count)
        return;
    const ShapeFrame& f = gMouseShapes.frames[shape];
    gCursorShape = int16_t(shape);
    bool centred = shape == 1 || shape == 11 || shape == 12 || (shape >= 29 && shape <= 34);
    gCursorHotX = int16_t(centred ? f.width / 2 : 0);
    gCursorHotY = int16_t(centred ? f.height / 2 : 0);
    // A load under the busy cursor serves no refresh step: the turn clock learns of it here.
    if (IsBusyShape(shape) != IsBusyShape(gClockSawShape))
        PublishClockView();
}

// The current shape's frame in the mouse set as it is now: the set may have been freed or loaded again.
static const ShapeFrame* CursorFrame() {
    if (!gMouseShapes.frames || gCursorShape < 0 || uint32_t(gCursorShape) >= gMouseShapes.count)
        return nullptr;
    return &gMouseShapes.frames[gCursorShape];
}

// Clips a w x h box at (x, y) to the screen: screen part and the matching part of a w x h source.
static bool ClipToScreen(int x, int y, int w, int h, SurfaceRect* screen, SurfaceRect* source) {
    *screen = {x, y, x + w, y + h};
    *source = {0, 0, w, h};
    if (screen->left < 0) {
        source->left -= screen->left;
        screen->left = 0;
    }
    if (screen->top < 0) {
        source->top -= screen->top;
        screen->top = 0;
    }
    if (screen->right > SCREEN_WIDTH) {
        source->right -= screen->right - SCREEN_WIDTH;
        screen->right = SCREEN_WIDTH;
    }
    if (screen->bottom > SCREEN_HEIGHT) {
        source->bottom -= screen->bottom - SCREEN_HEIGHT;
        screen->bottom = SCREEN_HEIGHT;
    }
    return screen->right > screen->left && screen->bottom > screen->top;
}

void DrawCursor() {
    ServeBusyCursor();
    if (!gAppActive || !gBackBuffer)
        return;
    bool cursorVisible = false;
    if (!gCursorDrawn && gCursorSaveSurface &&
        ClipToScreen(gMouseX - gCursorHotX, gMouseY - gCursorHotY, CURSOR_SAVE_W, CURSOR_SAVE_H, &sCursorScreen,
                     &sCursorSaved)) {
        SurfaceRect from = sCursorScreen;
        cursorVisible = BltFastSurface(gCursorSaveSurface, sCursorSaved.left, sCursorSaved.top, gBackBuffer, &from,
                                       false) == SURFACE_OK;
    }
    const PopupMessage& popup = gPopupMessages[0]; // only slot 0 is ever drawn
    if (popup.shown && !gPopupDrawn && gPopupSaveSurface &&
        ClipToScreen(popup.x, popup.y, POPUP_W, POPUP_H, &sPopupScreen, &sPopupSaved)) {
        SurfaceRect from = sPopupScreen;
        if (BltFastSurface(gPopupSaveSurface, sPopupSaved.left, sPopupSaved.top, gBackBuffer, &from, false) ==
            SURFACE_OK) {
            BlitSurface(gBackBuffer, sPopupScreen.left, sPopupScreen.top, gPopupSurface, &sPopupSaved, true);
            gPopupDrawn = 1;
        }
    }
    if (cursorVisible) {
        const ShapeFrame* f = CursorFrame();
        if (f && f->surface) {
            // The image is cut where the save-under was cut, so it never shifts at the edges; the last
            // column and row stay out, as they always have.
            SurfaceRect src = {sCursorSaved.left, sCursorSaved.top, f->width - 1, f->height - 1};
            if (src.right > src.left && src.bottom > src.top)
                BlitSurface(gBackBuffer, sCursorScreen.left, sCursorScreen.top, f->surface, &src, true);
        }
        gCursorDrawn = 1;
    }
}

void EraseCursor() {
    if (!gAppActive || !gBackBuffer)
        return;
    if (gPopupDrawn) {
        BltFastSurface(gBackBuffer, sPopupScreen.left, sPopupScreen.top, gPopupSaveSurface, &sPopupSaved, false);
        AddDirtyRect(int16_t(sPopupScreen.left), int16_t(sPopupScreen.top), int16_t(sPopupScreen.right - 1),
                     int16_t(sPopupScreen.bottom - 1));
        gPopupDrawn = 0;
    }
    if (gCursorDrawn) {
        BltFastSurface(gBackBuffer, sCursorScreen.left, sCursorScreen.top, gCursorSaveSurface, &sCursorSaved, false);
        AddDirtyRect(int16_t(sCursorScreen.left), int16_t(sCursorScreen.top), int16_t(sCursorScreen.right - 1),
                     int16_t(sCursorScreen.bottom - 1));
        gCursorDrawn = 0;
    }
}

CombatPreview gCombatPreview = {0, 0, 0, 0, 0, 0, 0};

void HideCombatPreview() {
    if (!gCombatPreview.shown)
        return;
    gCombatPreview.shown = 0;
    gRedrawNeeded = 1;
}

// Widens the preview's extent to a frame drawn at (x, y).
static void DrawPreviewFrame(const ShapeSet* set, int frame, int x, int y, int* right, int* bottom) {
    int w, h;
    if (!GetShapeSize(set, frame, &w, &h) || !DrawShapeClipped(&gCursorImageTarget, set, frame, x, y, SHAPE_BLIT_KEYED))
        return;
    *right = x + w > *right ? x + w : *right;
    *bottom = y + h > *bottom ? y + h : *bottom;
}

// The flags and predicted losses go into a box of their own, drawn by the map screen over its
// counters; the cursor itself is the attack cross.
void SetCombatCursor(const Unit* attacker, const Unit* defender, int attackerLoss, int defenderLoss) {
    if (!attacker || !defender || !gMouseShapes.frames || gMouseShapes.count < 2)
        return;
    SetCursorShape(1);
    HideCombatPreview();
    if (SpottedLevel(defender) != SPOT_IDENTIFIED || !gCombatCursorSurface)
        return;
    FillSurfaceRect(&gCursorImageTarget, gColourKey);
    int right = 0, bottom = 0;
    if (attacker->nation)
        DrawPreviewFrame(&gFlagShapes, attacker->nation - 1, 4, 9, &right, &bottom);
    if (defender->nation)
        DrawPreviewFrame(&gFlagShapes, defender->nation - 1, 34, 9, &right, &bottom);
    if (attackerLoss >= 0 && attackerLoss <= 15)
        DrawPreviewFrame(&gMouseShapes, 13 + attackerLoss, 10, 27, &right, &bottom);
    if (defenderLoss >= 0 && defenderLoss <= 15)
        DrawPreviewFrame(&gMouseShapes, 13 + defenderLoss, 41, 27, &right, &bottom);
    if (right == 0)
        return;
    int w = right + 4 < gCombatCursorSurface->width ? right + 4 : gCombatCursorSurface->width;
    int h = bottom + 4 < gCombatCursorSurface->height ? bottom + 4 : gCombatCursorSurface->height;
    // Keyed pixels take the box colour and the box gets a black edge, so the preview reads on any map.
    uint16_t fill = ColorToPixel(COLOUR_DARK_GREEN);
    for (int y = 0; y < h; y++) {
        uint16_t* line = gCombatCursorSurface->pixels + y * (gCombatCursorSurface->pitch / 2);
        for (int x = 0; x < w; x++) {
            bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            if (edge)
                line[x] = 0;
            else if (line[x] == gColourKey)
                line[x] = fill;
        }
    }
    gCombatPreview = {1, defender->col, defender->row, int16_t(w), int16_t(h), attacker->col, attacker->row};
    gRedrawNeeded = 1;
}

bool CombatPreviewRect(int* left, int* top, int* right, int* bottom) {
    if (!gCombatPreview.shown)
        return false;
    int x, y, ax, ay;
    HexToMapPixel(gCombatPreview.col, gCombatPreview.row, &x, &y);
    HexToMapPixel(gCombatPreview.attackerCol, gCombatPreview.attackerRow, &ax, &ay);
    x += gMapWindowLeft - gMapScrollX;
    y += gMapWindowTop - gMapScrollY;
    ax += gMapWindowLeft - gMapScrollX;
    ay += gMapWindowTop - gMapScrollY;
    int w = gCombatPreview.width, h = gCombatPreview.height;
    // Above right of the defender's hex, else above left, below right, below left: the first that keeps clear
    // of the attacker's counter and the button column, each kept whole inside the map window.
    const int places[4][2] = {{x + 12, y - h - 6}, {x - 12 - w, y - h - 6}, {x + 12, y + 6}, {x - 12 - w, y + 6}};
    for (int i = 0; i < 4; i++) {
        int l = places[i][0], t = places[i][1];
        l = l + w - 1 > gMapWindowRight ? gMapWindowRight - w + 1 : l;
        t = t + h - 1 > gMapWindowBottom ? gMapWindowBottom - h + 1 : t;
        l = l < gMapWindowLeft ? gMapWindowLeft : l;
        t = t < gMapWindowTop ? gMapWindowTop : t;
        bool overAttacker = l <= ax + HEX_WIDTH / 2 && l + w - 1 >= ax - HEX_WIDTH / 2 && t <= ay + HEX_HEIGHT / 2 &&
                            t + h - 1 >= ay - HEX_HEIGHT / 2;
        bool overColumn = l + w - 1 >= BUTTON_COLUMN_LEFT;
        if (i == 0 || (!overAttacker && !overColumn)) {
            *left = l;
            *top = t;
            *right = l + w - 1;
            *bottom = t + h - 1;
        }
        if (!overAttacker && !overColumn)
            break;
    }
    return true;
}

void DrawCombatPreview() {
    int left, top, right, bottom;
    if (!gBackBuffer || !gCombatCursorSurface || !CombatPreviewRect(&left, &top, &right, &bottom))
        return;
    SurfaceRect source = {0, 0, right - left + 1, bottom - top + 1};
    if (BlitSurface(gBackBuffer, left, top, gCombatCursorSurface, &source, false) == SURFACE_OK)
        AddDirtyRect(int16_t(left), int16_t(top), int16_t(right), int16_t(bottom));
}

void StartBusyCursor() {
    if (IsBusyShape(gCursorShape))
        return;
    gMouseX = 400;
    gMouseY = 300;
    FlipToGDI();
    SetCursorShape(3);
    StartCursorTimer();
}

void StartCursorTimer() {
    if (gCursorTimer < 0)
        gCursorTimer = PlatformStartTickFlag(100);
}

void StopCursorTimer() {
    if (gCursorTimer < 0)
        return;
    PlatformStopTickFlag(gCursorTimer);
    gCursorTimer = -1;
    PlatformShowSystemCursor(false);
}

bool ServeBusyCursor() {
    if (gCursorTimer < 0 || !PlatformTakeTickFlag(gCursorTimer) || !IsBusyShape(gCursorShape))
        return false;
    SetCursorShape(gCursorShape == 10 ? 3 : gCursorShape + 1);
    return true;
}
