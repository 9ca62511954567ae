// AirMenu.h -- the air-mission menu (mode 34) and the air-supremacy screen (mode 37)
#pragma once

// The air-mission menu's entries by their index in its hotspot list: four of each kind, one per mission slot.
enum AirMissionEntry : int {
    AIR_SLOT = 0,
    AIR_FLY = AIR_SLOT + 4,
    AIR_FEWER,
    AIR_MORE = AIR_FEWER + 4,
    AIR_BADGE = AIR_MORE + 4,
    AIR_CLEAR = AIR_BADGE + 4,
    AIR_CLOSE,
    AIR_SCREEN,
    AIR_ENTRIES,
};

// The air-supremacy screen's entries by their index in its hotspot list.
enum SupremacyEntry : int { SUPREMACY_HANDLE, SUPREMACY_TRACK, SUPREMACY_CLOSE, SUPREMACY_SCREEN, SUPREMACY_ENTRIES };

void RegisterAirScreens();
