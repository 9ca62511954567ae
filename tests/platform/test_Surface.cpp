// test_Surface.cpp -- strict, stretched, mirrored and blended blits, loss and creation failures
#include "platform/Surface.h"
#include <gtest/gtest.h>

// The pitch is in bytes and a pixel takes two, so half of it is the step from one row to the next.
// Coordinates are not checked and must lie inside the surface.
static uint16_t At(Surface* s, int x, int y) { return s->pixels[y * (s->pitch / 2) + x]; }

// A 4 x 2 source whose pixels are 1..8 row by row.
static Surface* Ramp() {
    // One running index fills both rows, which relies on rows of four pixels having no padding:
    // row 0 holds 1 to 4 and row 1 holds 5 to 8. The caller frees the surface.
    Surface* s = CreateSurface(4, 2);
    for (int i = 0; i < 8; i++)
        s->pixels[i] = uint16_t(i + 1);
    return s;
}

TEST(Surface, BltRefusesRectanglesOutsideEitherSurface) {
    Surface* dst = CreateSurface(10, 10);
    Surface* src = Ramp();
    // In order: left of the source, one column past its width of 4, no width, and bottom above
    // top. Right and bottom are exclusive, so {2, 0, 2, 2} is empty.
    const SurfaceRect bad[] = {{-1, 0, 3, 2}, {0, 0, 5, 2}, {2, 0, 2, 2}, {0, 1, 4, 0}};
    for (const SurfaceRect& r : bad) {
        EXPECT_EQ(BltSurface(dst, nullptr, src, &r, 0, 0), SURFACE_INVALID_RECT);
        EXPECT_EQ(BltFastSurface(dst, 0, 0, src, &r, false), SURFACE_INVALID_RECT);
    }
    SurfaceRect offDst = {8, 8, 12, 10};
    EXPECT_EQ(BltSurface(dst, &offDst, src, nullptr, 0, 0), SURFACE_INVALID_RECT);
    // Four columns from x = 7 would end at 11, past the width of 10. These two calls refuse a
    // picture that sticks out instead of clipping it.
    EXPECT_EQ(BltFastSurface(dst, 7, 0, src, nullptr, false), SURFACE_INVALID_RECT);
    EXPECT_EQ(BltFastSurface(dst, 0, -1, src, nullptr, false), SURFACE_INVALID_RECT);
    // The 100 pixels are still the zeros of a new surface, so the checks come before anything is
    // drawn.
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(dst->pixels[i], 0) << "nothing drawn by a refused blit";
    }
    EXPECT_EQ(BltSurface(nullptr, nullptr, src, nullptr, 0, 0), SURFACE_INVALID_PARAMS);
    FreeSurface(dst);
    FreeSurface(src);
}

// The source is the 4 x 2 ramp with 2 as its key. The key is honoured only when BLIT_KEYSRC is
// passed, so the mirrored blits draw pixel 2 like the others.
TEST(Surface, MirrorStretchKeyAndFill) {
    Surface* src = Ramp();
    SetSurfaceColorKey(src, 2);
    Surface* dst = CreateSurface(8, 4);
    SurfaceRect top = {0, 0, 4, 1};
    // Row 1 2 3 4 arrives as 4 3 2 1.
    EXPECT_EQ(BltSurface(dst, &top, src, &top, BLIT_MIRROR_LR, 0), SURFACE_OK);
    EXPECT_EQ(At(dst, 0, 0), 4);
    EXPECT_EQ(At(dst, 3, 0), 1);
    // Doubled in both directions, keyed: pixel 2 stays out.
    FillSurface(dst, nullptr, 99);
    // Each source pixel covers a 2 x 2 block, so destination (0,3) shows source (0,1), which is 5,
    // and (7,2) shows source (3,1), which is 8. The fill value 99 shows through where pixel 2 was
    // skipped.
    EXPECT_EQ(BltSurface(dst, nullptr, src, nullptr, BLIT_KEYSRC, 0), SURFACE_OK);
    const uint16_t row0[8] = {1, 1, 99, 99, 3, 3, 4, 4};
    for (int x = 0; x < 8; x++) {
        EXPECT_EQ(At(dst, x, 0), row0[x]) << x;
    }
    EXPECT_EQ(At(dst, 0, 3), 5);
    EXPECT_EQ(At(dst, 7, 2), 8);
    // Shrunk and mirrored: columns 3, 1 of the source.
    SurfaceRect small = {0, 0, 2, 1};
    // Halving the width takes source columns 0 and 2, which the mirror turns into 3 and 1, giving
    // 4 and 2.
    EXPECT_EQ(BltSurface(dst, &small, src, &top, BLIT_MIRROR_LR, 0), SURFACE_OK);
    EXPECT_EQ(At(dst, 0, 0), 4);
    EXPECT_EQ(At(dst, 1, 0), 2);
    SurfaceRect fill = {6, 3, 8, 4};
    // A colour fill needs no source. Column 5 lies just left of the rectangle and must keep the 7
    // of the doubled picture.
    EXPECT_EQ(BltSurface(dst, &fill, nullptr, nullptr, BLIT_COLORFILL, 0x1234), SURFACE_OK);
    EXPECT_EQ(At(dst, 7, 3), 0x1234);
    EXPECT_EQ(At(dst, 5, 3), 7);
    FreeSurface(dst);
    FreeSurface(src);
}

TEST(Surface, BlendSixtyPercentWhiteOverBlackSkipsKey) {
    // Both pixel layouts are run because green has five bits in one and six in the other, which
    // changes the masks and the expected result.
    for (bool is555 : {false, true}) {
        gPixelFormat555 = is555;
        Surface* src = CreateSurface(3, 1);
        Surface* dst = CreateSurface(3, 1);
        // Full red, no green and full blue, written in the layout under test.
        uint16_t key = is555 ? 0x7C1F : 0xF81F;
        SetSurfaceColorKey(src, key);
        src->pixels[0] = 0xFFFF;
        src->pixels[1] = key;
        src->pixels[2] = 0xFFFF;
        dst->pixels[1] = 0x0042;
        EXPECT_EQ(BlendSurface(dst, 0, 0, src, nullptr, 60), SURFACE_OK);
        // Over black, 60 percent of a full five-bit channel is 31 * 60 / 100 = 18, and of a
        // six-bit green 63 * 60 / 100 = 37, both rounded down.
        uint16_t expect = is555 ? uint16_t(18 << 10 | 18 << 5 | 18) : uint16_t(18 << 11 | 37 << 5 | 18);
        EXPECT_EQ(dst->pixels[0], expect);
        EXPECT_EQ(dst->pixels[1], 0x0042) << "key pixel left out";
        EXPECT_EQ(dst->pixels[2], expect);
        FillSurface(dst, nullptr, 0);
        // Source columns 0 and 1 would land at -2 and -1. Unlike the plain blits above, a blend
        // clips and still returns SURFACE_OK.
        EXPECT_EQ(BlendSurface(dst, -2, 0, src, nullptr, 60), SURFACE_OK); // clipped: only column 2 lands
        EXPECT_EQ(dst->pixels[0], expect);
        EXPECT_EQ(dst->pixels[1], 0);
        FreeSurface(src);
        FreeSurface(dst);
    }
    // The layout is a global shared with the other tests, and the loop leaves it true.
    gPixelFormat555 = false;
}

// A lost surface refuses locking, being read, being filled and being swapped, until RestoreSurface
// is called on it. The second half checks that a planned creation failure strikes once.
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
    // Counts creations from here: the first succeeds, the second returns null and the third
    // succeeds again.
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

// A keyed picture of width x height whose pixels follow pattern; key 0xF81F.
static Surface* Picture(int width, int height, uint16_t (*pattern)(int x, int y)) {
    Surface* s = CreateSurface(width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            s->pixels[y * (s->pitch / 2) + x] = pattern(x, y);
    SetSurfaceColorKey(s, 0xF81F);
    return s;
}

// Compares only the visible width of each row, stepping by each surface's own pitch, so padding
// and differing pitches do not matter. The size is taken from a, so b must be at least as large.
static bool SamePixels(const Surface* a, const Surface* b) {
    for (int y = 0; y < a->height; y++)
        for (int x = 0; x < a->width; x++)
            if (a->pixels[y * (a->pitch / 2) + x] != b->pixels[y * (b->pitch / 2) + x])
                return false;
    return true;
}

// The same picture is drawn twice, once without an index and once after IndexSurfaceRuns, and the
// results must match pixel for pixel. The patterns cover rows with no run, one run, many runs and
// runs touching either edge.
TEST(Surface, KeyedBlitsFromRunsDrawWhatPixelByPixelDrew) {
    struct Frame {
        const char* name;
        uint16_t (*pattern)(int x, int y);
    };
    const Frame frames[] = {
        {"all keyed", [](int, int) -> uint16_t { return 0xF81F; }},
        {"none keyed", [](int x, int y) -> uint16_t { return uint16_t(x * 7 + y * 131 + 1); }},
        {"alternating", [](int x, int y) -> uint16_t { return (x + y) & 1 ? 0xF81F : uint16_t(x + 1); }},
        {"runs at both edges", [](int x, int) -> uint16_t { return x < 3 || x > 33 ? uint16_t(100 + x) : 0xF81F; }},
        {"keyed at both edges", [](int x, int) -> uint16_t { return x < 5 || x > 30 ? 0xF81F : uint16_t(200 + x); }},
        {"mixed rows", [](int x, int y) -> uint16_t { return (x * x + 3 * y) % 7 < 3 ? 0xF81F : uint16_t(x * y + 2); }},
    };
    // Corners inside, and cut at each edge of the 48 x 40 destination.
    const int corners[][2] = {{5, 4}, {-10, 3}, {30, 2}, {6, -12}, {8, 25}, {-20, -20}, {40, 35}, {-37, 0}};
    // The whole picture, an inner part whose edges can cut through runs, and the last column
    // alone. At corner -37 the whole picture, 37 wide, lies completely off the left edge, and the
    // blit must still return SURFACE_OK.
    const SurfaceRect parts[] = {{0, 0, 37, 19}, {3, 2, 29, 17}, {36, 0, 37, 19}};
    for (const Frame& f : frames) {
        Surface* plain = Picture(37, 19, f.pattern);
        Surface* indexed = Picture(37, 19, f.pattern);
        ASSERT_TRUE(IndexSurfaceRuns(indexed));
        Surface* want = CreateSurface(48, 40);
        Surface* got = CreateSurface(48, 40);
        for (const auto& c : corners)
            for (const SurfaceRect& r : parts) {
                // Both start from the same background, so a keyed pixel drawn by mistake, or an
                // opaque one left out, shows as a difference.
                FillSurface(want, nullptr, 0x1111);
                FillSurface(got, nullptr, 0x1111);
                EXPECT_EQ(BlitSurface(want, c[0], c[1], plain, &r, true), SURFACE_OK);
                EXPECT_EQ(BlitSurface(got, c[0], c[1], indexed, &r, true), SURFACE_OK);
                EXPECT_TRUE(SamePixels(want, got)) << f.name << " at " << c[0] << "," << c[1] << " part " << r.left;
                // Mirrored needs the destination inside: the part at the corner cut to fit.
                int x = c[0] < 0 ? 0 : c[0], y = c[1] < 0 ? 0 : c[1];
                int w = r.right - r.left, h = r.bottom - r.top;
                // At corner (8, 25) the whole picture is skipped, as 25 + 19 is 44, but the inner
                // part ends exactly at 25 + 15 = 40 and is tested.
                if (x + w > 48 || y + h > 40)
                    continue;
                FillSurface(want, nullptr, 0x2222);
                FillSurface(got, nullptr, 0x2222);
                EXPECT_EQ(BlitSurfaceMirrored(want, x, y, plain, r, true), SURFACE_OK);
                EXPECT_EQ(BlitSurfaceMirrored(got, x, y, indexed, r, true), SURFACE_OK);
                EXPECT_TRUE(SamePixels(want, got)) << f.name << " mirrored at " << x << "," << y << " part " << r.left;
            }
        FreeSurface(plain);
        FreeSurface(indexed);
        FreeSurface(want);
        FreeSurface(got);
    }
}

// Rows are copied in pieces by their width: every width up to past the widest piece, at an odd
// corner, must copy exactly its pixels and leave both neighbours of the row.
TEST(Surface, PlainBlitsOfEveryRowWidthCopyJustThatRow) {
    // The values run from 1 to 4094, so none equals the 0 background, and neighbours differ, so a
    // copy shifted by one pixel is caught.
    Surface* src = Picture(300, 3, [](int x, int y) -> uint16_t { return uint16_t(x * 7 + y * 1000 + 1); });
    Surface* dst = CreateSurface(320, 5);
    for (int w = 1; w <= 300; w++) {
        FillSurface(dst, nullptr, 0);
        // Starting at source row 1 checks the row offset too: source rows 1 and 2 land on
        // destination rows 2 and 3, hence the y - 1 below.
        SurfaceRect r = {0, 1, w, 3};
        ASSERT_EQ(BlitSurface(dst, 9, 2, src, &r, false), SURFACE_OK);
        for (int y = 0; y < 5; y++)
            for (int x = 0; x < 320; x++) {
                bool inside = x >= 9 && x < 9 + w && y >= 2 && y < 4;
                // A fatal assertion stops at the first wrong pixel, where a plain expectation
                // could report thousands.
                ASSERT_EQ(At(dst, x, y), inside ? At(src, x - 9, y - 1) : 0)
                    << "width " << w << " at " << x << "," << y;
            }
    }
    FreeSurface(src);
    FreeSurface(dst);
}

// The runs record which pixels a keyed blit draws, so they go stale as soon as a pixel is written.
// Locking and filling must therefore both drop them and give the surface a new stamp.
TEST(Surface, WritesRenewTheStampAndDropTheRuns) {
    Surface* pic = Picture(4, 1, [](int x, int) -> uint16_t { return x == 1 ? 0xF81F : uint16_t(x + 1); });
    Surface* dst = CreateSurface(4, 1);
    EXPECT_FALSE(IndexSurfaceRuns(dst)) << "no key";
    ASSERT_TRUE(IndexSurfaceRuns(pic));
    uint64_t before = pic->stamp;
    uint16_t* p;
    int pitch;
    ASSERT_EQ(LockSurface(pic, &p, &pitch), SURFACE_OK);
    p[1] = 9; // the key pixel becomes a colour: the runs must not hide it
    UnlockSurface(pic);
    EXPECT_NE(pic->stamp, before);
    EXPECT_EQ(pic->runs, nullptr);
    // Stale runs would still skip column 1, leaving the 0 of the new destination instead of 9.
    EXPECT_EQ(BlitSurface(dst, 0, 0, pic, nullptr, true), SURFACE_OK);
    EXPECT_EQ(dst->pixels[1], 9);
    // Indexed again so that the fill has runs to drop.
    ASSERT_TRUE(IndexSurfaceRuns(pic));
    // Taken after the first blit into dst, so the change checked at the end can come only from the
    // second one.
    uint64_t dstStamp = dst->stamp;
    FillSurface(pic, nullptr, 5);
    EXPECT_EQ(pic->runs, nullptr);
    EXPECT_EQ(dst->stamp, dstStamp) << "a surface only read keeps its stamp";
    EXPECT_EQ(BlitSurface(dst, 0, 0, pic, nullptr, true), SURFACE_OK);
    EXPECT_EQ(dst->pixels[1], 5);
    EXPECT_NE(dst->stamp, dstStamp);
    FreeSurface(pic);
    FreeSurface(dst);
}

// The opaque core: the largest rectangle of non-key pixels where no row has two runs, and none
// where one has, where all is key, or once the picture is written.
TEST(Surface, TheOpaqueCoreIsTheLargestRectangleOfPixelsAKeyedBlitWrites) {
    struct Case {
        const char* name;
        uint16_t (*pattern)(int x, int y);
        bool found;
        SurfaceRect core;
    };
    // A constant known at compile time, so the lambdas below can use it without a capture and
    // still convert to plain function pointers.
    const uint16_t K = 0xF81F;
    const Case cases[] = {
        {"a block in a keyed rim",
         [](int x, int y) -> uint16_t { return x < 2 || x > 7 || y < 1 || y > 4 ? K : 1; },
         true,
         {2, 1, 8, 5}},
        {"a staircase: of the rectangles of 20 pixels, the first from the top",
         [](int x, int y) -> uint16_t { return x < 9 - y ? K : 1; },
         true,
         {6, 3, 10, 8}},
        {"all opaque", [](int, int) -> uint16_t { return 3; }, true, {0, 0, 10, 8}},
        {"a row with two runs", [](int x, int y) -> uint16_t { return y == 3 && x == 5 ? K : 1; }, false, {}},
        {"all key", [](int, int) -> uint16_t { return K; }, false, {}},
    };
    // In the staircase, row y is opaque from column 9 - y on. A rectangle from row t to the bottom
    // is t + 1 wide and 8 - t high, so t = 3 gives 4 * 5 and t = 4 gives 5 * 4, both 20. The upper
    // one wins: columns 6 to 9, rows 3 to 7.
    for (const Case& c : cases) {
        Surface* s = Picture(10, 8, c.pattern);
        SurfaceRect core = {};
        // The core comes from the run index, so there is none before IndexSurfaceRuns.
        EXPECT_FALSE(SurfaceOpaqueCore(s, &core)) << c.name << ": not indexed";
        ASSERT_TRUE(IndexSurfaceRuns(s)) << c.name;
        ASSERT_EQ(SurfaceOpaqueCore(s, &core), c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(core.left, c.core.left) << c.name;
            EXPECT_EQ(core.top, c.core.top) << c.name;
            EXPECT_EQ(core.right, c.core.right) << c.name;
            EXPECT_EQ(core.bottom, c.core.bottom) << c.name;
            // The fill drops the index and the core with it, so an old rectangle cannot be used
            // for the new pixels.
            FillSurface(s, nullptr, K);
            EXPECT_FALSE(SurfaceOpaqueCore(s, &core)) << c.name << ": dropped by a write";
        }
        FreeSurface(s);
    }
}

// The rows a surface counts as written, and the copy that leaves alone the rows shown already.
TEST(Surface, TheChangedRowsCopyWritesAndCountsOnlyTheRowsThatDiffer) {
    Surface* src = Picture(6, 6, [](int x, int y) -> uint16_t { return uint16_t(10 * y + x); });
    Surface* dst = CreateSurface(8, 8);
    EXPECT_EQ(dst->writtenTop, 0);
    EXPECT_EQ(dst->writtenBottom, 8) << "a new surface matches nothing";
    ASSERT_EQ(BlitSurface(dst, 1, 1, src, nullptr, false), SURFACE_OK);
    // An empty range marks all rows as already shown, so whatever is counted afterwards comes from
    // the calls under test.
    SetWrittenRows(dst, 0, 0);
    uint64_t stamp = dst->stamp;
    ASSERT_EQ(BlitSurfaceChangedRows(dst, 1, 1, src, nullptr), SURFACE_OK);
    EXPECT_EQ(dst->stamp, stamp) << "nothing differed";
    EXPECT_GE(dst->writtenTop, dst->writtenBottom);
    // Written straight into the pixels, so the source's stamp does not change and the copy has to
    // find these rows by comparing.
    src->pixels[2 * (src->pitch / 2) + 3] = 99; // rows 2 and 4 of the source change
    src->pixels[4 * (src->pitch / 2) + 0] = 98;
    ASSERT_EQ(BlitSurfaceChangedRows(dst, 1, 1, src, nullptr), SURFACE_OK);
    EXPECT_NE(dst->stamp, stamp);
    EXPECT_EQ(At(dst, 4, 3), 99);
    EXPECT_EQ(At(dst, 1, 5), 98);
    // Drawn at (1,1), source rows 2 and 4 land on rows 3 and 5. The count is one range with an
    // exclusive end, 3 to 6, so the unchanged row 4 between them falls inside it.
    EXPECT_EQ(dst->writtenTop, 3);
    EXPECT_EQ(dst->writtenBottom, 6);
    SetWrittenRows(dst, 0, 0);
    SurfaceRect band = {0, 6, 8, 7};
    ASSERT_EQ(FillSurface(dst, &band, 7), SURFACE_OK);
    EXPECT_EQ(dst->writtenTop, 6);
    EXPECT_EQ(dst->writtenBottom, 7) << "a fill counts its own rows";
    // Source rows 4 and 5 land on rows 0 and 1. The range grows up from 6 to 0, not to -4.
    ASSERT_EQ(BlitSurface(dst, 0, -4, src, nullptr, false), SURFACE_OK);
    EXPECT_EQ(dst->writtenTop, 0) << "clipped rows are not counted";
    // A surface cannot be its own source here.
    EXPECT_EQ(BlitSurfaceChangedRows(dst, 0, 0, dst, nullptr), SURFACE_INVALID_PARAMS);
    FreeSurface(src);
    FreeSurface(dst);
}
