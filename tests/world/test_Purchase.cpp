// Purchase rules: buy lists, prices, BuyUnit's charge and message, unit worth and reinforcement.
#include "world/Purchase.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/State.h"
#include "world/Values.h"
#include <gtest/gtest.h>
#include <cstring>
#include <vector>

namespace {

// Follows a purchase from the buy list to the charged unit. Define fills the equipment table with
// small records, the list tests read gBuyList through BuyList, and the purchase tests pass a
// BuyUnitRecord to BuyUnit. Each purchase is then judged by its return value, the player's
// prestige, the unit table and the messages that a hook collects in gSent. In these records the
// base price is ten times the value, so TANK costs 300 and RIFLES 200.
struct Sent {
    int equipment, player, a1, a2, auxiliary, grade;
};
std::vector<Sent> gSent;
void RecordPurchase(int equipment, int player, int a1, int a2, int auxiliary, int grade) {
    gSent.push_back({equipment, player, a1, a2, auxiliary, grade});
}

constexpr uint16_t RIFLES = 5, TANK = 6, BOMBER = 7, UNDEFINED = 8;

// Replaces the whole record, so nothing of an earlier definition is left. The default date, year 5
// and month 6, is the one the list tests ask for, so a record is on sale unless a test gives a
// later date. The value is cut to eight bits and must stay below 256.
void Define(int index, int nation, int cls, int value, int year = 5, int month = 6, uint32_t flags = 0) {
    EquipRecord& e = gEquipTable[index];
    e = EquipRecord{};
    e.equipIndex = uint16_t(index);
    e.nation = uint8_t(nation);
    e.equipClass = uint8_t(cls);
    e.value = uint8_t(value);
    e.startYear = uint8_t(year);
    e.startMonth = uint8_t(month);
    e.equipFlags = EQUIP_DEFINED | flags;
}

// Returns a copy, so a list can still be compared after the next call has refilled gBuyList.
std::vector<int> BuyList() { return std::vector<int>(gBuyList, gBuyList + gBuyCount); }

struct PurchaseTest : ::testing::Test {
    void SetUp() override {
        memset(gUnitTable, 0, sizeof gUnitTable);
        memset(gEquipTable, 0, sizeof gEquipTable);
        memset(gPlayerTable, 0, sizeof gPlayerTable);
        memset(gLeaderTable, 0, sizeof gLeaderTable);
        // Makes every index count as loaded, so tests can define records anywhere in the table.
        gEquipCount = MAX_EQUIP;
        ResetWorldHooks();
        gHooks.sendPurchase = RecordPurchase;
        gSent.clear();
        gEditorActive = false;
        for (int p = 0; p < MAX_PLAYERS; p++) {
            gPlayerTable[p].playing = 1;
            // Players 0 and 2 are on side 0, players 1 and 3 on side 1. Attachment prices depend
            // on this.
            gPlayerTable[p].side = uint8_t(p & 1);
            gPrestige[p] = 1000;
        }
        Define(RIFLES, 3, CLASS_INFANTRY, 20);
        Define(TANK, 3, CLASS_TANK, 30);
        Define(BOMBER, 3, CLASS_TAC_BOMBER, 40);
        // The value is not 0, so a refusal of this record comes from the missing flag and not from
        // a price of nothing.
        gEquipTable[UNDEFINED].value = 10; // a record without EQUIP_DEFINED
    }
    void TearDown() override { ResetWorldHooks(); }

    int UnitsOf(int player) {
        int n = 0;
        for (const Unit& u : gUnitTable[player])
            n += u.status != UNIT_FREE;
        return n;
    }
};

TEST_F(PurchaseTest, PricesFollowGradeFactorAndAttachments) {
    // Grade 1 adds 10 percent and grade 2 adds 30, so 300 becomes 330 or 390. Grades outside 0 to
    // 2 add nothing, and the auxiliary flag does not change the price. An index that is 0,
    // negative or past the table costs 0.
    struct Row {
        int equipment, auxiliary, grade, price;
    } rows[] = {
        {TANK, 0, 0, 300},  {TANK, 0, 1, 330}, {TANK, 0, 2, 390}, {TANK, 1, 2, 390},    {TANK, 0, 3, 300},
        {TANK, 0, -1, 300}, {0, 0, 0, 0},      {-4, 0, 0, 0},     {MAX_EQUIP, 0, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(GetUnitPrice(r.equipment, r.auxiliary, r.grade), r.price) << r.equipment << " grade " << r.grade;
    }
    EXPECT_EQ(ApplyGradeMarkup(1, 25), 27); // integer division
    EXPECT_EQ(ApplyGradeMarkup(2, 25), 32);
    // Each attachment costs 50 on side 0 and 30 on side 1, which gives 100 and 60 for two. An
    // empty slot and the out-of-range ATTACH_COUNT add nothing.
    EXPECT_EQ(GetAttachmentCost(0, ATTACH_CAV, ATTACH_FIST), 100);
    EXPECT_EQ(GetAttachmentCost(1, ATTACH_CAV, ATTACH_FIST), 60);
    EXPECT_EQ(GetAttachmentCost(0, ATTACH_MUNITION, 0), 50);
    EXPECT_EQ(GetAttachmentCost(0, 0, ATTACH_COUNT), 0);
}

TEST_F(PurchaseTest, ListLegalityByDateNationClassAndFlags) {
    // Scenario date: year 5, month 6.
    Define(10, 3, CLASS_INFANTRY, 11, 5, 6);  // enters service this month
    Define(11, 3, CLASS_INFANTRY, 12, 5, 7);  // next month
    // Months are compared only within the same year, so month 12 of year 4 counts as earlier than
    // month 6 of year 5.
    Define(12, 3, CLASS_INFANTRY, 13, 4, 12); // an earlier year, later month
    Define(13, 3, CLASS_INFANTRY, 14, 6, 1);  // next year
    Define(14, 4, CLASS_INFANTRY, 15);        // other nation
    Define(15, 3, CLASS_INFANTRY, 16, 5, 6, EQUIP_NO_BUY);
    Define(16, 3, CLASS_INFANTRY, 17, 5, 6, EQUIP_NO_AI_BUY);
    // A copy of record 10, which is listed, so the cleared flags are the only reason for leaving
    // it out.
    gEquipTable[17] = gEquipTable[10];
    gEquipTable[17].equipFlags = 0; // not defined
    auto listed = [](int index) {
        for (int i = 0; i < gBuyCount; i++)
            if (gBuyList[i] == index)
                return true;
        return false;
    };
    // The two flags work separately: EQUIP_NO_BUY hides a record from a person only,
    // EQUIP_NO_AI_BUY from the computer only. TANK is left out in both cases because of its class.
    struct Row {
        int index;
        bool person, computer;
    } rows[] = {
        {10, true, true},  {11, false, false}, {12, true, true},   {13, false, false},   {14, false, false},
        {15, false, true}, {16, true, false},  {17, false, false}, {TANK, false, false},
    };
    ListNationEquipment(CLASS_INFANTRY, 3, 5, 6, false);
    for (const Row& r : rows) {
        EXPECT_EQ(listed(r.index), r.person) << "person " << r.index;
    }
    ListNationEquipment(CLASS_INFANTRY, 3, 5, 6, true);
    for (const Row& r : rows) {
        EXPECT_EQ(listed(r.index), r.computer) << "computer " << r.index;
    }
    ListNationEquipment(0, 3, 5, 6, false); // class 0: every class
    EXPECT_TRUE(listed(TANK) && listed(BOMBER) && listed(10));
    EXPECT_FALSE(listed(0));
}

TEST_F(PurchaseTest, ListRunsDearestFirstWithTiesInTableOrder) {
    Define(20, 3, CLASS_TANK, 30);
    Define(21, 3, CLASS_TANK, 50);
    Define(22, 3, CLASS_TANK, 10);
    Define(23, 3, CLASS_TANK, 30);
    ListNationEquipment(CLASS_TANK, 3, 5, 6, false);
    // The values run 50, 30, 30, 30, 10. The three records worth 30 keep their index order: TANK
    // is 6, then 20 and 23.
    EXPECT_EQ(BuyList(), (std::vector<int>{21, TANK, 20, 23, 22}));
    // A shorter list after a longer one leaves no stale entries behind.
    ListNationEquipment(CLASS_INFANTRY, 3, 5, 6, false);
    EXPECT_EQ(BuyList(), (std::vector<int>{RIFLES}));
    // The tank list had five entries and this one has one, so the other four must have been set
    // back to 0.
    for (int i = gBuyCount; i < BUY_LIST_SIZE; i++) {
        ASSERT_EQ(gBuyList[i], 0) << i;
    }
}

TEST_F(PurchaseTest, FullTableStaysWithinTheListAndRepeatsExactly) {
    // The factor scatters the values over 0 to 250, which still fits eight bits, so the table is
    // far from sorted. Records 251 apart get equal values.
    for (int i = 1; i < MAX_EQUIP; i++)
        Define(i, 3, CLASS_INFANTRY, (i * 37) % 251, 1, 1);
    ListNationEquipment(0, 3, 5, 6, false);
    // Index 0 is never listed, hence one less than the table size.
    ASSERT_EQ(gBuyCount, MAX_EQUIP - 1);
    std::vector<int> first = BuyList();
    for (size_t i = 1; i < first.size(); i++) {
        ASSERT_GE(gEquipTable[first[i - 1]].value, gEquipTable[first[i]].value) << i;
    }
    // No record here carries EQUIP_NO_BUY, so the side list must match the nation list exactly,
    // ties included.
    ListBuyableEquipment(0, 3, 5, 6, false, true);
    EXPECT_EQ(BuyList(), first);
}

TEST_F(PurchaseTest, SideListsOpenNoBuyOnlyForTheirNations) {
    EXPECT_EQ(FindNationSide(3), 0);
    EXPECT_EQ(FindNationSide(10), 1);
    EXPECT_EQ(FindNationSide(5), 2);
    EXPECT_EQ(FindNationSide(0), 2); // 0 ends a list, it is no nation
    // Records 30 and 31 differ only in their nation. Nation 3 belongs to side 0, so the last
    // argument opens record 30; nation 5 belongs to neither side, so 31 stays hidden.
    Define(30, 3, CLASS_TANK, 5, 5, 6, EQUIP_NO_BUY);
    Define(31, 5, CLASS_TANK, 5, 5, 6, EQUIP_NO_BUY);
    Define(32, 5, CLASS_TANK, 6);
    ListBuyableEquipment(CLASS_TANK, 3, 5, 6, false, true);
    EXPECT_EQ(BuyList(), (std::vector<int>{TANK, 30}));
    ListBuyableEquipment(CLASS_TANK, 3, 5, 6, false, false);
    EXPECT_EQ(BuyList(), (std::vector<int>{TANK}));
    ListBuyableEquipment(CLASS_TANK, 5, 5, 6, false, true); // neither side: as the nation list
    EXPECT_EQ(BuyList(), (std::vector<int>{32}));
}

TEST_F(PurchaseTest, ScreenPurchaseChargesOnceSendsOnceAndMakesACoreUnit) {
    // The fields are equipment, two attachments, player, auxiliary, grade and the from-message
    // flag.
    BuyUnitRecord r{TANK, ATTACH_CAV, ATTACH_FIST, 0, 0, 1, 0};
    int ix = BuyUnit(r);
    ASSERT_GE(ix, 0);
    // The price with grade is 330 and two attachments on side 0 cost 100, so 570 is left.
    EXPECT_EQ(gPrestige[0], 1000 - 330 - 100);
    ASSERT_EQ(gSent.size(), 1u);
    EXPECT_EQ(gSent[0].equipment, TANK);
    EXPECT_EQ(gSent[0].player, 0);
    EXPECT_EQ(gSent[0].a1, ATTACH_CAV);
    EXPECT_EQ(gSent[0].a2, ATTACH_FIST);
    EXPECT_EQ(gSent[0].grade, 1);
    const Unit& u = gUnitTable[0][ix];
    EXPECT_EQ(u.status, UNIT_OFF_MAP);
    EXPECT_EQ(u.baseEquip, TANK);
    EXPECT_EQ(u.transportEquip, 0);
    EXPECT_EQ(u.level, 1);
    EXPECT_EQ(u.startLevel, 1);
    EXPECT_EQ(u.experience, 100);
    EXPECT_EQ(GetUnitGrade(&u), 1);
    EXPECT_FALSE(u.flags & UNIT_AUXILIARY);
    EXPECT_EQ(UnitsOf(0), 1);
    // At full strength a core unit is worth what it cost.
    EXPECT_EQ(GetUnitWorth(&u), 430);
    EXPECT_EQ(SumUnitValues(0, 0), 430);
}

TEST_F(PurchaseTest, ComputerPurchaseIsAuxiliaryAndPricedBySide) {
    BuyUnitRecord r{TANK, ATTACH_CAV, ATTACH_ANTITANK, 1, 1, 2, 0};
    int ix = BuyUnit(r);
    ASSERT_GE(ix, 0);
    // Player 1 is on side 1, so the two attachments cost 60 on top of the 390, and 550 is left.
    EXPECT_EQ(gPrestige[1], 1000 - 390 - 60);
    EXPECT_TRUE(gUnitTable[1][ix].flags & UNIT_AUXILIARY);
    EXPECT_EQ(GetUnitGrade(&gUnitTable[1][ix]), 2);
    // With 0 as second argument the sum skips auxiliaries, and this player has no other unit. With
    // 2 it counts them: 390 + 60.
    EXPECT_EQ(SumUnitValues(1, 0), 0); // core units only
    EXPECT_EQ(SumUnitValues(1, 2), 450);
}

TEST_F(PurchaseTest, MessageAndEditorPurchasesSendNothing) {
    // A purchase that came in as a message is charged like any other but must not be sent on, or
    // machines would keep passing it to each other.
    BuyUnitRecord fromMessage{RIFLES, 0, 0, 2, 0, 0, 1};
    EXPECT_GE(BuyUnit(fromMessage), 0);
    EXPECT_EQ(gPrestige[2], 800);
    gEditorActive = true;
    BuyUnitRecord local{RIFLES, 0, 0, 2, 0, 0, 0};
    EXPECT_GE(BuyUnit(local), 0);
    EXPECT_EQ(gPrestige[2], 600);
    EXPECT_TRUE(gSent.empty());
    // The mission aircraft: a Tac Bomber costs nothing, attachments included, even at 0 prestige.
    gEditorActive = false;
    gPrestige[3] = 0;
    // The 400 that a value of 40 would normally cost must not be asked for, as this player has no
    // prestige at all.
    BuyUnitRecord aircraft{BOMBER, ATTACH_CAV, 0, 3, 1, 0, 1};
    EXPECT_GE(BuyUnit(aircraft), 0);
    EXPECT_EQ(gPrestige[3], 0);
    EXPECT_TRUE(gSent.empty());
}

TEST_F(PurchaseTest, TooLittlePrestigeRefusesAfterSendingAndChangesNothing) {
    // One point short of the price. Exactly 300 is enough, as the second purchase shows by ending
    // at 0.
    gPrestige[0] = 299;
    BuyUnitRecord r{TANK, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(BuyUnit(r), -1);
    EXPECT_EQ(gPrestige[0], 299);
    EXPECT_EQ(UnitsOf(0), 0);
    EXPECT_EQ(gSent.size(), 1u); // every machine makes the same test
    gPrestige[0] = 300;
    EXPECT_GE(BuyUnit(r), 0);
    EXPECT_EQ(gPrestige[0], 0);
}

// The search for a slot has to come before the charge, or the player would pay for a unit that is
// never made.
TEST_F(PurchaseTest, NoFreeSlotRefusesWithoutCharge) {
    for (int i = 0; i < UNITS_PER_PLAYER; i++)
        gUnitTable[0][i].status = UNIT_OFF_MAP;
    BuyUnitRecord r{RIFLES, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(BuyUnit(r), -1);
    EXPECT_EQ(gPrestige[0], 1000);
}

TEST_F(PurchaseTest, BadRecordsAreRefusedBeforeAnythingHappens) {
    // Each row has one bad field: equipment 0, past the table or undefined, a player past 3, a
    // grade above 2, or an attachment number out of range.
    BuyUnitRecord rows[] = {
        {0, 0, 0, 0, 0, 0, 0},         {MAX_EQUIP, 0, 0, 0, 0, 0, 0}, {65535, 0, 0, 0, 0, 0, 0},
        {UNDEFINED, 0, 0, 0, 0, 0, 0}, {RIFLES, 0, 0, 4, 0, 0, 0},    {RIFLES, 0, 0, 65535, 0, 0, 0},
        {RIFLES, 0, 0, 0, 0, 3, 0},    {RIFLES, 0, 0, 0, 0, 600, 0},  {RIFLES, ATTACH_COUNT, 0, 0, 0, 0, 0},
        {RIFLES, 0, 255, 0, 0, 0, 0},
    };
    for (const BuyUnitRecord& r : rows) {
        EXPECT_EQ(BuyUnit(r), -1) << r.equipment << " player " << r.player << " grade " << r.grade;
        // The same record is tried again as a received message, so the checks must not depend on
        // the sending path.
        BuyUnitRecord m = r;
        m.fromMessage = 1;
        EXPECT_EQ(BuyUnit(m), -1);
    }
    EXPECT_TRUE(gSent.empty());
    EXPECT_EQ(gPrestige[0], 1000);
    EXPECT_EQ(UnitsOf(0), 0);
    // A negative grade counts as grade 0.
    BuyUnitRecord negative{RIFLES, 0, 0, 0, 0, -5, 0};
    // The grade is corrected before the price and the send, so the message carries 0 and the
    // charge is 200.
    int ix = BuyUnit(negative);
    ASSERT_GE(ix, 0);
    EXPECT_EQ(gPrestige[0], 800);
    EXPECT_EQ(gUnitTable[0][ix].level, 0);
    EXPECT_EQ(gSent.at(0).grade, 0);
}

TEST_F(PurchaseTest, WorthAndReinforceCostByStrengthGradeAndLeader) {
    Unit u{};
    u.baseEquip = RIFLES;
    u.player = 0;
    u.side = 0;
    // RIFLES cost 200, or 20 for each of the first 10 strength points. Points above 10 count at
    // the reinforcement cost, which is twice that: strength 12 gives 200 + 2 x 40 = 280. Grade
    // raises both figures, so grade 1 gives 220 and 44. With the leader, reinforcement is free and
    // the points above 10 add nothing, so strength 12 is worth 200.
    struct Row {
        int maxStrength;
        uint32_t grade;
        int a1, a2;
        bool leader14;
        int worth, reinforce;
    } rows[] = {
        {12, 0, 0, 0, false, 280, 40},
        {12, 0, ATTACH_CAV, ATTACH_CSU, false, 380, 40},
        {5, 0, 0, 0, false, 100, 40},
        {10, UNIT_GRADE_1, 0, 0, false, 220, 44},
        {10, UNIT_GRADE_2, 0, 0, false, 260, 52},
        {12, 0, 0, 0, true, 200, 0},
        {4, 0, 0, 0, true, 80, 0},
    };
    gLeaderTable[0][0].flags = LEADER_IN_USE;
    gLeaderTable[0][0].randomPower = 14;
    for (const Row& r : rows) {
        u.maxStrength = u.strength = uint8_t(r.maxStrength);
        u.flags = r.grade;
        u.attachment1 = uint8_t(r.a1);
        u.attachment2 = uint8_t(r.a2);
        // The slot number is one higher than the table index: 1 means gLeaderTable[0][0], and 0
        // means no leader.
        u.leaderSlot = r.leader14 ? 1 : 0;
        EXPECT_EQ(GetUnitWorth(&u), r.worth) << r.maxStrength << " leader " << r.leader14;
        EXPECT_EQ(GetReinforceCost(&u), r.reinforce) << r.maxStrength << " leader " << r.leader14;
    }
    // Only the unit's own side changes; its player is still 0. The attachments now cost 30 each,
    // so the price follows the side in the unit record.
    u.side = 1;
    u.flags = 0;
    u.leaderSlot = 0;
    u.maxStrength = 10;
    u.attachment1 = ATTACH_CAV;
    u.attachment2 = ATTACH_FIST;
    EXPECT_EQ(GetUnitWorth(&u), 200 + 60);
    EXPECT_EQ(GetUnitWorth(nullptr), 0);
    EXPECT_EQ(GetReinforceCost(nullptr), 0);
}

} // namespace
