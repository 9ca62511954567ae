// SetupScreen.h -- the multiplayer set-up screen: its stack of pages (connection, host or join, names,
// address, number of players, open sessions) over which the game page lies, and the session refresh
#pragma once
#include <cstdint>

struct Hotspot;

constexpr int SETUP_PAGE_COUNT = 8;
constexpr int SETUP_PAGE_GAME = 7;
constexpr int SETUP_ENTRY_COUNT = 76; // 75 page entries and the whole-screen hover entry
constexpr int JOIN_SESSION_NAME_SIZE = 256;
constexpr int JOIN_SESSION_NAME_KEPT = 200;
constexpr int ADDRESS_TEXT_SIZE = 260;
constexpr int SESSION_NAME_LENGTH = 20;
constexpr int PLAYER_NAME_LENGTH = 12;
constexpr int ADDRESS_LENGTH = 30;
constexpr int SESSION_ROWS = 5;
constexpr int SESSION_LIST_TOP_MAX = 5;
constexpr int SESSION_REFRESH_MS = 10000;

// The mode's entries: pages 0-6 laid out where their page lies on the stack, page 7 (36-74) in place.
extern Hotspot gSetupList[SETUP_ENTRY_COUNT + 1];
// The set-up screen's state.
struct SetupScreenState {
    int8_t pageStack[SETUP_PAGE_COUNT] = {};
    int8_t pageDepth = -1; // index of the top page, -1 empty
    uint8_t entryKind = 0; // what the pages 1-3 field edits: 0 session name, 1 player name, 2 address
    uint8_t joining = 0;
    uint8_t useTcp = 0;
    char joinSessionName[JOIN_SESSION_NAME_SIZE] = {};
    int16_t sessionListTop = 0;
    char addressText[ADDRESS_TEXT_SIZE] = {};
    uint32_t lastSessionRefresh = 0;
    uint8_t gamePageFresh = 1; // the game page is set up afresh when it is next shown
};
extern SetupScreenState gSetup;

// The page on top of the stack, -1 none.
int TopSetupPage();
void ShowSetupPage(int page, bool push);
void HideSetupPage(int page);
void PopSetupPage();
void LayoutSetupPages();
// Every main-loop pass in mode 19: the session list again every 10 s while it is on top.
void RefreshSessionList();
// Starts "<install folder>mplaynow" (no shell, no arguments); the game ends when it started.
bool StartOnlineServiceLauncher();
// The state of a page-7 entry from the game page; the set-up list is the screen's list.
void SetSetupEntry(int index, bool visible, bool active);
void RegisterMultiPlayerScreen();
