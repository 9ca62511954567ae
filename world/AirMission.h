// AirMission.h -- the mission aircraft: whether a mission can fly, its targets, its flight and its effect
#pragma once

struct Unit;

extern Unit* gMissionAircraft; // the aircraft of the mission being prepared or flown, nullptr none

bool CanFlyAirMission(Unit* groundUnit, int type, int player);
// The latest Tac Bomber of the player's main nation for the type at the scenario date; 1000 none.
int GetMissionAircraftType(int player, int type);
Unit* CreateMissionAircraft(int player, int type);
bool PlaceMissionAircraft(int col, int row, Unit* aircraft, bool force, bool tellPeers, bool spot);
void RemoveMissionAircraft();
void StartAirMission(int player, int type, Unit* groundUnit, bool fromMessage);
bool DoTheAirMission(int col, int row, bool fromMessage);
void CancelAirMission();

bool IsLegalAirMissionTarget(int col, int row, const Unit* aircraft);
bool IsLegalAirTransportTarget(const Unit* cargo, int col, int row);
bool CanTakeAirTransport(const Unit* unit);
// A unit of another side's air defence covers the hex.
bool IsHexUnderAirDefence(int col, int row, int side);

// Where a mission toward the hex enters (the farther) and leaves (the nearer): two hexes inside the
// corners of a map window centred on the target, so every machine finds the same ones.
void GetMissionEdgeHexes(int col, int row, int* tlCol, int* tlRow, int* brCol, int* brRow);
bool FlyAircraftToTarget(int col, int row, bool fromMessage);
bool FlyAircraftOut(bool fromMessage);
void FlyReconMission(bool fromMessage);
void FlyStrikeMission(int col, int row, bool fromMessage);
void FlyAirTransportMissionToTarget(int col, int row, bool fromMessage);
