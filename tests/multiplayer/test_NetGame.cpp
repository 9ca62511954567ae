// Network games over ENet on 127.0.0.1, one process per machine: sessions found and joined, the demo
// scenario played by scripted players with equal state hashes after every turn, and a vanished peer.
#include "engine/Modes.h"
#include "multiplayer/Install.h"
#include "multiplayer/MessageLayer.h"
#include "multiplayer/PlayerTable.h"
#include "multiplayer/Senders.h"
#include "multiplayer/Session.h"
#include "multiplayer/StateHash.h"
#include "platform/Files.h"
#include "tests/multiplayer/Loopback.h"
#include "platform/sdl/Clock.h"
#include "platform/sdl/Net.h"
#include "screens/MapScreen.h"
#include "world/Equipment.h"
#include "world/Hooks.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/State.h"
#include "world/Supply.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
struct Ports {
    uint16_t discovery, session;
};

Ports UseLoopback(uint32_t timeoutMs) {
    enet_initialize();
    Ports p = {FreePort(), FreePort()};
    gNetSettings = {"127.0.0.1", p.discovery, p.session, 250, timeoutMs};
    return p;
}

// Pumps until done() or the time runs out.
template <typename F> bool PumpUntil(F done, uint32_t ms) {
    uint32_t start = PlatformTimeMs();
    while (!done()) {
        if (PlatformTimeMs() - start > ms)
            return false;
        ReceiveGameMessages();
        PlatformSleep(2);
    }
    return true;
}

bool PrepareWorld() {
    if (!SetDataFoldersAt(VORDANE_BUILD_DIR "/game/"))
        return false;
    char path[PATH_SIZE];
    if (!MakeInstallPath("zr1-eqp.eqp", path) || !LoadEquipmentFile(path))
        return false;
    InitGlobalText();
    ResetWorldHooks();
    InstallNetworkPlay();
    gMultiPlayerActive = true;
    gCurrentPlayer = -1;
    gTurn = 0;
    gGameMode = GAME_MODE_MULTIPLAYER_SETUP;
    return true;
}

// Host (machine 0) or joiner: in the session with a slot, or false.
bool EnterSession(int machine, int machines) {
    snprintf(gPlayerName, sizeof gPlayerName, "machine %d", machine);
    if (!GetServiceProvider(1))
        return false;
    if (machine == 0) {
        gNet->numPlayers = uint8_t(machines);
        if (!CreateNewSession())
            return false;
        return PumpUntil([] { return AllPlayerSlotsFilled() && UsedSendCacheEntries() == 0; }, 20000);
    }
    PlatformSleep(uint32_t(200 * machine)); // the joiners come one after another
    bool joined = false;
    for (int i = 0; i < 5 && !joined; i++)
        joined = JoinSessionByName(gSessionName);
    return joined && PumpUntil([] { return gNet->mySlot >= 0; }, 10000);
}

// The host starts the demo scenario the way every machine will repeat it.
bool HostStartsDemo() {
    char path[PATH_SIZE];
    if (!MakeScenarioPath("demo.scn", path))
        return false;
    int32_t seed = 4242;
    SetRandomSeed(seed, __LINE__, __FILE__);
    MessageSetSeed(seed);
    ClearPlayerTable();
    if (!LoadScenarioFile(path, false, true))
        return false;
    for (PlayerSlot& s : gPlayerTable)
        s.computer = 0;
    MessageStart("demo.scn");
    gGameMode = GAME_MODE_MAP;
    StartFirstRound(true, true);
    return true;
}

// A scripted player's turn: supply and reinforce the first unit on the map, then end the turn.
void PlayScriptedTurn() {
    for (int i = 0; i < UNITS_PER_PLAYER; i++) {
        Unit* u = GetUnitPtr(gCurrentPlayer, i);
        if (u && u->status == UNIT_ON_MAP) {
            SupplyUnit(u, false);
            MessageSupply(u->player, u->unitIx);
            TakeReplacements(u, false);
            break;
        }
    }
    EndTurn(false);
}

// The hashes after each turn end go to the parent; the exit code says how far the machine got.
int PlayDemoMachine(int machine, int machines, int turnEnds, int fd) {
    alarm(90);
    if (!PrepareWorld())
        return 10;
    if (!EnterSession(machine, machines))
        return 11;
    if (machine == 0 && !HostStartsDemo())
        return 12;
    bool ok = PumpUntil(
        [&] {
            if (gStateHashCount >= turnEnds || gNet->sessionClosed)
                return true;
            if (gCurrentPlayer >= 0 && gCurrentPlayer == gMySlot && gGameResult == 255)
                PlayScriptedTurn();
            return false;
        },
        60000);
    if (!ok || gNet->sessionClosed)
        return 13;
    if (gStateHashMismatches)
        return 14;
    PumpUntil([] { return UsedSendCacheEntries() == 0; }, 5000);
    ssize_t n = write(fd, gStateHashes, sizeof(uint64_t) * size_t(gStateHashCount));
    (void)n;
    PlatformSleep(500); // the others take the last receipts before the session goes
    CloseSession();
    return 0;
}

} // namespace

TEST(NetGame, AConnectionListOffersTheTwoKindsAndAnUnknownHostFindsNoSessions) {
    UseLoopback(5000);
    ASSERT_TRUE(NetConnectionName(0) && strstr(NetConnectionName(0), "TCP"));
    ASSERT_TRUE(NetConnectionName(1) && strstr(NetConnectionName(1), "IPX"));
    EXPECT_EQ(NetConnectionName(2), nullptr);
    EXPECT_FALSE(GetServiceProvider(3));
    uint8_t frame[13] = {};
    EXPECT_FALSE(NetSend(0, frame, sizeof frame)); // nothing before a session
    EXPECT_TRUE(UseTcpAddress("no-such-host.invalid"));
    EXPECT_FALSE(EnumerateSessions());
    CloseSession();
}

// Every machine plays its slot of the demo; the hashes after each turn end must agree.
static void ExpectInStep(int machines, int turnEnds) {
    UseLoopback(5000);
    std::vector<Child> children;
    for (int m = 0; m < machines; m++)
        children.push_back(Spawn([=](int fd) { return PlayDemoMachine(m, machines, turnEnds, fd); }));
    std::vector<std::vector<uint64_t>> hashes(static_cast<size_t>(machines));
    for (int m = 0; m < machines; m++)
        EXPECT_EQ(Finish(children[size_t(m)], &hashes[size_t(m)]), 0) << "machine " << m;
    ASSERT_EQ(hashes[0].size(), size_t(turnEnds));
    for (int m = 1; m < machines; m++)
        EXPECT_EQ(hashes[size_t(m)], hashes[0]) << "machine " << m;
}

TEST(NetGame, TheDemoScenarioStaysInStepOnTwoMachines) { ExpectInStep(2, 6); }

// The third machine only watches: the demo has two players.
TEST(NetGame, ThreeMachinesStayInStepThroughTheHub) { ExpectInStep(3, 4); }

TEST(NetGame, APeerThatVanishesEndsTheGameEverywhere) {
    UseLoopback(1500);
    const int machines = 3;
    std::vector<Child> children;
    for (int m = 0; m < machines; m++)
        children.push_back(Spawn([m](int fd) {
            alarm(60);
            if (!PrepareWorld() || !EnterSession(m, machines))
                return 11;
            if (m == 0 && !HostStartsDemo())
                return 12;
            if (!PumpUntil([] { return gCurrentPlayer >= 0; }, 10000))
                return 13;
            if (m == 2)
                _exit(0); // gone without a word, mid-turn
            if (!PumpUntil([] { return gNet->sessionClosed != 0; }, 20000))
                return 14;
            bool back = gGameMode == GAME_MODE_START_SCREEN || gLastGameMode == GAME_MODE_START_SCREEN;
            return back && !NetReady() ? 0 : 15;
        }));
    for (int m = 0; m < machines; m++)
        EXPECT_EQ(Finish(children[m], nullptr), 0) << "machine " << m;
}

TEST(NetGame, AFullSessionIsNeitherListedNorJoinable) {
    UseLoopback(5000);
    std::vector<Child> children;
    for (int m = 0; m < 2; m++)
        children.push_back(Spawn([m](int fd) {
            alarm(60);
            if (!PrepareWorld() || !EnterSession(m, 2))
                return 11;
            if (m == 0) {
                char full = 1;
                if (write(fd, &full, 1) != 1)
                    return 12;
            }
            PumpUntil([] { return false; }, 2500);
            return gNet->sessionClosed ? 13 : 0;
        }));
    char full = 0;
    ASSERT_EQ(read(children[0].fd, &full, 1), 1);
    ASSERT_TRUE(GetServiceProvider(1));
    EXPECT_FALSE(EnumerateSessions());
    EXPECT_FALSE(JoinSessionIx(0));
    CloseSession();
    for (const Child& c : children)
        EXPECT_EQ(Finish(c, nullptr), 0);
}

// What the late joiner saw, for the parent.
struct JoinerView {
    uint32_t firstFrom;
    int32_t firstType;
    uint32_t refused;
    int32_t lastFromTalker;
    int32_t cachedEarly;
};

// Machine 1 talks without pause while machine 2 joins: the hub holds the talk back from the
// joiner until the host's table naming it, so the joiner starts from that table and then takes
// every later line in order, none refused and none missing.
TEST(NetGame, AJoinerGetsTheOthersMessagesOnlyAfterItsPlayerTable) {
    UseLoopback(5000);
    int talking[2], talked[2]; // machine 1 signals once its talk is under way, and once all of it is acknowledged
    ASSERT_EQ(pipe(talking), 0);
    ASSERT_EQ(pipe(talked), 0);
    std::vector<Child> children;
    children.push_back(Spawn([&](int) {
        alarm(60);
        close(talked[1]);
        if (!PrepareWorld() || !EnterSession(0, 3))
            return 11;
        bool acknowledged = PumpUntil([&] { return WaitForByte(talked[0], 0); }, 30000);
        CloseSession();
        return acknowledged ? 0 : 12;
    }));
    children.push_back(Spawn([&](int fd) {
        alarm(60);
        close(talking[0]);
        close(talked[0]);
        if (!PrepareWorld() || !EnterSession(1, 3))
            return 11;
        uint32_t joinedAt = 0;
        int line = 0;
        PumpUntil(
            [&] {
                char text[32];
                snprintf(text, sizeof text, "line %d", ++line);
                MessageChat(text, CHAT_KIND_SETUP);
                char on = 1;
                if (line == 1 && write(talking[1], &on, 1) != 1)
                    return true;
                if (!joinedAt && UsedPlayerSlots() == 3)
                    joinedAt = PlatformTimeMs();
                return joinedAt && PlatformTimeMs() - joinedAt > 1000;
            },
            15000);
        if (!joinedAt || !PumpUntil([] { return UsedSendCacheEntries() == 0; }, 10000))
            return 12;
        int32_t last = gNet->lastMessageIndex;
        char on[2] = {1, 1}; // for the host and machine 2
        if (write(fd, &last, sizeof last) != sizeof last || write(talked[1], on, 2) != 2)
            return 13;
        PumpUntil([] { return false; }, 1500);
        return 0;
    }));
    children.push_back(Spawn([&](int fd) {
        alarm(60);
        close(talking[1]);
        close(talked[1]);
        if (!PrepareWorld())
            return 11;
        snprintf(gPlayerName, sizeof gPlayerName, "machine 2");
        if (!WaitForByte(talking[0], 20000))
            return 14; // the talk never began
        if (!GetServiceProvider(1) || !JoinSessionByName(gSessionName))
            return 12;
        JoinerView v = {};
        bool first = true;
        uint32_t start = PlatformTimeMs();
        uint8_t buf[RECEIVE_BUFFER_SIZE];
        // Every line is in once the talker has the receipts for all of them.
        while (PlatformTimeMs() - start < 30000 && NetReady() && !WaitForByte(talked[0], 0)) {
            uint32_t from = 0;
            int n = NetReceive(&from, buf, sizeof buf);
            if (n <= 0) {
                PlatformSleep(2);
                continue;
            }
            if (from == 0) {
                HandleSystemMessage(buf, n);
                continue;
            }
            MessageHeader h;
            if (first && DecodeMessageHeader(buf, n, &h)) {
                first = false;
                v.firstFrom = from;
                v.firstType = h.type;
            }
            EvaluateGameMessage(buf, n, from, gNet->myPlayerId);
        }
        v.refused = gNet->refused;
        int talker = SlotOfPlayer(2); // the hub gives the first joiner id 2
        v.lastFromTalker = talker >= 0 ? gNet->lastReceived[talker] : -1;
        for (const SendCacheEntry& e : gNet->receiveCache)
            v.cachedEarly += e.used ? 1 : 0;
        return write(fd, &v, sizeof v) == sizeof v ? 0 : 13;
    }));
    for (int fd : {talking[0], talking[1], talked[0], talked[1]})
        close(fd);
    int32_t lines = -1;
    ASSERT_EQ(read(children[1].fd, &lines, sizeof lines), ssize_t(sizeof lines));
    JoinerView v = {};
    ASSERT_EQ(read(children[2].fd, &v, sizeof v), ssize_t(sizeof v));
    for (const Child& c : children)
        EXPECT_EQ(Finish(c, nullptr), 0);
    EXPECT_EQ(v.firstFrom, 1u); // the host's id
    EXPECT_EQ(v.firstType, MSG_SET_ALL_PLAYERS);
    EXPECT_EQ(v.refused, 0u);
    EXPECT_EQ(v.cachedEarly, 0);
    EXPECT_GT(lines, 20);
    EXPECT_EQ(v.lastFromTalker, lines);
}

// A join by name keeps looking for the session until it appears.
TEST(NetGame, AJoinByNameWaitsForTheSessionToAppear) {
    UseLoopback(5000);
    int entered[2]; // the host gives a byte once it has seen the joiner take its slot
    ASSERT_EQ(pipe(entered), 0);
    Child host = Spawn([&](int) {
        alarm(60);
        close(entered[0]);
        PlatformSleep(2000);
        char in = 1;
        return PrepareWorld() && EnterSession(0, 2) && write(entered[1], &in, 1) == 1 ? 0 : 11;
    });
    Child joiner = Spawn([&](int) {
        alarm(60);
        close(entered[1]);
        if (!PrepareWorld() || !GetServiceProvider(1))
            return 11;
        uint32_t start = PlatformTimeMs();
        if (!JoinSessionByName(gSessionName))
            return 12;
        if (PlatformTimeMs() - start < 1500)
            return 13; // found before the host made it?
        bool slot = PumpUntil([] { return gNet->mySlot >= 0; }, 10000);
        bool seen = PumpUntil([&] { return WaitForByte(entered[0], 0); }, 20000);
        CloseSession();
        return !slot ? 14 : !seen ? 15 : 0;
    });
    close(entered[0]);
    close(entered[1]);
    EXPECT_EQ(Finish(joiner, nullptr), 0);
    EXPECT_EQ(Finish(host, nullptr), 0);
}

// A query's source can be forged, so the host answers only so many enumerations a second.
TEST(NetGame, TheHostAnswersOnlySoManyEnumerationsASecond) {
    UseLoopback(5000);
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    Child host = Spawn([&](int) {
        alarm(60);
        close(ready[0]);
        close(done[1]);
        if (!PrepareWorld() || !GetServiceProvider(1) || !CreateNewSession())
            return 11;
        char up = 1;
        if (write(ready[1], &up, 1) != 1)
            return 12;
        // The session stays until the parent has asked all it will.
        WaitForByte(done[0], 10000);
        CloseSession();
        return 0;
    });
    close(ready[1]);
    close(done[0]);
    char up = 0;
    ASSERT_EQ(read(ready[0], &up, 1), 1);
    close(ready[0]);
    gNetSettings.enumWaitMs = 10;
    ASSERT_TRUE(GetServiceProvider(1));
    int found = 0, tries = 40;
    uint32_t start = PlatformTimeMs();
    for (int i = 0; i < tries; i++)
        found += EnumerateSessions() ? 1 : 0;
    uint32_t took = PlatformTimeMs() - start;
    CloseSession();
    char finished = 1;
    EXPECT_EQ(write(done[1], &finished, 1), 1);
    close(done[1]);
    EXPECT_GT(found, 0);
    if (took < 1000) {
        EXPECT_LT(found, tries);
    }
    EXPECT_EQ(Finish(host, nullptr), 0);
}

namespace {
// What a machine took from the transport, frame by frame, before the message layer saw it.
struct Taken {
    uint32_t from;
    int16_t type;
    std::string chat;
};
std::vector<Taken> gTaken;
int RecordingReceive(void*, uint32_t* from, uint8_t* data, int capacity) {
    int n = NetReceive(from, data, capacity);
    MessageHeader h;
    if (n > 0 && *from != 0 && DecodeMessageHeader(data, n, &h)) {
        std::string chat;
        if (h.type == MSG_CHAT && n == MESSAGE_HEADER_SIZE + 102)
            chat.assign(reinterpret_cast<const char*>(data + MESSAGE_HEADER_SIZE),
                        strnlen(reinterpret_cast<const char*>(data + MESSAGE_HEADER_SIZE), 100));
        gTaken.push_back({*from, h.type, chat});
    }
    return n;
}
bool Took(uint32_t from, int type, const char* chat = nullptr) {
    for (const Taken& t : gTaken)
        if (t.from == from && t.type == type && (!chat || t.chat == chat))
            return true;
    return false;
}

// A raw frame of a type with a zero payload of that size, as a hostile peer would send it.
bool SendRaw(uint32_t to, int type, int payloadSize, int32_t index) {
    uint8_t payload[MAX_PAYLOAD_SIZE] = {}, frame[MAX_MESSAGE_SIZE];
    MessageHeader h = {int16_t(type), int16_t(payloadSize), 0, index, int8_t(gMySlot)};
    int n = EncodeGameMessage(h, payload, frame);
    return n > 0 && NetSend(to, frame, n);
}

// Three machines in one session, every one taking its frames through the recorder.
bool EnterRecordedSession(int machine) {
    if (!PrepareWorld() || !EnterSession(machine, 3))
        return false;
    gNet->transport.receive = RecordingReceive;
    return PumpUntil([] { return UsedPlayerSlots() == 3 && gNet->mySlot >= 0; }, 10000);
}
} // namespace

// Machine 1 sends a move to machine 2 alone and to the host alone: neither may see it, since a
// move must be shown everywhere or nowhere. Its receipt to machine 2 alone and its chat to all pass.
TEST(NetGame, TheHubForwardsAGameChangeOnlyWhenItIsForEveryPlayer) {
    UseLoopback(5000);
    int recording[2]; // the host and machine 2 each give a byte once they record what they take
    ASSERT_EQ(pipe(recording), 0);
    std::vector<Child> children;
    for (int m = 0; m < 3; m++)
        children.push_back(Spawn([m, &recording](int) {
            alarm(60);
            if (!EnterRecordedSession(m))
                return 11;
            const uint32_t talker = 2, other = 3; // the hub's ids in the order of joining
            if (m == 1) {
                int heard = 0;
                if (!PumpUntil([&] { return (heard += WaitForByte(recording[0], 0)) == 2; }, 20000))
                    return 16;
                if (!SendRaw(other, MSG_MOVE_UNIT, 8, gNet->lastMessageIndex + 1) ||
                    !SendRaw(1, MSG_MOVE_UNIT, 8, gNet->lastMessageIndex + 1) || !SendRaw(other, MSG_RECEIPT, 5, 0))
                    return 12;
                MessageChat("after", CHAT_KIND_SETUP);
                return PumpUntil([] { return UsedSendCacheEntries() == 0; }, 20000) ? 0 : 17;
            }
            char on = 1;
            if (write(recording[1], &on, 1) != 1)
                return 18;
            if (!PumpUntil([&] { return Took(talker, MSG_CHAT, "after"); }, 20000))
                return 13;
            PumpUntil([] { return false; }, 1000);
            if (Took(talker, MSG_MOVE_UNIT))
                return 14;
            if (m == 2 && !Took(talker, MSG_RECEIPT))
                return 15;
            return 0;
        }));
    close(recording[0]);
    close(recording[1]);
    for (int m = 0; m < 3; m++)
        EXPECT_EQ(Finish(children[size_t(m)], nullptr), 0) << "machine " << m;
}

// Machine 1 floods the session (9,400 frames a second for 3 s) while machine 2 is busy and the
// host sends its last line before a pause: the line still reaches machine 2, and its receipt the host.
TEST(NetGame, ABurstFromOnePlayerLosesNoOtherPlayersMessage) {
    UseLoopback(8000);
    std::vector<Child> children;
    for (int m = 0; m < 3; m++)
        children.push_back(Spawn([m](int) {
            alarm(150); // the sanitizer build on a loaded machine takes the burst slowly
            if (!EnterRecordedSession(m))
                return 11;
            if (m == 1) {
                uint32_t start = PlatformTimeMs();
                while (PlatformTimeMs() - start < 3000) {
                    for (int i = 0; i < 94; i++)
                        SendRaw(0, MSG_INC_COUNTER, 1, 0);
                    ReceiveGameMessages();
                    PlatformSleep(10);
                }
                // Stays in the session until the host's line has come here too.
                PumpUntil([] { return Took(1, MSG_CHAT, "my turn ends"); }, 60000);
                PumpUntil([] { return false; }, 1000);
                return 0;
            }
            if (m == 0) {
                PumpUntil([] { return Took(2, MSG_INC_COUNTER); }, 5000);
                PumpUntil([] { return false; }, 500);
                MessageChat("my turn ends", CHAT_KIND_SETUP);
                bool receipts = PumpUntil([] { return UsedSendCacheEntries() == 0; }, 60000);
                PumpUntil([] { return false; }, 1000);
                return receipts ? 0 : 12;
            }
            PumpUntil([] { return Took(2, MSG_INC_COUNTER); }, 5000);
            PlatformSleep(2500); // busy: nothing taken from the network meanwhile
            bool got = PumpUntil([] { return Took(1, MSG_CHAT, "my turn ends"); }, 60000);
            PumpUntil([] { return false; }, 1000);
            return got ? 0 : 13;
        }));
    for (int m = 0; m < 3; m++)
        EXPECT_EQ(Finish(children[size_t(m)], nullptr), 0) << "machine " << m;
}

namespace {
ENetAddress LoopbackAddress(const char* ip, uint16_t port) {
    ENetAddress a = {0, port};
    enet_address_set_host_ip(&a, ip);
    return a;
}

// The host of a two-player session in a child; its ready byte goes to the parent's pipe.
Child HostForStrangers(uint32_t stayMs) {
    return Spawn([stayMs](int fd) {
        alarm(60);
        if (!PrepareWorld() || !GetServiceProvider(1))
            return 11;
        gNet->numPlayers = 2;
        if (!CreateNewSession())
            return 12;
        char up = 1;
        if (write(fd, &up, 1) != 1)
            return 13;
        PumpUntil([] { return false; }, stayMs);
        CloseSession();
        return 0;
    });
}
} // namespace

// From 127.0.0.2 connection requests that never finish the handshake, again and again; from
// 127.0.0.3 connections that finish it but never say hello. A real player still joins at once.
TEST(NetGame, AJoinSucceedsWhileAPeerFloodsConnectionRequests) {
    Ports ports = UseLoopback(5000);
    Child host = HostForStrangers(7000);
    char up = 0;
    ASSERT_EQ(read(host.fd, &up, 1), 1);
    Child flood = Spawn([ports](int) {
        alarm(30);
        ENetAddress at = LoopbackAddress("127.0.0.2", 0), silentAt = LoopbackAddress("127.0.0.3", 0);
        ENetAddress target = LoopbackAddress("127.0.0.1", ports.session);
        ENetHost* half = enet_host_create(&at, 32, 1, 0, 0);
        ENetHost* silent = enet_host_create(&silentAt, 8, 1, 0, 0);
        if (!half || !silent)
            return 11;
        uint32_t start = PlatformTimeMs();
        while (PlatformTimeMs() - start < 6000) {
            for (size_t i = 0; i < half->peerCount; i++)
                enet_peer_reset(&half->peers[i]);
            for (int i = 0; i < 32; i++)
                enet_host_connect(half, &target, 1, 0);
            enet_host_flush(half); // and never a word more
            for (int i = 0; i < 100; i++) {
                ENetEvent ev;
                while (enet_host_service(silent, &ev, 0) > 0)
                    if (ev.type == ENET_EVENT_TYPE_RECEIVE)
                        enet_packet_destroy(ev.packet);
                for (size_t p = 0; p < silent->peerCount; p++)
                    if (silent->peers[p].state == ENET_PEER_STATE_DISCONNECTED)
                        enet_host_connect(silent, &target, 1, 0);
                PlatformSleep(5);
            }
        }
        enet_host_destroy(half);
        enet_host_destroy(silent);
        return 0;
    });
    PlatformSleep(1500); // the flood holds whatever it can
    Child joiner = Spawn([](int) {
        alarm(30);
        if (!PrepareWorld() || !GetServiceProvider(1))
            return 11;
        uint32_t start = PlatformTimeMs();
        if (!JoinSessionByName(gSessionName))
            return 12;
        uint32_t took = PlatformTimeMs() - start;
        bool slot = PumpUntil([] { return gNet->mySlot >= 0; }, 5000);
        CloseSession();
        return !slot ? 13 : took > 5000 ? 14 : 0;
    });
    EXPECT_EQ(Finish(joiner, nullptr), 0);
    EXPECT_EQ(Finish(flood, nullptr), 0);
    EXPECT_EQ(Finish(host, nullptr), 0);
}

// 64 sockets of one address ask without pause; a query from another address is still answered.
TEST(NetGame, ASessionStaysListedWhileOneAddressFloodsTheDiscoveryPort) {
    Ports ports = UseLoopback(5000);
    Child host = HostForStrangers(8000);
    char up = 0;
    ASSERT_EQ(read(host.fd, &up, 1), 1);
    // A real query, caught on its way, is what the flood sends.
    ENetAddress catchAt = LoopbackAddress("127.0.0.1", FreePort());
    ENetSocket catcher = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ASSERT_EQ(enet_socket_bind(catcher, &catchAt), 0);
    gNetSettings.discoveryPort = catchAt.port;
    gNetSettings.enumWaitMs = 10;
    ASSERT_TRUE(GetServiceProvider(1));
    EnumerateSessions();
    uint8_t query[256];
    ENetBuffer qb = {query, sizeof query};
    ENetAddress from;
    uint32_t wait = ENET_SOCKET_WAIT_RECEIVE;
    ASSERT_EQ(enet_socket_wait(catcher, &wait, 1000), 0);
    int size = enet_socket_receive(catcher, &from, &qb, 1);
    enet_socket_destroy(catcher);
    ASSERT_GT(size, 0);
    gNetSettings.discoveryPort = ports.discovery;
    gNetSettings.enumWaitMs = 250;
    Child flood = Spawn([&](int) {
        alarm(30);
        ENetSocket socks[64];
        ENetAddress at = LoopbackAddress("127.0.0.2", 0), target = LoopbackAddress("127.0.0.1", ports.discovery);
        for (ENetSocket& s : socks) {
            s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
            if (s == ENET_SOCKET_NULL || enet_socket_bind(s, &at) < 0)
                return 11;
            enet_socket_set_option(s, ENET_SOCKOPT_NONBLOCK, 1);
        }
        uint32_t start = PlatformTimeMs();
        while (PlatformTimeMs() - start < 5000) {
            for (ENetSocket s : socks) {
                ENetBuffer b = {query, size_t(size)};
                enet_socket_send(s, &target, &b, 1);
                uint8_t answer[256];
                ENetBuffer ab = {answer, sizeof answer};
                ENetAddress a;
                enet_socket_receive(s, &a, &ab, 1);
            }
            PlatformSleep(1);
        }
        return 0;
    });
    PlatformSleep(1000);
    int found = 0;
    for (int i = 0; i < 4; i++) {
        found += EnumerateSessions() ? 1 : 0;
        PlatformSleep(100);
    }
    CloseSession();
    EXPECT_GE(found, 3);
    EXPECT_EQ(Finish(flood, nullptr), 0);
    EXPECT_EQ(Finish(host, nullptr), 0);
}
