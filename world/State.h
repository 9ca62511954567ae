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

// Map picture and map window (Hex and Mapfile read them)
struct Surface;
extern int16_t gCurrentMap;    // number of the loaded map picture, -1 none
extern Surface* gMapPicture;   // the work map picture that shading and the grid draw on; null none
extern int gMapWindowLeft;     // inclusive screen edges of the map window
extern int gMapWindowTop;
extern int gMapWindowRight;
extern int gMapWindowBottom;
extern int gMapPixelWidth;     // size of the loaded map picture in pixels
extern int gMapPixelHeight;
extern uint8_t gGameResult;    // result of the scenario being played, 255 undecided
extern uint8_t gForcedResult;  // side whose result is forced, 255 none

// Rule options and campaign state the unit rules read
extern uint8_t gAmmoRule;             // units spend and need ammunition
extern uint8_t gWeatherEffects;       // weather changes spotting and fire
extern uint8_t gCampaignRunning;      // a campaign is played
extern uint8_t gCampaignPurchasePhase; // the purchase before a campaign scenario
extern uint8_t gRewardGate;           // the campaign's reward chance, grows by 20 per try
