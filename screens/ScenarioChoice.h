// ScenarioChoice.h -- the scenario choice: the catalog's list, the chosen entry's description and sides, its start
#pragma once
#include <cstdint>

enum : int {
    CATALOG_ROWS = 7,
    PRESTIGE_PERCENT_MAX = 500,
    PRESTIGE_PERCENT_STEP = 25,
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
