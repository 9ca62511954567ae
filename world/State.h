// State.h -- globals of the running program that the rules read: mostly written by the engine, some by the rules and the computer player
#pragma once
#include <cstdint>

extern int gGameMode;           // current game mode, 1..53
extern int gLastGameMode;       // the mode before it
extern bool gEditorActive;      // the editor's screens are in use
extern bool gMultiPlayerActive; // a network game is set up or played
extern int gMySlot;             // this machine's player slot in a network game, -1 none
extern int gMapScrollX;         // map window scroll offsets in map-picture pixels
extern int gMapScrollY;
extern uint8_t gAirLayer;           // the map shows and selects the air layer of the hexes
extern uint8_t gFogOfWar;           // fog of war is on
extern uint8_t gAircraftIsAttacker; // the prepared mission aircraft stands in as the attacker

// Map picture and map window (Hex and Mapfile read them)
struct Surface;
extern int16_t gCurrentMap;  // number of the loaded map picture, -1 none
extern Surface* gMapPicture; // the work map picture that shading and the grid draw on; null none
extern int gMapWindowLeft;   // inclusive screen edges of the map window
extern int gMapWindowTop;
extern int gMapWindowRight;
extern int gMapWindowBottom;
extern int gMapPixelWidth; // size of the loaded map picture in pixels
extern int gMapPixelHeight;
extern uint8_t gForcedResult; // side whose result is forced, 255 none

// Rule options and campaign state the unit rules read
extern uint8_t gAmmoRule;                 // units spend and need ammunition
extern uint8_t gWeatherEffects;           // weather changes spotting and fire
extern uint8_t gCampaignRunning;          // a campaign is played
extern uint8_t gCampaignPurchasePhase;    // the purchase before a campaign scenario
extern uint8_t gRewardGate;               // the campaign's reward chance, grows by 20 per try
extern uint8_t gCampaignBlock;            // block of the campaign being played, 0 the first
extern uint16_t gCampaignTriggerPrestige; // prestige the campaign's trigger rewards paid so far

// The game modes: every screen is one.
enum GameMode : int {
    GAME_MODE_MAP_BACKDROP = 1,
    GAME_MODE_START_SCREEN = 2,
    GAME_MODE_TEXT_PAGE = 3,
    GAME_MODE_EMAIL_CHOICE = 4,
    GAME_MODE_MAP = 5,
    GAME_MODE_PURCHASE = 6,
    GAME_MODE_UPGRADE = 7,
    GAME_MODE_EDITOR_PURCHASE = 8,
    GAME_MODE_SAVE_GAME = 9,
    GAME_MODE_LOAD_GAME = 10,
    GAME_MODE_SAVE_SCENARIO = 11,
    GAME_MODE_GAME_MENU = 12,
    GAME_MODE_POPUP_MENU = 13,
    GAME_MODE_SCENARIO_INFO = 14,
    GAME_MODE_SCENARIO_RESULT = 15,
    GAME_MODE_FINAL_MAP = 16,
    GAME_MODE_DOSSIER = 17,
    GAME_MODE_HIGH_SCORES = 18,
    GAME_MODE_MULTIPLAYER_SETUP = 19,
    GAME_MODE_INSPECT_UNIT = 20,
    GAME_MODE_CHOOSE_ANY_SCENARIO = 21,
    GAME_MODE_CHOOSE_SCENARIO = 22,
    GAME_MODE_CAMPAIGN_CHOICE = 23,
    GAME_MODE_EDITOR_LOAD_MAP = 24,
    GAME_MODE_ARMY = 25,
    GAME_MODE_DEPLOY = 26,
    GAME_MODE_TIMED_WAIT = 27,
    GAME_MODE_YES_NO = 28,
    GAME_MODE_TEXT_ENTRY = 29,
    GAME_MODE_MOVIE_STREAM = 30,
    GAME_MODE_UNIT_VIEW = 31,
    GAME_MODE_NEW_EQUIPMENT = 32,
    GAME_MODE_MESSAGE_PANEL = 33,
    GAME_MODE_AIR_MISSION = 34,
    GAME_MODE_AIR_MISSION_RUNNING = 35,
    GAME_MODE_AIR_MISSION_TARGET = 36,
    GAME_MODE_AIR_SUPREMACY = 37,
    GAME_MODE_EDITOR_SCENARIO_LIST = 38,
    GAME_MODE_EDITOR_PLAYER_HEXES = 39,
    GAME_MODE_EDITOR_CONFIG = 40,
    GAME_MODE_EDITOR_PLAYERS = 41,
    GAME_MODE_EDITOR_FORCE_LIST = 42,
    GAME_MODE_EDITOR_UNIT_DETAIL = 43,
    GAME_MODE_EDITOR_PRESTIGE = 44,
    GAME_MODE_EDITOR_UNIT_LIST = 45,
    GAME_MODE_EDITOR_HEX_FLAGS = 46,
    GAME_MODE_EDITOR_DEPLOY = 47,
    GAME_MODE_EDITOR_MENU = 48,
    GAME_MODE_MAP_EDITOR = 49,
    GAME_MODE_HEX_EDIT_DEPLOY = 50,
    GAME_MODE_HEX_EDIT = 51,
    GAME_MODE_RESET_TO_START = 52,
    GAME_MODE_MOVIE = 53,
};
