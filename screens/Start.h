// Start.h -- the start screen, the text page, the e-mail game choice with its passwords and the scenario choice
#pragma once
#include "world/SlotPassword.h"
#include <cstdint>

enum : int {
    CATALOG_ROWS = 7,
    PRESTIGE_PERCENT_MAX = 500,
    PRESTIGE_PERCENT_STEP = 25,
};

// The start screen's buttons by their index in its hotspot list.
enum StartButton : int {
    START_PLAY_SCENARIO,
    START_PLAY_CAMPAIGN,
    START_NETWORK_GAME,
    START_EMAIL_GAME,
    START_HIGH_SCORES,
    START_EDITOR,
    START_LOAD_GAME,
    START_INTRO_AGAIN,
    START_INTRO,
    START_QUIT,
};

// The e-mail game choice's entries by index in its hotspot list.
enum EmailChoiceEntry : int { EMAIL_NEW_GAME, EMAIL_LOAD_GAME, EMAIL_OK, EMAIL_CANCEL, EMAIL_SCREEN };

// The scenario choice's entries by their index in its hotspot list; the list rows come first.
enum ScenarioChoiceEntry : int {
    CHOICE_FIRST_ROW = 0, // .. CATALOG_ROWS - 1
    CHOICE_FLAG_1 = CATALOG_ROWS,
    CHOICE_PERCENT_UP_1,
    CHOICE_PERCENT_DOWN_1,
    CHOICE_PERCENT_1,
    CHOICE_COMPUTER_1,
    CHOICE_PERSON_1,
    CHOICE_FLAG_2,
    CHOICE_PERCENT_UP_2,
    CHOICE_PERCENT_DOWN_2,
    CHOICE_PERCENT_2,
    CHOICE_COMPUTER_2,
    CHOICE_PERSON_2,
    CHOICE_BACK,
    CHOICE_START,
    CHOICE_LIST_UP,
    CHOICE_LIST_DOWN,
    CHOICE_DESCRIPTION_UP,
    CHOICE_DESCRIPTION_DOWN,
    CHOICE_MARKER,
    CHOICE_SCREEN,
    CHOICE_ENTRIES,
};

extern uint8_t gEmailGame;         // an e-mail game is set up or played
extern int16_t gCatalogSelection;  // selected catalog entry, -1 none
extern int16_t gCatalogScroll;     // catalog entry in the first list row
extern int16_t gDescriptionScroll; // first shown line of the description
extern uint8_t gSideComputer[2];   // slots 0 and 1: 1 played by the computer
extern int16_t gEmailChoice;       // -1 none, 0 new game, 1 load game

// Fills the rows of the start, text page, e-mail, scenario choice and reset modes, and of the
// turn information and result screens.
void RegisterStartScreens();

void PressStartButton();
// The window procedure of the screens before a game (and the file screens reached from them):
// Escape, quit and the list keys work although no turn is local.
int32_t PreGameProc(uint32_t message, uint32_t wParam, int32_t lParam);
void ResetToStartScreen();
// true when the selected catalog entry was loaded and the game or the editor entered.
bool StartSelectedScenario();
// A text file by stem in the language's extension into one reused buffer (TextFileText).
bool LoadTextFile(const char* name);
const char* TextFileText();

// Asks for the slot's password and stores it; false when the person cancelled.
bool SetSlotPassword(int slot);
// true when the slot's player is let in (a slot without a password takes the typed one).
bool CheckSlotPassword(int slot);

// List rows and percent steps of the scenario choice.
int StepPrestigePercent(int value, bool raise, int step = PRESTIGE_PERCENT_STEP);
void ScrollScenarioList(bool up);
void ScrollDescription(bool up);
// The chosen catalog entry's description from gDescriptionScroll on, in a text box, and its scroll
// by one line (the box shows seven).
void DrawScenarioDescription(int box);
void ScrollDescriptionIn(int box, bool up);
void ClickScenarioRow();
