// PurchaseRules.cpp -- what the purchase screen offers: the class buttons and their order, attachments, elite nations
#include "screens/PurchaseRules.h"
#include "screens/Purchase.h"
#include "world/Purchase.h"
#include "world/Scenario.h"

const uint8_t gBuyClassTable[BUY_CLASS_BUTTONS] = {9, 4, 8, 1, 3, 2, 12};
// Which button takes the place of a greyed one; Infantry closes the order so that it is reached too.
static const uint8_t CLASS_BUTTON_ORDER[] = {5, 4, 2, 1, 4, 6, 0, 3};

bool AttachmentAllowed(int equipClass, int code) {
    if (code == 1 || code == 6 || code == 9)
        return true;
    if (code == 5 || code == 8)
        return equipClass != CLASS_ARTILLERY;
    if (code == 2 || code == 3 || code == 4 || code == 7)
        return equipClass != CLASS_HELICOPTER;
    return false;
}

void CountClasses() {
    for (int c = 1; c < CLASS_COUNT; c++) {
        ListBuyableEquipment(c, gPurchase.nation, gScenarioHeader.year, gScenarioHeader.month, false, false);
        gPurchase.classCounts[c] = gBuyCount;
    }
}

int ChooseClassButton(int current, const bool usable[BUY_CLASS_BUTTONS]) {
    if (current >= 0 && current < BUY_CLASS_BUTTONS && usable[current])
        return current;
    for (uint8_t k : CLASS_BUTTON_ORDER)
        if (usable[k])
            return k;
    return FALLBACK_CLASS_BUTTON;
}

bool InSideListOne(int nation) {
    for (int i = 0; i < SIDE_NATION_COUNT && gSideNations[1][i]; i++)
        if (gSideNations[1][i] == nation)
            return true;
    return false;
}

bool Offered(int equipment) {
    for (int i = 0; i < gBuyCount; i++)
        if (gBuyList[i] == equipment)
            return true;
    return false;
}
