// Purchase.h -- the purchase and upgrade screen (modes 6, 7, 8): buy lists by class, nation and grade, the detail card
#pragma once
#include "screens/PurchaseRules.h"
#include "world/Equipment.h"
#include "world/State.h"
#include <cstdint>

// The purchase screens' state.
struct PurchaseState {
    int16_t equipment = 0;                   // the chosen buy card's equipment, 0 none
    int16_t unit = -1;                       // the chosen unit of the list, -1 none
    int grade = 0;                           // 0..2, -1 in the upgrade mode
    int classButton = FALLBACK_CLASS_BUTTON; // 0..6
    uint8_t nation = 0;
    int16_t buyListTop = 0;
    int16_t unitListTop = 0;
    uint8_t returnMode = GAME_MODE_MAP;
    int equipClass = 0;
    int nationSlot = 0;
    bool panelShown = false;     // the detail card shows something
    bool panelShowsUnit = false; // ... a listed unit rather than a chosen equipment
    int attachmentCost = 0;
    int16_t classCounts[CLASS_COUNT] = {};
    int16_t upgradeUnitWanted = -1;
};
extern PurchaseState gPurchase;

// The purchase screens' entries by their index in their hotspot list.
enum PurchaseEntry : int {
    PURCHASE_FLAG = 0,
    PURCHASE_PREV_NATION,
    PURCHASE_NEXT_NATION,
    PURCHASE_GRADE, // three grades
    PURCHASE_CLASS = PURCHASE_GRADE + 3,
    PURCHASE_NATION_HELP = PURCHASE_CLASS + BUY_CLASS_BUTTONS, // one per buy card
    PURCHASE_BUY_CARDS = 10,
    PURCHASE_BUY_CARD = PURCHASE_NATION_HELP + PURCHASE_BUY_CARDS,
    PURCHASE_BUY = PURCHASE_BUY_CARD + PURCHASE_BUY_CARDS,
    PURCHASE_BUY_UP,
    PURCHASE_BUY_DOWN,
    PURCHASE_CARD_NATION,
    PURCHASE_CELLS,
    PURCHASE_ABILITY = PURCHASE_CELLS + 16,
    PURCHASE_ATTACH = PURCHASE_ABILITY + 4,
    PURCHASE_ATTACHMENTS = 9,
    PURCHASE_CARD_HELP = PURCHASE_ATTACH + PURCHASE_ATTACHMENTS, // four per card: the detail card, the unit rows
    PURCHASE_UNIT_ROWS = 6,
    PURCHASE_DETAIL = PURCHASE_CARD_HELP + 4 * (1 + PURCHASE_UNIT_ROWS),
    PURCHASE_UNIT,
    PURCHASE_DISBAND = PURCHASE_UNIT + PURCHASE_UNIT_ROWS,
    PURCHASE_DONE,
    PURCHASE_UNIT_UP,
    PURCHASE_UNIT_DOWN,
    PURCHASE_SCREEN,
    PURCHASE_ENTRIES,
};

void EnterUpgrade(int unitIx);
void InitPurchaseScreen();
void DrawPurchaseScreen();
void LeavePurchaseScreen();
// The chosen unit takes the chosen equipment (0: keeps its own) and the card's attachments.
// False without a unit or when the player cannot pay.
bool UpgradeUnit(int newEquipment);

void RegisterPurchaseScreens();
