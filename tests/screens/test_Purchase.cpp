// test_Purchase.cpp -- buying, refusing, upgrading and disbanding on the purchase screen, through clicks
#include "ScreenFixture.h"
#include "engine/Toolkit.h"
#include "screens/Army.h"
#include "screens/Deploy.h"
#include "screens/Purchase.h"
#include "screens/UnitDetail.h"
#include "world/Purchase.h"
#include "world/Values.h"

namespace {
constexpr int BUY_X = 582, BUY_Y = 527, DONE_X = 736, DONE_Y = 527, DISBAND_X = 648, DISBAND_Y = 527;
constexpr int YES_X = 510, YES_Y = 300;

void CardPoint(int card, int* x, int* y) {
    *x = 180 + 142 * (card % 2);
    *y = 95 + 86 * (card / 2);
}
void ClickCard(int card) {
    int x, y;
    CardPoint(card, &x, &y);
    ClickAndPump(x, y);
}
void ClickClassButton(int k) { ClickAndPump(55, 165 + 58 * k); }
void ClickUnitRow(int k) { ClickAndPump(690, 95 + 72 * k); }
int WaitingUnits() {
    int n = 0;
    for (const Unit& u : gUnitTable[0])
        n += u.status == UNIT_OFF_MAP && !u.arrivalTurn;
    return n;
}
int UsedSlots() {
    int n = 0;
    for (const Unit& u : gUnitTable[0])
        n += u.status != UNIT_FREE;
    return n;
}
int CardOf(int equipment) {
    for (int c = 0; c < 10 && gPurchase.buyListTop + c < gBuyCount; c++)
        if (gBuyList[gPurchase.buyListTop + c] == equipment)
            return c;
    return -1;
}
int FindEquipment(const char* name) {
    for (int i = 1; i < MAX_EQUIP; i++)
        if ((gEquipTable[i].equipFlags & EQUIP_DEFINED) && strcmp(GetText(TEXT_EQUIP_NAMES, i), name) == 0)
            return i;
    return -1;
}
} // namespace

class PurchaseScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        StartDemoToDeployment();
        ClickHotspot(DEPLOY_PURCHASE);
        ASSERT_EQ(gGameMode, GAME_MODE_PURCHASE);
    }
};

TEST_F(PurchaseScreenTest, BuyingChargesThePriceAndTheDeploymentPanelListsTheNewUnit) {
    int prestige = gPrestige[0], waiting = WaitingUnits();
    ASSERT_GT(prestige, 0) << "the demo starts with prestige to spend";
    ASSERT_GT(gBuyCount, 0);
    // The dearest affordable card, with one attachment.
    int card = -1;
    for (int c = 0; c < 10 && card < 0; c++)
        if (GetUnitPrice(gBuyList[c], 0, 0) + 50 <= prestige)
            card = c;
    ASSERT_GE(card, 0);
    int equip = gBuyList[card];
    ClickCard(card);
    EXPECT_EQ(gPurchase.equipment, equip);
    ClickAndPump(140, 515); // attachment 1, Cav
    EXPECT_EQ(gPanelUnit.attachment1, 1);
    ClickAndPump(BUY_X, BUY_Y);
    int price = GetUnitPrice(equip, 0, 0) + GetAttachmentCost(gPlayerTable[0].side, 1, 0);
    EXPECT_EQ(gPrestige[0], prestige - price);
    EXPECT_EQ(WaitingUnits(), waiting + 1);
    const Unit* bought = nullptr;
    for (int i = 0; i < gPlaceCount; i++)
        if (const Unit* u = GetUnitPtr(0, gPlaceTable[i].unitIx); u && u->baseEquip == equip)
            bought = u;
    ASSERT_NE(bought, nullptr) << "the purchase screen's list shows the new unit";
    EXPECT_EQ(bought->attachment1, 1);
    EXPECT_FALSE(bought->flags & UNIT_AUXILIARY);

    uint8_t zoneRule = gDeployZoneRule;
    ClickAndPump(DONE_X, DONE_Y);
    ASSERT_EQ(gGameMode, GAME_MODE_DEPLOY) << "back to the deployment the screen was opened from";
    EXPECT_EQ(gDeployZoneRule, zoneRule);
    bool listed = false;
    for (int i = 0; i < gPlaceCount; i++)
        listed |= gPlaceTable[i].unitIx == bought->unitIx;
    EXPECT_TRUE(listed);
}

TEST_F(PurchaseScreenTest, PurchasesThatTheRulesForbidAreRefusedAndChangeNothing) {
    // Too little prestige: BUY is greyed, and a key or a stray click on it buys nothing either.
    gPrestige[0] = 10;
    ClickCard(0);
    int slots = UsedSlots();
    EXPECT_FALSE(gHotspotList[33].flags & HOTSPOT_ACTIVE);
    ClickAndPump(BUY_X, BUY_Y);
    gActiveButton = 33;
    gHotspotList[33].onLeftClick();
    EXPECT_EQ(gPrestige[0], 10);
    EXPECT_EQ(UsedSlots(), slots);

    // Not in service at the scenario's date, or not for sale to a person: never on offer.
    ClickClassButton(5);
    int future = FindEquipment("Horizon Prototype Tank"), noBuy = FindEquipment("Relic Parade Tank");
    ASSERT_GT(future, 0);
    ASSERT_GT(noBuy, 0);
    for (int i = 0; i < gBuyCount; i++) {
        EXPECT_NE(gBuyList[i], future);
        EXPECT_NE(gBuyList[i], noBuy);
    }

    // Every unit slot in use: the purchase is refused and nothing is charged.
    gPrestige[0] = 5000;
    for (Unit& u : gUnitTable[0])
        if (u.status == UNIT_FREE)
            u.status = UNIT_OFF_MAP, u.arrivalTurn = 9;
    ClickCard(0);
    ClickAndPump(BUY_X, BUY_Y);
    EXPECT_EQ(gPrestige[0], 5000);
    for (Unit& u : gUnitTable[0])
        if (u.arrivalTurn == 9 && !u.equipment)
            u = Unit{};
}

TEST_F(PurchaseScreenTest, PagingKeepsTheLastPageFullAndEveryCardShowsEquipment) {
    ClickClassButton(5); // tanks: more than one page
    ASSERT_GT(gBuyCount, 10);
    ClickAndPump(397, 460);
    EXPECT_EQ(gPurchase.buyListTop, gBuyCount - 10);
    ClickAndPump(397, 460);
    EXPECT_EQ(gPurchase.buyListTop, gBuyCount - 10);
    ClickAndPump(397, 75);
    EXPECT_EQ(gPurchase.buyListTop, 0);
    // The next nation of the player's list has tanks too, but fewer than a page.
    ClickAndPump(76, 70);
    EXPECT_EQ(gPurchase.nation, gScenarioHeader.players[0].nations[1]);
    ASSERT_GT(gBuyCount, 0);
    EXPECT_LT(gBuyCount, 10);
    for (int i = 0; i < gBuyCount; i++)
        EXPECT_EQ(gEquipTable[gBuyList[i]].nation, gPurchase.nation);
    for (int c = gBuyCount; c < 10; c++)
        EXPECT_FALSE(gHotspotList[23 + c].flags & HOTSPOT_ACTIVE) << "card " << c;
    // A class the nation has none of is greyed; back to the first nation by the previous button.
    EXPECT_FALSE(gHotspotList[6 + 6].flags & HOTSPOT_ACTIVE) << "no helicopter for the second nation";
    ClickAndPump(76, 114);
    EXPECT_EQ(gPurchase.nation, gScenarioHeader.players[0].nations[0]);
}

TEST_F(PurchaseScreenTest, GradesAttachmentsAndTheCostLine) {
    ClickClassButton(5);
    ClickCard(0);
    int equip = gPurchase.equipment;
    ClickAndPump(42, 93); // grade 1
    EXPECT_EQ(gPurchase.grade, 1);
    EXPECT_EQ(gPanelUnit.experience, 100);
    EXPECT_TRUE(gPanelUnit.flags & UNIT_GRADE_1);
    ClickAndPump(42, 123); // grade 2: not for a nation outside side list 1
    EXPECT_EQ(gPurchase.grade, 1);
    // At most two attachments; a third button is greyed.
    ClickAndPump(140, 515);
    ClickAndPump(173, 515);
    EXPECT_EQ(gPanelUnit.attachment1, 1);
    EXPECT_EQ(gPanelUnit.attachment2, 2);
    ClickAndPump(206, 515);
    EXPECT_EQ(gPanelUnit.attachment1, 1);
    EXPECT_EQ(gPanelUnit.attachment2, 2);
    EXPECT_FALSE(gHotspotList[59].flags & HOTSPOT_ACTIVE);
    ClickAndPump(140, 515); // a checked one comes off again
    EXPECT_EQ(gPanelUnit.attachment1, 0);
    int prestige = gPrestige[0];
    gPrestige[0] = 5000;
    ClickAndPump(BUY_X, BUY_Y);
    EXPECT_EQ(5000 - gPrestige[0], GetUnitPrice(equip, 0, 1) + GetAttachmentCost(gPlayerTable[0].side, 0, 2));
    gPrestige[0] = uint16_t(prestige);
}

TEST(PurchaseRules, AttachmentsByClass) {
    for (int code = 1; code <= 9; code++) {
        EXPECT_TRUE(AttachmentAllowed(CLASS_TANK, code)) << code;
        EXPECT_EQ(AttachmentAllowed(CLASS_HELICOPTER, code), code != 2 && code != 3 && code != 4 && code != 7) << code;
        EXPECT_EQ(AttachmentAllowed(CLASS_ARTILLERY, code), code != 5 && code != 8) << code;
    }
    EXPECT_FALSE(AttachmentAllowed(CLASS_TANK, 0));
    EXPECT_FALSE(AttachmentAllowed(CLASS_TANK, 10));
}

TEST(PurchaseRules, AGreyedClassButtonGivesWayInThePreferredOrder) {
    struct Case {
        const char* name;
        int current;
        bool usable[7];
        int chosen;
    } cases[] = {
        {"current usable", 2, {1, 1, 1, 1, 1, 1, 1}, 2},
        {"tank first", 0, {0, 1, 1, 1, 1, 1, 1}, 5},
        {"then antitank", 5, {0, 1, 1, 1, 1, 0, 1}, 4},
        {"air defence late", 5, {1, 0, 0, 0, 0, 0, 0}, 0},
        {"infantry alone is reached", 5, {0, 0, 0, 1, 0, 0, 0}, 3},
        {"none: tank", 1, {0, 0, 0, 0, 0, 0, 0}, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseClassButton(c.current, c.usable), c.chosen) << c.name;
}

class UpgradeTest : public ScreenTest {
protected:
    Unit* tank = nullptr;
    void SetUp() override {
        ScreenTest::SetUp();
        StartDemoToDeployment();
        for (Unit& u : gUnitTable[0])
            if (!tank && u.status == UNIT_ON_MAP && u.equipment && u.equipment->equipClass == CLASS_TANK)
                tank = &u;
        ASSERT_NE(tank, nullptr);
        tank->flags &= ~UNIT_AUXILIARY; // a core unit, as in a campaign
        tank->experience = 240;
        tank->ammo = 1;
        gPrestige[0] = 2000;
        EnterUpgrade(tank->unitIx);
        Pump();
        ASSERT_EQ(gGameMode, GAME_MODE_UPGRADE);
        ASSERT_EQ(gPurchase.unit, tank->unitIx);
    }
};

TEST_F(UpgradeTest, NewEquipmentCostsOrRefundsTheDifferenceAndKeepsExperience) {
    int old = tank->baseEquip;
    // A cheaper tank on the list refunds.
    int cheaper = -1, dearer = -1;
    for (int i = 0; i < gBuyCount; i++) {
        int v = gEquipTable[gBuyList[i]].value;
        if (v < gEquipTable[old].value && cheaper < 0)
            cheaper = gBuyList[i];
        if (v > gEquipTable[old].value && dearer < 0)
            dearer = gBuyList[i];
    }
    ASSERT_GT(cheaper, 0);
    ASSERT_GT(dearer, 0);
    ASSERT_GE(CardOf(cheaper), 0);
    ClickCard(CardOf(cheaper));
    int refund = -GetUpgradeCost(tank, cheaper);
    ASSERT_GT(refund, 0);
    ClickAndPump(BUY_X, BUY_Y);
    EXPECT_EQ(gPrestige[0], 2000 + refund);
    EXPECT_EQ(tank->baseEquip, cheaper);
    EXPECT_EQ(tank->currentEquip, cheaper);
    EXPECT_EQ(tank->experience, 240);
    EXPECT_EQ(tank->ammo, 2 * GetUnitMaxAmmo(tank));

    // Too dear: refused inside the upgrade as well as by the greyed button.
    gPrestige[0] = 1;
    ClickCard(CardOf(dearer));
    gActiveButton = 33;
    gHotspotList[33].onLeftClick();
    EXPECT_EQ(tank->baseEquip, cheaper);
    EXPECT_EQ(gPrestige[0], 1);
}

TEST_F(UpgradeTest, TheSameEquipmentOnlyChangesAttachmentsAndRefillsAmmunition) {
    int equip = tank->baseEquip;
    tank->flags |= UNIT_RENAMED;
    uint16_t name = tank->nameIndex;
    ClickAndPump(140, 515); // Cav on the unit's own card
    ClickAndPump(BUY_X, BUY_Y);
    EXPECT_EQ(tank->baseEquip, equip);
    EXPECT_EQ(tank->attachment1, 1);
    EXPECT_EQ(tank->ammo, 2 * GetUnitMaxAmmo(tank));
    EXPECT_EQ(gPrestige[0], 2000 - GetAttachmentCost(gPlayerTable[0].side, 1, 0));
    EXPECT_EQ(tank->nameIndex, name);
}

TEST_F(PurchaseScreenTest, DisbandRefundsTheWorthAndTellsThePeers) {
    static int sold[3];
    sold[0] = sold[1] = sold[2] = -1;
    gHooks.sendSellUnit = [](int p, int u, int price) { sold[0] = p, sold[1] = u, sold[2] = price; };
    // Opened from the map this time.
    ClickAndPump(DONE_X, DONE_Y);
    ASSERT_EQ(gGameMode, GAME_MODE_DEPLOY);
    ClickHotspot(DEPLOY_OK);
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    ClickHotspot(MAIN_BUTTON_PURCHASE);
    ASSERT_EQ(gGameMode, GAME_MODE_PURCHASE);
    EXPECT_FALSE(gHotspotList[101].flags & HOTSPOT_ACTIVE) << "disband waits for a chosen unit";
    ClickUnitRow(0);
    ASSERT_GE(gPurchase.unit, 0);
    Unit* u = GetUnitPtr(0, gPurchase.unit);
    int ix = u->unitIx, worth = GetUnitWorth(u), prestige = gPrestige[0], count = gPlaceCount;
    ASSERT_GT(worth, 0);
    Click(DISBAND_X, DISBAND_Y);
    Click(YES_X, YES_Y);
    Pump();
    EXPECT_EQ(gPrestige[0], prestige + worth);
    EXPECT_EQ(gUnitTable[0][ix].status, UNIT_FREE);
    EXPECT_EQ(gPlaceCount, count - 1);
    EXPECT_EQ(sold[0], 0);
    EXPECT_EQ(sold[1], ix);
    EXPECT_EQ(sold[2], worth);
    gHooks.sendSellUnit = nullptr;
    // Nothing waits now: done goes back to the map.
    ClickAndPump(DONE_X, DONE_Y);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
}

TEST_F(PurchaseScreenTest, FromTheMapWithUnitsWaitingDoneOpensTheDeploymentWithoutTheZoneRule) {
    ClickAndPump(DONE_X, DONE_Y);
    ClickHotspot(DEPLOY_OK);
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    ClickHotspot(MAIN_BUTTON_PURCHASE);
    ASSERT_EQ(gGameMode, GAME_MODE_PURCHASE);
    gPrestige[0] = 5000;
    ClickCard(0);
    ClickAndPump(BUY_X, BUY_Y);
    ASSERT_GT(gPlaceCount, 0);
    gDeployZoneRule = 1;
    ClickAndPump(DONE_X, DONE_Y);
    EXPECT_EQ(gGameMode, GAME_MODE_DEPLOY);
    EXPECT_EQ(gDeployZoneRule, 0);
}
