// Toolkit.h -- the modal interactions every screen uses: pop-up menu, timed waits, yes/no box, message panel
#pragma once
#include <cstdint>
#include "engine/Hotspot.h"

enum : int {
    POPUP_MENU_MAX = 15,
    YES_NO_TEXT_SIZE = 128,
    PANEL_TEXT_SIZE = 1500,
    BOX_FILL_PIXEL = 255, // the blue of the toolkit's frames
};

extern uint8_t gModalRunning;      // the pop-up menu or yes/no loop runs; cleared to end it
extern uint8_t gWaitRunning;       // a timed wait runs; its timer clears it
extern uint8_t gWaitInterrupted;   // a key (not F11) or a button release came during a timed wait
extern int32_t gSavedLastGameMode; // gLastGameMode of the screen under the latest modal mode

// The one loop of every modal interaction: runs while *running is set and the mode stays mode.
// A WM_QUIT ends it, is posted again with its code and reported through quitCode. The turn
// clock's time-up ends it too (not reported), so that the main loop can end the turn.
struct ModalLoop {
    int mode;
    volatile uint8_t* running;
    volatile uint8_t* interrupted;     // also ends the loop when set; may be null
    bool music;                        // music serviced at each pass
    bool network;                      // the network receive step before each refresh
    bool fullRefresh;                  // false: only the cursor and the dirty rectangles
    void (*afterMessage)(const char*); // called with text after each dispatched message
    void (*whenIdle)(const char*);     // called with text before the network and refresh steps
    const char* text;
};
// true when a WM_QUIT ended the loop (*quitCode gets its code). Does not switch modes.
bool RunModalLoop(const ModalLoop* loop, int* quitCode);

// Enters mode for a modal interaction, keeping the caller's gLastGameMode in *savedLast.
// false when mode was current already: there is then nothing to restore.
bool EnterModalMode(int mode, bool redraw, int32_t* savedLast);
// Puts the caller's screen and its previous mode back, but only when the modal mode is still
// current: a mode set meanwhile by something else stays.
void LeaveModalMode(int mode, bool switched, int32_t savedLast);

// Dispatches what waits, then one refresh step, for long actions. The WM_QUIT code, else 0;
// a quit is posted again, so a caller that gets one must stop pumping.
int PumpMessagesAndRefresh();
// The same; true when a WM_QUIT came (its code in *quitCode).
bool PumpMessagesUntilIdle(int* quitCode);
// Dispatches every waiting message and draws nothing; true when a WM_QUIT came (posted again).
bool PumpAllMessages(int* quitCode);

// A frame: filled with BOX_FILL_PIXEL, black one-pixel edges; right and bottom exclusive; dirty.
void DrawBoxFrame(int left, int top, int right, int bottom);

// 1 when the time ran out, 0 for a bad time or timer, or the WM_QUIT code.
int TimedWait(int ms, bool presentFirst);
// The same in seconds; also ends on a key (not F11) or a button release.
int TimedWaitSeconds(int seconds, bool presentFirst);

struct PopupMenuItem {
    int16_t width; // text width in pixels
    char* text;    // owned copy
};
extern PopupMenuItem gPopupMenuItems[POPUP_MENU_MAX];
extern int16_t gPopupMenuCount;
extern Hotspot gPopupMenuList[POPUP_MENU_MAX + 1];
extern int16_t gPopupMenuResult;

void ClearPopupMenu();
// Ignores a null or empty text and a sixteenth item; false then.
bool AddPopupMenuItem(const char* text, void (*callback)());
// x or y -1 centres the box on (320, 240). False without items.
bool DrawPopupMenu(int x, int y, bool flip);
// The chosen item's index, or -1 (Esc, quit, no items).
int ShowPopupMenu(int x, int y);
// The click routine every menu item takes.
void OnPopupMenuItem();

extern uint8_t gYesNoButtons; // 1 Yes and No buttons, 0 an OK box closed by any click
extern uint8_t gYesNoAnswer;
extern char gYesNoText[YES_NO_TEXT_SIZE];
extern Hotspot gYesNoList[4];

// true only for a click on Yes (or an OK box, or an empty text, which shows nothing).
bool AskYesNo(const char* text, bool buttons);

struct PanelRect {
    int32_t left, top, right, bottom;
};
extern PanelRect gPanelRect;
extern char gPanelText[PANEL_TEXT_SIZE];
extern Hotspot gPanelList[2];

// Opens the panel over the current screen (mode 33) and returns; a click closes it.
void OpenMessagePanel(const char* text, int left, int top, int right, int bottom);
void DrawMessagePanelFrame();
void DrawMessagePanel();
void ShowMessage(const char* text);
// The same, centred on y rather than the screen's middle, to leave what is drawn there clear.
void ShowMessageAt(const char* text, int y);
// Shows text until a click or until seconds have passed.
void ShowTimedMessage(const char* text, int seconds, bool redrawAfter);
// Shows text until a click, for what a person must read before going on.
void ShowMessageUntilClick(const char* text);
// Draws a panel centred on (400, 400) without a mode change.
void DrawMessagePanelInPlace(const char* text);
void CloseMessagePanel();

// Fills the rows of the toolkit's modes (13, 27, 28, 29, 33).
void RegisterToolkitModes();
