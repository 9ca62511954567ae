// Place.h -- the place table, the legal-hex rules, placing and picking up units, arrivals
#pragma once
#include "world/State.h"
#include "world/Unit.h"
#include <cstdint>

constexpr int PLACE_TABLE_SIZE = 100;

#pragma pack(push, 1)
// One row of the screens' unit lists.
struct UnitListEntry {
    int16_t unitIx; // -1 empty
    int8_t sortKey;
};
#pragma pack(pop)
static_assert(sizeof(UnitListEntry) == 3);

extern UnitListEntry gPlaceTable[PLACE_TABLE_SIZE]; // the used entries first
extern int16_t gPlaceCount;
extern int16_t gPlaceFirstRow;   // table entry in the panel's first row
extern int16_t gPickedPlaceUnit; // -1 none
extern int16_t gLastPlacedUnit;  // -1 none
extern uint8_t gDeployZoneRule;
extern uint8_t gPlaceFacing; // 0..15
extern uint8_t gEntrenchEdit;

// The player's units waiting to be deployed (status 1, arrival turn 0).
void BuildPlaceTable(int player);
// Off the outer ring, the unit's layer free and the terrain passable for it.
bool IsLegalPlaceHex(int col, int row, const Unit* unit);
bool CanPlaceUnit(int col, int row, const Unit* unit);
// force waives the rules, never the checks that the hex is on the map and the slot in use.
bool PlaceUnit(int col, int row, Unit* unit, bool force, bool tellPeers, bool spot);
// The placing itself, with no test: a unit with its equipment onto a hex of the fixed table.
void PutUnitOnHex(int col, int row, Unit* unit);
// A unit deployed from the panel, or by its PLACE_UNIT elsewhere, may move and attack with full points.
void ReadyForPlacement(Unit* unit);
// Takes an on-map unit of the current player back into the place table; the caller runs
// RebuildUnitGrid. False for another player's unit, a unit not on the map or a full table.
bool UnplaceUnit(Unit* unit, bool fromMessage);
void RemoveFromPlaceTable(int unitIx);
// The deployment panel's shading: darkens the hexes where the picked unit may go and restores
// the rest; in the editor's deployment modes every hex is restored.
void ShadeDeployHexesHook();
// First Airtrans (air) or Sea Trans record of the nation, else of nation 1 (western) or 3; -1 none.
int FindTransportEquipment(int nation, bool western, bool air);
// Puts an arriving unit on its hex or the first neighbour that takes it, under the free rules
// of mode 50, and boards a sea transport for a ground unit that lands on Ocean. False: it waits.
bool PlaceArrivingUnit(Unit* unit);

// Editor deployment aids.
void NextDeployPlayer();
void ToggleEntrenchEdit();
void HandleDeployRightClick(int col, int row);
void EnterHexEditDeploy();
