// State.cpp -- the engine's globals that the rules read
#include "world/State.h"

// Gives the program's shared globals their storage and starting values; no logic runs here.
int gGameMode = 0;
int gLastGameMode = 0;
bool gEditorActive = false;
bool gMultiPlayerActive = false;
int gMySlot = -1;
int gMapScrollX = 0;
int gMapScrollY = 0;
uint8_t gAirLayer = 0;
uint8_t gFogOfWar = 0;
uint8_t gAircraftIsAttacker = 0;

int16_t gCurrentMap = -1;
Surface* gMapPicture = nullptr;
// The edges are inclusive, so the window starts 800 pixels wide (0 to 799) and 550 high (22 to
// 571).
int gMapWindowLeft = 0;
int gMapWindowTop = 22;
int gMapWindowRight = 799;
int gMapWindowBottom = 571;
int gMapPixelWidth = 0;
int gMapPixelHeight = 0;
uint8_t gForcedResult = 255;

uint8_t gAmmoRule = 1;
uint8_t gWeatherEffects = 1;
uint8_t gCampaignRunning = 0;
uint8_t gCampaignPurchasePhase = 0;
uint8_t gRewardGate = 0;
uint8_t gCampaignBlock = 0;
uint16_t gCampaignTriggerPrestige = 0;
