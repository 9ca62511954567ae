// HexDataDialog.h -- the "Set Hex Data" dialog over one hex, and the brush that paints what it entered
#pragma once

struct Dialog;

// Control ids of the dialog.
enum : int {
    HEX_DATA_DIALOG = 120,
    HD_COUNTRY_FIRST = 5000, // 5000 + nation - 1 for the nations 1..20
    HD_NO_COUNTRY = 8000,
    HD_VICTORY = 200,
    HD_SUPPLY = 201,
    HD_OWNER_FIRST = 100, // 100 + player, 104 no one
    HD_OWNER_NONE = 104,
    HD_REACTION_EAST = 205,
    HD_TRIGGER_EAST = 206,
    HD_REACTION_WEST = 208,
    HD_TRIGGER_WEST = 209,
    HD_DEPLOY_FIRST = 2000, // 2000 + player, 1002 no one
    HD_DEPLOY_NONE = 1002,
    HD_NAME = 1146,
    HD_OK = 1056,
    HEX_NAME_MAX = 40,
};

// The controls from the hex gHexData.editHex, and back into the hex and the brush.
void FillHexData(Dialog* d);
void ReadHexData(Dialog* d);
// Runs the dialog for gHexData.editHex (OK only), then the hex's label and a full repaint.
void OpenHexDataDialog();
// A left click on the map: opens the dialog until the brush is set, afterwards copies the brush.
void PaintHexBrush(int col, int row);
