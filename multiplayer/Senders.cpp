// Senders.cpp -- one routine per game message that this machine's actions send to the other machines
#include "multiplayer/Senders.h"
#include "multiplayer/MessageCodec.h"
#include "multiplayer/MessageLayer.h"
#include "platform/Bytes.h"
#include "world/Random.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <cstring>

namespace {
// The buffer a sender encodes its message into. The writer fills this object's own data, so data
// is declared before w, senders pass the payload by reference, and w.pos after encoding is the
// size to send. There is room for 1000 - 13 = 987 bytes.
struct Payload {
    uint8_t data[MAX_PAYLOAD_SIZE];
    ByteWriter w;
    Payload() : data{}, w(MakeWriter(data, sizeof data)) {}
};

// The common exit of most senders: outside a network game, or when the encoding failed, the
// message is silently dropped. Addressee 0 means every other player, and with useGiven false the
// index 0 is not used as the message's number.
void SendToAll(int type, Payload& p) {
    if (gMultiPlayerActive && !p.w.failed)
        SendGameMessage(0, type, int(p.w.pos), 0, false, p.data);
}

// A fixed text field, always terminated, the rest zero.
void CopyText(char* field, size_t size, const char* text) {
    // Zeroing first keeps leftover stack bytes out of the frame and supplies the terminator, since
    // strncpy may fill up to size - 1. A null text gives an empty field.
    memset(field, 0, size);
    if (text)
        strncpy(field, text, size - 1);
}

// Copies the whole of gDiceRecord, so the target must be at least that large. It takes the record
// as it is at the call, so a sender must run before other rolls replace it.
void CopyDice(int16_t* dice) { memcpy(dice, gDiceRecord, sizeof gDiceRecord); }

// Embark, supply and pick-up share this payload, so only the message type tells them apart.
UnitRefMsg UnitRef(int player, int unitIx) { return {uint8_t(player), int16_t(unitIx)}; }
} // namespace

void MessageStart(const char* fileName) {
    StartMsg m = {};
    // The size comes from the message field, so gPlayerTable must be at least as long as m.slots.
    memcpy(m.slots, gPlayerTable, sizeof m.slots);
    // A longer name is cut at START_NAME_MAX. The name is copied without its terminator and
    // nameLength gives its extent; a null name has length 0.
    m.nameLength = uint8_t(fileName ? strnlen(fileName, START_NAME_MAX) : 0);
    if (fileName)
        memcpy(m.name, fileName, m.nameLength);
    Payload p;
    EncodeStart(p.w, m);
    SendToAll(MSG_START, p);
}

void MessageMoveUnit(int player, int unitIx, int col, int row) {
    Payload p;
    EncodeMoveUnit(p.w, {int16_t(player), int16_t(unitIx), int16_t(col), int16_t(row)});
    SendToAll(MSG_MOVE_UNIT, p);
}

void MessageEndTurn() {
    EndOfTurnMsg m;
    CopyDice(m.dice);
    Payload p;
    EncodeEndOfTurn(p.w, m);
    SendToAll(MSG_END_OF_TURN, p);
}

void MessageAttackUnit(int attackerPlayer, int attackerIx, int defenderPlayer, int defenderIx, int range, bool ambush,
                       bool showMessages) {
    // The initialiser is positional: the {} keeps the place of the dice until CopyDice fills them,
    // so it must follow the field order of AttackUnitMsg.
    AttackUnitMsg m = {
        uint8_t(attackerPlayer), int16_t(attackerIx),     uint8_t(defenderPlayer),      int16_t(defenderIx), {},
        int16_t(range),          uint8_t(ambush ? 1 : 0), uint8_t(showMessages ? 1 : 0)};
    CopyDice(m.dice);
    Payload p;
    EncodeAttackUnit(p.w, m);
    SendToAll(MSG_ATTACK_UNIT, p);
}

void MessageSetSeed(int32_t seed) {
    Payload p;
    EncodeSetSeed(p.w, {seed});
    SendToAll(MSG_SET_SEED, p);
}

void MessageChangeMount(int player, int unitIx, int slot) {
    const Unit* u = GetUnitPtr(player, unitIx);
    if (!u)
        return;
    Payload p;
    // A slot other than 0 sends the transport's equipment, slot 0 the unit's own. Both are read
    // from the unit at the call, and nothing is sent if the unit does not exist.
    EncodeChangeMount(
        p.w, {uint8_t(player), int16_t(unitIx), uint8_t(slot), int16_t(slot ? u->transportEquip : u->baseEquip)});
    SendToAll(MSG_CHANGE_MOUNT, p);
}

void MessageDisembark(int player, int unitIx, int col, int row) {
    Payload p;
    EncodeDisembark(p.w, {uint8_t(player), int16_t(unitIx), int16_t(col), int16_t(row)});
    SendToAll(MSG_DISEMBARK, p);
}

void MessageEmbark(int player, int unitIx) {
    Payload p;
    EncodeUnitRef(p.w, UnitRef(player, unitIx));
    SendToAll(MSG_EMBARK, p);
}

void MessageSupply(int player, int unitIx) {
    Payload p;
    EncodeUnitRef(p.w, UnitRef(player, unitIx));
    SendToAll(MSG_SUPPLY, p);
}

// Purchases over the network come only from the purchase screen, so they are core units.
void MessagePurchase(int equipment, int player, int attachment1, int attachment2, int auxiliary, int grade) {
    // A negative grade counts as 0. The last field is the grade times 100, so grade 3 sends 3 and
    // 300.
    int g = grade < 0 ? 0 : grade;
    Payload p;
    EncodePurchase(p.w, {int16_t(equipment), int16_t(player), uint8_t(attachment1), uint8_t(attachment2), uint8_t(g),
                         int16_t(g * 100)});
    SendToAll(MSG_PURCHASE, p);
}

void MessagePlaceUnit(int col, int row, int player, int unitIx, bool forced) {
    Payload p;
    EncodePlaceUnit(p.w, {int16_t(col), int16_t(row), uint8_t(player), int16_t(unitIx), uint8_t(forced ? 1 : 0)});
    SendToAll(MSG_PLACE_UNIT, p);
}

void MessagePickUpUnit(int player, int unitIx) {
    Payload p;
    EncodeUnitRef(p.w, UnitRef(player, unitIx));
    SendToAll(MSG_PICKUP_UNIT, p);
}

void MessageReplacements(int player, int unitIx, int points, int cost) {
    // The experience is not a parameter: the message carries what the unit has at this moment, so
    // the call's place relative to a change of experience matters.
    const Unit* u = GetUnitPtr(player, unitIx);
    if (!u)
        return;
    Payload p;
    EncodeReplacements(p.w, {uint8_t(player), uint8_t(points), u->experience, int16_t(unitIx), int16_t(cost)});
    SendToAll(MSG_REPLACEMENTS, p);
}

void MessageDestroyUnit(int player, int unitIx, bool withEffects) {
    Payload p;
    EncodeUnitFlag(p.w, {uint8_t(player), int16_t(unitIx), uint8_t(withEffects ? 1 : 0)});
    SendToAll(MSG_DESTROY_UNIT, p);
}

// Only the acting machine tells the others which unit is selected: the turn changes that
// every machine runs select on each of them alike.
void MessageSetUnitActive(int player, int unitIx) {
    // The first test also keeps a machine without a slot (-1) from matching a current player of
    // -1.
    if (gMySlot < 0 || gCurrentPlayer != gMySlot)
        return;
    Payload p;
    // Same payload as MessageDestroyUnit, with the flag fixed at 1.
    EncodeUnitFlag(p.w, {uint8_t(player), int16_t(unitIx), 1});
    SendToAll(MSG_SET_ACTIVE_UNIT, p);
}

void MessageAbortMove(int player, int unitIx, const uint8_t* undoImage, int size) {
    if (!undoImage || size != int(UNDO_IMAGE_SIZE))
        return; // every peer would refuse it
    AbortMoveMsg m = {uint8_t(player), int16_t(unitIx), {}};
    // The image is read into fields and encoded again instead of being copied raw, so the codec
    // sets the layout that is sent.
    ByteReader r = MakeReader(undoImage, UNDO_IMAGE_SIZE);
    ReadUndoImage(r, m.undo);
    Payload p;
    EncodeAbortMove(p.w, m);
    SendToAll(MSG_ABORT_MOVE, p);
}

void MessageSetPlayer(int slot, uint32_t id, const char* name, int32_t index) {
    // Tested here because this sender bypasses SendToAll: it passes lastMessageIndex as a given
    // index instead of leaving the numbering to the layer.
    if (!gMultiPlayerActive)
        return;
    SetPlayerMsg m = {uint8_t(slot), gNet->numPlayers, id, index, {}};
    CopyText(m.name, sizeof m.name, name);
    Payload p;
    EncodeSetPlayer(p.w, m);
    SendGameMessage(0, MSG_SET_PLAYER, int(p.w.pos), gNet->lastMessageIndex, true, p.data);
}

void MessageSetAllPlayers() {
    SetAllPlayersMsg m = {};
    m.hostIndex = int16_t(gNet->lastMessageIndex);
    // All NET_SLOTS entries go out, free ones with used and id 0, so the message also conveys that
    // a slot was emptied.
    for (int s = 0; s < NET_SLOTS; s++) {
        const MultiPlayerEntry& e = gNet->players[s];
        SetAllPlayersMsg::Entry& out = m.players[s];
        out.used = e.used ? 1 : 0;
        out.id = e.used ? e.id : 0;
        // lastReceived counts what came from other players, so this machine's own slot takes its
        // index from its own numbering.
        out.index = s == gNet->mySlot ? NextMessageIndex() : gNet->lastReceived[s];
        memcpy(out.name, e.name, NET_NAME_SIZE);
    }
    Payload p;
    EncodeSetAllPlayers(p.w, m);
    SendToAll(MSG_SET_ALL_PLAYERS, p);
}

void MessageSetScenario(const char* fileName) {
    SetScenarioMsg m;
    // A null fileName is sent as an empty name.
    CopyText(m.name, sizeof m.name, fileName);
    Payload p;
    EncodeSetScenario(p.w, m);
    SendToAll(MSG_SET_SCENARIO, p);
}

void MessageChat(const char* text, int kind) {
    ChatMsg m;
    CopyText(m.text, sizeof m.text, text);
    m.kind = uint8_t(kind);
    m.slot = uint8_t(gMySlot);
    Payload p;
    EncodeChat(p.w, m);
    SendToAll(MSG_CHAT, p);
}

// Asks one player to send message index again; gMySlot says who is asking. It calls
// SendGameMessage directly, so it does not depend on gMultiPlayerActive.
void MessageResend(int32_t index, uint32_t to) {
    Payload p;
    EncodeResend(p.w, {index, uint8_t(gMySlot)});
    SendGameMessage(to, MSG_RESEND_MESSAGE, int(p.w.pos), 0, false, p.data);
}

void MessageSellUnit(int player, int unitIx, int price) {
    Payload p;
    EncodeSellUnit(p.w, {uint8_t(player), int16_t(unitIx), int16_t(price)});
    SendToAll(MSG_SELL_UNIT, p);
}

void MessageSwapPlayers(int a, int b) {
    Payload p;
    EncodeSwapPlayers(p.w, {uint8_t(a), uint8_t(b)});
    SendToAll(MSG_SWAP_PLAYERS, p);
}

void MessageSetPrestigeMod(int slot, int32_t percent) {
    Payload p;
    // Prestige, quit and receipt messages share this slot-and-number payload, so a change to
    // EncodeSlotNumber alters all three.
    EncodeSlotNumber(p.w, {uint8_t(slot), percent});
    SendToAll(MSG_SET_PRESTIGE_MOD, p);
}

void MessagePlayerQuit(bool lostConnection) {
    Payload p;
    EncodeSlotNumber(p.w, {uint8_t(gMySlot), lostConnection ? 1 : 0});
    SendToAll(MSG_PLAYER_QUIT, p);
}

void MessageTimeLimit(int minutes) {
    Payload p;
    EncodeTimeLimit(p.w, {int16_t(minutes)});
    SendToAll(MSG_TIME_LIMIT, p);
}

// index is the number of the message being acknowledged, not of the receipt itself. It goes to one
// player and, like MessageResend, without the gMultiPlayerActive test.
void MessageReceipt(int32_t index, uint32_t to) {
    Payload p;
    EncodeSlotNumber(p.w, {uint8_t(gMySlot), index});
    SendGameMessage(to, MSG_RECEIPT, int(p.w.pos), 0, false, p.data);
}

void MessageAirMission(int player, int type, int groundUnitIx, int col, int row, int airLayer) {
    // The struct takes col and row before groundUnitIx, unlike the parameter list. Any airLayer
    // other than 0 is sent as 1.
    AirMissionMsg m = {uint8_t(player),           type, int16_t(col), int16_t(row), int16_t(groundUnitIx),
                       uint8_t(airLayer ? 1 : 0), {}};
    CopyDice(m.dice);
    Payload p;
    EncodeAirMission(p.w, m);
    SendToAll(MSG_AIR_MISSION, p);
}

void MessageFireHiddenADA(int player, int unitIx, bool fromAirMission) {
    FireHiddenAdaMsg m = {int16_t(player), int16_t(unitIx), uint8_t(fromAirMission ? 1 : 0), {}};
    CopyDice(m.dice);
    Payload p;
    EncodeFireHiddenAda(p.w, m);
    SendToAll(MSG_FIRE_HIDDEN_ADA, p);
}

void MessageGoodTrigger(int col, int row, int player, int unitIx, bool hasDice) {
    TriggerMsg m = {int16_t(player), int16_t(unitIx), int16_t(col), int16_t(row), uint8_t(hasDice ? 1 : 0), {}};
    // Filled whether or not hasDice is set; the flag travels separately.
    CopyDice(m.dice);
    Payload p;
    EncodeTrigger(p.w, m);
    SendToAll(MSG_TRIGGER, p);
}
