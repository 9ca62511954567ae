// Display.cpp -- the game window, the two-page flip chain and its presentation, cursor and message boxes
#include "platform/sdl/Display.h"
#include "platform/Diag.h"
#include "platform/sdl/Clock.h"
#include <SDL.h>
#include <cstdlib>

int gHeadlessMessageBoxAnswer = 1;

static SDL_Window* gWindow = nullptr;
static SDL_Renderer* gRenderer = nullptr;
static SDL_Texture* gTexture = nullptr;
static Surface* gFront = nullptr;
static Surface* gBack = nullptr;
static bool gHeadless = false;
static bool gVsync = false;
static bool gCursorShown = false;
static uint32_t gLastPresent = 0;
static uint32_t gPresentCount = 0;

enum { FRAME_MS = 16 };

static bool CreateTexture() {
    gTexture = SDL_CreateTexture(gRenderer, gPixelFormat555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565,
                                 SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH, SCREEN_HEIGHT);
    return gTexture != nullptr;
}

bool PlatformInit(const PlatformOptions* options) {
    if (gWindow)
        return true;
    bool windowed = options && options->windowed;
    const char* driver = getenv("SDL_VIDEODRIVER");
    gHeadless = (options && options->headless) || (driver && SDL_strcmp(driver, "dummy") == 0);
    if (gHeadless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        windowed = true;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        DebugPrint("ERROR : SDL_Init : %s \n", SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    uint32_t flags = windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    gWindow = SDL_CreateWindow("Ostrel's Vordane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH,
                               SCREEN_HEIGHT, flags);
    if (gWindow) {
        gRenderer = SDL_CreateRenderer(gWindow, -1, gHeadless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_PRESENTVSYNC);
        if (!gRenderer)
            gRenderer = SDL_CreateRenderer(gWindow, -1, 0);
    }
    if (!gRenderer || !CreateTexture()) {
        DebugPrint("ERROR : display set-up : %s \n", SDL_GetError());
        PlatformShutdown();
        return false;
    }
    SDL_RendererInfo info;
    gVsync = SDL_GetRendererInfo(gRenderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    if (!windowed)
        SDL_SetWindowGrab(gWindow, SDL_TRUE);
    PlatformShowSystemCursor(false);
    gLastPresent = PlatformTimeMs();
    return true;
}

void PlatformShutdown() {
    PlatformReleaseFlipChain();
    if (gTexture)
        SDL_DestroyTexture(gTexture);
    if (gRenderer)
        SDL_DestroyRenderer(gRenderer);
    if (gWindow)
        SDL_DestroyWindow(gWindow);
    gTexture = nullptr;
    gRenderer = nullptr;
    gWindow = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
}

bool PlatformHeadless() {
    return gHeadless;
}

uint16_t PlatformGreenMask() {
    return gPixelFormat555 ? 0x03E0 : 0x07E0;
}

int PlatformCreateFlipChain(Surface** front, Surface** back) {
    if (!front || !back)
        return SURFACE_INVALID_PARAMS;
    PlatformReleaseFlipChain();
    gFront = CreateSurface(SCREEN_WIDTH, SCREEN_HEIGHT);
    gBack = CreateSurface(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!gFront || !gBack) {
        PlatformReleaseFlipChain();
        return SURFACE_OUT_OF_MEMORY;
    }
    *front = gFront;
    *back = gBack;
    return SURFACE_OK;
}

void PlatformReleaseFlipChain() {
    FreeSurface(gFront);
    FreeSurface(gBack);
    gFront = gBack = nullptr;
}

// Without a vsync'd renderer a present waits until a frame time has passed since the last.
static void PaceFrame() {
    if (!gVsync || gHeadless) {
        uint32_t waited = PlatformTimeMs() - gLastPresent;
        if (waited < FRAME_MS)
            PlatformSleep(FRAME_MS - waited);
    }
    gLastPresent = PlatformTimeMs();
}

static void Show() {
    gPresentCount++;
    if (!gRenderer)
        return;
    int ow, oh;
    if (SDL_GetRendererOutputSize(gRenderer, &ow, &oh) != 0)
        ow = SCREEN_WIDTH, oh = SCREEN_HEIGHT;
    // Largest 4:3 rectangle that fits, centred; the bars stay black.
    int w = ow, h = ow * SCREEN_HEIGHT / SCREEN_WIDTH;
    if (h > oh)
        h = oh, w = oh * SCREEN_WIDTH / SCREEN_HEIGHT;
    SDL_Rect dst = {(ow - w) / 2, (oh - h) / 2, w, h};
    SDL_SetRenderDrawColor(gRenderer, 0, 0, 0, 255);
    SDL_RenderClear(gRenderer);
    SDL_RenderCopy(gRenderer, gTexture, nullptr, &dst);
    PaceFrame();
    SDL_RenderPresent(gRenderer);
}

static void Upload(const SurfaceRect* r) {
    if (!gTexture || !gFront)
        return;
    SDL_Rect rect = {r->left, r->top, r->right - r->left, r->bottom - r->top};
    const uint16_t* p = gFront->pixels + size_t(r->top) * (gFront->pitch / 2) + r->left;
    SDL_UpdateTexture(gTexture, &rect, p, gFront->pitch);
}

int PlatformFlip() {
    if (!gFront || !gBack)
        return SURFACE_INVALID_PARAMS;
    int rc = SwapSurfacePages(gFront, gBack);
    if (rc != SURFACE_OK)
        return rc;
    SurfaceRect all = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    Upload(&all);
    Show();
    return SURFACE_OK;
}

int PlatformPresentRects(const SurfaceRect* rects, int count) {
    if (!gFront || (count > 0 && !rects))
        return SURFACE_INVALID_PARAMS;
    if (gFront->lost)
        return SURFACE_LOST;
    if (count <= 0) {
        PlatformSleep(1);
        return SURFACE_OK;
    }
    for (int i = 0; i < count; i++) {
        SurfaceRect r = rects[i];
        if (r.left < 0 || r.top < 0 || r.right > SCREEN_WIDTH || r.bottom > SCREEN_HEIGHT || r.left >= r.right ||
            r.top >= r.bottom)
            return SURFACE_INVALID_RECT;
        Upload(&r);
    }
    Show();
    return SURFACE_OK;
}

uint32_t PlatformPresentCount() {
    return gPresentCount;
}

bool PlatformReadScreen(uint16_t* pixels) {
    if (!gRenderer || !pixels)
        return false;
    SDL_Rect all = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    SDL_RenderCopy(gRenderer, gTexture, nullptr, &all);
    return SDL_RenderReadPixels(gRenderer, &all, gPixelFormat555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565,
                                pixels, SCREEN_WIDTH * 2) == 0;
}

void PlatformRenderReset(bool device) {
    if (!gRenderer)
        return;
    if (device) {
        if (gTexture)
            SDL_DestroyTexture(gTexture);
        gTexture = nullptr;
        if (!CreateTexture())
            return;
    }
    if (gFront) {
        SurfaceRect all = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
        Upload(&all);
        Show();
    }
}

void PlatformShowSystemCursor(bool show) {
    gCursorShown = show;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void PlatformMapWindowPoint(int wx, int wy, int windowW, int windowH, int* x, int* y) {
    int w = windowW, h = windowW * SCREEN_HEIGHT / SCREEN_WIDTH;
    if (h > windowH)
        h = windowH, w = windowH * SCREEN_WIDTH / SCREEN_HEIGHT;
    int lx = 0, ly = 0;
    if (w > 0 && h > 0) {
        lx = int(int64_t(wx - (windowW - w) / 2) * SCREEN_WIDTH / w);
        ly = int(int64_t(wy - (windowH - h) / 2) * SCREEN_HEIGHT / h);
    }
    *x = lx < 0 ? 0 : lx > SCREEN_WIDTH - 1 ? SCREEN_WIDTH - 1 : lx;
    *y = ly < 0 ? 0 : ly > SCREEN_HEIGHT - 1 ? SCREEN_HEIGHT - 1 : ly;
}

void PlatformWindowToLogical(int wx, int wy, int* x, int* y) {
    int w = SCREEN_WIDTH, h = SCREEN_HEIGHT;
    if (gWindow)
        SDL_GetWindowSize(gWindow, &w, &h);
    PlatformMapWindowPoint(wx, wy, w, h, x, y);
}

int PlatformMessageBox(const char* caption, const char* text, bool yesNo) {
    if (gHeadless || !gWindow)
        return gHeadlessMessageBoxAnswer;
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    const SDL_MessageBoxButtonData okButton[] = {{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                                                      SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"}};
    SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, gWindow, caption ? caption : "", text ? text : "",
                              yesNo ? 2 : 1, yesNo ? yesNoButtons : okButton, nullptr};
    bool wasShown = gCursorShown;
    PlatformShowSystemCursor(true);
    SDL_SetWindowGrab(gWindow, SDL_FALSE);
    int answer = 0;
    if (SDL_ShowMessageBox(&box, &answer) != 0)
        answer = yesNo ? 0 : 1;
    if (SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP)
        SDL_SetWindowGrab(gWindow, SDL_TRUE);
    PlatformShowSystemCursor(wasShown);
    return answer;
}
