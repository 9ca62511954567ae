// LoadSave.h -- the save and load screens (modes 9, 10, 11), the quick save and the in-game menu (mode 12)
#pragma once
#include "platform/Files.h"
#include "world/State.h"
#include <cstdint>

enum : int {
    SAVE_LIST_SIZE = 500,
    SAVE_LIST_ROWS = 8,
    SAVE_KIND_GAME = 0,
    SAVE_KIND_CAMPAIGN = 1,
    SAVE_KIND_EMAIL = 3,
    SAVE_KIND_SCENARIO = 5,
    SAVE_NAME_MAX = 20,
    SAVE_DESCRIPTION_MAX = 200,
};

extern const char gSaveExtensions[6][10]; // ".sav", ".csv", ".msv", ".eml", ".rpy", ".scn"

// The save, load and menu screens' state.
struct LoadSaveState {
    uint8_t saving = 0;                // 1 on the save screens, 0 on the load screen
    uint8_t fileKind = SAVE_KIND_GAME; // kind last listed: index of gSaveExtensions
    FolderEntry files[SAVE_LIST_SIZE] = {};
    int16_t count = 0;                           // entries, the save screens' new-file row 0 included
    int16_t top = 0;                             // entry in the first row
    int16_t selection = -1;                      // -1 none
    int32_t returnMode = GAME_MODE_START_SCREEN; // where Cancel and Escape go
    int16_t menuChoice = -1;                     // 0 quit, 1 load, 2 save, 3 exit, -1 none
    bool gameInPlay = false;                     // a game was started or loaded, and not left for the start screen
    bool saved = false;                          // a save or load left the game as savedDigest
    uint64_t savedDigest = 0;
    int16_t lastHover = -1;    // entry whose highlight is drawn, -1 none
    uint32_t lastRowClick = 0; // time of the last row click, for the double click
    int16_t lastMenuItem = -1; // item and time of the last menu click
    uint32_t lastMenuClick = 0;
    int editedEntry = -1; // row (0-7) or the description entry the text entry draws into
};
extern LoadSaveState gLoadSave;

// The save and load screens' entries by index in their hotspot list; the file rows come first.
enum SaveScreenEntry : int {
    SAVE_FIRST_ROW = 0, // .. SAVE_LIST_ROWS - 1
    SAVE_PAGE_UP = SAVE_LIST_ROWS,
    SAVE_PAGE_DOWN,
    SAVE_DESCRIPTION,
    SAVE_OK,
    SAVE_CANCEL,
    SAVE_SCREEN,
};

// The in-game menu's entries by index in its hotspot list; the four choices come first.
enum GameMenuEntry : int {
    GAME_MENU_NEW_GAME,
    GAME_MENU_LOAD,
    GAME_MENU_SAVE,
    GAME_MENU_LEAVE,
    GAME_MENU_OK,
    GAME_MENU_CANCEL,
    GAME_MENU_SCREEN,
};

// Fills the list with the kind's files (appended to it unless fresh or saving) in name order.
void ListSaveFiles(int kind, bool fresh);
void PageSaveListUp();
void PageSaveListDown();
// The game under the quick-save name of its kind; no entry, no message but a failure's.
bool QuickSaveGame();
// A game is played from its first turn information screen (or its load) until the start screen opens.
void NoteGameInPlay(bool inPlay);
// A game in play that differs from what it was at its last save or load (never saved: it differs);
// never a network game, which cannot be saved.
bool GameChangedSinceSave();

void RegisterLoadSaveScreens();
