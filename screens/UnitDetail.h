// UnitDetail.h -- what the unit screens over the map share: the backdrop, the stat grid, card help texts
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
// The detail card's grid and words for unit (nullptr: empty): the 16 cells and 4 ability slots
// from cells on (redrawn while list is current), the nation help's text, the grid values from
// valuesBox and the name, class and equipment from nameBox on.
void ShowDetailCardTexts(Hotspot* list, int cells, int nation, int valuesBox, int nameBox, const Unit* unit);

// What a card's help area tells: 0 the name, 1 experience, 2 leader abilities, 3 and 4 the attachments.
enum { CARD_HELP_NAME = 0, CARD_HELP_EXPERIENCE, CARD_HELP_LEADER, CARD_HELP_ATTACH1, CARD_HELP_ATTACH2 };
// false (out empty) when the unit has nothing to tell there.
bool FormatCardHelp(const Unit* unit, int kind, char* out, size_t size);
// A card's help text in the pop-up at (x, y) over cleared bars; an empty text hides the pop-up.
void ShowCardHelpText(const char* text, int x, int y);

// The map view with its moving objects under a screen's panels, noting the scroll it shows.
void DrawMapUnderPanels();
// A full redraw over the saved background: bars cleared, the background back, the whole screen dirty.
void BeginPanelRedraw();

// Entry states of a screen's own list (list need not be the current one).
void SetEntryFlag(Hotspot* list, int entry, uint16_t flag, bool on);
// Shown, and active or greyed.
void SetEntryUsable(Hotspot* list, int entry, bool on);
void HideEntry(Hotspot* list, int entry);
// The saved background under the entry, through the scratch text box; only while list is current.
void ClearBehindEntry(Hotspot* list, int count, int entry, int scratchBox);
