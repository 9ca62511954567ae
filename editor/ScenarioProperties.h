// ScenarioProperties.h -- the scenario properties dialog: the whole scenario header in one form, load, save and clear
#pragma once

struct Dialog;

// Control ids of the dialog; i is the player slot 0..3, s the side 0..1, j the country 0..4.
enum : int {
    SCENARIO_PROPERTIES_DIALOG = 114,
    SP_LOAD_SCENARIO = 3,
    SP_SAVE_SCENARIO = 4,
    SP_CLEAR_SCENARIO = 5,
    SP_LOAD_MAP = 6,
    SP_LOAD_DESC = 7,
    SP_TITLE = 1125,
    SP_DONT_SHOW = 1166,
    SP_MAP_NAME = 1126,
    SP_DESC_NAME = 1128,
    SP_MONTH = 1120,
    SP_DAY = 1119,
    SP_YEAR = 1121,
    SP_FIRST_TURN_DAY = 7004,
    SP_TOTAL_TURNS = 1009,
    SP_AIR_LEVEL = 1010,
    SP_LATITUDE = 1095,
    SP_SKY = 1090,
    SP_GROUND = 1064,
    SP_COUNTRY_FIRST = 2000, // + 5i + j
    SP_WESTERN_FIRST = 7000, // + i
    SP_STANCE_FIRST = 400,   // + i
    SP_PRESTIGE_FIRST = 500, // + i
    SP_LOCATION_X = 554,
    SP_LOCATION_Y = 555,
    SP_AIR_COST_FIRST = 550,         // + s
    SP_TRIGGER_ENDS_FIRST = 700,     // + s
    SP_TRIGGER_PRESTIGE_FIRST = 702, // + s
    SP_OFFENSE_EAST = 1011,
    SP_OFFENSE_WEST = 1012,
    SP_TURNS_FIRST = 600,    // brilliant, norm, minor
    SP_VICTORY_FIRST = 1200, // brilliant, norm, minor
    SP_QUIT = 1056,
    HEADER_NAME_MAX = 18, // characters of a map or description name; the field keeps a NUL
};
// "Max Air Points" of the players 1..4.
extern const int SP_MAX_AIR[4];

// The controls from the header; first also fills the lists.
void FillScenarioProperties(Dialog* d, bool first);
// Every control back into the header. A number out of its field's range is refused with a
// message naming the field, which takes the focus: then false, and the header is unchanged.
bool ReadScenarioProperties(Dialog* d);
// Runs the dialog, then loads the map a load or a map choice asked for.
void OpenScenarioProperties();
// The scenario saved through the Save chooser; a failing check is shown first and the author
// may still save. true when a file was written.
bool SaveEditedScenario();
