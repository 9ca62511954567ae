// Purchase.h -- the purchase and upgrade screen (modes 6, 7, 8): buy lists by class, nation and grade, the detail card
#pragma once
#include <cstdint>

constexpr int BUY_CLASS_BUTTONS = 7;
extern const uint8_t gBuyClassTable[BUY_CLASS_BUTTONS];

extern int16_t gPurchaseEquipment; // the chosen buy card's equipment, 0 none
extern int16_t gPurchaseUnit;      // the chosen unit of the list, -1 none
extern int gPurchaseGrade;         // 0..2, -1 in the upgrade mode
extern int gPurchaseClassButton;   // 0..6
extern uint8_t gPurchaseNation;
extern int16_t gBuyListTop, gUnitListTop;
extern uint8_t gPurchaseReturnMode;

void EnterPurchase();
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
