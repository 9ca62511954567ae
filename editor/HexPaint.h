// HexPaint.h -- the player-hex screen: victory, flag, supply and trigger hexes of one player, entrenchment
#pragma once
#include <cstdint>

enum : uint8_t { PAINT_NONE, PAINT_VICTORY, PAINT_FLAG, PAINT_SUPPLY, PAINT_ENTRENCH, PAINT_TRIGGER };

// The player-hex screen's entries by index in its hotspot list, after the editor bar: the flag's
// country buttons, the five tools (in the order of the paint tools), the air layer, the strategic
// map, the routes out, next, the map, the whole screen.
enum HexPaintEntry : int {
    HEX_PAINT_NEXT_COUNTRY = 10,
    HEX_PAINT_PREVIOUS_COUNTRY,
    HEX_PAINT_VICTORY,
    HEX_PAINT_FLAG,
    HEX_PAINT_SUPPLY,
    HEX_PAINT_ENTRENCH,
    HEX_PAINT_TRIGGER,
    HEX_PAINT_AIR,
    HEX_PAINT_STRATEGIC,
    HEX_PAINT_FORCES,
    HEX_PAINT_PURCHASE,
    HEX_PAINT_DEPLOY,
    HEX_PAINT_NEXT,
    HEX_PAINT_HEX_FLAGS,
    HEX_PAINT_MAP,
    HEX_PAINT_SCREEN,
    HEX_PAINT_ENTRIES,
};

// The hex paint screen's state.
struct HexPaintState {
    uint8_t tool = PAINT_NONE; // kept between visits
    int8_t countrySlot = 0;    // 0..4 of the player's nations, reset on entry
};
extern HexPaintState gHexPaint;

// The tool on (col, row) for gCurrentPlayer; true when something changed. The map's edges
// (first and last column, first row, last two rows) are never painted.
bool PaintPlayerHex(int col, int row);
// What the player may still spend in the editor's purchase: its starting prestige less its units' value, at least 0.
void SetEditorPrestige(int p);
// Where Next leads from the current slot: the next playing slot's hexes, else the save screen.
int NextEditorMode();

// Claims a hex's flags for player p of side s: owner, both side bits, the flag's nation.
void ClaimHex(uint32_t& flags, int p, int side, int nation);
// The hex flags drawn again; with erase over the clean picture in memory (nothing is read from the map file),
// else over the map as it is with the sprites taken off. The map objects are rebuilt, with the shading when asked.
void RedrawHexFlags(bool erase, bool shade = false);
