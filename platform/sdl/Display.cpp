// Display.cpp -- the game window, the two-page flip chain and its presentation, cursor and message boxes
#include "platform/sdl/Display.h"
#include "platform/Diag.h"
#include "platform/sdl/Clock.h"
#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int gHeadlessMessageBoxAnswer = 1;

static SDL_Window* sWindow = nullptr;
static SDL_Renderer* sRenderer = nullptr;
static SDL_Texture* sTexture = nullptr;
static Surface* sFront = nullptr;
static Surface* sBack = nullptr;
static bool sHeadless = false;
static bool sVsync = false;
static bool sKeepsPicture = false; // the software renderer: its output keeps its pixels between presents
static bool sCursorShown = false;
static int sClearedW = 0, sClearedH = 0; // output size when the letterbox was last cleared
static uint32_t sPaceStart = 0;          // clock at the first frame of the current run of paced frames
static uint32_t sPaceFrames = 0;         // frames shown in that run after its first
static uint32_t sPresentCount = 0;

// The texture holds 32-bit pixels, the format of common window surfaces: the renderer then
// copies and scales without a per-pixel format conversion, and only the changed rectangles
// are converted, on upload. One spare column keeps its rows off 16-byte alignment, so the
// software renderer copies rectangles with plain stores: its uncached ones cost several times
// more for small rectangles.
static const SDL_Rect PICTURE = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

static bool CreateTexture() {
    sTexture = SDL_CreateTexture(sRenderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, SCREEN_WIDTH + 1,
                                 SCREEN_HEIGHT);
    sClearedW = sClearedH = 0;
    return sTexture != nullptr;
}

int PlatformChosenWindowScale(int stored, const char* environment) {
    if (environment && *environment) {
        char* end = nullptr;
        long n = strtol(environment, &end, 10);
        if (*end == 0 && n >= 0 && n <= 99)
            return int(n);
        fprintf(stderr, "vordane: %s=%s is not a number from 0 to 99; ignored\n", WINDOW_ENV_VARIABLE, environment);
    }
    return stored;
}

int PlatformFittingWindowScale(int wanted, int w, int h) {
    int scale = wanted < 1 ? 1 : wanted;
    while (scale > 1 && (scale * SCREEN_WIDTH > w || scale * SCREEN_HEIGHT > h))
        scale--;
    return scale;
}

// Full screen is a borderless window of the desktop's size at its corner, then marked full
// screen: a window manager makes it full screen, and without one it already covers the screen
// (the full-screen request alone would leave it at its first size while SDL took it for whole).
static SDL_Window* OpenWindow(int scale) {
    const char* title = "Ostrel's Vordane";
    if (sHeadless)
        return SDL_CreateWindow(title, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0);
    SDL_Rect desk = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT}, usable;
    SDL_GetDisplayBounds(0, &desk);
    if (scale <= 0)
        return SDL_CreateWindow(title, desk.x, desk.y, desk.w, desk.h,
                                SDL_WINDOW_BORDERLESS | SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
        usable = desk;
    scale = PlatformFittingWindowScale(scale, usable.w, usable.h);
    return SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale * SCREEN_WIDTH,
                            scale * SCREEN_HEIGHT, 0);
}

bool PlatformInit(const PlatformOptions* options) {
    if (sWindow)
        return true;
    const char* driver = getenv("SDL_VIDEODRIVER");
    sHeadless = (options && options->headless) || (driver && SDL_strcmp(driver, "dummy") == 0);
    int scale = PlatformChosenWindowScale(options ? options->windowScale : 0, getenv(WINDOW_ENV_VARIABLE));
    if (sHeadless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        scale = 1;
    }
    // Software drawing by default: the frame is made in memory anyway, and a GL stack would add
    // its threads and tens of megabytes. SDL_RENDER_DRIVER in the environment still chooses.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        DebugPrint("ERROR : SDL_Init : %s \n", SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    sWindow = OpenWindow(scale);
    if (sWindow) {
        sRenderer = SDL_CreateRenderer(sWindow, -1, sHeadless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_PRESENTVSYNC);
        if (!sRenderer)
            sRenderer = SDL_CreateRenderer(sWindow, -1, 0);
    }
    if (!sRenderer || SDL_RenderSetLogicalSize(sRenderer, SCREEN_WIDTH, SCREEN_HEIGHT) != 0 || !CreateTexture()) {
        DebugPrint("ERROR : display set-up : %s \n", SDL_GetError());
        PlatformShutdown();
        return false;
    }
    SDL_RendererInfo info;
    bool known = SDL_GetRendererInfo(sRenderer, &info) == 0;
    // The software renderer reports vertical sync when asked for it, yet never waits.
    sKeepsPicture = known && (info.flags & SDL_RENDERER_SOFTWARE);
    sVsync = known && (info.flags & SDL_RENDERER_PRESENTVSYNC) && !sKeepsPicture;
    if (scale <= 0)
        SDL_SetWindowGrab(sWindow, SDL_TRUE);
    PlatformShowSystemCursor(false);
    sPaceStart = PlatformTimeMs();
    sPaceFrames = 0;
    return true;
}

void PlatformShutdown() {
    PlatformReleaseFlipChain();
    if (sTexture)
        SDL_DestroyTexture(sTexture);
    if (sRenderer)
        SDL_DestroyRenderer(sRenderer);
    if (sWindow)
        SDL_DestroyWindow(sWindow);
    sTexture = nullptr;
    sRenderer = nullptr;
    sWindow = nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
}

uint16_t PlatformGreenMask() { return gPixelFormat555 ? 0x03E0 : 0x07E0; }

static void Upload(const SurfaceRect* r);

int PlatformCreateFlipChain(Surface** front, Surface** back) {
    if (!front || !back)
        return SURFACE_INVALID_PARAMS;
    PlatformReleaseFlipChain();
    sFront = CreateSurface(SCREEN_WIDTH, SCREEN_HEIGHT);
    sBack = CreateSurface(SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!sFront || !sBack) {
        PlatformReleaseFlipChain();
        return SURFACE_OUT_OF_MEMORY;
    }
    *front = sFront;
    *back = sBack;
    // Later flips show only rows that differ from the front page: the texture must hold it.
    SurfaceRect all = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    Upload(&all);
    sClearedW = sClearedH = 0;
    return SURFACE_OK;
}

void PlatformReleaseFlipChain() {
    FreeSurface(sFront);
    FreeSurface(sBack);
    sFront = sBack = nullptr;
}

// Without a renderer that waits for the display, frame n of a run of presents is shown no sooner
// than n / DISPLAY_HZ seconds after its first; a present more than a frame late starts a new run.
static void PaceFrame() {
    if (sVsync && !sHeadless)
        return;
    uint32_t now = PlatformTimeMs();
    uint32_t due = sPaceStart + uint32_t(uint64_t(sPaceFrames + 1) * 1000 / DISPLAY_HZ);
    int32_t early = int32_t(due - now);
    if (early < -int32_t(1000 / DISPLAY_HZ)) {
        sPaceStart = now;
        sPaceFrames = 0;
        return;
    }
    if (early > 0)
        PlatformSleep(uint32_t(early));
    sPaceFrames++;
}

// Only the given rectangles are copied when the output still holds the last picture at a
// whole-number scale, and nothing when none is given; otherwise the whole frame is copied
// (rects nullptr: always).
static void Show(const SurfaceRect* rects, int count) {
    sPresentCount++;
    if (!sRenderer)
        return;
    int ow, oh;
    if (SDL_GetRendererOutputSize(sRenderer, &ow, &oh) != 0)
        ow = SCREEN_WIDTH, oh = SCREEN_HEIGHT;
    float sx, sy;
    SDL_RenderGetScale(sRenderer, &sx, &sy);
    bool kept = sKeepsPicture && rects && ow == sClearedW && oh == sClearedH;
    if (kept && count == 0) {
        PaceFrame();
        return;
    }
    if (kept && sx == float(int(sx)) && sx == sy) {
        for (int i = 0; i < count; i++) {
            SDL_Rect r = {rects[i].left, rects[i].top, rects[i].right - rects[i].left, rects[i].bottom - rects[i].top};
            SDL_RenderCopy(sRenderer, sTexture, &r, &r);
        }
    } else {
        // The bars beside the picture stay black in a renderer that keeps its picture.
        if (!sKeepsPicture || ow != sClearedW || oh != sClearedH) {
            SDL_SetRenderDrawColor(sRenderer, 0, 0, 0, 255);
            SDL_RenderClear(sRenderer);
        }
        SDL_RenderCopy(sRenderer, sTexture, &PICTURE, nullptr);
        sClearedW = ow;
        sClearedH = oh;
    }
    PaceFrame();
    SDL_RenderPresent(sRenderer);
}

// 16-bit pixels to 8-bit channels, the low bits repeating the high ones, so that reading
// back as 16 bits gives the same pixels. T is one pixel or a vector of them.
template <bool FIVE55, typename T> static inline T ExpandChannels(T p) {
    T r = FIVE55 ? (p >> 10) & 31 : p >> 11;
    T g = FIVE55 ? (p >> 5) & 31 : (p >> 5) & 63;
    T b = p & 31;
    T g8 = FIVE55 ? (g << 3 | g >> 2) : (g << 2 | g >> 4);
    return (r << 3 | r >> 2) << 16 | g8 << 8 | (b << 3 | b >> 2);
}

// Four pixels at a time: the conversion is most of a full present's cost.
template <bool FIVE55> static void ExpandRow(const uint16_t* from, uint32_t* to, int count) {
    typedef uint16_t Narrow __attribute__((vector_size(8)));
    typedef uint32_t Wide __attribute__((vector_size(16)));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        Narrow n;
        memcpy(&n, from + i, sizeof n);
        Wide w = ExpandChannels<FIVE55>(__builtin_convertvector(n, Wide));
        memcpy(to + i, &w, sizeof w);
    }
    for (; i < count; i++)
        to[i] = ExpandChannels<FIVE55>(uint32_t(from[i]));
}

static void Upload(const SurfaceRect* r) {
    if (!sTexture || !sFront)
        return;
    SDL_Rect rect = {r->left, r->top, r->right - r->left, r->bottom - r->top};
    void* locked;
    int pitch;
    if (SDL_LockTexture(sTexture, &rect, &locked, &pitch) != 0)
        return;
    for (int y = 0; y < rect.h; y++) {
        const uint16_t* from = sFront->pixels + size_t(r->top + y) * (sFront->pitch / 2) + r->left;
        uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked) + size_t(y) * pitch);
        if (gPixelFormat555)
            ExpandRow<true>(from, to, rect.w);
        else
            ExpandRow<false>(from, to, rect.w);
    }
    SDL_UnlockTexture(sTexture);
}

// The bands of rows the last flip found changed; -1 when it compared nothing.
enum { MAX_FLIP_BANDS = 16 };
static SurfaceRect sFlipBands[MAX_FLIP_BANDS];
static int sFlipBandCount = -1;
static uint64_t sFlipStamps[2]; // the pages' stamps after that flip: a write since voids the bands

int PlatformFlipDifferingRows(SurfaceRect* bands, int max) {
    if (sFlipBandCount < 0 || !bands || max < sFlipBandCount || !sFront || !sBack || sFront->stamp != sFlipStamps[0] ||
        sBack->stamp != sFlipStamps[1])
        return -1;
    for (int i = 0; i < sFlipBandCount; i++)
        bands[i] = sFlipBands[i];
    return sFlipBandCount;
}

int PlatformFlip() {
    if (!sFront || !sBack)
        return SURFACE_INVALID_PARAMS;
    // A full redraw mostly draws what is shown already: only the bands of rows that differ
    // from the shown page are converted and copied. Rows neither page wrote since the last flip
    // are alike and are not compared.
    SurfaceRect* bands = sFlipBands;
    int count = 0;
    sFlipBandCount = -1;
    bool compared = !sBack->lost && !sFront->lost;
    if (compared) {
        int rowPixels = sFront->pitch / 2;
        int from = SCREEN_HEIGHT, to = 0;
        const Surface* pages[2] = {sBack, sFront};
        for (const Surface* page : pages)
            if (page->writtenTop < page->writtenBottom) {
                from = page->writtenTop < from ? page->writtenTop : from;
                to = page->writtenBottom > to ? page->writtenBottom : to;
            }
        to = to > SCREEN_HEIGHT ? SCREEN_HEIGHT : to;
        for (int y = from; y < to; y++) {
            if (memcmp(sBack->pixels + size_t(y) * rowPixels, sFront->pixels + size_t(y) * rowPixels,
                       SCREEN_WIDTH * 2) == 0)
                continue;
            if (count > 0 && bands[count - 1].bottom == y)
                bands[count - 1].bottom = y + 1;
            else if (count < MAX_FLIP_BANDS)
                bands[count++] = {0, y, SCREEN_WIDTH, y + 1};
            else
                bands[count - 1].bottom = y + 1; // the last band takes in the rest
        }
    }
    int rc = SwapSurfacePages(sFront, sBack);
    if (rc != SURFACE_OK)
        return rc;
    if (compared) {
        // The pages now differ in the bands alone, until either is written again.
        SetWrittenRows(sFront, 0, 0);
        SetWrittenRows(sBack, count ? bands[0].top : 0, count ? bands[count - 1].bottom : 0);
        sFlipBandCount = count;
        sFlipStamps[0] = sFront->stamp;
        sFlipStamps[1] = sBack->stamp;
    }
    for (int i = 0; i < count; i++)
        Upload(&bands[i]);
    Show(bands, count);
    return SURFACE_OK;
}

int PlatformPresentRects(const SurfaceRect* rects, int count) {
    if (!sFront || (count > 0 && !rects))
        return SURFACE_INVALID_PARAMS;
    if (sFront->lost)
        return SURFACE_LOST;
    if (count <= 0)
        return SURFACE_OK;
    for (int i = 0; i < count; i++) {
        SurfaceRect r = rects[i];
        if (r.left < 0 || r.top < 0 || r.right > SCREEN_WIDTH || r.bottom > SCREEN_HEIGHT || r.left >= r.right ||
            r.top >= r.bottom)
            return SURFACE_INVALID_RECT;
        Upload(&r);
    }
    Show(rects, count);
    return SURFACE_OK;
}

uint32_t PlatformPresentCount() { return sPresentCount; }

bool PlatformReadScreen(uint16_t* pixels) {
    if (!sRenderer || !pixels)
        return false;
    SDL_Rect all = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    SDL_RenderCopy(sRenderer, sTexture, &PICTURE, &all);
    return SDL_RenderReadPixels(sRenderer, &all, gPixelFormat555 ? SDL_PIXELFORMAT_RGB555 : SDL_PIXELFORMAT_RGB565,
                                pixels, SCREEN_WIDTH * 2) == 0;
}

void PlatformRenderReset(bool device) {
    if (!sRenderer)
        return;
    if (device) {
        if (sTexture)
            SDL_DestroyTexture(sTexture);
        sTexture = nullptr;
        if (!CreateTexture())
            return;
    }
    sClearedW = sClearedH = 0;
    if (sFront) {
        SurfaceRect all = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
        Upload(&all);
        Show(nullptr, 0);
    }
}

void PlatformShowSystemCursor(bool show) {
    sCursorShown = show;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

uint32_t PlatformWindowId() { return sWindow ? SDL_GetWindowID(sWindow) : 0; }

void PlatformResizeWindow(int w, int h) {
    if (sWindow)
        SDL_SetWindowSize(sWindow, w, h);
}

void PlatformRaiseWindow() {
    if (!sWindow)
        return;
    if (SDL_GetWindowFlags(sWindow) & SDL_WINDOW_MINIMIZED)
        SDL_RestoreWindow(sWindow);
    SDL_RaiseWindow(sWindow);
}

int PlatformMessageBox(const char* caption, const char* text, bool yesNo) {
    if (sHeadless || !sWindow)
        return gHeadlessMessageBoxAnswer;
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    const SDL_MessageBoxButtonData okButton[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"}};
    SDL_MessageBoxData box = {
        SDL_MESSAGEBOX_INFORMATION,      sWindow, caption ? caption : "", text ? text : "", yesNo ? 2 : 1,
        yesNo ? yesNoButtons : okButton, nullptr};
    bool wasShown = sCursorShown;
    PlatformShowSystemCursor(true);
    SDL_SetWindowGrab(sWindow, SDL_FALSE);
    int answer = 0;
    if (SDL_ShowMessageBox(&box, &answer) != 0)
        answer = yesNo ? 0 : 1;
    if (SDL_GetWindowFlags(sWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP)
        SDL_SetWindowGrab(sWindow, SDL_TRUE);
    PlatformShowSystemCursor(wasShown);
    return answer;
}

void PlatformFatalMessage(const char* text) {
    fprintf(stderr, "vordane: %s\n", text);
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (sHeadless || (driver && SDL_strcmp(driver, "dummy") == 0))
        return;
    PlatformShowSystemCursor(true);
    if (sWindow)
        SDL_SetWindowGrab(sWindow, SDL_FALSE);
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Ostrel's Vordane", text, sWindow) != 0)
        fprintf(stderr, "vordane: no error box could be shown: %s\n", SDL_GetError());
}
