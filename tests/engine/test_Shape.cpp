// .s16 round trips through the writer, refusal of damaged sets, clipped and blended drawing, the name table.
#include "engine/Archive.h"
#include "engine/Shape.h"
#include "platform/Bytes.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// Builds shape sets in memory, loads them back and compares frames, drawn pixels and table
// positions with values worked out by hand. Images come from Encode, which runs the real writer,
// or from RunFrame and PutU32, which place header words directly to make streams the writer would
// not. InitShapeLibrary sets the display format and colour key that loading uses, so it has to run
// before LoadShapeSet. The drawing fixture adds a screen with a smaller target window, the name
// tests work on the global name table and gUnitShapes, and the last tests load through an archive.
// Buffers from the encoder and the packer belong to the caller and go back through TrackedFree.
static std::vector<uint8_t> Encode(const std::vector<ShapeImage>& frames) {
    size_t size = 0;
    uint8_t* image = EncodeShapeSet(frames.data(), int(frames.size()), &size);
    EXPECT_NE(image, nullptr);
    std::vector<uint8_t> out(image, image + size);
    TrackedFree(image);
    return out;
}

// The pitch is in bytes and the pixels are 16 bits wide, so half of it is the step from row to
// row. Nothing is range-checked: frame, x and y have to lie inside the loaded set.
static uint16_t Pixel(const ShapeSet& s, int frame, int x, int y) {
    const Surface* sf = s.frames[frame].surface;
    return sf->pixels[y * (sf->pitch / 2) + x];
}

// Overwrites four bytes in place and does not grow the vector, so at + 4 must not pass its end.
static void PutU32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    ByteWriter w = MakeWriter(v.data() + at, 4);
    WriteU32(w, x);
}

struct ShapeTest : ::testing::Test {
    // Starts zeroed, so that TearDown can free it even when no load succeeded.
    ShapeSet set = {};
    void SetUp() override { InitShapeLibrary(false, 0xF81F); }
    void TearDown() override {
        FreeShapeSet(&set);
        // The format flag is global; a test that chose 5-5-5 would otherwise change the ones after
        // it.
        gPixelFormat555 = false;
    }
};

TEST_F(ShapeTest, RoundTripKeepsPlacementAndPixels) {
    uint16_t a[6] = {1, 2, 3, 0xF81F, 0xF81F, 0xF81F};
    std::vector<uint16_t> b(300 * 2, 0x07E0); // long runs are split at 255
    // Index 599 is row 1, column 299, the last pixel. Its own value shows that splitting the long
    // run neither lost nor added a pixel.
    b[599] = 5;
    for (bool rle : {false, true}) {
        // The six numbers are width, height, x, y, full width and full height: frame 0 is 3 x 2,
        // placed at (4,5) in a picture of 20 x 30. Both storage forms have to load to the same
        // result.
        std::vector<uint8_t> image = Encode({{3, 2, 4, 5, 20, 30, a, rle}, {300, 2, 0, 0, 300, 2, b.data(), rle}});
        ASSERT_TRUE(LoadShapeSet(image.data(), image.size(), &set));
        ASSERT_EQ(set.count, 2u);
        const ShapeFrame& f = set.frames[0];
        EXPECT_EQ(f.width, 3);
        EXPECT_EQ(f.height, 2);
        EXPECT_EQ(f.x, 4);
        EXPECT_EQ(f.y, 5);
        EXPECT_EQ(f.fullWidth, 20);
        EXPECT_EQ(f.fullHeight, 30);
        EXPECT_EQ(Pixel(set, 0, 2, 0), 3);
        EXPECT_EQ(Pixel(set, 0, 0, 1), 0xF81F);
        EXPECT_EQ(Pixel(set, 1, 298, 1), 0x07E0);
        EXPECT_EQ(Pixel(set, 1, 299, 1), 5);
        EXPECT_TRUE(f.surface->hasColorKey);
        int w, h;
        EXPECT_TRUE(GetShapeSize(&set, 1, &w, &h));
        EXPECT_EQ(w, 300);
        // With two frames loaded, 2 is the first index past the end.
        EXPECT_FALSE(GetShapeSize(&set, 2, &w, &h));
        EXPECT_FALSE(GetShapeSize(&set, -1, &w, &h));
    }
}

// One run-length frame of 2 x 2 from hand-made runs.
static std::vector<uint8_t> RunFrame(const std::vector<uint8_t>& runs) {
    // The layout is a 4-byte frame count, a 40-byte frame header and the runs from offset 44.
    // Within the header, width is at 0, height at 4, the data size at 28 and the run-length mark
    // at 32; the rest, the placement included, stays 0.
    std::vector<uint8_t> v(4 + 40 + runs.size(), 0);
    PutU32(v, 0, 1);
    PutU32(v, 4, 2);
    PutU32(v, 8, 2);
    PutU32(v, 4 + 28, uint32_t(runs.size()));
    PutU32(v, 4 + 32, 1);
    std::copy(runs.begin(), runs.end(), v.begin() + 44);
    return v;
}

TEST_F(ShapeTest, RunsAreCutAtTheFrameAndShortRunsLeaveBlack) {
    // A run is a count byte and a 16-bit pixel, low byte first, so 9, 0x34, 0x12 asks for nine
    // pixels of 0x1234. In the third case the first run has count 0 and is stepped over, then 2,
    // 7, 0 writes two sevens. In the fourth, two bytes are left after the first run, one short of
    // another.
    struct Case {
        std::vector<uint8_t> runs;
        uint16_t expect[4];
    } cases[] = {
        {{9, 0x34, 0x12}, {0x1234, 0x1234, 0x1234, 0x1234}}, // covers more than 4 pixels
        {{1, 7, 0}, {7, 0, 0, 0}},                           // covers fewer
        {{0, 9, 9, 2, 7, 0}, {7, 7, 0, 0}},                  // a zero run writes nothing
        {{3, 7, 0, 1, 8}, {7, 7, 7, 0}},                     // a partial run is ignored
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image = RunFrame(c.runs);
        ASSERT_TRUE(LoadShapeSet(image.data(), image.size(), &set));
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(Pixel(set, 0, i % 2, i / 2), c.expect[i]) << "pixel " << i;
        }
    }
}

TEST_F(ShapeTest, DamagedSetsAreRefusedAndTheOldSetKept) {
    uint16_t px[4] = {1, 2, 3, 4};
    // One plain 2 x 2 frame: 4 bytes of count, 40 of header and 8 of pixels. The cases below
    // damage copies of it.
    const std::vector<uint8_t> good = Encode({{2, 2, 0, 0, 2, 2, px, false}});
    ASSERT_TRUE(LoadShapeSet(good.data(), good.size(), &set));
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
    };
    std::vector<Case> cases;
    // Works on a fresh copy each time, so every case carries one fault and the faults do not add
    // up.
    auto with = [&](const char* what, auto change) {
        std::vector<uint8_t> v = good;
        change(v);
        cases.push_back({what, v});
    };
    with("truncated count", [](auto& v) { v.resize(3); });
    with("truncated header", [](auto& v) { v.resize(30); });
    with("no frames", [](auto& v) { PutU32(v, 0, 0); });
    with("1001 frames", [](auto& v) { PutU32(v, 0, 1001); });
    with("count past the end", [](auto& v) { PutU32(v, 0, 2); });
    with("data past the end", [](auto& v) { PutU32(v, 4 + 28, 9); });
    // The frame needs 2 x 2 pixels of 2 bytes, so 8; the case above claims 9, more than the file
    // has, and this one 6, too few.
    with("data shorter than the frame", [](auto& v) { PutU32(v, 4 + 28, 6); });
    with("zero width", [](auto& v) { PutU32(v, 4, 0); });
    with("huge frame", [](auto& v) { PutU32(v, 4, 100000); });
    // With the top bit set, the value turns negative when it is read as a signed 32-bit number.
    with("huge placement", [](auto& v) { PutU32(v, 4 + 8, 0x80000000u); });
    with("pixel data cut", [](auto& v) { v.pop_back(); });
    std::vector<uint8_t> runs = RunFrame({4, 1, 0});
    PutU32(runs, 4 + 28, 6); // the run stream says more bytes than the file has
    cases.push_back({"run stream past the end", runs});
    for (const Case& c : cases) {
        EXPECT_FALSE(LoadShapeSet(c.image.data(), c.image.size(), &set)) << c.what;
        // Asserted, not just expected, because the next line reads frame 0. The pixel check shows
        // that a refused load left the old surface in place, not only the count.
        ASSERT_EQ(set.count, 1u) << c.what;
        EXPECT_EQ(Pixel(set, 0, 1, 1), 4) << c.what;
    }
    EXPECT_FALSE(LoadShapeFile("/nonexistent/x.s16", &set));
    EXPECT_EQ(set.count, 1u);
}

TEST_F(ShapeTest, FiveFiveFiveDisplayConvertsOnLoad) {
    // Replaces the 5-6-5 set-up of the fixture. 0x7C1F is the same full red and blue as 0xF81F,
    // written in 5-5-5.
    InitShapeLibrary(true, 0x7C1F);
    // White shrinks from 0xFFFF to 0x7FFF, as green loses its lowest bit and red moves down by
    // one.
    uint16_t px[2] = {0xF81F, 0xFFFF};
    for (bool rle : {false, true}) {
        std::vector<uint8_t> image = Encode({{2, 1, 0, 0, 2, 1, px, rle}});
        ASSERT_TRUE(LoadShapeSet(image.data(), image.size(), &set));
        EXPECT_EQ(Pixel(set, 0, 0, 0), 0x7C1F); // the key stays the key
        EXPECT_EQ(Pixel(set, 0, 1, 0), 0x7FFF);
        EXPECT_EQ(set.frames[0].surface->colorKey, 0x7C1F);
    }
}

// Draws on a 100 x 80 screen filled with 1, a value the frame does not contain, so a pixel that
// differs from 1 was drawn.
struct ShapeDrawTest : ShapeTest {
    Surface* screen = nullptr;
    DrawTarget target = {};
    void SetUp() override {
        ShapeTest::SetUp();
        screen = CreateSurface(100, 80);
        FillSurface(screen, nullptr, 0x0001);
        // Left, top, right and bottom, with the last two inclusive: 59 - 10 + 1 = 50 columns and
        // 49 - 10 + 1 = 40 rows.
        target = {10, 10, 59, 49, screen}; // 50 x 40 window
        // 30 x 20 frame: pixel value = 100 + column, key in row 0 column 0.
        std::vector<uint16_t> px(30 * 20);
        for (int i = 0; i < 600; i++)
            px[i] = uint16_t(100 + i % 30);
        px[0] = 0xF81F;
        std::vector<uint8_t> image = Encode({{30, 20, 0, 0, 30, 20, px.data(), true}});
        ASSERT_TRUE(LoadShapeSet(image.data(), image.size(), &set));
    }
    void TearDown() override {
        FreeSurface(screen);
        ShapeTest::TearDown();
    }
    // Steps by the width of 100 and not by the pitch, so it counts on rows without padding, as
    // does the count over 8000 pixels below.
    uint16_t At(int x, int y) { return screen->pixels[y * 100 + x]; }
    int Drawn() {
        return int(std::count_if(screen->pixels, screen->pixels + 8000, [](uint16_t p) { return p != 1; }));
    }
};

TEST_F(ShapeDrawTest, ClipsAtEachEdgeOfTheTarget) {
    // Positions are relative to the target's corner. "left" at x = -10 loses ten columns, so
    // screen (10,10) shows column 10, value 110, and 20 x 20 pixels remain. "right" at x = 40
    // keeps 50 - 40 = 10 columns. The right and bottom cases probe the second row, since the first
    // pixel of the frame is the key, and -1 skips the probe. Flags of 0 copy the key pixel too,
    // hence the full 600 inside.
    struct Case {
        const char* what;
        int x, y;
        bool drawn;
        int firstX, firstY, firstPixel, count;
    } cases[] = {
        {"inside", 5, 5, true, 15, 15, -1, 600},       {"left", -10, 0, true, 10, 10, 110, 20 * 20},
        {"right", 40, 0, true, 50, 11, 100, 10 * 20},  {"top", 0, -15, true, 10, 10, 100, 30 * 5},
        {"bottom", 0, 30, true, 10, 41, 100, 30 * 10}, {"wholly left", -30, 0, false, 0, 0, 0, 0},
        {"wholly right", 50, 0, false, 0, 0, 0, 0},    {"wholly below", 0, 40, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FillSurface(screen, nullptr, 0x0001);
        EXPECT_EQ(DrawShapeClipped(&target, &set, 0, c.x, c.y, 0), c.drawn) << c.what;
        EXPECT_EQ(Drawn(), c.count) << c.what;
        if (c.firstPixel >= 0 && c.drawn) {
            EXPECT_EQ(At(c.firstX, c.firstY), c.firstPixel) << c.what;
        }
        // Nothing outside the target.
        for (int y = 0; y < 80; y++)
            for (int x = 0; x < 100; x++)
                if (x < 10 || x > 59 || y < 10 || y > 49) {
                    ASSERT_EQ(At(x, y), 1) << c.what << " at " << x << "," << y;
                }
    }
}

TEST_F(ShapeDrawTest, ColourKeyAndMirror) {
    // The keyed draw has to come first: it is checked against the untouched background, which the
    // plain draw after it overwrites.
    EXPECT_TRUE(DrawShapeClipped(&target, &set, 0, 0, 0, SHAPE_BLIT_KEYED));
    EXPECT_EQ(At(10, 10), 1); // key pixel left out
    EXPECT_EQ(At(11, 10), 101);
    EXPECT_TRUE(DrawShapeClipped(&target, &set, 0, 0, 0, 0));
    EXPECT_EQ(At(10, 10), 0xF81F);
    // Mirrored, the left edge shows the last column, 100 + 29 = 129, and the right edge column 0.
    // Row 11 is probed because the key pixel is in row 10.
    EXPECT_TRUE(DrawShapeClipped(&target, &set, 0, 0, 0, SHAPE_BLIT_KEYED | SHAPE_BLIT_MIRROR));
    EXPECT_EQ(At(10, 11), 129);
    EXPECT_EQ(At(39, 11), 100);
    // Cut by the target's left or right edge, a mirrored frame shows the columns it shows uncut.
    for (int x : {-10, 35}) {
        FillSurface(screen, nullptr, 0x0001);
        EXPECT_TRUE(DrawShapeClipped(&target, &set, 0, x, 0, SHAPE_BLIT_MIRROR));
        for (int c = 0; c < 30; c++)
            if (x + c >= 0 && x + c < 50) {
                ASSERT_EQ(At(10 + x + c, 11), 129 - c) << "drawn at " << x << ", column " << c;
            }
    }
    // Missing frame, target without surface.
    EXPECT_FALSE(DrawShapeClipped(&target, &set, 1, 0, 0, 0));
    DrawTarget none = {0, 0, 9, 9, nullptr};
    EXPECT_FALSE(DrawShapeClipped(&none, &set, 0, 0, 0, 0));
}

TEST_F(ShapeDrawTest, TranslucentBlendPerChannel) {
    // The last argument of the call is the frame's share in percent, and each channel is rounded
    // down. White at 60 over black gives 31 x 0.6 = 18 and 63 x 0.6 = 37; black over white leaves
    // 31 x 0.4 = 12 and 63 x 0.4 = 25. In 5-5-5 green has 31 steps like the others.
    struct Case {
        bool is555;
        uint16_t key, frame, under, expect;
    } cases[] = {
        {false, 0xF81F, 0xFFFF, 0x0000, uint16_t(18 << 11 | 37 << 5 | 18)},
        {true, 0x7C1F, 0xFFFF, 0x0000, uint16_t(18 << 10 | 18 << 5 | 18)}, // file pixels stay 5-6-5
        {false, 0xF81F, 0x0000, 0xFFFF, uint16_t(12 << 11 | 25 << 5 | 12)},
    };
    for (const Case& c : cases) {
        // Has to precede the load, which converts the pixels to the display format chosen here.
        InitShapeLibrary(c.is555, c.key);
        uint16_t px[2] = {SHAPE_FILE_KEY, c.frame};
        std::vector<uint8_t> image = Encode({{2, 1, 0, 0, 2, 1, px, false}});
        ASSERT_TRUE(LoadShapeSet(image.data(), image.size(), &set));
        FillSurface(screen, nullptr, c.under);
        // At x = -1 frame column 1 lands on the target's first pixel and the next one is past the
        // frame. The second draw, at 0, moves the same pixel one to the right.
        EXPECT_TRUE(DrawShapeTranslucent(&target, &set, 0, -1, 0, 60)); // the key pixel is cut off
        EXPECT_EQ(At(10, 10), c.expect);
        EXPECT_EQ(At(11, 10), c.under);
        FillSurface(screen, nullptr, c.under);
        EXPECT_TRUE(DrawShapeTranslucent(&target, &set, 0, 0, 0, 60));
        EXPECT_EQ(At(10, 10), c.under); // the key pixel is not blended
        EXPECT_EQ(At(11, 10), c.expect);
    }
    // More than 100 percent is refused.
    EXPECT_FALSE(DrawShapeTranslucent(&target, &set, 0, 0, 0, 101));
}

TEST_F(ShapeDrawTest, FillRectTakesRightAndBottomAsExclusive) {
    // Here 5 - 2 = 3 columns and 4 - 3 = 1 row are filled, so 3 pixels. As the target of a shape
    // the same numbers would span 4 x 2.
    DrawTarget r = {2, 3, 5, 4, screen};
    EXPECT_TRUE(FillSurfaceRect(&r, 7));
    EXPECT_EQ(Drawn(), 3);
    r.surface = nullptr;
    EXPECT_FALSE(FillSurfaceRect(&r, 7));
}

// The name table and gUnitShapes are global and share their index: the set at a position belongs
// to the name at that position. Both are emptied after each test.
struct NameTest : ::testing::Test {
    void SetUp() override { ClearShapeNames(); }
    void TearDown() override {
        for (ShapeSet& s : gUnitShapes)
            FreeShapeSet(&s);
        ClearShapeNames();
    }
};

TEST_F(NameTest, FindMatchesLowerBoundWithoutRegardToCase) {
    int at = -1;
    EXPECT_FALSE(FindShapeName("abc", &at));
    // On a miss the position is where the name would be inserted, 0 in an empty table.
    EXPECT_EQ(at, 0);
    // Added out of order, since inserting has to keep the table sorted for the search.
    const char* names[] = {"Pz4", "a_x", "t34", "ab", "M1", "pz4", "zz", "A"};
    for (const char* n : names)
        AddShapeName(n);
    EXPECT_EQ(gShapeNameCount, 7); // "pz4" is "Pz4"
    EXPECT_TRUE(FindShapeName("PZ4", &at));
    EXPECT_STREQ(gShapeNames[at], "Pz4");
    for (const char* probe : {"0", "A", "aa", "a_", "b", "pz", "zzz", "~"}) {
        auto less = [](const char* e, const char* p) { return CompareArchiveNames(e, p) < 0; };
        // The standard lower_bound with the same comparison is the reference, so hits, gaps and
        // the place past the last name, as for "zzz", are all held to one rule.
        int expect = int(std::lower_bound(&gShapeNames[0], &gShapeNames[gShapeNameCount], probe,
                                          [&](const char* e, const char* p) { return less(e, p); }) -
                         &gShapeNames[0]);
        FindShapeName(probe, &at);
        EXPECT_EQ(at, expect) << probe;
    }
    EXPECT_FALSE(FindShapeName("", &at));
    AddShapeName("elevenchars"); // longer than a slot
    EXPECT_FALSE(FindShapeName("elevenchars", &at));
}

TEST_F(NameTest, FallbacksAreAlwaysCollectedAndResolvedByClass) {
    // 999 marks an index nobody has written yet, which tells "left alone" from a valid position.
    uint16_t tank = 999, ship = 999, air = 999, odd = 999, known = 999;
    // Each reference has a name, a class number and the address that receives the index, so these
    // variables have to outlive the resolving.
    ShapeRef refs[] = {
        {"tank1", 12, &tank}, {"ship1", 13, &ship}, {"plane", 1, &air}, {"hole", 5, &odd}, {"known", 3, &known}};
    CollectShapeNames(refs, 5);
    EXPECT_EQ(gShapeNameCount, 5 + 6);
    uint16_t px[1] = {1};
    std::vector<uint8_t> image = Encode({{1, 1, 0, 0, 1, 1, px, false}});
    int at;
    // Loading waits until all names are collected, because a later insert could move a name to
    // another index. Of the five references only "known" gets a set of its own.
    for (const char* n : {"ac23us", "TBD", "I30", "known", "bridg"}) {
        ASSERT_TRUE(FindShapeName(n, &at));
        ASSERT_TRUE(LoadShapeSet(image.data(), image.size(), &gUnitShapes[at]));
    }
    // A reference whose own set is empty takes the fallback of its class: 12 gives "ac23us", 13
    // gives "TBD" and 1 gives "I30". "known" keeps its own index.
    ResolveShapeIndices(refs, 5);
    auto index = [](const char* n) {
        int i;
        FindShapeName(n, &i);
        return i;
    };
    EXPECT_EQ(tank, index("ac23us"));
    EXPECT_EQ(ship, index("TBD"));
    EXPECT_EQ(air, index("I30"));
    EXPECT_EQ(known, index("known"));
    EXPECT_EQ(gDefaultShape, index("TBD"));
    EXPECT_EQ(gBridgeShape, index("bridg"));
    // Class 5 falls back to "TBD"; an empty fallback leaves the index alone.
    EXPECT_EQ(odd, index("TBD"));
    // A freed set counts as not loaded. refs + 3 passes the "hole" entry alone, and with its
    // fallback gone too there is nothing to point at, so 999 stays.
    FreeShapeSet(&gUnitShapes[index("TBD")]);
    odd = 999;
    ResolveShapeIndices(refs + 3, 1);
    EXPECT_EQ(odd, 999);
    EXPECT_STREQ(FallbackShapeName(11), "GP20");
    EXPECT_STREQ(FallbackShapeName(18), "TBD");
    EXPECT_STREQ(FallbackShapeName(21), "VOR20");
}

TEST(ShapeArchive, LoadsFromTheArchive) {
    InitShapeLibrary(false, 0xF81F);
    uint16_t px[1] = {42};
    size_t setSize = 0, size = 0;
    ShapeImage frame = {1, 1, 0, 0, 1, 1, px, true};
    uint8_t* s16 = EncodeShapeSet(&frame, 1, &setSize);
    ASSERT_NE(s16, nullptr);
    // Three bytes are too few even for the 4-byte frame count.
    static const uint8_t junk[3] = {1, 0, 0};
    ArchiveInput files[] = {{"hex.s16", s16, setSize}, {"bad.s16", junk, 3}};
    uint8_t* image = PackArchive(files, 2, &size);
    // The process id keeps test runs at the same time from sharing a file.
    std::string path = testing::TempDir() + "shape-archive-" + std::to_string(getpid()) + ".dat";
    ASSERT_TRUE(WriteWholeFile(path.c_str(), image, size));
    TrackedFree(image);
    // The packer's input list points at this buffer, so it may be freed only after PackArchive.
    TrackedFree(s16);
    ASSERT_TRUE(OpenArchive(path.c_str(), ARCHIVE_GAME_HANDLES));
    ShapeSet set = {};
    // The archive holds "hex.s16": the lookup ignores case. The two failed loads that follow leave
    // this set as it is.
    EXPECT_TRUE(LoadShapeFromArchive("HEX.s16", &set));
    EXPECT_EQ(set.frames[0].surface->pixels[0], 42);
    EXPECT_FALSE(LoadShapeFromArchive("bad.s16", &set));
    EXPECT_FALSE(LoadShapeFromArchive("none.s16", &set));
    EXPECT_EQ(set.count, 1u);
    FreeShapeSet(&set);
    CloseArchive();
    remove(path.c_str());
}

// The built demo archive holds every interface set start-up loads, with enough frames for each role.
TEST(DemoArt, ArchiveHoldsTheStartUpSets) {
    InitShapeLibrary(false, 0xF81F);
    ASSERT_TRUE(OpenArchive(VORDANE_BUILD_DIR "/game/zr2vor.dat", ARCHIVE_GAME_HANDLES));
    const struct {
        const char* name;
        uint32_t frames;
    } sets[] = {
        {"buttons.s16", 222}, {"starb.s16", 2},     {"mouse.s16", 36},    {"fire.s16", 343},    {"explode.s16", 13},
        {"hex.s16", 1},       {"olduInfo.s16", 17}, {"purchase.s16", 25}, {"flagsb.s16", 120},  {"brief.s16", 10},
        {"DOSSZR1.s16", 3},   {"oldneqp.s16", 2},   {"career.s16", 1},    {"loadsave.s16", 21}, {"dialog.s16", 20},
        {"oldescen.s16", 74}, {"tz_scen.s16", 115}, {"infoicon.s16", 80}, {"mainbar.s16", 4},   {"audio.s16", 2},
        {"airset.s16", 19},   {"gamefunc.s16", 4},  {"airslct.s16", 27},  {"inspunit.s16", 26}, {"deploy.s16", 1},
        {"vicflags.s16", 3},  {"leaders.s16", 6},   {"strngm.s16", 264},  {"edplshdn.s16", 6},  {"scendesc.s16", 3},
        {"TBD.s16", 9},       {"I30.s16", 9},       {"GP20.s16", 9},      {"ac23us.s16", 9},    {"VOR20.s16", 9},
        {"bridg.s16", 1},     {"tank1.s16", 9}};
    // One set takes the loads in turn, each replacing the one before, so a single free at the end
    // is enough.
    ShapeSet set = {};
    for (const auto& s : sets) {
        ASSERT_TRUE(LoadShapeFromArchive(s.name, &set)) << s.name;
        EXPECT_GE(set.count, s.frames) << s.name;
    }
    ASSERT_TRUE(LoadShapeFromArchive("starb.s16", &set));
    // Both frames have to cover the whole 800 x 600 screen.
    for (int f = 0; f < 2; f++) {
        EXPECT_EQ(set.frames[f].width, 800);
        EXPECT_EQ(set.frames[f].height, 600);
    }
    ASSERT_TRUE(LoadShapeFromArchive("tank1.s16", &set));
    EXPECT_GE(set.frames[0].width, 80);
    EXPECT_GE(set.frames[0].height, 60);
    // Strength marks carry their place inside a hex-sized picture.
    ASSERT_TRUE(LoadShapeFromArchive("strngm.s16", &set));
    EXPECT_EQ(set.frames[5].fullWidth, 60);
    EXPECT_GT(set.frames[5].y, 0);
    CloseArchive();
    // The map picture is a file of its own, so it loads with the archive already closed.
    ASSERT_TRUE(LoadShapeFile(VORDANE_BUILD_DIR "/game/map/map0111.s16", &set));
    EXPECT_EQ(set.frames[0].width, 640);
    EXPECT_EQ(set.frames[0].height, 480);
    FreeShapeSet(&set);
}
