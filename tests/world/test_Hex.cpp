// Hex directions, distances, pixel mapping, shading and the grid lines.
#include "world/Hex.h"
#include "platform/Surface.h"
#include "world/Hooks.h"
#include "world/Mapfile.h"
#include "world/State.h"
#include "world/Equipment.h"
#include "world/Unitmove.h"
#include "world/Unit.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

// Checks hex steps, distances and directions, the mapping between hexes, map pixels and screen
// points, and the shading and grid lines painted into the map picture. The expected numbers share
// one layout: a hex centre lies at x = 45 * column - 15 and y = 50 * row, plus 25 in an odd
// column. The code under test reads globals such as gMap, gMapPicture and gHooks, so a test sets
// those it needs before the call. The shading tests compare copies of a small random picture taken
// before and after, once per pixel format.
static void SetMapSize(int width, int height) {
    memset(&gMap, 0, sizeof gMap);
    gMap.width = int16_t(width);
    gMap.height = int16_t(height);
}

TEST(Hex, StepsFromEvenAndOddColumns) {
    SetMapSize(45, 40);
    struct Case {
        int col, row, dir;
        bool ok;
        int ecol, erow;
    };
    // An odd column lies half a hex lower than its even neighbours, so a diagonal step changes the
    // row from only one kind of column. NE from (2, 3) goes up to (3, 2), but from (1, 3) it stays
    // in row 3 at (2, 3); for SE it is the reverse. Directions 2 and 6 go sideways and keep the
    // row.
    const Case cases[] = {
        {0, 0, DIR_NE, false, 0, 0},
        {1, 3, DIR_NE, true, 2, 3},
        {2, 3, DIR_NE, true, 3, 2},
        {1, 3, DIR_SE, true, 2, 4},
        // every direction from an even column
        {4, 5, 0, true, 4, 4},
        {4, 5, 1, true, 5, 4},
        {4, 5, 2, true, 5, 5},
        {4, 5, 3, true, 5, 5},
        {4, 5, 4, true, 4, 6},
        {4, 5, 5, true, 3, 5},
        {4, 5, 6, true, 3, 5},
        {4, 5, 7, true, 3, 4},
        // and from an odd one
        {5, 5, 0, true, 5, 4},
        {5, 5, 1, true, 6, 5},
        {5, 5, 2, true, 6, 5},
        {5, 5, 3, true, 6, 6},
        {5, 5, 4, true, 5, 6},
        {5, 5, 5, true, 4, 6},
        {5, 5, 6, true, 4, 5},
        {5, 5, 7, true, 4, 5},
        // the map's edges
        {44, 0, DIR_RIGHT, false, 0, 0},
        {3, 39, DIR_SE, false, 0, 0},
        {0, 10, DIR_SW, false, 0, 0},
        {4, 5, 8, false, 0, 0},
        {4, 5, -1, false, 0, 0},
    };
    for (const Case& c : cases) {
        // GetAdjacentHex moves the position it is given, so the step works on copies and the start
        // hex is still there for the messages.
        int col = c.col, row = c.row;
        bool ok = GetAdjacentHex(c.dir, &col, &row);
        EXPECT_EQ(ok, c.ok) << c.col << "," << c.row << " dir " << c.dir;
        // The position is not compared after a refused step, so the zeros in those cases only fill
        // the table.
        if (c.ok && ok) {
            EXPECT_EQ(col, c.ecol) << c.col << "," << c.row << " dir " << c.dir;
            EXPECT_EQ(row, c.erow) << c.col << "," << c.row << " dir " << c.dir;
        }
    }
    // A smaller map bounds the steps by its own width and height.
    SetMapSize(3, 2);
    int col = 2, row = 1;
    // Both steps aim at (2, 2), one past the last row 1: S from (2, 1), and SE from (1, 1) because
    // column 1 is odd. Column 2 itself is still on the map, so it is the height that refuses them.
    EXPECT_FALSE(GetAdjacentHex(DIR_S, &col, &row));
    col = 1, row = 1;
    EXPECT_FALSE(GetAdjacentHex(DIR_SE, &col, &row));
}

TEST(Hex, EveryNeighbourIsOneAwayInItsOwnDirection) {
    SetMapSize(45, 40);
    for (int c = 0; c < 45; c++)
        for (int r = 0; r < 40; r++)
            for (int dir : HEX_NEIGHBOUR_DIRS) {
                int nc = c, nr = r;
                if (!GetAdjacentHex(dir, &nc, &nr))
                    continue;
                ASSERT_EQ(HexDistance(c, r, nc, nr), 1) << c << "," << r << " dir " << dir;
                // Going from the pair of hexes back to the direction must give the number the step
                // was made with, which ties both functions to the same row shift in odd columns.
                ASSERT_EQ(GetHexDirection(c, r, nc, nr), dir) << c << "," << r;
            }
}

TEST(Hex, Distances) {
    struct Case {
        int c1, r1, c2, r2, exact, approx;
    };
    // Each column crossed can also cover half a row. From (0, 0) to (44, 39) the 44 columns cover
    // 22 rows and the other 17 are added, giving 61. From (5, 5) to (1, 7) the four columns
    // already cover the two rows, giving 4. The approximate distance may come out larger, here 63
    // and 5.
    const Case cases[] = {
        {2, 3, 3, 2, 1, 1}, {0, 0, 0, 5, 5, 5}, {0, 0, 4, 0, 4, 4},     {0, 0, 4, 4, 6, 6},
        {1, 0, 1, 0, 0, 0}, {5, 5, 1, 7, 4, 5}, {0, 0, 44, 39, 61, 63},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexDistance(c.c1, c.r1, c.c2, c.r2), c.exact) << c.c1 << "," << c.r1 << " " << c.c2 << "," << c.r2;
        EXPECT_EQ(HexDistance(c.c2, c.r2, c.c1, c.r1), c.exact);
        EXPECT_EQ(ApproxHexDistance(c.c1, c.r1, c.c2, c.r2), c.approx);
    }
}

TEST(Hex, DirectionsAndPairs) {
    struct Case {
        int c1, r1, c2, r2, dir;
        uint8_t pair;
    };
    // Bit n of the pair stands for direction n, clockwise from N = 0. Hex (3, 3) seen from (2, 2)
    // lies between SE (bit 3) and S (bit 4), so the pair is 0x18; straight right lies between NE
    // and SE, 0x0A. The other targets give 0, and a hex seen from itself gives N.
    const Case cases[] = {
        {2, 2, 2, 5, DIR_S, 0},     {2, 2, 4, 2, DIR_RIGHT, 0x0A}, {4, 2, 2, 2, DIR_LEFT, 0xA0},
        {3, 3, 3, 3, DIR_N, 0},     {2, 2, 3, 3, DIR_SE, 0x18},    {2, 2, 1, 3, DIR_SW, 0x30},
        {2, 2, 3, 0, DIR_NE, 0x03}, {3, 3, 2, 2, DIR_NW, 0x81},    {2, 2, 2, 0, DIR_N, 0},
        {0, 5, 6, 6, DIR_SE, 0},    {6, 6, 0, 5, DIR_NW, 0},
    };
    for (const Case& c : cases) {
        // None of the expected pairs is 0x55, so a call that leaves the global untouched fails
        // even where 0 is expected.
        gDirectionPair = 0x55;
        EXPECT_EQ(GetHexDirection(c.c1, c.r1, c.c2, c.r2), c.dir) << c.c1 << "," << c.r1 << " " << c.c2 << "," << c.r2;
        EXPECT_EQ(gDirectionPair, c.pair) << c.c1 << "," << c.r1 << " " << c.c2 << "," << c.r2;
    }
}

TEST(Hex, PixelOfEveryHexMapsBack) {
    int x, y;
    // Column 0 has its centre 15 pixels left of the picture, so a negative x is a normal result.
    HexToMapPixel(0, 0, &x, &y);
    EXPECT_EQ(x, -15);
    EXPECT_EQ(y, 0);
    HexToMapPixel(3, 2, &x, &y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 125);
    for (int c = 0; c < 45; c++)
        for (int r = 0; r < 40; r++) {
            HexToMapPixel(c, r, &x, &y);
            int col = -1, row = -1;
            ASSERT_TRUE(MapPixelToHex(x, y, &col, &row)) << c << "," << r;
            ASSERT_EQ(col, c);
            ASSERT_EQ(row, r);
        }
}

TEST(Hex, PixelTiesAndNegatives) {
    int col, row;
    // Exactly between rows 0 and 1 of column 2: the upper row.
    ASSERT_TRUE(MapPixelToHex(75, 25, &col, &row));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 0);
    // One pixel lower the tie is gone: row 1's centre at y 50 is 24 away, row 0's is 26.
    ASSERT_TRUE(MapPixelToHex(75, 26, &col, &row));
    EXPECT_EQ(row, 1);
    // (50, 8) is as far from column 1's centre (30, 25) as from column 2's (75, 0): column 1.
    ASSERT_TRUE(MapPixelToHex(50, 8, &col, &row));
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 0);
    // One pixel to the right decides it: the squared distance is 441 + 289 = 730 to column 1's
    // centre and 576 + 64 = 640 to column 2's.
    ASSERT_TRUE(MapPixelToHex(51, 8, &col, &row));
    EXPECT_EQ(col, 2);
    EXPECT_EQ(row, 0);
    // A negative x alone is no reason to refuse, since column 0 reaches left of the picture. These
    // two points lie beyond the outermost hexes.
    EXPECT_FALSE(MapPixelToHex(-100, 10, &col, &row));
    EXPECT_FALSE(MapPixelToHex(200, -40, &col, &row));
}

TEST(Hex, ScreenToHexUsesWindowAndScroll) {
    int savedX = gMapScrollX, savedY = gMapScrollY, savedRight = gMapWindowRight;
    gMapScrollX = 100;
    gMapScrollY = 200;
    int col, row, x, y;
    HexToMapPixel(5, 7, &x, &y); // (195, 375)
    // The map view starts 22 pixels down the screen, so the point is (95, 197): 95 + 100 = 195 and
    // 197 - 22 + 200 = 375, the centre again.
    ASSERT_TRUE(ScreenToHex(x - 100, y - 200 + 22, &col, &row));
    EXPECT_EQ(col, 5);
    EXPECT_EQ(row, 7);
    // The view covers y 22 to 571 and x 0 to 799. These four points are each one pixel outside it,
    // and the accepted (799, 571) is its last pixel.
    EXPECT_FALSE(ScreenToHex(100, 21, &col, &row));
    EXPECT_FALSE(ScreenToHex(100, 572, &col, &row));
    EXPECT_FALSE(ScreenToHex(800, 100, &col, &row));
    EXPECT_FALSE(ScreenToHex(-1, 100, &col, &row));
    EXPECT_TRUE(ScreenToHex(799, 571, &col, &row));
    gMapWindowRight = 599; // deployment panel open
    EXPECT_FALSE(ScreenToHex(600, 100, &col, &row));
    gMapScrollX = savedX;
    gMapScrollY = savedY;
    gMapWindowRight = savedRight;
}

// A map picture in memory with a varied pattern, including channels too dark to darken.
struct ShadeTest : ::testing::TestWithParam<bool> {
    // Owned by the fixture; gMapPicture only borrows it until TearDown.
    Surface* s = nullptr;
    void SetUp() override {
        gPixelFormat555 = GetParam();
        SetMapSize(4, 3);
        // The shade planes are global and outlast a test, so marks left by an earlier one would be
        // taken for shading of this new picture.
        ClearShadePlanes();
        s = CreateSurface(200, 180);
        ASSERT_NE(s, nullptr);
        uint32_t seed = 12345;
        for (int i = 0; i < s->width * s->height; i++) {
            // The fixed seed gives the same picture in each run. Unsigned overflow wraps by
            // definition, and the upper 16 bits are used because the low bits of such a generator
            // repeat quickly.
            seed = seed * 1103515245 + 12345;
            s->pixels[i] = uint16_t(seed >> 16);
        }
        gMapPicture = s;
    }
    void TearDown() override {
        // Cleared before the surface is freed, so the global does not point at freed pixels.
        gMapPicture = nullptr;
        FreeSurface(s);
        gPixelFormat555 = false;
        ClearShadePlanes();
    }
    // Returns a copy, so a snapshot stays as it was while later calls change the surface.
    std::vector<uint16_t> Pixels() const { return std::vector<uint16_t>(s->pixels, s->pixels + s->width * s->height); }
    // There is no bounds check: x must be below 200 and y below 180.
    uint16_t& At(int x, int y) { return s->pixels[y * s->width + x]; }
};

TEST_P(ShadeTest, ShadeTwiceRestoreOnceIsIdentity) {
    At(75, 50) = 0; // centre of hex (2, 1)
    // Two channels are below the darkening step (5 and 3 against 6, or 11 against 12 for the 6-bit
    // green) and one is full. Only the full one can change, from 31 to 25.
    At(76, 45) = gPixelFormat555 ? uint16_t(5 << 10 | 31 << 5 | 3) : uint16_t(5 << 11 | 11 << 5 | 31);
    std::vector<uint16_t> before = Pixels();
    ShadeHex(2, 1, SHADE_DARKEN);
    std::vector<uint16_t> dark = Pixels();
    EXPECT_NE(dark, before);
    EXPECT_EQ(At(75, 50), 0); // black stays black
    // Only the channels that could be darkened changed, by 6 (12 for a 6-bit green).
    uint16_t v = At(76, 45);
    EXPECT_EQ(v, gPixelFormat555 ? uint16_t(5 << 10 | 25 << 5 | 3) : uint16_t(5 << 11 | 11 << 5 | 25));
    // Shading a dark hex again must not take a second step off it, or the single restore below
    // would leave it too dark.
    ShadeHex(2, 1, SHADE_DARKEN);
    EXPECT_EQ(Pixels(), dark);
    ShadeHex(2, 1, SHADE_RESTORE);
    EXPECT_EQ(Pixels(), before);
    // A restore with nothing left to undo must not brighten the picture.
    ShadeHex(2, 1, SHADE_RESTORE);
    EXPECT_EQ(Pixels(), before);
}

// A selected aircraft's reach is shaded on the air layer, as a ground unit's is: the hexes it may reach darken.
TEST_P(ShadeTest, AnAircraftsReachIsShadedOnTheAirLayer) {
    memset(gUnitTable, 0, sizeof gUnitTable);
    memset(gPlayerTable, 0, sizeof gPlayerTable);
    EquipRecord fighter{};
    fighter.medium = MEDIUM_AIR;
    Unit& u = gUnitTable[0][0];
    u.equipment = &fighter;
    u.status = UNIT_ON_MAP;
    gCurrentPlayer = 0;
    gSelectedUnit = 0;
    gViewSide = 0;
    for (auto& row : gMoveMap)
        for (auto& cell : row)
            cell.flags = MOVE_UNREACHED;
    // The move map is indexed by row first, so this is hex (2, 1).
    gMoveMap[1][2].flags = 3; // the one hex it reaches, with 3 points left
    std::vector<uint16_t> before = Pixels();
    const size_t centre = size_t(50) * size_t(s->width) + 75; // of hex (2, 1)
    // The ground layer comes first and must change nothing, so the same snapshot still serves for
    // the air layer.
    for (int layer : {0, 1}) {
        gAirLayer = uint8_t(layer);
        ShadeMoveRange();
        std::vector<uint16_t> now = Pixels();
        int changed = 0;
        for (size_t i = 0; i < now.size(); i++)
            changed += now[i] != before[i];
        if (layer == 0) {
            EXPECT_EQ(changed, 0) << "on the ground layer the map stays as it is";
        } else {
            EXPECT_NE(now[centre], before[centre]) << "on the air layer its reach is shaded";
        }
    }
    UnshadeAllHexes();
    gAirLayer = 0;
    gSelectedUnit = -1;
    gCurrentPlayer = -1;
    for (auto& row : gMoveMap)
        for (auto& cell : row)
            cell = MoveCell{};
}

TEST_P(ShadeTest, DarkensOnlyTheHexInterior) {
    std::vector<uint16_t> before = Pixels();
    ShadeHex(2, 1, SHADE_DARKEN); // centre (75, 50): left 45, top 25
    int changed = 0;
    for (int y = 0; y < s->height; y++)
        for (int x = 0; x < s->width; x++) {
            // The hex's box is 60 wide and 50 high, and HEX_SPANS gives the first and last x of
            // each of its rows, both inclusive, counted from the left edge at 45.
            bool inside = y >= 25 && y < 75 && x >= 45 + HEX_SPANS[y - 25].first && x <= 45 + HEX_SPANS[y - 25].last;
            changed += At(x, y) != before[y * s->width + x];
            if (!inside) {
                ASSERT_EQ(At(x, y), before[y * s->width + x]) << x << "," << y;
            }
        }
    // The hex covers about 50 rows of 45 pixels on average, or 2250. A pixel stays the same only
    // if its three channels are all too dark for a step, which is rare in random data.
    EXPECT_GT(changed, 2000); // nearly every interior pixel of the random picture
    // Two hexes and then everything restored.
    ShadeHex(1, 0, SHADE_DARKEN);
    ShadeHex(3, 2, SHADE_DARKEN);
    // Hex (2, 1) is still dark from above, so this one call has to undo three hexes.
    UnshadeAllHexes();
    EXPECT_EQ(Pixels(), before);
}

TEST_P(ShadeTest, NothingOffTheMapOrWithoutPicture) {
    std::vector<uint16_t> before = Pixels();
    // The map is 4 x 3, so column 4, column -1 and row 3 each lie one step outside it.
    ShadeHex(4, 0, SHADE_DARKEN);
    ShadeHex(-1, 0, SHADE_DARKEN);
    ShadeHex(0, 3, SHADE_DARKEN);
    ShadeHex(0, 0, SHADE_DARKEN); // column 0's centre lies left of the picture
    EXPECT_EQ(Pixels(), before);
    gMapPicture = nullptr;
    ShadeHex(2, 1, SHADE_DARKEN);
    gMapPicture = s;
    // A surface marked lost must be left alone just like a null picture.
    s->lost = true;
    ShadeHex(2, 1, SHADE_DARKEN);
    s->lost = false;
    EXPECT_EQ(Pixels(), before);
}

TEST_P(ShadeTest, RestoreOverARepaintedPixelStaysInItsChannels) {
    ShadeHex(2, 1, SHADE_DARKEN);
    // Adding a step to a full channel gives 31 + 6 = 37, which does not fit in five bits and would
    // carry into the next channel. The restore has to stop at the channel's maximum.
    At(75, 50) = 0xFFFF; // a sprite or line drawn over the darkened hex
    ShadeHex(2, 1, SHADE_RESTORE);
    EXPECT_EQ(At(75, 50), 0xFFFF);
}

INSTANTIATE_TEST_SUITE_P(PixelFormats, ShadeTest, ::testing::Values(false, true));

// The hook lambdas capture nothing, so they count into these globals, which the test sets to zero
// before use.
static int gRecordedLoads, gRecordedRedraws, gRecordedRestores, gRecordedButtons, gRecordedPicture;

TEST(HexGrid, LinesOnSmallMap) {
    SetMapSize(2, 2);
    Surface* s = CreateSurface(120, 120);
    ASSERT_NE(s, nullptr);
    FillSurface(s, nullptr, 0xFFFF);
    gMapPicture = s;
    // Only edges between two hexes of the map are drawn here. The top edge of (1, 0) would fit on
    // the surface but has no hex above it, so it stays white.
    DrawHexGrid(false);
    gMapPicture = nullptr;
    auto black = [&](int x, int y) { return s->pixels[y * s->width + x] == 0; };
    int count = 0;
    for (int i = 0; i < s->width * s->height; i++)
        count += s->pixels[i] == 0;
    // (0,0) SE edge (15,0)-(0,25); (0,1) NE (0,25)-(15,50) and SE (15,50)-(0,75); (1,1) N (16,50)-(45,50).
    EXPECT_EQ(count, 26 + 25 + 25 + 30);
    for (auto [x, y] : {std::pair{15, 0}, {0, 25}, {15, 50}, {0, 75}, {16, 50}, {45, 50}, {7, 13}}) {
        EXPECT_TRUE(black(x, y)) << x << "," << y;
    }
    EXPECT_FALSE(black(46, 50));
    EXPECT_FALSE(black(30, 25));
    for (int y = 0; y <= 75; y++) { // the steep edges draw one pixel per row
        int n = 0;
        // Stopping at x 15 leaves out the horizontal edge, which would add 30 more pixels to row
        // 50.
        for (int x = 0; x <= 15; x++)
            n += black(x, y);
        EXPECT_EQ(n, 1) << y;
    }
    FreeSurface(s);
}

TEST(HexGrid, ToggleDrawsThenReloads) {
    SetMapSize(3, 3);
    ResetWorldHooks();
    gRecordedLoads = gRecordedRedraws = gRecordedRestores = gRecordedButtons = 0;
    gHooks.loadMapPicture = [](int n) {
        gRecordedLoads++;
        gRecordedPicture = n;
        return true;
    };
    gHooks.redrawMapObjects = [](bool keep, bool shade) { gRecordedRedraws++; };
    gHooks.restoreObjectBackgrounds = [] { gRecordedRestores++; };
    gHooks.toggleHexGridButton = [] { gRecordedButtons++; };
    Surface* s = CreateSurface(200, 200);
    FillSurface(s, nullptr, 0xFFFF);
    gMapPicture = s;
    gCurrentMap = 7;
    gHexGridOn = false;
    // Switching on draws the lines into the picture itself. Switching off has no copy to put back,
    // so it loads map 7 again, which is the only load counted.
    ToggleHexGrid();
    EXPECT_TRUE(gHexGridOn);
    EXPECT_EQ(s->pixels[50 * 200 + 30], 0); // the N edge of hex (1, 1)
    EXPECT_EQ(gRecordedRestores, 1);
    EXPECT_EQ(gRecordedRedraws, 1);
    EXPECT_EQ(gRecordedButtons, 1);
    // A reloaded picture carries no shading, so this mark must be gone afterwards; otherwise a
    // later restore would brighten pixels that were never darkened.
    gShadePlanes[0][0] = 0xFF;
    ToggleHexGridNoButton();
    EXPECT_FALSE(gHexGridOn);
    EXPECT_EQ(gRecordedLoads, 1);
    EXPECT_EQ(gRecordedPicture, 7);
    EXPECT_EQ(gShadePlanes[0][0], 0);
    EXPECT_EQ(gRecordedRedraws, 2);
    EXPECT_EQ(gRecordedButtons, 1);
    gMapPicture = nullptr;
    gCurrentMap = -1;
    FreeSurface(s);
    ResetWorldHooks();
}

TEST(HexGrid, ShadingHookIsSwapped) {
    SetShadingHook(UnshadeAllHook);
    EXPECT_EQ(gShadingHook, &UnshadeAllHook);
    SetShadingHook(nullptr);
    EXPECT_EQ(gShadingHook, nullptr);
    // The hook is global, so the test ends with the move range hook installed rather than null.
    SetShadingHook(ShadeMoveRangeHook);
}
