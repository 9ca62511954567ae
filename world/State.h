// State.h -- the engine's globals that the rules read (the engine writes them)
#pragma once
#include <cstdint>

extern int gGameMode;          // current game mode, 1..53
extern int gLastGameMode;      // the mode before it
extern bool gEditorActive;     // the editor's screens are in use
extern bool gMultiPlayerActive; // a network game is set up or played
extern int gMySlot;            // this machine's player slot in a network game, -1 none
extern int gMapScrollX;        // map window scroll offsets in map-picture pixels
extern int gMapScrollY;
extern uint8_t gAirLayer;       // the map shows and selects the air layer of the hexes
extern uint8_t gFogOfWar;       // fog of war is on
extern uint8_t gGroundCondition; // the scenario's "Ground" byte: 0 or 1 (any other value reads as 1)

// Map picture and map window (Hex and Mapfile read them)
struct Surface;
extern int16_t gCurrentMap;    // number of the loaded map picture, -1 none
extern Surface* gMapPicture;   // the work map picture that shading and the grid draw on; null none
extern int gMapWindowLeft;     // inclusive screen edges of the map window
extern int gMapWindowTop;
extern int gMapWindowRight;
extern int gMapWindowBottom;
