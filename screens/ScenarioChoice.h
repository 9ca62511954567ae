// ScenarioChoice.h -- the scenario choice: the catalog's list, the chosen entry's description and sides, its start
#pragma once
#include <cstdint>

enum : int {
    CATALOG_ROWS = 7,
    PRESTIGE_PERCENT_MAX = 500,
    PRESTIGE_PERCENT_STEP = 25,
};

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

// Shared with the editor's scenario list and the network set-up screen's game page, which show the
// same catalog.
struct ScenarioChoiceState {
    int16_t selection = -1;           // selected catalog entry, -1 none
    int16_t scroll = 0;               // catalog entry in the first list row
    int16_t descriptionScroll = 0;    // first shown line of the description
    uint8_t sideComputer[2] = {0, 1}; // slots 0 and 1: 1 played by the computer
    int16_t lastHover = -1;           // entry whose highlight is drawn, -1 none
};
extern ScenarioChoiceState gScenarioChoice;

// Fills the rows of the two scenario choice modes (from RegisterStartScreens).
void RegisterScenarioChoice();

// true when the selected catalog entry was loaded and the game or the editor entered.
bool StartSelectedScenario();

// List rows and percent steps of the scenario choice.
int StepPrestigePercent(int value, bool raise, int step = PRESTIGE_PERCENT_STEP);
void ScrollScenarioList(bool up);
void ScrollDescription(bool up);
// The chosen catalog entry's description from gScenarioChoice.descriptionScroll on, in a text box, and
// its scroll by one line (the box shows seven).
void DrawScenarioDescription(int box);
void ScrollDescriptionIn(int box, bool up);
void ClickScenarioRow();
