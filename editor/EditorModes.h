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

// The editor menu's entries by index in its hotspot list: the command column, the map.
enum EditMenuEntry : int {
    EDIT_MENU_CHOOSER,
    EDIT_MENU_MAP_EDITOR,
    EDIT_MENU_HEX_EDIT,
    EDIT_MENU_IMPORT_EQUIPMENT,
    EDIT_MENU_COMPILE_CAMPAIGN,
    EDIT_MENU_SAVE_CAMPAIGN,
    EDIT_MENU_SPARE, // .. EDIT_MENU_PLAY - 1: greyed
    EDIT_MENU_PLAY = 13,
    EDIT_MENU_MAP,
    EDIT_MENU_ENTRIES,
};

// The map editor's: the toolbar, the map.
enum MapToolEntry : int {
    MAP_TOOL_BRUSH,
    MAP_TOOL_SAVE,
    MAP_TOOL_OPEN,
    MAP_TOOL_PICTURE,
    MAP_TOOL_LABELS,
    MAP_TOOL_CLEAR_ROADS,
    MAP_TOOL_FILL,
    MAP_TOOL_ROADS,
    MAP_TOOL_SPARE, // .. MAP_TOOL_LEAVE - 1: greyed
    MAP_TOOL_LEAVE = 13,
    MAP_TOOL_MAP,
    MAP_TOOL_ENTRIES,
};

// The hex-editing screen's: the toolbar, the map.
enum HexToolEntry : int {
    HEX_TOOL_PROPERTIES,
    HEX_TOOL_SAVE,
    HEX_TOOL_LABELS,
    HEX_TOOL_CREATE_ARMY,
    HEX_TOOL_DEPLOY,
    HEX_TOOL_CLEAR_VICTORY,
    HEX_TOOL_CLEAR_DATA,
    HEX_TOOL_SPARE, // .. HEX_TOOL_LEAVE - 1: greyed
    HEX_TOOL_LEAVE = 13,
    HEX_TOOL_MAP,
    HEX_TOOL_ENTRIES,
};

// The scenario chooser's entries by index in its hotspot list, after the editor bar: the new
// scenario's row, the catalog's eleven rows, their page buttons, OK, the editor menu, the whole screen.
enum ScenarioChooserEntry : int {
    CHOOSER_NEW_ROW = 10,
    CHOOSER_FIRST_ROW,
    CHOOSER_PAGE_UP = CHOOSER_FIRST_ROW + 11,
    CHOOSER_PAGE_DOWN,
    CHOOSER_OK,
    CHOOSER_MENU,
    CHOOSER_SCREEN,
    CHOOSER_ENTRIES,
};
// The chooser's pages of eleven rows; the last page shows the last eleven titles.
void PageScenarioChooser(bool up);
// The configuration screen's entries by index in its hotspot list, after the editor bar. A stepper
// is three entries: its raise button, then CONFIG_LOWER and CONFIG_VALUE after it; a choice group
// one entry per choice, from its first.
enum GameConfigEntry : int {
    CONFIG_LOWER = 1,
    CONFIG_VALUE = 2,
    CONFIG_DESCRIPTION = 10,
    CONFIG_TITLE,
    CONFIG_DAY,
    CONFIG_MONTH = CONFIG_DAY + 3,
    CONFIG_YEAR = CONFIG_MONTH + 3,
    CONFIG_LATITUDE = CONFIG_YEAR + 3, // five choices
    CONFIG_SKY = CONFIG_LATITUDE + 5,  // four
    CONFIG_GROUND = CONFIG_SKY + 4,    // two
    CONFIG_FIRST_DAY_YES = CONFIG_GROUND + 2,
    CONFIG_FIRST_DAY_NO,
    CONFIG_TOTAL,
    CONFIG_BRILLIANT = CONFIG_TOTAL + 3,
    CONFIG_VICTORY = CONFIG_BRILLIANT + 3,
    CONFIG_AIR = CONFIG_VICTORY + 3,
    CONFIG_AIR_SIDE0 = CONFIG_AIR + 3,
    CONFIG_OFFENSE1_YES = CONFIG_AIR_SIDE0 + 3,
    CONFIG_OFFENSE1_NO,
    CONFIG_OFFENSE0_YES,
    CONFIG_OFFENSE0_NO,
    CONFIG_NEXT,
    CONFIG_SCREEN,
    CONFIG_ENTRIES,
};
// One click of a configuration entry on the header; false when it changed nothing.
bool ApplyConfigEntry(int entry);
int ConfigValueOf(int valueEntry);
// The editor menu's campaign commands: a script chosen and compiled, then the result saved.
void CompileCampaignScriptCommand();
void SaveCampaignCommand();

// The load-map list: the scenario folder's maps, sorted ignoring case; pages of thirteen.
enum : int { LOAD_MAP_ROWS = 13, LOAD_MAP_MAX = 200 };
// The load-map screen's entries by index in its hotspot list, after the editor bar: the rows, their
// page buttons, OK, the whole screen.
enum LoadMapEntry : int {
    LOAD_MAP_FIRST_ROW = 10,
    LOAD_MAP_PAGE_UP = LOAD_MAP_FIRST_ROW + LOAD_MAP_ROWS,
    LOAD_MAP_PAGE_DOWN,
    LOAD_MAP_OK,
    LOAD_MAP_SCREEN,
    LOAD_MAP_ENTRIES,
};
int LoadMapListCount();
const char* LoadMapListName(int index);
int LoadMapListScroll();
void PageLoadMapList(bool up);
// Loads the selected map as the scenario's and opens the configuration; false keeps the screen.
bool LoadSelectedMap(int index);
