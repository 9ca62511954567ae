// CreateArmy.h -- the create-army dialog: each player slot's units built straight in the unit table
#pragma once

// Control ids of dialog 116; the drivers of the tests name them too.
enum : int {
    CREATE_ARMY_DIALOG_ID = 116,
    CA_UNIT_INFO = 1101, // six lines about the selected unit
    CA_UNITS = 1102,     // the current slot's units
    CA_EQUIPMENT = 1015,
    CA_NATION_FILTER = 1017,
    CA_CLASS_FILTER = 1019,
    CA_ATTACHMENT_1 = 1018,
    CA_ATTACHMENT_2 = 1020,
    CA_LEADER_POWER = 1021,
    CA_ADD = 1104,
    CA_DELETE = 1105,
    CA_DELETE_ARMY = 1111,
    CA_RENAME = 1113,
    CA_REPLACE = 1115,
    CA_PLAYER_FIRST = 3000, // .. 3003
    CA_TURN = 1140,
    CA_ROW = 1142,       // "Y"
    CA_STRENGTH = 1143,  // "Under Strength": the unit's maximum strength
    CA_COLUMN = 1144,    // "X"
    CA_LEVEL = 1145,     // "Exp Level"
    CA_VALUE_FIRST = 50, // .. 53: each slot's army value and starting prestige
    CA_QUIT = 1056,
    CA_LEADER_RANDOM_ENTRY = 36, // the leader combo's last entry: a leader with a random power
};

// The toolbar's command: runs dialog 116 over the current screen on gCurrentPlayer's slot (slot 0
// when none is current); gCurrentPlayer and gSelectedUnit keep what the dialog left in them.
// Afterwards the unit grid and the map objects are rebuilt and the screen repainted. True when
// a unit was added, changed or destroyed.
bool RunCreateArmyDialog();
