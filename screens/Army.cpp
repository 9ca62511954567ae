// Army.cpp -- the army screen (mode 25): the player's units, their detail card and orders; the unit-list order
#include "screens/Army.h"
#include "screens/Purchase.h"
#include "screens/UnitDetail.h"
#include "screens/Unitpanel.h"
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
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Place.h"
#include "world/Purchase.h"
#include "world/Scenario.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <cstdio>
#include <cstring>
#include <initializer_list>

// Builds a list of the current player's units sorted by class and nation, shows it ten cards at a
// time beside a detail card, and carries out the orders given there. BuildArmyList fills gArmy,
// which the refresh routines then read; gArmy keeps unit indexes rather than pointers, so
// ListedUnit and PanelUnit look the unit up again at each use. Cards, paging and card clicks work
// through sLayout, so another screen can take over the layout by calling ShowArmyLayoutIn first.
// In the campaign purchase phase the same screen also changes strength for prestige, and leaving
// it starts the scenario.
ArmyState gArmy;
int16_t gClassFirstIndex[CLASS_COUNT];
static ArmyLayoutUser sLayout = {}; // the screen that shows the cards and the detail card now

// Tank, antitank, artillery, recon, air defence, flak, infantry, helicopter; the rest is not listed.
static const int8_t CLASS_SORT_WEIGHTS[CLASS_COUNT] = {-1, 6, 0,  3,  1,  5,  -1, -1, 2,  4,  -1,
                                                       -1, 7, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// Text box numbers and card geometry in pixels. BOX_NAMES and BOX_EQUIPMENT each begin a run of
// ten boxes, one per card, so card k prints in 57 + k and 67 + k. BOX_BEHIND has no fixed place:
// RefreshArmyRows moves it over whatever strip it is about to clear.
enum : int {
    BOX_NAMES = 57,
    BOX_EQUIPMENT = 67,
    BOX_CARD = 77,
    BOX_VALUES = 82,
    BOX_PRESTIGE = 96,
    BOX_BEHIND = 267,
    CARD_MARK_FRAME = 32,
    CARD_LEFT = 320,
    CARD_WIDTH = 118,
};

static void DrawBehind(int entry);
static void DrawArmyCard(int entry);
static void DrawDetail(int entry);
static void HoverArmy();
static void ClickCard();
static void PageUp();
static void PageDown();
static void ClickReinforce();
static void ClickReduce();
static void ClickAirSupremacy();
static void ClickDossier();
static void ClickInspect();
static void ClickSelect();
static void ClickPurchase();
static void ClickUpgrade();
static void ClickRename();
static void ClickDisband();
static void ClickMenu();
static void RightClickScreen();

constexpr uint16_t BTN = HOTSPOT_VISIBLE | HOTSPOT_ACTIVE | HOTSPOT_DRAW_BEFORE;
constexpr uint16_t ICON = HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE;
constexpr uint16_t CARD = HOTSPOT_VISIBLE | HOTSPOT_DRAW_BEFORE | HOTSPOT_DRAW_AFTER;
// Gives the entries built from it the same right click and hover handlers; CopyArmyEntries swaps
// both when another screen borrows the entries.
#define A_ENTRY(flags, l, t, r, b, pic, text, before, after, click)                                                    \
    {                                                                                                                  \
        uint16_t(flags), int16_t(l), int16_t(t), int16_t(r), int16_t(b), pic, text, 0, before, after, click,           \
            RightClickScreen, HoverArmy                                                                                \
    }
#define A_HELP(l, t) A_ENTRY(HOTSPOT_GREYED, l, t, (l) + 18, (t) + 17, -1, -1, nullptr, nullptr, nullptr)
// Four small help areas near the corners of a card, in the order that HoverArmy decodes with now %
// 4. Changing the order here changes which help text a corner shows.
#define A_CARD_HELP(l, t)                                                                                              \
    A_HELP((l) + 4, (t) + 6), A_HELP((l) + 4, (t) + 31), A_HELP((l) + 95, (t) + 6), A_HELP((l) + 95, (t) + 31)
#define A_ROW_HELP(r) A_CARD_HELP(320, 65 + 88 * (r)), A_CARD_HELP(463, 65 + 88 * (r))
#define A_CARD(l, t) A_ENTRY(CARD, l, t, (l) + 117, (t) + 55, -1, -1, DrawBehind, DrawArmyCard, ClickCard)
#define A_ROW(r) A_CARD(CARD_LEFT, 65 + 88 * (r)), A_CARD(463, 65 + 88 * (r))
// Stat cells lie four to a row, 44 pixels apart across and 53 down. Cell 6 is column 2 of row 1,
// so its left is 119 + 88 = 207 and its top 221 + 53 = 274.
#define A_CELL(k, pic, text)                                                                                           \
    A_ENTRY(ICON, 119 + 44 * ((k) % 4), 221 + 53 * ((k) / 4), 162 + 44 * ((k) % 4), 273 + 53 * ((k) / 4), pic, text,   \
            DrawBehind, nullptr, nullptr)
#define A_ABILITY(l) A_ENTRY(0, l, 454, (l) + 19, 473, -1, -1, DrawBehind, nullptr, nullptr)
#define A_BUTTON(l, pic, text, click) A_ENTRY(BTN, l, 508, (l) + 25, 533, pic, text, DrawBehind, nullptr, click)
#define A_ARROW(t, pic, click) A_ENTRY(BTN, 583, t, 599, (t) + 8, pic, -1, DrawBehind, nullptr, click)

// The order must match ArmyEntry, because the code addresses entries by index; the assertion below
// catches a wrong count but not two swapped lines. The first 78 entries are the shared layout, the
// order buttons follow. Select and Upgrade occupy the same place at 426, so one of them has to be
// hidden at any time.
static Hotspot sArmyList[] = {
    A_CARD_HELP(151, 106),
    A_ROW_HELP(0),
    A_ROW_HELP(1),
    A_ROW_HELP(2),
    A_ROW_HELP(3),
    A_ROW_HELP(4),
    A_ENTRY(CARD, 151, 106, 268, 161, -1, 63, DrawBehind, DrawDetail, nullptr),
    A_ROW(0),
    A_ROW(1),
    A_ROW(2),
    A_ROW(3),
    A_ROW(4),
    A_ENTRY(HOTSPOT_GREYED, 121, 66, 141, 79, -1, -1, nullptr, nullptr, nullptr),
    A_CELL(0, -1, -1),
    A_CELL(1, 224, 71),
    A_CELL(2, 225, 75),
    A_CELL(3, 226, 78),
    A_CELL(4, 227, 94),
    A_CELL(5, 228, 584),
    A_CELL(6, 232, 76),
    A_CELL(7, 233, 88),
    A_CELL(8, 234, 77),
    A_CELL(9, 235, 90),
    A_CELL(10, 236, 87),
    A_CELL(11, 237, 89),
    A_CELL(12, 238, 74),
    A_CELL(13, 239, 91),
    A_CELL(14, 240, 92),
    A_CELL(15, 241, 93),
    A_ABILITY(174),
    A_ABILITY(218),
    A_ABILITY(130),
    A_ABILITY(262),
    A_ARROW(67, 110, PageUp),
    A_ARROW(461, 109, PageDown),
    A_BUTTON(146, 273, 510, ClickReinforce),
    A_BUTTON(186, 272, 511, ClickReduce),
    A_BUTTON(226, 105, 505, ClickAirSupremacy),
    A_BUTTON(346, 79, 54, ClickDossier),
    A_BUTTON(386, 100, 491, ClickInspect),
    A_BUTTON(426, 94, 64, ClickSelect),
    A_BUTTON(466, 81, 107, ClickPurchase),
    A_BUTTON(426, 93, 66, ClickUpgrade),
    A_BUTTON(506, 95, 432, ClickRename),
    A_BUTTON(553, 98, 110, LeaveArmyScreen),
    A_BUTTON(306, 92, 67, ClickDisband),
    A_BUTTON(266, 83, 49, ClickMenu),
    A_ENTRY(HOTSPOT_ACTIVE, 0, 0, 799, 599, -1, 453, nullptr, nullptr, nullptr),
    {HOTSPOT_END, 0, 0, 0, 0, -1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
};
static_assert(sizeof sArmyList / sizeof sArmyList[0] == ARMY_ENTRIES + 1, "one name per entry");

// Falls back to player 0 when gCurrentPlayer is outside the tables, so the result can index
// gUnitTable and gPrestige without a further check.
static int Player() { return gCurrentPlayer >= 0 && gCurrentPlayer < MAX_PLAYERS ? gCurrentPlayer : 0; }

// The tens are the class weight, the units the place of the unit's nation among its player's
// nations, or 5 when it is not found or is 0. Flak of the nation in slot 2 gets 5 * 10 + 2 = 52
// and so follows flak of slot 0 at 50. Classes without a weight get a negative key and sort first.
// The highest weight gives 75 with the fallback position, which still fits the int8_t key.
static int SortKey(const Unit* u) {
    const EquipRecord* base = GetEquipRecord(u->baseEquip);
    int cls = base ? base->equipClass : 0;
    int weight = cls >= 0 && cls < CLASS_COUNT ? CLASS_SORT_WEIGHTS[cls] : -1;
    int position = 5;
    if (u->player < MAX_PLAYERS)
        for (int i = 0; i < NATIONS_PER_PLAYER; i++)
            if (gScenarioHeader.players[u->player].nations[i] == u->nation && u->nation) {
                position = i;
                break;
            }
    return weight < 0 ? -10 + position : weight * 10 + position;
}

// Works in place: first the keys, then a bubble sort, then the index of classes. A null or empty
// list returns at once and leaves gClassFirstIndex as it was. An entry whose unit is not found
// keeps the key it came with.
void SortUnitList(UnitListEntry* list, int count) {
    if (!list || count <= 0)
        return;
    for (int i = 0; i < count; i++)
        if (const Unit* u = GetUnitPtr(gCurrentPlayer, list[i].unitIx))
            list[i].sortKey = int8_t(SortKey(u));
    // After each pass the largest remaining key stands at the end, so the next pass can stop one
    // entry earlier. The strict comparison never swaps equal keys, which is what keeps the sort
    // stable.
    for (int pass = 0; pass < count - 1; pass++)
        for (int i = 0; i + 1 < count - pass; i++)
            if (list[i].sortKey > list[i + 1].sortKey) {
                UnitListEntry t = list[i];
                list[i] = list[i + 1];
                list[i + 1] = t;
            }
    for (int16_t& first : gClassFirstIndex)
        first = -1;
    // Walks forward and fills a class only while it still holds -1, so the first position found
    // wins. This has to follow the sort, since swaps would make the positions stale.
    for (int i = 0; i < count; i++) {
        const Unit* u = GetUnitPtr(gCurrentPlayer, list[i].unitIx);
        int cls = u && u->equipment ? u->equipment->equipClass : -1;
        if (cls >= 0 && cls < CLASS_COUNT && gClassFirstIndex[cls] < 0)
            gClassFirstIndex[cls] = int16_t(i);
    }
}

static void SortPlaceTableHook() { SortUnitList(gPlaceTable, gPlaceCount); }

// Rebuilds gArmy from the player's unit table by insertion and puts the view back to the first
// card. A caller that wants to keep its page must save gArmy.first beforehand, as ClickDisband
// does. The panel unit is left alone.
static void FillArmyList(bool withArrivals) {
    for (UnitListEntry& e : gArmy.list)
        e = {-1, 0};
    gArmy.count = 0;
    gArmy.first = 0;
    for (const Unit& u : gUnitTable[Player()]) {
        // Free table slots are passed over, units still to arrive count only for the force list,
        // and auxiliary units are left out during the purchase phase.
        if (u.status == UNIT_FREE || (u.arrivalTurn && !withArrivals) ||
            (gCampaignPurchasePhase && (u.flags & UNIT_AUXILIARY)))
            continue;
        const EquipRecord* base = GetEquipRecord(u.baseEquip);
        int cls = base ? base->equipClass : 0;
        // Unlike SortUnitList, which keeps classes without a weight and puts them first, this
        // drops them. The size test must come before the insertion, which moves the tail up by one
        // and writes at index gArmy.count.
        if (cls < 0 || cls >= CLASS_COUNT || CLASS_SORT_WEIGHTS[cls] < 0 || gArmy.count >= ARMY_LIST_SIZE)
            continue;
        int8_t key = int8_t(SortKey(&u));
        int at = 0;
        // Passing over equal keys puts the new unit behind them, so ties stay in table order. With
        // keys 0, 12 and 60 in the list, another 12 goes to position 2 and the 60 moves to 3.
        while (at < gArmy.count && gArmy.list[at].sortKey <= key)
            at++;
        for (int k = gArmy.count; k > at; k--)
            gArmy.list[k] = gArmy.list[k - 1];
        gArmy.list[at] = {u.unitIx, key};
        gArmy.count++;
    }
}

void BuildArmyList() { FillArmyList(false); }
void BuildForceList() { FillArmyList(true); }

// Turns a list position into a unit, with nullptr for a position outside the list. The card code
// depends on this to recognise empty cards on a short page.
static Unit* ListedUnit(int i) {
    return i >= 0 && i < gArmy.count ? GetUnitPtr(Player(), gArmy.list[i].unitIx) : nullptr;
}
static Unit* PanelUnit() { return gArmy.panelShown ? GetUnitPtr(Player(), gArmy.panelUnit) : nullptr; }
static const Unit* ShownUnit() { return sLayout.panelUnit ? sLayout.panelUnit() : nullptr; }

static void SetUsable(int entry, bool on) { SetEntryUsable(sArmyList, entry, on); }
static void Hide(int entry) { HideEntry(sArmyList, entry); }
// RedrawHotspot takes only an index, so the test makes sure that the index is meant for this
// screen's list and not for one that has replaced it.
static void Redraw(int entry) {
    if (gHotspotList == sArmyList)
        RedrawHotspot(entry);
}
static void RedrawShown(Hotspot* list, int entry) {
    if (gHotspotList == list)
        RedrawHotspot(entry);
}

static void DrawBehind(int entry) { ClearBehindEntry(sLayout.list, sLayout.count, entry, BOX_BEHIND); }

static void DrawArmyCard(int entry) {
    if (sLayout.list && gHotspotList == sLayout.list)
        DrawUnitCard(ListedUnit(gArmy.first + entry - ARMY_CARD_ENTRY), entry);
}

// Draws from the copy in gPanelUnit, not from the unit that ShownUnit returns. The copy must
// therefore be filled before the card is drawn, which RefreshDetail does for this screen.
static void DrawDetail(int entry) {
    if (sLayout.list && gHotspotList == sLayout.list && ShownUnit())
        DrawUnitCard(&gPanelUnit, entry);
}

void ShowArmyLayoutIn(const ArmyLayoutUser& user) { sLayout = user; }

// Stops at the end of the shared layout whatever count asks for, so the army screen's order
// buttons are never copied. Drawing and click handlers come along unchanged and find the borrowing
// screen through sLayout.
void CopyArmyEntries(Hotspot* list, int at, int first, int count, void (*rightClick)(), void (*hover)()) {
    for (int i = 0; i < count && first + i < ARMY_LAYOUT_ENTRIES; i++) {
        list[at + i] = sArmyList[first + i];
        list[at + i].onRightClick = rightClick;
        list[at + i].onHover = hover;
    }
}

void PrintArmyPrestige() {
    char text[64];
    snprintf(text, sizeof text, "%s : %d", GetText(TEXT_GUI, GUI_PRESTIGE), int(gPrestige[Player()]));
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(BOX_PRESTIGE, "%s", text);
    SelectTextColor(COLOUR_PALE_YELLOW);
}

// A unit can be raised one point above full strength for each level: with a full strength of 10
// and level 2, the last permitted step is from 11 to 12. The player must also hold the price of
// that step. Units flagged UNIT_NO_VALUE are excluded, as they are from reducing.
static bool CanReinforce(const Unit* u) {
    return u && !(u->flags & UNIT_NO_VALUE) && u->strength < GetFullStrength(u) + u->level &&
           gPrestige[u->player] >= GetReinforceCost(u);
}
static bool CanReduce(const Unit* u) { return u && !(u->flags & UNIT_NO_VALUE) && u->strength > GetFullStrength(u); }

// With no unit it prints an empty text, so the line goes through the same box in both cases.
static void PrintStrengthLine(const Unit* u) {
    char text[64] = "";
    if (u) {
        Unit probe = *u; // asking the limit must not lower the unit's maximum strength
        FormatIntText(text, sizeof text, GetText(TEXT_GUI, GUI_STRENGTH_OF), u->strength,
                      u->strength + GetReplacementLimit(&probe));
    }
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextBox(BOX_CARD + 3, "%s", text);
    SelectTextColor(COLOUR_PALE_YELLOW);
}

void RefreshArmyDetailCard(Hotspot* list, const ArmyDetailEntries& at, const Unit* shown) {
    SetEntryUsable(list, at.card, shown != nullptr);
    RedrawShown(list, at.card);
    ShowDetailCardTexts(list, at.cells, at.nation, BOX_VALUES, BOX_CARD, shown);
    RedrawShown(list, at.nation);
    PrintStrengthLine(shown);
    ClearTextBox(81);
    // Nation numbers start at 1 and flag frames at 0, hence the subtraction; nation 0 or a number
    // beyond the loaded shapes draws no flag.
    if (shown && shown->nation && shown->nation <= gFlagShapes.count)
        DrawShape(&gScreenTarget, &gFlagShapes, shown->nation - 1, list[at.nation].left, list[at.nation].top);
}

static const ArmyDetailEntries ARMY_DETAIL = {ARMY_DETAIL_ENTRY, ARMY_NATION_ENTRY, ARMY_CELL_ENTRY};

// Brings the buttons and detail card in line with the panel unit. It runs after each change of
// unit, strength or prestige, because the Reinforce and Reduce tests depend on all of these.
static void RefreshDetail() {
    Unit* u = PanelUnit();
    if (u)
        gPanelUnit = *u;
    // Select is skipped in the purchase phase because Upgrade stands in the same place then;
    // making it usable would put both buttons there.
    for (int e : {ARMY_SELECT, ARMY_RENAME, ARMY_DISBAND, ARMY_INSPECT})
        if (e != ARMY_SELECT || !gCampaignPurchasePhase)
            SetUsable(e, u != nullptr);
    if (gCampaignPurchasePhase) {
        SetUsable(ARMY_UPGRADE, u != nullptr);
        SetUsable(ARMY_REINFORCE, CanReinforce(u));
        SetUsable(ARMY_REDUCE, CanReduce(u));
    }
    // The disband button's help text changes under the same conditions in which ClickDisband gives
    // prestige back. The two tests must be kept alike.
    sArmyList[ARMY_DISBAND].text = int16_t(gCampaignPurchasePhase && u && !(u->flags & UNIT_NO_VALUE) ? 328 : 67);
    // Redraws the page arrows and the order buttons. The loop stops before ARMY_SCREEN, the entry
    // that spans the whole screen.
    for (int e = ARMY_PAGE_UP; e < ARMY_ENTRIES - 1; e++)
        Redraw(e);
    RefreshArmyDetailCard(sArmyList, ARMY_DETAIL, u ? &gPanelUnit : nullptr);
}

// A card's two lines inside its card: the unit's name and its equipment's name, each cut to the card; a name
// that is the equipment's shows once, wrapped onto the second line.
static void PrintCardNames(int k, const Unit* u) {
    const char* name = u ? GetUnitName(u) : "";
    const char* equipment = u ? GetEquipmentName(u) : "";
    // Takes the left margin twice from the card width: if the name box began at 325, the margin
    // would be 5 and the text could be 118 - 10 = 108 pixels wide.
    int width = CARD_WIDTH - 2 * (gTextBoxes[BOX_NAMES].left - CARD_LEFT); // as far from the right edge as the left
    size_t first = FitTextLength(name, width, strcmp(name, equipment) == 0);
    if (strcmp(name, equipment) == 0) {
        // The second line continues where the first was cut, without the spaces at the break. If
        // the whole name fitted, nothing is left and the second line is empty.
        equipment = name + first;
        while (*equipment == ' ')
            equipment++;
    }
    PrintTextBox(BOX_NAMES + k, "%.*s", int(first), name);
    PrintTextBox(BOX_EQUIPMENT + k, "%.*s", int(FitTextLength(equipment, width, false)), equipment);
}

// Redraws the ten cards in whichever screen holds the layout, and does nothing before one has
// claimed it. Call it after any change to gArmy.first, the list or the shown unit.
void RefreshArmyRows() {
    Hotspot* list = sLayout.list;
    if (!list)
        return;
    const Unit* shown = ShownUnit();
    // The strip under each row of cards is cleared first: a shorter name must not leave the longer one's end.
    for (int r = 0; r < ARMY_CARDS / 2; r++) {
        // One strip spans both cards of a row, from the top of the name box to the bottom of the
        // equipment box. Row 3 takes its top from box 63 and its bottom from box 73.
        gTextBoxes[BOX_BEHIND] = {320,
                                  gTextBoxes[BOX_NAMES + 2 * r].top,
                                  620,
                                  gTextBoxes[BOX_EQUIPMENT + 2 * r].bottom,
                                  TEXT_BG_SAVED_SCREEN,
                                  0,
                                  0};
        ClearTextBox(BOX_BEHIND);
    }
    for (int k = 0; k < ARMY_CARDS; k++) {
        const Unit* u = ListedUnit(gArmy.first + k);
        SetEntryUsable(list, ARMY_CARD_ENTRY + k, u != nullptr);
        // Compares unit indexes rather than pointers, since the shown unit comes through the
        // layout's own routine.
        SetEntryFlag(list, ARMY_CARD_ENTRY + k, HOTSPOT_CHECKED, u && shown && u->unitIx == shown->unitIx);
        SelectTextColor(COLOUR_LIGHT_GREEN);
        PrintCardNames(k, u);
        SelectTextColor(COLOUR_PALE_YELLOW);
        if (u)
            RedrawShown(list, ARMY_CARD_ENTRY + k);
        else
            DrawBehind(ARMY_CARD_ENTRY + k);
    }
}

// Limits the first position so that the last page shows ten cards when there are that many. With
// 23 units a request for 20 becomes 13; with 7 units it becomes -3 and then 0. PageUp relies on
// the same lower limit.
static int16_t KeepLastPageFull(int first) {
    if (first + ARMY_CARDS > gArmy.count)
        first = gArmy.count - ARMY_CARDS;
    return int16_t(first < 0 ? 0 : first);
}

// The new unit has to be stored before the refreshes, as both read it back through PanelUnit: the
// rows for the check mark, the detail card for its contents.
static void PickArmyUnit(const Unit* u) {
    gArmy.panelUnit = u->unitIx;
    gArmy.panelShown = true;
    RefreshArmyRows();
    RefreshDetail();
}
static const Unit* ArmyPanelShown() { return PanelUnit(); }

// Entering from another screen starts afresh, while a return from a timed wait or from text entry
// keeps the list, page and chosen unit. The layout is claimed again each time, because another
// screen may have taken it in between.
void InitArmyScreen() {
    // Holds back hotspot drawing while the background and flags are being set up. Each way out of
    // this routine has to set it to 0 again.
    gSuppressHotspotDraw = 1;
    SetHotspotList(sArmyList);
    ShowArmyLayoutIn({sArmyList, ARMY_ENTRIES, ArmyPanelShown, PickArmyUnit});
    DrawMapUnderPanels();
    DrawShape(&gScreenTarget, &gPurchaseShapes, 2, 105, 38);
    // The picture is saved once map and panel are drawn but before cards and texts, so that boxes
    // with the saved-screen background restore a clean panel.
    SaveScreen();
    sArmyList[ARMY_SCREEN].text = int16_t(gCampaignPurchasePhase ? 576 : 453);
    if (gLastGameMode == GAME_MODE_TIMED_WAIT) {
        gSuppressHotspotDraw = 0;
        return;
    }
    if (gLastGameMode != GAME_MODE_TEXT_ENTRY) {
        BuildArmyList();
        gArmy.panelUnit = -1;
        gArmy.panelShown = false;
        gArmy.first = 0;
        // Coming from the map in normal play, the unit selected there is shown at once and the
        // page moved to it. A selected unit that is not in the list leaves the detail card empty.
        if (gSelectedUnit >= 0 && gLastGameMode == GAME_MODE_MAP && !gCampaignPurchasePhase)
            for (int i = 0; i < gArmy.count; i++)
                if (gArmy.list[i].unitIx == gSelectedUnit) {
                    gArmy.panelUnit = gSelectedUnit;
                    gArmy.panelShown = true;
                    gArmy.first = KeepLastPageFull(i);
                }
        // These four orders belong to the purchase phase and are hidden in normal play. Select is
        // the opposite case and is handled below.
        for (int e : {ARMY_REINFORCE, ARMY_REDUCE, ARMY_AIR, ARMY_UPGRADE})
            if (gCampaignPurchasePhase)
                SetUsable(e, true);
            else
                Hide(e);
        if (gCampaignPurchasePhase)
            Hide(ARMY_SELECT);
        else
            SetUsable(ARMY_SELECT, true);
    }
    gSuppressHotspotDraw = 0;
    RequestRedraw(true);
}

void DrawArmyScreen() {
    BeginPanelRedraw();
    // The entries first: a cell's background would cover the value printed in it.
    DrawHotspotList(sArmyList);
    RefreshDetail();
    RefreshArmyRows();
    PrintArmyPrestige();
}

// Does two different things: in normal play it returns to the map, but in the purchase phase it
// ends that phase and starts the scenario's first round. The phase flag, turn number and
// first-turn flag are set before StartNewRound so that it sees the new state.
void LeaveArmyScreen() {
    if (!gCampaignPurchasePhase) {
        SetGameMode(GAME_MODE_MAP, true);
        return;
    }
    gCampaignPurchasePhase = 0;
    RequestRedraw(true);
    InitWeather();
    gTurn = 1;
    // The round that starts here is the scenario's first: no calendar step, the first-turn zones.
    gFirstTurn = 1;
    StartNewRound(true, false);
}

static void ClickCard() {
    // The active hotspot gives the card, the page start gives the list position: entry 48 on a
    // page that begins at 10 is position 13. This requires a borrowing screen to keep the cards at
    // ARMY_CARD_ENTRY in its own list.
    const Unit* u = ListedUnit(gArmy.first + gActiveButton - ARMY_CARD_ENTRY);
    const Unit* shown = ShownUnit();
    if (!u || (shown && u->unitIx == shown->unitIx) || !sLayout.pick)
        return;
    sLayout.pick(u);
}

static void PageUp() {
    gArmy.first = KeepLastPageFull(gArmy.first - ARMY_CARDS);
    RefreshArmyRows();
}
static void PageDown() {
    gArmy.first = KeepLastPageFull(gArmy.first + ARMY_CARDS);
    RefreshArmyRows();
}

// Makes the new strength the unit's maximum as well, then refreshes the buttons, since one step
// can use up the prestige or reach the limit for the next.
static void AfterStrengthChange(Unit* u) {
    u->maxStrength = u->strength;
    RefreshDetail();
    PrintArmyPrestige();
}

static void ClickReinforce() {
    Unit* u = PanelUnit();
    if (!CanReinforce(u))
        return;
    // The price is taken before the strength goes up, so it is the same price that CanReinforce
    // has just tested against the player's prestige.
    ChangePrestige(GetReinforceCost(u), u->player, true);
    u->strength++;
    AfterStrengthChange(u);
}

static void ClickReduce() {
    Unit* u = PanelUnit();
    if (!CanReduce(u))
        return;
    // Strength goes down first, so the refund is worked out at the lower strength, as the charge
    // was. A step from 11 to 12 is priced at 11, and so is the step back.
    u->strength--;
    ChangePrestige(GetReinforceCost(u), u->player, false);
    AfterStrengthChange(u);
}

static void ChangeMode(int mode) {
    RequestRedraw(true);
    SetGameMode(mode, true);
}

static void ClickAirSupremacy() { ChangeMode(GAME_MODE_AIR_SUPREMACY); }
static void ClickDossier() {
    gDossierShown = -1; // the player's own, not a high-score entry
    ChangeMode(GAME_MODE_DOSSIER);
}
static void ClickPurchase() { ChangeMode(GAME_MODE_PURCHASE); }
static void ClickMenu() {
    gMenuReturnMode = GAME_MODE_ARMY;
    ChangeMode(GAME_MODE_GAME_MENU);
}
static void ClickUpgrade() {
    if (const Unit* u = PanelUnit()) {
        RequestRedraw(true);
        EnterUpgrade(u->unitIx);
    }
}

static void ClickInspect() {
    if (Unit* u = PanelUnit()) {
        // Hands over the unit in the table itself, not the gPanelUnit copy that the detail card
        // draws from.
        gInspectUnitPtr = u;
        SetGameMode(GAME_MODE_INSPECT_UNIT, true);
    }
}

// Activates the unit and goes to the map with its movement already worked out. If SetUnitActive
// refuses, the army screen stays open and nothing else changes.
static void ClickSelect() {
    Unit* u = PanelUnit();
    if (!u || !SetUnitActive(Player(), u->unitIx, true, false))
        return;
    gAirLayer = u->equipment && u->equipment->medium == MEDIUM_AIR;
    FillMoveMaps(u, 255, 255);
    SetGameMode(GAME_MODE_MAP, true);
}

// Handed to EnterUnitName to draw the name being typed. The box is cleared first so that a
// shortened name leaves no old letters behind.
static void DrawRenameField(const char* text) {
    ClearTextBox(BOX_CARD);
    const TextBox& b = gTextBoxes[BOX_CARD];
    DrawTarget t = {b.left, b.top, b.right, b.bottom, gBackBuffer};
    SelectTextColor(COLOUR_LIGHT_GREEN);
    PrintTextWithCaret(0, text, &t);
    SelectTextColor(COLOUR_PALE_YELLOW);
}

static void ClickRename() { EnterUnitName(PanelUnit(), DrawRenameField, NameUnit); }

static void ClickDisband() {
    Unit* u = PanelUnit();
    if (!u || !AskYesNo(GetText(TEXT_GUI, GUI_DISBAND_QUESTION), true))
        return;
    // The worth must be read before DestroyUnit, while the unit still exists. Units flagged
    // UNIT_NO_VALUE, and units disbanded in normal play, bring no prestige.
    if (gCampaignPurchasePhase && !(u->flags & UNIT_NO_VALUE))
        ChangePrestige(GetUnitWorth(u), u->player, false);
    DestroyUnit(u, false, false);
    gArmy.panelShown = false;
    gArmy.panelUnit = -1;
    // BuildArmyList resets the page to 0, so the old start is kept and then limited to the shorter
    // list. With 21 units and a page starting at 11, losing one moves the start to 10.
    int first = gArmy.first;
    BuildArmyList();
    gArmy.first = KeepLastPageFull(first);
    RequestRedraw(true);
}

// A right click is ignored in the purchase phase, where leaving would start the scenario; there it
// takes the Done button.
static void RightClickScreen() {
    if (!gCampaignPurchasePhase)
        LeaveArmyScreen();
}

// Acts only when the pointer reaches a different entry of this list. gHelpHotspot remembers the
// last entry handled, so staying on one does not redraw its help.
static void HoverArmy() {
    int now = gActiveButton, before = gHelpHotspot;
    if (now == before || now < 0 || now >= ARMY_ENTRIES || gGameMode != GAME_MODE_ARMY || gHotspotList != sArmyList)
        return;
    if (before >= ARMY_REINFORCE && before <= ARMY_MENU && (sArmyList[before].flags & HOTSPOT_VISIBLE))
        Redraw(before);
    Hotspot& h = sArmyList[now];
    if (now >= ARMY_PAGE_UP && now <= ARMY_MENU && (h.flags & HOTSPOT_ACTIVE))
        DrawButtonHighlight();
    const Unit* u = nullptr;
    int kind = CARD_HELP_NAME, cardLeft = 320;
    if (now < ARMY_DETAIL_ENTRY) {
        // Help areas come in groups of four, the detail card's first. Entry 22 is card 5, corner
        // 2: the unit is at list position gArmy.first + 4, and since 4 is even the card is in the
        // left column at 320.
        int card = now / 4;
        kind = CARD_HELP_EXPERIENCE + now % 4;
        u = card == 0 ? PanelUnit() : ListedUnit(gArmy.first + card - 1);
        cardLeft = card == 0 ? 151 : (card - 1) % 2 ? 463 : 320;
    } else if (now >= ARMY_CARD_ENTRY && now < ARMY_CARD_ENTRY + ARMY_CARDS) {
        u = ListedUnit(gArmy.first + now - ARMY_CARD_ENTRY);
        cardLeft = h.left;
    } else if (now == ARMY_DETAIL_ENTRY) {
        u = PanelUnit();
        cardLeft = h.left;
    }
    if (now <= ARMY_CARD_ENTRY + ARMY_CARDS - 1) {
        char text[POPUP_TEXT_MAX + 1];
        FormatCardHelp(u, kind, text, sizeof text);
        // The help goes 15 pixels to the left of the card, or just to its right, at cardLeft +
        // 120, when the text is too wide to fit there.
        int left = cardLeft - GetTextWidth(text) - 15;
        ShowCardHelpText(text, left < 0 ? cardLeft + 120 : left, h.top);
        gHelpHotspot = int16_t(now);
        return;
    }
    ShowHotspotHelp();
    gHelpHotspot = int16_t(now);
}

void RegisterArmyScreen() {
    RegisterGameMode(GAME_MODE_ARMY, InitArmyScreen, DrawArmyScreen, LeaveArmyScreen, nullptr);
    gHooks.sortPlaceTable = SortPlaceTableHook;
}
