// LoadSave.h -- the save and load screens (modes 9, 10, 11), the quick save and the in-game menu (mode 12)
#pragma once
#include "platform/Files.h"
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

extern uint8_t gSaveScreenSaving;         // 1 on the save screens, 0 on the load screen
extern uint8_t gSaveFileKind;             // kind last listed: index of gSaveExtensions
extern const char gSaveExtensions[6][10]; // ".sav", ".csv", ".msv", ".eml", ".rpy", ".scn"
extern FolderEntry gSaveFileList[SAVE_LIST_SIZE];
extern int16_t gSaveListCount;      // entries, the save screens' new-file row 0 included
extern int16_t gSaveListTop;        // entry in the first row
extern int16_t gSaveListSelection;  // -1 none
extern int32_t gLoadSaveReturnMode; // where Cancel and Escape go
extern int16_t gGameMenuChoice;     // a GameMenuEntry choice, -1 none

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
