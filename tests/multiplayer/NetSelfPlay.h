// NetSelfPlay.h -- a whole network game between computer players, one process per machine on 127.0.0.1,
// each the whole program on a headless display driven through its main loop: the computer plays each
// machine's own slot through the message layer and the hub as a person would. After every applied
// message that changes the world and after every turn end, each machine notes its state; the parent
// compares every machine's notes with the host's (or, for the host's own messages, with the others').
#pragma once
#include "engine/Modes.h"
#include "engine/Toolkit.h"
#include "multiplayer/GamePage.h"
#include "multiplayer/MessageLayer.h"
#include "multiplayer/PlayerTable.h"
#include "multiplayer/Session.h"
#include "multiplayer/StateHash.h"
#include "platform/Diag.h"
#include "platform/sdl/Net.h"
#include "tests/HeadlessGame.h"
#include "tests/multiplayer/Loopback.h"
#include "world/ScenarioVictory.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <chrono>
#include <cstdio>
#include <cstring>
#include <enet/enet.h>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace netselfplay {

enum NoteKind : int32_t { NOTE_MESSAGE = 0, NOTE_TURN_END = 1 };

// One note: after message (sender slot, index) of a type, or after turn end index.
struct Note {
    int32_t kind;
    int32_t sender;
    int32_t index;
    int32_t type;
    StateDigest digest;
    uint32_t units[MAX_PLAYERS][UNITS_PER_PLAYER];
};

// What a machine does besides playing: a test forces a fault through it.
struct Game {
    const char* scenario;
    int32_t seed;
    int machines;
    // Called on every machine after each turn end it notes (machine, turn ends so far).
    std::function<void(int, int)> afterTurnEnd;
    uint32_t wallMs = 240000;
};

// What a machine reports to the parent at its end, after its notes.
struct Ending {
    int32_t code;   // 0: the game reached its result with the session open
    int32_t result; // gGameResult
    int32_t turnEnds;
    int32_t mismatches; // the game's own out-of-step check
    int32_t refused;
    int32_t panelsShown;         // times the screen showed an out-of-step text
    int32_t slot;                // the machine's own slot: the joiners' order is not fixed
    char panel[PANEL_TEXT_SIZE]; // the first out-of-step text the screen showed, empty none
};

struct Outcome {
    int messages = 0; // notes compared with another machine's
    int turnEnds = 0;
    bool outOfStep = false;
    std::string firstDifference; // what differed first, for the failure text
    std::vector<Ending> endings;
};

// A silent machine is dropped only after a silence no busy computer makes: a machine held up for a few
// seconds would otherwise end the game early for all, at whatever point it had reached.
constexpr uint32_t PEER_TIMEOUT_MS = 60000;

inline int gMachine = -1;
inline FILE* gNotes = nullptr;
inline Ending gEnding = {};
inline int gModeBefore = -1; // the game mode after Play's last pass
inline void (*gGameTurnPassed)() = nullptr;
inline void (*gGameWaitRefresh)() = nullptr;

// A full send cache waits on the virtual clock: each of its passes takes real time too, so a machine
// slowed down by a busy computer still answers before the waits run out.
inline void WaitRefreshInRealTime() {
    gGameWaitRefresh();
    usleep(1000);
}

// The messages whose appliers change the shared world.
inline bool ChangesWorld(int type) {
    switch (type) {
    case MSG_CHAT:
    case MSG_INC_COUNTER:
    case MSG_RESEND_MESSAGE:
    case MSG_RECEIPT:
    case MSG_SET_PLAYER:
    case MSG_SET_ALL_PLAYERS:
    case MSG_SET_SCENARIO:
    case MSG_SET_PRESTIGE_MOD:
    case MSG_TIME_LIMIT:
    case MSG_PLAYER_QUIT: return false;
    default: return true;
    }
}

inline void WriteNote(int kind, int sender, int index, int type) {
    static Note n;
    n = {kind, sender, index, type, {}, {}};
    ComputeStateDigest(&n.digest);
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (int i = 0; i < UNITS_PER_PLAYER; i++)
            n.units[p][i] = HashUnitState(gUnitTable[p][i]);
    (void)!fwrite(&n, sizeof n, 1, gNotes);
}

inline void NoteMessage(int type, int senderSlot, int32_t index) {
    if (ChangesWorld(type))
        WriteNote(NOTE_MESSAGE, senderSlot, index, type);
}

inline std::function<void(int, int)> gAfterTurnEnd;

inline void NoteTurnEnd() {
    gGameTurnPassed();
    WriteNote(NOTE_TURN_END, -1, gStateHashTurns, MSG_END_OF_TURN);
    if (gAfterTurnEnd)
        gAfterTurnEnd(gMachine, gStateHashTurns);
}

inline bool QueueEmpty() {
    PlatformMessage m;
    return !PlatformPeekMessage(&m, false);
}

// Main-loop passes on the virtual clock until done(), at most ms of real time; what a person
// must click through between turns is clicked.
template <typename F> bool Play(F done, uint32_t ms) {
    auto start = std::chrono::steady_clock::now();
    int code;
    int& gameModeBefore = gModeBefore; // across calls: a box standing as one call ends is not shown anew
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(ms))
            return false;
        PlatformAdvanceClock(20);
        if (!MainLoopPass(&code))
            return false;
        bool box = gGameMode == GAME_MODE_MESSAGE_PANEL || gGameMode == GAME_MODE_YES_NO;
        bool shows = gGameMode == GAME_MODE_MESSAGE_PANEL && strstr(gPanelText, "out of step");
        if (shows && gameModeBefore != GAME_MODE_MESSAGE_PANEL && gEnding.panelsShown++ == 0)
            snprintf(gEnding.panel, sizeof gEnding.panel, "%s", gPanelText);
        // A box is answered once it has stood for a pass, so a click never closes it unseen.
        bool stood = gGameMode == gameModeBefore;
        gameModeBefore = gGameMode;
        if (!stood || !QueueEmpty())
            continue;
        if (gGameMode == GAME_MODE_YES_NO)
            Key(VK_ESCAPE);
        else if (box || gGameMode == GAME_MODE_SCENARIO_INFO)
            Click(400, 300);
    }
    return true;
}

// The session entered through the LAN connection: the host waits for every slot.
inline bool EnterSession(int machine, int machines) {
    snprintf(gPlayerName, sizeof gPlayerName, "machine %d", machine);
    if (!GetServiceProvider(1))
        return false;
    auto pump = [](auto done, int ms) {
        auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(ms))
                return false;
            ReceiveGameMessages();
            usleep(2000);
        }
        return true;
    };
    if (machine == 0) {
        gNet->numPlayers = uint8_t(machines);
        if (!CreateNewSession())
            return false;
        return pump([] { return AllPlayerSlotsFilled() && UsedSendCacheEntries() == 0; }, 30000);
    }
    usleep(useconds_t(200000 * machine)); // the joiners come one after another
    bool joined = false;
    for (int i = 0; i < 5 && !joined; i++)
        joined = JoinSessionByName(gSessionName);
    return joined && pump([] { return gNet->mySlot >= 0; }, 15000);
}

inline int PlayMachineBody(const Game& g, int machine) {
    if (!StartHeadlessGame())
        return 10;
    PlatformResetMessages();
    signal(SIGALRM, WallClockAlarm);
    alarm(g.wallMs / 1000 + 30);
    gSeams.serveClockRequests = [] { PlatformAdvanceClock(5); };
    gSeams.playMovie = nullptr;
    gAppActive = 1;
    gComputerPlaysOwnSlot = 1;
    gMachine = machine;
    // NETSELFPLAY_LOG=path: each machine's debug log into path0, path1, ...
    if (getenv("NETSELFPLAY_LOG")) {
        static FILE* log = fopen((std::string(getenv("NETSELFPLAY_LOG")) + std::to_string(machine)).c_str(), "w");
        gDebugSink = [](const char* line) { fputs(line, log); };
    }
    gAfterTurnEnd = g.afterTurnEnd;
    gGameTurnPassed = gHooks.turnPassed;
    gHooks.turnPassed = NoteTurnEnd;
    gSeams.messageApplied = NoteMessage;
    gGameWaitRefresh = gSeams.refreshDuringWait;
    gSeams.refreshDuringWait = WaitRefreshInRealTime;
    gGameMode = GAME_MODE_MAP_BACKDROP;
    SetGameMode(GAME_MODE_START_SCREEN, true);
    gMultiPlayerActive = true;
    if (!EnterSession(machine, g.machines))
        return 11;
    if (machine == 0) {
        char path[PATH_SIZE];
        if (!MakeScenarioPath(g.scenario, path) || !StartNetworkScenario(path, g.scenario, g.seed))
            return 12;
    }
    bool over = Play([] { return gGameResult != 255 || gNet->sessionClosed; }, g.wallMs);
    gEnding.result = gGameResult;
    gEnding.turnEnds = gStateHashTurns;
    gEnding.mismatches = gStateHashMismatches;
    gEnding.refused = int32_t(gNet->refused);
    gEnding.slot = gNet->mySlot;
    if (!over || gNet->sessionClosed)
        return over ? 13 : 14;
    // The others take the last messages and receipts before the session goes; the last turn end's
    // state checks arrive meanwhile.
    Play([] { return UsedSendCacheEntries() == 0; }, 5000);
    Play([] { return false; }, 500);
    gEnding.mismatches = gStateHashMismatches;
    CloseSession();
    return 0;
}

inline int PlayMachine(const Game& g, int machine, FILE* notes, int fd) {
    gNotes = notes;
    gEnding = {};
    gModeBefore = -1;
    gEnding.code = PlayMachineBody(g, machine);
    fflush(gNotes);
    (void)!write(fd, &gEnding, sizeof gEnding);
    return gEnding.code;
}

using Key = std::tuple<int32_t, int32_t, int32_t>;
inline Key KeyOf(const Note& n) { return {n.kind, n.sender, n.index}; }

// A machine's notes in the order it took them, and where each key is.
struct Notes {
    std::vector<Note> list;
    std::map<Key, size_t> at;
    const Note* Find(const Key& k) const {
        auto i = at.find(k);
        return i == at.end() ? nullptr : &list[i->second];
    }
};

inline Notes ReadNotes(FILE* f) {
    Notes notes;
    rewind(f);
    Note n;
    while (fread(&n, sizeof n, 1, f) == 1)
        if (notes.at.emplace(KeyOf(n), notes.list.size()).second) // a message applied twice counts once
            notes.list.push_back(n);
    fclose(f);
    return notes;
}

inline std::string Describe(const Note& n, const Note& other, int machine, int against) {
    char where[40], text[240];
    int part = FirstDifferingPart(n.digest, other.digest);
    StatePartName(part, where, sizeof where);
    int k = snprintf(text, sizeof text, "machine %d against machine %d after %s %d of slot %d (type %d): %s", machine,
                     against, n.kind == NOTE_TURN_END ? "turn end" : "message", n.index, n.sender + 1, n.type, where);
    for (int p = 0; part >= STATE_UNITS && part < STATE_HEXES && p < MAX_PLAYERS; p++)
        for (int i = 0; i < UNITS_PER_PLAYER; i++)
            if (n.units[p][i] != other.units[p][i]) {
                snprintf(text + k, sizeof text - size_t(k), ", first unit %d of player %d", i, p + 1);
                return text;
            }
    return text;
}

// Plays the game and compares what every machine noted.
inline Outcome Run(const Game& g) {
    enet_initialize();
    uint16_t discovery = FreePort(), session = FreePort();
    gNetSettings = {"127.0.0.1", discovery, session, 250, PEER_TIMEOUT_MS};
    std::vector<FILE*> files;
    std::vector<Child> children;
    for (int m = 0; m < g.machines; m++) {
        files.push_back(tmpfile());
        FILE* f = files.back();
        children.push_back(Spawn([&g, m, f](int fd) { return PlayMachine(g, m, f, fd); }));
    }
    Outcome out;
    std::vector<Notes> notes;
    for (int m = 0; m < g.machines; m++) {
        Ending e = {};
        if (read(children[size_t(m)].fd, &e, sizeof e) != ssize_t(sizeof e))
            e.code = -1;
        int exit = Finish(children[size_t(m)], nullptr);
        if (e.code == 0 && exit != 0)
            e.code = exit;
        out.endings.push_back(e);
        notes.push_back(ReadNotes(files[size_t(m)]));
    }
    // Each joiner's note against the host's; one of the host's own messages against the first joiner's.
    for (int m = 1; m < g.machines; m++)
        for (const Note& n : notes[size_t(m)].list) {
            int against = notes[0].Find(KeyOf(n)) ? 0 : -1;
            for (int o = 1; o < m && against < 0; o++)
                if (notes[size_t(o)].Find(KeyOf(n)))
                    against = o;
            if (against < 0)
                continue;
            const Note& other = *notes[size_t(against)].Find(KeyOf(n));
            (n.kind == NOTE_MESSAGE ? out.messages : out.turnEnds)++;
            if (DigestHash(n.digest) != DigestHash(other.digest) && !out.outOfStep) {
                out.outOfStep = true;
                out.firstDifference = Describe(n, other, m, against);
            }
        }
    return out;
}

} // namespace netselfplay
