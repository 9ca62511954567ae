// Equipment.h -- equipment table, its vocabularies and the equipment file
#pragma once
#include "platform/Bytes.h"
#include <cstddef>
#include <cstdint>

constexpr int MAX_EQUIP = 1000;
constexpr int NATION_COUNT = 21;  // 0 = any, 1..20
constexpr int ICON_NAME_LEN = 10; // characters of a picture name, without the NUL

// One unit type; also the 74-byte record of the .eqp file.
struct EquipRecord {
    uint16_t equipIndex;
    uint8_t equipClass;
    uint8_t softAttack;
    uint8_t hardAttack;
    uint8_t airAttack;
    uint8_t heliAttack;
    uint8_t groundDefense;
    uint8_t airDefense;
    uint8_t indirectDefense;
    uint8_t targetType;
    uint8_t closeCombat;
    uint8_t range;
    uint8_t spotting;
    uint8_t profile;
    uint8_t medium;
    uint8_t moveMode;
    uint8_t move;
    uint8_t maxAmmo;
    uint8_t value;
    uint16_t picture; // filled at run time by the picture loader
    uint8_t startMonth;
    uint8_t startYear;
    uint8_t transportType;
    uint8_t nation;
    uint32_t equipFlags;
    uint8_t reserved1[4];
    char iconName[11]; // not always terminated in a file: read with GetIconName
    uint16_t fireSound;
    uint16_t moveSound;
    uint16_t deathSound;
    uint16_t reserved2;
    uint8_t experience;
    uint8_t airMissions;
    char moveIconName[11]; // never terminated by the loader: read with GetMoveIconName
    uint16_t movePicture;  // filled at run time by the picture loader
    uint8_t reserved3[6];
};

// Image offsets, each chained from the one before.
constexpr size_t EQ_OFF_EQUIP_INDEX = 0;
constexpr size_t EQ_OFF_CLASS = EQ_OFF_EQUIP_INDEX + 2;
constexpr size_t EQ_OFF_SOFT_ATTACK = EQ_OFF_CLASS + 1;
constexpr size_t EQ_OFF_HARD_ATTACK = EQ_OFF_SOFT_ATTACK + 1;
constexpr size_t EQ_OFF_AIR_ATTACK = EQ_OFF_HARD_ATTACK + 1;
constexpr size_t EQ_OFF_HELI_ATTACK = EQ_OFF_AIR_ATTACK + 1;
constexpr size_t EQ_OFF_GROUND_DEFENSE = EQ_OFF_HELI_ATTACK + 1;
constexpr size_t EQ_OFF_AIR_DEFENSE = EQ_OFF_GROUND_DEFENSE + 1;
constexpr size_t EQ_OFF_INDIRECT_DEFENSE = EQ_OFF_AIR_DEFENSE + 1;
constexpr size_t EQ_OFF_TARGET_TYPE = EQ_OFF_INDIRECT_DEFENSE + 1;
constexpr size_t EQ_OFF_CLOSE_COMBAT = EQ_OFF_TARGET_TYPE + 1;
constexpr size_t EQ_OFF_RANGE = EQ_OFF_CLOSE_COMBAT + 1;
constexpr size_t EQ_OFF_SPOTTING = EQ_OFF_RANGE + 1;
constexpr size_t EQ_OFF_PROFILE = EQ_OFF_SPOTTING + 1;
constexpr size_t EQ_OFF_MEDIUM = EQ_OFF_PROFILE + 1;
constexpr size_t EQ_OFF_MOVE_MODE = EQ_OFF_MEDIUM + 1;
constexpr size_t EQ_OFF_MOVE = EQ_OFF_MOVE_MODE + 1;
constexpr size_t EQ_OFF_MAX_AMMO = EQ_OFF_MOVE + 1;
constexpr size_t EQ_OFF_VALUE = EQ_OFF_MAX_AMMO + 1;
constexpr size_t EQ_OFF_PICTURE = EQ_OFF_VALUE + 1;
constexpr size_t EQ_OFF_START_MONTH = EQ_OFF_PICTURE + 2;
constexpr size_t EQ_OFF_START_YEAR = EQ_OFF_START_MONTH + 1;
constexpr size_t EQ_OFF_TRANSPORT_TYPE = EQ_OFF_START_YEAR + 1;
constexpr size_t EQ_OFF_NATION = EQ_OFF_TRANSPORT_TYPE + 1;
constexpr size_t EQ_OFF_FLAGS = EQ_OFF_NATION + 1;
constexpr size_t EQ_OFF_RESERVED1 = EQ_OFF_FLAGS + 4;
constexpr size_t EQ_OFF_ICON_NAME = EQ_OFF_RESERVED1 + 4;
constexpr size_t EQ_OFF_FIRE_SOUND = EQ_OFF_ICON_NAME + 11;
constexpr size_t EQ_OFF_MOVE_SOUND = EQ_OFF_FIRE_SOUND + 2;
constexpr size_t EQ_OFF_DEATH_SOUND = EQ_OFF_MOVE_SOUND + 2;
constexpr size_t EQ_OFF_RESERVED2 = EQ_OFF_DEATH_SOUND + 2;
constexpr size_t EQ_OFF_EXPERIENCE = EQ_OFF_RESERVED2 + 2;
constexpr size_t EQ_OFF_AIR_MISSIONS = EQ_OFF_EXPERIENCE + 1;
constexpr size_t EQ_OFF_MOVE_ICON_NAME = EQ_OFF_AIR_MISSIONS + 1;
constexpr size_t EQ_OFF_MOVE_PICTURE = EQ_OFF_MOVE_ICON_NAME + 11;
constexpr size_t EQ_OFF_RESERVED3 = EQ_OFF_MOVE_PICTURE + 2;
constexpr size_t EQUIP_IMAGE_SIZE = EQ_OFF_RESERVED3 + 6;
static_assert(EQ_OFF_PICTURE == 20 && EQ_OFF_FLAGS == 26 && EQ_OFF_ICON_NAME == 34);
static_assert(EQ_OFF_FIRE_SOUND == 45 && EQ_OFF_EXPERIENCE == 53 && EQ_OFF_MOVE_ICON_NAME == 55);
static_assert(EQ_OFF_MOVE_PICTURE == 66 && EQUIP_IMAGE_SIZE == 74);

// The .eqp file: uint16 count, then count images from index 0.
constexpr size_t EQUIP_FILE_MAX_SIZE = 2 + EQUIP_IMAGE_SIZE * MAX_EQUIP;

void ReadEquipImage(ByteReader& r, EquipRecord& e);
void WriteEquipImage(ByteWriter& w, const EquipRecord& e);

// equipFlags
enum : uint32_t {
    EQUIP_DEFINED = 0x1,
    EQUIP_ENGINEER_1 = 0x4,
    EQUIP_ENGINEER_2 = 0x8,
    EQUIP_DEF_SOFT = 0x10,
    EQUIP_DEF_HARD = 0x20,
    EQUIP_DEF_AIR = 0x40,
    EQUIP_NO_BUY = 0x80,
    EQUIP_NO_AI_BUY = 0x100,
    EQUIP_PARATROOP = 0x200,
    EQUIP_DEF_HELI = 0x400,
    EQUIP_NO_RETURN_FIRE = 0x800,
    EQUIP_CSB = 0x1000,
    EQUIP_ENGINEER_4 = 0x2000,
    EQUIP_LIGHT_INFANTRY = 0x4000,
    EQUIP_ENGINEER_16 = 0x8000,
    EQUIP_ENGINEER_8 = 0x10000,
    EQUIP_HELI_TRANSPORT = 0x20000,
    EQUIP_NO_CLOSE_ATTACK = 0x40000,
    EQUIP_MLRS = 0x80000,
};

enum : uint8_t {
    CLASS_INFANTRY = 1,
    CLASS_TANK,
    CLASS_RECON,
    CLASS_ANTITANK,
    CLASS_FLAK,
    CLASS_FORT,
    CLASS_TRUCK,
    CLASS_ARTILLERY,
    CLASS_AIR_DEFENSE,
    CLASS_FIGHTER,
    CLASS_TAC_BOMBER,
    CLASS_HELICOPTER,
    CLASS_AIRTRANS,
    CLASS_UBOAT,
    CLASS_DESTROYER,
    CLASS_BATTLESHIP,
    CLASS_CARRIER,
    CLASS_SEA_TRANS,
    CLASS_BATTLE_CRUISER,
    CLASS_CRUISER,
    CLASS_LIGHT_CRUISER,
    CLASS_COUNT = 22, // with entry 0 "All"
};

enum : uint8_t { TARGET_SOFT = 0, TARGET_HARD = 1, TARGET_AIR = 2, TARGET_HELI = 3 };
enum : uint8_t { TRANSPORT_NONE = 0, TRANSPORT_NAVAL = 1, TRANSPORT_AIR_MOBILE = 2, TRANSPORT_AIRBORNE = 3 };
enum : uint8_t { MEDIUM_SURFACE = 0, MEDIUM_AIR = 1 };
enum : uint8_t {
    MOVE_MODE_TRACK = 0,
    MOVE_MODE_HALF_TRACK,
    MOVE_MODE_WHEELED,
    MOVE_MODE_LEG,
    MOVE_MODE_GUN,
    MOVE_MODE_AIR,
    MOVE_MODE_DEEP_NAVAL,
    MOVE_MODE_COASTAL_NAVAL,
    MOVE_MODE_ALL_TERRAIN,
    MOVE_MODE_AMPHIBIOUS,
    MOVE_MODE_SUBMERGED,
    MOVE_MODE_NAMED = 11, // modes with a display name; mode 11 has a cost column only
    MOVE_MODE_COUNT = 12,
};
enum : uint8_t {
    ATTACH_NONE = 0,
    ATTACH_CAV,
    ATTACH_COMBAT_ENG,
    ATTACH_AIR_DEFENSE,
    ATTACH_BRIDGE_ENG,
    ATTACH_ATTACK_HELI,
    ATTACH_ANTITANK,
    ATTACH_CSU,
    ATTACH_FIST,
    ATTACH_MUNITION,
    ATTACH_COUNT = 10,
};

// Interface texts that name the vocabularies in the game screens.
constexpr int GUI_CLASS_NAME_BASE = 139;   // + class
constexpr int GUI_LEADER_POWER_BASE = 269; // + power
constexpr int GUI_MOVE_MODE_BASE = 584;    // + mode
constexpr int MISC_RANDOM_LEADER_POWER = 42;

// Display names as the editor lists them; the index is the byte value.
extern const char* const gClassNames[CLASS_COUNT];
extern const char* const gNationNames[NATION_COUNT];
extern const char* const gTargetTypeNames[4];
extern const char* const gTransportTypeNames[4];
extern const char* const gMediumNames[2];
extern const char* const gMoveModeNames[MOVE_MODE_NAMED];
extern const char* const gAttachmentNames[ATTACH_COUNT];

extern EquipRecord gEquipTable[MAX_EQUIP];
extern uint16_t gEquipCount;                        // records in the file: highest used index + 1
extern int16_t gAirTransportByNation[NATION_COUNT]; // last Airtrans of each nation
extern int16_t gSeaTransportByNation[NATION_COUNT]; // last Sea Trans of each nation

// The record at index, or nullptr for an index of MAX_EQUIP or more. Inline: a load asks it for each unit.
inline EquipRecord* GetEquipRecord(int index) {
    return index < 0 || index >= MAX_EQUIP ? nullptr : &gEquipTable[index];
}
// The record's class, 0 without a record.
inline int EquipClass(const EquipRecord* e) { return e ? e->equipClass : 0; }
// Fighters, tactical bombers, helicopters and air transports: the classes that fly.
inline bool IsAircraftClass(int equipClass) { return equipClass >= CLASS_FIGHTER && equipClass <= CLASS_AIRTRANS; }

// The two picture names, cut to ICON_NAME_LEN characters; out must hold ICON_NAME_LEN + 1.
void GetIconName(const EquipRecord& e, char* out);
void GetMoveIconName(const EquipRecord& e, char* out);

// Loads the table from an .eqp image; false (table unchanged, the reason refused under the
// name file) for an image shorter than its count says, a count above 1000, or a record with a
// field outside its vocabulary (its own index, class, target type, medium, move mode, transport
// type, nation; a record that is not defined may hold zeros). Bytes after the records are ignored. Fixes each record
// as the game expects it and rebuilds the transport tables.
bool LoadEquipmentFromBytes(const uint8_t* data, size_t size, const char* file = "equipment");
// The file at path (opened read-only), then its names from the same path with ".txt"; false
// when the file is missing or refused. A missing names file leaves the names empty and still succeeds.
bool LoadEquipmentFile(const char* path);
// Writes records 0..count-1 and their names (".txt" beside it) together: both or neither.
bool SaveEquipmentFile(int count, const char* path);

// List logic of the editor's unit dialogs. Each fills out (room for capacity) and returns
// the number of rows.
int BuildLeaderPowerList(const char** out, int capacity);
// Defined records 1..gEquipCount-1 of the nation (nation < 0: all) and class (class < 0: all),
// in index order; out gets their indexes.
int BuildEquipmentList(int nation, int equipClass, int16_t* out, int capacity);
