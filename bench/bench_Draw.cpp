// bench_Draw.cpp -- full-screen redraw and flip against a plain frame copy, and a dirty-rectangle present
#include "engine/Draw.h"
#include "world/State.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

// Headless, with the virtual clock so the 60 Hz pacing costs no wall time.
static bool Setup() {
    static bool ready = false;
    if (!ready) {
        PlatformOptions o = {true, true};
        ready = PlatformInit(&o) && CreateDisplaySurfaces() == SURFACE_OK && InitDrawTargets();
        PlatformUseVirtualClock(true);
    }
    return ready;
}

static void DrawMapWindow() {
    SurfaceRect src = {0, 0, 800, 550};
    BltToScreen(0, 22, gMapSurface, &src, 0, 0);
}

static void BM_FullRedrawAndFlip(benchmark::State& state) {
    if (!Setup())
        return state.SkipWithError("no display");
    gModeDrawRoutines[5] = DrawMapWindow;
    gGameMode = 5;
    for (auto _ : state) {
        gDirtyOverflow = 1;
        DrawFrame();
    }
}
BENCHMARK(BM_FullRedrawAndFlip);

static void BM_PlainFrameCopy(benchmark::State& state) {
    std::vector<uint16_t> a(800 * 600, 0x1234), b(800 * 600);
    for (auto _ : state) {
        memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainFrameCopy);

static void BM_DirtyRectPresent(benchmark::State& state) {
    if (!Setup())
        return state.SkipWithError("no display");
    for (auto _ : state) {
        AddDirtyRect(100, 100, 189, 169); // a cursor-sized change
        AddDirtyRect(500, 300, 799, 359); // a pop-up box
        PresentDirtyRects(false);
    }
}
BENCHMARK(BM_DirtyRectPresent);
