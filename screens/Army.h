// Army.h -- the army screen (mode 25): the player's units, their detail card and orders; the unit-list order
#pragma once
#include <cstdint>
#include "world/Equipment.h"
#include "world/Place.h"

struct Hotspot;
struct Unit;

constexpr int ARMY_LIST_SIZE = 100;
// The army screen's state; the editor's force list shows its list too.
struct ArmyState {
    UnitListEntry list[ARMY_LIST_SIZE] = {};
    int16_t count = 0;
    int16_t first = 0;      // list position of the first card
    int16_t panelUnit = -1; // -1 none
    bool panelShown = false;
};
extern ArmyState gArmy;
extern int16_t gClassFirstIndex[CLASS_COUNT]; // first list position of each class after SortUnitList, -1 none

// Keys and a stable ascending sort of gCurrentPlayer's units in list.
void SortUnitList(UnitListEntry* list, int count);
void BuildArmyList();
// The editor's force list: the same order, with the units still to arrive.
void BuildForceList();
void InitArmyScreen();
void DrawArmyScreen();
void LeaveArmyScreen();

void RegisterArmyScreen();

// The army screen's entries by their index in its hotspot list. The first ARMY_LAYOUT_ENTRIES are its
// layout, shared with the editor's force list and leader screen: the cards' help areas (four per card,
// the detail card's first), the detail card, ten cards, the detail card's nation help, stat cells and
// ability slots, and the page buttons.
enum ArmyEntry : int {
    ARMY_CARD_HELP = 0,
    ARMY_DETAIL_ENTRY = 44,
    ARMY_CARD_ENTRY = 45,
    ARMY_CARDS = 10,
    ARMY_NATION_ENTRY = ARMY_CARD_ENTRY + ARMY_CARDS,
    ARMY_CELL_ENTRY,
    ARMY_ABILITY_ENTRY = ARMY_CELL_ENTRY + 16,
    ARMY_PAGE_UP = ARMY_ABILITY_ENTRY + 4,
    ARMY_PAGE_DOWN,
    ARMY_LAYOUT_ENTRIES,
    ARMY_REINFORCE = ARMY_LAYOUT_ENTRIES,
    ARMY_REDUCE,
    ARMY_AIR,
    ARMY_DOSSIER,
    ARMY_INSPECT,
    ARMY_SELECT,
    ARMY_PURCHASE,
    ARMY_UPGRADE,
    ARMY_RENAME,
    ARMY_DONE,
    ARMY_DISBAND,
    ARMY_MENU,
    ARMY_SCREEN,
    ARMY_ENTRIES,
};
// Copies count entries of the army screen's list from first to list + at, with the screen's own
// right click and hover.
void CopyArmyEntries(Hotspot* list, int at, int first, int count, void (*rightClick)(), void (*hover)());
// The screen that shows the layout now (its entry routine sets it): the copied entries draw and
// act on its list; panelUnit is the unit in the detail card (nullptr none), pick is called when a
// click on a card chose another unit.
struct ArmyLayoutUser {
    Hotspot* list;
    int count;
    const Unit* (*panelUnit)();
    void (*pick)(const Unit* unit);
};
void ShowArmyLayoutIn(const ArmyLayoutUser& user);
// The ten cards from gArmy.first, their names and the check mark of the panel unit.
void RefreshArmyRows();
// Where a list keeps the detail card's entries; the 4 ability slots follow the 16 cells.
struct ArmyDetailEntries {
    int card, nation, cells;
};
// The detail card of shown (nullptr: empty and greyed): its entries, flag, texts, strength line and grid values.
void RefreshArmyDetailCard(Hotspot* list, const ArmyDetailEntries& at, const Unit* shown);
// "Prestige : n" of gCurrentPlayer in its box.
void PrintArmyPrestige();
