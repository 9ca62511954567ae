// Turn.h -- player slots and the turn state that the unit rules read
#pragma once
#include <cstdint>

constexpr int MAX_PLAYERS = 4;

// One player slot of the scenario being played.
struct PlayerSlot {
    int8_t playing;      // 1 = takes part in the scenario
    uint8_t done;        // finished its turn in the current game turn
    uint8_t computer;    // played by the computer opponent
    uint8_t zero;
    uint8_t side;        // 0 or 1
    uint8_t aiStance;
    uint16_t queuedMissions[8];
    uint16_t missionExperience[8];
    uint16_t airPointsSpent;
    uint16_t aircraftLosses[8];
};

extern PlayerSlot gPlayerTable[MAX_PLAYERS];
extern int16_t gCurrentPlayer;  // -1 none
extern int16_t gSelectedUnit;   // index among the current player's units, -1 none
extern uint16_t gTurn;          // 1 on the first turn
extern uint8_t gViewSide;       // the side whose view the map shows; 2 = everything
