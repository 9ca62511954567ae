// Airpower.h -- air points, mission costs, air supremacy, mission experience and the mission menu's slots
#pragma once
#include "world/Turn.h"
#include <cstdint>

struct Unit;

// Air mission types: a mission aircraft's airMission byte, the index of a player slot's mission
// counters and the type a mission message carries; bit type - 1 of an equipment's mission mask.
enum AirMissionType : uint8_t {
    MISSION_NONE = 0,
    MISSION_RECON = 1,
    MISSION_AIR_TRANSPORT = 2,
    MISSION_AIRMOBILE = 3,
    MISSION_AIR_DEFENCE_STRIKE = 4,
    MISSION_STRIKE = 5,
    MISSION_COVER = 6,
    MISSION_STAY = 7,
};
static_assert(MISSION_STAY + 1 == MISSION_TYPES);

constexpr int MISSION_MENU_SLOTS = 4;
constexpr int MISSION_NO_SLOT = 255;
constexpr int MISSION_MAX_EXPERIENCE = 600;

extern const uint8_t MISSION_COST[MISSION_TYPES];
extern const int16_t MISSION_NAME_TEXT[MISSION_TYPES];      // interface text of each type's name, -1 none
extern const uint8_t MENU_SLOT_MISSION[MISSION_MENU_SLOTS]; // the menu's four slots

// Menu state: queued missions x cost, and what is left of the player's points.
extern uint16_t gAirPointsUsed;
extern uint16_t gAirPointsLeft;
extern uint8_t gSelectedMissionSlot; // 0..3, MISSION_NO_SLOT none
extern uint8_t gMenuSlotUsable[MISSION_MENU_SLOTS];

// The player's air points, read as the unsigned amount they are.
int GetAirPoints(int player);
void SetAirPoints(int player, int points); // clamped to 0..65535
int GetBaseAirPoints(int player);
void RollStartAirPoints();
void ClearAirMissionCounters();
// Percent of the air: side 1 the scenario's byte, side 0 the rest, any other side 0.
int GetAirSupremacy(int side);
void PayAirMission(int player, int type);
// Returns part of the turn's spent points by supremacy less the aircraft lost; clears the counters.
void ReturnAirMissionPoints(int player);
void CountAirMissionLosses(const Unit* aircraft, int kills);
void StoreMissionExperience(const Unit* aircraft);
void SetMissionAircraftExperience(Unit* aircraft);
// Whether any menu slot can fly; picks the selected slot and fills gMenuSlotUsable.
bool UpdateAirMissionSlots(int player);
void CountAirMissionPoints(int player);

// The supremacy slider: steps of 5 percent, 0..20, and the handle's top row on the track.
constexpr int SLIDER_TRACK_TOP = 153;
constexpr int SLIDER_TRACK_BOTTOM = 431;
constexpr int SLIDER_STEP_PIXELS = 12;
int SupremacyStepTop(int step);
int SupremacyStepOfTop(int top); // the step a handle top edge reads as
int StartingSupremacyOfSide(int side);
// The highest percent the player can afford from the current level, by the side's air cost.
int HighestAffordableSupremacy(int side, int player);
// Sets the side's supremacy to step; charges or refunds the prestige of the steps moved.
void BuySupremacyStep(int side, int player, int step);
