// UnitDetail.h -- the detail card's stat grid and ability icons, and the help texts of unit cards
#pragma once
#include <cstddef>
#include <cstdint>

struct Hotspot;
struct Unit;

constexpr int STAT_CELLS = 16;
constexpr int ABILITY_SLOTS = 4;

// The copy shown in the detail card of the purchase and army screens.
extern Unit gPanelUnit;

// Sets the grid's icons and help texts for the unit (nullptr: the empty card). cells and
// abilities are the first entries of the 16 cells and the 4 ability slots; shown are the
// flags a cell with an icon gets.
void FillStatGrid(Hotspot* list, int cells, int abilities, const Unit* unit, uint16_t shown);
// The 14 values of the grid into the boxes from firstBox on, in cell order; nothing without a unit.
void PrintStatGridValues(int firstBox, const Unit* unit);

// What a card's help area tells: 0 the name, 1 experience, 2 leader abilities, 3 and 4 the attachments.
enum { CARD_HELP_NAME = 0, CARD_HELP_EXPERIENCE, CARD_HELP_LEADER, CARD_HELP_ATTACH1, CARD_HELP_ATTACH2 };
// false (out empty) when the unit has nothing to tell there.
bool FormatCardHelp(const Unit* unit, int kind, char* out, size_t size);
