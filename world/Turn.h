// Turn.h -- player slots, the turn sequence, unit selection, the viewed side, arrivals, weather and calendar
#pragma once
#include "platform/Bytes.h"
#include <cstddef>
#include <cstdint>

constexpr int MAX_PLAYERS = 4;
constexpr int MISSION_TYPES = 8;

// One player slot of the scenario being played; its image goes into saved games and START.
struct PlayerSlot {
    int8_t playing;   // 1 = takes part in the scenario
    uint8_t done;     // finished its turn in the current game turn
    uint8_t computer; // played by the computer opponent
    uint8_t zero;
    uint8_t side; // 0 or 1
    uint8_t aiStance;
    uint16_t queuedMissions[MISSION_TYPES];
    uint16_t missionExperience[MISSION_TYPES];
    uint16_t airPointsSpent;
    uint16_t aircraftLosses[MISSION_TYPES];
};

constexpr size_t SLOT_OFF_PLAYING = 0;
constexpr size_t SLOT_OFF_DONE = SLOT_OFF_PLAYING + 1;
constexpr size_t SLOT_OFF_COMPUTER = SLOT_OFF_DONE + 1;
constexpr size_t SLOT_OFF_ZERO = SLOT_OFF_COMPUTER + 1;
constexpr size_t SLOT_OFF_SIDE = SLOT_OFF_ZERO + 1;
constexpr size_t SLOT_OFF_AI_STANCE = SLOT_OFF_SIDE + 1;
constexpr size_t SLOT_OFF_QUEUED_MISSIONS = SLOT_OFF_AI_STANCE + 1;
constexpr size_t SLOT_OFF_MISSION_EXPERIENCE = SLOT_OFF_QUEUED_MISSIONS + 2 * MISSION_TYPES;
constexpr size_t SLOT_OFF_AIR_POINTS_SPENT = SLOT_OFF_MISSION_EXPERIENCE + 2 * MISSION_TYPES;
constexpr size_t SLOT_OFF_AIRCRAFT_LOSSES = SLOT_OFF_AIR_POINTS_SPENT + 2;
constexpr size_t PLAYER_SLOT_SIZE = SLOT_OFF_AIRCRAFT_LOSSES + 2 * MISSION_TYPES;
static_assert(SLOT_OFF_QUEUED_MISSIONS == 6 && SLOT_OFF_MISSION_EXPERIENCE == 22);
static_assert(SLOT_OFF_AIR_POINTS_SPENT == 38 && SLOT_OFF_AIRCRAFT_LOSSES == 40 && PLAYER_SLOT_SIZE == 56);

void ReadPlayerSlot(ByteReader& r, PlayerSlot& s);
void WritePlayerSlot(ByteWriter& w, const PlayerSlot& s);

enum : int32_t { WEATHER_FAIR = 0, WEATHER_OVERCAST = 1, WEATHER_RAIN = 2, WEATHER_SNOW = 3 };
constexpr int CLIMATE_ZONES = 5;
constexpr int VIEW_SIDE_NONE = 2;
constexpr int MAX_ARRIVALS_RECORDED = 10;

struct ClimateEntry {
    uint8_t fairMean;     // mean length of a fair spell, days
    uint8_t badMean;      // mean length of a bad spell, days
    uint8_t snowChance;   // percent: a bad spell brings snow rather than rain
    uint8_t precipChance; // percent: a day of a bad spell has its precipitation
};
extern const ClimateEntry gClimateTable[CLIMATE_ZONES][12];

// The units of a player that arrived this turn; the map screen centres on the first.
struct ArrivalRecord {
    uint8_t arrived;
    int16_t units[MAX_ARRIVALS_RECORDED];
};

extern PlayerSlot gPlayerTable[MAX_PLAYERS];
extern int16_t gCurrentPlayer; // -1 none
extern int16_t gSelectedUnit;  // index among the current player's units, -1 none
extern uint16_t gTurn;         // 1 on the first turn
extern uint8_t gSameDayTurn;   // 1 on the second turn of a day
extern uint8_t gViewSide;      // side whose view the map shows, VIEW_SIDE_NONE none
extern int16_t gViewPlayer;    // slot whose side is viewed
extern int32_t gWeather;
extern int16_t gWeatherDaysLeft;
extern int32_t gPendingPrecipitation; // the precipitation of the current bad spell
extern uint8_t gFirstTurn;            // set by StartFirstRound, consumed by StartNewRound
extern uint8_t gGameResult;           // 255 undecided
extern ArrivalRecord gArrivals[MAX_PLAYERS];

// Slot 0..3 only: playing, not done, with its side and stance.
bool SetPlayerSlot(int slot, int side, int aiStance);
void ClearPlayerTable();

void EndTurn(bool fromMessage);
// The next playing slot that is not done becomes current; -1 when every slot is done.
int StartNextPlayerTurn(bool fromMessage);
// A new game turn; false when the scenario ended.
bool StartNewRound(bool checkEnd, bool fromMessage);
void StartFirstRound(bool checkEnd, bool fromMessage);
int FindResumePlayer();
// The slot whose turn follows in a slot table (FindResumePlayer's rule), and the last slot done or -1.
int ResumeSlotOf(const PlayerSlot* players, int* lastDone);

bool SetUnitActive(int player, int unit, bool show, bool fromMessage);
bool HasAnotherReadyUnit();
int NextReadyUnit();
int PreviousReadyUnit();
void SetViewSide(int player);
bool IsLocalTurn();

// 31 for a month outside 1..12.
int DaysInMonth(int month, int year);
bool ComputeSameDayTurn();
void AdvanceCalendar();

// The climate of a zone and month: a zone above 4 reads zone 4, a month outside 1..12 reads 3/3/1/1.
ClimateEntry GetClimate(int zone, int month);
void InitWeather();
void UpdateDailyWeather();
void RollWeatherSpell(int mean);
void PlaceArrivingUnits(int player);
