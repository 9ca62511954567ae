// Display.h -- the game window, the two-page flip chain and its presentation, cursor and message boxes
#pragma once
#include <cstdint>
#include "platform/Surface.h"

enum { SCREEN_WIDTH = 800, SCREEN_HEIGHT = 600 };

struct PlatformOptions {
    bool windowed; // false: desktop full screen with the pointer confined
    bool headless; // SDL's dummy video and audio drivers
};

// Opens the window (800 x 600 logical pixels, nearest scaling, system cursor hidden) and its
// renderer; pixels are 5-5-5 when gPixelFormat555 is set beforehand. false when SDL fails.
bool PlatformInit(const PlatformOptions* options);
// Releases the flip chain, the window and SDL; safe to call twice.
void PlatformShutdown();
bool PlatformHeadless();

// The display's green mask: 0x03E0 for 5-5-5, else 0x07E0.
uint16_t PlatformGreenMask();

// Creates the two 800 x 600 pages. SURFACE_OK, or SURFACE_OUT_OF_MEMORY.
int PlatformCreateFlipChain(Surface** front, Surface** back);
void PlatformReleaseFlipChain();
// Swaps the pages' storage (the back page then holds the frame before last), shows the new
// front page and waits for the display or about 60 Hz. SURFACE_LOST when a page is lost.
int PlatformFlip();
// Shows the front page after rectangles were copied into it (right/bottom exclusive); with
// count 0 nothing is presented and the caller's pass only sleeps briefly.
int PlatformPresentRects(const SurfaceRect* rects, int count);
// Number of presents so far (flips and rectangle presents).
uint32_t PlatformPresentCount();
// Reads back what the window shows, as 800 x 600 pixels of the display format.
bool PlatformReadScreen(uint16_t* pixels);
// Re-uploads the front page after the renderer lost its targets (device true: its textures too).
void PlatformRenderReset(bool device);

void PlatformShowSystemCursor(bool show);

// Maps a window point to logical 0..799 x 0..599, letterboxed and clamped, for a window of
// the given size; PlatformWindowToLogical uses the current window's size.
void PlatformMapWindowPoint(int wx, int wy, int windowW, int windowH, int* x, int* y);
void PlatformWindowToLogical(int wx, int wy, int* x, int* y);

// Shows a modal message box; 1 for OK or Yes, 0 for No. Headless it answers at once with
// gHeadlessMessageBoxAnswer.
int PlatformMessageBox(const char* caption, const char* text, bool yesNo);
extern int gHeadlessMessageBoxAnswer;
