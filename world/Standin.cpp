// Standin.cpp -- the scenario and turn names these rules read, until those modules land
#include "world/Standin.h"

ScenarioHeader gScenarioHeader = {};
uint8_t gGroundCondition = 0;
uint8_t gSameDayTurn = 0;
uint8_t gViewSide = 0;
int32_t gWeather = 0;

HexCell* GetHexCellPtr(int col, int row) {
    if (col < 0 || row < 0 || col >= MAP_COLUMNS || row >= MAP_ROWS)
        return nullptr;
    return &gScenarioHeader.hexes[row][col];
}

void HookPlaySoundEffect(int) {}
void HookRefreshMainButtons() {}
