// EditScenario.h -- the scenario being edited: clearing, new-scenario defaults, the title, the checks before saving
#pragma once

enum : int {
    TITLE_MAX_LENGTH = 30,
    DESCRIPTION_MAX_LENGTH = 499,
    GUI_NEW_SCENARIO_TITLE = 244,
    GUI_NEW_SCENARIO_DESCRIPTION = 138,
    GUI_VALIDATE_NO_MAP = 369, // ... 376, in the order of the checks' numbers
};

// Frees every hex's name entry (a shared entry once) and zeroes the 45 x 40 cells.
void ClearHexCells();
// Empties the header, both scenario text tables ("dummy" back as unit name 0) and the four
// slots' units (destroyed quietly, nothing sent), then the hexes and the unit grid.
void ClearScenario();
void SetNewScenarioDefaults();
// 0 when the scenario may be saved, else the interface text of the first problem (369..376).
int ValidateScenario();
// The title is always entry 0 of the scenario table; a hex name there moves to a free entry.
// An empty text removes it (the new-scenario text shows again). false when no entry was free.
bool SetScenarioTitle(const char* text);
// The title shown: the text entry, or the title buffer while there is none.
const char* ScenarioTitleText();
// Every slot's stance := the "Offense?" byte of its side.
void ApplySideOffense();
