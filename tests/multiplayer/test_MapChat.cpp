// The map screen's chat in a network game, typed through the message queue: a line half typed when the
// turn ends under it is neither sent nor lost, and the entry goes on with it when the window reopens.
#include "engine/Modes.h"
#include "engine/TextEntry.h"
#include "multiplayer/MessageCodec.h"
#include "multiplayer/Senders.h"
#include "screens/Chat.h"
#include "screens/MapScreen.h"
#include "tests/HeadlessGame.h"
#include "tests/multiplayer/MemoryNet.h"
#include "world/Scenario.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <functional>
#include <string>
#include <vector>

namespace {
MemoryNet gHub;                // machine 0 is the other machine, machine 1 this one
std::function<void()> gOnIdle; // the test's script, run wherever a loop of the game idles

void IdleStep() {
    WatchModalLoopTicking();
    if (gOnIdle)
        gOnIdle();
}

// The frames of a type that this machine sent to the other one.
std::vector<MemoryFrame> Sent(int type) {
    std::vector<MemoryFrame> out;
    for (const MemoryFrame& f : gHub.inbox[0]) {
        MessageHeader h = {};
        if (DecodeMessageHeader(f.bytes.data(), int(f.bytes.size()), &h) && h.type == type)
            out.push_back(f);
    }
    return out;
}

std::vector<std::string> SentChatLines() {
    std::vector<std::string> out;
    for (const MemoryFrame& f : Sent(MSG_CHAT)) {
        ChatMsg c = {};
        if (DecodeChat(f.bytes.data() + MESSAGE_HEADER_SIZE, int(f.bytes.size()) - MESSAGE_HEADER_SIZE, &c) &&
            c.kind == CHAT_KIND_MAP)
            out.push_back(std::string(c.text, strnlen(c.text, sizeof c.text)));
    }
    return out;
}

// The chat lines, each with its sender's slot.
std::vector<std::string> ChatLog() {
    std::vector<std::string> out;
    for (int i = 0; i < gChat.count; i++)
        out.push_back(reinterpret_cast<const char*>(gChat.lines[i]) + std::string("/") +
                      std::to_string(gChat.lines[i][CHAT_TEXT_SIZE]));
    return out;
}

// What the chat entry showed when it came back.
struct Resumed {
    bool seen = false;
    std::string text;
    int caret = -1;
};

// Once the entry runs again with the window open: notes it, finishes the line with "lo" and Enter, and
// ends chatting with a click on the chat button, which closes the window.
bool FinishLineWhenResumed(Resumed* r) {
    if (gGameMode != GAME_MODE_TEXT_ENTRY || !gChatWindowOpen)
        return false;
    *r = {true, gEntryBuffer, gEntryCaret};
    Type("lo");
    Key(VK_RETURN);
    PostHotspotClick(MAIN_BUTTON_CHAT);
    return true;
}

class MapChatTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartHeadlessGame()); }
    void SetUp() override {
        ArmWatchdog(true);
        gSeams.serveClockRequests = IdleStep;
        gAppActive = 1;
        NewGame();
    }
    // The demo scenario in its first turn, slot 0's, on this machine's map screen.
    static void NewGame() {
        PlatformResetMessages();
        char path[PATH_SIZE];
        ASSERT_TRUE(MakeScenarioPath("demo.scn", path));
        ClearPlayerTable();
        ASSERT_TRUE(LoadScenarioFile(path, false, true));
        for (PlayerSlot& s : gPlayerTable)
            s.computer = 0;
        gHub.Start(2);
        StartFirstRound(true, true);
        gHub.Use(1);
        gCurrentPlayer = 0;
        gChat = {};
        gChatWindowOpen = 0;
        gTurnTimeUp = 0;
        gGameMode = gLastGameMode = GAME_MODE_MAP_BACKDROP;
        SetGameMode(GAME_MODE_MAP, true);
        Pump();
        ASSERT_EQ(gGameMode, GAME_MODE_MAP);
        gHub.inbox[0].clear();
    }
    void TearDown() override {
        gOnIdle = nullptr;
        if (gChatWindowOpen)
            ToggleChatWindow();
        gTurnTimeUp = 0;
        gMultiPlayerActive = false;
        gHub.Use(0);
        DisarmWatchdog();
    }
    // The chat window opened with its button and "hel" typed; the script goes on from there.
    static void StartTyping() {
        PostHotspotClick(MAIN_BUTTON_CHAT);
        Type("hel");
    }
    static bool TypedHel() { return gGameMode == GAME_MODE_TEXT_ENTRY && gChatWindowOpen && gEntryLength == 3; }
};
} // namespace

// The other machine's end of turn comes in through the receive step of the running entry. This
// machine's turn starts on the map, whose entry reopens the window, or first with a deployment, during
// which no entry may run.
TEST_F(MapChatTest, ALineHalfTypedWhenTheOtherMachineEndsItsTurnComesBackUnsent) {
    for (bool deploy : {false, true}) {
        SCOPED_TRACE(deploy ? "the turn starts with a deployment" : "the turn starts on the map");
        if (deploy) {
            NewGame();
            int waiting = 0;
            for (Unit& u : gUnitTable[1])
                if (u.status == UNIT_OFF_MAP && !waiting++)
                    u.arrivalTurn = 0; // to be placed at the turn's start
            ASSERT_GT(waiting, 0);
        }
        int stage = 0;
        bool closed = false, deployed = false, sentMeanwhile = false;
        Resumed resumed;
        gOnIdle = [&] {
            if (stage == 0 && TypedHel()) {
                gHub.inbox[1].push_back({MemoryNet::IdOf(0), Frame(MSG_END_OF_TURN, gNet->lastReceived[0] + 1,
                                                                   std::vector<uint8_t>(400, 0))});
                stage = 1;
                return;
            }
            if (stage == 0)
                return;
            if (stage == 2)
                return;
            closed |= !gChatWindowOpen;
            sentMeanwhile |= !SentChatLines().empty() || gChat.count > 0;
            if (gGameMode == GAME_MODE_YES_NO) {
                Click(400, 300); // the arrival notice
            } else if (gGameMode == GAME_MODE_DEPLOY && !deployed) {
                EXPECT_FALSE(gChatWindowOpen);
                EXPECT_EQ(gChat.resume, 1);
                Click(775, 540); // its end
                deployed = true;
            } else if (stage == 1 && closed && FinishLineWhenResumed(&resumed)) {
                stage = 2;
            }
        };
        StartTyping();
        Pump();
        EXPECT_EQ(gCurrentPlayer, 1) << "the turn came to this machine";
        EXPECT_EQ(deployed, deploy);
        EXPECT_TRUE(closed) << "the turn's end closed the window";
        EXPECT_FALSE(sentMeanwhile) << "the half line was sent or shown before it was finished";
        ASSERT_TRUE(resumed.seen) << "the window did not reopen";
        EXPECT_EQ(resumed.text, "hel");
        EXPECT_EQ(resumed.caret, 3);
        EXPECT_EQ(SentChatLines(), std::vector<std::string>{"hello"});
        EXPECT_EQ(ChatLog(), std::vector<std::string>{"hello/1"});
        EXPECT_EQ(gGameMode, GAME_MODE_MAP);
        EXPECT_FALSE(gChatWindowOpen);
        EXPECT_EQ(gChat.resume, 0);
        gOnIdle = nullptr;
    }
}

// This machine's own time runs out while a line is typed: the turn ends on time, the line is not sent,
// and the next opening of the window goes on with it.
TEST_F(MapChatTest, TheTimeRunningOutWhileTypingEndsTheTurnAndKeepsTheLine) {
    gCurrentPlayer = 1;
    UpdateMainButtons();
    gOnIdle = [] {
        if (TypedHel())
            gTurnTimeUp = 1; // the clock's thread
    };
    StartTyping();
    Pump();
    gOnIdle = nullptr;
    Pump(1); // the main loop's pass that ends the turn
    EXPECT_EQ(Sent(MSG_END_OF_TURN).size(), 1u);
    EXPECT_EQ(gCurrentPlayer, 0);
    EXPECT_TRUE(SentChatLines().empty());
    EXPECT_EQ(gChat.count, 0);
    EXPECT_FALSE(gChatWindowOpen);
    ASSERT_EQ(gGameMode, GAME_MODE_MAP) << "no entry runs on";

    Resumed resumed;
    gOnIdle = [&] {
        if (!resumed.seen)
            FinishLineWhenResumed(&resumed);
    };
    PostHotspotClick(MAIN_BUTTON_CHAT);
    Pump();
    EXPECT_EQ(resumed.text, "hel");
    EXPECT_EQ(resumed.caret, 3);
    EXPECT_EQ(SentChatLines(), std::vector<std::string>{"hello"});
    EXPECT_EQ(ChatLog(), std::vector<std::string>{"hello/1"});
    EXPECT_FALSE(gChatWindowOpen);
}

// The other machine's player leaves while a line is typed: the scenario ends on the result screen
// with the quit's notice over it, and the half line is neither sent nor left running as an entry.
TEST_F(MapChatTest, AQuitOfTheOtherPlayerWhileTypingEndsTheGameWithoutSendingTheLine) {
    bool delivered = false, entryOverResult = false;
    gOnIdle = [&] {
        if (!delivered && TypedHel()) {
            std::vector<uint8_t> quit(SLOT_NUMBER_SIZE, 0); // slot 0, the connection kept
            gHub.inbox[1].push_back({MemoryNet::IdOf(0), Frame(MSG_PLAYER_QUIT, gNet->lastReceived[0] + 1, quit)});
            delivered = true;
        } else if (delivered) {
            entryOverResult |= gGameMode == GAME_MODE_TEXT_ENTRY;
        }
    };
    StartTyping();
    Pump();
    gOnIdle = nullptr;
    ASSERT_TRUE(delivered);
    EXPECT_FALSE(entryOverResult) << "a chat entry ran over the scenario's end";
    EXPECT_EQ(gGameMode, GAME_MODE_MESSAGE_PANEL);
    EXPECT_NE(gGameResult, 255);
    EXPECT_TRUE(SentChatLines().empty());
    EXPECT_EQ(gChat.count, 0);
    EXPECT_FALSE(gChatWindowOpen);
    EXPECT_STREQ(gChat.typed, "hel") << "the line waits for the next opening";
    EXPECT_EQ(gChat.resume, 0) << "the window does not reopen by itself";
}
