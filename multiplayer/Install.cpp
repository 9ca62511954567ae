// Install.cpp -- fills the rules' send hooks and the engine's network seams, and registers the set-up screen, at start-up
#include "multiplayer/Install.h"
#include "engine/Animate.h"
#include "engine/Seams.h"
#include "engine/Toolkit.h"
#include "multiplayer/GamePage.h"
#include "multiplayer/LobbyLaunch.h"
#include "multiplayer/MessageLayer.h"
#include "multiplayer/Senders.h"
#include "multiplayer/Session.h"
#include "multiplayer/SetupScreen.h"
#include "multiplayer/StateHash.h"
#include "world/Hooks.h"
#include "world/State.h"

// Right behind the turn end, the others learn our state after it and compare theirs.
static void SendEndOfTurnAndHash() {
    MessageEndTurn();
    // MessageEndTurn runs in every game, but the hash goes out only while a network game is
    // active, and after the turn end.
    if (gMultiPlayerActive)
        SendStateHash();
}

static void NoteTurnPassed() {
    // Outside a network game a passed turn leaves no hash behind.
    if (gMultiPlayerActive)
        NoteTurnStateHash();
}

static void SendPlaceUnit(int col, int row, int player, int unitIx, bool force) {
    MessagePlaceUnit(col, row, player, unitIx, force);
}

static void SendTrigger(int col, int row, int player, int unitIx, bool startedRecord) {
    MessageGoodTrigger(col, row, player, unitIx, startedRecord);
}

// The seam hands over only the text, so the chat kind is fixed here.
static void SendChatLine(const char* text) { MessageChat(text, CHAT_KIND_MAP); }

static void ReceiveAndReport() {
    // The messages come first, so that the self-play check sees the slots they have just filled,
    // and the report last, so that it covers this same pass.
    ReceiveGameMessages();
    StartNetSelfPlayWhenReady();
    ShowStateReport();
}

static void RefreshDuringWait() { PumpMessagesAndRefresh(); }

// The rules and the engine call only through these two tables and so need no link to the network
// code. The assignments themselves depend on no order.
void InstallNetworkPlay() {
    gHooks.sendDestroyUnit = MessageDestroyUnit;
    gHooks.sendEndOfTurn = SendEndOfTurnAndHash;
    gHooks.turnPassed = NoteTurnPassed;
    gHooks.sendSupply = MessageSupply;
    gHooks.sendSetActiveUnit = MessageSetUnitActive;
    gHooks.sendPlaceUnit = SendPlaceUnit;
    gHooks.sendPickUpUnit = MessagePickUpUnit;
    gHooks.sendReplacements = MessageReplacements;
    gHooks.sendAbortMove = MessageAbortMove;
    gHooks.sendChangeMount = MessageChangeMount;
    gHooks.sendEmbark = MessageEmbark;
    gHooks.sendDisembark = MessageDisembark;
    gHooks.sendPurchase = MessagePurchase;
    gHooks.sendSellUnit = MessageSellUnit;
    gHooks.sendAttackUnit = MessageAttackUnit;
    gHooks.sendTrigger = SendTrigger;
    gHooks.sendFireHiddenAda = MessageFireHiddenADA;
    gHooks.sendAirMission = MessageAirMission;
    gHooks.sendMoveUnit = MessageMoveUnit;
    gSeams.receiveGameMessages = ReceiveAndReport;
    gSeams.closeSession = CloseSession;
    // The same sender also stands in gHooks, because the rules and the engine each call through
    // their own table.
    gSeams.sendSupply = MessageSupply;
    gSeams.sendChat = SendChatLine;
    gSeams.sendPlayerQuit = MessagePlayerQuit;
    gSeams.blitChatWindow = BlitChatWindow;
    gSeams.connectFromLobby = ConnectFromLobby;
    gSeams.refreshDuringWait = RefreshDuringWait;
    // This is the bare receiver, not ReceiveAndReport: during a wait the messages are handled, but
    // no self-play start is tried and no state report is shown from here.
    gSeams.receiveDuringWait = ReceiveGameMessages;
    RegisterMultiPlayerScreen();
}
