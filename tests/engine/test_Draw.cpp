// test_Draw.cpp -- flip-chain semantics, dirty rectangles, screen blits, the frame draw and surface loss
#include "tests/HeadlessGame.h"
#include "engine/Draw.h"
#include "engine/Seams.h"
#include "engine/Modes.h"
#include "engine/MainLoop.h"
#include "world/State.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include <gtest/gtest.h>
#include <vector>

// Checks the page flip, the dirty rectangle table, clipped blits, the frame draw and recovery from
// lost surfaces by reading pixels back. The tests paint the hidden page through gBackBuffer, flip
// or present it, and then compare the two pages or the screen as the platform reports it.
// Surfaces, draw targets and the dirty table are set up afresh for each test, while the mode table
// and the seams are globals that the fixture resets. gRestores counts how often the restore seam
// ran.
static int gRestores = 0;
static void CountRestore() { gRestores++; }

class DrawTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InitHeadlessPlatform()); }
    // The order matters: the draw targets need existing surfaces, and InitDrawTargets returns
    // false without them. The virtual clock comes first so that paced flips run on simulated time.
    void SetUp() override {
        PlatformUseVirtualClock(true);
        ASSERT_EQ(CreateDisplaySurfaces(), SURFACE_OK);
        ASSERT_TRUE(InitDrawTargets());
        ClearDirtyRects();
        // With the routines of all modes cleared, a frame runs only what the test itself plugs in.
        for (GameModeInfo& m : gModeTable)
            m.draw = m.overlay = nullptr;
        gSeams.drawCursor = gSeams.eraseCursor = nullptr; // no cursor: a flip adds no rectangle of its own
        gSeams.afterSurfacesRestored = CountRestore;
        gRestores = 0;
        gAppActive = 1;
    }
    void TearDown() override { ReleaseDisplaySurfaces(); }
    // The pitch counts bytes and a pixel takes two, so half the pitch is the step from one row to
    // the next.
    static uint16_t At(Surface* s, int x, int y) { return s->pixels[y * (s->pitch / 2) + x]; }
};

// Two flips bring the first page round again. No dirty rectangle is recorded, so nothing is copied
// between the pages and each keeps its own fill.
TEST_F(DrawTest, BackPageHoldsTheFrameBeforeLast) {
    Surface* front = gPrimarySurface;
    Surface* back = gBackBuffer;
    FillSurface(gBackBuffer, nullptr, 0xAAAA);
    FlipSurface();
    EXPECT_EQ(gFlipPage, 1);
    FillSurface(gBackBuffer, nullptr, 0xBBBB);
    FlipSurface();
    EXPECT_EQ(gFlipPage, 0);
    EXPECT_EQ(gPrimarySurface, front) << "handles stay, the storage swaps";
    EXPECT_EQ(gBackBuffer, back);
    EXPECT_EQ(At(gBackBuffer, 5, 5), 0xAAAA);
    EXPECT_EQ(At(gPrimarySurface, 5, 5), 0xBBBB);
    std::vector<uint16_t> shown(800 * 600);
    ASSERT_TRUE(PlatformReadScreen(shown.data()));
    // Index 240010 is row 300, column 10 of a screen 800 pixels wide.
    EXPECT_EQ(shown[600 * 400 + 10], 0xBBBB);
}

TEST_F(DrawTest, FlipCopiesDirtyRectanglesBackSoThePagesAgree) {
    FillSurface(gBackBuffer, nullptr, 0x1111);
    FlipSurface();
    // After the first flip the hidden page is the other one, so it needs the same fill. The pages
    // then differ only in the box.
    FillSurface(gBackBuffer, nullptr, 0x1111);
    SurfaceRect box = {100, 100, 120, 110};
    FillSurface(gBackBuffer, &box, 0x2222);
    // AddDirtyRect takes inclusive corners while SurfaceRect ends one past the last pixel, so 119,
    // 109 here covers the same box as 120, 110 above.
    AddDirtyRect(100, 100, 119, 109);
    FlipSurface(); // the new back page is the old front, missing the box until copied back
    EXPECT_EQ(At(gBackBuffer, 110, 105), 0x2222);
    // Column 99 lies just left of the box and must keep the background.
    EXPECT_EQ(At(gBackBuffer, 99, 105), 0x1111);
    EXPECT_EQ(gDirtyRectCount, 0);
}

// A whole-screen flip copies back only the rows the pages differ in; the pages must agree
// everywhere after it, however many bands changed (past the flip's band table too).
TEST_F(DrawTest, AWholeScreenFlipLeavesBothPagesAlikeFromTheRowsThatDiffered) {
    for (int changed : {0, 1, 5, 40}) {
        FillSurface(gBackBuffer, nullptr, 0x1111);
        // The overflow flag stands for the whole screen having changed. Without it the table would
        // be empty and the flip would copy nothing back.
        gDirtyOverflow = 1;
        FlipSurface();
        FillSurface(gBackBuffer, nullptr, 0x1111);
        for (int k = 0; k < changed; k++) {
            // Each box is two rows high and starts 14 rows below the last, so 12 unchanged rows
            // keep the bands apart. The last one, k = 39, covers rows 549 and 550 and still fits
            // on the screen.
            SurfaceRect row = {k * 7 % 800, 3 + k * 14, k * 7 % 800 + 9, 5 + k * 14};
            FillSurface(gBackBuffer, &row, uint16_t(0x2000 + k));
        }
        gDirtyOverflow = 1;
        FlipSurface();
        // Taking 800 * 600 pixels in one run relies on rows without padding, that is a pitch of
        // 1600 bytes.
        std::vector<uint16_t> front(gPrimarySurface->pixels, gPrimarySurface->pixels + 800 * 600);
        std::vector<uint16_t> back(gBackBuffer->pixels, gBackBuffer->pixels + 800 * 600);
        EXPECT_EQ(front, back) << changed << " changed rows";
        // Comparing the pages alone would also pass if both had lost the change, so one pixel of
        // the first box, at column 4 and row 3, is checked too.
        EXPECT_EQ(At(gPrimarySurface, changed ? 4 : 0, changed ? 3 : 0), changed ? 0x2000 : 0x1111);
    }
    // A page written after the flip: its bands no longer say where the pages differ.
    SurfaceRect bands[20];
    // The platform flip is called directly because FlipSurface would go on to copy rows back, and
    // the band query is to be seen on its own.
    ASSERT_EQ(PlatformFlip(), SURFACE_OK);
    EXPECT_EQ(PlatformFlipDifferingRows(bands, 20), 0) << "the pages were alike";
    FillSurface(gBackBuffer, nullptr, 0x3333);
    // A result of -1 means the differing rows are unknown, which a caller must keep apart from 0,
    // where the pages are alike.
    EXPECT_EQ(PlatformFlipDifferingRows(bands, 20), -1);
}

TEST_F(DrawTest, PresentShowsOnlyTheDirtyRectanglesAndIdleShowsNothing) {
    FillSurface(gBackBuffer, nullptr, 0x0000);
    FlipSurface();
    // Both pages start out black, so the three boxes painted next are the only places where the
    // hidden page differs from the shown one.
    FillSurface(gBackBuffer, nullptr, 0x0000);
    SurfaceRect a = {10, 10, 20, 20}, b = {700, 500, 790, 590};
    FillSurface(gBackBuffer, &a, 0xF000);
    FillSurface(gBackBuffer, &b, 0x0F00);
    SurfaceRect notDirty = {400, 300, 410, 310};
    FillSurface(gBackBuffer, &notDirty, 0x00F0);
    AddDirtyRect(10, 10, 19, 19);
    AddDirtyRect(700, 500, 789, 589);
    // The count runs on from earlier flips, so the checks compare against its value here and not
    // against zero.
    uint32_t presents = PlatformPresentCount();
    EXPECT_TRUE(PresentDirtyRects(false));
    // Two rectangles far apart still cost a single present.
    EXPECT_EQ(PlatformPresentCount(), presents + 1);
    std::vector<uint16_t> shown(800 * 600);
    ASSERT_TRUE(PlatformReadScreen(shown.data()));
    EXPECT_EQ(shown[15 * 800 + 15], 0xF000);
    EXPECT_EQ(shown[550 * 800 + 750], 0x0F00);
    EXPECT_EQ(shown[305 * 800 + 405], 0x0000) << "not dirty, not shown";
    // The first call emptied the table, so this one has nothing left to show.
    EXPECT_TRUE(PresentDirtyRects(false));
    EXPECT_EQ(PlatformPresentCount(), presents + 1) << "an idle pass presents nothing";
}

TEST_F(DrawTest, OnlyWhatChangedIsShownAndAnUnchangedRectangleShowsNothing) {
    std::vector<uint16_t> shown(800 * 600);
    FillSurface(gBackBuffer, nullptr, 0x1111);
    FlipSurface();
    FillSurface(gBackBuffer, nullptr, 0x1111);
    SurfaceRect band = {0, 200, 800, 210};
    FillSurface(gBackBuffer, &band, 0x2222);
    // No dirty rectangle was recorded for the band, yet the flip must bring it to the screen.
    FlipSurface();
    ASSERT_TRUE(PlatformReadScreen(shown.data()));
    EXPECT_EQ(shown[205 * 800 + 400], 0x2222) << "the changed rows";
    EXPECT_EQ(shown[100 * 800 + 400], 0x1111);
    FillSurface(gBackBuffer, nullptr, 0x1111);
    FlipSurface();
    ASSERT_TRUE(PlatformReadScreen(shown.data()));
    EXPECT_EQ(shown[205 * 800 + 400], 0x1111) << "changed back";
    // A cursor drawn again where it was: the back buffer matches the visible page there.
    uint32_t presents = PlatformPresentCount();
    // The hidden page still carries the 0x2222 band in rows 200 to 209, but this rectangle starts
    // at row 300, where both pages hold 0x1111.
    AddDirtyRect(300, 300, 389, 369);
    EXPECT_TRUE(PresentDirtyRects(false));
    EXPECT_EQ(PlatformPresentCount(), presents);
    // The table is emptied even when the comparison finds nothing to present.
    EXPECT_EQ(gDirtyRectCount, 0);
    SurfaceRect dot = {350, 350, 351, 351};
    FillSurface(gBackBuffer, &dot, 0x3333);
    AddDirtyRect(300, 300, 389, 369);
    EXPECT_TRUE(PresentDirtyRects(false));
    EXPECT_EQ(PlatformPresentCount(), presents + 1) << "one pixel differs";
    ASSERT_TRUE(PlatformReadScreen(shown.data()));
    EXPECT_EQ(shown[350 * 800 + 350], 0x3333);
}

TEST_F(DrawTest, FlipsArePacedToAboutSixtyHertz) {
    // One flip beforehand gives the pacing a starting point, so the ten flips that are timed each
    // wait a full interval.
    FlipSurface();
    uint32_t t = PlatformTimeMs();
    for (int i = 0; i < 10; i++)
        FlipSurface();
    // Ten frames at sixty hertz take about 167 ms. The limits allow 16 to 18 ms a flip on the
    // virtual clock.
    EXPECT_GE(PlatformTimeMs() - t, 160u);
    EXPECT_LE(PlatformTimeMs() - t, 180u);
}

TEST_F(DrawTest, DirtyRectangleTable) {
    // Corners as AddDirtyRect takes them, with right and bottom inclusive.
    struct Case {
        int16_t l, t, r, b;
    };
    // The stored form has right and bottom one past the end, so 0 to 9 becomes 0 to 10. Two
    // rectangles merge when the left edge of one equals the stored right edge of the other: 10
    // meets 10, but 11 does not.
    struct Expect {
        int count;
        DirtyRect first;
    };
    const struct {
        std::vector<Case> adds;
        Expect expect;
    } table[] = {
        {{{0, 0, 9, 9}, {10, 0, 19, 9}}, {1, {0, 0, 20, 10}}},                // touching edges merge
        {{{0, 0, 9, 9}, {11, 0, 19, 9}}, {2, {0, 0, 10, 10}}},                // a gap of one stays apart
        {{{-20, -5, 30, 40}}, {1, {0, 0, 31, 41}}},                           // clamped at the top left
        {{{790, 590, 900, 700}}, {1, {790, 590, 800, 600}}},                  // clamped at the bottom right
        {{{-50, 10, -1, 20}, {850, 10, 900, 20}, {10, -9, 20, -1}}, {0, {}}}, // wholly off-screen: dropped
        {{{-50, 10, -1, 20}, {0, 0, 4, 4}}, {1, {0, 0, 5, 5}}},               // a dropped one absorbs nothing
    };
    for (const auto& row : table) {
        ClearDirtyRects();
        for (const Case& c : row.adds)
            AddDirtyRect(c.l, c.t, c.r, c.b);
        ASSERT_EQ(gDirtyRectCount, row.expect.count);
        EXPECT_EQ(gDirtyOverflow, 0);
        // With a count of 0 the first slot holds no rectangle, so its contents mean nothing.
        if (row.expect.count) {
            const DirtyRect& d = gDirtyRects[0];
            EXPECT_EQ(d.left, row.expect.first.left);
            EXPECT_EQ(d.top, row.expect.first.top);
            EXPECT_EQ(d.right, row.expect.first.right);
            EXPECT_EQ(d.bottom, row.expect.first.bottom);
        }
    }
    ClearDirtyRects();
    // The rectangles are 6 pixels wide and 30 apart, so none merge. Twenty fill the table, and the
    // one at x = 600 sets the overflow flag and leaves the count at 20.
    for (int i = 0; i < 21; i++)
        AddDirtyRect(int16_t(i * 30), 0, int16_t(i * 30 + 5), 5);
    EXPECT_EQ(gDirtyRectCount, 20);
    EXPECT_EQ(gDirtyOverflow, 1);
    AddDirtyRect(0, 0, 5, 5);
    EXPECT_EQ(gDirtyRects[0].right, 6) << "ignored while overflowing";
    EXPECT_TRUE(PresentDirtyRects(false));
    EXPECT_EQ(gDirtyOverflow, 0);
}

TEST_F(DrawTest, BltToScreenClipsByMovingTheSourceRectangle) {
    Surface* src = CreateSurface(30, 20);
    // Each pixel holds its column number plus one, so a drawn pixel tells which source column it
    // came from and 0 remains free for the background.
    for (int x = 0; x < 30; x++)
        for (int y = 0; y < 20; y++)
            src->pixels[y * 30 + x] = uint16_t(x + 1);
    FillSurface(gBackBuffer, nullptr, 0);
    SurfaceRect r = {0, 0, 30, 20};
    // Ten columns fall off the left edge, so the source starts at column 10. Screen column 0 then
    // shows 11, and column 19 shows the last source column, 30.
    EXPECT_TRUE(BltToScreen(-10, 0, src, &r, 0, 0));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(At(gBackBuffer, 0, 0), 11);
    EXPECT_EQ(At(gBackBuffer, 19, 19), 30);
    r = {0, 0, 30, 20};
    // Only 20 by 10 pixels fit in the corner. Mirroring happens after the clipping, so the
    // leftmost pixel comes from column 19 and holds 20; mirroring the full width would give 30.
    EXPECT_TRUE(BltToScreen(780, 590, src, &r, BLIT_MIRROR_LR, 0));
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(r.bottom, 10);
    EXPECT_EQ(At(gBackBuffer, 780, 590), 20) << "mirrored within the clipped source";
    r = {0, 0, 30, 20};
    EXPECT_TRUE(BltToScreen(-30, 0, src, &r, 0, 0)) << "wholly left: nothing visible is success";
    r = {0, 0, 30, 20};
    EXPECT_TRUE(BltToScreen(0, 600, src, &r, 0, 0));
    EXPECT_EQ(gDirtyRectCount, 0) << "screen blits record no dirty rectangle";
    // A source rectangle one column wider than its surface is refused, not clipped; only the
    // screen edges clip.
    SurfaceRect bad = {0, 0, 31, 20};
    EXPECT_FALSE(BltToScreen(0, 0, src, &bad, 0, 0));
    // The strategic map scales the whole work map into a window.
    SurfaceRect win = {0, 22, 400, 322};
    FillSurface(gMapSurface, nullptr, 0x4321);
    EXPECT_TRUE(BltRectToScreen(gMapSurface, nullptr, &win, 0, 0));
    EXPECT_EQ(At(gBackBuffer, 399, 321), 0x4321);
    // The window's right and bottom are exclusive, so this is the first pixel outside it.
    EXPECT_EQ(At(gBackBuffer, 400, 322), 0);
    FreeSurface(src);
}

// Records the routines in the order they run, since the overlay has to come after the mode beneath
// it.
static std::vector<int> gDrawn;
static void DrawFive() { gDrawn.push_back(5); }
static void DrawYesNo() { gDrawn.push_back(28); }

TEST_F(DrawTest, FrameDrawsThePreviousModeUnderAnOverlay) {
    gModeTable[5].draw = DrawFive;
    gModeTable[28].overlay = DrawYesNo;
    gGameMode = 28;
    gLastGameMode = 5;
    gDrawn.clear();
    gRedrawNeeded = 1;
    int16_t page = gFlipPage;
    EXPECT_TRUE(DrawFrame());
    EXPECT_EQ(gDrawn, (std::vector<int>{5, 28}));
    EXPECT_EQ(gRedrawNeeded, 0);
    EXPECT_NE(gFlipPage, page);
    // An inactive application draws and presents nothing. The redraw request stays set, so the
    // frame is still due once it is active again.
    gAppActive = 0;
    gDrawn.clear();
    gRedrawNeeded = 1;
    uint32_t presents = PlatformPresentCount();
    EXPECT_FALSE(DrawFrame());
    EXPECT_TRUE(gDrawn.empty());
    EXPECT_EQ(gRedrawNeeded, 1);
    EXPECT_EQ(PlatformPresentCount(), presents);
    gAppActive = 1;
    gGameMode = 7; // no routine: nothing drawn, still flipped
    EXPECT_TRUE(DrawFrame());
    EXPECT_TRUE(gDrawn.empty());
    gGameMode = 1;
    DrawRoutine keep = gModeTable[1].draw;
    gModeTable[1].draw = DrawMapBackdrop;
    gMapScrollX = 64;
    gMapScrollY = 32;
    // Set to -1 so that the values checked below can only come from this frame.
    gDrawnScrollX[0] = gDrawnScrollX[1] = -1;
    // DrawFrame flips, so the page it draws on must be noted beforehand.
    int16_t drawnPage = gFlipPage;
    EXPECT_TRUE(DrawFrame());
    EXPECT_EQ(gDrawnScrollX[drawnPage], 64);
    EXPECT_EQ(gDrawnScrollY[drawnPage], 32);
    // The flip copied the whole map view back: the hidden page shows it too, so no second frame is due.
    EXPECT_EQ(gDrawnScrollX[gFlipPage], 64);
    EXPECT_EQ(gDrawnScrollY[gFlipPage], 32);
    gModeTable[1].draw = keep;
}

TEST_F(DrawTest, LostSurfaceFailsTheOperationAndRestores) {
    Surface* src = CreateSurface(10, 10);
    SurfaceRect r = {0, 0, 10, 10};
    SimulateSurfaceLoss(gBackBuffer);
    // The blit that meets the loss fails but restores the surfaces on its way out, so the same
    // call succeeds when repeated. The caller has to repeat it, as the failed one draws nothing.
    EXPECT_FALSE(BltToScreen(0, 0, src, &r, 0, 0));
    EXPECT_EQ(gRestores, 1);
    EXPECT_FALSE(gBackBuffer->lost);
    // The restored pages no longer hold a map view, and -1 marks that.
    EXPECT_EQ(gDrawnScrollX[0], -1);
    EXPECT_TRUE(BltToScreen(0, 0, src, &r, 0, 0));
    // A flip on a lost chain does not swap and restores.
    int16_t page = gFlipPage;
    SimulateSurfaceLoss(gPrimarySurface);
    FlipSurface();
    EXPECT_EQ(gFlipPage, page);
    EXPECT_EQ(gRestores, 2);
    // A lost page during a present restores and the walk goes on.
    AddDirtyRect(0, 0, 9, 9);
    AddDirtyRect(100, 100, 109, 109);
    SimulateSurfaceLoss(gScreenSaveSurface); // any long-lived surface is restored with the rest
    SimulateSurfaceLoss(gPrimarySurface);
    EXPECT_FALSE(PresentDirtyRects(false));
    // Two surfaces were lost, but one restore covers both.
    EXPECT_EQ(gRestores, 3);
    EXPECT_FALSE(gScreenSaveSurface->lost);
    EXPECT_EQ(gDirtyRectCount, 0);
    FreeSurface(src);
}

TEST_F(DrawTest, PixelFormatSetsTheKeyAndCreationFailureLeavesNothing) {
    // The colour key is chosen when the surfaces are created, so a change of pixel format takes
    // effect only after they are released and made again.
    ReleaseDisplaySurfaces();
    gPixelFormat555 = true;
    ASSERT_EQ(CreateDisplaySurfaces(), SURFACE_OK);
    EXPECT_EQ(gIs555, 1);
    // Full red and blue without green: 0x7C00 + 0x1F with five bits of green, and 0xF800 + 0x1F
    // with six.
    EXPECT_EQ(gColourKey, 0x7C1F);
    EXPECT_EQ(gChatSurface->colorKey, 0x7C1F);
    ReleaseDisplaySurfaces();
    gPixelFormat555 = false;
    ASSERT_EQ(CreateDisplaySurfaces(), SURFACE_OK);
    EXPECT_EQ(gColourKey, 0xF81F);
    ReleaseDisplaySurfaces();
    FailSurfaceCreateAt(5); // the two pages, the two maps, then the cursor save-under
    EXPECT_EQ(CreateDisplaySurfaces(), SURFACE_OUT_OF_MEMORY);
    // The surfaces made before the failing one are released again and their handles cleared, so no
    // half-built set remains.
    EXPECT_EQ(gPrimarySurface, nullptr);
    EXPECT_EQ(gMapSurface, nullptr);
    EXPECT_FALSE(InitDrawTargets());
    // Zero turns the forced failure off, and the surfaces are made once more for TearDown to
    // release.
    FailSurfaceCreateAt(0);
    ASSERT_EQ(CreateDisplaySurfaces(), SURFACE_OK);
}

TEST_F(DrawTest, RestoreScreenIsAnUnkeyedWholeScreenChange) {
    // Filled with the key colour itself: a keyed copy would skip these pixels and leave 0x1234
    // standing.
    FillSurface(gBackBuffer, nullptr, gColourKey);
    SaveScreen();
    FillSurface(gBackBuffer, nullptr, 0x1234);
    RestoreScreen();
    EXPECT_EQ(At(gBackBuffer, 400, 300), gColourKey);
    EXPECT_EQ(gDirtyOverflow, 1);
}
