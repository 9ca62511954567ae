// Start.h -- the start screen, the text page, the e-mail game choice with its passwords
#pragma once
#include "world/SlotPassword.h"
#include <cstdint>

// The start, text page and e-mail choice screens' state.
struct StartState {
    uint8_t emailGame = 0;       // an e-mail game is set up or played
    int16_t emailChoice = -1;    // -1 none, 0 new game, 1 load game
    int16_t lastHover = -1;      // entry whose highlight is drawn, -1 none
    int16_t emailLastClick = -1; // entry and time of the last choice click, for the double click
    uint32_t emailLastClickTime = 0;
};
extern StartState gStart;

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

// Fills the rows of the start, text page, e-mail, scenario choice (RegisterScenarioChoice) and reset
// modes, and of the turn information and result screens.
void RegisterStartScreens();

void PressStartButton();
// The window procedure of the screens before a game (and the file screens reached from them):
// Escape, quit and the list keys work although no turn is local.
int32_t PreGameProc(uint32_t message, uint32_t wParam, int32_t lParam);
void ResetToStartScreen();
// true when the mode is entered again behind a modal one (a wait, a text entry; with the flag also a
// yes/no box or a message panel): the screen is still set up.
bool ReturningFromModal(bool alsoYesNoAndPanel);
// A text file by stem in the language's extension into one reused buffer (TextFileText).
bool LoadTextFile(const char* name);
const char* TextFileText();

// Asks for the slot's password and stores it; false when the person cancelled.
bool SetSlotPassword(int slot);
// true when the slot's player is let in (a slot without a password takes the typed one).
bool CheckSlotPassword(int slot);
