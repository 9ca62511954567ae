// test_Toolkit.cpp -- the modal loops: waits, pop-up menu, yes/no box, text and number entry, message panel
#include "ToolkitFixture.h"
#include "engine/TextEntry.h"
#include <string>

// Drives the blocking loops of the toolkit from a single thread. Since a call returns only when
// its loop ends, a test queues keys, clicks or a quit first, then makes the call and checks the
// result. ExpectCallerRestored then checks that the caller's state is back, and TakeQuit fetches a
// quit the loop has passed on. Where something must happen while a loop runs, the test puts it
// into a gSeams hook or the entry's redraw callback. Waits are measured on the platform clock in
// virtual time.
static int gMenuChoice;
// EnterText refuses a null callback, so tests that draw nothing pass this empty one.
static void NoRedraw(const char*) {}

TEST_F(ToolkitTest, TimedWaitTakesVirtualTimeOnlyAndRestoresTheMode) {
    // A length of zero or less returns 0 at once, while a wait that has run returns 1.
    EXPECT_EQ(TimedWait(0, false), 0);
    EXPECT_EQ(TimedWait(-5, true), 0);
    EXPECT_EQ(TimedWaitSeconds(0, false), 0);
    ExpectCallerRestored();

    uint32_t before = PlatformTimeMs();
    EXPECT_EQ(TimedWait(500, true), 1);
    // The wait may overshoot by part of a loop pass, but must not end early; the 100 ms above 500
    // are that allowance.
    EXPECT_GE(PlatformTimeMs() - before, 500u);
    EXPECT_LT(PlatformTimeMs() - before, 600u);
    ExpectCallerRestored();

    // A key ends a wait in seconds early; F11 does not.
    Key(VK_F11);
    Key('A');
    before = PlatformTimeMs();
    EXPECT_EQ(TimedWaitSeconds(30, false), 1);
    // Far below the 30 seconds asked for, so it was the key that ended the wait.
    EXPECT_LT(PlatformTimeMs() - before, 1000u);
    ExpectCallerRestored();
}

TEST_F(ToolkitTest, EveryLoopReturnsAQuitAndPostsItAgain) {
    // Each block uses its own code, so a quit left over from an earlier block cannot satisfy a
    // later check.
    PlatformPostQuitMessage(42);
    EXPECT_EQ(TimedWait(10000, false), 42);
    ExpectCallerRestored();
    // The inner loop has taken the quit off the queue and must post it again, or the loops around
    // it would run on. Fetching it here also empties the queue for the next block.
    EXPECT_EQ(TakeQuit(), 42);

    PlatformPostQuitMessage(43);
    EXPECT_FALSE(AskYesNo("Really?", true));
    ExpectCallerRestored();
    EXPECT_EQ(TakeQuit(), 43);

    ClearPopupMenu();
    // An empty menu returns -1 without waiting, so there must be an item for the loop to meet the
    // quit.
    AddPopupMenuItem("one", OnPopupMenuItem);
    PlatformPostQuitMessage(44);
    EXPECT_EQ(ShowPopupMenu(-1, -1), -1);
    ExpectCallerRestored();
    EXPECT_EQ(TakeQuit(), 44);

    PlatformPostQuitMessage(45);
    EXPECT_FALSE(EnterText(20, false, "abc", NoRedraw));
    // A quit makes EnterText return false with the cancel flag set, while Escape sets the same
    // flag but returns true.
    EXPECT_TRUE(gEntryCancelled);
    ExpectCallerRestored();
    EXPECT_EQ(TakeQuit(), 45);

    PlatformPostQuitMessage(46);
    EXPECT_EQ(PumpMessagesAndRefresh(), 46);
    EXPECT_EQ(TakeQuit(), 46);
}

TEST_F(ToolkitTest, YesNoAnswersYesOnlyForAClickOnYes) {
    // With buttons false the box has no yes or no, and a click at any place, here (20, 20),
    // answers true. With buttons, either mouse button works on Yes, and Escape counts as No.
    struct Case {
        const char* name;
        bool buttons;
        int x, y; // a click, or -1 for Escape
        bool right;
        bool answer;
    } cases[] = {
        {"left on yes", true, 510, 300, false, true},     {"right on yes", true, 510, 300, true, true},
        {"left on no", true, 550, 300, false, false},     {"escape", true, -1, -1, false, false},
        {"ok box, anywhere", false, 20, 20, false, true},
    };
    for (const Case& c : cases) {
        if (c.x < 0)
            Key(VK_ESCAPE);
        else
            Click(c.x, c.y, c.right);
        EXPECT_EQ(AskYesNo("Leave the game?", c.buttons), c.answer) << c.name;
        ExpectCallerRestored();
    }
    // A click outside the buttons leaves a yes/no box open: the next click on No closes it.
    Click(20, 20);
    Click(550, 300);
    EXPECT_FALSE(AskYesNo("Leave the game?", true));
    // Here -1 means that no quit was queued: closing the box by a click must not post one.
    EXPECT_EQ(TakeQuit(), -1);
    // An empty text asks nothing.
    int presents = PlatformPresentCount();
    EXPECT_TRUE(AskYesNo("", true));
    EXPECT_TRUE(AskYesNo(nullptr, true));
    // An unchanged present count shows that the empty question put nothing on the screen, beyond
    // merely answering true.
    EXPECT_EQ(int(PlatformPresentCount()), presents);
}

TEST_F(ToolkitTest, NestedModalsRestoreEachLevel) {
    // A wait inside a yes/no box comes back to the box, which comes back to the map screen.
    static bool inner;
    // The wait started in this hook runs the hook again from its own loop, so the flag must be set
    // before the wait or the calls would nest without end.
    gSeams.receiveGameMessages = [] {
        if (inner)
            return;
        inner = true;
        EXPECT_EQ(TimedWait(50, false), 1);
        // Once the wait is over, both the box's mode and the mode the box will return to must be
        // back; restoring only the first would lose the map screen.
        EXPECT_EQ(gGameMode, GAME_MODE_YES_NO);
        EXPECT_EQ(gLastGameMode, GAME_MODE_MAP);
        // Queued only after the wait has returned, so that the box's own loop receives the click.
        Click(510, 300);
    };
    // The flag is static because a lambda without captures cannot hold it, so it keeps its value
    // between runs and is reset here.
    inner = false;
    EXPECT_TRUE(AskYesNo("Nested?", true));
    ExpectCallerRestored();
}

TEST_F(ToolkitTest, PopupMenuGeometryChoiceAndCancel) {
    ClearPopupMenu();
    EXPECT_FALSE(AddPopupMenuItem("", OnPopupMenuItem));
    EXPECT_FALSE(AddPopupMenuItem(nullptr, OnPopupMenuItem));
    for (int i = 0; i < POPUP_MENU_MAX; i++) {
        EXPECT_TRUE(AddPopupMenuItem("item", OnPopupMenuItem));
    }
    EXPECT_FALSE(AddPopupMenuItem("sixteenth", OnPopupMenuItem));
    EXPECT_EQ(gPopupMenuCount, POPUP_MENU_MAX);
    // The end marker of a full menu sits at index POPUP_MENU_MAX, so the list needs one entry more
    // than the menu has items.
    EXPECT_TRUE(gPopupMenuList[POPUP_MENU_MAX].flags & HOTSPOT_END);

    ClearPopupMenu();
    AddPopupMenuItem("short", OnPopupMenuItem);
    AddPopupMenuItem("longer", OnPopupMenuItem);
    // Fixed widths replace the measured ones, so the geometry below does not depend on the font.
    // The wider item decides: 100 plus 40 gives 140, and two items of 25 plus 10 give a height of
    // 60.
    gPopupMenuItems[0].width = 60;
    gPopupMenuItems[1].width = 100;
    ASSERT_TRUE(DrawPopupMenu(-1, -1, false));
    // 140 x 60 at (250, 210): items 25 high from y 215.
    EXPECT_EQ(gPopupMenuList[0].left, 255);
    EXPECT_EQ(gPopupMenuList[0].top, 215);
    EXPECT_EQ(gPopupMenuList[1].top, 240);
    EXPECT_EQ(gPopupMenuList[1].right, 250 + 140 - 6);
    // The corner pixel is black and the one diagonally inside has the fill, which makes the frame
    // one pixel wide.
    EXPECT_EQ(gBackBuffer->pixels[210 * (gBackBuffer->pitch / 2) + 250], 0);
    EXPECT_EQ(gBackBuffer->pixels[211 * (gBackBuffer->pitch / 2) + 251], BOX_FILL_PIXEL);

    // Height 245 lies in the second item, which runs from 240 to 265, so the choice is 1, counted
    // from zero.
    Click(300, 245);
    gMenuChoice = ShowPopupMenu(-1, -1);
    EXPECT_EQ(gMenuChoice, 1);
    ExpectCallerRestored();
    Key(VK_ESCAPE);
    EXPECT_EQ(ShowPopupMenu(-1, -1), -1);
    ExpectCallerRestored();
    ClearPopupMenu();
    EXPECT_EQ(ShowPopupMenu(-1, -1), -1);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
}

TEST_F(ToolkitTest, TextEntryEditingKeysAndFilters) {
    // Home puts the caret on the first character, and in overwrite mode typing the same 'a' merely
    // steps over it; that is how two cases reach the second character. End puts the caret on the
    // last character, not behind it, so 'X' replaces 'c' and gives "abX".
    struct Case {
        const char* name;
        const char* initial;
        bool namesOnly;
        std::vector<std::pair<uint32_t, uint32_t>> input; // (message, code)
        const char* result;
    } cases[] = {
        {"typed", "", false, {{WM_CHAR, 'h'}, {WM_CHAR, 'i'}}, "hi"},
        {"backspace at the end", "abc", false, {{WM_KEYDOWN, VK_BACK}}, "ab"},
        {"delete on b", "abcd", false, {{WM_KEYDOWN, VK_HOME}, {WM_CHAR, 'a'}, {WM_KEYDOWN, VK_DELETE}}, "acd"},
        {"names refuse a leading space",
         "",
         true,
         {{WM_CHAR, ' '}, {WM_CHAR, 'x'}, {WM_CHAR, ' '}, {WM_CHAR, '_'}},
         "x _"},
        {"names refuse punctuation", "", true, {{WM_CHAR, 'a'}, {WM_CHAR, '/'}, {WM_CHAR, '.'}}, "a"},
        {"controls are not printable", "", false, {{WM_CHAR, 7}, {WM_CHAR, 'z'}}, "z"},
        {"insert shifts the rest",
         "ac",
         false,
         {{WM_KEYDOWN, VK_HOME}, {WM_CHAR, 'a'}, {WM_KEYDOWN, VK_INSERT}, {WM_CHAR, 'b'}},
         "abc"},
        {"overwrite on end", "abc", false, {{WM_KEYDOWN, VK_END}, {WM_CHAR, 'X'}}, "abX"},
    };
    for (const Case& c : cases) {
        // The Insert key changes this global and the setting outlasts the entry, so each case
        // starts again in overwrite mode.
        gEntryInsert = 0;
        for (auto [m, code] : c.input)
            Post(m, code);
        Key(VK_RETURN);
        EXPECT_TRUE(EnterText(40, c.namesOnly, c.initial, NoRedraw)) << c.name;
        EXPECT_STREQ(gEntryBuffer, c.result) << c.name;
        EXPECT_EQ(gEntryLength, int(strlen(c.result))) << c.name;
        EXPECT_FALSE(gEntryCancelled);
        ExpectCallerRestored();
    }
    gEntryInsert = 0;
    Key(VK_ESCAPE);
    EXPECT_TRUE(EnterText(40, false, "kept", NoRedraw));
    EXPECT_TRUE(gEntryCancelled);
    EXPECT_FALSE(EnterText(40, false, "x", nullptr));
}

TEST_F(ToolkitTest, TextEntryNeverWritesPastItsBuffer) {
    // Asked for far more than the buffer holds, with a longer initial text.
    // The field callback feeds 700 characters, more than the queue holds at once.
    static int toType;
    toType = 700;
    // Each redraw posts one message, so the queue never has to hold them all. The counter runs
    // from 700 to 0 with an 'x' each time, posts Return once at 0 and then stays at -1, where
    // neither branch applies.
    EntryRedraw feed = [](const char*) {
        if (toType > 0 && toType-- > 0)
            PlatformPostMessage(WM_CHAR, 'x', 0);
        else if (toType == 0 && toType-- == 0)
            PlatformPostMessage(WM_KEYDOWN, VK_RETURN, 0);
    };
    std::string initial(2000, 'i');
    // In insert mode typed characters would lengthen the text instead of replacing it, which puts
    // the buffer's limit to the test.
    gEntryInsert = 1;
    EXPECT_TRUE(EnterText(5000, false, initial.c_str(), feed));
    gEntryInsert = 0;
    EXPECT_EQ(strlen(gEntryBuffer), size_t(ENTRY_BUFFER_SIZE - 1));
    EXPECT_EQ(gEntryLength, ENTRY_BUFFER_SIZE - 1);

    // The asked maximum holds for typed characters.
    Type("abcdefgh");
    Key(VK_RETURN);
    EXPECT_TRUE(EnterText(5, false, "", NoRedraw));
    // The sixth character and those after it are dropped, and do not overwrite the fifth.
    EXPECT_STREQ(gEntryBuffer, "abcde");
}

TEST_F(ToolkitTest, NumberEntryBounds) {
    // Without caretAtEnd the caret is on the last digit, so 7 turns 25 into 27. At the end, a 9
    // would make 259, which is capped at 99. Emptying the field gives the minimum 5, not 0. Twenty
    // nines do not fit 32 bits, so the value must be limited before it can overflow.
    struct Case {
        const char* name;
        int32_t initial, min, max;
        bool caretAtEnd;
        const char* keys; // digits, 'B' backspace
        int32_t result;
    } cases[] = {
        {"replaces the last digit", 25, 5, 99, false, "7", 27},
        {"capped at the maximum", 25, 5, 99, true, "99", 99},
        {"emptied gives the minimum", 25, 5, 99, true, "BB", 5},
        {"long digit runs saturate", 0, 0, 2000000000, true, "99999999999999999999", 2000000000},
        {"letters are not digits", 12, 0, 999, true, "a", 12},
    };
    for (const Case& c : cases) {
        for (const char* k = c.keys; *k; k++) {
            if (*k == 'B')
                Key(VK_BACK);
            else
                Post(WM_CHAR, uint8_t(*k));
        }
        Key(VK_RETURN);
        EXPECT_EQ(EnterNumber(c.initial, c.min, c.max, NoRedraw, c.caretAtEnd), c.result) << c.name;
        // The numeric mode is a global that must end with the entry, whatever way the digits went.
        EXPECT_FALSE(gEntryNumeric);
        ExpectCallerRestored();
    }
}

static std::string gClickLog;
static void LogClick() { gClickLog += "clicked" + std::to_string(gActiveButton); }
// One button from 100 to 120 in both directions; the END row stops the search through the list.
static Hotspot gScreenList[] = {
    {HOTSPOT_ACTIVE | HOTSPOT_VISIBLE, 100, 100, 120, 120, -1, -1, 0, nullptr, nullptr, LogClick, nullptr, nullptr},
    {HOTSPOT_END, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};

TEST_F(ToolkitTest, AClickEndsTheEntryAndIsReplayed) {
    gClickLog.clear();
    Type("ab");
    // The click ends the entry like Return does, keeping the text typed so far, and is remembered
    // for the replay.
    Post(WM_LBUTTONUP, 0, MouseLParam(110, 110));
    EXPECT_TRUE(EnterText(20, false, "", NoRedraw));
    EXPECT_TRUE(gEntryClicked);
    EXPECT_STREQ(gEntryBuffer, "ab");
    // The list is set only after the entry has ended, so the replay must look up the remembered
    // click in the list that is current then.
    SetHotspotList(gScreenList);
    EXPECT_TRUE(ReplayTextEntryClick());
    EXPECT_EQ(gClickLog, "clicked0");
    EXPECT_TRUE(ReplayTextEntryClick()); // only once
    EXPECT_EQ(gClickLog, "clicked0");
}

TEST_F(ToolkitTest, MessagePanelOpensClampedAndClosesOnAClick) {
    OpenMessagePanel("Supply arrived.", 5, 100, 300, 200);
    // The panel grows by 10 on each side: left 5 becomes -5 and is clamped to 0, top becomes 90,
    // right 310 and bottom 210.
    EXPECT_EQ(gPanelRect.left, 0);
    EXPECT_EQ(gPanelRect.top, 90);
    EXPECT_EQ(gPanelRect.right, 310);
    EXPECT_EQ(gPanelRect.bottom, 210);
    EXPECT_EQ(gGameMode, GAME_MODE_MESSAGE_PANEL);
    Click(700, 500);
    int code;
    // Opening a panel does not block, so the test runs the main loop itself. The limit of five
    // passes keeps a panel that stays open from hanging the test.
    for (int i = 0; i < 5 && gGameMode == GAME_MODE_MESSAGE_PANEL; i++)
        MainLoopPass(&code);
    ExpectCallerRestored();

    OpenMessagePanel("edge", 700, 550, 795, 598);
    // With the margin of 10 the corner would be at (805, 608); it is held at the last column and
    // row of the screen.
    EXPECT_EQ(gPanelRect.right, 799);
    EXPECT_EQ(gPanelRect.bottom, 599);
    CloseMessagePanel();
    ExpectCallerRestored();

    // A long text is cut to the panel's buffer.
    std::string longText(5000, 'w');
    OpenMessagePanel(longText.c_str(), 100, 100, 200, 200);
    EXPECT_EQ(strlen(gPanelText), size_t(PANEL_TEXT_SIZE - 1));
    CloseMessagePanel();
}

TEST_F(ToolkitTest, TimedMessageClosesByTimeOrClick) {
    uint32_t before = PlatformTimeMs();
    ShowTimedMessage("The enemy retreats.", 2, true);
    EXPECT_GE(PlatformTimeMs() - before, 2000u);
    EXPECT_LT(PlatformTimeMs() - before, 2500u);
    ExpectCallerRestored();

    Click(400, 300);
    before = PlatformTimeMs();
    ShowTimedMessage("The enemy retreats.", 30, false);
    EXPECT_LT(PlatformTimeMs() - before, 1000u);
    ExpectCallerRestored();

    PlatformPostQuitMessage(9);
    ShowTimedMessage("The enemy retreats.", 30, false);
    ExpectCallerRestored();
    // ShowTimedMessage returns no value, so the quit posted again is the only sign the caller gets
    // of it.
    EXPECT_EQ(TakeQuit(), 9);
}

// The turn clock's time-up while a box, the turn-start box or an entry is open closes it and
// leaves the flag for the main loop, which ends the turn.
TEST_F(ToolkitTest, TimeUpClosesTheOpenBoxOrEntry) {
    // The flag is cleared before each call and raised by this hook during the loop, so the box or
    // entry is already open when time runs out.
    gSeams.serveClockRequests = [] { gTurnTimeUp = 1; }; // the clock thread runs out meanwhile
    for (int kind = 0; kind < 4; kind++) {
        SCOPED_TRACE(kind);
        gTurnTimeUp = 0;
        if (kind == 0)
            AskYesNo("New units have arrived.", false);
        else if (kind == 1)
            EXPECT_FALSE(AskYesNo("Really?", true));
        else if (kind == 2)
            ShowMessageUntilClick("A message");
        else {
            EnterText(20, false, "half a line", NoRedraw);
            EXPECT_EQ(gEntryCancelled, 1);
        }
        ExpectCallerRestored();
        // The loops may read the flag but not clear it, or the main loop would never learn that
        // the turn is over.
        EXPECT_EQ(gTurnTimeUp, 1);
    }
    gTurnTimeUp = 0;
}
