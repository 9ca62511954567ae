// ScenarioDriver.h -- plays a scenario headless from a game folder: load, start, end turns to the limit
#pragma once
#include <string>

// Called at every player turn start (the turn information screen) with the turn state in the globals.
typedef void (*DriverTurnObserver)(void* context);

// Folders set to gameFolder, the folder's equipment file when it has one, then the scenario file (a name in its Scenzr1 folder) loaded with
// startGame; every used slot is played by a person. False when the load is refused.
bool DriverLoadScenario(const std::string& gameFolder, const char* scenarioName);
// Starts play and ends turns for every player until the scenario ends or maxEndTurns pass.
// Returns the number of EndTurn calls; observer runs at each turn start.
int DriverPlayToEnd(DriverTurnObserver observer, void* context, int maxEndTurns = 10000);
// True once the result screen was asked for.
bool DriverScenarioEnded();

// A small scenario written with the game's own writers into gameFolder/Scenzr1: a 12 x 10 map
// "drvmap", two players on two sides, two units each, one waiting unit of player 1 arriving on
// turn 2, hex names, and the given date, zone and turn limit. Leaves the tables holding it.
bool WriteFixtureScenario(const std::string& gameFolder, const char* scenarioName, int totalTurns, int day, int month,
                          int year, int zone);
