// EditorModes.h -- the editor's screens registered at start-up, and what their tests and the other editor screens call
#pragma once

// The program's entry hands this to start-up (gSeams.registerEditorModes).
void RegisterEditorModes();

void RegisterScenarioChooser();
void RegisterGameConfig();
void RegisterEditMenu();
void RegisterMapEditorScreen();
void RegisterLoadMapScreen();
void RegisterHexPainting();
void RegisterHexEditScreen();
void RegisterHexFlagScreen();
// The force list and leader screen (modes 42, 43); the unit list (45).
void RegisterForceList();
void RegisterEditUnitList();
void RegisterPlayersScreen();
void RegisterPrestigeSchedule();

// The chooser's pages of eleven rows; the last page shows the last eleven titles.
void PageScenarioChooser(bool up);
// One click of a configuration entry on the header; false when it changed nothing.
bool ApplyConfigEntry(int entry);
int ConfigValueOf(int valueEntry);
// The editor menu's campaign commands: a script chosen and compiled, then the result saved.
void CompileCampaignScriptCommand();
void SaveCampaignCommand();

// The load-map list: the scenario folder's maps, sorted ignoring case; pages of thirteen.
enum : int { LOAD_MAP_ROWS = 13, LOAD_MAP_MAX = 200 };
int LoadMapListCount();
const char* LoadMapListName(int index);
int LoadMapListScroll();
void PageLoadMapList(bool up);
// Loads the selected map as the scenario's and opens the configuration; false keeps the screen.
bool LoadSelectedMap(int index);
