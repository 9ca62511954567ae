// test_Surface.cpp -- strict, stretched, mirrored and blended blits, loss and creation failures
#include "platform/Surface.h"
#include <gtest/gtest.h>

static uint16_t At(Surface* s, int x, int y) {
    return s->pixels[y * (s->pitch / 2) + x];
}

// A 4 x 2 source whose pixels are 1..8 row by row.
static Surface* Ramp() {
    Surface* s = CreateSurface(4, 2);
    for (int i = 0; i < 8; i++)
        s->pixels[i] = uint16_t(i + 1);
    return s;
}

TEST(Surface, BltRefusesRectanglesOutsideEitherSurface) {
    Surface* dst = CreateSurface(10, 10);
    Surface* src = Ramp();
    const SurfaceRect bad[] = {{-1, 0, 3, 2}, {0, 0, 5, 2}, {2, 0, 2, 2}, {0, 1, 4, 0}};
    for (const SurfaceRect& r : bad) {
        EXPECT_EQ(BltSurface(dst, nullptr, src, &r, 0, 0), SURFACE_INVALID_RECT);
        EXPECT_EQ(BltFastSurface(dst, 0, 0, src, &r, false), SURFACE_INVALID_RECT);
    }
    SurfaceRect offDst = {8, 8, 12, 10};
    EXPECT_EQ(BltSurface(dst, &offDst, src, nullptr, 0, 0), SURFACE_INVALID_RECT);
    EXPECT_EQ(BltFastSurface(dst, 7, 0, src, nullptr, false), SURFACE_INVALID_RECT);
    EXPECT_EQ(BltFastSurface(dst, 0, -1, src, nullptr, false), SURFACE_INVALID_RECT);
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(dst->pixels[i], 0) << "nothing drawn by a refused blit";
    }
    EXPECT_EQ(BltSurface(nullptr, nullptr, src, nullptr, 0, 0), SURFACE_INVALID_PARAMS);
    FreeSurface(dst);
    FreeSurface(src);
}

TEST(Surface, MirrorStretchKeyAndFill) {
    Surface* src = Ramp();
    SetSurfaceColorKey(src, 2);
    Surface* dst = CreateSurface(8, 4);
    SurfaceRect top = {0, 0, 4, 1};
    EXPECT_EQ(BltSurface(dst, &top, src, &top, BLIT_MIRROR_LR, 0), SURFACE_OK);
    EXPECT_EQ(At(dst, 0, 0), 4);
    EXPECT_EQ(At(dst, 3, 0), 1);
    // Doubled in both directions, keyed: pixel 2 stays out.
    FillSurface(dst, nullptr, 99);
    EXPECT_EQ(BltSurface(dst, nullptr, src, nullptr, BLIT_KEYSRC, 0), SURFACE_OK);
    const uint16_t row0[8] = {1, 1, 99, 99, 3, 3, 4, 4};
    for (int x = 0; x < 8; x++) {
        EXPECT_EQ(At(dst, x, 0), row0[x]) << x;
    }
    EXPECT_EQ(At(dst, 0, 3), 5);
    EXPECT_EQ(At(dst, 7, 2), 8);
    // Shrunk and mirrored: columns 3, 1 of the source.
    SurfaceRect small = {0, 0, 2, 1};
    EXPECT_EQ(BltSurface(dst, &small, src, &top, BLIT_MIRROR_LR, 0), SURFACE_OK);
    EXPECT_EQ(At(dst, 0, 0), 4);
    EXPECT_EQ(At(dst, 1, 0), 2);
    SurfaceRect fill = {6, 3, 8, 4};
    EXPECT_EQ(BltSurface(dst, &fill, nullptr, nullptr, BLIT_COLORFILL, 0x1234), SURFACE_OK);
    EXPECT_EQ(At(dst, 7, 3), 0x1234);
    EXPECT_EQ(At(dst, 5, 3), 7);
    FreeSurface(dst);
    FreeSurface(src);
}

TEST(Surface, BlendSixtyPercentWhiteOverBlackSkipsKey) {
    for (bool is555 : {false, true}) {
        gPixelFormat555 = is555;
        Surface* src = CreateSurface(3, 1);
        Surface* dst = CreateSurface(3, 1);
        uint16_t key = is555 ? 0x7C1F : 0xF81F;
        SetSurfaceColorKey(src, key);
        src->pixels[0] = 0xFFFF;
        src->pixels[1] = key;
        src->pixels[2] = 0xFFFF;
        dst->pixels[1] = 0x0042;
        EXPECT_EQ(BlendSurface(dst, 0, 0, src, nullptr, 60), SURFACE_OK);
        uint16_t expect = is555 ? uint16_t(18 << 10 | 18 << 5 | 18) : uint16_t(18 << 11 | 37 << 5 | 18);
        EXPECT_EQ(dst->pixels[0], expect);
        EXPECT_EQ(dst->pixels[1], 0x0042) << "key pixel left out";
        EXPECT_EQ(dst->pixels[2], expect);
        FillSurface(dst, nullptr, 0);
        EXPECT_EQ(BlendSurface(dst, -2, 0, src, nullptr, 60), SURFACE_OK); // clipped: only column 2 lands
        EXPECT_EQ(dst->pixels[0], expect);
        EXPECT_EQ(dst->pixels[1], 0);
        FreeSurface(src);
        FreeSurface(dst);
    }
    gPixelFormat555 = false;
}

TEST(Surface, LossLastsUntilRestoreAndCreationCanFail) {
    Surface* s = CreateSurface(4, 4);
    Surface* t = CreateSurface(4, 4);
    SimulateSurfaceLoss(s);
    uint16_t* p;
    int pitch;
    EXPECT_EQ(LockSurface(s, &p, &pitch), SURFACE_LOST);
    EXPECT_EQ(BltFastSurface(t, 0, 0, s, nullptr, false), SURFACE_LOST);
    EXPECT_EQ(BltSurface(s, nullptr, nullptr, nullptr, BLIT_COLORFILL, 1), SURFACE_LOST);
    EXPECT_EQ(SwapSurfacePages(s, t), SURFACE_LOST);
    EXPECT_EQ(RestoreSurface(s), SURFACE_OK);
    EXPECT_EQ(BltFastSurface(t, 0, 0, s, nullptr, false), SURFACE_OK);
    FailSurfaceCreateAt(2);
    Surface* first = CreateSurface(2, 2);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(CreateSurface(2, 2), nullptr);
    Surface* third = CreateSurface(2, 2);
    EXPECT_NE(third, nullptr);
    FreeSurface(first);
    FreeSurface(third);
    FreeSurface(s);
    FreeSurface(t);
}
