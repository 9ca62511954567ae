// Purchase.h -- the purchase and upgrade screen (modes 6, 7, 8): buy lists by class, nation and grade, the detail card
#pragma once
#include "world/Equipment.h"
#include "world/State.h"
#include <cstdint>

constexpr int BUY_CLASS_BUTTONS = 7;
extern const uint8_t gBuyClassTable[BUY_CLASS_BUTTONS];

constexpr int FALLBACK_CLASS_BUTTON = 5; // the class button taken when none is usable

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

void EnterUpgrade(int unitIx);
void InitPurchaseScreen();
void DrawPurchaseScreen();
void LeavePurchaseScreen();
// The chosen unit takes the chosen equipment (0: keeps its own) and the card's attachments.
// False without a unit or when the player cannot pay.
bool UpgradeUnit(int newEquipment);
// The button of the preferred order that takes the place of a greyed one; usable[k] for button k.
int ChooseClassButton(int current, const bool usable[BUY_CLASS_BUTTONS]);
// Whether attachment code 1..9 may go with equipment of the class.
bool AttachmentAllowed(int equipClass, int code);

void RegisterPurchaseScreens();
