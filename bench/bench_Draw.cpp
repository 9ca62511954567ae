// bench_Draw.cpp -- full-screen redraw and flip against a plain frame copy, and dirty-rectangle presents against a whole one
#include "engine/Draw.h"
#include "engine/Modes.h"
#include "world/State.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include <benchmark/benchmark.h>
#include <chrono>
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

// The same map picture each time: a full redraw that shows what is shown already.
static void BM_FullRedrawAndFlip(benchmark::State& state) {
    if (!Setup())
        return state.SkipWithError("no display");
    gModeTable[5].draw = DrawMapWindow;
    gGameMode = 5;
    for (auto _ : state) {
        gDirtyOverflow = 1;
        DrawFrame();
    }
}
BENCHMARK(BM_FullRedrawAndFlip);

// The worst case: every row of the map window differs from the frame shown before.
static void BM_FullRedrawAndFlipAllChanged(benchmark::State& state) {
    if (!Setup())
        return state.SkipWithError("no display");
    gModeTable[5].draw = DrawMapWindow;
    gGameMode = 5;
    uint16_t color = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SurfaceRect shown = {0, 0, 800, 550};
        FillSurface(gMapSurface, &shown, color += 0x0841);
        state.ResumeTiming();
        gDirtyOverflow = 1;
        DrawFrame();
    }
}
BENCHMARK(BM_FullRedrawAndFlipAllChanged);

static void BM_PlainFrameCopy(benchmark::State& state) {
    std::vector<uint16_t> a(800 * 600, 0x1234), b(800 * 600);
    for (auto _ : state) {
        memcpy(b.data(), a.data(), a.size() * 2);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainFrameCopy);

// A cursor-sized change and a pop-up box: 24,300 of the screen's 480,000 pixels.
static void ChangeTwoSmallRects(uint16_t color) {
    SurfaceRect cursor = {100, 100, 190, 170}, popup = {500, 300, 800, 360};
    FillSurface(gBackBuffer, &cursor, color);
    FillSurface(gBackBuffer, &popup, color);
    AddDirtyRect(100, 100, 189, 169);
    AddDirtyRect(500, 300, 799, 359);
}

static void BM_DirtyRectPresent(benchmark::State& state) {
    if (!Setup())
        return state.SkipWithError("no display");
    uint16_t color = 0;
    for (auto _ : state) {
        ChangeTwoSmallRects(color += 0x0841);
        PresentDirtyRects(false);
    }
}
BENCHMARK(BM_DirtyRectPresent);

// The two small rectangles against a present of the whole changed screen, timed in turn in
// the same loop; their cost should follow their area share.
static void BM_DirtyRectsVsWholePresent(benchmark::State& state) {
    if (!Setup())
        return state.SkipWithError("no display");
    double smallNs = 0, wholeNs = 0;
    uint16_t color = 0;
    for (auto _ : state) {
        ChangeTwoSmallRects(color += 0x0841);
        auto t0 = std::chrono::steady_clock::now();
        PresentDirtyRects(false);
        auto t1 = std::chrono::steady_clock::now();
        FillSurface(gBackBuffer, nullptr, color += 0x0841);
        gDirtyOverflow = 1;
        auto t2 = std::chrono::steady_clock::now();
        PresentDirtyRects(false);
        auto t3 = std::chrono::steady_clock::now();
        smallNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        wholeNs += std::chrono::duration<double, std::nano>(t3 - t2).count();
    }
    state.counters["small_us"] = smallNs / 1000.0 / double(state.iterations());
    state.counters["whole_us"] = wholeNs / 1000.0 / double(state.iterations());
    state.counters["small_per_whole"] = wholeNs > 0 ? smallNs / wholeNs : 0;
    state.counters["area_share"] = 24300.0 / 480000.0;
}
BENCHMARK(BM_DirtyRectsVsWholePresent);
