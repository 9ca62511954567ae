// Session.cpp -- listing, creating, joining and leaving network sessions, the receive pump and the
// system messages (a player joined or left, the session was lost)
#include "multiplayer/Session.h"
#include "engine/Init.h"
#include "engine/Modes.h"
#include "engine/Toolkit.h"
#include "multiplayer/MessageLayer.h"
#include "engine/TurnClock.h"
#include "multiplayer/GamePage.h"
#include "multiplayer/PlayerTable.h"
#include "multiplayer/SetupScreen.h"
#include "multiplayer/Senders.h"
#include "platform/Bytes.h"
#include "platform/Diag.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Net.h"
#include "screens/Chat.h"
#include "screens/ScenarioChoice.h"
#include "world/Hooks.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include <cstdio>
#include <cstring>
#include <strings.h>

// Opens, lists, joins and leaves network sessions, and pumps received frames into the game. A
// provider is opened first, EnumerateSessions then fills the sorted table that JoinSessionIx
// indexes, and joining or creating resets the tables in gNet before installing the transport. From
// then on ReceiveGameMessages does the periodic upkeep and passes each frame to
// HandleSystemMessage or to the message layer. A lost session, or a player leaving during the
// game, ends in EndNetworkGame, which returns to the start screen and closes the session.
char gPlayerName[PLAYER_NAME_SIZE] = "Ostrels Vordane Player";
char gSessionName[SESSION_NAME_SIZE] = "Ostrels Vordane Session";

static NetSessionInfo sEnumTable[NET_MAX_SESSIONS];
static int sEnumCount = 0;
static const char* const PROVIDER_WORDS[4] = {"TCP", "IPX", "Play On MPlayer", "Modem"};

// The address of this function also marks the real network: CloseSession compares against it.
static bool NetTransportSend(void*, uint32_t to, const uint8_t* data, int size) { return NetSend(to, data, size); }
static int NetTransportReceive(void*, uint32_t* from, uint8_t* data, int capacity) {
    return NetReceive(from, data, capacity);
}
static uint32_t NetTransportNow(void*) { return NetTimeMs(); }

bool GetServiceProvider(int wordIndex) {
    if (wordIndex < 0 || wordIndex > 3)
        return false;
    // The old session goes first, even if no connection then matches. The first connection whose
    // name contains the word decides the result; later ones are not tried.
    CloseSession();
    for (int i = 0; NetConnectionName(i); i++)
        if (strstr(NetConnectionName(i), PROVIDER_WORDS[wordIndex]))
            return NetOpen(i, nullptr);
    return false;
}

bool UseTcpAddress(const char* host) {
    CloseSession();
    return NetOpen(0, host);
}

bool EnumerateSessions() {
    sEnumCount = NetEnumSessions(sEnumTable, NET_MAX_SESSIONS);
    // Bubble sort without regard to case; each pass settles the last remaining place. Indexes
    // refer to this sorted order, so they hold only until the next enumeration.
    for (int i = 0; i < sEnumCount; i++)
        for (int j = 0; j + 1 < sEnumCount - i; j++)
            if (strcasecmp(sEnumTable[j].name, sEnumTable[j + 1].name) > 0) {
                NetSessionInfo t = sEnumTable[j];
                sEnumTable[j] = sEnumTable[j + 1];
                sEnumTable[j + 1] = t;
            }
    return sEnumCount > 0;
}

int SessionCount() { return sEnumCount; }
const char* SessionNameAt(int index) { return index >= 0 && index < sEnumCount ? sEnumTable[index].name : nullptr; }

static void InstallTransport() {
    gNet->transport = {nullptr, NetTransportSend, NetTransportReceive, NetTransportNow};
    gNet->sessionClosed = 0;
}

bool JoinSessionIx(int index) {
    if (index < 0 || index >= sEnumCount)
        return false;
    uint32_t id = 0, host = 0;
    int maxPlayers = 0;
    // Joining comes before the reset, so a failed attempt leaves the tables as they were.
    if (!NetJoinSession(sEnumTable[index], gPlayerName, &id, &maxPlayers, &host)) {
        ShowMessage(GetText(TEXT_GUI, GUI_JOIN_FAILED));
        HookRequestRedraw(false);
        return false;
    }
    ResetMultiPlayerTables();
    InstallTransport();
    gNet->myPlayerId = id;
    gNet->hostId = host;
    gNet->numPlayers = uint8_t(maxPlayers);
    gNet->isHost = 0;
    return true;
}

bool JoinSessionByName(const char* name) {
    uint32_t start = PlatformTimeMs();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    while (PlatformTimeMs() - start < JOIN_BY_NAME_MS) {
        if (EnumerateSessions())
            for (int i = 0; i < sEnumCount; i++)
                if (strcmp(sEnumTable[i].name, name) == 0)
                    return JoinSessionIx(i);
        if (PlatformVirtualClock())
            PlatformSleep(gNetSettings.enumWaitMs);
    }
    return false;
}

bool CreateNewSession() {
    uint32_t id = 0;
    // Taken before the tables are reset and written back afterwards. A count outside 2..4 becomes
    // 2.
    int players = gNet->numPlayers >= 2 && gNet->numPlayers <= 4 ? gNet->numPlayers : 2;
    if (!NetCreateSession(gSessionName, players, gPlayerName, &id))
        return false;
    ResetMultiPlayerTables();
    InstallTransport();
    gNet->myPlayerId = id;
    gNet->hostId = id;
    gNet->numPlayers = uint8_t(players);
    gNet->isHost = 1;
    gMySlot = 0;
    gNet->mySlot = 0;
    // Must follow the reset, which empties the player table. Passing true only suppresses the
    // broadcast, as nobody else has joined yet.
    SetMultiPlayerEntry(0, id, gPlayerName, gNet->lastMessageIndex, true);
    return true;
}

void CloseSession() {
    // Another transport, such as one a test installs, is dropped below without closing the
    // platform's network.
    if (gNet->transport.send == NetTransportSend)
        NetClose();
    if (gMySlot >= 0 && gMySlot < NET_SLOTS)
        gNet->players[gMySlot].id = 0;
    gNet->transport = {};
    gStayInSession = 0; // a closed session is not stayed in
}

bool TurnOverdue(uint32_t graceMs) {
    if (gNet->turnPlayer != gCurrentPlayer || gNet->turnNumber != gTurn) {
        // The watch restarts on a change of player or turn, even when no time limit runs. A
        // machine that becomes host later therefore already knows when the turn began.
        gNet->turnPlayer = gCurrentPlayer;
        gNet->turnNumber = gTurn;
        gNet->turnSince = PlatformTimeMs();
    }
    bool running = gMultiPlayerActive && gTimeLimitMinutes > 0 && gCurrentPlayer >= 0 && gCurrentPlayer < NET_SLOTS &&
                   gGameResult == 255 && !OnSetupScreen();
    // With a limit of 5 minutes the turn is overdue after 300000 ms plus graceMs.
    return running && PlatformTimeMs() - gNet->turnSince >= uint32_t(gTimeLimitMinutes) * 60000u + graceMs;
}

// A machine that stops sending (frozen or hostile) would stall everyone: the host ends that
// player's turn for all and says so.
static void EndStalledTurn() {
    int slot = gCurrentPlayer;
    // Indexing players is in range because TurnOverdue has just checked gCurrentPlayer. The host's
    // own turn and an empty slot are left alone.
    if (slot == gMySlot || !gNet->players[slot].used)
        return;
    char text[CHAT_MESSAGE_TEXT_SIZE];
    snprintf(text, sizeof text, "%s: time is up, the host ends the turn.", gNet->players[slot].name);
    DebugPrint("network: %s\n", text);
    // The message reaches only the other machines, so the line is added to this one's chat
    // separately.
    MessageChat(text, CHAT_KIND_MAP);
    AddChatLine(text, gMySlot, true);
    EndTurn(false);
}

void ReceiveGameMessages() {
    if (NetReady()) {
        ResendOverdueMessages();
        // Every machine notes when the running turn began here.
        if (TurnOverdue(STALLED_TURN_GRACE_MS) && gNet->isHost)
            EndStalledTurn();
    }
    uint8_t buf[RECEIVE_BUFFER_SIZE];
    // Bounded, so a flood cannot keep the main loop here.
    for (int i = 0; i < 256 && NetReady(); i++) {
        uint32_t from = 0;
        // NetReady is asked again before each call, because handling the previous frame may have
        // closed the session and cleared this pointer.
        int n = gNet->transport.receive(gNet->transport.context, &from, buf, sizeof buf);
        // 0 means nothing is waiting and -1 an error; both end this round.
        if (n <= 0)
            return;
        if (from == 0)
            HandleSystemMessage(buf, n);
        else
            EvaluateGameMessage(buf, n, from, gNet->myPlayerId);
    }
}

static void EndNetworkGame(const char* text) {
    // A chat line being typed goes nowhere now: it is neither sent nor left running over the start screen.
    if (gChatWindowOpen)
        InterruptChatEntry(false);
    SetGameMode(GAME_MODE_START_SCREEN, true);
    // CloseSession leaves this flag set; InstallTransport clears it for the next session.
    gNet->sessionClosed = 1;
    ShowMessage(text);
    CloseSession();
}

static bool NameTaken(const char* name) {
    for (const MultiPlayerEntry& e : gNet->players)
        if (e.used && strcasecmp(e.name, name) == 0)
            return true;
    return false;
}

// A joiner's name as the name entry takes it, and not one already in the session ("Ann 2").
static void DistinctName(const char* name, char* out) {
    char base[NET_NAME_SIZE];
    snprintf(base, sizeof base, "%s", name);
    CleanNetworkText(base, PLAYER_NAME_LENGTH);
    // Cleaning can leave nothing, for instance of a name made only of control characters.
    if (!base[0])
        snprintf(base, sizeof base, "Player");
    snprintf(out, NET_NAME_SIZE, "%s", base);
    // The base is cut by two characters to make room for the space and one digit. At most four
    // names are in use, so a free one turns up before n reaches 10.
    for (int n = 2; NameTaken(out) && n < 10; n++)
        snprintf(out, NET_NAME_SIZE, "%.*s %d", PLAYER_NAME_LENGTH - 2, base, n);
}

// The host tells everybody the table, the prestige percents and, once chosen, the scenario.
static void WelcomePlayer(uint32_t id, const char* name) {
    int slot = FirstFreeMultiPlayerSlot();
    // A full table or an id that already has a slot changes nothing, so a repeated join notice is
    // harmless.
    if (slot < 0 || SlotOfPlayer(id) >= 0)
        return;
    char distinct[NET_NAME_SIZE];
    DistinctName(name, distinct);
    // Passing true avoids a separate message for this slot, since the whole table follows.
    SetMultiPlayerEntry(slot, id, distinct, gNet->lastMessageIndex, true);
    MessageSetAllPlayers();
    for (int s = 0; s < NET_SLOTS; s++)
        if (gNet->players[s].used)
            MessageSetPrestigeMod(s, gPrestigePercent[s] < 0 ? 100 : gPrestigePercent[s]);
    if (gScenarioChoice.selection >= 0 && gScenarioChoice.selection < gNumCatalogScenarios) {
        const char* path = gScenarioCatalog[gScenarioChoice.selection].fileName;
        const char* slash = path ? strrchr(path, '/') : nullptr;
        // Only the bare file name is sent, the form FindCatalogScenario looks up.
        MessageSetScenario(slash ? slash + 1 : path);
        MessageTimeLimit(gTimeLimitMinutes);
    }
    HookRequestRedraw(false);
}

void HandleSystemMessage(const uint8_t* msg, int size) {
    if (size != NET_SYS_MESSAGE_SIZE)
        return;
    ByteReader r = MakeReader(msg, size_t(size));
    uint32_t type = ReadU32(r), id = ReadU32(r);
    char name[NET_PLAYER_NAME_SIZE];
    ReadBytes(r, name, sizeof name);
    // The name comes straight from the frame and may fill the field without a terminator.
    name[sizeof name - 1] = 0;
    char text[160];
    switch (type) {
    case NET_SYS_CREATE_PLAYER:
        // Id 0 is refused because it addresses every player.
        if (gNet->isHost && id != 0)
            WelcomePlayer(id, name);
        return;
    case NET_SYS_DESTROY_PLAYER: {
        int slot = SlotOfPlayer(id);
        // Before the game a player who leaves only frees the slot; else anyone who can reach
        // the port could close the session. The host's leaving loses the session anyway.
        if (OnSetupScreen() && id != gNet->hostId) {
            // An unknown id gives slot -1, which FreePlayerSlot ignores.
            FreePlayerSlot(slot);
            return;
        }
        // Slots are shown counted from 1, so slot 2 reads 3; a player not in the table reads 5.
        snprintf(text, sizeof text, "%s %d ", GetText(TEXT_GUI, GUI_PLAYER_LEFT_SLOT), (slot < 0 ? 4 : slot) + 1);
        EndNetworkGame(text);
        return;
    }
    case NET_SYS_SESSION_LOST:
        snprintf(text, sizeof text, "%s", GetText(TEXT_GUI, GUI_SESSION_CLOSED));
        EndNetworkGame(text);
        return;
    // From here on this machine welcomes joiners and ends stalled turns.
    case NET_SYS_HOST: gNet->isHost = 1; return;
    default: return;
    }
}
