// ScenarioVictory.h -- victory hexes, airfields, the victory test and the scenario start rules
#pragma once
#include <cstdint>

constexpr int MAX_VICTORY_HEXES = 50;
constexpr int MAX_AIRFIELDS = 100;
constexpr uint8_t RESULT_BRILLIANT = 0;
constexpr uint8_t RESULT_VICTORY = 1;
constexpr uint8_t RESULT_MINOR = 2;
constexpr uint8_t RESULT_LOST = 3;
constexpr uint8_t RESULT_UNDECIDED = 255;
constexpr int HELD_OWN_HEX_LOST = -1; // the other side holds a hex of its own list

struct VictoryHex {
    int16_t col;
    int16_t row;
    uint8_t inUse;
};
struct AirfieldEntry {
    int16_t col;
    int16_t row;
    int16_t ownerCol; // the hex whose ownership counts for the airfield
    int16_t ownerRow;
};

extern VictoryHex gVictoryHexes[2][MAX_VICTORY_HEXES]; // the hexes each side must take
extern uint16_t gNumVictoryHexes[2];
extern AirfieldEntry gAirfieldList[MAX_AIRFIELDS];
extern int16_t gNumAirfields;
extern uint8_t gWinningSide;        // side the result is told for, 2 none
extern uint8_t gForcedLevel;        // result forced with gForcedResult's side
extern int32_t gPrestigePercent[4]; // per player slot; negative leaves the start prestige unscaled

void BuildVictoryHexLists();
void BuildAirfieldList();
void MarkPortSupplyHexes();
void SetHexSides();
// 0 or 1 for the side that must take the hex, 2 without the victory bit.
int GetVictoryHexSide(int col, int row);
bool IsSupplyHexFor(int col, int row, int player, bool alsoUnits);
// HELD_OWN_HEX_LOST, else the hexes of side's list whose current side is side.
int CountHeldVictoryHexes(int side);
// The result (also in gGameResult); a decided result stays decided.
uint8_t CheckVictory();
bool IsScenarioOver();
// Decides the result and opens the result screen, which reads it again; the argument is not used.
bool FinishScenario(int result);
// A player left a network game: the other side wins at once, and the result is told.
void EndScenarioByQuit(int slot);
// Gives the side's list hexes to the first playing player of the other side (its last unit died).
void HandOverVictoryHexes(int emptiedSide);
void ApplyStartPrestige(bool campaign);
