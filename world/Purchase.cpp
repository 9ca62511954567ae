// Purchase.cpp -- buy lists, prices, the purchase itself and what a unit is worth
#include "world/Purchase.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/State.h"
#include "world/Values.h"
#include "platform/Diag.h"

// Lists equipment for sale, carries out purchases and works out what existing units are worth.
// Prices start from the value in gEquipTable, and ApplyGradeMarkup and GetAttachmentCost are
// shared by buying and refunding, so a change to either moves both. FillBuyList rebuilds the
// shared gBuyList on each call, which discards the previous list.
int16_t gBuyList[BUY_LIST_SIZE] = {};
int16_t gBuyCount = 0;
const int32_t gSideNations[2][SIDE_NATION_COUNT] = {{3}, {10}};
const uint8_t gSidePriceFactor[2] = {10, 10};

constexpr int ATTACHMENT_COST_SIDE_1 = 30;
constexpr int ATTACHMENT_COST_OTHER = 50;

// Index 0 means no equipment, so it is refused even though the table has such an entry.
static bool IsDefinedEquipment(int index) {
    return index >= 1 && index < MAX_EQUIP && (gEquipTable[index].equipFlags & EQUIP_DEFINED);
}

static bool InSideList(int side, int nation) {
    // The size test comes first, so a list using all its entries needs no closing 0.
    for (int i = 0; i < SIDE_NATION_COUNT && gSideNations[side][i]; i++)
        if (gSideNations[side][i] == nation)
            return true;
    return false;
}

// Fills the buy list; side < 0 matches the nation alone, else any nation of that side list.
static void FillBuyList(int equipClass, int nation, int side, int year, int month, bool computer, bool includeNoBuy) {
    gBuyCount = 0;
    for (int16_t& entry : gBuyList)
        entry = 0;
    for (int i = 1; i < MAX_EQUIP && gBuyCount < BUY_LIST_SIZE; i++) {
        const EquipRecord& e = gEquipTable[i];
        if (!(e.equipFlags & EQUIP_DEFINED))
            continue;
        // The computer is held only to its own flag, so it may buy records marked EQUIP_NO_BUY.
        if (computer ? (e.equipFlags & EQUIP_NO_AI_BUY) : (!includeNoBuy && (e.equipFlags & EQUIP_NO_BUY)))
            continue;
        if (side < 0 ? e.nation != nation : !InSideList(side, e.nation))
            continue;
        if (equipClass != 0 && e.equipClass != equipClass)
            continue;
        // The starting month counts as in service: a record starting in month 6 is left out in
        // month 5 of that year and listed from month 6.
        if (!(e.startYear < year || (e.startYear == year && e.startMonth <= month)))
            continue;
        int price = GetUnitPrice(i, 0, 0);
        int at = 0;
        // Finds the insertion point that keeps prices falling. Into 300, 200, 200 a price of 250
        // goes to index 1 and another 200 to index 3, so equal prices keep their table order.
        while (at < gBuyCount && GetUnitPrice(gBuyList[at], 0, 0) >= price)
            at++;
        for (int k = gBuyCount; k > at; k--)
            gBuyList[k] = gBuyList[k - 1];
        gBuyList[at] = int16_t(i);
        gBuyCount++;
    }
}

void ListNationEquipment(int equipClass, int nation, int year, int month, bool computer) {
    FillBuyList(equipClass, nation, -1, year, month, computer, false);
}

void ListBuyableEquipment(int equipClass, int nation, int year, int month, bool computer, bool includeNoBuy) {
    int side = FindNationSide(nation);
    if (side == 2)
        ListNationEquipment(equipClass, nation, year, month, computer);
    else
        FillBuyList(equipClass, nation, side, year, month, computer, includeNoBuy);
}

int FindNationSide(int nation) {
    for (int side = 0; side < 2; side++)
        if (InSideList(side, nation))
            return side;
    return 2;
}

int GetUnitPrice(int equipment, int auxiliary, int grade) {
    if (equipment < 1 || equipment >= MAX_EQUIP)
        return 0;
    // A value of 12 costs 120 at grade 0, 132 at grade 1 and 156 at grade 2. An index out of range
    // costs 0, so a caller must check the index itself.
    return ApplyGradeMarkup(grade, gEquipTable[equipment].value * gSidePriceFactor[auxiliary ? 1 : 0]);
}

// Multiplying before dividing keeps the tenths, and the rest is dropped: 15 at grade 1 gives 165 /
// 10 = 16.
int ApplyGradeMarkup(int grade, int price) {
    if (grade == 1)
        return price * 11 / 10;
    if (grade == 2)
        return price * 13 / 10;
    return price;
}

int GetUnitGrade(const Unit* unit) {
    if (!unit)
        return 0;
    // The grade 2 flag wins when both are set.
    return (unit->flags & UNIT_GRADE_2) ? 2 : (unit->flags & UNIT_GRADE_1) ? 1 : 0;
}

int GetAttachmentCost(int side, int a1, int a2) {
    int each = side == 1 ? ATTACHMENT_COST_SIDE_1 : ATTACHMENT_COST_OTHER;
    // Each slot is charged by itself, so the same code twice costs double: 60 on side 1, 100
    // otherwise. Codes outside the range cost nothing.
    return ((a1 >= 1 && a1 < ATTACH_COUNT) ? each : 0) + ((a2 >= 1 && a2 < ATTACH_COUNT) ? each : 0);
}

int BuyUnit(const BuyUnitRecord& record) {
    int grade = record.grade < 0 ? 0 : record.grade;
    int player = record.player;
    // A record from a message is checked like a local one: a bad field is refused before
    // anything is sent, charged or created.
    if (!IsDefinedEquipment(record.equipment) || player >= MAX_PLAYERS || grade > 2 ||
        record.attachment1 >= ATTACH_COUNT || record.attachment2 >= ATTACH_COUNT) {
        DebugPrint("purchase refused: equipment %u player %d grade %d attachments %u %u\n", unsigned(record.equipment),
                   player, int(record.grade), unsigned(record.attachment1), unsigned(record.attachment2));
        return -1;
    }
    const EquipRecord& e = gEquipTable[record.equipment];
    int price = GetUnitPrice(record.equipment, record.auxiliary, grade) +
                GetAttachmentCost(gPlayerTable[player].side, record.attachment1, record.attachment2);
    // Comes after the sum, so the attachments of a tactical bomber are free too.
    if (e.equipClass == CLASS_TAC_BOMBER)
        price = 0;
    // Sent before the prestige test: every machine makes the same test.
    if (!record.fromMessage && !gEditorActive)
        HookSendPurchase(record.equipment, player, record.attachment1, record.attachment2, record.auxiliary, grade);
    if (price > gPrestige[player])
        return -1;
    NewUnitSpec spec{record.equipment,
                     record.attachment1,
                     record.attachment2,
                     uint16_t(player),
                     uint8_t(record.auxiliary ? 1 : 0),
                     uint16_t(grade),
                     -1};
    // The unit is created before the charge, so a failure here costs no prestige.
    int index = AddNewUnit(spec);
    if (index < 0)
        return -1;
    ChangePrestige(price, player, true);
    gUnitTable[player][index].transportEquip = 0;
    return index;
}

int GetUnitWorth(const Unit* unit) {
    const EquipRecord* base = unit ? GetEquipRecord(unit->baseEquip) : nullptr;
    if (!base)
        return 0;
    int full = GetFullStrength(unit);
    int factor;
    // The factor replaces the price factor of 10 and follows maximum strength. With a full
    // strength of 10 and a value of 20, strength 7 gives 7 and 140, strength 10 gives 200, and
    // strength 12 gives 14 and 280. The leader power holds the factor at 10 above full strength
    // but does not help a unit below it.
    if (unit->maxStrength < full)
        factor = unit->maxStrength * 10 / full;
    else if (HasLeaderPower(unit, LEADER_POWER_CHEAP_UPGRADE))
        factor = 10;
    else
        factor = 10 + 2 * (unit->maxStrength - full);
    // The grade markup covers the equipment alone; attachments are added unmarked, as in BuyUnit.
    return ApplyGradeMarkup(GetUnitGrade(unit), factor * base->value) +
           GetAttachmentCost(unit->side, unit->attachment1, unit->attachment2);
}

int GetReinforceCost(const Unit* unit) {
    const EquipRecord* base = unit ? GetEquipRecord(unit->baseEquip) : nullptr;
    if (!base || HasLeaderPower(unit, LEADER_POWER_CHEAP_UPGRADE))
        return 0;
    // Twice the value per point matches the 2 that GetUnitWorth adds to its factor for each point
    // above full strength.
    return ApplyGradeMarkup(GetUnitGrade(unit), base->value * 2);
}
