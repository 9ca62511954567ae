// Leader.h -- the leader table, leader creation by chance and the leader powers
#pragma once
#include "platform/Bytes.h"
#include "world/Unit.h"
#include <cstddef>
#include <cstdint>

constexpr int LEADERS_PER_PLAYER = 15;
constexpr uint16_t LEADER_IN_USE = 0x1;
constexpr int LEADER_MAX_DRAWS = 64; // power draws before the deterministic fallback

// Leader powers by what they do in the rules. The numbers are stored in saved leaders, scenario
// units and messages, and name the interface texts GUI_LEADER_POWER_BASE + power.
enum LeaderPower : uint8_t {
    LEADER_POWER_NONE = 0,
    // Class powers, given by the unit's class.
    LEADER_CLASS_POWER_GOOD_CLOSE_ATTACK = 1, // Infantry: close combat + 4
    LEADER_CLASS_POWER_EXTRA_MOVE = 2,        // Tank: + 1 movement point
    LEADER_CLASS_POWER_FAR_SIGHT = 3,         // Recon: + 2 spotting range
    LEADER_CLASS_POWER_FULL_RANGE_FIRE = 4,   // Antitank: shots at range are not halved
    LEADER_CLASS_POWER_LONG_RANGE = 5,        // Air Defense: + 1 fire range
    LEADER_CLASS_POWER_FIRES_AGAIN = 6,       // Artillery: gives support fire more than once a turn
    LEADER_CLASS_POWER_NO_SUPREMACY_CUT = 7,  // Helicopter: movement not cut by air supremacy
    LEADER_CLASS_POWER_SAFE_AMBUSH = 8,       // Tac Bomber: an ambush it springs draws no return fire
    // Random powers, drawn when a leader is made.
    LEADER_POWER_FIRST = 9,
    LEADER_POWER_ATTACK = 9,
    LEADER_POWER_DEFEND = 10,
    LEADER_POWER_SAFE_AMBUSH = 11,
    LEADER_POWER_FIRES_FIRST = 12,
    LEADER_POWER_HARD_TO_HIT = 13,
    LEADER_POWER_CHEAP_UPGRADE = 14, // also counts in disbanding and replacements
    LEADER_POWER_SAVES_AMMO = 15,
    LEADER_POWER_MORE_SUPPRESSION = 16,
    LEADER_POWER_ROUGH_AS_CLEAR = 17,
    LEADER_POWER_ALL_WEATHER = 18,
    LEADER_POWER_OVERRUN = 19,
    LEADER_POWER_LEADER = 20, // neighbours of the side gain by its level
    LEADER_POWER_ENGINEER = 21,
    LEADER_POWER_EXTRA_MOVE = 22,
    LEADER_POWER_FAR_SIGHT = 23,
    LEADER_POWER_MOVES_ON = 24, // may go on moving like a Recon unit
    LEADER_POWER_STRAFFER = 25,
    LEADER_POWER_STREET_FIGHTER = 26,
    LEADER_POWER_SHARPSHOOTER = 27,
    LEADER_POWER_IGNORES_ZONES = 28,
    LEADER_POWER_CONCEALED = 29,
    LEADER_POWER_KEEPS_COVER = 30, // its entrenchment always counts in defence
    LEADER_POWER_OPPORTUNITY_FIRE = 31,
    LEADER_POWER_EXTRA_ATTACK = 32, // a free second attack each turn
    LEADER_POWER_BRIDGING = 33,
    LEADER_POWER_LASTING_SUPPRESSION = 34,
    LEADER_POWER_NEVER_RETREATS = 35,
    LEADER_POWER_FULL_REPLACEMENTS = 36,
    LEADER_POWER_FULL_RANGE_FIRE = 37,
    LEADER_POWER_CLOSE_AIR_SUPPORT = 38, // fires beside neighbouring fights
    LEADER_POWER_EVEN_DICE = 39,
    LEADER_POWER_WEARS_DOWN = 40,
    LEADER_POWER_BEATS_ARTILLERY_SUPPORT = 41,
    LEADER_POWER_NO_COUNTER_BATTERY = 42,
    LEADER_POWER_DOUBLE_CAPTURE_PRESTIGE = 43,
    LEADER_POWER_LAST = 43,
    LEADER_POWER_RANDOM = 127, // a scenario unit's leader with a power drawn at load
};
static_assert(LEADER_POWER_FIRST == 9 && LEADER_POWER_LAST == 43 && LEADER_POWER_RANDOM == 127);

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
bool HasLeaderPower(const Unit* unit, LeaderPower power);
const char* GetLeaderName(int nation);
void PickLeaderNameIndex(int16_t* index, int nation);
