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

extern uint8_t gBridgeArmed;  // a right click armed the bridge demolition; a new hovered hex disarms
extern uint8_t gStatusDirty;  // the bottom boxes hold a unit status to clear
extern uint8_t gPreviewShown; // the hovered hex shows an attack preview and the combat cursor
extern uint8_t gMapCursorKind;
extern uint8_t gMapCursorLegal;
extern int16_t gStatusUnitPlayer, gStatusUnitIndex; // the unit whose status was shown last, -1 none
extern char gHoverStatusText[128];                  // the hovered hex's line as last shown

void HandleMapClick();
void HandleMapRightClick();
void ShowHoverStatus();
// Forgets the hovered hex, marks the status dirty and shows it again.
void RefreshHoverStatus();
