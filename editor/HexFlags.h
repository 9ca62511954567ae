// HexFlags.h -- the hex-flag screen: supply, victory, owner and deployment-zone hexes of a chosen flag player
#pragma once
#include <cstdint>

enum : uint8_t { FLAG_TOOL_SUPPLY = 1, FLAG_TOOL_VICTORY, FLAG_TOOL_OWNER, FLAG_TOOL_DEPLOY };

extern uint8_t gFlagPlayer;  // kept between visits
extern uint8_t gHexFlagTool; // the owner tool on every entry

// The tool on (col, row) for gFlagPlayer; true when the hex changed. *cleared tells whether it was wiped.
bool PaintHexFlag(int col, int row, bool* cleared);
// Whether the hex shows normal (not darkened) under the current tool for gFlagPlayer.
bool HexFlagShown(int col, int row);
// The next (or previous) playing slot after gFlagPlayer, wrapping; gFlagPlayer when none plays.
int StepFlagPlayer(bool next);
