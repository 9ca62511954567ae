// Network games set up on the screens, one process per machine on 127.0.0.1, each driven through its
// own window's message queue: from the start screen's button through the set-up pages, chat, the time
// limit and prestige, the host's start and the first turn to the leave; and the launch settings.
#include "engine/Modes.h"
#include "engine/Toolkit.h"
#include "multiplayer/GamePage.h"
#include "multiplayer/LobbyLaunch.h"
#include "multiplayer/MessageLayer.h"
#include "multiplayer/PlayerTable.h"
#include "multiplayer/Session.h"
#include "multiplayer/SetupScreen.h"
#include "multiplayer/StateHash.h"
#include "platform/sdl/Net.h"
#include "screens/LoadSave.h"
#include "screens/Chat.h"
#include "screens/MapScreen.h"
#include "tests/HeadlessGame.h"
#include "tests/multiplayer/Loopback.h"
#include "world/ScenarioVictory.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include <chrono>
#include <cstring>
#include <enet/enet.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {
void UseLoopback() {
    enet_initialize();
    uint16_t discovery = FreePort(), session = FreePort();
    gNetSettings = {"127.0.0.1", discovery, session, 250, 5000};
}

// Screen points of the set-up pages: the page at stack position i lies at (13 i + 53, 37 i + 94).
struct Point {
    int x, y;
};
Point OnPage(int position, int x, int y) { return {13 * position + 53 + x, 37 * position + 94 + y}; }
const Point MULTIPLAYER_BUTTON = {458, 555}, CHAT_LINE = {512, 224}, TIME_LIMIT = {736, 467}, MINUTES_UP = {435, 538},
            START = {736, 511}, CANCEL = {736, 555}, SLOT0_UP = {435, 262}, END_TURN = {774, 449},
            MENU_BUTTON = {774, 539}, MENU_QUIT = {500, 216}, MENU_OK = {513, 304};

void ClickAt(Point p) { Click(p.x, p.y); }

// Main-loop passes on the virtual clock until done(), at most ms of real time.
template <typename F> bool PumpUntil(F done, int ms) {
    auto start = std::chrono::steady_clock::now();
    int code;
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(ms))
            return false;
        PlatformAdvanceClock(20);
        if (!MainLoopPass(&code))
            return false;
        usleep(1000);
    }
    return true;
}

bool QueueEmpty() {
    PlatformMessage m;
    return !PlatformPeekMessage(&m, false);
}

bool Settle() { return PumpUntil(QueueEmpty, 10000); }

// A click for whatever the screen waits on, once the last one was taken.
void ClickWhenIdle(int x, int y) {
    if (QueueEmpty())
        Click(x, y);
}

bool StartMachine() {
    alarm(120);
    if (!StartHeadlessGame())
        return false;
    PlatformResetMessages();
    // Modal loops move the virtual clock on; the wall-clock alarm ends a machine that hangs.
    signal(SIGALRM, WallClockAlarm);
    alarm(120);
    gSeams.serveClockRequests = [] { PlatformAdvanceClock(5); };
    gSeams.playMovie = nullptr;
    gAppActive = 1;
    gGameMode = GAME_MODE_MAP_BACKDROP;
    SetGameMode(GAME_MODE_START_SCREEN, true);
    return Settle();
}

// Start screen to the host-or-join page, over the LAN connection.
bool ToHostOrJoin() {
    ClickAt(MULTIPLAYER_BUTTON);
    ClickAt(OnPage(0, 60, 60));   // LAN
    ClickAt(OnPage(0, 209, 163)); // OK
    return Settle() && TopSetupPage() == 5;
}

// The name field holds a default: it is rubbed out and the name typed, then Enter.
void TypeName(const char* name) {
    for (int i = 0; i < PLAYER_NAME_LENGTH + 2; i++)
        Post(WM_KEYDOWN, VK_BACK);
    Type(name);
    Key(VK_RETURN);
}

bool HostSession() {
    if (!ToHostOrJoin())
        return false;
    ClickAt(OnPage(1, 60, 90));   // host
    ClickAt(OnPage(1, 209, 163)); // OK: the session name's entry starts with the default
    Key(VK_RETURN);
    TypeName("Ann");
    ClickAt(OnPage(4, 45, 75));   // two players
    ClickAt(OnPage(4, 209, 163)); // OK
    return Settle() && TopSetupPage() == SETUP_PAGE_GAME && gNet->isHost && gMySlot == 0;
}

bool JoinSession(const char* name) {
    if (!ToHostOrJoin())
        return false;
    ClickAt(OnPage(1, 60, 60));   // join
    ClickAt(OnPage(1, 209, 163)); // OK
    TypeName(name);
    if (!Settle() || TopSetupPage() != 6)
        return false;
    ClickAt(OnPage(3, 100, 54));  // the first session
    ClickAt(OnPage(3, 209, 217)); // OK
    return Settle() && TopSetupPage() == SETUP_PAGE_GAME;
}

void Chat(const char* text) {
    ClickAt(CHAT_LINE);
    Type(text);
    Key(VK_RETURN);
    Key(VK_ESCAPE);
}

bool LogHas(const char* text, int slot) {
    for (int i = 0; i < gChat.count; i++)
        if (strcmp(reinterpret_cast<const char*>(gChat.lines[i]), text) == 0 && gChat.lines[i][CHAT_TEXT_SIZE] == slot)
            return true;
    return false;
}

// Clicks through what a machine shows between turns until its own turn is on the map.
bool ReachOwnMap() {
    return PumpUntil(
        [] {
            if (gGameMode == GAME_MODE_SCENARIO_INFO || gGameMode == GAME_MODE_MESSAGE_PANEL ||
                gGameMode == GAME_MODE_YES_NO)
                ClickWhenIdle(400, 300);
            else if (gGameMode == GAME_MODE_DEPLOY && gCurrentPlayer == gMySlot)
                ClickWhenIdle(775, 540);
            return gGameMode == GAME_MODE_MAP && gCurrentPlayer == gMySlot;
        },
        20000);
}

void Signal(int fd) {
    char c = 1;
    (void)!write(fd, &c, 1);
}

bool Await(int fd) {
    char c = 0;
    return read(fd, &c, 1) == 1;
}

// Whether a signal waits on fd, without blocking.
bool Signalled(int fd) {
    pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
}

int Host(int toJoiner, int fromThird, int toThird, int out) {
    if (!StartMachine())
        return 10;
    if (!HostSession())
        return 11;
    Signal(toJoiner);
    if (!PumpUntil([] { return AllPlayerSlotsFilled() && UsedSendCacheEntries() == 0; }, 20000)) {
        fprintf(stderr, "host: mode %d, page %d, %d unacknowledged\n", gGameMode, TopSetupPage(),
                UsedSendCacheEntries());
        return 12;
    }
    Signal(toThird);
    // The host's line, the time limit of two minutes and a prestige step for slot 0.
    Chat("hello from Ann");
    ClickAt(TIME_LIMIT);
    ClickAt(MINUTES_UP);
    ClickAt(MINUTES_UP);
    ClickAt(SLOT0_UP);
    if (!Settle() || gTimeLimitMinutes != 2 || gPrestigePercent[0] != 110 || !LogHas("hello from Ann", 0))
        return 13;
    if (!PumpUntil([] { return LogHas("hello from Bob", 1); }, 20000))
        return 14;
    if (!Await(fromThird)) // the third machine was refused
        return 15;
    ClickAt(START);
    if (!Settle() || gGameMode == GAME_MODE_MULTIPLAYER_SETUP)
        return 16;
    if (!ReachOwnMap())
        return 17;
    ClickAt(END_TURN);
    if (!PumpUntil([] { return gStateHashCount >= 1; }, 20000) || gStateHashMismatches)
        return 18;
    (void)!write(out, gStateHashes, sizeof(uint64_t));
    // The joiner leaves mid-game from its menu: this side wins, and both go back to the game page.
    if (!PumpUntil(
            [] {
                if (gGameMode != GAME_MODE_MULTIPLAYER_SETUP)
                    ClickWhenIdle(100, 100);
                return gGameMode == GAME_MODE_MULTIPLAYER_SETUP && TopSetupPage() == SETUP_PAGE_GAME;
            },
            20000))
        return 19;
    if (!NetReady() || gNet->players[1].used != 1)
        return 20;
    Signal(toJoiner); // seen still in the session: now it may leave
    // Then it leaves the session from the game page: before a game that only frees its slot,
    // and the log says so; this machine stays in the session for the next player.
    char left[128];
    snprintf(left, sizeof left, "Bob %s ", GetText(TEXT_GUI, 446));
    if (!PumpUntil([&] { return LogHas(left, 255); }, 20000)) {
        fprintf(stderr, "host: mode %d, after %d, session %s\n", gGameMode, gLastGameMode,
                NetReady() ? "open" : "closed");
        return 21;
    }
    PumpUntil([] { return false; }, 1000); // and its connection goes
    return gGameMode == GAME_MODE_MULTIPLAYER_SETUP && NetReady() && !gNet->players[1].used ? 0 : 22;
}

int Joiner(int fromHost, int out) {
    if (!StartMachine() || !Await(fromHost))
        return 10;
    if (!JoinSession("Bob") || !PumpUntil([] { return gMySlot == 1; }, 10000)) {
        fprintf(stderr, "joiner: page %d, %d sessions, mode %d, slot %d\n", TopSetupPage(), SessionCount(), gGameMode,
                gMySlot);
        return 11;
    }
    if (!PumpUntil([] { return LogHas("hello from Ann", 0); }, 20000))
        return 12;
    Chat("hello from Bob");
    if (!Settle() || !LogHas("hello from Bob", 1))
        return 13;
    // The host's start and its first turn, then this machine's own turn.
    if (!ReachOwnMap())
        return 14;
    if (gStateHashCount < 1 || gStateHashMismatches || gTimeLimitMinutes != 2 || gPrestigePercent[0] != 110)
        return 15;
    (void)!write(out, gStateHashes, sizeof(uint64_t));
    ClickAt(MENU_BUTTON);
    ClickAt(MENU_QUIT);
    ClickAt(MENU_OK);
    if (!Settle() || gGameMode != GAME_MODE_MULTIPLAYER_SETUP || TopSetupPage() != SETUP_PAGE_GAME || !NetReady())
        return 16;
    if (!PumpUntil([&] { return Signalled(fromHost); }, 20000) || !Await(fromHost))
        return 17; // the host never reached its game page
    ClickAt(CANCEL);
    if (!Settle())
        return 18;
    return gGameMode == GAME_MODE_START_SCREEN && !NetReady() ? 0 : 19;
}

// A third machine finds no open session once both slots are taken; its OK joins nothing.
int Third(int fromHost, int toHost) {
    if (!StartMachine() || !Await(fromHost))
        return 10;
    bool refused = !JoinSession("Cyd") && TopSetupPage() == 6 && SessionCount() == 0 && !NetReady();
    Signal(toHost);
    return refused ? 0 : 11;
}

struct Channel {
    int fd[2];
};
Channel MakeChannel() {
    Channel c;
    if (pipe(c.fd) != 0)
        c.fd[0] = c.fd[1] = -1;
    return c;
}
} // namespace

TEST(NetScreens, TwoMachinesSetUpChatStartAndPlayTheFirstTurnThenLeave) {
    UseLoopback();
    Channel hostToJoiner = MakeChannel(), hostToThird = MakeChannel(), thirdToHost = MakeChannel();
    Child host = Spawn([&](int out) { return Host(hostToJoiner.fd[1], thirdToHost.fd[0], hostToThird.fd[1], out); });
    Child joiner = Spawn([&](int out) { return Joiner(hostToJoiner.fd[0], out); });
    Child third = Spawn([&](int) { return Third(hostToThird.fd[0], thirdToHost.fd[1]); });
    for (Channel* c : {&hostToJoiner, &hostToThird, &thirdToHost}) {
        close(c->fd[0]);
        close(c->fd[1]);
    }
    std::vector<uint64_t> hostHashes, joinerHashes;
    EXPECT_EQ(Finish(third, nullptr), 0) << "third machine";
    EXPECT_EQ(Finish(joiner, &joinerHashes), 0) << "joiner";
    EXPECT_EQ(Finish(host, &hostHashes), 0) << "host";
    ASSERT_EQ(hostHashes.size(), 1u);
    EXPECT_EQ(joinerHashes, hostHashes);
}

// Escape goes back a page at a time on the connection pages, then to the start screen.
TEST(NetScreens, EscapeOnTheConnectionPagesGoesBack) {
    UseLoopback();
    Child machine = Spawn([](int) {
        if (!StartMachine() || !ToHostOrJoin())
            return 10;
        Key(VK_ESCAPE);
        if (!Settle() || gGameMode != GAME_MODE_MULTIPLAYER_SETUP || TopSetupPage() != 0)
            return 11;
        Key(VK_ESCAPE);
        return Settle() && gGameMode == GAME_MODE_START_SCREEN ? 0 : 12;
    });
    EXPECT_EQ(Finish(machine, nullptr), 0);
}

TEST(NetScreens, LaunchSettingsAreReadFromTheCommandLineAndBadOnesRefused) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        bool host;
        int connection;
        const char* name;
        const char* address;
        int players;
        const char* says; // part of the refusal
    };
    const Case cases[] = {
        {{}, true, false, LOBBY_CONNECTION_LAN, "", "", 2, nullptr},
        {{"--host", "--name", "Ann", "--players", "3"}, true, true, LOBBY_CONNECTION_LAN, "Ann", "", 3, nullptr},
        {{"--join", "--name", "Bob", "--address", "10.0.0.7"},
         true,
         false,
         LOBBY_CONNECTION_TCP,
         "Bob",
         "10.0.0.7",
         2,
         nullptr},
        {{"--join", "--connection", "lan", "--name", "Bob"}, true, false, LOBBY_CONNECTION_LAN, "Bob", "", 2, nullptr},
        {{"--host", "--join", "--name", "Ann"}, false, false, 0, "", "", 0, "either --host or --join"},
        {{"--name", "Ann"}, false, false, 0, "", "", 0, "either --host or --join"},
        {{"--host"}, false, false, 0, "", "", 0, "--name is missing"},
        {{"--host", "--name", "ThirteenChars"}, false, false, 0, "", "", 0, "1 to 12"},
        {{"--host", "--name", "A\tB"}, false, false, 0, "", "", 0, "printable"},
        {{"--host", "--name", "Ann", "--players", "5"}, false, false, 0, "", "", 0, "2, 3 or 4"},
        {{"--host", "--name", "Ann", "--players", "2x"}, false, false, 0, "", "", 0, "2, 3 or 4"},
        {{"--join", "--name", "Bob", "--connection", "tcp"}, false, false, 0, "", "", 0, "needs --address"},
        {{"--join", "--name", "Bob", "--address", "a;rm -rf"}, false, false, 0, "", "", 0, "host name"},
        {{"--join", "--name", "Bob", "--address", "h", "--connection", "lan"},
         false,
         false,
         0,
         "",
         "",
         0,
         "--connection tcp"},
        {{"--host", "--name", "Ann", "--address", "h"}, false, false, 0, "", "", 0, "takes no address"},
        {{"--join", "--name", "Bob", "--players", "3"}, false, false, 0, "", "", 0, "is for --host"},
        {{"--host", "--name"}, false, false, 0, "", "", 0, "missing after"},
        {{"--host", "--name", "Ann", "--fast"}, false, false, 0, "", "", 0, "unknown option"},
        {{"--connection", "modem", "--host", "--name", "Ann"}, false, false, 0, "", "", 0, "tcp or lan"},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv = {const_cast<char*>("vordane")};
        std::string line;
        for (const char* a : c.args) {
            argv.push_back(const_cast<char*>(a));
            line += std::string(" ") + a;
        }
        LobbySettings s;
        char error[200];
        bool ok = ParseLobbySettings(int(argv.size()), argv.data(), &s, error, sizeof error);
        ASSERT_EQ(ok, c.ok) << line << ": " << error;
        if (!ok) {
            EXPECT_TRUE(strstr(error, c.says)) << line << ": " << error;
            continue;
        }
        EXPECT_EQ(s.given, !c.args.empty()) << line;
        EXPECT_EQ(s.host, c.host) << line;
        EXPECT_EQ(s.connection, c.connection) << line;
        EXPECT_STREQ(s.name, c.name) << line;
        EXPECT_STREQ(s.address, c.address) << line;
        EXPECT_EQ(s.players, c.players) << line;
    }
}

// Launched with settings, the host is in its session at once and start-up opens the game page; a
// joiner launched after it is in the same session without a slot until the host's table arrives.
TEST(NetScreens, ALaunchWithSettingsOpensTheGamePageInTheSession) {
    UseLoopback();
    Channel ready = MakeChannel(), done = MakeChannel();
    Child host = Spawn([&](int) {
        LobbySettings s;
        char error[200];
        const char* args[] = {"vordane", "--host", "--name", "Ann", "--session", "Launched"};
        if (!ParseLobbySettings(6, const_cast<char**>(args), &s, error, sizeof error))
            return 10;
        SetLobbySettings(s);
        alarm(60);
        if (!StartHeadlessGame())
            return 11;
        bool in = gGameMode == GAME_MODE_MULTIPLAYER_SETUP && TopSetupPage() == SETUP_PAGE_GAME && gStayInSession &&
                  gMySlot == 0 && strcmp(gSessionName, "Launched") == 0;
        Signal(ready.fd[1]);
        if (!in)
            return 12;
        // Filled, and the joiner's receipts for the table are back.
        bool ok = PumpUntil([] { return AllPlayerSlotsFilled() && UsedSendCacheEntries() == 0; }, 20000);
        Signal(done.fd[1]);
        return ok ? 0 : 13;
    });
    Child joiner = Spawn([&](int) {
        if (!Await(ready.fd[0]))
            return 10;
        LobbySettings s;
        char error[200];
        const char* args[] = {"vordane", "--join", "--name", "Bob", "--session", "Launched"};
        if (!ParseLobbySettings(6, const_cast<char**>(args), &s, error, sizeof error))
            return 11;
        SetLobbySettings(s);
        alarm(60);
        if (!StartHeadlessGame())
            return 12;
        bool in = gGameMode == GAME_MODE_MULTIPLAYER_SETUP && TopSetupPage() == SETUP_PAGE_GAME && !gNet->isHost;
        if (!in)
            return 13;
        if (!PumpUntil([] { return gMySlot == 1; }, 20000))
            return 14;
        // In the session until the host has the receipts for what it told this machine.
        return PumpUntil([&] { return Signalled(done.fd[0]); }, 20000) ? 0 : 15;
    });
    for (int fd : {ready.fd[0], ready.fd[1], done.fd[0], done.fd[1]})
        close(fd);
    EXPECT_EQ(Finish(joiner, nullptr), 0) << "joiner";
    EXPECT_EQ(Finish(host, nullptr), 0) << "host";
}
