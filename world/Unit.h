// Unit.h -- unit table, unit records, constructors and naming
#pragma once
#include "platform/Bytes.h"
#include "world/Equipment.h"
#include "world/Turn.h"
#include <cstddef>
#include <cstdint>

constexpr int UNITS_PER_PLAYER = 100;
constexpr int16_t OFF_MAP_COL = 45; // col and row of a unit that is not on the map
constexpr int16_t OFF_MAP_ROW = 40;
constexpr uint8_t FULL_STRENGTH = 10;
constexpr uint8_t MAX_UNIT_LEVEL = 6;
constexpr uint8_t NO_PATH_SLOT = 10;
constexpr uint8_t MAX_ENTRENCHMENT = 5;
constexpr uint8_t MAX_LEADER_SLOT = 15;
constexpr int KILL_GROUPS = 8;

enum : uint8_t { UNIT_FREE = 0, UNIT_OFF_MAP = 1, UNIT_ON_MAP = 2 };

enum : uint32_t {
    UNIT_AUXILIARY = 0x4,
    UNIT_ACTED = 0x10,
    UNIT_MOVED = 0x20,
    UNIT_FIRED = 0x40,
    UNIT_SUPPORT_FIRED = 0x80,
    UNIT_RENAMED = 0x200,
    UNIT_SCENARIO_NAME = 0x400,
    UNIT_DEPLOY_MARK = 0x800,
    UNIT_NO_VALUE = 0x1000,
    UNIT_MAY_ATTACK = 0x2000,
    UNIT_MAY_MOVE = 0x4000,
    UNIT_OVERRUN = 0x8000,
    UNIT_EXTRA_ATTACK_USED = 0x10000,
    UNIT_SKIP_READY = 0x20000,
    UNIT_MOVED_THIS_TURN = 0x80000,
    UNIT_FIRED_THIS_TURN = 0x100000,
    UNIT_FULL_MOVE_MAP = 0x200000,
    UNIT_ADA_HIT = 0x400000,
    UNIT_GRADE_2 = 0x800000,
    UNIT_GRADE_1 = 0x1000000,
    UNIT_NO_SPOTTING = 0x2000000,
};

// One unit; its 65-byte image goes into scenario files, saved games and messages.
struct Unit {
    uint32_t flags;
    EquipRecord* equipment; // record of currentEquip; 4 zero bytes in the image
    uint16_t nameIndex;
    int16_t col;
    int16_t row;
    int16_t mapObject; // -1 none
    int16_t unitIx;
    uint16_t baseEquip;
    uint16_t transportEquip; // 0 none
    uint8_t pathSlot;
    uint8_t leaderPower;
    uint8_t attachment1;
    uint8_t attachment2;
    uint16_t experience;
    uint16_t currentEquip;
    uint8_t leaderSlot; // 1-based, 0 none
    uint8_t leaderChance;
    uint8_t level;
    uint8_t status;
    uint8_t player;
    uint8_t side;
    uint8_t nation;
    uint8_t suppression;
    uint8_t strength;
    uint8_t movePoints;
    uint8_t airMission;
    uint8_t ammo; // half shots
    uint8_t entrenchment;
    uint8_t entrenchPoints;
    uint8_t aiTask;
    int16_t aiTaskCol;
    int16_t aiTaskRow;
    uint8_t timesAttacked;
    int16_t facing;
    uint8_t arrivalTurn;
    uint8_t maxStrength;
    uint8_t kills[KILL_GROUPS];
    uint8_t spotted; // low nibble 0..4, high nibble kept
    uint8_t startLevel;
    uint8_t replacementsTaken;
};

constexpr size_t UNIT_OFF_FLAGS = 0;
constexpr size_t UNIT_OFF_EQUIPMENT = UNIT_OFF_FLAGS + 4;
constexpr size_t UNIT_OFF_NAME_INDEX = UNIT_OFF_EQUIPMENT + 4;
constexpr size_t UNIT_OFF_COL = UNIT_OFF_NAME_INDEX + 2;
constexpr size_t UNIT_OFF_ROW = UNIT_OFF_COL + 2;
constexpr size_t UNIT_OFF_MAP_OBJECT = UNIT_OFF_ROW + 2;
constexpr size_t UNIT_OFF_UNIT_IX = UNIT_OFF_MAP_OBJECT + 2;
constexpr size_t UNIT_OFF_BASE_EQUIP = UNIT_OFF_UNIT_IX + 2;
constexpr size_t UNIT_OFF_TRANSPORT_EQUIP = UNIT_OFF_BASE_EQUIP + 2;
constexpr size_t UNIT_OFF_PATH_SLOT = UNIT_OFF_TRANSPORT_EQUIP + 2;
constexpr size_t UNIT_OFF_LEADER_POWER = UNIT_OFF_PATH_SLOT + 1;
constexpr size_t UNIT_OFF_ATTACHMENT1 = UNIT_OFF_LEADER_POWER + 1;
constexpr size_t UNIT_OFF_ATTACHMENT2 = UNIT_OFF_ATTACHMENT1 + 1;
constexpr size_t UNIT_OFF_EXPERIENCE = UNIT_OFF_ATTACHMENT2 + 1;
constexpr size_t UNIT_OFF_CURRENT_EQUIP = UNIT_OFF_EXPERIENCE + 2;
constexpr size_t UNIT_OFF_LEADER_SLOT = UNIT_OFF_CURRENT_EQUIP + 2;
constexpr size_t UNIT_OFF_LEADER_CHANCE = UNIT_OFF_LEADER_SLOT + 1;
constexpr size_t UNIT_OFF_LEVEL = UNIT_OFF_LEADER_CHANCE + 1;
constexpr size_t UNIT_OFF_STATUS = UNIT_OFF_LEVEL + 1;
constexpr size_t UNIT_OFF_PLAYER = UNIT_OFF_STATUS + 1;
constexpr size_t UNIT_OFF_SIDE = UNIT_OFF_PLAYER + 1;
constexpr size_t UNIT_OFF_NATION = UNIT_OFF_SIDE + 1;
constexpr size_t UNIT_OFF_SUPPRESSION = UNIT_OFF_NATION + 1;
constexpr size_t UNIT_OFF_STRENGTH = UNIT_OFF_SUPPRESSION + 1;
constexpr size_t UNIT_OFF_MOVE_POINTS = UNIT_OFF_STRENGTH + 1;
constexpr size_t UNIT_OFF_AIR_MISSION = UNIT_OFF_MOVE_POINTS + 1;
constexpr size_t UNIT_OFF_AMMO = UNIT_OFF_AIR_MISSION + 1;
constexpr size_t UNIT_OFF_ENTRENCHMENT = UNIT_OFF_AMMO + 1;
constexpr size_t UNIT_OFF_ENTRENCH_POINTS = UNIT_OFF_ENTRENCHMENT + 1;
constexpr size_t UNIT_OFF_AI_TASK = UNIT_OFF_ENTRENCH_POINTS + 1;
constexpr size_t UNIT_OFF_AI_TASK_COL = UNIT_OFF_AI_TASK + 1;
constexpr size_t UNIT_OFF_AI_TASK_ROW = UNIT_OFF_AI_TASK_COL + 2;
constexpr size_t UNIT_OFF_TIMES_ATTACKED = UNIT_OFF_AI_TASK_ROW + 2;
constexpr size_t UNIT_OFF_FACING = UNIT_OFF_TIMES_ATTACKED + 1;
constexpr size_t UNIT_OFF_ARRIVAL_TURN = UNIT_OFF_FACING + 2;
constexpr size_t UNIT_OFF_MAX_STRENGTH = UNIT_OFF_ARRIVAL_TURN + 1;
constexpr size_t UNIT_OFF_KILLS = UNIT_OFF_MAX_STRENGTH + 1;
constexpr size_t UNIT_OFF_SPOTTED = UNIT_OFF_KILLS + KILL_GROUPS;
constexpr size_t UNIT_OFF_START_LEVEL = UNIT_OFF_SPOTTED + 1;
constexpr size_t UNIT_OFF_REPLACEMENTS_TAKEN = UNIT_OFF_START_LEVEL + 1;
constexpr size_t UNIT_IMAGE_SIZE = UNIT_OFF_REPLACEMENTS_TAKEN + 1;
static_assert(UNIT_OFF_PATH_SLOT == 22 && UNIT_OFF_EXPERIENCE == 26 && UNIT_OFF_STATUS == 33);
static_assert(UNIT_OFF_AI_TASK == 44 && UNIT_OFF_AI_TASK_COL == 45 && UNIT_OFF_FACING == 50);
static_assert(UNIT_OFF_KILLS == 54 && UNIT_OFF_SPOTTED == 62 && UNIT_IMAGE_SIZE == 65);

// The image codec. Reading points equipment at the record of currentEquip (nullptr when that
// index is out of range); writing stores 4 zero bytes for it.
void ReadUnitImage(ByteReader& r, Unit& u);
void WriteUnitImage(ByteWriter& w, const Unit& u);

// Checks a unit that came from a file or a message. False (refuse the unit) when an equipment
// index is out of range; values that index tables or the map are brought into range, with a
// diagnostic: a position off the 45 x 40 map puts the unit off the map.
bool ValidateUnitImage(Unit& u);

// What AddNewUnit creates.
struct NewUnitSpec {
    uint16_t equipment;
    uint8_t attachment1;
    uint8_t attachment2;
    uint16_t player;
    uint8_t auxiliary; // non-zero: UNIT_AUXILIARY
    uint16_t level;
    int16_t listRow; // row of the create-army dialog, -1 none
};

extern Unit gUnitTable[MAX_PLAYERS][UNITS_PER_PLAYER];

// The create-army dialog's rows: per player, which unit stands at which row of its unit list
// (both -1 for an empty entry). The dialog builds it; AddNewUnit fills the first empty entry.
struct ArmyRow {
    int16_t row;
    int16_t unit;
};
extern ArmyRow gCreateArmyList[MAX_PLAYERS][UNITS_PER_PLAYER];

// The record of (player, index) whatever its status; nullptr outside the table. Inline: the rules
// look units up all the time, a load for each unit it places.
inline Unit* GetUnitPtr(int player, int index) {
    if (uint8_t(player) >= MAX_PLAYERS || index < 0 || index >= UNITS_PER_PLAYER)
        return nullptr;
    return &gUnitTable[uint8_t(player)][index];
}
// Lowest free slot of player, zeroed; -1 when all are used.
int FindFreeUnitSlot(int player);
// wanted when it is a free slot (not zeroed), else FindFreeUnitSlot; -1 for a bad player. Inline: a load
// asks it for each unit.
inline int ChooseUnitSlot(int player, int wanted) {
    if (player < 0 || player >= MAX_PLAYERS)
        return -1;
    if (wanted >= 0 && wanted < UNITS_PER_PLAYER && gUnitTable[player][wanted].status == UNIT_FREE)
        return wanted;
    return FindFreeUnitSlot(player);
}
// A new unit off the map; its index, or -1 when no slot or screen object is free.
int AddNewUnit(NewUnitSpec spec);
// Completes a record that a loader copied into (player, index); restored = from a saved game.
// False, with the slot freed, when the record is refused or no screen object is free.
bool InitUnit(int player, int index, bool restored);
// InitUnit for a record that has passed ValidateUnitImage already (the loaders check each as they decode it).
bool InitCheckedUnit(int player, int index, bool restored);
// Frees the slot named by unit's player and index (unit may be a copy).
void DestroyUnit(Unit* unit, bool withEffects, bool fromMessage);
// Before a load: destroys every unit except, with keepCore, the core units of human players,
// which go off the map. Nothing stays selected; the map is redrawn once for all the removed units.
void RemoveAllUnits(bool keepCore);

bool SameUnit(const Unit* a, const Unit* b);
int GetUnitBaseClass(const Unit* unit);
// The class of the unit's current equipment, 0 without a unit or equipment.
inline int UnitClass(const Unit* unit) { return unit ? EquipClass(unit->equipment) : 0; }
// 0 on its base equipment, 1 on its transport, 2 otherwise.
int GetMountIndex(const Unit* unit);
void CountUnitKinds(int player, int* core, int* auxiliary);
// Units on the map of the playing slots of side.
int CountSideUnits(int side);
int CountAllUnits();
// nullptr only without a unit; a missing text reads "".
const char* GetUnitName(const Unit* unit);
const char* GetEquipmentName(const Unit* unit);
const char* GetClassName(const EquipRecord* equipment);

// The editor's box listing the unit's values.
void ShowUnitInfoBox(const Unit* unit, bool withCombatValues);
void ToggleAirLayer();
