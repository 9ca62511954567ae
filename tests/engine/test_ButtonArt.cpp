// test_ButtonArt.cpp -- the demo art gives each button picture id a frame of its entry's size in every state
#include "engine/Archive.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/Shape.h"
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

struct FrameSize {
    const char* set;
    int frame, width, height;
};

static void ExpectFrameSizes(const FrameSize* cases, size_t count) {
    ShapeSet set = {};
    for (size_t i = 0; i < count; i++) {
        const FrameSize& c = cases[i];
        ASSERT_TRUE(LoadShapeFromArchive(c.set, &set)) << c.set;
        ASSERT_LT(uint32_t(c.frame), set.count) << c.set << " frame " << c.frame;
        EXPECT_EQ(set.frames[c.frame].width, c.width) << c.set << " frame " << c.frame;
        EXPECT_EQ(set.frames[c.frame].height, c.height) << c.set << " frame " << c.frame;
    }
    FreeShapeSet(&set);
}

class ButtonArt : public testing::Test {
protected:
    void SetUp() override {
        InitShapeLibrary(false, 0xF81F);
        ASSERT_TRUE(OpenArchive(VORDANE_BUILD_DIR "/game/zr2vor.dat", ARCHIVE_GAME_HANDLES));
    }
    void TearDown() override { CloseArchive(); }
};

// Picture ids of the scenario choice and the small list arrows, resolved in the normal, pressed and greyed state.
TEST_F(ButtonArt, PictureIdsGetFramesOfTheirEntrySize) {
    const struct {
        int id;
        const ShapeSet* set;
        const char* name;
        int width, height;
    } ids[] = {
        {155, &gScenarioListShapes, "tz_scen.s16", 266, 27}, // a scenario row, not an arrow button
        {149, &gScenarioListShapes, "tz_scen.s16", 25, 26},  // played by the computer
        {150, &gScenarioListShapes, "tz_scen.s16", 25, 26},  // played by a person
        {110, &gButtonShapes, "buttons.s16", 18, 10},        // list up
        {109, &gButtonShapes, "buttons.s16", 18, 10},        // list down
        {98, &gButtonShapes, "buttons.s16", 26, 26},         {88, &gButtonShapes, "buttons.s16", 26, 26},
    };
    for (const auto& c : ids) {
        int frame = c.id;
        ASSERT_EQ(ResolveButtonFrame(&frame), c.set) << c.id;
        const FrameSize states[] = {{c.name, frame + gNormalOffset, c.width, c.height},
                                    {c.name, frame + gPressedOffset, c.width, c.height},
                                    {c.name, frame + gGreyedOffset, c.width, c.height}};
        ExpectFrameSizes(states, 3);
    }
}

// Frames the screens draw by number: the row highlight, the location marker, the prestige field, the unit card.
TEST_F(ButtonArt, ScreenFramesFitWhatTheyCover) {
    const FrameSize frames[] = {
        {"tz_scen.s16", 1, 266, 27},
        {"tz_scen.s16", 45, 25, 25},
        {"tz_scen.s16", 12, 40, 26},
        {"infoicon.s16", 56, 118, 55}, // as wide as the card places of the purchase, army and deployment lists
    };
    ExpectFrameSizes(frames, sizeof frames / sizeof frames[0]);
}

// The unit panel's value tiles (picture ids 220..241; 222 is shown by no screen).
static const int VALUE_TILE_IDS[] = {220, 221, 223, 224, 225, 226, 227, 228, 229, 230, 231,
                                     232, 233, 234, 235, 236, 237, 238, 239, 240, 241};
enum { TILE_WIDTH = 43, TILE_HEIGHT = 52, TILE_BAND_TOP = 14, TILE_BAND_BOTTOM = 38 };

static uint16_t PixelAt(const ShapeFrame& f, int x, int y) { return f.surface->pixels[y * (f.surface->pitch / 2) + x]; }

// Each tile is 43 x 52 in its normal and pressed look, and leaves the strips above and below its icon
// band clear: the panel prints values there.
TEST_F(ButtonArt, ValueTilesFitTheirBoxesAndLeaveTheValueStripClear) {
    ShapeSet set = {};
    ASSERT_TRUE(LoadShapeFromArchive("infoicon.s16", &set));
    for (int id : VALUE_TILE_IDS) {
        int frame = id;
        ASSERT_EQ(ResolveButtonFrame(&frame), &gInfoIconShapes) << id;
        for (int state : {frame + gNormalOffset, frame + gPressedOffset}) {
            ASSERT_LT(uint32_t(state), set.count) << id;
            const ShapeFrame& f = set.frames[state];
            ASSERT_EQ(f.width, TILE_WIDTH) << id;
            ASSERT_EQ(f.height, TILE_HEIGHT) << id;
            ASSERT_NE(f.surface, nullptr) << id;
            for (int y = 0; y < TILE_HEIGHT; y++) {
                if (y >= TILE_BAND_TOP && y < TILE_BAND_BOTTOM)
                    continue;
                for (int x = 0; x < TILE_WIDTH; x++)
                    ASSERT_EQ(PixelAt(f, x, y), f.surface->colorKey) << id << " at " << x << "," << y;
            }
        }
    }
    FreeShapeSet(&set);
}

// No two value tiles share an icon: each says which value it stands for.
TEST_F(ButtonArt, ValueTilesHaveIconsOfTheirOwn) {
    ShapeSet set = {};
    ASSERT_TRUE(LoadShapeFromArchive("infoicon.s16", &set));
    auto icon = [&](int id) {
        ResolveButtonFrame(&id);
        const ShapeFrame& f = set.frames[id + gNormalOffset];
        std::vector<uint16_t> px;
        for (int y = TILE_BAND_TOP; y < TILE_BAND_BOTTOM; y++)
            for (int x = 0; x < TILE_WIDTH; x++)
                px.push_back(PixelAt(f, x, y));
        return px;
    };
    for (size_t a = 0; a < std::size(VALUE_TILE_IDS); a++)
        for (size_t b = a + 1; b < std::size(VALUE_TILE_IDS); b++)
            EXPECT_NE(icon(VALUE_TILE_IDS[a]), icon(VALUE_TILE_IDS[b]))
                << VALUE_TILE_IDS[a] << " and " << VALUE_TILE_IDS[b];
    FreeShapeSet(&set);
}

static bool Bright(uint16_t p) { return (p >> 11) > 20 && ((p >> 5) & 63) > 40; } // 5-6-5

// The start picture carries each button's words on a step of its own left of a line down to the button.
TEST_F(ButtonArt, TheStartPictureNamesEveryButton) {
    ShapeSet set = {};
    ASSERT_TRUE(LoadShapeFromArchive("starb.s16", &set));
    ASSERT_GT(set.count, 1u);
    const ShapeFrame& f = set.frames[1];
    ASSERT_EQ(f.width, 800);
    for (int i = 0; i < 10; i++) {
        int centre = 382 + 38 * i, band = 520 - 19 * i - 7, bright = 0;
        for (int y = band; y < band + 14; y++)
            for (int x = centre - 150; x < centre - 6; x++)
                bright += Bright(PixelAt(f, x, y));
        EXPECT_GT(bright, 40) << "no words beside button " << i;
    }
    FreeShapeSet(&set);
}

// The chosen card of a list looks chosen: its face differs from a plain card's and from the hover frame.
TEST_F(ButtonArt, TheChosenCardStandsOut) {
    ShapeSet set = {};
    ASSERT_TRUE(LoadShapeFromArchive("infoicon.s16", &set));
    ASSERT_GT(set.count, 79u);
    const ShapeFrame &plain = set.frames[56], &chosen = set.frames[79];
    EXPECT_NE(PixelAt(plain, 60, 27), PixelAt(chosen, 60, 27)) << "the face";
    EXPECT_NE(PixelAt(plain, 0, 0), PixelAt(chosen, 0, 0)) << "the edge";
    FreeShapeSet(&set);
}

// The pixels of a frame, whole.
static std::vector<uint16_t> FramePixels(const ShapeFrame& f) {
    std::vector<uint16_t> px;
    for (int y = 0; y < f.height; y++)
        for (int x = 0; x < f.width; x++)
            px.push_back(PixelAt(f, x, y));
    return px;
}
static bool Dark(uint16_t p) { return (p >> 11) < 6 && ((p >> 5) & 63) < 12 && (p & 31) < 6; } // 5-6-5

// Frames of one set that must each show a picture of their own.
static void ExpectDistinct(const char* name, const std::vector<int>& f) {
    ShapeSet set = {};
    ASSERT_TRUE(LoadShapeFromArchive(name, &set)) << name;
    for (size_t a = 0; a < f.size(); a++)
        for (size_t b = a + 1; b < f.size(); b++)
            EXPECT_NE(FramePixels(set.frames[f[a]]), FramePixels(set.frames[f[b]]))
                << name << " frames " << f[a] << " and " << f[b];
    FreeShapeSet(&set);
}

// Each demo class has a picture of its own on its counter: the outline of what is dark or clear differs
// class by class, and no land counter carries the lines corner to corner of the old symbols.
TEST_F(ButtonArt, UnitCountersShowTheirClassAsAPictureOfItsOwn) {
    const char* units[] = {"inf1",     "tank1",   "recon1", "atgun1",   "flak1",  "truck1",   "arty1", "ad1",
                           "fighter1", "bomber1", "heli1",  "airlift1", "uboat1", "destroy1", "ship1"};
    std::vector<std::vector<bool>> outlines;
    for (const char* u : units) {
        ShapeSet set = {};
        ASSERT_TRUE(LoadShapeFromArchive((std::string(u) + ".s16").c_str(), &set)) << u;
        const ShapeFrame& f = set.frames[4];
        std::vector<bool> outline;
        for (uint16_t p : FramePixels(f))
            outline.push_back(p == f.surface->colorKey || Dark(p));
        outlines.push_back(outline);
        bool land = PixelAt(f, 40, 15) != f.surface->colorKey;
        if (land) {
            for (auto [x, y] : {std::pair{19, 18}, std::pair{60, 18}, std::pair{19, 41}, std::pair{60, 41}})
                EXPECT_FALSE(Dark(PixelAt(f, x, y))) << u << " at " << x << "," << y;
        }
        FreeShapeSet(&set);
    }
    for (size_t a = 0; a < outlines.size(); a++)
        for (size_t b = a + 1; b < outlines.size(); b++)
            EXPECT_NE(outlines[a], outlines[b]) << units[a] << " and " << units[b];
}

// The purchase screen's class buttons, the air-mission buttons and rows, and the ability icons each
// draw a picture of their own; the ability icons fit their 20 x 20 places.
TEST_F(ButtonArt, ClassMissionAndAbilityButtonsDifferFromEachOther) {
    ExpectDistinct("purchase.s16", {4, 5, 6, 7, 8, 9, 10});
    ExpectDistinct("airslct.s16", {9, 10, 11, 12, 13, 14, 15});
    ExpectDistinct("airset.s16", {12, 13, 14, 15, 16, 17, 18});
    std::vector<int> abilities;
    for (int id = 121; id <= 128; id++) {
        int frame = id;
        ASSERT_EQ(ResolveButtonFrame(&frame), &gButtonShapes);
        const FrameSize sizes[] = {{"buttons.s16", frame + gNormalOffset, 20, 20},
                                   {"buttons.s16", frame + gGreyedOffset, 20, 20}};
        ExpectFrameSizes(sizes, 2);
        abilities.push_back(frame + gNormalOffset);
    }
    ExpectDistinct("buttons.s16", abilities);
}
