// Senders.cpp -- one routine per game message that this machine's actions send to the other machines
#include "multiplayer/Senders.h"
#include "multiplayer/MessageLayer.h"
#include "platform/Bytes.h"
#include "world/Random.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <cstring>

namespace {
struct Payload {
    uint8_t data[MAX_PAYLOAD_SIZE];
    ByteWriter w;
    Payload() : data{}, w(MakeWriter(data, sizeof data)) {}
};

void SendToAll(int type, Payload& p) {
    if (gMultiPlayerActive && !p.w.failed)
        SendGameMessage(0, type, int(p.w.pos), 0, false, p.data);
}

void WriteUnitRef(Payload& p, int player, int unitIx) {
    WriteU8(p.w, uint8_t(player));
    WriteI16(p.w, int16_t(unitIx));
}

// A fixed text field, always terminated.
void WriteText(Payload& p, const char* text, size_t field) {
    char buf[CHAT_MESSAGE_TEXT_SIZE] = {};
    if (text)
        strncpy(buf, text, field - 1);
    WriteBytes(p.w, buf, field);
}

void WriteDice(Payload& p) { WriteDiceRecord(p.w); }
} // namespace

void MessageStart(const char* fileName) {
    Payload p;
    for (const PlayerSlot& s : gPlayerTable)
        WritePlayerSlot(p.w, s);
    size_t n = fileName ? strnlen(fileName, 19) : 0;
    WriteBytes(p.w, fileName, n);
    SendToAll(MSG_START, p);
}

void MessageMoveUnit(int player, int unitIx, int col, int row) {
    Payload p;
    WriteI16(p.w, int16_t(player));
    WriteI16(p.w, int16_t(unitIx));
    WriteI16(p.w, int16_t(col));
    WriteI16(p.w, int16_t(row));
    SendToAll(MSG_MOVE_UNIT, p);
}

void MessageEndTurn() {
    Payload p;
    WriteDice(p);
    SendToAll(MSG_END_OF_TURN, p);
}

void MessageAttackUnit(int attackerPlayer, int attackerIx, int defenderPlayer, int defenderIx, int range, bool ambush,
                       bool showMessages) {
    Payload p;
    WriteUnitRef(p, attackerPlayer, attackerIx);
    WriteUnitRef(p, defenderPlayer, defenderIx);
    WriteDice(p);
    WriteI16(p.w, int16_t(range));
    WriteU8(p.w, ambush ? 1 : 0);
    WriteU8(p.w, showMessages ? 1 : 0);
    SendToAll(MSG_ATTACK_UNIT, p);
}

void MessageSetSeed(int32_t seed) {
    Payload p;
    WriteI32(p.w, seed);
    SendToAll(MSG_SET_SEED, p);
}

void MessageChangeMount(int player, int unitIx, int slot) {
    const Unit* u = GetUnitPtr(player, unitIx);
    if (!u)
        return;
    Payload p;
    WriteUnitRef(p, player, unitIx);
    WriteU8(p.w, uint8_t(slot));
    WriteI16(p.w, int16_t(slot ? u->transportEquip : u->baseEquip));
    SendToAll(MSG_CHANGE_MOUNT, p);
}

void MessageDisembark(int player, int unitIx, int col, int row) {
    Payload p;
    WriteUnitRef(p, player, unitIx);
    WriteI16(p.w, int16_t(col));
    WriteI16(p.w, int16_t(row));
    SendToAll(MSG_DISEMBARK, p);
}

void MessageEmbark(int player, int unitIx) {
    Payload p;
    WriteUnitRef(p, player, unitIx);
    SendToAll(MSG_EMBARK, p);
}

void MessageSupply(int player, int unitIx) {
    Payload p;
    WriteUnitRef(p, player, unitIx);
    SendToAll(MSG_SUPPLY, p);
}

// Purchases over the network come only from the purchase screen, so they are core units.
void MessagePurchase(int equipment, int player, int attachment1, int attachment2, int auxiliary, int grade) {
    Payload p;
    WriteI16(p.w, int16_t(equipment));
    WriteI16(p.w, int16_t(player));
    WriteU8(p.w, uint8_t(attachment1));
    WriteU8(p.w, uint8_t(attachment2));
    WriteU8(p.w, uint8_t(grade < 0 ? 0 : grade));
    WriteI16(p.w, int16_t((grade < 0 ? 0 : grade) * 100));
    SendToAll(MSG_PURCHASE, p);
}

void MessagePlaceUnit(int col, int row, int player, int unitIx, bool forced) {
    Payload p;
    WriteI16(p.w, int16_t(col));
    WriteI16(p.w, int16_t(row));
    WriteUnitRef(p, player, unitIx);
    WriteU8(p.w, forced ? 1 : 0);
    SendToAll(MSG_PLACE_UNIT, p);
}

void MessagePickUpUnit(int player, int unitIx) {
    Payload p;
    WriteUnitRef(p, player, unitIx);
    SendToAll(MSG_PICKUP_UNIT, p);
}

void MessageReplacements(int player, int unitIx, int points, int cost) {
    const Unit* u = GetUnitPtr(player, unitIx);
    if (!u)
        return;
    Payload p;
    WriteU8(p.w, uint8_t(player));
    WriteU8(p.w, uint8_t(points));
    WriteU16(p.w, u->experience);
    WriteI16(p.w, int16_t(unitIx));
    WriteI16(p.w, int16_t(cost));
    SendToAll(MSG_REPLACEMENTS, p);
}

void MessageDestroyUnit(int player, int unitIx, bool withEffects) {
    Payload p;
    WriteUnitRef(p, player, unitIx);
    WriteU8(p.w, withEffects ? 1 : 0);
    SendToAll(MSG_DESTROY_UNIT, p);
}

// Only the acting machine tells the others which unit is selected: the turn changes that
// every machine runs select on each of them alike.
void MessageSetUnitActive(int player, int unitIx) {
    if (gMySlot < 0 || gCurrentPlayer != gMySlot)
        return;
    Payload p;
    WriteUnitRef(p, player, unitIx);
    WriteU8(p.w, 1);
    SendToAll(MSG_SET_ACTIVE_UNIT, p);
}

void MessageAbortMove(int player, int unitIx, const uint8_t* undoImage, int size) {
    Payload p;
    WriteUnitRef(p, player, unitIx);
    WriteBytes(p.w, undoImage, size_t(size));
    SendToAll(MSG_ABORT_MOVE, p);
}

void MessageSetPlayer(int slot, uint32_t id, const char* name, int32_t index) {
    if (!gMultiPlayerActive)
        return;
    Payload p;
    WriteU8(p.w, uint8_t(slot));
    WriteU8(p.w, gNet->numPlayers);
    WriteU32(p.w, id);
    WriteI32(p.w, index);
    WriteText(p, name, NET_NAME_SIZE);
    SendGameMessage(0, MSG_SET_PLAYER, int(p.w.pos), gNet->lastMessageIndex, true, p.data);
}

void MessageSetAllPlayers() {
    Payload p;
    WriteI16(p.w, int16_t(gNet->lastMessageIndex));
    for (int s = 0; s < NET_SLOTS; s++) {
        const MultiPlayerEntry& e = gNet->players[s];
        WriteI32(p.w, e.used ? 1 : 0);
        WriteU32(p.w, e.used ? e.id : 0);
        WriteI32(p.w, s == gNet->mySlot ? NextMessageIndex() : gNet->lastReceived[s]);
        WriteBytes(p.w, e.name, NET_NAME_SIZE);
    }
    SendToAll(MSG_SET_ALL_PLAYERS, p);
}

void MessageSetScenario(const char* fileName) {
    Payload p;
    WriteText(p, fileName, NET_NAME_SIZE);
    SendToAll(MSG_SET_SCENARIO, p);
}

void MessageChat(const char* text, int kind) {
    Payload p;
    WriteText(p, text, CHAT_MESSAGE_TEXT_SIZE);
    WriteU8(p.w, uint8_t(kind));
    WriteU8(p.w, uint8_t(gMySlot));
    SendToAll(MSG_CHAT, p);
}

void MessageResend(int32_t index, uint32_t to) {
    Payload p;
    WriteI32(p.w, index);
    WriteU8(p.w, uint8_t(gMySlot));
    SendGameMessage(to, MSG_RESEND_MESSAGE, int(p.w.pos), 0, false, p.data);
}

void MessageSellUnit(int player, int unitIx, int price) {
    Payload p;
    WriteUnitRef(p, player, unitIx);
    WriteI16(p.w, int16_t(price));
    SendToAll(MSG_SELL_UNIT, p);
}

void MessageSwapPlayers(int a, int b) {
    Payload p;
    WriteU8(p.w, uint8_t(a));
    WriteU8(p.w, uint8_t(b));
    SendToAll(MSG_SWAP_PLAYERS, p);
}

void MessageSetPrestigeMod(int slot, int32_t percent) {
    Payload p;
    WriteU8(p.w, uint8_t(slot));
    WriteI32(p.w, percent);
    SendToAll(MSG_SET_PRESTIGE_MOD, p);
}

void MessagePlayerQuit(bool lostConnection) {
    Payload p;
    WriteU8(p.w, uint8_t(gMySlot));
    WriteI32(p.w, lostConnection ? 1 : 0);
    SendToAll(MSG_PLAYER_QUIT, p);
}

void MessageTimeLimit(int minutes) {
    Payload p;
    WriteI16(p.w, int16_t(minutes));
    SendToAll(MSG_TIME_LIMIT, p);
}

void MessageReceipt(int32_t index, uint32_t to) {
    Payload p;
    WriteU8(p.w, uint8_t(gMySlot));
    WriteI32(p.w, index);
    SendGameMessage(to, MSG_RECEIPT, int(p.w.pos), 0, false, p.data);
}

void MessageAirMission(int player, int type, int groundUnitIx, int col, int row, int airLayer) {
    Payload p;
    WriteU8(p.w, uint8_t(player));
    WriteI32(p.w, type);
    WriteI16(p.w, int16_t(col));
    WriteI16(p.w, int16_t(row));
    WriteI16(p.w, int16_t(groundUnitIx));
    WriteU8(p.w, airLayer ? 1 : 0);
    WriteDice(p);
    SendToAll(MSG_AIR_MISSION, p);
}

void MessageFireHiddenADA(int player, int unitIx, bool fromAirMission) {
    Payload p;
    WriteI16(p.w, int16_t(player));
    WriteI16(p.w, int16_t(unitIx));
    WriteU8(p.w, fromAirMission ? 1 : 0);
    WriteDice(p);
    SendToAll(MSG_FIRE_HIDDEN_ADA, p);
}

void MessageGoodTrigger(int col, int row, int player, int unitIx, bool hasDice) {
    Payload p;
    WriteI16(p.w, int16_t(player));
    WriteI16(p.w, int16_t(unitIx));
    WriteI16(p.w, int16_t(col));
    WriteI16(p.w, int16_t(row));
    WriteU8(p.w, hasDice ? 1 : 0);
    WriteDice(p);
    SendToAll(MSG_TRIGGER, p);
}
