// test_HotspotDraw.cpp -- button frames by state, the highlight guard, help placement and card stars
#include "tests/HeadlessGame.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/Text.h"
#include "platform/sdl/Display.h"
#include "world/State.h"
#include "world/TextTables.h"
#include <gtest/gtest.h>
#include <cstring>

// A set whose frame f is a 4x4 square of pixel f + 1, so a drawn pixel names its frame.
static void MakeNumberedSet(ShapeSet* set, int count) {
    set->count = uint32_t(count);
    // The set owns this array and the surfaces in it until FreeNumberedSet releases them.
    set->frames = new ShapeFrame[size_t(count)];
    for (int f = 0; f < count; f++) {
        Surface* s = CreateSurface(4, 4);
        // Counting from 1 keeps frame 0 apart from the background, which the fixture fills with 0.
        FillSurface(s, nullptr, uint16_t(f + 1));
        // The key must not equal a frame's pixel value, or that frame would be drawn invisibly.
        // The sets here stay at 230 frames or fewer, far below it.
        SetSurfaceColorKey(s, 0xF81F);
        set->frames[f] = {4, 4, 0, 0, 4, 4, s};
    }
}
static void FreeNumberedSet(ShapeSet* set) {
    // The surfaces go first because the array holds the only pointers to them.
    for (uint32_t f = 0; f < set->count; f++)
        FreeSurface(set->frames[f].surface);
    delete[] set->frames;
    *set = {0, nullptr};
}

// Static because gHotspotList keeps pointing at it after SetUp returns.
static Hotspot gList[3];

// Sets up a list of two entries and an end mark over numbered shape sets. Entry 0 sits at (100,
// 100) with picture 70 and no text, entry 1 at (300, 300) with picture 68 and text 5. Tests change
// flags or globals, draw, and read the frame number back from an entry's corner.
class HotspotDrawTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(InitHeadlessPlatform()); }
    void SetUp() override {
        ASSERT_EQ(CreateDisplaySurfaces(), SURFACE_OK);
        ASSERT_TRUE(InitDrawTargets());
        // Must reach past the greyed frame of picture 70, which is 2 + 148 = 150.
        MakeNumberedSet(&gButtonShapes, 230);
        MakeNumberedSet(&gInfoIconShapes, 80);
        gList[0] = {HOTSPOT_VISIBLE | HOTSPOT_ACTIVE,
                    100,
                    100,
                    139,
                    119,
                    70,
                    -1,
                    0,
                    nullptr,
                    nullptr,
                    nullptr,
                    nullptr,
                    nullptr};
        gList[1] = {HOTSPOT_VISIBLE | HOTSPOT_ACTIVE,
                    300,
                    300,
                    339,
                    319,
                    68,
                    5,
                    0,
                    nullptr,
                    nullptr,
                    nullptr,
                    nullptr,
                    nullptr};
        // The end mark closes the list, so index 2 already counts as outside it.
        gList[2] = {HOTSPOT_END, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr};
        gHotspotList = nullptr;
        SetHotspotList(gList);
        gFullRedraw = 0;
        gChatNewLine = 0;
        gSuppressHotspotDraw = 0;
        gGameMode = GAME_MODE_MAP;
        FillSurface(gBackBuffer, nullptr, 0);
    }
    void TearDown() override {
        FreeNumberedSet(&gButtonShapes);
        FreeNumberedSet(&gInfoIconShapes);
        DeleteGameFont();
        ReleaseDisplaySurfaces();
    }
    // Undoes the numbering of the shape sets: pixel 3 is frame 2, and an untouched background
    // pixel gives -1.
    static int DrawnFrame(int x, int y) { return int(gBackBuffer->pixels[y * (gBackBuffer->pitch / 2) + x]) - 1; }
};

TEST_F(HotspotDrawTest, ResolveButtonFrameTable) {
    struct Case {
        int id;
        const ShapeSet* set;
        int frame;
        int pressed, greyed;
    } cases[] = {
        {67, &gButtonShapes, -1, 74, 148},       {68, &gButtonShapes, 0, 74, 148},
        {141, &gButtonShapes, 73, 74, 148},      {35, &gEditScenarioShapes, 0, 19, 38},
        {15, &gEditScenarioShapes, -20, 19, 38}, {248, &gAirSetShapes, 0, 7, 0},
        {309, &gScenarioDescShapes, 1, 1, 0},
    };
    for (const Case& c : cases) {
        // The call overwrites the id with the frame inside the set, so it works on a copy and the
        // messages can still name the case.
        int id = c.id;
        // The set's first id is subtracted: 68 gives frame 0 and 141 gives 73. Ids 67 and 15 still
        // return a set but with a negative frame, so a non-null set alone does not mean the frame
        // can be drawn.
        EXPECT_EQ(ResolveButtonFrame(&id), c.set) << c.id;
        EXPECT_EQ(id, c.frame) << c.id;
        EXPECT_EQ(gPressedOffset, c.pressed) << c.id;
        EXPECT_EQ(gGreyedOffset, c.greyed) << c.id;
    }
    // Ids below the first set or above the last one, 309, have no set at all.
    for (int bad : {-1, 310, 5000}) {
        int id = bad;
        EXPECT_EQ(ResolveButtonFrame(&id), nullptr);
    }
}

// The state adds an offset to the frame: pressed or checked gives 2 + 74 = 76 and greyed gives 2 +
// 148 = 150.
TEST_F(HotspotDrawTest, StatesPickTheirFrames) {
    // Picture 70 is frame 2 of the button set.
    struct Case {
        uint16_t flags;
        int frame;
    } cases[] = {
        {0, 2},
        {HOTSPOT_PRESSED, 76},
        {HOTSPOT_CHECKED | HOTSPOT_GREYED, 76}, // checked wins over greyed
        {HOTSPOT_GREYED, 150},
        {HOTSPOT_BLINK, 2}, // no unseen chat line: no blinking
    };
    for (const Case& c : cases) {
        gList[0].flags = uint16_t(HOTSPOT_VISIBLE | c.flags);
        DrawHotspot(gList, 0);
        EXPECT_EQ(DrawnFrame(100, 100), c.frame) << c.flags;
    }
    // An unseen chat line lets the blinking entry alternate. Each draw shows the frame for the
    // current phase and then turns the phase over, so starting with the phase set gives 76, 2, 76,
    // 2.
    gChatNewLine = 1;
    gList[0].flags = HOTSPOT_VISIBLE | HOTSPOT_BLINK | HOTSPOT_BLINK_PHASE;
    int seen[4];
    for (int& f : seen) {
        DrawHotspot(gList, 0);
        f = DrawnFrame(100, 100);
    }
    EXPECT_EQ((std::vector<int>(seen, seen + 4)), (std::vector<int>{76, 2, 76, 2}));
    // Not visible but with a picture: the bare frame.
    gList[0].flags = HOTSPOT_PICTURE | HOTSPOT_PRESSED;
    // Cleared first, since the blinking draws left frame 2 at this very spot.
    FillSurface(gBackBuffer, nullptr, 0);
    DrawCurrentHotspots();
    EXPECT_EQ(DrawnFrame(100, 100), 2);
    // While a screen builds itself nothing is drawn; nor is an entry outside the list.
    gSuppressHotspotDraw = 1;
    FillSurface(gBackBuffer, nullptr, 0);
    DrawCurrentHotspots();
    RedrawHotspot(7);
    EXPECT_EQ(DrawnFrame(100, 100), -1);
}

TEST_F(HotspotDrawTest, HighlightIgnoresAnEntryOutsideTheList) {
    // Below the list, on its end mark and far past it.
    for (int bad : {-1, 2, 500}) {
        gActiveButton = int16_t(bad);
        DrawButtonHighlight();
    }
    EXPECT_EQ(DrawnFrame(100, 100), -1);
    gActiveButton = 1;
    DrawButtonHighlight();
    EXPECT_EQ(DrawnFrame(300, 300), 62);
}

TEST_F(HotspotDrawTest, CaptionSitsBesideThePictureOrCentred) {
    ASSERT_TRUE(CreateGameFont());
    gTextTables[TEXT_GUI][5] = strdup("Go");
    gList[1].flags |= HOTSPOT_CAPTION;
    SelectTextColor(0);
    DrawHotspot(gList, 1);
    // The caption is found by scanning for its pixel value; the leftmost match is where the text
    // begins.
    uint16_t text = ColorToPixel(0);
    int minX = 800;
    for (int y = 300; y < 330; y++)
        for (int x = 290; x < 400; x++)
            if (gBackBuffer->pixels[y * 800 + x] == text && x < minX)
                minX = x;
    // The picture is 4 pixels wide and the caption keeps a gap of 5, so no text pixel lies left of
    // 309.
    EXPECT_GE(minX, 300 + 4 + 5);
    // Without a picture: centred in the entry.
    gList[1].picture = -1;
    FillSurface(gBackBuffer, nullptr, 0);
    DrawHotspot(gList, 1);
    // The entry runs from 300 to 339, so its middle is 300 + 19 = 319 and the text starts half its
    // width before that. The upper limit allows 2 pixels more for blank columns at the left of the
    // first letter.
    int w = GetTextWidth("Go"), first = 800;
    for (int y = 300; y < 330; y++)
        for (int x = 290; x < 400; x++)
            if (gBackBuffer->pixels[y * 800 + x] == text && x < first)
                first = x;
    EXPECT_GE(first, 300 + 19 - w / 2);
    EXPECT_LE(first, 300 + 19 - w / 2 + 2);
    // The text table outlives the test, so the string is freed and the slot cleared to leave no
    // dangling pointer for the next one.
    free(gTextTables[TEXT_GUI][5]);
    gTextTables[TEXT_GUI][5] = nullptr;
}

TEST_F(HotspotDrawTest, HelpIsShownOnceAndPlacedByScreen) {
    ASSERT_TRUE(CreateGameFont());
    gTextTables[TEXT_GUI][5] = strdup("Save this game");
    std::memset(gPopupMessages, 0, sizeof gPopupMessages);
    // No entry has had its help shown yet, so the first call must show it.
    gHelpHotspot = -1;
    gGameMode = GAME_MODE_SAVE_GAME;
    gActiveButton = 1;
    ShowHotspotHelp();
    int w = GetTextWidth("Save this game");
    EXPECT_EQ(gPopupMessages[0].shown, 1);
    // On the save screen the help is centred on x = 394 at a fixed height, wherever the entry
    // itself lies.
    EXPECT_EQ(gPopupMessages[0].x, 394 - w / 2);
    EXPECT_EQ(gPopupMessages[0].y, 83);
    EXPECT_EQ(gHelpHotspot, 1);
    HidePopupText();
    // gHelpHotspot still names entry 1, so the box that was hidden by hand stays hidden.
    ShowHotspotHelp(); // same entry: not shown again
    EXPECT_EQ(gPopupMessages[0].shown, 0);
    gList[0].flags |= HOTSPOT_TRANSPARENT;
    gList[0].text = 5;
    // Puts a box up so that there is one for the transparent entry to hide.
    ShowPopupText(10, 10, 0, "%s", "x");
    gActiveButton = 0;
    ShowHotspotHelp(); // transparent entry hides the box
    EXPECT_EQ(gPopupMessages[0].shown, 0);
    EXPECT_EQ(gHelpHotspot, 0);
    free(gTextTables[TEXT_GUI][5]);
    gTextTables[TEXT_GUI][5] = nullptr;
}

TEST_F(HotspotDrawTest, StarsStopAtLevelSix) {
    struct Case {
        int level, style, frame;
    } cases[] = {{9, 0, 23}, {3, 0, 20}, {9, 2, 30}, {0, 1, 0}, {-2, 1, 0}};
    // In style 0 level 3 gives frame 20, so the frame is 17 plus the level, and level 9 is held at
    // 6 and gives 23. Style 2 likewise ends at 30. Nothing is cleared between cases, so each call
    // has to paint over the pixel left by the one before.
    for (const Case& c : cases) {
        DrawUnitPictureAndStars(0, 0, c.level, c.style);
        EXPECT_EQ(DrawnFrame(104, 106), c.frame) << c.level << "/" << c.style;
    }
    DrawUnitPictureAndStars(9, 0, 1, 0); // outside the list: nothing, no fault
}
