// test_Modes.cpp -- hotspot scanning, mode switching, the accelerator table and the keys' way to the mode
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Hotspot.h"
#include "platform/sdl/Messages.h"
#include "world/State.h"
#include "world/Turn.h"
#include <gtest/gtest.h>
#include <string>

// Feeds mouse messages straight to the hotspot scanner, switches between registered game modes and
// sends injected keys through the accelerator table, then compares logs and globals with what is
// expected. The click, right-click and hover routines append a letter and gActiveButton to gLog,
// so one string shows which routine ran, for which entry and in what order. The list and the mode
// variables are globals, so the fixture puts them back before each test; gEntries and gCommands
// are cleared by the tests that use them.
static std::string gLog;
static void ClickA() { gLog += "A" + std::to_string(gActiveButton); }
static void ClickB() { gLog += "B" + std::to_string(gActiveButton); }
static void RightA() { gLog += "r" + std::to_string(gActiveButton); }
static void HoverA() { gLog += "h" + std::to_string(gActiveButton); }

constexpr uint16_t ON = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE;

// 0: small button over 1: the large area; 2: inactive visible; 3: inactive transparent over 4;
// 5: repeat; 6: keep-press; 7: no click routine over 8.
static Hotspot gList[] = {
    {ON, 10, 10, 19, 19, 0, -1, 0, nullptr, nullptr, ClickA, RightA, HoverA},
    {ON, 0, 0, 99, 99, 0, -1, 0, nullptr, nullptr, ClickB, nullptr, nullptr},
    {HOTSPOT_VISIBLE, 200, 0, 209, 9, 0, -1, 0, nullptr, nullptr, ClickA, nullptr, nullptr},
    {HOTSPOT_VISIBLE | HOTSPOT_TRANSPARENT, 220, 0, 229, 9, 0, -1, 0, nullptr, nullptr, ClickA, nullptr, nullptr},
    {ON, 200, 0, 299, 9, 0, -1, 0, nullptr, nullptr, ClickB, nullptr, nullptr},
    {ON | HOTSPOT_REPEAT, 300, 0, 309, 9, 0, -1, 0, nullptr, nullptr, ClickA, nullptr, nullptr},
    {ON | HOTSPOT_KEEP_PRESS, 320, 0, 329, 9, 0, -1, 0, nullptr, nullptr, ClickA, nullptr, nullptr},
    {ON, 400, 0, 409, 9, 0, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
    {ON, 400, 0, 499, 9, 0, -1, 0, nullptr, nullptr, ClickB, nullptr, nullptr},
    {HOTSPOT_END, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// A snapshot of gList taken at start-up. It has to stay below gList, because objects in one file
// are initialised in the order they are defined. The 10 is nine entries plus the end marker and is
// repeated in SetUp.
static const Hotspot gPristine[10] = {
    gList[0], gList[1], gList[2], gList[3], gList[4], gList[5], gList[6], gList[7], gList[8], gList[9],
};

class ModesTest : public testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 10; i++)
            gList[i] = gPristine[i];
        // SetHotspotList unpresses the outgoing list. Dropping the list and the press first leaves
        // it nothing to act on when an earlier test ended with a press still held, as the
        // keep-press one does with entry 6.
        gHotspotList = nullptr;
        gPressedHotspot = -1;
        SetHotspotList(gList);
        gLeftButtonDown = 0;
        gLog.clear();
        InitGameModes();
        gGameMode = gLastGameMode = 0;
    }
    // Press at (x, y), optionally drag to (dx, dy), release there.
    static void Click(int x, int y, int dx, int dy) {
        // The scanner is called directly, so the helper keeps the held-button global in step
        // itself: 1 through press and drag, 0 before the release.
        gLeftButtonDown = 1;
        scanbuttons(WM_LBUTTONDOWN, x, y);
        if (dx != x || dy != y)
            scanbuttons(WM_MOUSEMOVE, dx, dy);
        gLeftButtonDown = 0;
        scanbuttons(WM_LBUTTONUP, dx, dy);
    }
};

// The digit in the log is the index in gList. (15, 15) lies in entry 0 (10 to 19) and in entry 1
// (0 to 99), and the lower index wins, giving A0. (225, 5) lies in entries 3 and 4, and the click
// falls through to give B4.
TEST_F(ModesTest, ScanButtonsTable) {
    struct Case {
        int x, y, dx, dy;
        const char* log;
    } cases[] = {
        {15, 15, 15, 15, "A0"},                       // the earlier of two overlapping entries
        {50, 50, 50, 50, "B1"}, {205, 5, 205, 5, ""}, // inactive visible swallows
        {225, 5, 225, 5, "B4"},                       // inactive transparent passes on
        {15, 15, 150, 150, ""},                       // pressed, dragged off, released elsewhere
        {405, 5, 405, 5, "B8"},                       // no click routine: offered to the entry below
        {305, 5, 305, 5, "A5"},                       // repeat fires on the press only
    };
    for (const Case& c : cases) {
        gLog.clear();
        Click(c.x, c.y, c.dx, c.dy);
        EXPECT_EQ(gLog, c.log) << c.x << "," << c.y;
        // A release has to drop the press even when no click routine ran, as after the drag to
        // (150, 150), which is outside every entry.
        EXPECT_EQ(gPressedHotspot, -1);
    }
}

// While the button is held, gPressedHotspot remembers the entry and the PRESSED flag follows the
// pointer: off the entry it clears, back on it returns.
TEST_F(ModesTest, DragBackShowsPressedAndKeepPressHolds) {
    gLeftButtonDown = 1;
    scanbuttons(WM_LBUTTONDOWN, 15, 15);
    scanbuttons(WM_MOUSEMOVE, 150, 150);
    EXPECT_FALSE(gList[0].flags & HOTSPOT_PRESSED);
    scanbuttons(WM_MOUSEMOVE, 15, 15);
    EXPECT_TRUE(gList[0].flags & HOTSPOT_PRESSED);
    EXPECT_EQ(gPressedHotspot, 0);
    scanbuttons(WM_LBUTTONUP, 15, 15);

    // Entry 6 has KEEP_PRESS, so moving to (50, 50), inside entry 1, changes neither its flag nor
    // the active button.
    scanbuttons(WM_LBUTTONDOWN, 325, 5);
    scanbuttons(WM_MOUSEMOVE, 50, 50); // over another entry
    EXPECT_TRUE(gList[6].flags & HOTSPOT_PRESSED);
    EXPECT_EQ(gActiveButton, 6);
}

// Three A5 come from one press and two repeat ticks; the release adds none.
TEST_F(ModesTest, RepeatTicksFireWhileHeldAndOtherMessages) {
    gLeftButtonDown = 1;
    scanbuttons(WM_LBUTTONDOWN, 305, 5);
    scanbuttons(SCAN_REPEAT, 305, 5);
    scanbuttons(SCAN_REPEAT, 305, 5);
    scanbuttons(WM_LBUTTONUP, 305, 5);
    EXPECT_EQ(gLog, "A5A5A5");
    gLog.clear();
    EXPECT_TRUE(scanbuttons(WM_RBUTTONDOWN, 15, 15));
    EXPECT_TRUE(scanbuttons(WM_MOUSEMOVE, 15, 15));
    // The hit test reports the entry through gActiveButton and adds nothing to the log.
    EXPECT_TRUE(scanbuttons(SCAN_HIT_TEST, 50, 50));
    EXPECT_EQ(gActiveButton, 1);
    EXPECT_FALSE(scanbuttons(WM_RBUTTONDOWN, 50, 50)) << "no right-click routine anywhere below";
    EXPECT_FALSE(scanbuttons(WM_MOUSEMOVE, 700, 500));
    EXPECT_EQ(gActiveButton, -1);
    EXPECT_EQ(gLog, "r0h0");
    gHotspotList = nullptr;
    EXPECT_FALSE(scanbuttons(WM_LBUTTONDOWN, 15, 15));
}

// ACTIVE and GREYED are kept as opposites: setting one clears the other, whichever setter is used.
TEST_F(ModesTest, ButtonSettersRefuseBadIndexes) {
    SetButtonActive(1, false);
    EXPECT_EQ(gList[1].flags & (HOTSPOT_ACTIVE | HOTSPOT_GREYED), HOTSPOT_GREYED);
    SetListButtonActive(gList, 1, true);
    EXPECT_EQ(gList[1].flags & (HOTSPOT_ACTIVE | HOTSPOT_GREYED), HOTSPOT_ACTIVE);
    ToggleButtonChecked(2);
    EXPECT_TRUE(gList[2].flags & HOTSPOT_CHECKED);
    SetButtonVisible(2, false);
    EXPECT_FALSE(gList[2].flags & HOTSPOT_VISIBLE);
    // Valid indexes are 0 to 8. Index 9 is inside the array but holds the end marker, so a write
    // there would damage what ends the list.
    for (int bad : {-1, 9, 10, 1000}) {
        SetButtonActive(bad, false);
        SetListButtonActive(gList, bad, false);
        ToggleButtonChecked(bad);
        SetButtonVisible(bad, false);
    }
    EXPECT_EQ(gList[9].flags, HOTSPOT_END);
    EXPECT_EQ(gHotspotCount, 9);
}

TEST_F(ModesTest, SetHotspotListUnpressesTheOldList) {
    gLeftButtonDown = 1;
    scanbuttons(WM_LBUTTONDOWN, 15, 15);
    // Static, because the scanner works on the caller's own array and still points at it when the
    // test returns. The end marker is not counted, so this list has 0 entries.
    static Hotspot other[] = {{HOTSPOT_END, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr}};
    SetHotspotList(other);
    EXPECT_FALSE(gList[0].flags & HOTSPOT_PRESSED);
    EXPECT_EQ(gPressedHotspot, -1);
    EXPECT_EQ(gHotspotCount, 0);
}

static int gEntries = 0;
static void CountEntry() { gEntries++; }

// Entering a mode stores the one before in gLastGameMode, and restoring swaps the two. From mode 3
// to 17 and back leaves 3 current and 17 last, and runs the entry routine of 3 a second time.
TEST_F(ModesTest, SetGameModeAndRestoreGameMode) {
    RegisterGameMode(GAME_MODE_TEXT_PAGE, CountEntry, nullptr, nullptr, nullptr);
    gEntries = 0;
    SetGameMode(GAME_MODE_TEXT_PAGE, false);
    EXPECT_EQ(gGameMode, 3);
    EXPECT_EQ(gEntries, 1);
    gRedrawNeeded = 0;
    SetGameMode(GAME_MODE_TEXT_PAGE, true);
    EXPECT_EQ(gEntries, 1) << "the same mode: no entry";
    EXPECT_EQ(gRedrawNeeded, 0) << "and no redraw, even when asked";
    SetGameMode(GAME_MODE_DOSSIER, false);
    RestoreGameMode();
    EXPECT_EQ(gGameMode, 3);
    EXPECT_EQ(gLastGameMode, 17);
    EXPECT_EQ(gEntries, 2);
    // With the last mode equal to the current one, restoring is the same-mode case and runs no
    // entry.
    gLastGameMode = 3;
    RestoreGameMode();
    EXPECT_EQ(gGameMode, 3);
    EXPECT_EQ(gLastGameMode, 3);
    EXPECT_EQ(gEntries, 2);
    SetGameMode(GAME_MODE_MAP_BACKDROP, false);
    EXPECT_EQ(gHotspotCount, -1);
}

static std::string gCommands;
// The command number is in the low 16 bits of wParam; the trailing space keeps successive numbers
// apart.
static int32_t RecordCommands(uint32_t message, uint32_t wParam, int32_t) {
    if (message == WM_COMMAND)
        gCommands += std::to_string(wParam & 0xFFFF) + " ";
    return 0;
}

// Modifiers must match as a whole: R, Shift+R and Alt+R are three different commands, and Ctrl+R
// is none of them rather than falling back to plain R.
TEST_F(ModesTest, AcceleratorsMatchModifiersExactly) {
    PlatformSetWindowProc(RecordCommands);
    PlatformResetMessages();
    struct Case {
        uint32_t vk;
        uint8_t mods;
        int command; // -1: not translated
    } cases[] = {
        {'R', 0, CMD_PURCHASE},
        {'R', KEYMOD_SHIFT, CMD_NONE_SHIFT_R},
        {'R', KEYMOD_ALT, CMD_REINFORCE},
        {'R', KEYMOD_CONTROL, -1},
        {'Q', KEYMOD_CONTROL, CMD_QUIT},
        {'Q', 0, -1},
        {'E', KEYMOD_ALT, CMD_AIR_TRANSPORT},
        {'E', 0, -1},
        {'E', KEYMOD_SHIFT, CMD_END_TURN},
        {VK_ADD, 0, CMD_SCROLL_FASTER},
        {VK_ESCAPE, 0, CMD_ESCAPE},
        {'8', 0, CMD_STRENGTH_MARKS},
        {'9', 0, -1},
        {VK_SPACE, 0, CMD_CENTRE_ON_UNIT},
        {'A', KEYMOD_ALT | KEYMOD_SHIFT, -1},
    };
    for (const Case& c : cases) {
        PlatformResetMessages();
        gCommands.clear();
        PlatformInjectKey(c.vk, c.mods, true, nullptr);
        PlatformMessage m;
        bool translated = false;
        // Drains the queue but offers only key-down messages to the table. WM_SYSKEYDOWN is needed
        // too, since that is how a key held with Alt arrives.
        while (PlatformPeekMessage(&m, true))
            if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN)
                translated = PlatformTranslateAccelerator(gAccelTable, ACCELERATOR_COUNT, &m);
        EXPECT_EQ(translated, c.command != -1) << c.vk << " mods " << int(c.mods);
        if (c.command != -1) {
            EXPECT_EQ(gCommands, std::to_string(c.command) + " ");
        }
    }
    PlatformSetWindowProc(nullptr);
}

TEST_F(ModesTest, EscapeRunsTheModeEscape) {
    RegisterGameMode(GAME_MODE_EMAIL_CHOICE, CountEntry, nullptr, CountEntry, nullptr);
    SetGameMode(GAME_MODE_EMAIL_CHOICE, false);
    // SetGameMode has just run CountEntry as the entry routine; clearing the count here leaves
    // only the escape calls to be counted.
    gEntries = 0;
    gCurrentPlayer = 0;
    gPlayerTable[0].computer = 0;
    HandleCommand(CMD_ESCAPE);
    EXPECT_EQ(gEntries, 1) << "Esc runs the row's escape";
    gCurrentPlayer = -1;
    HandleCommand(CMD_ESCAPE);
    EXPECT_EQ(gEntries, 1) << "before any game keys do nothing";
}
