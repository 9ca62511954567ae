// Draw.h -- display surfaces, screen blits, the flip chain, dirty rectangles and the frame draw
#pragma once
#include <cstdint>
#include "engine/DrawTarget.h"
#include "platform/Surface.h"

struct ShapeSet;

// Right and bottom exclusive.
struct DirtyRect {
    int32_t left, top, right, bottom;
};

enum { MAX_DIRTY_RECTS = 20, GAME_MODE_COUNT = 53 };

extern Surface* gPrimarySurface;
extern Surface* gBackBuffer;
extern Surface* gMapSurface;
extern Surface* gCleanMapSurface;
extern Surface* gCursorSaveSurface;
extern Surface* gCombatCursorSurface;
extern Surface* gPopupSaveSurface;
extern Surface* gPopupSurface;
extern Surface* gChatSurface;
extern Surface* gScreenSaveSurface;

extern uint8_t gIs555;
extern uint16_t gColourKey;

extern DrawTarget gScreenTarget;
extern DrawTarget gScreenSaveTarget;
extern DrawTarget gMapWindowTarget;
extern DrawTarget gMapTarget;
extern DrawTarget gCursorImageTarget;
extern DrawTarget gPopupTarget;

extern DirtyRect gDirtyRects[MAX_DIRTY_RECTS];
extern int16_t gDirtyRectCount;
extern uint8_t gDirtyOverflow;

extern int16_t gFlipPage; // the page that is the back buffer now
extern int16_t gDrawnScrollX[2];
extern int16_t gDrawnScrollY[2];

// The modes' draw routines sit in gModeTable, the cursor's and the restore's in gSeams.
typedef void (*DrawRoutine)();
// The mode's draw routine; a mode outside the table draws as the main map screen.
DrawRoutine ModeDrawRoutine(int mode);

// Creates the flip chain and the long-lived surfaces in order and reads the pixel format.
// SURFACE_OK or the first failure's code; on failure nothing stays allocated.
int CreateDisplaySurfaces();
void ReleaseDisplaySurfaces();
// Fills the fixed drawing targets; false before the surfaces exist.
bool InitDrawTargets();
// Restores the long-lived surfaces; the first failure's code, else SURFACE_OK.
int RestoreDisplaySurfaces();
// After a lost surface: restore all, forget the drawn scroll positions and re-enter the mode.
int RestoreLostSurfaces();

// Clips against the screen by moving srcRect's edges (in/out), then blits onto the back buffer.
// true on success or when nothing is visible. Records no dirty rectangle.
bool BltToScreen(int x, int y, Surface* src, SurfaceRect* srcRect, int fx, int flags);
// Unclipped, scaling blit onto the back buffer.
bool BltRectToScreen(Surface* src, const SurfaceRect* srcRect, const SurfaceRect* dstRect, int fx, int flags);

// Inclusive edges; clamped to the screen, dropped when nothing is left, merged into the first
// entry it overlaps or touches.
void AddDirtyRect(int16_t left, int16_t top, int16_t right, int16_t bottom);
void ClearDirtyRects();
// Copies the dirty rectangles back buffer -> visible page, or after a flip the other way.
bool PresentDirtyRects(bool afterFlip);

// Draws the current mode whole and flips; false while the application is inactive.
bool DrawFrame();
void FlipSurface();

// Draws a frame keyed (or blended at 60 percent) and marks it dirty when it went to the back buffer.
bool DrawShape(const DrawTarget* target, const ShapeSet* set, int frame, int x, int y);
bool DrawShapeBlended(const DrawTarget* target, const ShapeSet* set, int frame, int x, int y);

void SaveScreen();
void RestoreScreen();
// Nothing to do: message boxes are drawn over the window by the platform layer.
void FlipToGDI();
