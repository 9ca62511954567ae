// Display.h -- the game window, the two-page flip chain and its presentation, cursor and message boxes
#pragma once
#include <cstdint>
#include "platform/Surface.h"

enum { SCREEN_WIDTH = 800, SCREEN_HEIGHT = 600 };
// Frames a second where the renderer does not wait for the display itself.
constexpr uint32_t DISPLAY_HZ = 60;

struct PlatformOptions {
    int windowScale; // 0: the whole screen with the pointer confined; n: a window of n x 800 x 600
    bool headless;   // SDL's dummy video and audio drivers (always a window of 800 x 600)
};

// VORDANE_WINDOW in the environment overrides windowScale for this run: 0 the whole screen,
// n a window of n times 800 x 600. A window is made as large as asked or the largest
// multiple that fits the desktop, at least 1.
constexpr const char* WINDOW_ENV_VARIABLE = "VORDANE_WINDOW";
// The scale to use: the environment's choice when it holds a number 0..99, else stored.
int PlatformChosenWindowScale(int stored, const char* environment);
// The largest multiple up to wanted (at least 1) whose 800 x 600 window fits in w x h.
int PlatformFittingWindowScale(int wanted, int w, int h);

// Opens the window and its renderer. The game's 800 x 600 pixels are scaled to fill the
// window or screen the system gives (letterboxed, nearest pixel), and the pointer is mapped
// back through the same scaling. Pixels are 5-5-5 when gPixelFormat555 is set beforehand.
// The system cursor is hidden. false when SDL fails.
bool PlatformInit(const PlatformOptions* options);
// Releases the flip chain, the window and SDL; safe to call twice.
void PlatformShutdown();

// The display's green mask: 0x03E0 for 5-5-5, else 0x07E0.
uint16_t PlatformGreenMask();

// Creates the two 800 x 600 pages. SURFACE_OK, or SURFACE_OUT_OF_MEMORY.
int PlatformCreateFlipChain(Surface** front, Surface** back);
void PlatformReleaseFlipChain();
// Swaps the pages' storage (the back page then holds the frame before last), shows the new
// front page and waits for the display, or paces to DISPLAY_HZ where the renderer gives no real
// wait (the software renderer claims one). SURFACE_LOST when a page is lost.
int PlatformFlip();
// The bands of rows (full width) in which the pages differ after the last flip: outside them
// the back page holds what is shown. Their count, at most max; -1 when the last flip did not
// compare the pages (a page lost, or no flip since the pages were made).
int PlatformFlipDifferingRows(SurfaceRect* bands, int max);
// Shows the front page after rectangles were copied into it (right/bottom exclusive); only
// those rectangles are converted and, where the renderer keeps its picture, copied. With
// count 0 nothing is presented.
int PlatformPresentRects(const SurfaceRect* rects, int count);
// Number of presents so far (flips and rectangle presents).
uint32_t PlatformPresentCount();
// Reads back what a window of scale 1 shows, as 800 x 600 pixels of the display format.
bool PlatformReadScreen(uint16_t* pixels);
// Re-uploads the front page after the renderer lost its targets (device true: its textures too).
void PlatformRenderReset(bool device);

void PlatformShowSystemCursor(bool show);
// The window's id for events that tests put into the queue; 0 without a window.
uint32_t PlatformWindowId();
// Tests: resizes the window as a window manager would.
void PlatformResizeWindow(int w, int h);
// Brings the window to the front, restoring it when minimised.
void PlatformRaiseWindow();

// Shows a modal message box; 1 for OK or Yes, 0 for No. Headless it answers at once with
// gHeadlessMessageBoxAnswer.
int PlatformMessageBox(const char* caption, const char* text, bool yesNo);
extern int gHeadlessMessageBoxAnswer;
// A fatal error before or during start-up: the text goes to stderr and, unless headless, into
// an error box that needs no game window (the person who started the game from a desktop sees it).
void PlatformFatalMessage(const char* text);
