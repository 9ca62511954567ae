// MessageCodec.h -- each game message's payload as a record, with its encoder and decoder side by side
#pragma once
#include "multiplayer/MessageLayer.h"
#include "platform/Bytes.h"
#include "world/Random.h"
#include "world/Turn.h"
#include "world/Undo.h"
#include <cstdint>

// The payload size each type must have; START is from 229 to 243 bytes (its scenario name is 5 to
// 19), and INC_COUNTER is a byte nobody reads.
constexpr int16_t PAYLOAD_SIZES[MESSAGE_TYPE_COUNT] = {
    -1, 8, 400, 410, 4, 6, 7, 3, 3, 9, 8, 3, 8, 4, 4, 39, 40, 170, 30, 102, 1, 5, 5, 2, 5, 5, 2, 5, 412, 405, 409,
};
// The name has no length byte or terminator on the wire: START is the 224 bytes of slots and then
// the name, so a payload of 237 bytes carries a name of 237 - 224 = 13.
constexpr int START_NAME_MAX = 19;
constexpr int START_SLOTS_SIZE = int(PLAYER_SLOT_SIZE) * MAX_PLAYERS;
constexpr int CHAT_MESSAGE_TEXT_SIZE = 100;

// Each Decode... refuses (false) a payload of any other size than its own; a text field comes
// out terminated. Each Encode... writes the fields as they stand, little-endian.

struct StartMsg {
    PlayerSlot slots[MAX_PLAYERS];
    // One byte more than the longest name, so that a name of 19 still has room for its terminating
    // zero.
    char name[START_NAME_MAX + 1];
    uint8_t nameLength; // 0..START_NAME_MAX
};
bool DecodeStart(const uint8_t* data, int size, StartMsg* m); // any name length the size allows
void EncodeStart(ByteWriter& w, const StartMsg& m);

// Four 16-bit fields, 8 bytes. PlaceUnitMsg and ReplacementsMsg are 8 bytes too, so a size check
// cannot tell these three apart: the decoder has to be chosen by message type.
struct MoveUnitMsg {
    int16_t player, unitIx, col, row;
};
constexpr int MOVE_UNIT_SIZE = 8;
bool DecodeMoveUnit(const uint8_t* data, int size, MoveUnitMsg* m);
void EncodeMoveUnit(ByteWriter& w, const MoveUnitMsg& m);

struct EndOfTurnMsg {
    int16_t dice[DICE_RECORD_SIZE];
};
// The dice go as a fixed image of 400 bytes, the same block that AttackUnitMsg, AirMissionMsg,
// FireHiddenAdaMsg and TriggerMsg carry among their other fields.
constexpr int END_OF_TURN_SIZE = int(DICE_RECORD_IMAGE_SIZE);
bool DecodeEndOfTurn(const uint8_t* data, int size, EndOfTurnMsg* m);
void EncodeEndOfTurn(ByteWriter& w, const EndOfTurnMsg& m);

struct AttackUnitMsg {
    uint8_t attackerPlayer;
    int16_t attackerIx;
    uint8_t defenderPlayer;
    int16_t defenderIx;
    int16_t dice[DICE_RECORD_SIZE];
    int16_t range;
    uint8_t ambush, showMessages;
};
// 6 bytes before the dice (1 + 2 + 1 + 2) and 4 after (2 + 1 + 1), 410 in all. The struct is
// larger in memory, since a 16-bit index after a single byte is padded, so sizeof cannot stand in
// for this number and the record cannot be copied to the wire whole.
constexpr int ATTACK_UNIT_SIZE = 6 + int(DICE_RECORD_IMAGE_SIZE) + 4;
bool DecodeAttackUnit(const uint8_t* data, int size, AttackUnitMsg* m);
void EncodeAttackUnit(ByteWriter& w, const AttackUnitMsg& m);

struct SetSeedMsg {
    int32_t seed;
};
constexpr int SET_SEED_SIZE = 4;
bool DecodeSetSeed(const uint8_t* data, int size, SetSeedMsg* m);
void EncodeSetSeed(ByteWriter& w, const SetSeedMsg& m);

struct ChangeMountMsg {
    uint8_t player;
    int16_t unitIx;
    uint8_t slot;
    int16_t equipment;
};
constexpr int CHANGE_MOUNT_SIZE = 6;
bool DecodeChangeMount(const uint8_t* data, int size, ChangeMountMsg* m);
void EncodeChangeMount(ByteWriter& w, const ChangeMountMsg& m);

struct DisembarkMsg {
    uint8_t player;
    int16_t unitIx, col, row;
};
// 1 + 2 + 2 + 2 = 7: the player takes one byte here but two in MoveUnitMsg, so the layouts are not
// interchangeable though the fields have the same names.
constexpr int DISEMBARK_SIZE = 7;
bool DecodeDisembark(const uint8_t* data, int size, DisembarkMsg* m);
void EncodeDisembark(ByteWriter& w, const DisembarkMsg& m);

// EMBARK, SUPPLY and PICKUP_UNIT: the unit alone.
struct UnitRefMsg {
    uint8_t player;
    int16_t unitIx;
};
constexpr int UNIT_REF_SIZE = 3;
bool DecodeUnitRef(const uint8_t* data, int size, UnitRefMsg* m);
void EncodeUnitRef(ByteWriter& w, const UnitRefMsg& m);

// 2 + 2 + 1 + 1 + 1 + 2 = 9 bytes, with the player second and two bytes wide, unlike the records
// that open with a one-byte player.
struct PurchaseMsg {
    int16_t equipment, player;
    uint8_t attachment1, attachment2, grade;
    int16_t experience;
};
constexpr int PURCHASE_SIZE = 9;
bool DecodePurchase(const uint8_t* data, int size, PurchaseMsg* m);
void EncodePurchase(ByteWriter& w, const PurchaseMsg& m);

struct PlaceUnitMsg {
    int16_t col, row;
    uint8_t player;
    int16_t unitIx;
    uint8_t forced;
};
constexpr int PLACE_UNIT_SIZE = 8;
bool DecodePlaceUnit(const uint8_t* data, int size, PlaceUnitMsg* m);
void EncodePlaceUnit(ByteWriter& w, const PlaceUnitMsg& m);

struct ReplacementsMsg {
    uint8_t player, points;
    // Unsigned, so it holds up to 65535, where the experience in PurchaseMsg is signed and stops
    // at 32767.
    uint16_t experience;
    int16_t unitIx, cost;
};
constexpr int REPLACEMENTS_SIZE = 8;
bool DecodeReplacements(const uint8_t* data, int size, ReplacementsMsg* m);
void EncodeReplacements(ByteWriter& w, const ReplacementsMsg& m);

// DESTROY_UNIT (with effects) and SET_ACTIVE_UNIT (shown): the unit and one flag.
struct UnitFlagMsg {
    uint8_t player;
    int16_t unitIx;
    uint8_t flag;
};
constexpr int UNIT_FLAG_SIZE = 4;
bool DecodeUnitFlag(const uint8_t* data, int size, UnitFlagMsg* m);
void EncodeUnitFlag(ByteWriter& w, const UnitFlagMsg& m);

struct AbortMoveMsg {
    uint8_t player;
    int16_t unitIx;
    // Carried as its own image after the 3 bytes that name the unit, so a change to
    // UNDO_IMAGE_SIZE changes this payload's size and must reach PAYLOAD_SIZES too.
    UndoRecord undo;
};
constexpr int ABORT_MOVE_SIZE = 3 + int(UNDO_IMAGE_SIZE);
bool DecodeAbortMove(const uint8_t* data, int size, AbortMoveMsg* m);
void EncodeAbortMove(ByteWriter& w, const AbortMoveMsg& m);

struct SetPlayerMsg {
    uint8_t slot, numPlayers;
    uint32_t id;
    int32_t index;
    char name[NET_NAME_SIZE];
};
constexpr int SET_PLAYER_SIZE = 10 + NET_NAME_SIZE;
bool DecodeSetPlayer(const uint8_t* data, int size, SetPlayerMsg* m);
void EncodeSetPlayer(ByteWriter& w, const SetPlayerMsg& m);

struct SetAllPlayersMsg {
    int16_t hostIndex; // the host's own count, not used
    // One entry is 4 + 4 + 4 bytes and a 30-byte name, 42 on the wire, so entry 2 begins at 2 + 2
    // * 42 = 86. The transport's hub reads this table by offset, so order and widths here are tied
    // to its constants; MessageLayer.cpp asserts the start and the entry size.
    struct Entry {
        int32_t used;
        uint32_t id;
        int32_t index;
        char name[NET_NAME_SIZE];
    } players[NET_SLOTS];
};
constexpr int SET_ALL_PLAYERS_SIZE = 2 + NET_SLOTS * (12 + NET_NAME_SIZE);
bool DecodeSetAllPlayers(const uint8_t* data, int size, SetAllPlayersMsg* m);
void EncodeSetAllPlayers(ByteWriter& w, const SetAllPlayersMsg& m);

struct SetScenarioMsg {
    // The text is the whole payload and its terminator counts in the 30 bytes, which leaves 29 for
    // the name.
    char name[NET_NAME_SIZE];
};
constexpr int SET_SCENARIO_SIZE = NET_NAME_SIZE;
bool DecodeSetScenario(const uint8_t* data, int size, SetScenarioMsg* m);
void EncodeSetScenario(ByteWriter& w, const SetScenarioMsg& m);

struct ChatMsg {
    char text[CHAT_MESSAGE_TEXT_SIZE];
    uint8_t kind;
    uint8_t slot; // the sender's own; the receiver uses the transport's
};
constexpr int CHAT_SIZE = CHAT_MESSAGE_TEXT_SIZE + 2;
bool DecodeChat(const uint8_t* data, int size, ChatMsg* m);
void EncodeChat(ByteWriter& w, const ChatMsg& m);

// The same 5 bytes as SlotNumberMsg, but with the number first. Index 7 with slot 1 is 07 00 00 00
// 01; read as a SlotNumberMsg it would pass the size check and come out as slot 7, number
// 16777216.
struct ResendMsg {
    int32_t index;
    uint8_t slot;
};
constexpr int RESEND_SIZE = 5;
bool DecodeResend(const uint8_t* data, int size, ResendMsg* m);
void EncodeResend(ByteWriter& w, const ResendMsg& m);

struct SellUnitMsg {
    uint8_t player;
    int16_t unitIx, price;
};
constexpr int SELL_UNIT_SIZE = 5;
bool DecodeSellUnit(const uint8_t* data, int size, SellUnitMsg* m);
void EncodeSellUnit(ByteWriter& w, const SellUnitMsg& m);

struct SwapPlayersMsg {
    uint8_t a, b;
};
constexpr int SWAP_PLAYERS_SIZE = 2;
bool DecodeSwapPlayers(const uint8_t* data, int size, SwapPlayersMsg* m);
void EncodeSwapPlayers(ByteWriter& w, const SwapPlayersMsg& m);

// SET_PRESTIGE_MOD (the percent), PLAYER_QUIT (lost connection) and RECEIPT (the index): a slot
// and a number.
struct SlotNumberMsg {
    uint8_t slot;
    // Four bytes wide because for RECEIPT it holds a message index, which can run up to INT32_MAX.
    int32_t number;
};
constexpr int SLOT_NUMBER_SIZE = 5;
bool DecodeSlotNumber(const uint8_t* data, int size, SlotNumberMsg* m);
void EncodeSlotNumber(ByteWriter& w, const SlotNumberMsg& m);

struct TimeLimitMsg {
    int16_t minutes;
};
constexpr int TIME_LIMIT_SIZE = 2;
bool DecodeTimeLimit(const uint8_t* data, int size, TimeLimitMsg* m);
void EncodeTimeLimit(ByteWriter& w, const TimeLimitMsg& m);

struct AirMissionMsg {
    uint8_t player;
    int32_t type;
    int16_t col, row, groundUnitIx;
    uint8_t airLayer;
    int16_t dice[DICE_RECORD_SIZE];
};
// 1 + 4 + 2 + 2 + 2 + 1 = 12 bytes before the dice, 412 in all.
constexpr int AIR_MISSION_SIZE = 12 + int(DICE_RECORD_IMAGE_SIZE);
bool DecodeAirMission(const uint8_t* data, int size, AirMissionMsg* m);
void EncodeAirMission(ByteWriter& w, const AirMissionMsg& m);

struct FireHiddenAdaMsg {
    int16_t player, unitIx;
    uint8_t fromAirMission;
    int16_t dice[DICE_RECORD_SIZE];
};
constexpr int FIRE_HIDDEN_ADA_SIZE = 5 + int(DICE_RECORD_IMAGE_SIZE);
bool DecodeFireHiddenAda(const uint8_t* data, int size, FireHiddenAdaMsg* m);
void EncodeFireHiddenAda(ByteWriter& w, const FireHiddenAdaMsg& m);

struct TriggerMsg {
    int16_t player, unitIx, col, row;
    uint8_t hasDice;
    int16_t dice[DICE_RECORD_SIZE];
};
// The dice block has its place whatever hasDice holds, so the payload is 9 + 400 = 409 bytes in
// both cases.
constexpr int TRIGGER_SIZE = 9 + int(DICE_RECORD_IMAGE_SIZE);
bool DecodeTrigger(const uint8_t* data, int size, TriggerMsg* m);
void EncodeTrigger(ByteWriter& w, const TriggerMsg& m);

// START has no single size, so only its slot part is pinned. To add a field to a record, change
// the struct, its encoder, its decoder, its size constant and PAYLOAD_SIZES together: these checks
// compare the last two and do not see the function bodies.
static_assert(START_SLOTS_SIZE == 224 && MOVE_UNIT_SIZE == PAYLOAD_SIZES[MSG_MOVE_UNIT]);
static_assert(END_OF_TURN_SIZE == PAYLOAD_SIZES[MSG_END_OF_TURN] && ATTACK_UNIT_SIZE == PAYLOAD_SIZES[MSG_ATTACK_UNIT]);
static_assert(SET_SEED_SIZE == PAYLOAD_SIZES[MSG_SET_SEED] && CHANGE_MOUNT_SIZE == PAYLOAD_SIZES[MSG_CHANGE_MOUNT]);
// One record serves three types, so the table entry of each has to match it; a type that gained a
// field would need a record of its own.
static_assert(DISEMBARK_SIZE == PAYLOAD_SIZES[MSG_DISEMBARK] && UNIT_REF_SIZE == PAYLOAD_SIZES[MSG_EMBARK] &&
              UNIT_REF_SIZE == PAYLOAD_SIZES[MSG_SUPPLY] && UNIT_REF_SIZE == PAYLOAD_SIZES[MSG_PICKUP_UNIT]);
static_assert(PURCHASE_SIZE == PAYLOAD_SIZES[MSG_PURCHASE] && PLACE_UNIT_SIZE == PAYLOAD_SIZES[MSG_PLACE_UNIT]);
static_assert(REPLACEMENTS_SIZE == PAYLOAD_SIZES[MSG_REPLACEMENTS] &&
              UNIT_FLAG_SIZE == PAYLOAD_SIZES[MSG_DESTROY_UNIT] &&
              UNIT_FLAG_SIZE == PAYLOAD_SIZES[MSG_SET_ACTIVE_UNIT]);
static_assert(ABORT_MOVE_SIZE == PAYLOAD_SIZES[MSG_ABORT_MOVE] && SET_PLAYER_SIZE == PAYLOAD_SIZES[MSG_SET_PLAYER]);
static_assert(SET_ALL_PLAYERS_SIZE == PAYLOAD_SIZES[MSG_SET_ALL_PLAYERS] &&
              SET_SCENARIO_SIZE == PAYLOAD_SIZES[MSG_SET_SCENARIO] && CHAT_SIZE == PAYLOAD_SIZES[MSG_CHAT]);
static_assert(RESEND_SIZE == PAYLOAD_SIZES[MSG_RESEND_MESSAGE] && SELL_UNIT_SIZE == PAYLOAD_SIZES[MSG_SELL_UNIT] &&
              SWAP_PLAYERS_SIZE == PAYLOAD_SIZES[MSG_SWAP_PLAYERS]);
static_assert(SLOT_NUMBER_SIZE == PAYLOAD_SIZES[MSG_SET_PRESTIGE_MOD] &&
              SLOT_NUMBER_SIZE == PAYLOAD_SIZES[MSG_PLAYER_QUIT] && SLOT_NUMBER_SIZE == PAYLOAD_SIZES[MSG_RECEIPT] &&
              TIME_LIMIT_SIZE == PAYLOAD_SIZES[MSG_TIME_LIMIT]);
static_assert(AIR_MISSION_SIZE == PAYLOAD_SIZES[MSG_AIR_MISSION] &&
              FIRE_HIDDEN_ADA_SIZE == PAYLOAD_SIZES[MSG_FIRE_HIDDEN_ADA] && TRIGGER_SIZE == PAYLOAD_SIZES[MSG_TRIGGER]);
