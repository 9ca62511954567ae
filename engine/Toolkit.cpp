// Toolkit.cpp -- the modal loop and the interactions built on it: waits, pop-up menu, yes/no box, message panel
#include "engine/Toolkit.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/Seams.h"
#include "engine/Shape.h"
#include "engine/Text.h"
#include "engine/TextEntry.h"
#include "platform/Memory.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Messages.h"
#include "world/State.h"
#include <cstdio>
#include <cstring>

// Runs small interactions that hold up their caller by nesting a message loop inside the call. A
// timed wait, menu or yes/no box switches the game mode, spins RunModalLoop until a shared flag is
// cleared, then puts the former mode back. The flag and the result are written by window
// procedures and hotspot callbacks, which the loop reaches by dispatching messages. The message
// panel works differently: opening it only sets a mode and returns, and RunMessagePanel adds the
// waiting. RegisterToolkitModes has to run first, since it ties each mode to its procedure, enter
// routine and overlay.
uint8_t gModalRunning = 0;
uint8_t gWaitRunning = 0;
uint8_t gWaitInterrupted = 0;
int32_t gSavedLastGameMode = 0;

PopupMenuItem gPopupMenuItems[POPUP_MENU_MAX];
int16_t gPopupMenuCount = 0;
// One slot more than the items, so a full menu of 15 still ends in END_ENTRY.
Hotspot gPopupMenuList[POPUP_MENU_MAX + 1];
int16_t gPopupMenuResult = -1;

uint8_t gYesNoButtons = 0;
uint8_t gYesNoAnswer = 0;
char gYesNoText[YES_NO_TEXT_SIZE];

PanelRect gPanelRect;
char gPanelText[PANEL_TEXT_SIZE];

constexpr uint32_t WAIT_TIMER_ID = 1;
static const Hotspot END_ENTRY = {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr};

static bool MovieMode() { return gGameMode == GAME_MODE_MOVIE_STREAM || gGameMode == GAME_MODE_MOVIE; }

static void RecordPointer(int32_t lParam) {
    // lParam packs x in the low and y in the high 16 bits, both signed: 0xFFFF0005 gives x 5 and y
    // -1. The casts to int16_t bring the sign back for a pointer left of or above the window.
    gMouseX = int16_t(lParam & 0xFFFF);
    gMouseY = int16_t(uint32_t(lParam) >> 16);
}

bool RunModalLoop(const ModalLoop* loop, int* quitCode) {
    // Tested again after each single message, so a click that clears the flag ends the loop before
    // later messages are dispatched. The mode test stops it when a handler has switched to another
    // screen, which would otherwise run inside this loop.
    while (*loop->running && gGameMode == loop->mode && !(loop->interrupted && *loop->interrupted) && !gTurnTimeUp) {
        if (loop->music && !MovieMode())
            CallSeam(gSeams.alternateMusicTrack);
        PlatformMessage msg;
        if (PlatformPeekMessage(&msg, false)) {
            // PlatformGetMessage returns false for WM_QUIT; the peek before it keeps this call
            // from blocking on an empty queue.
            if (!PlatformGetMessage(&msg)) {
                // The main loop must see the quit too, so the program ends.
                PlatformPostQuitMessage(int(msg.wParam));
                *quitCode = int(msg.wParam);
                return true;
            }
            PlatformTranslateMessage(&msg);
            PlatformDispatchMessage(&msg);
            if (loop->afterMessage)
                loop->afterMessage(loop->text);
            // Waiting input is drained before anything is drawn: the idle, network and refresh
            // steps run only once the queue is empty.
            continue;
        }
        if (loop->whenIdle)
            loop->whenIdle(loop->text);
        if (loop->network)
            CallSeam(gSeams.receiveGameMessages);
        // The count is compared after the refresh. If it has not moved and nothing is animating,
        // the loop sleeps for up to IdleWait() or until a message comes, instead of spinning.
        uint32_t presents = PlatformPresentCount();
        if (loop->fullRefresh) {
            RefreshStep();
        } else {
            CallSeam(gSeams.serveClockRequests);
            CallSeam(gSeams.drawCursor);
            PresentDirtyRects(false);
        }
        if (PlatformPresentCount() == presents && !gAnimating)
            PlatformWaitMessage(IdleWait());
    }
    // *quitCode is left untouched on this way out, so a caller may read it only after a true
    // result.
    return false;
}

bool EnterModalMode(int mode, bool redraw, int32_t* savedLast) {
    *savedLast = gLastGameMode;
    // *savedLast is filled even when the result is false. The caller hands both the result and the
    // saved value to LeaveModalMode, which then does nothing for a mode that was not switched.
    if (gGameMode == mode)
        return false;
    gSavedLastGameMode = gLastGameMode;
    SetGameMode(mode, redraw);
    return true;
}

void LeaveModalMode(int mode, bool switched, int32_t savedLast) {
    if (!switched || gGameMode != mode)
        return;
    RestoreGameMode();
    // Written after RestoreGameMode, so the caller's own value is what remains, whatever the
    // restore left there.
    gLastGameMode = savedLast;
    gSavedLastGameMode = savedLast;
}

bool PumpAllMessages(int* quitCode) {
    *quitCode = 0;
    for (;;) {
        if (!MovieMode())
            CallSeam(gSeams.alternateMusicTrack);
        PlatformMessage msg;
        if (!PlatformPeekMessage(&msg, false))
            break;
        if (!PlatformGetMessage(&msg)) {
            PlatformPostQuitMessage(int(msg.wParam));
            *quitCode = int(msg.wParam);
            // Returning at once matters: the quit just posted again is back in the queue, and
            // another pass would take and post it without end.
            return true;
        }
        PlatformTranslateMessage(&msg);
        PlatformDispatchMessage(&msg);
    }
    return false;
}

bool PumpMessagesUntilIdle(int* quitCode) {
    if (PumpAllMessages(quitCode))
        return true;
    // Animations and timed texts pump in a loop of their own: a step that showed nothing
    // naps a millisecond, or until input comes.
    uint32_t presents = PlatformPresentCount();
    // Reached only without a quit, so nothing is drawn once the program is ending.
    RefreshStep();
    if (PlatformPresentCount() == presents)
        PlatformWaitMessage(1);
    *quitCode = 0;
    return false;
}

int PumpMessagesAndRefresh() {
    int code = 0;
    PumpMessagesUntilIdle(&code);
    return code;
}

void DrawBoxFrame(int left, int top, int right, int bottom) {
    // An empty or inverted rectangle draws nothing; without this test the edge strips would still
    // be painted.
    if (right <= left || bottom <= top)
        return;
    FillRectColor(left, top, right, bottom, BOX_FILL_PIXEL);
    // The edges lie inside the rectangle: for left 0 and right 10 the black columns are 0 and 9.
    FillRectColor(left, top, right, top + 1, 0);
    FillRectColor(left, bottom - 1, right, bottom, 0);
    FillRectColor(left, top, left + 1, bottom, 0);
    FillRectColor(right - 1, top, right, bottom, 0);
}

// ---- Timed waits

static int32_t TimedWaitWndProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    switch (message) {
    case WM_TIMER: gWaitRunning = 0; return 0;
    case WM_KEYDOWN:
        // F11 is swallowed: no capture during a wait.
        if (wParam != VK_F11)
            gWaitInterrupted = 1;
        return 0;
    // The release is consumed here, so the screen that returns after the wait does not receive it
    // as a click of its own.
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: gWaitInterrupted = 1; return 0;
    case WM_MOUSEMOVE: RecordPointer(lParam); return 0;
    case WM_DESTROY: PlatformPostQuitMessage(0); return 0;
    }
    return PlatformDefWindowProc(message, wParam, lParam);
}

// seconds selects two things at once: a wait in seconds can be interrupted and leaves the music
// alone, while one in milliseconds runs its full time and services the music.
static int RunWait(uint32_t ms, bool presentFirst, bool seconds) {
    if (presentFirst)
        PresentDirtyRects(false);
    // Tried before the mode is switched, so a failed timer leaves nothing to undo.
    if (!PlatformSetTimer(WAIT_TIMER_ID, ms))
        return 0;
    uint8_t outerRunning = gWaitRunning;
    int32_t saved;
    bool switched = EnterModalMode(GAME_MODE_TIMED_WAIT, false, &saved);
    gWaitRunning = 1;
    // A flag left over from an earlier wait would end this one before its first pass. The
    // millisecond wait ignores the flag and does not clear it.
    if (seconds)
        gWaitInterrupted = 0;
    ModalLoop loop = {GAME_MODE_TIMED_WAIT,
                      &gWaitRunning,
                      seconds ? &gWaitInterrupted : nullptr,
                      !seconds,
                      false,
                      true,
                      nullptr,
                      nullptr,
                      nullptr};
    int code = 0;
    bool quit = RunModalLoop(&loop, &code);
    PlatformKillTimer(WAIT_TIMER_ID);
    LeaveModalMode(GAME_MODE_TIMED_WAIT, switched, saved);
    gWaitRunning = outerRunning;
    // 1 also covers an end by key, button release, mode change or the turn clock.
    return quit ? code : 1;
}

int TimedWait(int ms, bool presentFirst) {
    if (ms <= 0)
        return 0;
    return RunWait(uint32_t(ms), presentFirst, false);
}

int TimedWaitSeconds(int seconds, bool presentFirst) {
    // The cap of one day keeps the product in range: 86400 s are 86,400,000 ms, well within 32
    // bits.
    if (seconds <= 0 || seconds > 3600 * 24)
        return 0;
    return RunWait(uint32_t(seconds) * 1000u, presentFirst, true);
}

// ---- Pop-up menu

void ClearPopupMenu() {
    // Goes through all slots, not just the used ones. Nulling each pointer after the free keeps a
    // second clearing from freeing the same text twice.
    for (int i = 0; i < POPUP_MENU_MAX; i++) {
        TrackedFree(gPopupMenuItems[i].text);
        gPopupMenuItems[i] = {0, nullptr};
    }
    for (Hotspot& h : gPopupMenuList)
        h = END_ENTRY;
    gPopupMenuCount = 0;
}

bool AddPopupMenuItem(const char* text, void (*callback)()) {
    // Items are appended to what is already there, and ShowPopupMenu does not empty the menu, so
    // ClearPopupMenu must come before a new one is built.
    if (!text || !text[0] || gPopupMenuCount >= POPUP_MENU_MAX)
        return false;
    size_t n = strlen(text);
    char* copy = static_cast<char*>(TrackedMalloc(n + 1, __LINE__, "Toolkit"));
    if (!copy)
        return false;
    memcpy(copy, text, n + 1);
    // The list must end after the last item even before the first clearing.
    gPopupMenuList[gPopupMenuCount + 1] = END_ENTRY;
    PopupMenuItem& item = gPopupMenuItems[gPopupMenuCount];
    item.text = copy;
    item.width = int16_t(GetTextWidth(copy));
    // The rectangle stays zero until DrawPopupMenu lays out the rows, so an item cannot be hit
    // before the menu is drawn. The callback has to clear gModalRunning, as OnPopupMenuItem does,
    // or the menu stays open after the click.
    gPopupMenuList[gPopupMenuCount] = {HOTSPOT_ACTIVE, 0,       0,        0,        0,      -1, -1, 0,
                                       nullptr,        nullptr, callback, callback, nullptr};
    gPopupMenuCount++;
    return true;
}

bool DrawPopupMenu(int x, int y, bool flip) {
    if (gPopupMenuCount <= 0)
        return false;
    int widest = 0;
    for (int i = 0; i < gPopupMenuCount; i++)
        if (gPopupMenuItems[i].width > widest)
            widest = gPopupMenuItems[i].width;
    // With three items and a widest text of 80 the box is 120 by 80. Centred, it starts at (260,
    // 200), and its rows are 23 high with tops at 5, 28 and 51.
    int w = widest + 40, h = 20 * gPopupMenuCount + 20;
    // Centred on (320, 240), not on the screen's centre.
    if (x == -1)
        x = 320 - w / 2;
    if (y == -1)
        y = 240 - h / 2;
    FillRectColor(x, y, x + w, y + h, 0);
    DrawBoxFrame(x, y, x + w, y + h);
    DrawBoxFrame(x + 2, y + 2, x + w - 2, y + h - 2);
    // The target's right and bottom are its last pixels, while the fills above take exclusive
    // edges, hence the -1.
    DrawTarget box = {x, y, x + w - 1, y + h - 1, gBackBuffer};
    int ih = (h - 10) / gPopupMenuCount;
    for (int i = 0; i < gPopupMenuCount; i++) {
        int t = 5 + i * ih;
        // The frame is a fill, so it goes under the text.
        DrawBoxFrame(x + 5, y + t, x + w - 5, y + t + ih - 2);
        // Text positions count from the corner of box, unlike the frames and hotspots, which use
        // screen coordinates.
        PrintXY(w / 2 - gPopupMenuItems[i].width / 2, t + (ih - 10) / 2, &box, "%s", gPopupMenuItems[i].text);
        Hotspot& e = gPopupMenuList[i];
        e.left = int16_t(x + 5);
        e.top = int16_t(y + t);
        // The last column inside the row's frame, whose exclusive edge is x + w - 5; bottom
        // follows the same rule.
        e.right = int16_t(x + w - 6);
        e.bottom = int16_t(y + t + ih - 3);
    }
    if (flip)
        FlipSurface();
    return true;
}

void OnPopupMenuItem() {
    // Items and hotspots share their index, so the active hotspot's number is the chosen item.
    gPopupMenuResult = gActiveButton;
    gModalRunning = 0;
}

static void EnterPopupMenu() { SetHotspotList(gPopupMenuList); }

static int32_t PopupMenuWndProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    switch (message) {
    case WM_DESTROY: PlatformPostQuitMessage(0); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            gModalRunning = 0;
            gPopupMenuResult = -1;
        }
        // Other keys are swallowed, so none reaches the screen under the menu.
        return 0;
    case WM_MOUSEMOVE:
        RecordPointer(lParam);
        scanbuttons(WM_MOUSEMOVE, gMouseX, gMouseY);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        gLeftButtonDown = message == WM_LBUTTONDOWN;
        // Clicks are tested at the last recorded pointer position, not at the one in lParam.
        scanbuttons(message, gMouseX, gMouseY);
        return 0;
    case WM_RBUTTONDOWN:
        gRightButtonDown = 1;
        scanbuttons(message, gMouseX, gMouseY);
        return 0;
    // Only the state is cleared; a right click has already acted on its press.
    case WM_RBUTTONUP: gRightButtonDown = 0; return 0;
    }
    return PlatformDefWindowProc(message, wParam, lParam);
}

int ShowPopupMenu(int x, int y) {
    // Set before drawing, so that a menu without items or one closed by a lost mode also reports
    // no choice.
    gPopupMenuResult = -1;
    if (!DrawPopupMenu(x, y, true))
        return -1;
    // The menu and the yes/no box share this flag. Putting the old value back lets an outer loop
    // go on when one is opened from inside the other.
    uint8_t outerRunning = gModalRunning;
    int32_t saved;
    bool switched = EnterModalMode(GAME_MODE_POPUP_MENU, false, &saved);
    gModalRunning = 1;
    // The menu is drawn once: its loop only moves the cursor.
    ModalLoop loop = {GAME_MODE_POPUP_MENU, &gModalRunning, nullptr, false, false, false, nullptr, nullptr, nullptr};
    int code;
    if (RunModalLoop(&loop, &code))
        gPopupMenuResult = -1;
    LeaveModalMode(GAME_MODE_POPUP_MENU, switched, saved);
    gModalRunning = outerRunning;
    // The box was painted straight over the screen, so a redraw is needed to remove it.
    RequestRedraw(true);
    return gPopupMenuResult;
}

// ---- Yes/no box

static void DrawNothing(int) {}

static void YesNoHover() {
    // gHelpHotspot remembers the entry hovered last, so moves within one entry redraw nothing.
    // Going from Yes to No redraws entry 0 plain and highlights entry 1; going on to the
    // background, entry 2, only redraws entry 1.
    if (!gYesNoButtons || gActiveButton == gHelpHotspot || gActiveButton < 0 || gActiveButton > 2)
        return;
    if (gHelpHotspot == 0 || gHelpHotspot == 1)
        RedrawHotspot(gHelpHotspot);
    if (gActiveButton <= 1)
        DrawButtonHighlight();
    gHelpHotspot = gActiveButton;
}

static void ClickYes() {
    gYesNoAnswer = 1;
    gModalRunning = 0;
}

static void ClickNo() {
    gYesNoAnswer = 0;
    gModalRunning = 0;
}

static void ClickScreen() {
    // With buttons shown, a click beside them is ignored and the question stays.
    if (!gYesNoButtons)
        gModalRunning = 0;
}

constexpr uint16_t YES_NO_BUTTON = HOTSPOT_ACTIVE | HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE;
// The order is relied on elsewhere: YesNoHover and EnterYesNo take 0 and 1 for the buttons and 2
// for the whole screen.
Hotspot gYesNoList[4] = {
    {YES_NO_BUTTON, 501, 287, 526, 322, 98, -1, 0, DrawNothing, nullptr, ClickYes, ClickYes, YesNoHover},
    {YES_NO_BUTTON, 540, 287, 565, 322, 88, -1, 0, DrawNothing, nullptr, ClickNo, ClickNo, YesNoHover},
    {HOTSPOT_ACTIVE, 0, 0, 800, 600, -1, -1, 0, nullptr, nullptr, ClickScreen, ClickScreen, YesNoHover},
    END_ENTRY,
};

static void EnterYesNo() {
    SetHotspotList(gYesNoList);
    // The list is shared by both kinds of box and keeps its flags, so each opening must set them
    // afresh.
    for (int i = 0; i < 2; i++) {
        SetButtonActive(i, gYesNoButtons);
        SetButtonVisible(i, gYesNoButtons);
    }
}

static void DrawYesNo() {
    if (!DrawShape(&gScreenTarget, &gGameFunctionShapes, 0, 194, 184))
        return;
    // With buttons the text must end above them, as they start at y 287; an OK box can use the
    // space lower down.
    int top = gYesNoButtons ? 187 : 211, bottom = gYesNoButtons ? 284 : 310;
    int left = 224, right = 561;
    SurfaceRect area = {left, top, right, bottom};
    int w, h, lines;
    if (MeasureText(gYesNoText, &w, &h, &lines, &area)) {
        // Shrinks the area around its middle. A text 37 high between 187 and 284 gets top 187 +
        // (97 - 37) / 2 = 217 and bottom 254. A text too big for the area keeps all of it.
        if (h < bottom - top) {
            top += (bottom - top - h) / 2;
            bottom = top + h;
        }
        if (w < right - left) {
            left += (right - left - w) / 2;
            right = left + w;
        }
    }
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintCentered(left, top, right, bottom, &gScreenTarget, "%s", gYesNoText);
    SelectTextColor(COLOUR_PALE_YELLOW);
    DrawHotspotList(gYesNoList);
}

// Mouse moves reach the hover routine; Escape closes the box without a yes.
static int32_t YesNoWndProc(uint32_t message, uint32_t wParam, int32_t lParam) {
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        ClickNo();
        return 0;
    }
    int32_t r = MainWndProc(message, wParam, lParam);
    if (message == WM_MOUSEMOVE)
        scanbuttons(WM_MOUSEMOVE, gMouseX, gMouseY);
    return r;
}

bool AskYesNo(const char* text, bool buttons) {
    if (!text || !text[0])
        return true;
    // Buttons, text and answer must be set before the mode is entered, because EnterYesNo and
    // DrawYesNo read them. The text is cut to 127 characters.
    gYesNoButtons = buttons;
    snprintf(gYesNoText, sizeof gYesNoText, "%s", text);
    // Only a click on Yes answers yes; an OK box has nothing else to answer.
    gYesNoAnswer = buttons ? 0 : 1;
    uint8_t outerRunning = gModalRunning;
    gModalRunning = 1;
    int32_t saved;
    bool switched = EnterModalMode(GAME_MODE_YES_NO, true, &saved);
    // The mode was current already, so no switch sets up the hotspots; the new question does it
    // itself and takes over the box.
    if (!switched) {
        EnterYesNo();
        RequestRedraw(true);
    }
    ModalLoop loop = {GAME_MODE_YES_NO, &gModalRunning, nullptr, false, true, true, nullptr, nullptr, nullptr};
    int code;
    // The quit result is not needed: with buttons the preset answer stays no, and the quit posted
    // again reaches the main loop.
    RunModalLoop(&loop, &code);
    LeaveModalMode(GAME_MODE_YES_NO, switched, saved);
    gModalRunning = outerRunning;
    return gYesNoAnswer == 1;
}

// ---- Message panel

static int32_t sPanelSavedLast = 0;

Hotspot gPanelList[2] = {
    {HOTSPOT_ACTIVE, 0, 0, 799, 599, -1, -1, 0, nullptr, nullptr, CloseMessagePanel, CloseMessagePanel, nullptr},
    END_ENTRY,
};

static void EnterMessagePanel() { SetHotspotList(gPanelList); }

static int ClampInt(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

static void SetPanel(const char* text, int left, int top, int right, int bottom) {
    // Adds a margin of 10 on each side and keeps the panel on the 800 by 600 screen: a left of 5
    // becomes 0, a right of 795 becomes 799.
    gPanelRect = {ClampInt(left - 10, 0, 799), ClampInt(top - 10, 0, 599), ClampInt(right + 10, 0, 799),
                  ClampInt(bottom + 10, 0, 599)};
    snprintf(gPanelText, sizeof gPanelText, "%s", text ? text : "");
}

void DrawMessagePanelFrame() {
    DrawTarget panel = {gPanelRect.left, gPanelRect.top, gPanelRect.right, gPanelRect.bottom, gBackBuffer};
    // The tile size must be above zero, or the tiling loops below would never advance.
    int fw, fh;
    // Opaque and tiled over the whole panel: the map must not show through the text, nor a corner stay open.
    if (GetShapeSize(&gBriefShapes, 9, &fw, &fh) && fw > 0 && fh > 0)
        for (int y = 0; y <= gPanelRect.bottom - gPanelRect.top; y += fh)
            for (int x = 0; x <= gPanelRect.right - gPanelRect.left; x += fw)
                DrawShape(&panel, &gBriefShapes, 9, x, y);
    // Keeps the screen with the frame but without text. DrawMessagePanel starts from this picture,
    // so drawing it repeatedly does not pile text on text; the frame must therefore come first.
    SaveScreen();
}

void DrawMessagePanel() {
    RestoreScreen();
    if (!gPanelText[0])
        return;
    SelectTextColor(COLOUR_WHITE);
    DrawTarget inner = {gPanelRect.left + 10, gPanelRect.top + 10, gPanelRect.right - 10, gPanelRect.bottom - 10,
                        gBackBuffer};
    PrintScrolledText(0, gPanelText, &inner, false);
    SelectTextColor(COLOUR_PALE_YELLOW);
}

void OpenMessagePanel(const char* text, int left, int top, int right, int bottom) {
    SetPanel(text, left, top, right, bottom);
    RequestRedraw(true);
    // Done before the mode changes, since the panel's overlay restores the picture saved here.
    DrawMessagePanelFrame();
    // A panel opened over an open panel keeps the first one's way back.
    if (gGameMode != GAME_MODE_MESSAGE_PANEL) {
        sPanelSavedLast = gLastGameMode;
        gSavedLastGameMode = gLastGameMode;
    }
    SetGameMode(GAME_MODE_MESSAGE_PANEL, true);
    SetHotspotList(gPanelList);
    AddDirtyRect(int16_t(ClampInt(left, 0, 799)), int16_t(ClampInt(top, 0, 599)), int16_t(ClampInt(right, 0, 799)),
                 int16_t(ClampInt(bottom, 0, 599)));
}

void ShowMessage(const char* text) { ShowMessageAt(text, 300); }

void ShowMessageAt(const char* text, int y) {
    SurfaceRect box = {0, 0, 600, 580};
    int w, h, lines;
    // Nothing is opened for a missing or empty-sized text, and the mode stays as it was, so
    // RunMessagePanel's loop ends before its first pass.
    if (!text || !MeasureText(text, &w, &h, &lines, &box) || w <= 0 || h <= 0)
        return;
    int width = w + 1;
    int left = 400 - width / 2, top = y - h / 2;
    OpenMessagePanel(text, left, top, left + width, top + h);
    DrawMessagePanel();
}

void DrawMessagePanelInPlace(const char* text) {
    SurfaceRect box = {0, 0, 400, 600};
    int w, h, lines;
    if (!text || !MeasureText(text, &w, &h, &lines, &box) || w <= 0 || h <= 0)
        return;
    int left = 400 - w / 2, top = 400 - h / 2;
    // Replaces the shared panel rectangle and text, which the next two calls read. With no mode
    // change, no click closes this panel; it stays until the screen is drawn over.
    SetPanel(text, left, top, left + w, top + h);
    AddDirtyRect(int16_t(gPanelRect.left), int16_t(gPanelRect.top), int16_t(gPanelRect.right),
                 int16_t(gPanelRect.bottom));
    DrawMessagePanelFrame();
    DrawMessagePanel();
}

void CloseMessagePanel() {
    // Callable from any mode: the way back is taken only while the panel is current, but a redraw
    // is requested in either case.
    if (gGameMode == GAME_MODE_MESSAGE_PANEL) {
        RestoreGameMode();
        gLastGameMode = sPanelSavedLast;
        gSavedLastGameMode = sPanelSavedLast;
    }
    gRedrawNeeded = 1;
    RequestRedraw(true);
}

// The panel until a click, a quit or, with timed, limit ms.
static void RunMessagePanel(const char* text, bool timed, uint32_t limit) {
    uint32_t start = PlatformTimeMs();
    ShowMessage(text);
    // A click ends this through the panel's hotspot, whose CloseMessagePanel changes the mode.
    while (gGameMode == GAME_MODE_MESSAGE_PANEL) {
        int code;
        // A quit closes the panel at once; pumping on would only take it again.
        if (PumpMessagesUntilIdle(&code) || (timed && PlatformTimeMs() - start >= limit) || gTurnTimeUp)
            CloseMessagePanel();
    }
}

void ShowTimedMessage(const char* text, int seconds, bool redrawAfter) {
    // Zero or negative seconds give a limit of 0, so the panel closes after a single pump and
    // refresh.
    RunMessagePanel(text, true, seconds > 0 ? uint32_t(seconds) * 1000u : 0);
    if (redrawAfter)
        RequestRedraw(true);
}

void ShowMessageUntilClick(const char* text) {
    RunMessagePanel(text, false, 0);
    RequestRedraw(true);
}

void RegisterToolkitModes() {
    RegisterGameMode(GAME_MODE_POPUP_MENU, EnterPopupMenu, nullptr, nullptr, PopupMenuWndProc);
    RegisterGameMode(GAME_MODE_TIMED_WAIT, nullptr, nullptr, nullptr, TimedWaitWndProc);
    RegisterGameMode(GAME_MODE_YES_NO, EnterYesNo, nullptr, nullptr, YesNoWndProc);
    RegisterGameMode(GAME_MODE_TEXT_ENTRY, nullptr, nullptr, nullptr, TextEntryWndProc);
    RegisterGameMode(GAME_MODE_MESSAGE_PANEL, EnterMessagePanel, nullptr, nullptr, nullptr);
    // RegisterGameMode is given no overlay, so these go straight into the table after the rows are
    // registered. The pop-up menu has none, as it is painted once before its loop.
    gModeTable[GAME_MODE_YES_NO].overlay = DrawYesNo;
    gModeTable[GAME_MODE_MESSAGE_PANEL].overlay = DrawMessagePanel;
}
