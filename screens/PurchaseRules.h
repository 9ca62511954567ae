// PurchaseRules.h -- what the purchase screen offers: the class buttons and their order, attachments, elite nations
#pragma once
#include <cstdint>

constexpr int BUY_CLASS_BUTTONS = 7;
extern const uint8_t gBuyClassTable[BUY_CLASS_BUTTONS];

constexpr int FALLBACK_CLASS_BUTTON = 5; // the class button taken when none is usable

// The button of the preferred order that takes the place of a greyed one; usable[k] for button k.
int ChooseClassButton(int current, const bool usable[BUY_CLASS_BUTTONS]);
// Whether attachment code 1..9 may go with equipment of the class.
bool AttachmentAllowed(int equipClass, int code);
// The buyable equipment of each class for the chosen nation into the purchase state's class counts.
void CountClasses();
// Whether the nation is on side one's list, whose nations alone may buy the top grade.
bool InSideListOne(int nation);
// The chosen equipment is on offer now: what the lists hide cannot be bought by a stray click.
bool Offered(int equipment);
