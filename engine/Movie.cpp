// Movie.cpp -- full-screen movies from the movie folder, centred on black; Esc or a button release ends one
#include "engine/Movie.h"
#include "engine/Draw.h"
#include "engine/Hotspot.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Music.h"
#include "engine/Seams.h"
#include "engine/Toolkit.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Messages.h"
#include "platform/sdl/MoviePlayer.h"
#include "world/State.h"

// Plays a movie over the whole screen in a loop of its own, which returns only when the movie
// ends, fails or is stopped. PlayMovie stops the music and switches to the movie mode and back
// around PlayMovieFile, which polls for frames and presents them in the box MovieBox gives. The
// loop pumps messages itself, so MovieWindowProc can clear gMoviePlaying, the flag by which input
// stops the loop. That needs a movie mode to be current, as its row names the window procedure.
uint8_t gMoviesReady = 0;
uint8_t gMoviePlaying = 0;

// One entry over the whole screen without routines: clicks reach the window procedure only.
static Hotspot sMovieList[2] = {
    {HOTSPOT_ACTIVE, 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

bool InitMovies() {
    gMoviesReady = 1;
    return true;
}

SurfaceRect MovieBox(int w, int h) {
    // A movie of 1600 x 900 on the 800 x 600 screen: 960000 >= 720000, so the width decides, the
    // height becomes 450 and the box runs from (0, 75) to (800, 525). The 64-bit products keep
    // large sizes from overflowing.
    if (w > SCREEN_WIDTH || h > SCREEN_HEIGHT) {
        // Keep the shape: the side that overflows more decides the scale.
        if (int64_t(w) * SCREEN_HEIGHT >= int64_t(h) * SCREEN_WIDTH) {
            // The height goes first, as it needs the width before scaling.
            h = int(int64_t(h) * SCREEN_WIDTH / w);
            w = SCREEN_WIDTH;
        } else {
            w = int(int64_t(w) * SCREEN_HEIGHT / h);
            h = SCREEN_HEIGHT;
        }
    }
    // Even sizes halve exactly, which keeps the box centred. The minimum of 2 catches very flat or
    // narrow movies: 8000 x 10 scales to a height of 1 and gets 2.
    w = w < 2 ? 2 : w & ~1;
    h = h < 2 ? 2 : h & ~1;
    int left = SCREEN_WIDTH / 2 - w / 2, top = SCREEN_HEIGHT / 2 - h / 2;
    return {left, top, left + w, top + h};
}

void InitMovieScreen() { SetHotspotList(sMovieList); }

// A frame drawn while a movie runs shows black, never another screen.
static void DrawMovieScreen() {
    FillSurface(gBackBuffer, nullptr, 0);
    gDirtyOverflow = 1;
}

int32_t MovieWindowProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: return 0;
    case WM_LBUTTONUP:
    // Only the flag is cleared; the loop in PlayMovieFile notices it and closes the movie.
    case WM_RBUTTONUP: gMoviePlaying = 0; return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE)
            gMoviePlaying = 0;
        else if (wParam == VK_F12)
            endgame(__LINE__, "Movie");
        return 0;
    case WM_COMMAND:
        if ((wParam & 0xFFFF) == 101)
            return 0;
        break;
    // A close request is dropped: it neither stops the movie nor reaches the default handler.
    case WM_CLOSE: return 0;
    }
    return PlatformDefWindowProc(message, wParam, lParam);
}

void PlayMovieFile(const char* path) {
    if (!gMoviesReady)
        return;
    // A failed open returns before the screen is touched, and there is nothing to close.
    int w, h;
    // The movie's sound is music: it follows the music switch and volume.
    if (!PlatformMovieOpen(path, &w, &h, gSettings.musicOn ? gMusicVolume : 0)) {
        DebugPrint("could not open movie %s \n", path);
        return;
    }
    SurfaceRect box = MovieBox(w, h);
    FlipToGDI();
    // Frames cover only the box on the primary surface, so the border stays black from this one
    // fill.
    FillSurface(gBackBuffer, nullptr, 0);
    FillSurface(gPrimarySurface, nullptr, 0);
    SurfaceRect whole = {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    PlatformPresentRects(&whole, 1);
    gMoviePlaying = 1;
    uint32_t start = PlatformTimeMs();
    while (gMoviePlaying) {
        int quit;
        // The flag is tested again because a message just pumped may have cleared it; no further
        // frame is then drawn.
        if (PumpAllMessages(&quit) || !gMoviePlaying)
            break;
        // The unsigned difference stays right when the millisecond clock wraps. next starts equal
        // to elapsed, so without a later time from the poll the loop goes round without waiting.
        uint32_t elapsed = PlatformTimeMs() - start, next = elapsed;
        int rc = PlatformMoviePoll(elapsed, gPrimarySurface, box.left, box.top, box.right - box.left,
                                   box.bottom - box.top, &next);
        if (rc < 0)
            break;
        // After a new frame only the box is presented. With none due, the wait lasts until next
        // but at most IDLE_WAIT_MS.
        if (rc > 0)
            PlatformPresentRects(&box, 1);
        else if (next > elapsed)
            PlatformWaitMessage(next - elapsed < IDLE_WAIT_MS ? next - elapsed : IDLE_WAIT_MS);
    }
    gMoviePlaying = 0;
    PlatformMovieClose();
}

void PlayMovie(const char* name) {
    // Comes before the name check, so a refused name silences the music too.
    StopMusic();
    char path[PATH_SIZE];
    if (!name || !IsBareFileName(name) || !MakeMoviePath(name, path)) {
        DebugPrint("ERROR : movie name refused \n");
        return;
    }
    SetGameMode(GAME_MODE_MOVIE, false);
    DebugPrint("Play Movie %s \n", name);
    PlayMovieFile(path);
    RestoreGameMode();
    RequestRedraw(true);
    RequestRedraw(true);
}

void InstallMovieSeams() {
    gSeams.initMovies = InitMovies;
    gSeams.playMovie = PlayMovie;
}

void RegisterMovieModes() {
    // No escape routine is given, as MovieWindowProc takes the Escape key itself.
    RegisterGameMode(GAME_MODE_MOVIE, InitMovieScreen, DrawMovieScreen, nullptr, MovieWindowProc);
    RegisterGameMode(GAME_MODE_MOVIE_STREAM, InitMovieScreen, DrawMovieScreen, nullptr, MovieWindowProc);
}
