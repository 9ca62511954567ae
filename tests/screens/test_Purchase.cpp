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
// Drives the purchase and upgrade screens of the demo scenario by clicks and checks player 0's
// prestige, unit table and the global screen state after each step. One fixture enters the
// purchase screen from deployment, the other opens the upgrade for a tank already on the map; each
// test then selects a card, adjusts grade or attachments and presses BUY. Expected sums come from
// the same price functions the world code offers, so the tests pin what is charged and not the
// price tables. The two PurchaseRules tests call the rule functions directly and need no screen.
constexpr int YES_X = 510, YES_Y = 300;

// Counts only units that could be placed now: an off-map unit with a nonzero arrivalTurn is a
// later reinforcement and is left out.
int WaitingUnits() {
    int n = 0;
    for (const Unit& u : gUnitTable[0])
        n += u.status == UNIT_OFF_MAP && !u.arrivalTurn;
    return n;
}
// Counts a slot in any state but free, so a purchase shows up here even if its unit would not
// count as waiting.
int UsedSlots() {
    int n = 0;
    for (const Unit& u : gUnitTable[0])
        n += u.status != UNIT_FREE;
    return n;
}
// Turns an equipment index into a card number on the visible page, so the result depends on the
// scroll position. With buyListTop at 10, list entry 12 is card 2. Equipment elsewhere in the list
// gives -1, just like equipment that is not listed at all.
int CardOf(int equipment) {
    for (int c = 0; c < 10 && gPurchase.buyListTop + c < gBuyCount; c++)
        if (gBuyList[gPurchase.buyListTop + c] == equipment)
            return c;
    return -1;
}
// Looks for an exact name among the defined entries and returns the first match. Entry 0 is
// skipped, so a found index is above zero and callers can test for that.
int FindEquipment(const char* name) {
    for (int i = 1; i < MAX_EQUIP; i++)
        if ((gEquipTable[i].equipFlags & EQUIP_DEFINED) && strcmp(GetText(TEXT_EQUIP_NAMES, i), name) == 0)
            return i;
    return -1;
}
} // namespace

class PurchaseScreenTest : public ScreenTest {
protected:
    // The base set-up must run first. Entering from deployment matters too, because DONE returns
    // to where the screen was opened from. A failed ASSERT here keeps the test body from running.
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
    // Takes the first card in list order whose price plus 50 fits, the 50 being room for the
    // attachment. With 300 prestige a card at 260 is passed over (310) and one at 250 is taken
    // (300).
    for (int c = 0; c < 10 && card < 0; c++)
        if (GetUnitPrice(gBuyList[c], 0, 0) + 50 <= prestige)
            card = c;
    ASSERT_GE(card, 0);
    int equip = gBuyList[card];
    ClickHotspot(PURCHASE_BUY_CARD + card);
    EXPECT_EQ(gPurchase.equipment, equip);
    ClickHotspot(PURCHASE_ATTACH); // attachment 1, Cav
    EXPECT_EQ(gPanelUnit.attachment1, 1);
    ClickHotspot(PURCHASE_BUY);
    // The unit is priced at grade 0 and the attachment is added separately, at the rate of player
    // 0's side.
    int price = GetUnitPrice(equip, 0, 0) + GetAttachmentCost(gPlayerTable[0].side, 1, 0);
    EXPECT_EQ(gPrestige[0], prestige - price);
    EXPECT_EQ(WaitingUnits(), waiting + 1);
    const Unit* bought = nullptr;
    // A later match replaces an earlier one, so if the same equipment was already waiting, the
    // last entry in the list is the one examined.
    for (int i = 0; i < gPlaceCount; i++)
        if (const Unit* u = GetUnitPtr(0, gPlaceTable[i].unitIx); u && u->baseEquip == equip)
            bought = u;
    ASSERT_NE(bought, nullptr) << "the purchase screen's list shows the new unit";
    EXPECT_EQ(bought->attachment1, 1);
    EXPECT_FALSE(bought->flags & UNIT_AUXILIARY);

    // Saved before DONE, since a return to the original deployment has to leave the rule as it
    // was.
    uint8_t zoneRule = gDeployZoneRule;
    ClickHotspot(PURCHASE_DONE);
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
    ClickHotspot(PURCHASE_BUY_CARD);
    // Counted after the card is selected, so a difference can only come from the BUY attempts.
    int slots = UsedSlots();
    EXPECT_FALSE(gHotspotList[PURCHASE_BUY].flags & HOTSPOT_ACTIVE);
    ClickHotspot(PURCHASE_BUY);
    gActiveButton = 33;
    // Calling the handler directly bypasses the greyed flag, so the refusal has to come from the
    // purchase code itself.
    gHotspotList[PURCHASE_BUY].onLeftClick();
    EXPECT_EQ(gPrestige[0], 10);
    EXPECT_EQ(UsedSlots(), slots);

    // Not in service at the scenario's date, or not for sale to a person: never on offer.
    ClickHotspot(PURCHASE_CLASS + 5);
    int future = FindEquipment("Horizon Prototype Tank"), noBuy = FindEquipment("Relic Parade Tank");
    // Without these checks a missing name would give -1, and the comparisons below would pass
    // without testing anything.
    ASSERT_GT(future, 0);
    ASSERT_GT(noBuy, 0);
    for (int i = 0; i < gBuyCount; i++) {
        EXPECT_NE(gBuyList[i], future);
        EXPECT_NE(gBuyList[i], noBuy);
    }

    // Every unit slot in use: the purchase is refused and nothing is charged.
    gPrestige[0] = 5000;
    // Fills the free slots with placeholders that have no equipment; turn 9 marks them for the
    // clean-up.
    for (Unit& u : gUnitTable[0])
        if (u.status == UNIT_FREE)
            u.status = UNIT_OFF_MAP, u.arrivalTurn = 9;
    ClickHotspot(PURCHASE_BUY_CARD);
    ClickHotspot(PURCHASE_BUY);
    EXPECT_EQ(gPrestige[0], 5000);
    // Both conditions are needed: a real unit due on turn 9 has equipment and must survive.
    for (Unit& u : gUnitTable[0])
        if (u.arrivalTurn == 9 && !u.equipment)
            u = Unit{};
}

TEST_F(PurchaseScreenTest, PagingKeepsTheLastPageFullAndEveryCardShowsEquipment) {
    ClickHotspot(PURCHASE_CLASS + 5); // tanks: more than one page
    ASSERT_GT(gBuyCount, 10);
    ClickHotspot(PURCHASE_BUY_DOWN);
    // The top is clamped so that ten cards stay filled. With 14 tanks the page starts at entry 4,
    // not 10, and a second press leaves it there.
    EXPECT_EQ(gPurchase.buyListTop, gBuyCount - 10);
    ClickHotspot(PURCHASE_BUY_DOWN);
    EXPECT_EQ(gPurchase.buyListTop, gBuyCount - 10);
    ClickHotspot(PURCHASE_BUY_UP);
    EXPECT_EQ(gPurchase.buyListTop, 0);
    // The next nation of the player's list has tanks too, but fewer than a page.
    ClickHotspot(PURCHASE_NEXT_NATION);
    EXPECT_EQ(gPurchase.nation, gScenarioHeader.players[0].nations[1]);
    ASSERT_GT(gBuyCount, 0);
    EXPECT_LT(gBuyCount, 10);
    for (int i = 0; i < gBuyCount; i++)
        EXPECT_EQ(gEquipTable[gBuyList[i]].nation, gPurchase.nation);
    // Cards past the end of a short list must be inactive: with 4 tanks, cards 4 to 9.
    for (int c = gBuyCount; c < 10; c++)
        EXPECT_FALSE(gHotspotList[PURCHASE_BUY_CARD + c].flags & HOTSPOT_ACTIVE) << "card " << c;
    // A class the nation has none of is greyed; back to the first nation by the previous button.
    EXPECT_FALSE(gHotspotList[PURCHASE_CLASS + 6].flags & HOTSPOT_ACTIVE) << "no helicopter for the second nation";
    ClickHotspot(PURCHASE_PREV_NATION);
    EXPECT_EQ(gPurchase.nation, gScenarioHeader.players[0].nations[0]);
}

TEST_F(PurchaseScreenTest, GradesAttachmentsAndTheCostLine) {
    ClickHotspot(PURCHASE_CLASS + 5);
    ClickHotspot(PURCHASE_BUY_CARD);
    int equip = gPurchase.equipment;
    ClickHotspot(PURCHASE_GRADE + 1);
    EXPECT_EQ(gPurchase.grade, 1);
    EXPECT_EQ(gPanelUnit.experience, 100);
    EXPECT_TRUE(gPanelUnit.flags & UNIT_GRADE_1);
    // A refused grade leaves the earlier choice in place and does not reset it to 0.
    ClickHotspot(PURCHASE_GRADE + 2); // grade 2: not for a nation outside side list 1
    EXPECT_EQ(gPurchase.grade, 1);
    // At most two attachments; a third button is greyed.
    ClickHotspot(PURCHASE_ATTACH);
    ClickHotspot(PURCHASE_ATTACH + 1);
    EXPECT_EQ(gPanelUnit.attachment1, 1);
    EXPECT_EQ(gPanelUnit.attachment2, 2);
    ClickHotspot(PURCHASE_ATTACH + 2);
    EXPECT_EQ(gPanelUnit.attachment1, 1);
    EXPECT_EQ(gPanelUnit.attachment2, 2);
    EXPECT_FALSE(gHotspotList[PURCHASE_ATTACH + 2].flags & HOTSPOT_ACTIVE);
    // Removing the first attachment does not shift the second one down, which is why the cost
    // below is asked for the pair 0 and 2.
    ClickHotspot(PURCHASE_ATTACH); // a checked one comes off again
    EXPECT_EQ(gPanelUnit.attachment1, 0);
    int prestige = gPrestige[0];
    // Raised so that lack of prestige cannot refuse the purchase; the saved amount is put back at
    // the end.
    gPrestige[0] = 5000;
    ClickHotspot(PURCHASE_BUY);
    EXPECT_EQ(5000 - gPrestige[0], GetUnitPrice(equip, 0, 1) + GetAttachmentCost(gPlayerTable[0].side, 0, 2));
    gPrestige[0] = uint16_t(prestige);
}

// Codes run from 1 to 9. Tanks accept them all, helicopters refuse 2, 3, 4 and 7, artillery
// refuses 5 and 8, and codes just outside the range are refused even for a tank.
TEST(PurchaseRules, AttachmentsByClass) {
    for (int code = 1; code <= 9; code++) {
        EXPECT_TRUE(AttachmentAllowed(CLASS_TANK, code)) << code;
        EXPECT_EQ(AttachmentAllowed(CLASS_HELICOPTER, code), code != 2 && code != 3 && code != 4 && code != 7) << code;
        EXPECT_EQ(AttachmentAllowed(CLASS_ARTILLERY, code), code != 5 && code != 8) << code;
    }
    EXPECT_FALSE(AttachmentAllowed(CLASS_TANK, 0));
    EXPECT_FALSE(AttachmentAllowed(CLASS_TANK, 10));
}

// A usable current button is kept; otherwise button 5 is tried first, then 4. With 5 current and
// greyed and 1 to 4 and 6 usable, the result is 4. If nothing is usable the answer is still 5, so
// callers get a valid button number but not necessarily a usable one.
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
    // Points into gUnitTable, so the tests see the upgrade's changes on the unit itself.
    Unit* tank = nullptr;
    void SetUp() override {
        ScreenTest::SetUp();
        StartDemoToDeployment();
        for (Unit& u : gUnitTable[0])
            if (!tank && u.status == UNIT_ON_MAP && u.equipment && u.equipment->equipClass == CLASS_TANK)
                tank = &u;
        ASSERT_NE(tank, nullptr);
        tank->flags &= ~UNIT_AUXILIARY; // a core unit, as in a campaign
        // Nonzero experience shows whether an upgrade keeps it, and the low ammunition below makes
        // a refill visible.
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
    // Picks the first strictly cheaper and the first strictly dearer entry; equal values would
    // give no difference to test.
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
    ClickHotspot(PURCHASE_BUY_CARD + CardOf(cheaper));
    // Must be worked out before BUY, while the tank still has its old equipment. A negative cost
    // is a refund: -30 gives 30, and prestige goes from 2000 to 2030.
    int refund = -GetUpgradeCost(tank, cheaper);
    ASSERT_GT(refund, 0);
    ClickHotspot(PURCHASE_BUY);
    EXPECT_EQ(gPrestige[0], 2000 + refund);
    EXPECT_EQ(tank->baseEquip, cheaper);
    EXPECT_EQ(tank->currentEquip, cheaper);
    EXPECT_EQ(tank->experience, 240);
    // A full load is stored as twice GetUnitMaxAmmo, so a maximum of 5 means 10 here.
    EXPECT_EQ(tank->ammo, 2 * GetUnitMaxAmmo(tank));

    // Too dear: refused inside the upgrade as well as by the greyed button.
    gPrestige[0] = 1;
    ClickHotspot(PURCHASE_BUY_CARD + CardOf(dearer));
    gActiveButton = 33;
    gHotspotList[PURCHASE_BUY].onLeftClick();
    EXPECT_EQ(tank->baseEquip, cheaper);
    EXPECT_EQ(gPrestige[0], 1);
}

TEST_F(UpgradeTest, TheSameEquipmentOnlyChangesAttachmentsAndRefillsAmmunition) {
    int equip = tank->baseEquip;
    // Marks the unit as renamed so that the check on nameIndex shows a player's name survives the
    // purchase.
    tank->flags |= UNIT_RENAMED;
    uint16_t name = tank->nameIndex;
    ClickHotspot(PURCHASE_ATTACH); // Cav on the unit's own card
    ClickHotspot(PURCHASE_BUY);
    EXPECT_EQ(tank->baseEquip, equip);
    EXPECT_EQ(tank->attachment1, 1);
    EXPECT_EQ(tank->ammo, 2 * GetUnitMaxAmmo(tank));
    // Only the attachment is charged; keeping the equipment and refilling ammunition cost nothing.
    EXPECT_EQ(gPrestige[0], 2000 - GetAttachmentCost(gPlayerTable[0].side, 1, 0));
    EXPECT_EQ(tank->nameIndex, name);
}

TEST_F(PurchaseScreenTest, DisbandRefundsTheWorthAndTellsThePeers) {
    // Static, because the hook's lambda captures nothing and can still reach it. The -1 values
    // show whether the hook was called.
    static int sold[3];
    sold[0] = sold[1] = sold[2] = -1;
    gHooks.sendSellUnit = [](int p, int u, int price) { sold[0] = p, sold[1] = u, sold[2] = price; };
    // Opened from the map this time.
    ClickHotspot(PURCHASE_DONE);
    ASSERT_EQ(gGameMode, GAME_MODE_DEPLOY);
    ClickHotspot(DEPLOY_OK);
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    ClickHotspot(MAIN_BUTTON_PURCHASE);
    ASSERT_EQ(gGameMode, GAME_MODE_PURCHASE);
    EXPECT_FALSE(gHotspotList[PURCHASE_DISBAND].flags & HOTSPOT_ACTIVE) << "disband waits for a chosen unit";
    ClickHotspot(PURCHASE_UNIT);
    ASSERT_GE(gPurchase.unit, 0);
    Unit* u = GetUnitPtr(0, gPurchase.unit);
    // Everything is read before the disband, which frees the slot that u points to.
    int ix = u->unitIx, worth = GetUnitWorth(u), prestige = gPrestige[0], count = gPlaceCount;
    ASSERT_GT(worth, 0);
    // The press and the YES answer are both issued before the Pump that precedes the checks.
    PostHotspotClick(PURCHASE_DISBAND);
    Click(YES_X, YES_Y);
    Pump();
    EXPECT_EQ(gPrestige[0], prestige + worth);
    EXPECT_EQ(gUnitTable[0][ix].status, UNIT_FREE);
    EXPECT_EQ(gPlaceCount, count - 1);
    EXPECT_EQ(sold[0], 0);
    EXPECT_EQ(sold[1], ix);
    EXPECT_EQ(sold[2], worth);
    // The hook is global, so it is cleared to keep it from outliving this test.
    gHooks.sendSellUnit = nullptr;
    // Nothing waits now: done goes back to the map.
    ClickHotspot(PURCHASE_DONE);
    EXPECT_EQ(gGameMode, GAME_MODE_MAP);
}

TEST_F(PurchaseScreenTest, FromTheMapWithUnitsWaitingDoneOpensTheDeploymentWithoutTheZoneRule) {
    ClickHotspot(PURCHASE_DONE);
    ClickHotspot(DEPLOY_OK);
    ASSERT_EQ(gGameMode, GAME_MODE_MAP);
    ClickHotspot(MAIN_BUTTON_PURCHASE);
    ASSERT_EQ(gGameMode, GAME_MODE_PURCHASE);
    gPrestige[0] = 5000;
    ClickHotspot(PURCHASE_BUY_CARD);
    ClickHotspot(PURCHASE_BUY);
    // DONE opens the deployment only when some unit waits; with an empty list it would go back to
    // the map.
    ASSERT_GT(gPlaceCount, 0);
    // Set to 1 first, so that the 0 below proves DONE cleared it and is not just a leftover value.
    gDeployZoneRule = 1;
    ClickHotspot(PURCHASE_DONE);
    EXPECT_EQ(gGameMode, GAME_MODE_DEPLOY);
    EXPECT_EQ(gDeployZoneRule, 0);
}
