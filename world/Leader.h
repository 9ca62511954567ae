// Leader.h -- the leader table, leader creation by chance and the leader powers
#pragma once
#include "platform/Bytes.h"
#include "world/Unit.h"
#include <cstddef>
#include <cstdint>

constexpr int LEADERS_PER_PLAYER = 15;
constexpr uint16_t LEADER_IN_USE = 0x1;
constexpr int LEADER_MAX_DRAWS = 64; // power draws before the deterministic fallback

// One leader; the table is saved whole in saved games.
struct Leader {
    uint16_t flags;
    uint8_t zero[6];
    int16_t nameIndex;   // entry of TEXT_LEADER_NAMES
    uint8_t randomPower; // 9..43
    uint8_t classPower;  // from the unit's class
};

constexpr size_t LEADER_OFF_FLAGS = 0;
constexpr size_t LEADER_OFF_ZERO = LEADER_OFF_FLAGS + 2;
constexpr size_t LEADER_OFF_NAME = LEADER_OFF_ZERO + 6;
constexpr size_t LEADER_OFF_RANDOM_POWER = LEADER_OFF_NAME + 2;
constexpr size_t LEADER_OFF_CLASS_POWER = LEADER_OFF_RANDOM_POWER + 1;
constexpr size_t LEADER_IMAGE_SIZE = LEADER_OFF_CLASS_POWER + 1;
static_assert(LEADER_OFF_NAME == 8 && LEADER_IMAGE_SIZE == 12);

extern Leader gLeaderTable[MAX_PLAYERS][LEADERS_PER_PLAYER];
extern const uint8_t gLeaderClassPower[CLASS_COUNT];

void ReadLeaderImage(ByteReader& r, Leader& l);
void WriteLeaderImage(ByteWriter& w, const Leader& l);

// The unit's leader, nullptr without one (or a slot out of range).
Leader* GetUnitLeader(const Unit* unit);
int AllocLeader(int player);
void FreeLeader(int player, int index);
void TryCreateLeader(Unit* unit, int power, bool announce);
bool LeaderPowerSuitsUnit(int power, const Unit* unit);
bool HasLeaderPower(const Unit* unit, int power);
const char* GetLeaderName(int nation);
void PickLeaderNameIndex(int16_t* index, int nation);
