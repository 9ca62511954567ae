// MessageCodec.cpp -- each game message's payload as a record, with its encoder and decoder side by side
#include "multiplayer/MessageCodec.h"
#include <cstring>

namespace {
// A reader over exactly size bytes of a payload that must be want bytes long.
bool Exactly(const uint8_t* data, int size, int want, ByteReader* r) {
    // A shorter or longer payload is refused before any field is read, and *r is then left as it
    // was.
    if (size != want || !data)
        return false;
    *r = MakeReader(data, size_t(size));
    return true;
}

// The decoder read every byte it was given, and no more.
bool Whole(const ByteReader& r) { return !r.failed && r.pos == r.size; }

// The last byte is overwritten with zero, so the field is a terminated string even when the sender
// filled it completely; at most field - 1 characters survive.
void ReadText(ByteReader& r, char* out, size_t field) {
    ReadBytes(r, out, field);
    out[field - 1] = 0;
}

// Two bytes for each of the DICE_RECORD_SIZE values. Count and order must match WriteDice, or the
// fields that follow the dice in some messages would shift.
void ReadDice(ByteReader& r, int16_t* dice) {
    for (int i = 0; i < DICE_RECORD_SIZE; i++)
        dice[i] = ReadI16(r);
}
void WriteDice(ByteWriter& w, const int16_t* dice) {
    for (int i = 0; i < DICE_RECORD_SIZE; i++)
        WriteI16(w, dice[i]);
}
} // namespace

bool DecodeStart(const uint8_t* data, int size, StartMsg* m) {
    // The one message here of variable length: the name takes what is left after the slots, 5 to
    // START_NAME_MAX bytes.
    if (!data || size < START_SLOTS_SIZE + 5 || size > START_SLOTS_SIZE + START_NAME_MAX)
        return false;
    ByteReader r = MakeReader(data, size_t(size));
    for (PlayerSlot& s : m->slots)
        ReadPlayerSlot(r, s);
    // Cleared first, so that a short name leaves nothing of an earlier one behind it.
    memset(m->name, 0, sizeof m->name);
    // The name length is not sent but derived: a payload of START_SLOTS_SIZE + 12 bytes carries a
    // name of 12. The bound above keeps the read within START_NAME_MAX.
    m->nameLength = uint8_t(size - START_SLOTS_SIZE);
    ReadBytes(r, m->name, m->nameLength);
    // Also fails when the slots took more or fewer bytes than START_SLOTS_SIZE, since the name
    // would then end in the wrong place.
    return Whole(r);
}
void EncodeStart(ByteWriter& w, const StartMsg& m) {
    for (const PlayerSlot& s : m.slots)
        WritePlayerSlot(w, s);
    // Cut to the longest name DecodeStart accepts. It also refuses names under 5 bytes, so
    // nameLength should be at least that.
    WriteBytes(w, m.name, m.nameLength > START_NAME_MAX ? START_NAME_MAX : m.nameLength);
}

// Like the decoders below: true means the length fitted, not that the values are in range, and
// after false *m is not to be used, as it may be partly filled.
bool DecodeMoveUnit(const uint8_t* data, int size, MoveUnitMsg* m) {
    // Starts empty, because Exactly fills it only when the size is right.
    ByteReader r = {};
    if (!Exactly(data, size, MOVE_UNIT_SIZE, &r))
        return false;
    // The player takes 16 bits here but 8 in most unit messages below. The widths are part of the
    // format, so both sides must change together.
    m->player = ReadI16(r);
    m->unitIx = ReadI16(r);
    m->col = ReadI16(r);
    m->row = ReadI16(r);
    return Whole(r);
}
// Writes the fields in the order DecodeMoveUnit reads them. Nothing in the payload names its
// fields, so two swapped fields of equal width would pass every length check.
void EncodeMoveUnit(ByteWriter& w, const MoveUnitMsg& m) {
    WriteI16(w, m.player);
    WriteI16(w, m.unitIx);
    WriteI16(w, m.col);
    WriteI16(w, m.row);
}

bool DecodeEndOfTurn(const uint8_t* data, int size, EndOfTurnMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, END_OF_TURN_SIZE, &r))
        return false;
    // The dice are the whole payload; whose turn ended is not in it.
    ReadDice(r, m->dice);
    return Whole(r);
}
void EncodeEndOfTurn(ByteWriter& w, const EndOfTurnMsg& m) { WriteDice(w, m.dice); }

bool DecodeAttackUnit(const uint8_t* data, int size, AttackUnitMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, ATTACK_UNIT_SIZE, &r))
        return false;
    // The fields are read one by one, never copied as a struct, so there is no padding: attackerIx
    // starts at byte 1, defenderPlayer at 3 and the dice at 6.
    m->attackerPlayer = ReadU8(r);
    m->attackerIx = ReadI16(r);
    m->defenderPlayer = ReadU8(r);
    m->defenderIx = ReadI16(r);
    ReadDice(r, m->dice);
    // These last fields sit behind the dice, so their offsets move with DICE_RECORD_SIZE.
    // ATTACK_UNIT_SIZE has to be 10 bytes plus two for each dice value.
    m->range = ReadI16(r);
    m->ambush = ReadU8(r);
    m->showMessages = ReadU8(r);
    return Whole(r);
}
void EncodeAttackUnit(ByteWriter& w, const AttackUnitMsg& m) {
    WriteU8(w, m.attackerPlayer);
    WriteI16(w, m.attackerIx);
    WriteU8(w, m.defenderPlayer);
    WriteI16(w, m.defenderIx);
    WriteDice(w, m.dice);
    WriteI16(w, m.range);
    WriteU8(w, m.ambush);
    WriteU8(w, m.showMessages);
}

bool DecodeSetSeed(const uint8_t* data, int size, SetSeedMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, SET_SEED_SIZE, &r))
        return false;
    // Signed 32 bits, the same type as the seed the host starts a game with.
    m->seed = ReadI32(r);
    return Whole(r);
}
void EncodeSetSeed(ByteWriter& w, const SetSeedMsg& m) { WriteI32(w, m.seed); }

bool DecodeChangeMount(const uint8_t* data, int size, ChangeMountMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, CHANGE_MOUNT_SIZE, &r))
        return false;
    // Six bytes: 1 + 2 + 1 + 2. The equipment is signed, so a negative value survives the trip.
    m->player = ReadU8(r);
    m->unitIx = ReadI16(r);
    m->slot = ReadU8(r);
    m->equipment = ReadI16(r);
    return Whole(r);
}
void EncodeChangeMount(ByteWriter& w, const ChangeMountMsg& m) {
    WriteU8(w, m.player);
    WriteI16(w, m.unitIx);
    WriteU8(w, m.slot);
    WriteI16(w, m.equipment);
}

bool DecodeDisembark(const uint8_t* data, int size, DisembarkMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, DISEMBARK_SIZE, &r))
        return false;
    // Seven bytes, one fewer than MoveUnit with the same four fields, because the player is a
    // single byte here.
    m->player = ReadU8(r);
    m->unitIx = ReadI16(r);
    m->col = ReadI16(r);
    m->row = ReadI16(r);
    return Whole(r);
}
void EncodeDisembark(ByteWriter& w, const DisembarkMsg& m) {
    WriteU8(w, m.player);
    WriteI16(w, m.unitIx);
    WriteI16(w, m.col);
    WriteI16(w, m.row);
}

// Three bytes, a player and a unit index. Nothing in them tells what is to happen to the unit;
// that has to come from the message type, outside the payload.
bool DecodeUnitRef(const uint8_t* data, int size, UnitRefMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, UNIT_REF_SIZE, &r))
        return false;
    m->player = ReadU8(r);
    m->unitIx = ReadI16(r);
    return Whole(r);
}
void EncodeUnitRef(ByteWriter& w, const UnitRefMsg& m) {
    WriteU8(w, m.player);
    WriteI16(w, m.unitIx);
}

bool DecodePurchase(const uint8_t* data, int size, PurchaseMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, PURCHASE_SIZE, &r))
        return false;
    // The equipment comes before the player here, unlike in most messages, and both are 16 bits
    // wide: swapping them would go unnoticed by the size check.
    m->equipment = ReadI16(r);
    m->player = ReadI16(r);
    m->attachment1 = ReadU8(r);
    m->attachment2 = ReadU8(r);
    m->grade = ReadU8(r);
    m->experience = ReadI16(r);
    return Whole(r);
}
void EncodePurchase(ByteWriter& w, const PurchaseMsg& m) {
    WriteI16(w, m.equipment);
    WriteI16(w, m.player);
    WriteU8(w, m.attachment1);
    WriteU8(w, m.attachment2);
    WriteU8(w, m.grade);
    WriteI16(w, m.experience);
}

bool DecodePlaceUnit(const uint8_t* data, int size, PlaceUnitMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, PLACE_UNIT_SIZE, &r))
        return false;
    // The position leads, and the total is 8 bytes, as in MoveUnit. The size check therefore
    // cannot tell the two apart, and the caller must pick the decoder by message type.
    m->col = ReadI16(r);
    m->row = ReadI16(r);
    m->player = ReadU8(r);
    m->unitIx = ReadI16(r);
    m->forced = ReadU8(r);
    return Whole(r);
}
void EncodePlaceUnit(ByteWriter& w, const PlaceUnitMsg& m) {
    WriteI16(w, m.col);
    WriteI16(w, m.row);
    WriteU8(w, m.player);
    WriteI16(w, m.unitIx);
    WriteU8(w, m.forced);
}

bool DecodeReplacements(const uint8_t* data, int size, ReplacementsMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, REPLACEMENTS_SIZE, &r))
        return false;
    m->player = ReadU8(r);
    m->points = ReadU8(r);
    // Unsigned here but signed in Purchase, so values above 32767 keep their meaning only in this
    // message.
    m->experience = ReadU16(r);
    m->unitIx = ReadI16(r);
    m->cost = ReadI16(r);
    return Whole(r);
}
void EncodeReplacements(ByteWriter& w, const ReplacementsMsg& m) {
    WriteU8(w, m.player);
    // One byte: a number of points above 255 would not fit.
    WriteU8(w, m.points);
    WriteU16(w, m.experience);
    WriteI16(w, m.unitIx);
    WriteI16(w, m.cost);
}

bool DecodeUnitFlag(const uint8_t* data, int size, UnitFlagMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, UNIT_FLAG_SIZE, &r))
        return false;
    m->player = ReadU8(r);
    m->unitIx = ReadI16(r);
    // Passed on as the raw byte, not reduced to 0 or 1.
    m->flag = ReadU8(r);
    return Whole(r);
}
void EncodeUnitFlag(ByteWriter& w, const UnitFlagMsg& m) {
    WriteU8(w, m.player);
    WriteI16(w, m.unitIx);
    WriteU8(w, m.flag);
}

bool DecodeAbortMove(const uint8_t* data, int size, AbortMoveMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, ABORT_MOVE_SIZE, &r))
        return false;
    m->player = ReadU8(r);
    m->unitIx = ReadI16(r);
    // The image's length is set by ReadUndoImage and WriteUndoImage. ABORT_MOVE_SIZE must be that
    // length plus 3, or Whole fails for every such message.
    ReadUndoImage(r, m->undo);
    return Whole(r);
}
void EncodeAbortMove(ByteWriter& w, const AbortMoveMsg& m) {
    WriteU8(w, m.player);
    WriteI16(w, m.unitIx);
    WriteUndoImage(w, m.undo);
}

bool DecodeSetPlayer(const uint8_t* data, int size, SetPlayerMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, SET_PLAYER_SIZE, &r))
        return false;
    m->slot = ReadU8(r);
    m->numPlayers = ReadU8(r);
    // The id is unsigned and the index signed, each of 4 bytes, so the name starts at byte 10.
    m->id = ReadU32(r);
    m->index = ReadI32(r);
    ReadText(r, m->name, NET_NAME_SIZE);
    return Whole(r);
}
void EncodeSetPlayer(ByteWriter& w, const SetPlayerMsg& m) {
    WriteU8(w, m.slot);
    WriteU8(w, m.numPlayers);
    WriteU32(w, m.id);
    WriteI32(w, m.index);
    // The whole field is written, not just the text up to its terminator, because the decoder
    // insists on one fixed size.
    WriteBytes(w, m.name, NET_NAME_SIZE);
}

bool DecodeSetAllPlayers(const uint8_t* data, int size, SetAllPlayersMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, SET_ALL_PLAYERS_SIZE, &r))
        return false;
    m->hostIndex = ReadI16(r);
    // Every entry is on the wire, used or not, so the size is constant and an entry's place in the
    // array is kept. Each takes 12 bytes plus the name field.
    for (SetAllPlayersMsg::Entry& e : m->players) {
        e.used = ReadI32(r);
        e.id = ReadU32(r);
        e.index = ReadI32(r);
        ReadText(r, e.name, NET_NAME_SIZE);
    }
    return Whole(r);
}
void EncodeSetAllPlayers(ByteWriter& w, const SetAllPlayersMsg& m) {
    WriteI16(w, m.hostIndex);
    for (const SetAllPlayersMsg::Entry& e : m.players) {
        // Four bytes for used, matching the ReadI32 in the decoder; a narrower write would shift
        // the id and everything after it.
        WriteI32(w, e.used);
        WriteU32(w, e.id);
        WriteI32(w, e.index);
        WriteBytes(w, e.name, NET_NAME_SIZE);
    }
}

bool DecodeSetScenario(const uint8_t* data, int size, SetScenarioMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, SET_SCENARIO_SIZE, &r))
        return false;
    // The scenario's name shares the size of a player's name field, so at most NET_NAME_SIZE - 1
    // characters arrive.
    ReadText(r, m->name, NET_NAME_SIZE);
    return Whole(r);
}
void EncodeSetScenario(ByteWriter& w, const SetScenarioMsg& m) { WriteBytes(w, m.name, NET_NAME_SIZE); }

bool DecodeChat(const uint8_t* data, int size, ChatMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, CHAT_SIZE, &r))
        return false;
    // The text field has a fixed length, so kind and slot are found behind it at the same place
    // however short the line is.
    ReadText(r, m->text, CHAT_MESSAGE_TEXT_SIZE);
    m->kind = ReadU8(r);
    m->slot = ReadU8(r);
    return Whole(r);
}
void EncodeChat(ByteWriter& w, const ChatMsg& m) {
    WriteBytes(w, m.text, CHAT_MESSAGE_TEXT_SIZE);
    WriteU8(w, m.kind);
    WriteU8(w, m.slot);
}

bool DecodeResend(const uint8_t* data, int size, ResendMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, RESEND_SIZE, &r))
        return false;
    // The index comes first and the slot last, 5 bytes in all. SlotNumber is just as long with the
    // order reversed, so mixing up the two decoders would not show in the size.
    m->index = ReadI32(r);
    m->slot = ReadU8(r);
    return Whole(r);
}
void EncodeResend(ByteWriter& w, const ResendMsg& m) {
    WriteI32(w, m.index);
    WriteU8(w, m.slot);
}

bool DecodeSellUnit(const uint8_t* data, int size, SellUnitMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, SELL_UNIT_SIZE, &r))
        return false;
    m->player = ReadU8(r);
    m->unitIx = ReadI16(r);
    // Signed 16 bits, so a price above 32767 cannot be carried.
    m->price = ReadI16(r);
    return Whole(r);
}
void EncodeSellUnit(ByteWriter& w, const SellUnitMsg& m) {
    WriteU8(w, m.player);
    WriteI16(w, m.unitIx);
    WriteI16(w, m.price);
}

bool DecodeSwapPlayers(const uint8_t* data, int size, SwapPlayersMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, SWAP_PLAYERS_SIZE, &r))
        return false;
    m->a = ReadU8(r);
    // Whether the two values differ is not checked here; equal ones decode as well.
    m->b = ReadU8(r);
    return Whole(r);
}
void EncodeSwapPlayers(ByteWriter& w, const SwapPlayersMsg& m) {
    WriteU8(w, m.a);
    WriteU8(w, m.b);
}

bool DecodeSlotNumber(const uint8_t* data, int size, SlotNumberMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, SLOT_NUMBER_SIZE, &r))
        return false;
    m->slot = ReadU8(r);
    // A full 32 bits, so the slot's number is not limited to the 16 bits most other amounts have.
    m->number = ReadI32(r);
    return Whole(r);
}
void EncodeSlotNumber(ByteWriter& w, const SlotNumberMsg& m) {
    WriteU8(w, m.slot);
    WriteI32(w, m.number);
}

bool DecodeTimeLimit(const uint8_t* data, int size, TimeLimitMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, TIME_LIMIT_SIZE, &r))
        return false;
    // Not held to TIME_LIMIT_MAX here: any 16-bit value is passed on.
    m->minutes = ReadI16(r);
    return Whole(r);
}
void EncodeTimeLimit(ByteWriter& w, const TimeLimitMsg& m) { WriteI16(w, m.minutes); }

bool DecodeAirMission(const uint8_t* data, int size, AirMissionMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, AIR_MISSION_SIZE, &r))
        return false;
    m->player = ReadU8(r);
    // The type takes 4 bytes behind a single-byte player, so it starts at byte 1 and the dice at
    // byte 12.
    m->type = ReadI32(r);
    m->col = ReadI16(r);
    m->row = ReadI16(r);
    m->groundUnitIx = ReadI16(r);
    m->airLayer = ReadU8(r);
    ReadDice(r, m->dice);
    return Whole(r);
}
void EncodeAirMission(ByteWriter& w, const AirMissionMsg& m) {
    WriteU8(w, m.player);
    WriteI32(w, m.type);
    WriteI16(w, m.col);
    WriteI16(w, m.row);
    WriteI16(w, m.groundUnitIx);
    WriteU8(w, m.airLayer);
    // The dice close the payload, so a longer dice record would leave the offsets of the other
    // fields as they are.
    WriteDice(w, m.dice);
}

bool DecodeFireHiddenAda(const uint8_t* data, int size, FireHiddenAdaMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, FIRE_HIDDEN_ADA_SIZE, &r))
        return false;
    // The player is 16 bits wide here, unlike in AirMission, so the dice start at byte 5.
    m->player = ReadI16(r);
    m->unitIx = ReadI16(r);
    m->fromAirMission = ReadU8(r);
    ReadDice(r, m->dice);
    return Whole(r);
}
void EncodeFireHiddenAda(ByteWriter& w, const FireHiddenAdaMsg& m) {
    WriteI16(w, m.player);
    WriteI16(w, m.unitIx);
    WriteU8(w, m.fromAirMission);
    WriteDice(w, m.dice);
}

bool DecodeTrigger(const uint8_t* data, int size, TriggerMsg* m) {
    ByteReader r = {};
    if (!Exactly(data, size, TRIGGER_SIZE, &r))
        return false;
    m->player = ReadI16(r);
    m->unitIx = ReadI16(r);
    m->col = ReadI16(r);
    m->row = ReadI16(r);
    m->hasDice = ReadU8(r);
    // Read even when hasDice is 0: the flag does not shorten the payload, and a sender that left
    // the dice out would fail the size check.
    ReadDice(r, m->dice);
    return Whole(r);
}
void EncodeTrigger(ByteWriter& w, const TriggerMsg& m) {
    WriteI16(w, m.player);
    WriteI16(w, m.unitIx);
    WriteI16(w, m.col);
    WriteI16(w, m.row);
    WriteU8(w, m.hasDice);
    // Written whatever hasDice says, so m.dice must be filled in either case.
    WriteDice(w, m.dice);
}
