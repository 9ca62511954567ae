// SelfPlay.h -- a scenario played between computer sides from its first turn to its result, headless
#pragma once
#include <cstdint>

struct SelfPlayOptions {
    int32_t seed;
    bool keepFog;       // not the normal rule: with no person in the game fog of war is off
    int maxPlayerTurns; // safety cap; 0: four times the slots' turns of the scenario
};

struct SelfPlayResult {
    uint8_t result; // gGameResult: 0 brilliant victory .. 3 lost, 255 undecided at the cap
    uint8_t winningSide;
    int playerTurns; // computer turns played
    int gameTurns;   // gTurn at the end
    int foggedTurns; // computer turns played under fog of war
    uint32_t moves, attacks, moveMapFills, attackPreviews;
    uint32_t refusedActions; // actions the rule checks refused: 0 for a sound opponent
    uint32_t airMissions;
};

// Loads the install folder's equipment and the named scenario of its scenario folder (with its
// map) as the scenario-choice screen does; false when a file is missing or refused.
bool LoadSelfPlayScenario(const char* scenarioName);
// Makes every slot of the loaded scenario a computer player, seeds the dice and starts the first
// round; false when no slot is in use.
bool StartComputerGame(int32_t seed);
// StartComputerGame, then turn after turn until the result is decided. Hooks stay as they are: call it with the null presentation.
// betweenTurns, when given, runs whenever a player's turn has ended and the next one has begun.
// endTurn, when given, ends each turn in place of beginning the next one at once (an e-mail game's
// turn travels through its file); the game stops when it returns false.
bool PlayComputerGame(const SelfPlayOptions& options, SelfPlayResult* out, void (*betweenTurns)() = nullptr,
                      bool (*endTurn)() = nullptr);
