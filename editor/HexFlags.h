// HexFlags.h -- the hex-flag screen: supply, victory, owner and deployment-zone hexes of a chosen flag player
#pragma once
#include <cstdint>

enum : uint8_t { FLAG_TOOL_SUPPLY = 1, FLAG_TOOL_VICTORY, FLAG_TOOL_OWNER, FLAG_TOOL_DEPLOY };

// The hex-flag screen's entries by index in its hotspot list: the flag player's buttons and mark, the
// four tools, the routes out and the strategic map's toggle, the map.
enum HexFlagEntry : int {
    HEX_FLAG_NEXT_PLAYER,
    HEX_FLAG_PREVIOUS_PLAYER,
    HEX_FLAG_PLAYER_MARK,
    HEX_FLAG_SUPPLY,
    HEX_FLAG_VICTORY,
    HEX_FLAG_OWNER,
    HEX_FLAG_ZONE,
    HEX_FLAG_PURCHASE,
    HEX_FLAG_UNIT_LIST,
    HEX_FLAG_STRATEGIC,
    HEX_FLAG_DEPLOY,
    HEX_FLAG_SCHEDULE,
    HEX_FLAG_CHOOSER,
    HEX_FLAG_MENU,
    HEX_FLAG_MAP,
    HEX_FLAG_ENTRIES,
};

// The hex flags screen's state.
struct HexFlagsState {
    uint8_t player = 0;             // kept between visits
    uint8_t tool = FLAG_TOOL_OWNER; // the owner tool on every entry
    bool gridOnEntry = false;
};
extern HexFlagsState gHexFlags;

// The tool on (col, row) for gHexFlags.player; true when the hex changed. *cleared tells whether it was wiped.
bool PaintHexFlag(int col, int row, bool* cleared);
// Whether the hex shows normal (not darkened) under the current tool for gHexFlags.player.
bool HexFlagShown(int col, int row);
// The next (or previous) playing slot after gHexFlags.player, wrapping; gHexFlags.player when none plays.
int StepFlagPlayer(bool next);
