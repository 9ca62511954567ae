// HexData.h -- one hex's editable data: its flag nation and name, the brush that copies them, the redraws after an edit
#pragma once
#include "world/Scenario.h"
#include <cstdint>

// The hex data screen's state.
struct HexDataState {
    HexCell brush = {};          // the last hex data entered in the hex-data dialog
    uint8_t brushSet = 0;        // left clicks copy the brush once it is set
    int16_t editHex[2] = {0, 0}; // column, row of the hex last clicked
};
extern HexDataState gHexData;

// The flag nation of the hex and of the brush; the flags are redrawn (RedrawHexFlags of
// editor/HexPaint.h) when the hex changed, over the clean map when the nation is 0.
void SetHexNation(int col, int row, int nation);

// The hex's name, nullptr when it has none.
const char* GetHexName(int col, int row);
// An unshared name is replaced in place, a shared one or none gets a new entry (index 0 when the
// table is full); the brush takes the hex's index. false when the text was not stored.
bool SetHexName(int col, int row, const char* text);
// The hex loses its name; the entry is freed when no other hex uses it. The brush's name too.
void ClearHexName(int col, int row);
// true when some hex of the 45 x 40 has the name index (entry + 1).
bool IsHexNameUsed(int nameIndex);

// While the labels are shown (gMapEditor.showHexLabels): the hex's owner, supply and victory as a label
// on the work map, the hex unshaded. Every hex with a deployment zone labelled with its player.
void DrawHexLabel(int col, int row);
void DrawDeploymentLabels();

// After an editor dialog: the screen and its panels repainted in full.
void RedrawAfterDialog();
