// The appliers on the demo scenario: an action repeated from its message gives the state the acting
// machine reached, and every hostile message is refused with the world unchanged.
#include "engine/Modes.h"
#include "engine/TextEntry.h"
#include "engine/Toolkit.h"
#include "multiplayer/Appliers.h"
#include "engine/TurnClock.h"
#include "multiplayer/PlayerTable.h"
#include "world/EndAction.h"
#include "world/ScenarioVictory.h"
#include "multiplayer/Senders.h"
#include "engine/Toolkit.h"
#include "multiplayer/StateHash.h"
#include "platform/Diag.h"
#include "world/Spotting.h"
#include "screens/Chat.h"
#include "screens/MapScreen.h"
#include "tests/HeadlessGame.h"
#include "tests/multiplayer/MemoryNet.h"
#include "world/CombatAttack.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Place.h"
#include "world/Purchase.h"
#include "world/Random.h"
#include "world/SaveGame.h"
#include "world/Scenario.h"
#include "world/Supply.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

static MemoryNet gMem;

class AppliersTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(StartHeadlessGame()); }
    void SetUp() override {
        ArmWatchdog(true);
        char path[PATH_SIZE];
        ASSERT_TRUE(MakeScenarioPath("demo.scn", path));
        ClearPlayerTable();
        gTurn = 1;
        ASSERT_TRUE(LoadScenarioFile(path, false, true));
        for (PlayerSlot& s : gPlayerTable)
            s.computer = 0;
        gMem.Start(3); // machine 0 plays slot 0 and hosts, 1 watches, 2 is the hostile one
        StartFirstRound(true, true);
        gCurrentPlayer = 0;
        gSelectedUnit = -1;
        gGameMode = GAME_MODE_MAP;
        RebuildUnitGrid();
        mine = FirstUnit(0, UNIT_ON_MAP);
        theirs = FirstUnit(1, UNIT_ON_MAP);
        ASSERT_GE(mine, 0);
        ASSERT_GE(theirs, 0);
    }
    void TearDown() override {
        gMultiPlayerActive = false;
        gMem.Use(0);
        DisarmWatchdog();
    }
    static int FirstUnit(int player, int status) {
        for (int i = 0; i < UNITS_PER_PLAYER; i++)
            if (gUnitTable[player][i].status == status)
                return i;
        return -1;
    }
    // Frame from machine `from` evaluated on machine 1.
    static void FeedOnWatcher(int from, const std::vector<uint8_t>& f) {
        gMem.Use(1);
        EvaluateGameMessage(f.data(), int(f.size()), MemoryNet::IdOf(from), gNet->myPlayerId);
        gMem.Use(0);
    }
    int mine = -1, theirs = -1;
};

static std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
    std::vector<uint8_t> out;
    for (int b : v)
        out.push_back(uint8_t(b));
    return out;
}
static void Put16(std::vector<uint8_t>& v, int x) {
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
static void Put32(std::vector<uint8_t>& v, int x) {
    Put16(v, x & 0xFFFF);
    Put16(v, (x >> 16) & 0xFFFF);
}
static std::vector<uint8_t> UnitRef(int player, int unit) {
    return Encoded(EncodeUnitRef, UnitRefMsg{uint8_t(player), int16_t(unit)});
}
static std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
static std::vector<uint8_t> Move(int player, int unit, int col, int row) {
    return Encoded(EncodeMoveUnit, MoveUnitMsg{int16_t(player), int16_t(unit), int16_t(col), int16_t(row)});
}

// The action is taken on machine 0 and its message captured; the world goes back to where it was
// and machine 1 repeats the message: both must reach the same state.
static void ExpectRepeatsTheSame(const std::function<void()>& action, int wantType) {
    std::vector<uint8_t> image(4 << 20);
    size_t size = WriteSaveGame(image.data(), image.size(), false, false);
    ASSERT_GT(size, 0u);
    int16_t player = gCurrentPlayer, selected = gSelectedUnit;
    // The load below works the spotting out afresh and gives the map one column and row less than the
    // scenario's (a fault of the load, left to its owner): the replay starts from the same map and spotting.
    static SpotCell spots[MAP_ROWS][MAP_COLUMNS];
    memcpy(spots, gSpotMap, sizeof spots);
    auto width = gMap.width, height = gMap.height;
    gMem.Use(0);
    gMem.inbox[1].clear();
    action();
    uint64_t acted = ComputeStateHash();
    // The action's own message; a turn end is followed by its state check.
    MemoryFrame f;
    MessageHeader h = {};
    for (const MemoryFrame& sent : gMem.inbox[1])
        if (DecodeMessageHeader(sent.bytes.data(), int(sent.bytes.size()), &h) && h.type == wantType) {
            f = sent;
            break;
        }
    ASSERT_EQ(h.type, wantType);
    ASSERT_TRUE(LoadGame(image.data(), size, false));
    memcpy(gSpotMap, spots, sizeof spots);
    gMap.width = width;
    gMap.height = height;
    gCurrentPlayer = player;
    gSelectedUnit = selected;
    ASSERT_NE(ComputeStateHash(), acted) << "the action changed nothing to compare";
    gMem.Use(1);
    gNet->lastReceived[0] = h.index - 1;
    uint32_t refused = gNet->refused;
    EvaluateGameMessage(f.bytes.data(), int(f.bytes.size()), MemoryNet::IdOf(0), gNet->myPlayerId);
    EXPECT_EQ(gNet->refused, refused);
    EXPECT_EQ(ComputeStateHash(), acted);
    gMem.Use(0);
}

TEST_F(AppliersTest, AnEndOfTurnRepeatsWithTheActorsDice) {
    ExpectRepeatsTheSame([] { EndTurn(false); }, MSG_END_OF_TURN);
}

TEST_F(AppliersTest, APurchaseRepeatsAndChargesTheSame) {
    gPrestige[0] = 5000;
    int equipment = -1;
    for (int e = 1; e < gEquipCount && equipment < 0; e++)
        if (GetEquipRecord(e) && (GetEquipRecord(e)->equipFlags & EQUIP_DEFINED) && GetUnitPrice(e, 0, 0) < 1000)
            equipment = e;
    ASSERT_GT(equipment, 0);
    ExpectRepeatsTheSame([&] { ASSERT_GE(BuyUnit({uint16_t(equipment), 0, 0, 0, 0, 0, 0}), 0); }, MSG_PURCHASE);
}

TEST_F(AppliersTest, ADestroyedUnitIsDestroyedOnTheWatcherToo) {
    int ix = mine;
    ExpectRepeatsTheSame([ix] { DestroyUnit(GetUnitPtr(0, ix), false, false); }, MSG_DESTROY_UNIT);
}

TEST_F(AppliersTest, HostileMessagesAreRefusedWithTheWorldUnchanged) {
    int waiting = FirstUnit(0, UNIT_OFF_MAP);
    int free = FirstUnit(0, UNIT_FREE);
    ASSERT_GE(free, 0);
    std::vector<uint8_t> dice(400, 0);
    struct Case {
        std::string what;
        int from;
        int type;
        std::vector<uint8_t> payload;
    };
    std::vector<Case> cases = {
        {"move: unit 100", 0, MSG_MOVE_UNIT, Move(0, 100, 3, 3)},
        {"move: unit -1", 0, MSG_MOVE_UNIT, Move(0, -1, 3, 3)},
        {"move: player 7", 0, MSG_MOVE_UNIT, Move(7, mine, 3, 3)},
        {"move: another's unit", 0, MSG_MOVE_UNIT, Move(1, theirs, 3, 3)},
        {"move: a free slot", 0, MSG_MOVE_UNIT, Move(0, free, 3, 3)},
        {"move: off the map", 0, MSG_MOVE_UNIT, Move(0, mine, 45, 3)},
        {"move: out of turn", 2, MSG_MOVE_UNIT, Move(0, mine, 3, 3)},
        {"move: a byte short", 0, MSG_MOVE_UNIT, std::vector<uint8_t>(7, 0)},
        {"end of turn: out of turn", 2, MSG_END_OF_TURN, dice},
        {"end of turn: a byte long", 0, MSG_END_OF_TURN, std::vector<uint8_t>(401, 0)},
        {"attack: same side", 0, MSG_ATTACK_UNIT,
         Cat(Cat(Cat(UnitRef(0, mine), UnitRef(0, mine)), dice), Bytes({1, 0, 0, 0}))},
        {"attack: range 100", 0, MSG_ATTACK_UNIT,
         Cat(Cat(Cat(UnitRef(0, mine), UnitRef(1, theirs)), dice), Bytes({100, 0, 0, 0}))},
        {"attack: flag 2", 0, MSG_ATTACK_UNIT,
         Cat(Cat(Cat(UnitRef(0, mine), UnitRef(1, theirs)), dice), Bytes({1, 0, 2, 0}))},
        {"seed: from a client", 2, MSG_SET_SEED, Bytes({1, 2, 3, 4})},
        {"mount: slot 2", 0, MSG_CHANGE_MOUNT, Cat(UnitRef(0, mine), Bytes({2, 1, 0}))},
        {"mount: equipment 0", 0, MSG_CHANGE_MOUNT, Cat(UnitRef(0, mine), Bytes({0, 0, 0}))},
        {"disembark: another's unit", 0, MSG_DISEMBARK, Cat(UnitRef(1, theirs), Bytes({3, 0, 3, 0}))},
        {"embark: another's unit", 0, MSG_EMBARK, UnitRef(1, theirs)},
        {"supply: a free slot", 0, MSG_SUPPLY, UnitRef(0, free)},
        {"purchase: for another player", 0, MSG_PURCHASE, Bytes({1, 0, 1, 0, 0, 0, 0, 0, 0})},
        {"purchase: equipment 0", 0, MSG_PURCHASE, Bytes({0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"purchase: grade 3", 0, MSG_PURCHASE, Bytes({1, 0, 0, 0, 0, 0, 3, 0, 0})},
        {"purchase: attachment 10", 0, MSG_PURCHASE, Bytes({1, 0, 0, 0, 10, 0, 0, 0, 0})},
        {"place: a unit on the map", 0, MSG_PLACE_UNIT, Cat(Bytes({3, 0, 3, 0}), Cat(UnitRef(0, mine), {1}))},
        {"place: off the map", 0, MSG_PLACE_UNIT,
         Cat(Bytes({0, 1, 3, 0}), Cat(UnitRef(0, waiting < 0 ? 0 : waiting), {1}))},
        {"pick up: another's unit", 0, MSG_PICKUP_UNIT, UnitRef(1, theirs)},
        {"replacements: more prestige than there is", 0, MSG_REPLACEMENTS,
         Cat(Bytes({0, 1, 0, 0}), Bytes({uint8_t(mine), 0, 0xFF, 0x7F}))},
        {"replacements: beyond the maximum", 0, MSG_REPLACEMENTS,
         Cat(Bytes({0, 200, 0, 0}), Bytes({uint8_t(mine), 0, 0, 0}))},
        {"destroy: a free slot", 0, MSG_DESTROY_UNIT, Cat(UnitRef(0, free), {0})},
        {"destroy: another's unit", 0, MSG_DESTROY_UNIT, Cat(UnitRef(1, theirs), {0})},
        {"active unit: another's unit", 0, MSG_SET_ACTIVE_UNIT, Cat(UnitRef(1, theirs), {1})},
        {"abort move: an undo record off the map", 0, MSG_ABORT_MOVE,
         Cat(UnitRef(0, mine), [] { std::vector<uint8_t> u(36, 0); u[12] = 200; return u; }())},
        {"set player: slot 4", 0, MSG_SET_PLAYER, Cat(Bytes({4, 2, 9, 0, 0, 0, 1, 0, 0, 0}), std::vector<uint8_t>(30, 65))},
        {"set player: five players", 0, MSG_SET_PLAYER, Cat(Bytes({1, 5, 9, 0, 0, 0, 1, 0, 0, 0}), std::vector<uint8_t>(30, 0))},
        {"all players: from a client", 2, MSG_SET_ALL_PLAYERS, std::vector<uint8_t>(170, 0)},
        {"all players: one id twice", 0, MSG_SET_ALL_PLAYERS,
         [] {
             std::vector<uint8_t> v = {0, 0};
             for (int s = 0; s < 4; s++) {
                 Put32(v, 1);
                 Put32(v, 555);
                 Put32(v, 0);
                 v.resize(v.size() + 30, 0);
             }
             return v;
         }()},
        {"scenario: not in the catalog", 0, MSG_SET_SCENARIO, [] { std::vector<uint8_t> v(30, 0); memcpy(v.data(), "nothere.scn", 11); return v; }()},
        {"sell: above its worth", 0, MSG_SELL_UNIT, Cat(UnitRef(0, mine), Bytes({0xFF, 0x7F}))},
        {"sell: a negative price", 0, MSG_SELL_UNIT, Cat(UnitRef(0, mine), Bytes({0xFF, 0xFF}))},
        {"swap: from a client", 2, MSG_SWAP_PLAYERS, Bytes({0, 1})},
        {"swap: slot 5", 0, MSG_SWAP_PLAYERS, Bytes({0, 5})},
        {"prestige percent: slot 4", 0, MSG_SET_PRESTIGE_MOD, Bytes({4, 100, 0, 0, 0})},
        {"prestige percent: 501", 0, MSG_SET_PRESTIGE_MOD, Bytes({1, 0xF5, 1, 0, 0})},
        {"time limit: 60 minutes", 0, MSG_TIME_LIMIT, Bytes({60, 0})},
        {"air mission: type 0", 0, MSG_AIR_MISSION, std::vector<uint8_t>(412, 0)},
        {"air mission: type 8", 0, MSG_AIR_MISSION, Cat(Bytes({0, 8, 0, 0, 0, 3, 0, 3, 0, 0xFF, 0xFF, 0}), dice)},
        {"air mission: a transport without its cargo", 0, MSG_AIR_MISSION,
         Cat(Bytes({0, 2, 0, 0, 0, 3, 0, 3, 0, 0xFF, 0xFF, 0}), dice)},
        {"air mission: cargo in a free slot", 0, MSG_AIR_MISSION,
         Cat(Bytes({0, 2, 0, 0, 0, 3, 0, 3, 0, uint8_t(free), 0, 0}), dice)},
        {"air mission: for another player", 0, MSG_AIR_MISSION, Cat(Bytes({1, 5, 0, 0, 0, 3, 0, 3, 0, 0xFF, 0xFF, 0}), dice)},
        {"air mission: layer 2", 0, MSG_AIR_MISSION, Cat(Bytes({0, 5, 0, 0, 0, 3, 0, 3, 0, 0xFF, 0xFF, 2}), dice)},
        {"hidden air defence: not the current player", 0, MSG_FIRE_HIDDEN_ADA, Cat(Bytes({1, 0, uint8_t(theirs), 0, 0}), dice)},
        {"trigger: has-dice 2", 0, MSG_TRIGGER, Cat(Bytes({0, 0, uint8_t(mine), 0, 3, 0, 3, 0, 2}), dice)},
        {"trigger: another's unit", 0, MSG_TRIGGER, Cat(Bytes({1, 0, uint8_t(theirs), 0, 3, 0, 3, 0, 0}), dice)},
    };
    for (const char* name : {"../demo.scn", "Scenzr1/demo.scn", "demo.txt", "de\x01mo.scn"}) {
        std::vector<uint8_t> v(224 + strlen(name), 0);
        memcpy(v.data() + 224, name, strlen(name));
        cases.push_back({std::string("start: ") + name, 0, MSG_START, v});
    }
    {
        std::vector<uint8_t> v(224 + 8, 0);
        memcpy(v.data() + 224, "demo.scn", 8);
        cases.push_back({"start: from a client", 2, MSG_START, v});
    }
    int32_t index = 0;
    uint64_t before = ComputeStateHash();
    int32_t percent = gPrestigePercent[1];
    for (const Case& c : cases) {
        gMem.Use(1);
        gNet->lastReceived[c.from] = index;
        uint32_t refused = gNet->refused;
        gMem.Use(0);
        FeedOnWatcher(c.from, Frame(c.type, index + 1, c.payload));
        EXPECT_EQ(gMem.machines[1].refused, refused + 1) << c.what;
        EXPECT_EQ(ComputeStateHash(), before) << c.what;
        EXPECT_EQ(gCurrentPlayer, 0) << c.what;
        EXPECT_EQ(gPrestigePercent[1], percent) << c.what;
        EXPECT_EQ(gTimeLimitMinutes, 0) << c.what;
        EXPECT_EQ(gMem.machines[1].sessionClosed, 0) << c.what;
    }
}

TEST_F(AppliersTest, AChatOfAnotherKindIsAcknowledgedAndIgnored) {
    gChat.count = 0;
    gMem.inbox[2].clear();
    FeedOnWatcher(2, Frame(MSG_CHAT, 1, ChatPayload("seven", 7)));
    EXPECT_EQ(gChat.count, 0);
    EXPECT_EQ(gMem.machines[1].refused, 0u);
    EXPECT_EQ(gMem.inbox[2].size(), 1u); // the receipt
    FeedOnWatcher(2, Frame(MSG_CHAT, 2, ChatPayload("five", 5)));
    ASSERT_EQ(gChat.count, 1);
    EXPECT_EQ(gChat.lines[0][CHAT_TEXT_SIZE], 2); // the sender's slot, whatever the message says
}

TEST_F(AppliersTest, AQuitDuringTheScenarioGivesTheOtherSideTheResult) {
    std::vector<uint8_t> quit = {3, 0, 0, 0, 0}; // names slot 3: the sender's slot 0 is used
    FeedOnWatcher(0, Frame(MSG_PLAYER_QUIT, 1, quit));
    EXPECT_EQ(gForcedResult, 255);
    EXPECT_EQ(gMem.machines[1].sessionClosed, 0); // not a lost connection: the session stays open
    EXPECT_TRUE(gMem.machines[1].transport.send != nullptr);
    // The panel naming the leaver is over the result screen and clear of its lines (230 to 286).
    EXPECT_EQ(gGameMode, GAME_MODE_MESSAGE_PANEL);
    EXPECT_EQ(gLastGameMode, GAME_MODE_SCENARIO_RESULT);
    EXPECT_NE(strstr(gPanelText, GetText(TEXT_GUI, 446)), nullptr);
    EXPECT_GT(gPanelRect.top, 290);
}

TEST_F(AppliersTest, SupplyAndReplacementsRepeatTheSame) {
    Unit* u = GetUnitPtr(0, mine);
    u->ammo = 0;
    int ix = mine;
    ExpectRepeatsTheSame(
        [ix] {
            Unit* v = GetUnitPtr(0, ix);
            SupplyUnit(v, false);
            MessageSupply(0, ix);
        },
        MSG_SUPPLY);
    u = GetUnitPtr(0, mine);
    u->strength = 3;
    gPrestige[0] = 2000;
    ExpectRepeatsTheSame([ix] { TakeReplacements(GetUnitPtr(0, ix), false); }, MSG_REPLACEMENTS);
}

TEST_F(AppliersTest, AnAttackRepeatsWithTheActorsDice) {
    int attacker = -1, defender = -1, range = 0;
    for (int a = 0; a < UNITS_PER_PLAYER && attacker < 0; a++)
        for (int d = 0; d < UNITS_PER_PLAYER && attacker < 0; d++) {
            const Unit& x = gUnitTable[0][a];
            const Unit& y = gUnitTable[1][d];
            if (x.status != UNIT_ON_MAP || y.status != UNIT_ON_MAP || !x.equipment || !y.equipment)
                continue;
            int r = HexDistance(x.col, x.row, y.col, y.row);
            if (r >= 1 && r <= GetFireRange(&x)) {
                attacker = a;
                defender = d;
                range = r;
            }
        }
    if (attacker < 0) {
        // Brought side by side, so the demo's start positions do not matter.
        Unit* a = GetUnitPtr(0, mine);
        Unit* d = GetUnitPtr(1, theirs);
        ASSERT_TRUE(PlaceUnit(a->col, a->row + 1, d, true, false, false));
        RebuildUnitGrid();
        attacker = mine;
        defender = theirs;
        range = 1;
    }
    ExpectRepeatsTheSame(
        [&] {
            Unit* a = GetUnitPtr(0, attacker);
            ASSERT_TRUE(PerformAttack(a, GetUnitPtr(1, defender), range, {.recordDice = true}));
            EndUnitAction(a, false, false);
        },
        MSG_ATTACK_UNIT);
}

static std::vector<std::string> gLogged;

// A state check counts for the machine that really sent it (the header's slot is not trusted), once
// per turn end; the first difference is shown on screen once and every one is logged with its part.
TEST_F(AppliersTest, AStateCheckCountsOnceAndOnlyForTheMachineThatSentIt) {
    ResetStateHashes();
    NoteTurnStateHash();
    char text[CHAT_MESSAGE_TEXT_SIZE];
    FormatStateHash(text, sizeof text);
    gLogged.clear();
    DebugSink keep = gDebugSink;
    gDebugSink = [](const char* line) {
        if (strstr(line, "OUT OF STEP"))
            gLogged.push_back(line);
    };
    FeedOnWatcher(0, Frame(MSG_CHAT, 1, ChatPayload(text, CHAT_KIND_STATE_HASH)));
    EXPECT_EQ(gStateHashMismatches, 0) << "the same state";
    // Machine 2 claims a state whose prestige differs; its header names slot 0.
    std::string wrong = text;
    size_t prestige = wrong.size() - 3 * 9 + 1; // the prestige part, third from the end
    wrong[prestige] = wrong[prestige] == '0' ? '1' : '0';
    FeedOnWatcher(2, Frame(MSG_CHAT, 1, ChatPayload(wrong.c_str(), CHAT_KIND_STATE_HASH)));
    FeedOnWatcher(2, Frame(MSG_CHAT, 2, ChatPayload(wrong.c_str(), CHAT_KIND_STATE_HASH)));
    EXPECT_EQ(gStateHashMismatches, 1) << "once per turn end";
    ASSERT_EQ(gLogged.size(), 1u);
    EXPECT_NE(gLogged[0].find("slot 3"), std::string::npos) << gLogged[0];
    EXPECT_NE(gLogged[0].find("the prestige"), std::string::npos) << gLogged[0];
    ShowStateReport(); // on the map, between actions
    EXPECT_EQ(gGameMode, GAME_MODE_MESSAGE_PANEL);
    EXPECT_NE(strstr(gPanelText, "out of step with player 3 (slot 3)"), nullptr) << gPanelText;
    // Slot 0 spoke for this turn end already: a second claim counts for nothing.
    FeedOnWatcher(0, Frame(MSG_CHAT, 2, ChatPayload(wrong.c_str(), CHAT_KIND_STATE_HASH)));
    EXPECT_EQ(gStateHashMismatches, 1);
    // Its claim for a turn end not reached here waits for it; a malformed one counts for nothing. The
    // difference is logged, the screen says nothing more.
    std::string later = std::to_string(gStateHashTurns + 1) + wrong.substr(wrong.find(' '));
    FeedOnWatcher(0, Frame(MSG_CHAT, 3, ChatPayload(later.c_str(), CHAT_KIND_STATE_HASH)));
    FeedOnWatcher(0, Frame(MSG_CHAT, 4, ChatPayload("2 12 34", CHAT_KIND_STATE_HASH)));
    EXPECT_EQ(gStateHashMismatches, 1);
    gPanelText[0] = 0;
    NoteTurnStateHash();
    EXPECT_EQ(gStateHashMismatches, 2);
    ASSERT_EQ(gLogged.size(), 2u);
    EXPECT_NE(gLogged[1].find("slot 1"), std::string::npos) << gLogged[1];
    gGameMode = GAME_MODE_MAP;
    ShowStateReport();
    EXPECT_EQ(gPanelText[0], 0);
    gDebugSink = keep;
}

// What the view centres on while another machine's actions repeat here.
static std::vector<std::string> gCentred;

TEST_F(AppliersTest, AnothersActionIsCentredWhenThisSideMaySeeTheUnit) {
    WorldHooks keep = gHooks;
    gHooks.centreViewOnObject = [](int object) { gCentred.push_back("object " + std::to_string(object)); };
    gHooks.centreViewOnPair = [](int c1, int r1, int c2, int r2) {
        gCentred.push_back("hexes " + std::to_string(c1) + "," + std::to_string(r1) + " " + std::to_string(c2) + "," +
                           std::to_string(r2));
    };
    Unit* u = GetUnitPtr(0, mine);
    std::string object = "object " + std::to_string(u->mapObject);
    struct Case {
        const char* what;
        int viewSide, fog;
        bool centred;
    } cases[] = {
        {"own side under fog", 0, 1, true},
        {"the other side under fog", 1, 1, false},
        {"the other side without fog", 1, 0, true},
    };
    int32_t index = 0;
    for (const Case& c : cases) {
        gCentred.clear();
        gViewSide = uint8_t(c.viewSide);
        gFogOfWar = uint8_t(c.fog);
        FeedOnWatcher(0, Frame(MSG_SUPPLY, ++index, UnitRef(0, mine)));
        EXPECT_EQ(gCentred, c.centred ? std::vector<std::string>{object} : std::vector<std::string>{}) << c.what;
    }
    // A unit placed from another machine: the view goes to the hex it is placed on.
    gViewSide = 0;
    gFogOfWar = 1;
    int col = u->col, row = u->row;
    ASSERT_TRUE(UnplaceUnit(u, true));
    gCentred.clear();
    PlaceUnitMsg place = {int16_t(col), int16_t(row), 0, int16_t(mine), 0};
    FeedOnWatcher(0, Frame(MSG_PLACE_UNIT, ++index, Encoded(EncodePlaceUnit, place)));
    Unit* placed = GetUnitPtr(0, mine);
    EXPECT_EQ(placed->status, UNIT_ON_MAP);
    ASSERT_FALSE(gCentred.empty());
    std::string hex = std::to_string(col) + "," + std::to_string(row);
    EXPECT_EQ(gCentred.front(), "hexes " + hex + " " + hex);
    EXPECT_EQ(gMem.machines[1].refused, 0u);
    gHooks = keep;
}

// A host's scenario that this machine does not have: it leaves with a lost connection, so the
// others end the game, and says why on the start screen instead of waiting in a game it cannot follow.
TEST_F(AppliersTest, AStartOfAScenarioThisMachineLacksLeavesTheSession) {
    std::vector<uint8_t> start(224);
    ByteWriter w = MakeWriter(start.data(), start.size());
    for (const PlayerSlot& s : gPlayerTable)
        WritePlayerSlot(w, s);
    gMem.Use(1);
    gMultiPlayerActive = true;
    gMem.Use(0);
    gMem.inbox[0].clear();
    uint64_t before = ComputeStateHash();
    const char* name = "nothere.scn";
    FeedOnWatcher(0, Frame(MSG_START, 1, Cat(start, std::vector<uint8_t>(name, name + strlen(name)))));
    EXPECT_EQ(gMem.machines[1].refused, 1u);
    EXPECT_EQ(ComputeStateHash(), before);
    EXPECT_TRUE(gMem.machines[1].transport.send == nullptr);
    bool quitSent = false;
    for (const MemoryFrame& f : gMem.inbox[0]) {
        MessageHeader h;
        if (DecodeMessageHeader(f.bytes.data(), int(f.bytes.size()), &h) && h.type == MSG_PLAYER_QUIT)
            quitSent = f.bytes[MESSAGE_HEADER_SIZE + 1] == 1; // lost connection
    }
    EXPECT_TRUE(quitSent);
    EXPECT_FALSE(gMultiPlayerActive);
}

// The editor saves into the user-scenario folder: a START naming a scenario found only there
// starts it, though the catalog was listed before the file was saved.
TEST_F(AppliersTest, AStartNamingAScenarioOfTheUserFolderStartsIt) {
    namespace fs = std::filesystem;
    fs::path user = fs::temp_directory_path() / ("vordane-user-" + std::to_string(getpid()));
    fs::create_directories(user);
    char keep[PATH_SIZE];
    memcpy(keep, gUserScenarioFolder, PATH_SIZE);
    snprintf(gUserScenarioFolder, PATH_SIZE, "%s/", user.c_str());
    BuildScenarioCatalog(0);
    ASSERT_EQ(FindCatalogScenario("userdemo.scn"), -1);
    for (const char* part : {".scn", "_d.txt", "_m.txt", "_u.txt"})
        fs::copy_file(fs::path(gScenarioFolder) / (std::string("demo") + part),
                      user / (std::string("userdemo") + part));
    std::vector<uint8_t> start(224);
    ByteWriter w = MakeWriter(start.data(), start.size());
    for (const PlayerSlot& s : gPlayerTable)
        WritePlayerSlot(w, s);
    // The watcher is typing a line on the game page when the host starts.
    gGameMode = GAME_MODE_TEXT_ENTRY;
    gLastGameMode = GAME_MODE_MAP;
    gEntryCancelled = 0;
    for (const char* name : {"../userdemo.scn", "userdemo.scn"})
        FeedOnWatcher(
            0, Frame(MSG_START, name[0] == '.' ? 1 : 2, Cat(start, std::vector<uint8_t>(name, name + strlen(name)))));
    EXPECT_EQ(gMem.machines[1].refused, 1u); // the one with a folder in its name
    EXPECT_EQ(std::string(gScenarioTitleBuffer), user.string() + "/userdemo.scn");
    EXPECT_GE(gCurrentPlayer, 0);
    EXPECT_EQ(gEntryCancelled, 1);
    EXPECT_NE(gGameMode, GAME_MODE_TEXT_ENTRY);
    memcpy(gUserScenarioFolder, keep, PATH_SIZE);
    BuildScenarioCatalog(0);
    fs::remove_all(user);
}

// Every type is refused a byte short and a byte long, with the world unchanged; the numbered
// ones are acknowledged all the same, so the sender does not send them again.
TEST_F(AppliersTest, EveryTypeIsRefusedAByteShortOrLongButAcknowledged) {
    uint64_t before = ComputeStateHash();
    int32_t index = 0;
    for (int type = 0; type < MESSAGE_TYPE_COUNT; type++) {
        int size = type == MSG_START ? 224 + 5 : type == MSG_CHAT ? 102 : MessagePayloadSize(type);
        int shortest = size - 1, longest = type == MSG_START ? 224 + 19 + 1 : size + 1;
        for (int n : {shortest, longest}) {
            if (n < 0)
                continue;
            gMem.inbox[0].clear();
            uint32_t refused = gMem.machines[1].refused;
            bool numbered = type != MSG_RECEIPT && type != MSG_RESEND_MESSAGE;
            FeedOnWatcher(0, Frame(type, numbered ? ++index : 0, std::vector<uint8_t>(size_t(n), 0)));
            EXPECT_EQ(gMem.machines[1].refused, refused + 1) << "type " << type << ", " << n << " bytes";
            EXPECT_EQ(gMem.inbox[0].size(), numbered ? 1u : 0u) << "type " << type << ", " << n << " bytes";
            EXPECT_EQ(ComputeStateHash(), before) << "type " << type << ", " << n << " bytes";
        }
    }
}

// A reward repeats with the sender's dice when it carries them, and with live dice when not.
TEST_F(AppliersTest, ATriggerWithoutDiceRollsLiveDice) {
    const Unit* u = GetUnitPtr(0, mine);
    int32_t index = 0;
    for (int hasDice : {1, 0}) {
        TriggerMsg t = {0, int16_t(mine), u->col, u->row, uint8_t(hasDice), {}};
        for (int16_t& d : t.dice)
            d = 4;
        gDiceIndex = 0;
        FeedOnWatcher(0, Frame(MSG_TRIGGER, ++index, Encoded(EncodeTrigger, t)));
        EXPECT_EQ(gMem.machines[1].refused, 0u) << hasDice;
        EXPECT_EQ(gDiceIndex > 0, hasDice == 1) << "a played-back roll moves the record's index";
        EXPECT_EQ(gDicePlayback, 0);
        EXPECT_EQ(gDiceRecording, 0);
    }
}

// Machine 1's player stops sending in its turn: 10 s past the limit the host ends it for all
// and says so. Before the limit nobody takes an end of turn for that player from the host.
TEST_F(AppliersTest, TheHostEndsAStalledPlayersTurnPastTheLimitAndSaysSo) {
    gTimeLimitMinutes = 1;
    gCurrentPlayer = 1;
    gChat.count = 0;
    for (auto& q : gMem.inbox)
        q.clear();
    // Every machine notes when the turn began; here that was a while ago.
    auto began = [](int m, uint32_t agoMs) {
        gMem.Use(m);
        ReceiveGameMessages();
        gNet->turnSince = PlatformTimeMs() - agoMs;
    };
    std::vector<uint8_t> end =
        Frame(MSG_END_OF_TURN, gMem.machines[2].lastReceived[0] + 1, std::vector<uint8_t>(400, 0));
    began(2, 59000);
    uint32_t refused = gNet->refused;
    EvaluateGameMessage(end.data(), int(end.size()), MemoryNet::IdOf(0), gNet->myPlayerId);
    EXPECT_EQ(gNet->refused, refused + 1) << "the limit has not passed";
    EXPECT_EQ(gCurrentPlayer, 1);
    began(0, 60000 + STALLED_TURN_GRACE_MS - 1000);
    ReceiveGameMessages();
    EXPECT_EQ(gCurrentPlayer, 1) << "within the grace";
    EXPECT_TRUE(gMem.inbox[2].empty());
    gNet->turnSince -= 1000;
    ReceiveGameMessages();
    EXPECT_NE(gCurrentPlayer, 1);
    std::vector<int> types;
    for (const MemoryFrame& f : gMem.inbox[2]) {
        MessageHeader h;
        if (DecodeMessageHeader(f.bytes.data(), int(f.bytes.size()), &h))
            types.push_back(h.type);
    }
    ASSERT_FALSE(types.empty());
    EXPECT_EQ(types[0], MSG_CHAT);
    EXPECT_NE(std::find(types.begin(), types.end(), MSG_END_OF_TURN), types.end());
    ASSERT_GE(gChat.count, 1);
    EXPECT_NE(strstr(reinterpret_cast<const char*>(gChat.lines[0]), "player 2"), nullptr);
    // The others take it once their own view of the turn has passed the limit.
    gCurrentPlayer = 1;
    began(2, 61000);
    refused = gNet->refused;
    end = Frame(MSG_END_OF_TURN, gNet->lastReceived[0] + 1, std::vector<uint8_t>(400, 0));
    EvaluateGameMessage(end.data(), int(end.size()), MemoryNet::IdOf(0), gNet->myPlayerId);
    EXPECT_EQ(gNet->refused, refused);
    EXPECT_NE(gCurrentPlayer, 1);
    gMem.Use(0);
    gTimeLimitMinutes = 0;
}
