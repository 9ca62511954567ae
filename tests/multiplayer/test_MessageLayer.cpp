// The message layer between in-memory machines: checksums, receipts, ordering, the caches and the joins.
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Seams.h"
#include "engine/TurnClock.h"
#include "multiplayer/Appliers.h"
#include "multiplayer/GamePage.h"
#include "multiplayer/PlayerTable.h"
#include "multiplayer/Senders.h"
#include "platform/sdl/Clock.h"
#include "screens/Chat.h"
#include "screens/MapScreen.h"
#include "screens/ScenarioChoice.h"
#include "screens/Start.h"
#include "tests/multiplayer/MemoryNet.h"
#include "world/Hooks.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/Turn.h"
#include <gtest/gtest.h>
#include <string>

static MemoryNet gMem;
// A full send cache waits on the virtual clock; the pump sees how long it has waited.
static uint32_t gWaitStart = 0;
static void (*gDuringWait)(uint32_t waitedMs) = nullptr;
static void PumpDuringWait() {
    if (gDuringWait)
        gDuringWait(PlatformTimeMs() - gWaitStart);
    ReceiveGameMessages();
}
static int gExits = 0;
static std::string gExitText;
static void RecordExit(const char* text) {
    gExits++;
    gExitText = text;
}

class MessageLayerTest : public testing::Test {
protected:
    void SetUp() override {
        ResetWorldHooks();
        PlatformUseVirtualClock(true);
        gSeams.receiveDuringWait = PumpDuringWait;
        gDuringWait = nullptr;
        gSeams.leaveOnLostReceipts = RecordExit;
        gExits = 0;
        gChat.count = 0;
        gCurrentPlayer = -1;
        gGameMode = GAME_MODE_MAP;
    }
    void TearDown() override {
        gMultiPlayerActive = false;
        gMem.Use(0);
        gSeams.receiveDuringWait = ReceiveGameMessages;
        gSeams.leaveOnLostReceipts = nullptr;
        PlatformUseVirtualClock(false);
    }
    static void FillSendCache() {
        for (int i = 0; i < MESSAGE_CACHE_SIZE; i++)
            MessageChat("unanswered", CHAT_KIND_MAP);
        ASSERT_EQ(UsedSendCacheEntries(), MESSAGE_CACHE_SIZE);
        gWaitStart = PlatformTimeMs();
    }
    static std::string ChatLine(int i) { return reinterpret_cast<const char*>(gChat.lines[i]); }
    // Frame from machine `from`'s id evaluated on the current machine.
    static void Feed(int from, const std::vector<uint8_t>& f) {
        EvaluateGameMessage(f.data(), int(f.size()), MemoryNet::IdOf(from), gNet->myPlayerId);
    }
};

TEST_F(MessageLayerTest, AMessageToAllIsAppliedOnEveryMachineAndFreedByTheReceipts) {
    gMem.Start(3);
    MessageChat("hello", CHAT_KIND_MAP);
    EXPECT_EQ(UsedSendCacheEntries(), 1);
    EXPECT_EQ(gNet->lastMessageIndex, 1);
    // The first receipt alone does not free it: both other machines must answer.
    gMem.Use(1);
    ReceiveGameMessages();
    gMem.Use(0);
    ReceiveGameMessages();
    EXPECT_EQ(UsedSendCacheEntries(), 1);
    gMem.Deliver();
    EXPECT_EQ(UsedSendCacheEntries(), 0);
    EXPECT_EQ(gChat.count, 2); // machines 1 and 2 share this process's chat table
    EXPECT_EQ(ChatLine(0), "hello");
    EXPECT_EQ(gMem.machines[1].lastReceived[0], 1);
    EXPECT_EQ(gMem.machines[2].lastReceived[0], 1);
}

TEST_F(MessageLayerTest, AChangedPayloadByteIsNeitherAppliedNorAcknowledged) {
    gMem.Start(2);
    gMem.Use(1);
    std::vector<uint8_t> f = Frame(MSG_CHAT, 1, ChatPayload("x", 5));
    f[MESSAGE_HEADER_SIZE] ^= 0x20;
    Feed(0, f);
    EXPECT_EQ(gChat.count, 0);
    EXPECT_TRUE(gMem.inbox[0].empty());
    EXPECT_EQ(gNet->lastReceived[0], 0);
}

TEST_F(MessageLayerTest, EarlyMessagesWaitForTheGapAndEachIsAppliedOnceInOrder) {
    gMem.Start(2);
    gMem.Use(1);
    gNet->lastReceived[0] = 4;
    Feed(0, Frame(MSG_CHAT, 5, ChatPayload("five", 5)));
    Feed(0, Frame(MSG_CHAT, 7, ChatPayload("seven", 5)));
    ASSERT_EQ(gChat.count, 1);
    // 7 was acknowledged and 6 asked for.
    ASSERT_EQ(gMem.inbox[0].size(), 3u);
    MessageHeader h;
    const std::vector<uint8_t>& resend = gMem.inbox[0][1].bytes;
    ASSERT_TRUE(DecodeMessageHeader(resend.data(), int(resend.size()), &h));
    EXPECT_EQ(h.type, MSG_RESEND_MESSAGE);
    EXPECT_EQ(resend[MESSAGE_HEADER_SIZE], 6);
    Feed(0, Frame(MSG_CHAT, 6, ChatPayload("six", 5)));
    ASSERT_EQ(gChat.count, 3);
    EXPECT_EQ(ChatLine(1), "six");
    EXPECT_EQ(ChatLine(2), "seven");
    EXPECT_EQ(gNet->lastReceived[0], 7);
    size_t frames = gMem.inbox[0].size();
    Feed(0, Frame(MSG_CHAT, 5, ChatPayload("five again", 5)));
    EXPECT_EQ(gChat.count, 3);
    // Not applied again, but acknowledged again: its first receipt may be what was lost.
    ASSERT_EQ(gMem.inbox[0].size(), frames + 1);
    const std::vector<uint8_t>& receipt = gMem.inbox[0].back().bytes;
    ASSERT_TRUE(DecodeMessageHeader(receipt.data(), int(receipt.size()), &h));
    EXPECT_EQ(h.type, MSG_RECEIPT);
    EXPECT_EQ(receipt[MESSAGE_HEADER_SIZE + 1], 5);
}

// The copy goes to every machine, as the hub forwards nothing that changes the game to one
// player only; a machine that has the message already drops it.
TEST_F(MessageLayerTest, AResendRequestIsAnsweredFromTheSendCacheToEveryMachineAndAppliedOnce) {
    gMem.Start(3);
    MessageChat("kept", CHAT_KIND_MAP);
    gMem.inbox[1].clear(); // lost on the way to machine 1
    gMem.Use(2);
    ReceiveGameMessages();
    ASSERT_EQ(gChat.count, 1);
    gMem.Use(1);
    MessageResend(1, MemoryNet::IdOf(0));
    gMem.Use(0);
    ReceiveGameMessages();
    EXPECT_EQ(gMem.inbox[1].size(), 1u);
    EXPECT_EQ(gMem.inbox[2].size(), 1u);
    gMem.Deliver();
    EXPECT_EQ(gChat.count, 2); // once on machine 2, once on machine 1
    EXPECT_EQ(UsedSendCacheEntries(), 0);
}

// The last message before a pause has no later one to show that it was lost: without its
// receipts it is sent again after a while of the network's time, until they come. The game's
// clock (a test's virtual one) does not count: it may run far ahead of any answer.
TEST_F(MessageLayerTest, AMessageWhoseReceiptDoesNotComeIsSentAgainWithoutALaterMessage) {
    gMem.Start(2);
    MessageChat("end of my turn", CHAT_KIND_MAP);
    gMem.inbox[1].clear();
    ReceiveGameMessages();
    EXPECT_TRUE(gMem.inbox[1].empty()) << "not at once";
    PlatformAdvanceClock(100 * RESEND_AFTER_MS);
    ReceiveGameMessages();
    EXPECT_TRUE(gMem.inbox[1].empty()) << "not on the game's clock";
    gMem.networkMs += RESEND_AFTER_MS;
    ReceiveGameMessages();
    ASSERT_EQ(gMem.inbox[1].size(), 1u);
    gMem.inbox[1].clear(); // lost again
    gMem.networkMs += RESEND_AFTER_MS;
    ReceiveGameMessages();
    gMem.Deliver();
    EXPECT_EQ(gChat.count, 1);
    EXPECT_EQ(ChatLine(0), "end of my turn");
    EXPECT_EQ(UsedSendCacheEntries(), 0);
    gMem.networkMs += RESEND_AFTER_MS;
    ReceiveGameMessages();
    EXPECT_TRUE(gMem.inbox[1].empty()) << "nothing once the receipt came";
}

TEST_F(MessageLayerTest, ReceiptsCountOnlyForTheSlotOfTheirSender) {
    gMem.Start(3);
    MessageChat("wait", CHAT_KIND_MAP);
    std::vector<uint8_t> receipt = {2, 1, 0, 0, 0}; // names slot 2, index 1
    Feed(1, Frame(MSG_RECEIPT, 0, receipt));
    EXPECT_EQ(UsedSendCacheEntries(), 1); // counted for slot 1, not 2
    receipt[0] = 9;
    Feed(2, Frame(MSG_RECEIPT, 0, receipt));
    EXPECT_EQ(UsedSendCacheEntries(), 0);
    std::vector<uint8_t> stranger = {0, 1, 0, 0, 0};
    uint32_t before = gNet->refused;
    EvaluateGameMessage(Frame(MSG_RECEIPT, 0, stranger).data(), 18, 999, gNet->myPlayerId);
    EXPECT_EQ(gNet->refused, before + 1);
}

TEST_F(MessageLayerTest, AFullSendCacheWaitsUntilAReceiptFreesAnEntry) {
    gMem.Start(2);
    FillSendCache();
    gDuringWait = [](uint32_t waited) {
        if (waited >= 2 * SEND_CACHE_WAIT_MS) { // machine 1 acknowledges everything in the third wait
            gMem.Use(1);
            ReceiveGameMessages();
            gMem.Use(0);
        }
    };
    MessageChat("twenty-first", CHAT_KIND_MAP);
    uint32_t waited = PlatformTimeMs() - gWaitStart;
    EXPECT_GE(waited, 2 * SEND_CACHE_WAIT_MS);
    EXPECT_LT(waited, 3 * SEND_CACHE_WAIT_MS); // taken as soon as an entry is free
    EXPECT_EQ(gNet->lastMessageIndex, 21);
    EXPECT_EQ(UsedSendCacheEntries(), 1);
    EXPECT_EQ(gExits, 0);
}

TEST_F(MessageLayerTest, ASessionThatClosesDuringTheWaitDropsTheMessageAtOnce) {
    gMem.Start(2);
    FillSendCache();
    gMem.System(0, NET_SYS_DESTROY_PLAYER, MemoryNet::IdOf(1), "");
    int sent = gMem.sent[0];
    MessageChat("never", CHAT_KIND_MAP);
    EXPECT_LT(PlatformTimeMs() - gWaitStart, SEND_CACHE_WAIT_MS);
    EXPECT_EQ(gMem.sent[0], sent);
    EXPECT_EQ(gNet->sessionClosed, 1);
    MessageChat("after the close", CHAT_KIND_MAP);
    EXPECT_EQ(gMem.sent[0], sent);
    EXPECT_EQ(gExits, 0);
}

// 100 waits of 2 s: a receipt in the last one still saves the message; none at all leaves the
// session, says why and ends the program.
TEST_F(MessageLayerTest, AfterAHundredUnansweredWaitsTheSessionIsLeftAndTheProgramEnds) {
    for (bool answerInLastWait : {true, false}) {
        SCOPED_TRACE(answerInLastWait ? "answered in the last wait" : "never answered");
        gMem.Start(2);
        gExits = 0;
        FillSendCache();
        void (*answerLate)(uint32_t) = [](uint32_t waited) {
            if (waited >= (SEND_CACHE_WAITS - 1) * SEND_CACHE_WAIT_MS) {
                gMem.Use(1);
                ReceiveGameMessages();
                gMem.Use(0);
            }
        };
        gDuringWait = answerInLastWait ? answerLate : nullptr;
        // The waiting messages are sent again meanwhile; what counts is the new one.
        auto straws = [] {
            int n = 0;
            for (const MemoryFrame& f : gMem.inbox[1])
                n += f.bytes.size() > size_t(MESSAGE_HEADER_SIZE) &&
                     strcmp(reinterpret_cast<const char*>(f.bytes.data()) + MESSAGE_HEADER_SIZE, "the last straw") == 0;
            return n;
        };
        testing::internal::CaptureStderr();
        MessageChat("the last straw", CHAT_KIND_MAP);
        std::string said = testing::internal::GetCapturedStderr();
        uint32_t waited = PlatformTimeMs() - gWaitStart;
        EXPECT_GE(waited, (SEND_CACHE_WAITS - 1) * SEND_CACHE_WAIT_MS);
        EXPECT_LT(waited, SEND_CACHE_WAITS * SEND_CACHE_WAIT_MS + SEND_CACHE_POLL_MS);
        if (answerInLastWait) {
            EXPECT_EQ(gExits, 0);
            EXPECT_EQ(straws(), 1);
            EXPECT_TRUE(NetReady());
            continue;
        }
        EXPECT_EQ(gExits, 1);
        EXPECT_EQ(gExitText, "We Can Not Get a Receipt \n");
        EXPECT_NE(said.find("no receipt came"), std::string::npos) << said;
        EXPECT_EQ(straws(), 0);
        EXPECT_EQ(gNet->sessionClosed, 1);
        EXPECT_FALSE(NetReady());
    }
}

TEST_F(MessageLayerTest, FramesWithImpossibleSizesTypesOrIndexesAreRefusedCheaply) {
    gMem.Start(2);
    gMem.Use(1);
    std::vector<uint8_t> good = Frame(MSG_CHAT, 1, ChatPayload("ok", 5));
    struct Case {
        const char* what;
        std::vector<uint8_t> frame;
    } cases[] = {
        {"short", std::vector<uint8_t>(good.begin(), good.begin() + 12)},
        {"payload size beyond the frame",
         [&] {
             auto f = good;
             f[2] = 0xFF;
             f[3] = 0x7F;
             return f;
         }()},
        {"negative payload size",
         [&] {
             auto f = good;
             f[3] = 0x80;
             return f;
         }()},
        {"negative type", Frame(-3, 1, ChatPayload("x", 5))},
        {"huge index", Frame(MSG_CHAT, INT32_MAX, ChatPayload("x", 5))},
        {"oversized", std::vector<uint8_t>(MAX_MESSAGE_SIZE + 1, 0)},
    };
    for (const Case& c : cases) {
        uint32_t before = gNet->refused;
        Feed(0, c.frame);
        EXPECT_EQ(gNet->refused, before + 1) << c.what;
        EXPECT_EQ(gChat.count, 0) << c.what;
        EXPECT_EQ(gNet->lastReceived[0], 0) << c.what;
    }
    EXPECT_TRUE(gMem.inbox[0].empty());
}

TEST_F(MessageLayerTest, ATypeBeyondTheTableIsAcknowledgedButNotApplied) {
    gMem.Start(2);
    gMem.Use(1);
    Feed(0, Frame(40, 1, {1, 2, 3}));
    EXPECT_EQ(gNet->lastReceived[0], 1);
    EXPECT_EQ(gMem.inbox[0].size(), 1u);
}

TEST_F(MessageLayerTest, JoiningPlayersGetTheTableTheirSlotsAndTheIndexes) {
    // The host alone in a four-slot session; three machines join one after another.
    gMem.Start(4);
    for (int m = 0; m < 4; m++) {
        NetMachine& x = gMem.machines[m];
        memset(x.players, 0, sizeof x.players);
        x.mySlot = -1;
        gMem.joined[m] = m == 0;
    }
    gMem.machines[0].mySlot = 0;
    gMem.Use(0);
    gMySlot = 0;
    SetMultiPlayerEntry(0, MemoryNet::IdOf(0), "host", 0, true);
    gPrestigePercent[0] = 150;
    MessageChat("before anyone came", CHAT_KIND_SETUP);
    for (int m = 1; m < 4; m++) {
        gMem.joined[m] = true;
        gMem.System(0, NET_SYS_CREATE_PLAYER, MemoryNet::IdOf(m), ("joiner " + std::to_string(m)).c_str());
        gMem.Deliver();
        EXPECT_EQ(gMem.machines[m].mySlot, m);
        EXPECT_EQ(AllPlayerSlotsFilled(), m == 3);
    }
    gMem.Use(3);
    EXPECT_EQ(gNet->numPlayers, 4);
    EXPECT_STREQ(gNet->players[2].name, "joiner 2");
    EXPECT_EQ(gPrestigePercent[0], 150);
    // Everybody now talks in order with everybody.
    gChat.count = 0;
    for (int m = 0; m < 4; m++) {
        gMem.Use(m);
        MessageChat("all here", CHAT_KIND_MAP);
    }
    gMem.Deliver();
    EXPECT_EQ(gChat.count, 12);
    for (int m = 0; m < 4; m++) {
        gMem.Use(m);
        EXPECT_EQ(UsedSendCacheEntries(), 0) << m;
        EXPECT_EQ(gNet->refused, 0u) << m;
    }
}

TEST_F(MessageLayerTest, OnlyTheHostMaySendSetUpMessagesAndStrangersAreRefused) {
    gMem.Start(3);
    gMem.Use(1);
    gPrestigePercent[2] = 100;
    std::vector<uint8_t> mod = {2, 0xF4, 0x01, 0, 0}; // slot 2: 500 percent
    Feed(2, Frame(MSG_SET_PRESTIGE_MOD, 1, mod));
    EXPECT_EQ(gPrestigePercent[2], 100);
    Feed(0, Frame(MSG_SET_PRESTIGE_MOD, 1, mod));
    EXPECT_EQ(gPrestigePercent[2], 500);
    uint32_t before = gNet->refused;
    EvaluateGameMessage(Frame(MSG_CHAT, 1, ChatPayload("who?", 5)).data(), 115, 4242, gNet->myPlayerId);
    EXPECT_EQ(gNet->refused, before + 1);
    EXPECT_EQ(gChat.count, 0);
}

TEST_F(MessageLayerTest, APlayerLeavingOrALostSessionEndsTheGameWithItsMessage) {
    gMem.Start(3);
    gMem.Use(2);
    gMem.System(2, NET_SYS_DESTROY_PLAYER, MemoryNet::IdOf(1), "");
    ReceiveGameMessages();
    EXPECT_EQ(gLastGameMode, GAME_MODE_START_SCREEN); // under the message panel naming the slot
    EXPECT_EQ(gNet->sessionClosed, 1);
    EXPECT_FALSE(NetReady());
    gGameMode = GAME_MODE_MAP;
    gMem.Use(1);
    gMem.System(1, NET_SYS_SESSION_LOST, 0, "");
    ReceiveGameMessages();
    EXPECT_TRUE(gGameMode == GAME_MODE_START_SCREEN || gLastGameMode == GAME_MODE_START_SCREEN) << gGameMode;
    EXPECT_FALSE(NetReady());
}

// The host answers a joiner with the table, every used slot's prestige percent and, once a
// scenario is chosen, that scenario and the time limit.
TEST_F(MessageLayerTest, AJoinerIsToldTheTableThePercentsAndTheChosenScenario) {
    gMem.Start(3);
    for (int m = 0; m < 3; m++) {
        memset(&gMem.machines[m].players[2], 0, sizeof(MultiPlayerEntry));
        gMem.joined[m] = m < 2;
    }
    gMem.machines[2].mySlot = -1;
    char file[] = "/somewhere/Scenzr1/demo.scn";
    int16_t rows = gNumCatalogScenarios;
    ScenarioCatalogEntry keep = gScenarioCatalog[0];
    gScenarioCatalog[0].fileName = file;
    gNumCatalogScenarios = 1;
    gScenarioChoice.selection = 0;
    gTimeLimitMinutes = 7;
    gMem.joined[2] = true;
    gMem.System(0, NET_SYS_CREATE_PLAYER, MemoryNet::IdOf(2), "late");
    gMem.Use(0);
    ReceiveGameMessages();
    std::vector<int> types;
    for (const MemoryFrame& f : gMem.inbox[2]) {
        MessageHeader h;
        if (DecodeMessageHeader(f.bytes.data(), int(f.bytes.size()), &h))
            types.push_back(h.type);
    }
    EXPECT_EQ(types, (std::vector<int>{MSG_SET_ALL_PLAYERS, MSG_SET_PRESTIGE_MOD, MSG_SET_PRESTIGE_MOD,
                                       MSG_SET_PRESTIGE_MOD, MSG_SET_SCENARIO, MSG_TIME_LIMIT}));
    gMem.Deliver();
    EXPECT_EQ(gMem.machines[2].mySlot, 2);
    EXPECT_EQ(gMem.machines[2].refused, 0u);
    EXPECT_TRUE(AllPlayerSlotsFilled());
    gScenarioCatalog[0] = keep;
    gNumCatalogScenarios = rows;
    gScenarioChoice.selection = -1;
    gTimeLimitMinutes = 0;
}

// Before the game a player who joins and leaves only frees the slot: the host stays in the
// session, waits for none of the leaver's receipts and tells the others; during the game
// a player's leaving still ends it (above).
TEST_F(MessageLayerTest, APlayerWhoLeavesBeforeTheGameFreesTheSlotAndClosesNothing) {
    gMem.Start(3);
    gGameMode = GAME_MODE_MULTIPLAYER_SETUP;
    AddMessageLogLine("I am the host", 2);
    MessageChat("welcome", CHAT_KIND_SETUP);
    gMem.inbox[2].clear();
    gMem.joined[2] = false; // gone
    gMem.System(0, NET_SYS_DESTROY_PLAYER, MemoryNet::IdOf(2), "");
    gMem.Deliver();
    EXPECT_EQ(gGameMode, GAME_MODE_MULTIPLAYER_SETUP);
    EXPECT_TRUE(NetReady());
    EXPECT_EQ(gNet->sessionClosed, 0);
    EXPECT_EQ(gNet->players[2].used, 0u);
    EXPECT_EQ(FirstFreeMultiPlayerSlot(), 2);
    EXPECT_EQ(UsedSendCacheEntries(), 0) << "nothing waits for the leaver's receipt";
    EXPECT_EQ(gMem.machines[1].players[2].used, 0u) << "the others are told the table";
    EXPECT_EQ(ChatLine(0), "<player 3> I am the host") << "its lines keep its name, not its slot";
    EXPECT_EQ(gChat.lines[0][CHAT_TEXT_SIZE], 255);
    // A cancel on the game page is a leaving too.
    gMem.Use(1);
    MessagePlayerQuit(true);
    gMem.Use(0);
    ReceiveGameMessages();
    EXPECT_EQ(gGameMode, GAME_MODE_MULTIPLAYER_SETUP);
    EXPECT_TRUE(NetReady());
    EXPECT_EQ(gNet->players[1].used, 0u);
}

// What the network brings is held to what the screens take: one line, the entry's length, the
// font's characters, and a name of its own.
TEST_F(MessageLayerTest, NamesAndChatFromTheNetworkAreHeldToWhatTheScreensAllow) {
    gMem.Start(3);
    gMem.Use(1);
    struct Case {
        const char* sent;
        int kind;
        const char* shown;
    } cases[] = {
        {"hi\nplayer 1: I am the host", CHAT_KIND_MAP, "hiplayer 1: I am the host"},
        {"a\tb\rc\x7f"
         "d",
         CHAT_KIND_MAP, "abcd"},
        {"0123456789012345678901234567890123456789", CHAT_KIND_SETUP, "0123456789012345678901"},
        {"Ren\xC3\xA9"
         "e \xE2\x82\xAC 5 \xE2\x98\x83",
         CHAT_KIND_MAP,
         "Ren\xE9"
         "e \x80 5 ?"},
        {"caf\xE9", CHAT_KIND_MAP, "caf\xE9"},
    };
    int32_t index = 1;
    for (const Case& c : cases) {
        gChat.count = 0;
        Feed(2, Frame(MSG_CHAT, index++, ChatPayload(c.sent, c.kind)));
        ASSERT_EQ(gChat.count, 1) << c.sent;
        EXPECT_EQ(ChatLine(0), c.shown);
    }
    gMem.Use(0);
    for (int m = 0; m < 3; m++) {
        memset(&gMem.machines[m].players[2], 0, sizeof(MultiPlayerEntry));
        snprintf(gMem.machines[m].players[1].name, NET_NAME_SIZE, "Ann");
    }
    gMem.System(0, NET_SYS_CREATE_PLAYER, MemoryNet::IdOf(2), "ann");
    gMem.Deliver();
    EXPECT_STREQ(gNet->players[2].name, "ann 2");
    EXPECT_STREQ(gMem.machines[1].players[2].name, "ann 2");
    memset(&gNet->players[2], 0, sizeof(MultiPlayerEntry));
    gMem.System(0, NET_SYS_CREATE_PLAYER, MemoryNet::IdOf(2), "Abcdefghijklmnopqrst");
    gMem.Deliver();
    EXPECT_STREQ(gNet->players[2].name, "Abcdefghijkl");
}
