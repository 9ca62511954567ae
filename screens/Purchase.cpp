// Purchase.cpp -- the purchase and upgrade screen (modes 6, 7, 8): buy lists by class, nation and grade, the detail card
#include "screens/Purchase.h"
#include "screens/PurchaseRules.h"
#include "screens/Army.h"
#include "screens/UnitDetail.h"
#include "engine/Draw.h"
#include "engine/HotspotDraw.h"
#include "engine/Init.h"
#include "engine/MainLoop.h"
#include "engine/Mapdraw.h"
#include "engine/Mapobj.h"
#include "engine/Modes.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "engine/Toolkit.h"
#include "platform/Diag.h"
#include "world/Hooks.h"
#include "world/Place.h"
#include "world/Purchase.h"
#include "world/Scenario.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include "world/Values.h"
#include <cstdio>

// Runs one screen for three jobs: buying units, upgrading a unit already owned, and buying in the
// editor. Clicks change gPurchase and the sample unit gPanelUnit, then call the Refresh functions,
// which rewrite flags, texts and pictures from that state. The chosen class and nation decide what
// gBuyList offers, while gPlaceTable holds the player's units in display order. InitPurchaseScreen
// must set all this up before anything is drawn or clicked. The sample is a copy, so the player's
// units and prestige stay as they are until ClickBuy or ClickDisband carries a choice out.
PurchaseState gPurchase;

// Cards take consecutive text boxes: buy card c prints its name in 11 + c and its price in 21 + c,
// so the ten cards fill 11 to 30 and BOX_PRESTIGE follows at 31. BOX_BEHIND is a scratch box whose
// rectangle ClearBeside overwrites on each call.
enum : int {
    BOX_NAMES = 11,
    BOX_PRICES = 21,
    BOX_PRESTIGE = 31,
    BOX_COST = 32,
    BOX_CARD = 33,
    BOX_VALUES = 37,
    BOX_UNIT_NAMES = 51,
    BOX_BEHIND = 264,
    CARD_MARK_FRAME = 32,
    CARD_FRAME = 56,
    CARD_EMPTY_FRAME = 33,
    SMALL_FLAGS = 39,
    SLIDE_STEPS = 12,
    SLIDE_MS = 10,
};

static void DrawBehind(int entry);
static void DrawBuyCard(int entry);
static void DrawListCard(int entry);
static void DrawDetailCard(int entry);
static void HoverPurchase();
static void ClickPrevNation();
static void ClickNextNation();
static void ClickGrade();
static void ClickClass();
static void ClickBuyCard();
static void ClickBuy();
static void PageBuyUp();
static void PageBuyDown();
static void ClickAttachment();
static void ClickUnit();
static void ClickDisband();
static void PageUnitsUp();
static void PageUnitsDown();

constexpr uint16_t BTN = HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_DRAW_BEFORE;
constexpr uint16_t ICON = HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE;
constexpr uint16_t HELP = HOTSPOT_GREYED;
constexpr uint16_t CARD = HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE | HOTSPOT_DRAW_AFTER;
// Every entry made here shares HoverPurchase, which tells them apart by their index in the list.
#define P_ENTRY(flags, l, t, r, b, pic, text, before, after, click)                                                    \
    {                                                                                                                  \
        uint16_t(flags), int16_t(l), int16_t(t), int16_t(r), int16_t(b), pic, text, 0, before, after, click, nullptr,  \
            HoverPurchase                                                                                              \
    }
#define P_BUTTON(l, t, pic, text, click) P_ENTRY(BTN, l, t, (l) + 25, (t) + 25, pic, text, DrawBehind, nullptr, click)
#define P_ARROW(l, t, pic, click) P_ENTRY(BTN, l, t, (l) + 16, (t) + 8, pic, -1, DrawBehind, nullptr, click)
#define P_HELP(l, t, w, h) P_ENTRY(HELP, l, t, (l) + (w), (t) + (h), -1, -1, nullptr, nullptr, nullptr)
// Class button k sits 58 pixels below the one before and takes picture 4 + k: k = 2 gives top 259
// and picture 6.
#define P_CLASS(k, text)                                                                                               \
    P_ENTRY(BTN, 29, 143 + 58 * (k), 81, 187 + 58 * (k), int16_t(4 + (k)), text, DrawBehind, nullptr, ClickClass)
#define P_NATION_ROW(r) P_HELP(128, 105 + 86 * (r), 20, 13), P_HELP(270, 105 + 86 * (r), 20, 13)
#define P_BUY_CARD(l, t) P_ENTRY(CARD, l, t, (l) + 117, (t) + 55, -1, -1, DrawBehind, DrawBuyCard, ClickBuyCard)
#define P_BUY_ROW(r) P_BUY_CARD(124, 68 + 86 * (r)), P_BUY_CARD(266, 68 + 86 * (r))
// Cells run four to a row: k = 6 is column 2 of row 1, so its left is 508 and its top 261.
#define P_CELL(k, pic, text)                                                                                           \
    P_ENTRY(ICON, 420 + 44 * ((k) % 4), 208 + 53 * ((k) / 4), 463 + 44 * ((k) % 4), 260 + 53 * ((k) / 4), pic, text,   \
            DrawBehind, nullptr, nullptr)
#define P_ABILITY(l) P_ENTRY(0, l, 438, (l) + 19, 457, -1, -1, DrawBehind, nullptr, nullptr)
#define P_ATTACH(l, pic, text) P_ENTRY(BTN, l, 503, (l) + 25, 528, pic, text, DrawBehind, nullptr, ClickAttachment)
// Four small areas over one card, in the order upper left, lower left, upper right, lower right.
// HelpUnit derives the kind of help from this order.
#define P_CARD_HELP(l, t)                                                                                              \
    P_HELP(l + 4, t + 6, 18, 17), P_HELP(l + 4, t + 31, 18, 17), P_HELP(l + 95, t + 6, 18, 17),                        \
        P_HELP(l + 95, t + 31, 18, 17)
#define P_UNIT(k) P_ENTRY(CARD, 633, 68 + 72 * (k), 750, 123 + 72 * (k), -1, -1, DrawBehind, DrawListCard, ClickUnit)

// The code reaches entries by the PURCHASE_ names plus an offset, so the order here must match
// those names. Runs such as the class buttons, buy cards, attachments and unit rows must stay
// unbroken, because the click handlers subtract the first index to get the position.
static Hotspot sPurchaseList[] = {
    P_HELP(60, 79, 32, 26),
    P_ARROW(68, 110, 109, ClickPrevNation),
    P_ARROW(68, 66, 110, ClickNextNation),
    P_BUTTON(29, 50, 136, 571, ClickGrade),
    P_BUTTON(29, 80, 137, 570, ClickGrade),
    P_BUTTON(29, 110, 138, 569, ClickGrade),
    P_CLASS(0, 95),
    P_CLASS(1, 97),
    P_CLASS(2, 98),
    P_CLASS(3, 99),
    P_CLASS(4, 100),
    P_CLASS(5, 101),
    P_CLASS(6, 102),
    P_NATION_ROW(0),
    P_NATION_ROW(1),
    P_NATION_ROW(2),
    P_NATION_ROW(3),
    P_NATION_ROW(4),
    P_BUY_ROW(0),
    P_BUY_ROW(1),
    P_BUY_ROW(2),
    P_BUY_ROW(3),
    P_BUY_ROW(4),
    P_BUTTON(569, 514, 81, 107, ClickBuy),
    P_ARROW(389, 71, 110, PageBuyUp),
    P_ARROW(389, 456, 109, PageBuyDown),
    P_HELP(422, 78, 22, 15),
    P_CELL(0, -1, -1),
    P_CELL(1, 224, 71),
    P_CELL(2, 225, 75),
    P_CELL(3, 226, 78),
    P_CELL(4, 227, 94),
    P_CELL(5, 228, 584),
    P_CELL(6, 232, 76),
    P_CELL(7, 233, 88),
    P_CELL(8, 234, 77),
    P_CELL(9, 235, 90),
    P_CELL(10, 236, 87),
    P_CELL(11, 237, 89),
    P_CELL(12, 238, 74),
    P_CELL(13, 239, 91),
    P_CELL(14, 240, 92),
    P_CELL(15, 241, 93),
    P_ABILITY(475),
    P_ABILITY(519),
    P_ABILITY(431),
    P_ABILITY(563),
    P_ATTACH(127, 113, 20),
    P_ATTACH(160, 114, 21),
    P_ATTACH(193, 115, 22),
    P_ATTACH(226, 116, 23),
    P_ATTACH(259, 117, 24),
    P_ATTACH(292, 118, 25),
    P_ATTACH(323, 119, 26),
    P_ATTACH(358, 120, 27),
    P_ATTACH(391, 134, 28),
    P_CARD_HELP(448, 98),
    P_CARD_HELP(633, 68),
    P_CARD_HELP(633, 140),
    P_CARD_HELP(633, 212),
    P_CARD_HELP(633, 284),
    P_CARD_HELP(633, 356),
    P_CARD_HELP(633, 428),
    P_ENTRY(CARD, 448, 98, 565, 153, -1, 63, DrawBehind, DrawDetailCard, nullptr),
    P_UNIT(0),
    P_UNIT(1),
    P_UNIT(2),
    P_UNIT(3),
    P_UNIT(4),
    P_UNIT(5),
    P_BUTTON(635, 514, 92, 328, ClickDisband),
    P_BUTTON(723, 514, 98, 110, LeavePurchaseScreen),
    P_ARROW(756, 71, 110, PageUnitsUp),
    P_ARROW(756, 472, 109, PageUnitsDown),
    P_ENTRY(HOTSPOT_ACTIVE, 0, 0, 799, 599, -1, 452, nullptr, nullptr, nullptr),
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
// The extra element is the HOTSPOT_END entry. This catches a missing or surplus line, but not two
// lines that have changed places.
static_assert(sizeof sPurchaseList / sizeof sPurchaseList[0] == PURCHASE_ENTRIES + 1, "one name per entry");

// Record 0 and unused records are no equipment.
static EquipRecord* DefinedEquipment(int index) {
    EquipRecord* e = index >= 1 ? GetEquipRecord(index) : nullptr;
    return e && (e->equipFlags & EQUIP_DEFINED) ? e : nullptr;
}

static bool InPurchaseModes() {
    return gGameMode == GAME_MODE_PURCHASE || gGameMode == GAME_MODE_UPGRADE || gGameMode == GAME_MODE_EDITOR_PURCHASE;
}
static bool Upgrading() { return gGameMode == GAME_MODE_UPGRADE; }

static void SetFlag(int entry, uint16_t flag, bool on) { SetEntryFlag(sPurchaseList, entry, flag, on); }
static void SetUsable(int entry, bool on) { SetEntryUsable(sPurchaseList, entry, on); }
static void Hide(int entry) { HideEntry(sPurchaseList, entry); }
// Does nothing while another screen's list is active, since the entry number would then mean a
// different hotspot.
static void Redraw(int entry) {
    if (gHotspotList == sPurchaseList)
        RedrawHotspot(entry);
}

// Falls back to player 0 when the current player is outside the table, so the result can always be
// used as an index.
static int Player() { return gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS ? gCurrentPlayer : 0; }
static int PlayerSide() { return gPlayerTable[Player()].side; }
// Takes a position in gPlaceTable, not a unit index. Positions outside the filled part give null,
// which lets the row loops run past the end of a short list.
static Unit* ListUnit(int i) {
    return i >= 0 && i < gPlaceCount && i < PLACE_TABLE_SIZE ? GetUnitPtr(Player(), gPlaceTable[i].unitIx) : nullptr;
}
static Unit* ChosenUnit() { return gPurchase.unit >= 0 ? GetUnitPtr(Player(), gPurchase.unit) : nullptr; }
// Maps a visible card to its equipment: with buyListTop 10, card 3 shows gBuyList[13]. The result
// 0 stands for an empty card.
static int BuyCardEquipment(int card) {
    int i = gPurchase.buyListTop + card;
    return card >= 0 && card < PURCHASE_BUY_CARDS && i >= 0 && i < gBuyCount ? gBuyList[i] : 0;
}
// The grade a card can really have. The -1 held while upgrading counts as 0, and equipment of a
// nation that fails InSideListOne stops at 1, so a chosen grade of 2 shows as 1 there.
static int CardGrade(int equipment) {
    int g = gPurchase.grade < 0 ? 0 : gPurchase.grade;
    const EquipRecord* e = DefinedEquipment(equipment);
    return e && !InSideListOne(e->nation) && g > 1 ? 1 : g;
}

static void DrawBehind(int entry) { ClearBehindEntry(sPurchaseList, PURCHASE_ENTRIES, entry, BOX_BEHIND); }

static void DrawBuyCard(int entry) {
    int card = entry - PURCHASE_BUY_CARD, equip = BuyCardEquipment(card);
    const EquipRecord* e = DefinedEquipment(equip);
    if (!e || gHotspotList != sPurchaseList)
        return;
    const Hotspot& h = sPurchaseList[entry];
    DrawShape(&gScreenTarget, &gInfoIconShapes, CARD_FRAME, h.left, h.top);
    int grade = CardGrade(equip);
    DrawUnitPictureAndStars(entry, equip, grade, grade);
    // Small flags start one frame after SMALL_FLAGS, as nations count from 1: nation 1 is frame
    // 40. Nation 0 has no flag.
    if (e->nation)
        DrawShape(&gScreenTarget, &gFlagShapes, SMALL_FLAGS + e->nation, h.left + 4, h.top + 37);
    // The mark goes on last so that the picture and the flag do not cover it.
    if (equip == gPurchase.equipment)
        DrawShape(&gScreenTarget, &gInfoIconShapes, CARD_MARK_FRAME, h.left, h.top);
}

static void DrawListCard(int entry) {
    if (gHotspotList == sPurchaseList)
        DrawUnitCard(ListUnit(gPurchase.unitListTop + entry - PURCHASE_UNIT), entry);
}

static void DrawDetailCard(int entry) {
    if (gHotspotList == sPurchaseList && gPurchase.panelShown)
        DrawUnitCard(&gPanelUnit, entry);
}

static void PrintPrestige() {
    char text[64];
    snprintf(text, sizeof text, "%s %d", GetText(TEXT_GUI, GUI_PRESTIGE), int(gPrestige[Player()]));
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(BOX_PRESTIGE, "%s", text);
    SelectTextColor(COLOUR_PALE_YELLOW);
}

// What the current choice costs; below 0 a refund.
static int CurrentCost() {
    if (!gPurchase.panelShown)
        return 0;
    int side = PlayerSide();
    int attachments = GetAttachmentCost(side, gPanelUnit.attachment1, gPanelUnit.attachment2);
    if (Upgrading()) {
        const Unit* u = ChosenUnit();
        if (!u)
            return 0;
        // Attachments are charged by difference. With an upgrade price of 120, attachments worth
        // 50 on the card and 30 on the unit, the cost is 140. Taking attachments off can bring the
        // total below 0.
        return GetUpgradeCost(u, gPurchase.equipment) + attachments -
               GetAttachmentCost(side, u->attachment1, u->attachment2);
    }
    return gPurchase.equipment ? GetUnitPrice(gPurchase.equipment, 0, gPurchase.grade) + attachments : 0;
}

// A refund passes whatever the balance is. Otherwise prestige has to cover the whole cost, and an
// exact match is enough.
static bool CanPay(int cost) { return cost < 0 || cost <= gPrestige[Player()]; }

// Codes start at 1 because 0 marks an empty attachment slot on a unit.
static int AttachmentCode(int k) { return k + 1; }

static void RefreshAttachments() {
    const EquipRecord* e = gPurchase.panelShown ? gPanelUnit.equipment : nullptr;
    int cls = e ? e->equipClass : 0;
    // The card may have changed to a class that cannot use what it held, so such attachments are
    // dropped before the buttons and the cost are worked out.
    if (e) {
        if (!AttachmentAllowed(cls, gPanelUnit.attachment1))
            gPanelUnit.attachment1 = 0;
        if (!AttachmentAllowed(cls, gPanelUnit.attachment2))
            gPanelUnit.attachment2 = 0;
    }
    bool full = gPanelUnit.attachment1 && gPanelUnit.attachment2;
    for (int k = 0; k < PURCHASE_ATTACHMENTS; k++) {
        int code = AttachmentCode(k);
        bool held = e && (gPanelUnit.attachment1 == code || gPanelUnit.attachment2 == code);
        // With both slots taken, the held attachments stay clickable so that they can be removed,
        // while the others are greyed until a slot is free.
        bool allowed = e && AttachmentAllowed(cls, code) && (held || !full);
        SetUsable(PURCHASE_ATTACH + k, allowed);
        SetFlag(PURCHASE_ATTACH + k, HOTSPOT_CHECKED, held);
        Redraw(PURCHASE_ATTACH + k);
    }
    gPurchase.attachmentCost = e ? GetAttachmentCost(PlayerSide(), gPanelUnit.attachment1, gPanelUnit.attachment2) : 0;
}

// Brings the detail card, its cost and its buttons in line with gPurchase and gPanelUnit. The
// attachments must come first: RefreshAttachments may drop some, and CurrentCost would otherwise
// still charge for them.
static void RefreshDetailCard() {
    RefreshAttachments();
    SetUsable(PURCHASE_DETAIL, gPurchase.panelShown);
    int cost = CurrentCost();
    char text[64] = "";
    if (gPurchase.panelShown)
        snprintf(text, sizeof text, "%s %d", GetText(TEXT_GUI, GUI_COST), cost);
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(BOX_COST, "%s", text);
    // An upgrade needs a chosen unit but no new equipment, since attachments alone can be changed.
    // A purchase needs equipment on the card, and a card showing an owned unit does not count.
    bool buyable = Upgrading() ? ChosenUnit() != nullptr
                               : gPurchase.equipment != 0 && gPurchase.panelShown && !gPurchase.panelShowsUnit;
    SetUsable(PURCHASE_BUY, buyable && CanPay(cost));
    if (!Upgrading())
        SetUsable(PURCHASE_DISBAND, gGameMode == GAME_MODE_EDITOR_PURCHASE || ChosenUnit() != nullptr);
    ShowDetailCardTexts(sPurchaseList, PURCHASE_CELLS, PURCHASE_CARD_NATION, BOX_VALUES, BOX_CARD,
                        gPurchase.panelShown ? &gPanelUnit : nullptr);
    Redraw(PURCHASE_DETAIL);
    Redraw(PURCHASE_BUY);
    Redraw(PURCHASE_DISBAND);
}

// The detail card shows a new unit of the equipment.
static void ShowNewUnit(int equipment) {
    const EquipRecord* e = DefinedEquipment(equipment);
    if (!e) {
        gPurchase.panelShown = false;
        return;
    }
    // The attachments are read before gPanelUnit is reset below, so those picked for one type
    // carry over to the next. An upgrade starts from what the chosen unit holds instead, and a
    // card that was hidden starts with none.
    uint8_t a1 = gPanelUnit.attachment1, a2 = gPanelUnit.attachment2;
    if (Upgrading())
        if (const Unit* u = ChosenUnit())
            a1 = u->attachment1, a2 = u->attachment2;
    if (!gPurchase.panelShown)
        a1 = a2 = 0;
    gPanelUnit = Unit{};
    gPanelUnit.equipment = DefinedEquipment(equipment);
    gPanelUnit.baseEquip = gPanelUnit.currentEquip = uint16_t(equipment);
    gPanelUnit.nameIndex = uint16_t(equipment);
    gPanelUnit.strength = gPanelUnit.maxStrength = FULL_STRENGTH;
    gPanelUnit.player = uint8_t(Player());
    gPanelUnit.side = uint8_t(PlayerSide());
    gPanelUnit.nation = e->nation;
    // The sample belongs to no unit table and has no map object; -1 marks both.
    gPanelUnit.unitIx = -1;
    gPanelUnit.mapObject = -1;
    // An upgrade previews grade 0. Otherwise flags, level and experience are all set from the same
    // grade: grade 2 gives UNIT_GRADE_2, level 2 and experience 200.
    int grade = Upgrading() ? 0 : CardGrade(equipment);
    gPanelUnit.flags = grade == 2 ? uint32_t(UNIT_GRADE_2) : grade == 1 ? uint32_t(UNIT_GRADE_1) : 0u;
    gPanelUnit.level = gPanelUnit.startLevel = uint8_t(grade);
    gPanelUnit.experience = uint16_t(grade * 100);
    gPanelUnit.attachment1 = a1;
    gPanelUnit.attachment2 = a2;
    // Comes after equipment and attachments are set, because GetUnitMaxAmmo is asked about the
    // finished sample.
    gPanelUnit.ammo = uint8_t(2 * GetUnitMaxAmmo(&gPanelUnit));
    gPurchase.panelShown = true;
    gPurchase.panelShowsUnit = false;
}

// Puts a copy of an owned unit on the card, or hides the card on null. Because it is a copy,
// ClickAttachment changes nothing on the real unit; UpgradeUnit writes the attachments back.
static void ShowListedUnit(const Unit* u) {
    gPurchase.panelShown = u != nullptr;
    gPurchase.panelShowsUnit = u != nullptr;
    if (u)
        gPanelUnit = *u;
}

// A long name runs past its box: the whole strip under the cards is cleared before they print.
static void ClearBeside(int firstBox, int lastBox, int left, int right) {
    // The strip runs from the top of the first box to the bottom of the last one, so a name box
    // and the price box below it are cleared together.
    gTextBoxes[BOX_BEHIND] = {int16_t(left),
                              gTextBoxes[firstBox].top,
                              int16_t(right),
                              gTextBoxes[lastBox].bottom,
                              TEXT_BG_SAVED_SCREEN,
                              0,
                              0};
    ClearTextBox(BOX_BEHIND);
}

// Redraws the visible page of the buy list: names, prices, flags for help and the cards
// themselves. It relies on gBuyList and buyListTop being up to date, and does not rebuild the
// list.
static void RefreshBuyCards() {
    // Each strip spans both columns. All are cleared before the card loop, since clearing one for
    // the right card would wipe the name just printed for the left card.
    for (int r = 0; r < PURCHASE_BUY_CARDS / 2; r++)
        ClearBeside(BOX_NAMES + 2 * r, BOX_PRICES + 2 * r, 124, 447);
    for (int c = 0; c < PURCHASE_BUY_CARDS; c++) {
        int equip = BuyCardEquipment(c);
        const EquipRecord* e = DefinedEquipment(equip);
        SetUsable(PURCHASE_BUY_CARD + c, e != nullptr);
        // An empty card is made invisible and its background is painted further down, which
        // removes the card that stood there before the list was paged or changed.
        if (!e)
            SetFlag(PURCHASE_BUY_CARD + c, HOTSPOT_VISIBLE, false);
        // The small area over the card's flag gets its help text from the nation, counted from 0
        // here; -1 leaves it without text.
        sPurchaseList[PURCHASE_NATION_HELP + c].text = e && e->nation ? int16_t(e->nation - 1) : int16_t(-1);
        SelectTextColor(COLOUR_LIGHT_GREEN);
        PrintTextBox(BOX_NAMES + c, "%s", e ? GetText(TEXT_EQUIP_NAMES, equip) : "");
        // Shows the base price, ten times the record's value: a value of 12 reads 120. Grade and
        // attachments appear in the detail card's cost, not here.
        if (e)
            PrintTextBox(BOX_PRICES + c, "%s %d", GetText(TEXT_GUI, GUI_COST), e->value * 10);
        else
            ClearTextBox(BOX_PRICES + c);
        SelectTextColor(COLOUR_PALE_YELLOW);
        if (e)
            Redraw(PURCHASE_BUY_CARD + c);
        else
            DrawBehind(PURCHASE_BUY_CARD + c);
    }
}

static void ListChosenClass() {
    ListBuyableEquipment(gPurchase.equipClass, gPurchase.nation, gScenarioHeader.year, gScenarioHeader.month, false,
                         false);
    // A shorter list may end before the old scroll position. With 23 entries the first card can be
    // at most entry 13, and with 4 entries it is entry 0.
    if (gPurchase.buyListTop > gBuyCount - PURCHASE_BUY_CARDS)
        gPurchase.buyListTop = int16_t(gBuyCount - PURCHASE_BUY_CARDS < 0 ? 0 : gBuyCount - PURCHASE_BUY_CARDS);
    RefreshBuyCards();
}

// Redraws the visible rows of the player's units from gPlaceTable. It leaves the scroll position
// alone, so callers that shorten the list must correct unitListTop first.
static void RefreshUnitRows() {
    for (int k = 0; k < PURCHASE_UNIT_ROWS; k++) {
        ClearBeside(BOX_UNIT_NAMES + k, BOX_UNIT_NAMES + k, 633, 799);
        const Unit* u = ListUnit(gPurchase.unitListTop + k);
        SetUsable(PURCHASE_UNIT + k, u != nullptr);
        if (!u)
            SetFlag(PURCHASE_UNIT + k, HOTSPOT_VISIBLE, false);
        // Compares unit indices rather than rows, so the mark stays with the chosen unit when the
        // list is scrolled or sorted again.
        SetFlag(PURCHASE_UNIT + k, HOTSPOT_CHECKED, u && u->unitIx == gPurchase.unit);
        SelectTextColor(COLOUR_LIGHT_GREEN);
        PrintTextBox(BOX_UNIT_NAMES + k, "%s", u ? GetUnitName(u) : "");
        SelectTextColor(COLOUR_PALE_YELLOW);
        if (u)
            Redraw(PURCHASE_UNIT + k);
        else
            DrawBehind(PURCHASE_UNIT + k);
    }
}

static bool ListHoldsClass(int cls) {
    for (int i = 0; i < gPlaceCount; i++)
        if (const Unit* u = ListUnit(i); u && u->equipment && u->equipment->equipClass == cls)
            return true;
    return false;
}

// Decides which classes can be chosen and moves the choice if needed. It reads classCounts, so
// after a change of nation CountClasses has to run first, and ListChosenClass afterwards, because
// equipClass may have changed.
static void RefreshClassButtons() {
    bool usable[BUY_CLASS_BUTTONS];
    // A class needs something on offer. When upgrading, the player must also own a listed unit of
    // that class, as there would be nothing to upgrade otherwise.
    for (int k = 0; k < BUY_CLASS_BUTTONS; k++)
        usable[k] = gPurchase.classCounts[gBuyClassTable[k]] > 0 && (!Upgrading() || ListHoldsClass(gBuyClassTable[k]));
    // ChooseClassButton may return another button than the one passed in, so equipClass is set
    // again from the result before the check marks are drawn.
    gPurchase.classButton = ChooseClassButton(gPurchase.classButton, usable);
    gPurchase.equipClass = gBuyClassTable[gPurchase.classButton];
    for (int k = 0; k < BUY_CLASS_BUTTONS; k++) {
        SetUsable(PURCHASE_CLASS + k, usable[k]);
        SetFlag(PURCHASE_CLASS + k, HOTSPOT_CHECKED, k == gPurchase.classButton);
        Redraw(PURCHASE_CLASS + k);
    }
}

static void RefreshGradeButtons() {
    if (Upgrading())
        return;
    const EquipRecord* e = DefinedEquipment(gPurchase.equipment);
    // With no equipment chosen yet, all three grades stay open. Once equipment is chosen its
    // nation decides, and a grade of 2 that is not allowed drops to 1, which also lowers the price
    // that CurrentCost asks for.
    bool eliteAllowed = !e || InSideListOne(e->nation);
    if (!eliteAllowed && gPurchase.grade > 1)
        gPurchase.grade = 1;
    for (int g = 0; g < 3; g++) {
        SetUsable(PURCHASE_GRADE + g, g < 2 || eliteAllowed);
        SetFlag(PURCHASE_GRADE + g, HOTSPOT_CHECKED, g == gPurchase.grade);
        Redraw(PURCHASE_GRADE + g);
    }
}

static void DrawFlag() {
    // Nation 0 means none, and flags are stored from frame 0, so nation 3 is frame 2 and a nation
    // equal to the count is still valid.
    if (gHotspotList != sPurchaseList || !gPurchase.nation || gPurchase.nation > gFlagShapes.count)
        return;
    const Hotspot& h = sPurchaseList[PURCHASE_FLAG];
    DrawBehind(PURCHASE_FLAG);
    DrawShape(&gScreenTarget, &gFlagShapes, gPurchase.nation - 1, h.left, h.top);
}

// Chooses the unit at list position i, as a click on it.
static void ChooseListUnit(int i) {
    const Unit* u = ListUnit(i);
    if (!u)
        return;
    gPurchase.unit = u->unitIx;
    // Choosing an owned unit cancels a pending purchase. When upgrading it also clears the new
    // type picked for the unit chosen before.
    gPurchase.equipment = 0;
    ShowListedUnit(u);
    // In an upgrade the buy side follows the unit: its nation and class are set first, then the
    // classes are counted, the buttons refreshed and the list rebuilt, each step using the result
    // of the one before. If no button carries the unit's class, the earlier button stays for
    // RefreshClassButtons to judge.
    if (Upgrading()) {
        gPurchase.nation = u->nation;
        int cls = u->equipment ? u->equipment->equipClass : 0;
        for (int k = 0; k < BUY_CLASS_BUTTONS; k++)
            if (gBuyClassTable[k] == cls)
                gPurchase.classButton = k;
        CountClasses();
        RefreshClassButtons();
        gPurchase.buyListTop = 0;
        ListChosenClass();
        DrawFlag();
    }
    RefreshUnitRows();
    RefreshDetailCard();
}

// Fills gPlaceTable with the units that can be upgraded: free slots, auxiliaries and units with an
// arrival turn set are left out. The table is wiped first so that no entry of an earlier list
// remains, and units beyond its size are not listed.
static void ListCoreUnits() {
    gPlaceCount = 0;
    for (UnitListEntry& e : gPlaceTable)
        e = {-1, 0};
    for (const Unit& u : gUnitTable[Player()])
        if (u.status != UNIT_FREE && !(u.flags & UNIT_AUXILIARY) && !u.arrivalTurn && gPlaceCount < PLACE_TABLE_SIZE)
            gPlaceTable[gPlaceCount++] = {u.unitIx, 0};
    SortUnitList(gPlaceTable, gPlaceCount);
}

void InitPurchaseScreen() {
    SetHotspotList(sPurchaseList);
    // After a timed wait or a yes/no question this is still the same visit, so the choices, the
    // lists and the return mode have to survive. The hotspot list is set again and nothing else.
    if (gLastGameMode == GAME_MODE_TIMED_WAIT || gLastGameMode == GAME_MODE_YES_NO)
        return;
    // Held while the refresh calls below set up the entries. Both ways out from here must put it
    // back to 0, including the early one for an empty upgrade list.
    gSuppressHotspotDraw = 1;
    DrawMapUnderPanels();
    DrawShape(&gScreenTarget, &gPurchaseShapes, 1, 18, 40);
    DrawShape(&gScreenTarget, &gPurchaseShapes, 2, 103, 40);
    DrawShape(&gScreenTarget, &gPurchaseShapes, 3, 620, 40);
    SaveScreen();

    bool upgrading = Upgrading(), editor = gGameMode == GAME_MODE_EDITOR_PURCHASE;
    sPurchaseList[PURCHASE_SCREEN].text = int16_t(upgrading ? 455 : editor ? 456 : 452);
    sPurchaseList[PURCHASE_BUY].picture = int16_t(upgrading ? 93 : 81);
    sPurchaseList[PURCHASE_BUY].text = int16_t(upgrading ? 66 : 107);
    if (upgrading)
        Hide(PURCHASE_DISBAND);
    else if (!editor)
        SetUsable(PURCHASE_DISBAND, false);
    // Covers the two nation arrows and the three grade buttons, which lie between these names in
    // the list. An upgrade takes its nation from the unit and has no grade to choose.
    for (int e = PURCHASE_PREV_NATION; e < PURCHASE_CLASS; e++)
        if (upgrading)
            Hide(e);
        else
            SetUsable(e, true);

    // Coming back from a look at a unit keeps the detail card, the class and above all returnMode.
    // Storing the last mode again would make leaving this screen lead back to that unit view.
    bool back = gLastGameMode == GAME_MODE_UNIT_VIEW || gLastGameMode == GAME_MODE_INSPECT_UNIT;
    if (!back) {
        gPurchase.buyListTop = gPurchase.unitListTop = 0;
        gPurchase.equipClass = 0;
        gPurchase.classButton = FALLBACK_CLASS_BUTTON;
        gPurchase.panelShown = gPurchase.panelShowsUnit = false;
        gPanelUnit = Unit{};
        gPurchase.equipment = 0;
        // The value -1 means that no grade applies; CardGrade reads it as 0.
        gPurchase.grade = upgrading ? -1 : 0;
        gPurchase.returnMode = uint8_t(gLastGameMode);
    }
    if (upgrading) {
        ListCoreUnits();
        if (gPlaceCount == 0) {
            DebugPrint("ERROR: Went to Upgrade with no units!\n");
            gSuppressHotspotDraw = 0;
            LeavePurchaseScreen();
            return;
        }
        // Falls back to the first unit when the wanted one is not in the list, for example because
        // it is an auxiliary.
        int wanted = 0;
        for (int i = 0; i < gPlaceCount; i++)
            if (gPlaceTable[i].unitIx == gPurchase.upgradeUnitWanted)
                wanted = i;
        // Scrolls just far enough to show the wanted unit in the last of the six rows: position 8
        // gives top 3, and positions 0 to 5 leave the list at 0.
        gPurchase.unitListTop = int16_t(wanted < PURCHASE_UNIT_ROWS ? 0 : wanted - PURCHASE_UNIT_ROWS + 1);
        ChooseListUnit(wanted);
    } else {
        BuildPlaceTable(Player());
        gPurchase.unit = -1;
        gPurchase.nationSlot = 0;
        gPurchase.nation = gScenarioHeader.players[Player()].nations[0];
        // The order matters: the counts decide the usable classes, the class buttons settle
        // equipClass, and ListChosenClass lists that class. The detail card comes last because it
        // depends on the grade and the chosen equipment.
        CountClasses();
        RefreshClassButtons();
        RefreshGradeButtons();
        RefreshUnitRows();
        ListChosenClass();
        RefreshDetailCard();
    }
    gSuppressHotspotDraw = 0;
    RequestRedraw(true);
}

void DrawPurchaseScreen() {
    BeginPanelRedraw();
    // The entries first: a cell's background would cover the value printed in it.
    DrawHotspotList(sPurchaseList);
    RefreshBuyCards();
    RefreshUnitRows();
    RefreshDetailCard();
    PrintPrestige();
    DrawFlag();
}

void LeavePurchaseScreen() {
    // A visit that began on the map goes on to deployment when gPlaceTable has units in it, and
    // back to the map when it is empty.
    if (gPurchase.returnMode == GAME_MODE_MAP) {
        if (gPlaceCount > 0) {
            gDeployZoneRule = 0;
            SetGameMode(GAME_MODE_DEPLOY, true);
        } else {
            SetGameMode(GAME_MODE_MAP, true);
        }
        return;
    }
    // In the editor, listed units lead to the editor's own deployment. With an empty list the
    // screen returns to where it came from.
    if (gEditorActive && gPlaceCount > 0) {
        SetGameMode(GAME_MODE_EDITOR_DEPLOY, true);
        return;
    }
    if (!gEditorActive)
        RequestRedraw(true);
    SetGameMode(gPurchase.returnMode, true);
}

// The wanted unit is stored before the mode changes, because InitPurchaseScreen reads it to choose
// and scroll to that unit.
void EnterUpgrade(int unitIx) {
    gPurchase.upgradeUnitWanted = int16_t(unitIx);
    SetGameMode(GAME_MODE_UPGRADE, true);
}

// Applies the attachments on the card, and new equipment if any, to the chosen unit and settles
// the price. False means that nothing was changed, either for want of a unit or of prestige.
bool UpgradeUnit(int newEquipment) {
    Unit* u = ChosenUnit();
    if (!u)
        return false;
    // Taken before the unit is touched, because CurrentCost measures against its present equipment
    // and attachments. Once those are overwritten the attachment difference would be 0.
    int d = CurrentCost();
    // The greyed button is not the only way here: keys and replayed clicks reach it too.
    if (!CanPay(d))
        return false;
    // The amount is passed without its sign and the last argument tells spending from refunding: a
    // cost of -30 becomes 30 with false.
    ChangePrestige(d > 0 ? d : -d, u->player, d > 0);
    u->attachment1 = gPanelUnit.attachment1;
    u->attachment2 = gPanelUnit.attachment2;
    // No new type, the same type or an undefined one leaves the equipment alone. The attachments
    // are already stored, so this still counts as a success and the ammo is set anew.
    if (newEquipment < 1 || newEquipment >= MAX_EQUIP || newEquipment == u->baseEquip ||
        !DefinedEquipment(newEquipment)) {
        u->ammo = uint8_t(2 * GetUnitMaxAmmo(u));
        return true;
    }
    u->baseEquip = u->currentEquip = uint16_t(newEquipment);
    u->equipment = DefinedEquipment(newEquipment);
    u->ammo = uint8_t(2 * GetUnitMaxAmmo(u));
    // A unit without a name of its own is called after its equipment, so its name index follows
    // the change. Renamed units and those named by the scenario keep theirs.
    if (!(u->flags & (UNIT_RENAMED | UNIT_SCENARIO_NAME)))
        u->nameIndex = uint16_t(newEquipment);
    return true;
}

static void ClickBuy() {
    gUndoAllowed = 0;
    if (Upgrading()) {
        if (!UpgradeUnit(gPurchase.equipment))
            return;
        // Ends the pending choice and copies the changed unit back to the card. Card and unit then
        // hold the same attachments, so their difference costs nothing until the next change.
        gPurchase.equipment = 0;
        ShowListedUnit(ChosenUnit());
        PrintPrestige();
        RefreshBuyCards();
        RefreshUnitRows();
        RefreshDetailCard();
        return;
    }
    // Offered is asked again at the moment of buying, and a card that shows an owned unit is
    // refused, as it is no new purchase.
    if (!gPurchase.equipment || gPurchase.panelShowsUnit || !Offered(gPurchase.equipment))
        return;
    BuyUnitRecord r{uint16_t(gPurchase.equipment),
                    gPanelUnit.attachment1,
                    gPanelUnit.attachment2,
                    uint16_t(Player()),
                    0,
                    int16_t(gPurchase.grade),
                    0};
    int ix = BuyUnit(r);
    // A negative index means that no unit was made. The card is refreshed so that the button and
    // the cost match the current state, and the lists stay as they were.
    if (ix < 0) {
        RefreshDetailCard();
        return;
    }
    Unit* u = GetUnitPtr(Player(), ix);
    // The unit takes the nation of its equipment, which need not be the player's first nation.
    if (const EquipRecord* e = u->equipment)
        u->nation = e->nation;
    if (gPlaceCount < PLACE_TABLE_SIZE)
        gPlaceTable[gPlaceCount++] = {int16_t(ix), 0};
    SortUnitList(gPlaceTable, gPlaceCount);
    // Sorting may have moved the new unit, so it is looked up by its index and the list is
    // scrolled until it shows, in the last row if it lies beyond the first page.
    for (int i = 0; i < gPlaceCount; i++)
        if (gPlaceTable[i].unitIx == ix)
            gPurchase.unitListTop = int16_t(i < PURCHASE_UNIT_ROWS ? 0 : i - PURCHASE_UNIT_ROWS + 1);
    RefreshUnitRows();
    RefreshDetailCard();
    PrintPrestige();
}

static void ClickDisband() {
    Unit* u = ChosenUnit();
    if (!u || Upgrading())
        return;
    if (!AskYesNo(GetText(TEXT_GUI, GUI_DISBAND_QUESTION), true))
        return;
    // The unit leaves the list before it is destroyed, so that no row refers to a freed slot. Its
    // worth, the hook message and the prestige change also come before DestroyUnit, since they
    // read the unit's fields.
    RemoveFromPlaceTable(u->unitIx);
    SortUnitList(gPlaceTable, gPlaceCount);
    // One row fewer could leave the last page short: with 8 units left and six rows, a top of 3
    // goes back to 2.
    if (gPurchase.unitListTop > gPlaceCount - PURCHASE_UNIT_ROWS)
        gPurchase.unitListTop = int16_t(gPlaceCount - PURCHASE_UNIT_ROWS < 0 ? 0 : gPlaceCount - PURCHASE_UNIT_ROWS);
    // Units flagged UNIT_NO_VALUE bring nothing back. The hook gets the same refund that is
    // credited below.
    int refund = (u->flags & UNIT_NO_VALUE) ? 0 : GetUnitWorth(u);
    HookSendSellUnit(u->player, u->unitIx, refund);
    ChangePrestige(refund, u->player, false);
    DestroyUnit(u, false, true);
    // The index and the copy on the card both describe a unit that is gone, so both are cleared
    // before the next redraw.
    gPurchase.unit = -1;
    gPurchase.panelShown = gPurchase.panelShowsUnit = false;
    RequestRedraw(true);
}

// Switches to another of the player's nations, sliding the old flag out and the new one in, then
// rebuilds everything that depends on the nation. The same slot, a slot out of range or an empty
// one changes nothing.
static void ChangeNationSlot(int slot, bool fromAbove) {
    const PlayerSetup& p = gScenarioHeader.players[Player()];
    if (slot == gPurchase.nationSlot || slot < 0 || slot >= NATIONS_PER_PLAYER || !p.nations[slot])
        return;
    int old = gPurchase.nation;
    gPurchase.nationSlot = slot;
    gPurchase.nation = p.nations[slot];
    const Hotspot& h = sPurchaseList[PURCHASE_FLAG];
    int height = h.bottom - h.top + 1;
    // Drawing goes through a target of the flag's size, with positions relative to it, so the
    // parts of both flags that slide past its edge stay off the rest of the panel.
    DrawTarget t = {h.left, h.top, h.right, h.bottom, gBackBuffer};
    for (int step = 1; step <= SLIDE_STEPS && old && gPurchase.nation <= gFlagShapes.count; step++) {
        // The two flags stay exactly one height apart. With a height of 27, step 4 gives a shift
        // of 9: from above, the old flag is at 9 and the new one at -18, and at step 12 they reach
        // 27 and 0.
        int shift = height * step / SLIDE_STEPS;
        DrawBehind(PURCHASE_FLAG);
        DrawShape(&t, &gFlagShapes, old - 1, 0, fromAbove ? shift : -shift);
        DrawShape(&t, &gFlagShapes, gPurchase.nation - 1, 0, fromAbove ? shift - height : height - shift);
        PresentDirtyRects(false);
        TimedWait(SLIDE_MS, false);
        // The screen can change during the wait. If another list is active by then, drawing on
        // would paint over that screen.
        if (gHotspotList != sPurchaseList)
            return;
    }
    CountClasses();
    RefreshClassButtons();
    gPurchase.buyListTop = 0;
    ListChosenClass();
    if (gPurchase.panelShown && !gPurchase.panelShowsUnit)
        ShowNewUnit(gPurchase.equipment);
    RefreshGradeButtons();
    RefreshDetailCard();
    DrawFlag();
}

static void ClickNextNation() {
    const PlayerSetup& p = gScenarioHeader.players[Player()];
    int next = gPurchase.nationSlot + 1;
    // Nations fill the slots from 0, so the first empty slot ends the round and leads back to the
    // first nation.
    if (next >= NATIONS_PER_PLAYER || !p.nations[next])
        next = 0;
    ChangeNationSlot(next, false);
}

static void ClickPrevNation() {
    const PlayerSetup& p = gScenarioHeader.players[Player()];
    int prev = gPurchase.nationSlot - 1;
    // Going back from slot 0 searches down from the last slot for a filled one. With nations in
    // slots 0 and 1 it stops at 1; with a single nation it ends at 0 and ChangeNationSlot does
    // nothing.
    if (prev < 0)
        for (prev = NATIONS_PER_PLAYER - 1; prev > 0 && !p.nations[prev]; prev--) {}
    ChangeNationSlot(prev, true);
}

static void ClickGrade() {
    int g = gActiveButton - PURCHASE_GRADE;
    // The grade belongs to a new unit on the card. An owned unit keeps its own, so the click is
    // ignored while one is shown.
    if (g < 0 || g > 2 || Upgrading() || !gPurchase.panelShown || gPurchase.panelShowsUnit)
        return;
    const EquipRecord* e = DefinedEquipment(gPurchase.equipment);
    if (g == 2 && e && !InSideListOne(e->nation))
        return;
    gPurchase.grade = g;
    // The sample is built again because flags, level and experience all depend on the grade. The
    // attachments already picked are carried over.
    ShowNewUnit(gPurchase.equipment);
    RefreshGradeButtons();
    RefreshBuyCards();
    RefreshDetailCard();
}

static void ClickClass() {
    int k = gActiveButton - PURCHASE_CLASS;
    if (k < 0 || k >= BUY_CLASS_BUTTONS || k == gPurchase.classButton)
        return;
    gPurchase.classButton = k;
    gPurchase.equipClass = gBuyClassTable[k];
    RefreshClassButtons();
    gPurchase.buyListTop = 0;
    // When upgrading, the first listed unit of the class becomes the chosen unit, and
    // ChooseListUnit then rebuilds the buy list and the card for it.
    if (Upgrading()) {
        for (int i = 0; i < gPlaceCount; i++)
            if (const Unit* u = ListUnit(i); u && u->equipment && u->equipment->equipClass == gPurchase.equipClass) {
                gPurchase.unitListTop = int16_t(i);
                ChooseListUnit(i);
                break;
            }
        return;
    }
    // When buying, the unit list just scrolls to the first unit of the class and the chosen unit
    // stays the same.
    for (int i = 0; i < gPlaceCount; i++)
        if (const Unit* u = ListUnit(i); u && u->equipment && u->equipment->equipClass == gPurchase.equipClass) {
            gPurchase.unitListTop = int16_t(i);
            break;
        }
    ListChosenClass();
    // A pending purchase belongs to the class just left, so it is dropped. An owned unit on the
    // card stays.
    if (gPurchase.panelShown && !gPurchase.panelShowsUnit) {
        gPurchase.panelShown = false;
        gPurchase.equipment = 0;
    }
    RefreshUnitRows();
    RefreshGradeButtons();
    RefreshDetailCard();
}

static void ClickBuyCard() {
    int equip = BuyCardEquipment(gActiveButton - PURCHASE_BUY_CARD);
    if (!equip || (equip == gPurchase.equipment && gPurchase.panelShown && !gPurchase.panelShowsUnit))
        return;
    // Attachments carry over from one new unit to the next, but not from an owned unit. Hiding the
    // card here makes ShowNewUnit start with empty slots in that case.
    bool keep = gPurchase.panelShown && !gPurchase.panelShowsUnit;
    if (!keep && !Upgrading())
        gPurchase.panelShown = false;
    gPurchase.equipment = int16_t(equip);
    // Buying and choosing an owned unit exclude each other. In an upgrade the unit must stay
    // chosen, as it is the one that receives the new equipment.
    if (!Upgrading())
        gPurchase.unit = -1;
    RefreshGradeButtons();
    ShowNewUnit(equip);
    RefreshBuyCards();
    RefreshUnitRows();
    RefreshDetailCard();
}

// Moves a list's first entry by step, keeping the last page full.
static int16_t Page(int top, int step, int count, int page) {
    // With 23 entries and pages of 10, paging down from 10 aims at 20 but stops at 13, so ten
    // entries still show. Paging up from 13 gives 3 and then 0.
    int next = top + step;
    if (next + page > count)
        next = count - page;
    // Also catches lists shorter than one page, where count - page is negative.
    return int16_t(next < 0 ? 0 : next);
}

static void PageBuyUp() {
    gPurchase.buyListTop = Page(gPurchase.buyListTop, -PURCHASE_BUY_CARDS, gBuyCount, PURCHASE_BUY_CARDS);
    RefreshBuyCards();
}
static void PageBuyDown() {
    gPurchase.buyListTop = Page(gPurchase.buyListTop, PURCHASE_BUY_CARDS, gBuyCount, PURCHASE_BUY_CARDS);
    RefreshBuyCards();
}
static void PageUnitsUp() {
    gPurchase.unitListTop = Page(gPurchase.unitListTop, -PURCHASE_UNIT_ROWS, gPlaceCount, PURCHASE_UNIT_ROWS);
    RefreshUnitRows();
}
static void PageUnitsDown() {
    gPurchase.unitListTop = Page(gPurchase.unitListTop, PURCHASE_UNIT_ROWS, gPlaceCount, PURCHASE_UNIT_ROWS);
    RefreshUnitRows();
}

static void ClickAttachment() {
    int code = AttachmentCode(gActiveButton - PURCHASE_ATTACH);
    if (code < 1 || code > PURCHASE_ATTACHMENTS || !gPurchase.panelShown)
        return;
    // A click on a held attachment removes it, and on another one fills the first free slot. With
    // both slots taken a further attachment is ignored. The change stays on the sample until the
    // unit is bought or upgraded.
    if (gPanelUnit.attachment1 == code)
        gPanelUnit.attachment1 = 0;
    else if (gPanelUnit.attachment2 == code)
        gPanelUnit.attachment2 = 0;
    else if (!gPanelUnit.attachment1)
        gPanelUnit.attachment1 = uint8_t(code);
    else if (!gPanelUnit.attachment2)
        gPanelUnit.attachment2 = uint8_t(code);
    RefreshDetailCard();
}

static void ClickUnit() {
    int i = gPurchase.unitListTop + gActiveButton - PURCHASE_UNIT;
    if (!ListUnit(i))
        return;
    ChooseListUnit(i);
    // In an upgrade ChooseListUnit has already redrawn the buy side. When buying, the cards still
    // show the mark of the equipment whose choice was just cleared.
    if (!Upgrading()) {
        RefreshBuyCards();
        RefreshGradeButtons();
    }
}

// The unit a card help area belongs to, and which help it gives.
static const Unit* HelpUnit(int entry, int* kind) {
    if (entry >= PURCHASE_CARD_HELP && entry < PURCHASE_DETAIL) {
        // There are four areas to a card, those of the detail card first and then the unit rows.
        // For n = 10 the kind is the third, 10 % 4 = 2, and the row is (10 - 4) / 4 = 1.
        int n = entry - PURCHASE_CARD_HELP;
        *kind = CARD_HELP_EXPERIENCE + n % 4;
        if (n < 4)
            return gPurchase.panelShown ? &gPanelUnit : nullptr;
        return ListUnit(gPurchase.unitListTop + (n - 4) / 4);
    }
    *kind = CARD_HELP_NAME;
    if (entry == PURCHASE_DETAIL)
        return gPurchase.panelShown ? &gPanelUnit : nullptr;
    if (entry >= PURCHASE_UNIT && entry < PURCHASE_UNIT + PURCHASE_UNIT_ROWS)
        return ListUnit(gPurchase.unitListTop + entry - PURCHASE_UNIT);
    return nullptr;
}

// Runs for the entry under the pointer: it takes the highlight off the entry left behind, puts one
// on the new entry and shows its help. gHelpHotspot remembers the entry already handled, so
// resting on it does no further work.
static void HoverPurchase() {
    int now = gActiveButton, before = gHelpHotspot;
    if (now == before || now < 0 || now >= PURCHASE_ENTRIES || !InPurchaseModes() || gHotspotList != sPurchaseList)
        return;
    bool beforeButton = before >= 0 && before < PURCHASE_ENTRIES && (sPurchaseList[before].flags & HOTSPOT_ACTIVE) &&
                        sPurchaseList[before].picture >= 0 && before != PURCHASE_SCREEN;
    // Buttons were highlighted and cells drawn pressed when the pointer came in, so drawing them
    // again brings back their normal look.
    if (beforeButton || (before >= PURCHASE_CELLS && before < PURCHASE_ATTACH))
        Redraw(before);
    Hotspot& h = sPurchaseList[now];
    if ((h.flags & HOTSPOT_ACTIVE) && h.picture >= 0 && now != PURCHASE_SCREEN)
        DrawButtonHighlight();
    if (now >= PURCHASE_CELLS && now < PURCHASE_ATTACH && (h.flags & HOTSPOT_VISIBLE) && h.picture >= 0) {
        // The pressed flag is set for this one drawing and then taken back, so the cell does not
        // stay pressed for later redraws.
        uint16_t keep = h.flags;
        h.flags |= HOTSPOT_PRESSED;
        Redraw(now);
        h.flags = keep;
    }
    int kind;
    const Unit* u = HelpUnit(now, &kind);
    char text[POPUP_TEXT_MAX + 1] = "";
    // Card areas without a unit take this path too. FormatCardHelp is then given null, and when it
    // yields no text the popup is hidden rather than left from the entry before.
    if (u || (now >= PURCHASE_CARD_HELP && now <= PURCHASE_UNIT + PURCHASE_UNIT_ROWS - 1)) {
        CallSeam(gSeams.clearScreenBars);
        if (!FormatCardHelp(u, kind, text, sizeof text)) {
            HidePopupText();
        } else {
            // The popup ends 15 pixels left of the card it describes, whose left edge is 633 for
            // the unit rows and 448 for the detail card: a text 100 wide beside a unit row starts
            // at 518.
            int cardLeft = now >= PURCHASE_UNIT || (now >= PURCHASE_CARD_HELP + 4 && now < PURCHASE_DETAIL) ? 633 : 448;
            ShowPopupText(cardLeft - GetTextWidth(text) - 15, h.top, 0, "%s", text);
        }
        gHelpHotspot = int16_t(now);
        return;
    }
    // The buy cards have no text of their own in the list. It is set on hover because the same
    // cards serve for buying and for upgrading.
    if (now >= PURCHASE_BUY_CARD && now < PURCHASE_BUY_CARD + PURCHASE_BUY_CARDS)
        h.text = int16_t(Upgrading() ? 502 : 504);
    ShowHotspotHelp();
    gHelpHotspot = int16_t(now);
}

// All three modes share the same functions, which look at gGameMode to tell them apart.
void RegisterPurchaseScreens() {
    RegisterGameMode(GAME_MODE_PURCHASE, InitPurchaseScreen, DrawPurchaseScreen, LeavePurchaseScreen, nullptr);
    RegisterGameMode(GAME_MODE_UPGRADE, InitPurchaseScreen, DrawPurchaseScreen, LeavePurchaseScreen, nullptr);
    RegisterGameMode(GAME_MODE_EDITOR_PURCHASE, InitPurchaseScreen, DrawPurchaseScreen, LeavePurchaseScreen, nullptr);
}
