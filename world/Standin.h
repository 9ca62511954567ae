// Standin.h -- the scenario and turn names these rules read, until those modules land
#pragma once
// Later: replace this file by world/Scenario.h and world/Turn.h (same names), and drop Standin.cpp
#include "world/Mapfile.h"
#include "world/Turn.h"
#include <cstdint>

enum : uint32_t {
    HEX_OWNER_SHIFT = 5,
    HEX_OWNER_MASK = 0x7u << 5,
    HEX_SUPPLY = 1u << 8,
    HEX_CURRENT_SIDE = 1u << 9,
    HEX_CAPTURE_PAID = 1u << 24,
    HEX_DEPLOY_SHIFT = 26,
    HEX_DEPLOY_MASK = 0x7u << 26,
};

struct HexCell {
    uint32_t flags;
    uint16_t name;
};

struct PlayerSetup {
    uint8_t nations[5];
    uint8_t aiStance;
    uint8_t airTransports;
    uint8_t seaTransports;
};

struct ScenarioHeader {
    int16_t month;
    int16_t year;
    PlayerSetup players[MAX_PLAYERS];
    HexCell hexes[MAP_ROWS][MAP_COLUMNS];
    uint8_t airSupremacy;
};

enum : int32_t { WEATHER_FAIR = 0, WEATHER_OVERCAST = 1, WEATHER_RAIN = 2, WEATHER_SNOW = 3 };

extern ScenarioHeader gScenarioHeader;
extern uint8_t gGroundCondition;
extern uint8_t gSameDayTurn;
extern uint8_t gViewSide;
extern int32_t gWeather;

HexCell* GetHexCellPtr(int col, int row);
void HookPlaySoundEffect(int id);
void HookRefreshMainButtons();
