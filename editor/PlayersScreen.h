// PlayersScreen.h -- the players screen: how many slots play, their sides, countries, air points and starting prestige
#pragma once
#include <cstdint>

enum : int {
    PALETTE_COUNTRIES = 19, // countries 1..19 in the palette; 0 is the eraser
    MAX_AIR_POINTS_TOP = 95,
    AIR_POINTS_STEP = 5,
    START_PRESTIGE_TOP = 30000,
    START_PRESTIGE_STEP = 500,
};

// The players screen's entries by index in its hotspot list, after the editor bar: the palette
// (the eraser, then the countries), then per slot the player count, two sides, five countries
// (by position, the slots side by side), the air and prestige steppers and their values; next.
enum PlayersEntry : int {
    PLAYERS_PALETTE = 10,
    PLAYERS_COUNT = 30,
    PLAYERS_SIDE = 34,
    PLAYERS_COUNTRY = 42,
    PLAYERS_AIR_UP = 62,
    PLAYERS_AIR_DOWN = 66,
    PLAYERS_AIR = 70,
    PLAYERS_PRESTIGE_UP = 74,
    PLAYERS_PRESTIGE_DOWN = 78,
    PLAYERS_PRESTIGE = 82,
    PLAYERS_NEXT = 86,
    PLAYERS_ENTRIES = 87,
};

// The players screen's state.
struct PlayersScreenState {
    int8_t paletteCountry = 0; // the palette's choice, 0 = eraser; 0 on every entry
};
extern PlayersScreenState gPlayersScreen;

// A stepper over multiples of step in 0..top: the value is floored to a multiple first (a
// negative one too), then moved; up past top wraps to 0, down below 0 wraps to top. A value
// that was out of range lands inside it.
int StepWrapped(int value, int step, int top, bool up);

// Slots 0..count-1 play (count 2..4); every slot from count on that played is removed: its
// countries, its units (destroyed quietly, nothing sent) and its hexes' ownership go, while
// their side and deployment bits stay. True when a hex changed (the flags must be redrawn).
bool SetPlayingSlots(int count);
// Side 0 or 1 for a playing slot, with the stance of that side; false for a free slot.
bool SetSlotSide(int slot, int side);
// The palette's country into position 0..4 of a playing slot (into the first free position
// when that one is empty), or with the eraser the position removed and the rest moved up.
// False when nothing changed.
bool ClickSlotCountry(int slot, int position);
// Max air points and starting prestige of a playing slot, one step up or down; false for a free slot.
bool StepMaxAirPoints(int slot, bool up);
bool StepStartPrestige(int slot, bool up);
