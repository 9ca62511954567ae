// WorldFixture.h -- small builders for equipment, units and dice that the world and screen tests share
#pragma once
#include "world/CombatAttack.h"
#include "world/Equipment.h"
#include "world/Leader.h"
#include "world/Mapfile.h"
#include "world/Place.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include "world/Values.h"
#include <cstring>
#include <initializer_list>

// An empty size x size map, no units, leaders or scenario; slot 0 (side 0) and slot 1 (side 1) playing.
inline void ClearTwoSidedWorld(int size) {
    memset(&gMap, 0, sizeof gMap);
    gMap.width = int16_t(size);
    gMap.height = int16_t(size);
    memset(gUnitTable, 0, sizeof gUnitTable);
    memset(gLeaderTable, 0, sizeof gLeaderTable);
    memset(&gScenarioHeader, 0, sizeof gScenarioHeader);
    memset(gPlayerTable, 0, sizeof gPlayerTable);
    gPlayerTable[0] = {1, 0, 0, 0, 0, 0, {}, {}, 0, {}};
    gPlayerTable[1] = {1, 0, 0, 0, 1, 0, {}, {}, 0, {}};
}

// The rule state of a fresh local game on turn 1 of 20: slot 0 current, no view side, no screen mode,
// no editor, fair weather, ammunition rule on, no fog, no campaign, no result, no prestige; nations 1 and
// 3 for slots 0 and 1.
inline void ResetRuleState() {
    gCurrentPlayer = 0;
    gSelectedUnit = -1;
    gViewSide = VIEW_SIDE_NONE;
    gEditorActive = false;
    gGameMode = 0;
    gDeployZoneRule = 0;
    gTurn = 1;
    gWeather = WEATHER_FAIR;
    gAmmoRule = 1;
    gFogOfWar = 0;
    gCampaignRunning = 0;
    gMultiPlayerActive = false;
    gForcedResult = 255;
    gAttackInProgress = 0;
    gUndo = UndoRecord{};
    memset(gPrestige, 0, sizeof gPrestige);
    for (int32_t& p : gPrestigePercent)
        p = 100;
    gScenarioHeader.totalTurns = 20;
    gScenarioHeader.players[0].nations[0] = 1;
    gScenarioHeader.players[1].nations[0] = 3;
    gScenarioHeader.players[1].side = 1;
    StopDiceModes();
}

// The record at index ix defined with the class; the rules fixtures set the values they test on it.
inline EquipRecord& DefineEquipment(int ix, int cls) {
    EquipRecord& e = gEquipTable[ix];
    e.equipIndex = uint16_t(ix);
    e.equipClass = uint8_t(cls);
    e.equipFlags = EQUIP_DEFINED;
    return e;
}

// A defined leg-moving record of nation 1 whose close combat equals its defence.
inline void DefineGroundEquipment(int ix, int cls, int move, int soft, int hard, int def, int range) {
    EquipRecord& e = DefineEquipment(ix, cls);
    e.move = uint8_t(move);
    e.softAttack = uint8_t(soft);
    e.hardAttack = uint8_t(hard);
    e.groundDefense = uint8_t(def);
    e.closeCombat = uint8_t(def);
    e.range = uint8_t(range);
    e.spotting = 2;
    e.maxAmmo = 6;
    e.value = 20;
    e.nation = 1;
    e.moveMode = MOVE_MODE_LEG;
}

// A unit made by the game's own constructor, then set on the hex free to attack and move.
inline Unit* PutNewUnit(int player, int eq, int col, int row) {
    int ix = AddNewUnit(NewUnitSpec{uint16_t(eq), 0, 0, uint16_t(player), 0, 0, -1});
    if (ix < 0)
        return nullptr;
    Unit* u = &gUnitTable[player][ix];
    u->col = int16_t(col);
    u->row = int16_t(row);
    u->status = UNIT_ON_MAP;
    u->flags |= UNIT_MAY_ATTACK | UNIT_MAY_MOVE;
    return u;
}

// Fills the owner, side and equipment of a unit slot; other fields stay as they are.
inline Unit* FillUnitRecord(int player, int ix, uint16_t equip) {
    Unit& u = gUnitTable[player][ix];
    u.player = uint8_t(player);
    u.unitIx = int16_t(ix);
    u.side = gPlayerTable[player].side;
    u.baseEquip = u.currentEquip = equip;
    u.equipment = &gEquipTable[equip];
    return &u;
}

// A fresh unit record of nation 2 on the hex at strength 10, without a screen object.
inline Unit* PutUnitRecord(int player, int ix, int equip, int col, int row) {
    gUnitTable[player][ix] = Unit{};
    Unit* u = FillUnitRecord(player, ix, uint16_t(equip));
    u->nation = 2;
    u->status = UNIT_ON_MAP;
    u->col = int16_t(col);
    u->row = int16_t(row);
    u->strength = u->maxStrength = 10;
    u->mapObject = -1;
    return u;
}

// The next rolls of RollDice come from this list.
inline void PlayDice(std::initializer_list<int> rolls) {
    ResetDiceRecord();
    int i = 0;
    for (int r : rolls)
        gDiceRecord[i++] = int16_t(r);
    StartDicePlayback();
}
