// test_MapDraw.cpp -- map picture names, scroll limits, save-unders, sprite frames, firing frames, tracks and the cursor
#include "tests/HeadlessGame.h"
#include "engine/Animate.h"
#include "engine/Cursor.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/MapEffects.h"
#include "engine/Mapobj.h"
#include "engine/Shape.h"
#include "platform/Memory.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include "world/State.h"
#include <gtest/gtest.h>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <functional>
#include <string>
#include <vector>

class MapDrawTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InitHeadlessPlatform()); }
    void SetUp() override {
        PlatformUseVirtualClock(true);
        ASSERT_EQ(CreateDisplaySurfaces(), SURFACE_OK);
        ASSERT_TRUE(InitDrawTargets());
        ClearMapObjects();
        gSeams = {}; // nothing of the screens: only the map drawing itself draws
        ResetWorldHooks();
        gAppActive = 1;
        gMapWindowLeft = 0;
        gMapWindowTop = 22;
        gMapWindowRight = 799;
        gMapWindowBottom = 571;
    }
    void TearDown() override {
        ClearMapObjects();
        ReleaseDisplaySurfaces();
    }
    static uint16_t& At(Surface* s, int x, int y) { return s->pixels[y * (s->pitch / 2) + x]; }
    // The images as one picture set, encoded and loaded again as the game loads one from its file.
    static bool MakeShapeSet(const ShapeImage* images, int count, ShapeSet* set) {
        size_t size = 0;
        uint8_t* file = EncodeShapeSet(images, count, &size);
        *set = {0, nullptr};
        bool loaded = file && LoadShapeSet(file, size, set);
        TrackedFree(file);
        return loaded;
    }
    // A hash of the map's top left width x height pixels and of every object's save.
    static uint64_t MapAndSavesHash(int width, int height) {
        uint64_t h = 1469598103934665603ull;
        auto add = [&h](Surface* s, int w, int hh) {
            for (int y = 0; y < hh; y++)
                for (int x = 0; x < w; x++)
                    h = (h ^ At(s, x, y)) * 1099511628211ull;
        };
        add(gMapSurface, width, height);
        for (const MapObject& o : gMapObjects)
            if ((o.flags & OBJ_ALLOCATED) && o.save)
                add(o.save, o.save->width, o.save->height);
        return h;
    }
};

TEST_F(MapDrawTest, PieceNamesFollowTheNumber) {
    char name[32];
    ASSERT_TRUE(MapPieceName(3, 1, 2, name, sizeof name));
    EXPECT_STREQ(name, "map0312.s16");
    ASSERT_TRUE(MapPieceName(12, 0, 0, name, sizeof name));
    EXPECT_STREQ(name, "map1200.s16");
    EXPECT_FALSE(MapPieceName(12, 0, 0, name, 5));
}

TEST_F(MapDrawTest, ScrollStaysInsideThePictureAndNeverGoesNegative) {
    struct Case {
        int w, h, x, y, ex, ey;
    } cases[] = {
        {1920, 1920, 5000, 5000, 1920 - 800 - 1, 1920 - 550 - 1},
        {1920, 1920, -30, -7, 0, 0},
        {680, 480, 300, 300, 0, 0}, // one piece and the margin: narrower than the window
        {0, 0, 100, 100, 0, 0},     // no picture at all
    };
    for (const Case& c : cases) {
        gMapPixelWidth = c.w;
        gMapPixelHeight = c.h;
        gMapScrollX = c.x;
        gMapScrollY = c.y;
        ClampMapScroll();
        EXPECT_EQ(gMapScrollX, c.ex) << c.w;
        EXPECT_EQ(gMapScrollY, c.ey) << c.w;
    }
}

TEST_F(MapDrawTest, StrategicMapWithoutAPictureDrawsBlack) {
    gMapPixelWidth = gMapPixelHeight = 0;
    FillSurface(gBackBuffer, nullptr, 0x1234);
    DrawStrategicMap(); // must not divide by the zero size
    EXPECT_EQ(At(gBackBuffer, 400, 300), 0);
}

TEST_F(MapDrawTest, MissingFirstPieceFailsAndLeavesTheMapBlack) {
    gCurrentMap = -1;
    FillSurface(gMapSurface, nullptr, 0x5555);
    EXPECT_FALSE(LoadMapPicture(97));
    EXPECT_EQ(At(gMapSurface, 10, 10), 0);
    EXPECT_EQ(gMapPixelWidth, 0);
}

// Pages of the pixel rows from row on that are in memory.
static size_t ResidentPagesFromRow(const Surface* s, int row) {
    size_t page = size_t(sysconf(_SC_PAGESIZE));
    uintptr_t from = (reinterpret_cast<uintptr_t>(s->pixels) + size_t(row) * s->pitch + page - 1) / page * page;
    uintptr_t to = reinterpret_cast<uintptr_t>(s->pixels) + size_t(s->height) * s->pitch;
    if (to <= from)
        return 0;
    std::vector<unsigned char> in((to - from) / page);
    if (mincore(reinterpret_cast<void*>(from), in.size() * page, in.data()) != 0)
        return size_t(-1);
    size_t n = 0;
    for (unsigned char c : in)
        n += c & 1;
    return n;
}

// A picture of 2 x 2 pieces fills the top half of the 1920 x 1920 map surfaces: the rows below it
// (and below what is drawn just past its edge) are never written and take no memory, through a
// second load, a restore and a grid drawn over all hexes.
TEST_F(MapDrawTest, TheMapSurfacesTakeMemoryOnlyForThePicture) {
    ASSERT_TRUE(SetDataFoldersAt(VORDANE_BUILD_DIR "/game/"));
    gCurrentMap = -1;
    ASSERT_TRUE(LoadMapPicture(1));
    ASSERT_EQ(gMapPixelHeight, 2 * MAP_PIECE_HEIGHT);
    RestoreMap();
    DrawHexGrid(false);
    CopyMapToBack();
    gCurrentMap = -1;
    ASSERT_TRUE(LoadMapPicture(1));
    RestoreMap();
    int below = gMapPixelHeight + 200;
    EXPECT_EQ(ResidentPagesFromRow(gMapSurface, below), 0u);
    EXPECT_EQ(ResidentPagesFromRow(gCleanMapSurface, below), 0u);
    EXPECT_NE(At(gMapSurface, 100, 100), 0) << "the picture is there";
}

TEST_F(MapDrawTest, SaveUnderClampsAtTheRightEdgeAndRestoresExactly) {
    int o = CreateMapObject(50, 40);
    ASSERT_GE(o, 0);
    for (int y = 0; y < 100; y++)
        for (int x = 1800; x < 1920; x++)
            At(gMapSurface, x, y) = uint16_t(x * 7 + y);
    SaveObjectBackground(1900, 10, o);
    EXPECT_EQ(gMapObjects[o].saved[0], 1869);
    FillSurface(gMapSurface, nullptr, 0xFFFF); // a sprite drawn over the saved area
    RestoreObjectBackground(o);
    for (int y = 10; y < 50; y++)
        for (int x = 1869; x < 1919; x++) {
            ASSERT_EQ(At(gMapSurface, x, y), uint16_t(x * 7 + y)) << x << "," << y;
        }
    FreeMapObject(o);
    EXPECT_EQ(GetMapObject(o), nullptr);
}

static void FillUnderFirstObject() {
    SurfaceRect r = {100, 100, 120, 110};
    FillSurface(gMapSurface, &r, 0x0BAD);
}

// Two overlapping keyed effects redrawn again and again: each redraw's restore must give back
// exactly the map as it was before the objects were drawn on it, whether the saves were taken
// again or kept, and a change to the map between the restore and the save must be saved.
TEST_F(MapDrawTest, RedrawsKeepSaveUndersTrueWhileObjectsStayMoveOrTheMapChanges) {
    std::vector<uint16_t> pixels(30 * 20);
    for (int i = 0; i < 30 * 20; i++)
        pixels[i] = (i % 30) % 4 == 1 ? SHAPE_FILE_KEY : uint16_t(0x1000 + i);
    ShapeImage image = {30, 20, 0, 0, 30, 20, pixels.data(), false};
    ShapeSet set;
    ASSERT_TRUE(MakeShapeSet(&image, 1, &set));
    auto background = [](int x, int y) { return uint16_t(x * 3 + y * 5); };
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 200; x++)
            At(gMapSurface, x, y) = background(x, y);
    int objects[2];
    for (int k = 0; k < 2; k++) {
        objects[k] = CreateMapObject(31, 21);
        ASSERT_GE(objects[k], 0);
        MapObject& o = gMapObjects[objects[k]];
        o.kind = OBJECT_EFFECT;
        o.effectSet = &set;
        o.picture = 0;
        o.x = int16_t(95 + 12 * k);
        o.y = int16_t(95 + 6 * k);
    }
    auto expectBackground = [&](const char* step, uint16_t (*under)(int, int)) {
        RestoreObjectBackgrounds();
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 200; x++) {
                uint16_t want = under && under(x, y) ? under(x, y) : background(x, y);
                ASSERT_EQ(At(gMapSurface, x, y), want) << step << " at " << x << "," << y;
            }
        RedrawMapObjects(true, false);
    };
    ShadingHook hook = gShadingHook;
    gShadingHook = nullptr;
    for (int i = 0; i < 3; i++)
        RedrawMapObjects(false, false);
    EXPECT_NE(At(gMapSurface, 95, 96), background(95, 96)) << "drawn";
    expectBackground("unmoved", nullptr);
    gMapObjects[objects[1]].x += 7;
    RedrawMapObjects(false, false);
    RedrawMapObjects(false, false);
    expectBackground("moved", nullptr);
    gShadingHook = FillUnderFirstObject;
    RedrawMapObjects(false, true);
    gShadingHook = nullptr;
    RedrawMapObjects(false, false);
    expectBackground("map changed before the save",
                     [](int x, int y) -> uint16_t { return x >= 100 && x < 120 && y >= 100 && y < 110 ? 0x0BAD : 0; });
    gShadingHook = hook;
    ClearMapObjects();
    FreeShapeSet(&set);
}

// Keyed and blended effects that overlap, move, leave, change frame and meet the map's edge,
// redrawn with only the changed ones and with all: the map and the save-unders after every
// redraw are the same either way, and a redraw with nothing changed writes nothing.
TEST_F(MapDrawTest, RedrawingOnlyChangedEffectsGivesTheMapOfWholeRedraws) {
    std::vector<uint16_t> pixels(2 * 30 * 20);
    for (int i = 0; i < 30 * 20 * 2; i++)
        pixels[i] = (i % 30) % 3 == 1 ? SHAPE_FILE_KEY : uint16_t(0x2000 + 7 * i);
    ShapeImage images[2] = {{30, 20, 0, 0, 30, 20, pixels.data(), false},
                            {30, 20, 0, 0, 30, 20, pixels.data() + 600, false}};
    ShapeSet set;
    ASSERT_TRUE(MakeShapeSet(images, 2, &set));
    ShadingHook hook = gShadingHook;
    gShadingHook = nullptr;
    auto run = [&](bool onlyChanged, std::vector<uint64_t>* hashes, int* untouched) {
        ClearMapObjects();
        gRedrawOnlyChanged = onlyChanged;
        for (int y = 0; y < 1920; y++)
            for (int x = 0; x < 1920; x++)
                At(gMapSurface, x, y) = uint16_t(x * 3 + y * 5);
        int ob[6];
        for (int k = 0; k < 6; k++) {
            ob[k] = CreateMapObject(31, 21);
            ASSERT_GE(ob[k], 0);
            MapObject& o = gMapObjects[ob[k]];
            o.kind = OBJECT_EFFECT;
            o.effectSet = &set;
            o.halfWidth = 15, o.halfHeight = 10;
            o.x = int16_t(100 + 20 * k), o.y = int16_t(100 + 8 * (k % 2));
        }
        gMapObjects[ob[4]].x = 1915; // the save-under is kept inside the map
        gMapObjects[ob[5]].flags |= OBJ_BLENDED;
        std::vector<std::function<void()>> steps = {
            [] {},
            [] {},
            [&] { gMapObjects[ob[1]].x += 9; },
            [&] { gMapObjects[ob[2]].picture = 1; },
            [&] { gMapObjects[ob[0]].x = 300; },
            [] {},
            [&] { gMapObjects[ob[5]].x = 121; }, // the blend onto the others
            [&] { FreeMapObject(ob[3]); },
            [&] { gMapObjects[ob[4]].y = 1910; },
            [&] { gMapObjects[ob[2]].picture = EFFECT_FINISHED; },
            [&] { gMapObjects[ob[5]].flags &= ~OBJ_BLENDED; },
            [] {},
            [] {},
        };
        for (auto& step : steps) {
            step();
            uint64_t stamp = gMapSurface->stamp;
            RedrawMapObjects(false, false);
            *untouched += gMapSurface->stamp == stamp;
            hashes->push_back(MapAndSavesHash(gMapSurface->width, gMapSurface->height));
        }
    };
    std::vector<uint64_t> changed, whole;
    int untouched = 0, untouchedWhole = 0;
    run(true, &changed, &untouched);
    run(false, &whole, &untouchedWhole);
    gRedrawOnlyChanged = true;
    ASSERT_EQ(changed.size(), whole.size());
    for (size_t i = 0; i < whole.size(); i++)
        EXPECT_EQ(changed[i], whole[i]) << "after step " << i;
    EXPECT_GE(untouched, 2) << "the last two at least, once no blend is drawn again";
    gShadingHook = hook;
    ClearMapObjects();
    FreeShapeSet(&set);
}

// Forty keyed effects, packed so that most pixels lie under several save-unders, some with the
// same top edge, one far from the rest, one cut at the map's edge and one blended, redrawn whole
// as they move and one goes: each restore gives back the bare map exactly, and each redraw the
// picture of that map with every object drawn on it one at a time, in the order of a whole
// redraw. Once with holes all over the sprites, once with opaque sprites in a keyed rim.
TEST_F(MapDrawTest, AWholeRedrawOfCrowdedObjectsGivesThePictureOfDrawingThemOneByOne) {
    for (int look = 0; look < 2; look++) {
        std::vector<uint16_t> pixels(30 * 20);
        for (int i = 0; i < 30 * 20; i++) {
            int x = i % 30, y = i / 30;
            bool key = look == 0 ? (x + y) % 5 == 2 : x < 2 || x > 26 || y == 0 || (y > 15 && x > 20);
            pixels[i] = key ? SHAPE_FILE_KEY : uint16_t(0x3000 + 11 * i);
        }
        ShapeImage image = {30, 20, 0, 0, 30, 20, pixels.data(), false};
        ShapeSet set;
        ASSERT_TRUE(MakeShapeSet(&image, 1, &set));
        ShadingHook hook = gShadingHook;
        gShadingHook = nullptr;
        gRedrawOnlyChanged = false;
        auto bare = [](int x, int y) { return uint16_t(x * 3 + y * 5); };
        auto paintBare = [&] {
            for (int y = 0; y < 1920; y++)
                for (int x = 0; x < 1920; x++)
                    At(gMapSurface, x, y) = bare(x, y);
        };
        paintBare();
        int ob[40];
        for (int k = 0; k < 40; k++) {
            ob[k] = CreateMapObject(31, 21);
            ASSERT_GE(ob[k], 0);
            MapObject& o = gMapObjects[ob[k]];
            o.kind = OBJECT_EFFECT;
            o.effectSet = &set;
            o.picture = 0; // drawn from the anchor, as the save-under is taken
            o.x = int16_t(100 + 9 * (k % 8) + (k / 8) % 2 * 4), o.y = int16_t(100 + 7 * (k / 8));
        }
        gMapObjects[ob[39]].x = 1880, gMapObjects[ob[39]].y = 1890; // alone, far off
        gMapObjects[ob[38]].x = -10, gMapObjects[ob[38]].y = 1000;  // cut at the map's left edge
        gMapObjects[ob[20]].flags |= OBJ_BLENDED;
        std::vector<uint16_t> redrawn(size_t(1920) * 1920);
        for (int step = 0; step < 6; step++) {
            gMapObjects[ob[step * 7 % 40]].x += int16_t(step % 2 ? -5 : 6);
            gMapObjects[ob[(step * 13 + 3) % 40]].y += 3;
            if (step == 4)
                FreeMapObject(ob[11]);
            RedrawMapObjects(false, false);
            memcpy(redrawn.data(), gMapSurface->pixels, redrawn.size() * 2);
            paintBare();
            for (int pass = 0; pass < 2; pass++)
                for (int k = 0; k < 40; k++)
                    if (pass == 1 || (gMapObjects[ob[k]].flags & OBJ_BLENDED)) // blends on both passes
                        DrawEffectObject(ob[k]);
            ASSERT_EQ(memcmp(redrawn.data(), gMapSurface->pixels, redrawn.size() * 2), 0)
                << look << " after step " << step;
            ASSERT_NE(At(gMapSurface, 1883, 1892), bare(1883, 1892)) << "drawn";
            RestoreObjectBackgrounds();
            for (int y = 0; y < 1920; y++)
                for (int x = 0; x < 1920; x++)
                    ASSERT_EQ(At(gMapSurface, x, y), bare(x, y))
                        << look << " restore after step " << step << " at " << x << "," << y;
        }
        gRedrawOnlyChanged = true;
        gShadingHook = hook;
        ClearMapObjects();
        FreeShapeSet(&set);
    }
}

// Sixty effects of three pictures (an opaque block in a keyed rim, one full of holes, one
// opaque to its edges), some blended, crowded together and changed at random step after step:
// redraws of the changed ones and whole redraws, both leaving out what opaque pictures cover,
// give after every step the map and saves of whole redraws that put every save back.
TEST_F(MapDrawTest, RandomRedrawsLeavingOutTheCoveredGiveThePicturesOfPuttingEverySaveBack) {
    const int W = 24, H = 16;
    std::vector<uint16_t> pixels(3 * W * H);
    for (int f = 0; f < 3; f++)
        for (int i = 0; i < W * H; i++) {
            int x = i % W, y = i / W;
            bool key = f == 0   ? x < 3 || x > 19 || y < 2 || (y > 12 && x < 9)
                       : f == 1 ? (x * 7 + y * 3) % 5 == 0
                                : false;
            pixels[f * W * H + i] = key ? SHAPE_FILE_KEY : uint16_t(0x1000 * (f + 1) + 13 * i);
        }
    ShapeImage images[3] = {{W, H, 0, 0, W, H, pixels.data(), false},
                            {W, H, 0, 0, W, H, pixels.data() + W * H, false},
                            {W, H, 0, 0, W, H, pixels.data() + 2 * W * H, false}};
    ShapeSet set;
    ASSERT_TRUE(MakeShapeSet(images, 3, &set));
    ShadingHook hook = gShadingHook;
    gShadingHook = nullptr;
    auto run = [&](bool onlyChanged, bool leaveOut, std::vector<uint64_t>* hashes) {
        ClearMapObjects();
        gRedrawOnlyChanged = onlyChanged;
        gLeaveOutCovered = leaveOut;
        for (int y = 0; y < 400; y++)
            for (int x = 0; x < 400; x++)
                At(gMapSurface, x, y) = uint16_t(x * 3 + y * 5);
        uint32_t seed = 12345;
        auto next = [&seed](int n) {
            seed = seed * 1103515245u + 12345u;
            return int((seed >> 16) % uint32_t(n));
        };
        int ob[60];
        for (int k = 0; k < 60; k++) {
            ob[k] = CreateMapObject(W + 1, H + 1);
            ASSERT_GE(ob[k], 0);
            MapObject& o = gMapObjects[ob[k]];
            o.kind = OBJECT_EFFECT;
            o.effectSet = &set;
            o.picture = int16_t(next(3));
            o.halfWidth = W / 2, o.halfHeight = H / 2;
            o.x = int16_t(20 + next(160)), o.y = int16_t(20 + next(120));
            if (next(6) == 0)
                o.flags |= OBJ_BLENDED;
        }
        for (int step = 0; step < 40; step++) {
            for (int change = next(4); change > 0; change--) {
                MapObject& o = gMapObjects[ob[next(60)]];
                switch (next(4)) {
                case 0: o.x = int16_t(o.x + next(9) - 4), o.y = int16_t(o.y + next(7) - 3); break;
                case 1: o.picture = int16_t(next(3)); break;
                case 2: o.flags ^= OBJ_BLENDED; break;
                default: o.x = int16_t(20 + next(160)), o.y = int16_t(20 + next(120)); break;
                }
            }
            RedrawMapObjects(false, false);
            hashes->push_back(MapAndSavesHash(400, 400));
        }
    };
    std::vector<uint64_t> reference, changed, whole;
    run(false, false, &reference);
    run(true, true, &changed);
    run(false, true, &whole);
    gRedrawOnlyChanged = true;
    gLeaveOutCovered = true;
    ASSERT_EQ(changed.size(), reference.size());
    ASSERT_EQ(whole.size(), reference.size());
    for (size_t i = 0; i < reference.size(); i++) {
        EXPECT_EQ(changed[i], reference[i]) << "changed ones, after step " << i;
        EXPECT_EQ(whole[i], reference[i]) << "whole, after step " << i;
    }
    gShadingHook = hook;
    ClearMapObjects();
    FreeShapeSet(&set);
}

TEST_F(MapDrawTest, ObjectsRunOutCleanly) {
    for (int i = 0; i < MAP_OBJECT_COUNT; i++) {
        ASSERT_GE(CreateMapObject(4, 4), 0);
    }
    EXPECT_EQ(CreateMapObject(4, 4), -1);
    AnimateFiring(-1); // bad object: refused
    EXPECT_EQ(GetMapObject(MAP_OBJECT_COUNT), nullptr);
}

TEST_F(MapDrawTest, FacingFramesAndFiringFrames) {
    bool m;
    EXPECT_EQ(FacingFrame(12, &m), 4);
    EXPECT_TRUE(m);
    EXPECT_EQ(FacingFrame(8, &m), 8);
    EXPECT_FALSE(m);
    EXPECT_EQ(FacingFrame(99, &m), 0);
    EXPECT_FALSE(m);
    struct Case {
        int cls;
        uint32_t flags;
        int facing, first, count;
        bool mirrored;
    } cases[] = {
        {1, 0, 0, 180, 8, false},        {1, 0, 8, 244, 8, false}, {8, 0, 1, 100, 10, false},
        {8, 0x80000, 8, 332, 10, false}, {2, 0, 12, 40, 10, true},
    };
    for (const Case& c : cases) {
        int first, count;
        FiringFrames(c.cls, c.flags, c.facing, &first, &count, &m);
        EXPECT_EQ(first, c.first) << c.cls << "/" << c.facing;
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(m, c.mirrored);
    }
}

TEST_F(MapDrawTest, CentreViewOnObjectKeepsAnObjectWellInside) {
    gMapPixelWidth = gMapPixelHeight = 1920;
    int o = CreateMapObject(80, 60);
    gMapObjects[o].halfWidth = 40;
    gMapObjects[o].halfHeight = 30;
    gMapScrollX = 400;
    gMapScrollY = 400;
    gMapObjects[o].x = 400 + 140;
    gMapObjects[o].y = 400 + 130; // box 100 px inside
    EXPECT_FALSE(CentreViewOnObject(o, false));
    gMapObjects[o].x = 400 + 80 - 40; // right edge exactly 80 px right of the view's left edge
    EXPECT_TRUE(CentreViewOnObject(o, false));
    EXPECT_EQ(gMapScrollX, 400 + 40 - 400);
}

TEST_F(MapDrawTest, CentreViewOnHexPairCentresOnTheMidpointOnlyWhenEitherHexIsNearTheEdge) {
    gMapPixelWidth = gMapPixelHeight = 1920;
    gMapScrollX = gMapScrollY = 0;
    EXPECT_FALSE(CentreViewOnHexPair(5, 5, 6, 5)) << "both well inside";
    EXPECT_EQ(gMapScrollX, 0);
    int ax, ay, bx, by;
    HexToMapPixel(20, 20, &ax, &ay);
    HexToMapPixel(21, 21, &bx, &by);
    EXPECT_TRUE(CentreViewOnHexPair(20, 20, 21, 21));
    EXPECT_EQ(gMapScrollX, (ax + bx) / 2 - (gMapWindowRight - gMapWindowLeft + 1) / 2);
    EXPECT_EQ(gMapScrollY, (ay + by) / 2 - (gMapWindowBottom - gMapWindowTop + 1) / 2);
    EXPECT_FALSE(CentreViewOnHexPair(20, 20, 21, 21)) << "now in the middle";
}

static std::string Steps(int track) {
    std::string s;
    for (int i = 0; i < gMoveTracks[track].steps; i++)
        s += std::to_string(gMoveTracks[track].dx[i]) + "," + std::to_string(gMoveTracks[track].dy[i]) + " ";
    return s;
}

TEST_F(MapDrawTest, TrackSegmentsStepFourPixelsAndEndOnThePoint) {
    ClearTrack(0);
    AddTrackSegment(0, 0, 0, 40, 20);
    EXPECT_EQ(Steps(0), "4,2 4,2 4,2 4,2 4,2 4,2 4,2 4,2 4,2 4,2 ");
    ClearTrack(0);
    AddTrackSegment(0, 0, 0, 40, 4);
    EXPECT_EQ(Steps(0), "4,1 4,0 4,1 4,0 4,0 4,1 4,0 4,0 4,1 4,0 ");
    ClearTrack(0);
    AddTrackSegment(0, 0, 0, 3, 3);
    EXPECT_EQ(gMoveTracks[0].steps, 0);
    ClearTrack(0);
    for (int i = 0; i < 30; i++)
        AddTrackSegment(0, 0, 0, 200, 0); // 50 steps each: the track stops short of 1000
    EXPECT_LE(gMoveTracks[0].steps, TRACK_STEPS - 1);
    AddTrackSegment(TRACK_COUNT, 0, 0, 40, 0); // no such track
}

TEST_F(MapDrawTest, SpritesTurnTheShorterWay) {
    struct Case {
        int from, to;
        const char* seq;
    } cases[] = {
        {2, 14, "1 0 15 14 "},
        {14, 2, "15 0 1 2 "},
        {0, 8, "1 2 3 4 5 6 7 8 "},
    };
    for (const Case& c : cases) {
        int o = CreateMapObject(8, 8);
        gMapObjects[o].kind = OBJECT_EFFECT; // no unit behind it
        gMapObjects[o].facing = int16_t(c.from);
        std::string seq;
        for (int guard = 0; guard < 16 && gMapObjects[o].facing != c.to; guard++) {
            StepObjectFacing(o, c.to, nullptr);
            seq += std::to_string(gMapObjects[o].facing) + " ";
        }
        EXPECT_EQ(seq, c.seq);
        FreeMapObject(o);
    }
}

TEST_F(MapDrawTest, CursorSaveUnderGivesTheScreenBack) {
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++)
            At(gBackBuffer, x, y) = uint16_t(x ^ (y << 5));
    gCursorDrawn = 0;
    for (int corner = 0; corner < 2; corner++) {
        gMouseX = corner ? 790 : 100;
        gMouseY = corner ? 595 : 100;
        DrawCursor();
        EXPECT_TRUE(gCursorDrawn);
        EraseCursor();
        EXPECT_FALSE(gCursorDrawn);
        for (int y = 0; y < 600; y += 3)
            for (int x = 0; x < 800; x += 3) {
                ASSERT_EQ(At(gBackBuffer, x, y), uint16_t(x ^ (y << 5))) << x << "," << y;
            }
    }
}

TEST_F(MapDrawTest, BusyCursorAdvancesOnlyWhenTheMainThreadServesIt) {
    gCursorShape = 3;
    StartCursorTimer();
    ASSERT_GE(gCursorTimer, 0);
    PlatformAdvanceClock(350);
    EXPECT_EQ(gCursorShape, 3) << "the timer only raises a flag";
    ServeBusyCursor(); // no mouse set loaded: the shape stays, the tick is taken
    EXPECT_FALSE(PlatformTakeTickFlag(gCursorTimer));
    SetCursorShape(2); // any shape outside the busy frames stops the timer
    EXPECT_EQ(gCursorTimer, -1);
}
