// test_ButtonArt.cpp -- the demo art gives each button picture id a frame of its entry's size in every state
#include "engine/Archive.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/Shape.h"
#include <gtest/gtest.h>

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
    const struct { int id; const ShapeSet* set; const char* name; int width, height; } ids[] = {
        {155, &gScenarioListShapes, "tz_scen.s16", 266, 27},   // a scenario row, not an arrow button
        {149, &gScenarioListShapes, "tz_scen.s16", 25, 26},    // played by the computer
        {150, &gScenarioListShapes, "tz_scen.s16", 25, 26},    // played by a person
        {110, &gButtonShapes, "buttons.s16", 18, 10},          // list up
        {109, &gButtonShapes, "buttons.s16", 18, 10},          // list down
        {98, &gButtonShapes, "buttons.s16", 26, 26},
        {88, &gButtonShapes, "buttons.s16", 26, 26},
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

// Frames the screens draw by number: the row highlight, the location marker, the prestige field, value tiles.
TEST_F(ButtonArt, ScreenFramesFitWhatTheyCover) {
    const FrameSize frames[] = {
        {"tz_scen.s16", 1, 266, 27}, {"tz_scen.s16", 45, 25, 25}, {"tz_scen.s16", 12, 40, 26},
        {"infoicon.s16", 39, 43, 52}, {"infoicon.s16", 39 + 23, 43, 52}, {"infoicon.s16", 55, 43, 52},
        {"infoicon.s16", 56, 120, 55},
    };
    ExpectFrameSizes(frames, sizeof frames / sizeof frames[0]);
}
