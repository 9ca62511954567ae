// Purchase.h -- buy lists, prices, the purchase itself and what a unit is worth
#pragma once
#include "world/Unit.h"
#include <cstdint>

constexpr int BUY_LIST_SIZE = 1000;
constexpr int SIDE_NATION_COUNT = 16;

extern int16_t gBuyList[BUY_LIST_SIZE]; // equipment indexes, dearest first
extern int16_t gBuyCount;
extern const int32_t gSideNations[2][SIDE_NATION_COUNT]; // 0 ends a list
extern const uint8_t gSidePriceFactor[2];                // [0] core, [1] auxiliary units

// One purchase. The screen buys core units; the computer and the mission aircraft buy auxiliary ones.
struct BuyUnitRecord {
    uint16_t equipment;  // 1..999
    uint8_t attachment1; // 0 none, 1..9
    uint8_t attachment2;
    uint16_t player;     // 0..3
    uint8_t auxiliary;   // also the price-factor index
    int16_t grade;       // 0..2, negative counts as 0; also the starting level
    uint8_t fromMessage; // no PURCHASE is sent
};

// Equipment of the class (0: every class) and nation in service at the date, dearest first.
// A person never gets EQUIP_NO_BUY records, the computer never EQUIP_NO_AI_BUY ones.
void ListNationEquipment(int equipClass, int nation, int year, int month, bool computer);
// As ListNationEquipment, but a nation of a side list opens every nation of that list, and
// includeNoBuy lets EQUIP_NO_BUY records in.
void ListBuyableEquipment(int equipClass, int nation, int year, int month, bool computer, bool includeNoBuy);
// 0 or 1, or 2 when the nation is in neither side list.
int FindNationSide(int nation);

int GetUnitPrice(int equipment, int auxiliary, int grade);
int ApplyGradeMarkup(int grade, int price);
int GetUnitGrade(const Unit* unit);
// What the attachment codes 1..9 among a1, a2 cost a unit or player of side.
int GetAttachmentCost(int side, int a1, int a2);

// Sends PURCHASE unless from a message or in the editor, then charges the player and creates
// the unit. The new unit's index, or -1 (nothing charged) for a bad record, too little
// prestige or no free slot.
int BuyUnit(const BuyUnitRecord& record);

// Refund on disband; at full strength a core unit is worth its purchase price.
int GetUnitWorth(const Unit* unit);
// Prestige per strength point added.
int GetReinforceCost(const Unit* unit);
