// Mapclick.h -- what a click, a right click and a pointer move on the map mean, the status lines and the map cursor
#pragma once
#include <cstdint>

enum : int {
    CURSOR_DEFAULT = 0,
    CURSOR_DEMOLISH_ARMED = 29,
    CURSOR_DEMOLISHING = 30,
    CURSOR_REACHABLE = 31,
    CURSOR_LEGAL_TARGET = 32,
    CURSOR_UNREACHABLE = 33,
    CURSOR_ILLEGAL_TARGET = 34
};
enum : uint8_t { MAP_CURSOR_PLAIN = 0, MAP_CURSOR_HELICOPTER = 1, MAP_CURSOR_MISSION = 2 };

// The map's hover, status lines and cursor state.
struct MapClickState {
    uint8_t bridgeArmed = 0;  // a right click armed the bridge demolition; a new hovered hex disarms
    uint8_t statusDirty = 0;  // the bottom boxes hold a unit status to clear
    uint8_t previewShown = 0; // the hovered hex shows an attack preview and the combat cursor
    uint8_t cursorKind = MAP_CURSOR_PLAIN;
    uint8_t cursorLegal = 0;
    int16_t statusUnitPlayer = -1; // the unit whose status was shown last, -1 none
    int16_t statusUnitIndex = -1;
    char hoverStatusText[128] = {}; // the hovered hex's line as last shown
};
extern MapClickState gMapClick;

void HandleMapClick();
void HandleMapRightClick();
void ShowHoverStatus();
// Forgets the hovered hex, marks the status dirty and shows it again.
void RefreshHoverStatus();
