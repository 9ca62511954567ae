// Senders.h -- one routine per game message that this machine's actions send to the other machines
#pragma once
#include "multiplayer/MessageCodec.h"
#include <cstdint>

// Each sends only while a network game is set up or played (the layer's own receipts and
// resend requests go whenever a session is open).
void MessageStart(const char* fileName);
void MessageMoveUnit(int player, int unitIx, int col, int row);
void MessageEndTurn();
void MessageAttackUnit(int attackerPlayer, int attackerIx, int defenderPlayer, int defenderIx, int range, bool ambush,
                       bool showMessages);
void MessageSetSeed(int32_t seed);
void MessageChangeMount(int player, int unitIx, int slot);
void MessageDisembark(int player, int unitIx, int col, int row);
void MessageEmbark(int player, int unitIx);
void MessageSupply(int player, int unitIx);
void MessagePurchase(int equipment, int player, int attachment1, int attachment2, int auxiliary, int grade);
void MessagePlaceUnit(int col, int row, int player, int unitIx, bool forced);
void MessagePickUpUnit(int player, int unitIx);
void MessageReplacements(int player, int unitIx, int points, int cost);
void MessageDestroyUnit(int player, int unitIx, bool withEffects);
void MessageSetUnitActive(int player, int unitIx);
void MessageAbortMove(int player, int unitIx, const uint8_t* undoImage, int size);
void MessageSetPlayer(int slot, uint32_t id, const char* name, int32_t index);
void MessageSetAllPlayers();
void MessageSetScenario(const char* fileName);
void MessageChat(const char* text, int kind);
void MessageResend(int32_t index, uint32_t to);
void MessageSellUnit(int player, int unitIx, int price);
void MessageSwapPlayers(int a, int b);
void MessageSetPrestigeMod(int slot, int32_t percent);
void MessagePlayerQuit(bool lostConnection);
void MessageTimeLimit(int minutes);
void MessageReceipt(int32_t index, uint32_t to);
void MessageAirMission(int player, int type, int groundUnitIx, int col, int row, int airLayer);
void MessageFireHiddenADA(int player, int unitIx, bool fromAirMission);
void MessageGoodTrigger(int col, int row, int player, int unitIx, bool hasDice);

constexpr int CHAT_KIND_MAP = 5;
constexpr int CHAT_KIND_SETUP = 19;
constexpr int CHAT_KIND_STATE_HASH = 77; // our state check; other builds acknowledge and ignore it
