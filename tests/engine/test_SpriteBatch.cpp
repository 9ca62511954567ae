// test_SpriteBatch.cpp -- gathered sprite draws leave out what later opaque sprites cover and give the picture of drawing them one by one
#include "engine/Shape.h"
#include "engine/SpriteBatch.h"
#include "platform/Memory.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {

struct Draw {
    int frame, x, y;
    uint32_t flags;
    int percent; // > 0: a blend
};

class SpriteBatchTest : public testing::Test {
protected:
    ShapeSet set = {0, nullptr};
    Surface* got = nullptr;
    Surface* want = nullptr;
    void SetUp() override {
        InitShapeLibrary(false, SHAPE_FILE_KEY);
        // Frame 0: opaque but for a keyed rim and a keyed notch on its right; 1: opaque;
        // 2: holes everywhere, so hardly a cover; 3: one opaque pixel; 4: as 0, larger than a
        // cell of the batch's grid.
        const int sizes[5][2] = {{30, 20}, {24, 24}, {20, 16}, {1, 1}, {90, 70}};
        std::vector<std::vector<uint16_t>> pixels(5);
        std::vector<ShapeImage> images;
        for (int f = 0; f < 5; f++) {
            int w = sizes[f][0], h = sizes[f][1];
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) {
                    bool key = f == 0 || f == 4 ? x < 2 || y < 1 || y >= h - 2 || (x >= w - 6 && y >= 8 && y < 12)
                                      : f == 2 && (x + y) % 5 == 2;
                    pixels[f].push_back(key ? SHAPE_FILE_KEY : uint16_t(0x0400 * f + 37 * x + 5 * y + 1));
                }
            images.push_back({w, h, 0, 0, w, h, pixels[f].data(), f == 1});
        }
        size_t size = 0;
        uint8_t* file = EncodeShapeSet(images.data(), int(images.size()), &size);
        ASSERT_TRUE(file && LoadShapeSet(file, size, &set));
        TrackedFree(file);
        got = CreateSurface(200, 150);
        want = CreateSurface(200, 150);
        ASSERT_TRUE(got && want);
    }
    void TearDown() override {
        FreeSurface(got);
        FreeSurface(want);
        FreeShapeSet(&set);
    }
    void Paint(Surface* s) {
        for (int y = 0; y < s->height; y++)
            for (int x = 0; x < s->width; x++)
                s->pixels[y * (s->pitch / 2) + x] = uint16_t(x * 3 + y * 7);
    }
    // The draws gathered onto got and done one by one onto want, through targets of the same
    // rectangle; true when the two pictures are the same.
    bool SameAsOneByOne(const std::vector<Draw>& draws, const DrawTarget& rect) {
        Paint(got);
        Paint(want);
        DrawTarget onGot = {rect.left, rect.top, rect.right, rect.bottom, got};
        DrawTarget onWant = {rect.left, rect.top, rect.right, rect.bottom, want};
        BeginSpriteBatch(&onGot);
        for (const Draw& d : draws) {
            if (d.percent > 0) {
                QueueBlend(&set, d.frame, d.x, d.y, d.percent);
                DrawShapeTranslucent(&onWant, &set, d.frame, d.x, d.y, d.percent);
            } else {
                QueueSprite(&set, d.frame, d.x, d.y, d.flags);
                DrawShapeClipped(&onWant, &set, d.frame, d.x, d.y, d.flags);
            }
        }
        DrawSpriteBatch();
        return memcmp(got->pixels, want->pixels, size_t(got->pitch) * got->height) == 0;
    }
};

} // namespace

// A crowd of overlapping sprites, whole, cut at every edge of the target and past it, mirrored,
// unkeyed, blended, and some drawn wholly over by later ones, onto the whole surface, onto a part
// of it, and onto a target reaching out of it.
TEST_F(SpriteBatchTest, ACrowdGivesThePictureOfDrawingOneByOne) {
    std::vector<Draw> draws;
    uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(n));
    };
    const uint32_t FLAGS[] = {SHAPE_BLIT_KEYED, SHAPE_BLIT_KEYED | SHAPE_BLIT_MIRROR, 0, SHAPE_BLIT_MIRROR};
    for (int k = 0; k < 300; k++) {
        Draw d = {next(30) == 0 ? 4 : next(4), next(230) - 30, next(180) - 30, FLAGS[next(4)], next(9) == 0 ? 60 : 0};
        draws.push_back(d);
        if (k % 25 == 0)
            draws.push_back({1, d.x - 2, d.y - 3, SHAPE_BLIT_KEYED, 0}); // over it whole, or nearly
    }
    draws.push_back({0, 5, 5, SHAPE_BLIT_KEYED, 0});
    draws.push_back({1, 8, 2, SHAPE_BLIT_KEYED | SHAPE_BLIT_MIRROR, 0}); // over the last but its sides
    const struct {
        const char* name;
        DrawTarget rect;
    } targets[] = {
        {"whole surface", {0, 0, 199, 149, nullptr}},
        {"part", {37, 21, 160, 120, nullptr}},
        {"reaching out", {-5, 10, 209, 140, nullptr}},
    };
    for (const auto& t : targets) {
        EXPECT_TRUE(SameAsOneByOne(draws, t.rect)) << t.name;
        // Layers of the same picture, the last on top: only the last shows.
        std::vector<Draw> stack;
        for (int k = 0; k < 40; k++)
            stack.push_back({k % 3, 50 + k % 4, 40 + k % 5, SHAPE_BLIT_KEYED, 0});
        EXPECT_TRUE(SameAsOneByOne(stack, t.rect)) << t.name << " stacked";
    }
}

// More draws than one batch holds, and pictures that are not there: drawn as before, in order.
TEST_F(SpriteBatchTest, AFullBatchAndBadFramesDrawAsOneByOne) {
    std::vector<Draw> draws;
    for (int k = 0; k < 5000; k++)
        draws.push_back({k % 7 == 0 ? 9 : k % 2, (k * 37) % 190 - 10, (k * 11) % 140 - 10, SHAPE_BLIT_KEYED, 0});
    draws.push_back({-1, 0, 0, SHAPE_BLIT_KEYED, 0});
    EXPECT_TRUE(SameAsOneByOne(draws, {0, 0, 199, 149, nullptr}));
}
