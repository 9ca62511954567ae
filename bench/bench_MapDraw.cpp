// bench_MapDraw.cpp -- a full map screen with all 400 map objects redrawn and shown, or with one moving among them, beside the plain frame copy of bench_Draw and the plain floor of the same redraw
#include "engine/Draw.h"
#include "engine/Modes.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Shape.h"
#include "world/State.h"
#include "platform/Memory.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

// 400 effect objects spread over the view, each with a 60 x 50 keyed frame.
static bool SetupObjects() {
    static bool ready = false;
    static ShapeSet set;
    if (ready)
        return true;
    PlatformOptions o = {true, true};
    if (!gBackBuffer && (!PlatformInit(&o) || CreateDisplaySurfaces() != SURFACE_OK || !InitDrawTargets()))
        return false;
    PlatformUseVirtualClock(true);
    // Loaded as the game loads its pictures.
    std::vector<uint16_t> pixels(60 * 50, 0x07E0);
    ShapeImage image = {60, 50, 0, 0, 60, 50, pixels.data(), false};
    size_t size = 0;
    uint8_t* file = EncodeShapeSet(&image, 1, &size);
    bool loaded = file && LoadShapeSet(file, size, &set);
    TrackedFree(file);
    if (!loaded)
        return false;
    ClearMapObjects();
    for (int i = 0; i < MAP_OBJECT_COUNT; i++) {
        int ob = CreateMapObject(61, 51);
        gMapObjects[ob].kind = OBJECT_EFFECT;
        gMapObjects[ob].effectSet = &set;
        gMapObjects[ob].x = int16_t(30 + (i % 20) * 38);
        gMapObjects[ob].y = int16_t(30 + (i / 20) * 26);
        gMapObjects[ob].picture = 0;
    }
    gMapPixelWidth = gMapPixelHeight = 1920;
    gModeTable[1].draw = DrawMapBackdrop;
    ready = true;
    return true;
}

// Every object redrawn each frame, as a change of the map under them asks: the bare map put back
// under all of them (but where their opaque sprites will cover it again) and every sprite drawn.
static void BM_MapScreenWithAllObjects(benchmark::State& state) {
    if (!SetupObjects())
        return state.SkipWithError("no display");
    gGameMode = 1;
    gRedrawOnlyChanged = false;
    for (auto _ : state) {
        RedrawMapObjects(false, false);
        gDirtyOverflow = 1;
        DrawFrame();
    }
    gRedrawOnlyChanged = true;
}
BENCHMARK(BM_MapScreenWithAllObjects);

// The least a redraw of the same objects by save-unders can do, written with plain copies on
// plain buffers: each object's save-under put back, each sprite row copied, the view copied out.
static void BM_PlainAllObjectsFloor(benchmark::State& state) {
    const int PITCH = 1920, W = 61, H = 51;
    std::vector<uint16_t> map(size_t(PITCH) * 640, 1), sprite(60 * 50, 2), view(800 * 600);
    std::vector<std::vector<uint16_t>> saves(MAP_OBJECT_COUNT, std::vector<uint16_t>(W * H, 3));
    for (auto _ : state) {
        for (int i = 0; i < MAP_OBJECT_COUNT; i++) {
            uint16_t* at = map.data() + size_t((i / 20) * 26) * PITCH + (i % 20) * 38;
            for (int r = 0; r < H; r++)
                memcpy(at + size_t(r) * PITCH, saves[i].data() + r * W, W * 2);
        }
        for (int i = 0; i < MAP_OBJECT_COUNT; i++) {
            uint16_t* at = map.data() + size_t((i / 20) * 26) * PITCH + (i % 20) * 38;
            for (int r = 0; r < 50; r++)
                memcpy(at + size_t(r) * PITCH, sprite.data() + r * 60, 60 * 2);
        }
        for (int r = 0; r < 600; r++)
            memcpy(view.data() + r * 800, map.data() + size_t(r) * PITCH, 800 * 2);
        benchmark::DoNotOptimize(view.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainAllObjectsFloor);

// The same screen while one of the 400 objects moves a pixel each frame: only it and the
// objects meeting it are put back and drawn again.
static void BM_MapScreenOneObjectMoving(benchmark::State& state) {
    if (!SetupObjects())
        return state.SkipWithError("no display");
    gGameMode = 1;
    int step = 1;
    for (auto _ : state) {
        gMapObjects[210].x = int16_t(gMapObjects[210].x + step);
        step = -step;
        RedrawMapObjects(false, false);
        gDirtyOverflow = 1;
        DrawFrame();
    }
}
BENCHMARK(BM_MapScreenOneObjectMoving);
