// HexPaint.h -- the player-hex screen: victory, flag, supply and trigger hexes of one player, entrenchment
#pragma once
#include <cstdint>

enum : uint8_t { PAINT_NONE, PAINT_VICTORY, PAINT_FLAG, PAINT_SUPPLY, PAINT_ENTRENCH, PAINT_TRIGGER };

extern uint8_t gPaintTool;   // kept between visits
extern int8_t gCountrySlot;  // 0..4 of the player's nations, reset on entry

// The tool on (col, row) for gCurrentPlayer; true when something changed. The map's edges
// (first and last column, first row, last two rows) are never painted.
bool PaintPlayerHex(int col, int row);
// Where Next leads from the current slot: the next playing slot's hexes, else the save screen.
int NextEditorMode();
// The flags again over the clean picture in memory (nothing is read from the map file), then the sprites.
void RedrawHexFlags();
