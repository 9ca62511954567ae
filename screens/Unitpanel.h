// Unitpanel.h -- the unit panel (mode 31): one unit's card, values and the player's orders for it
#pragma once

// The unit panel's entries by their index in its hotspot list.
enum UnitPanelEntry : int {
    UNIT_PANEL_AIR_TRANSPORT = 0,
    UNIT_PANEL_SUPPLY,
    UNIT_PANEL_REINFORCE,
    UNIT_PANEL_RENAME,
    UNIT_PANEL_INSPECT,
    UNIT_PANEL_CLOSE,
    UNIT_PANEL_NAMES,
    UNIT_PANEL_EXPERIENCE,
    UNIT_PANEL_LEADER,
    UNIT_PANEL_ATTACH1,
    UNIT_PANEL_ATTACH2,
    UNIT_PANEL_CARD,
    UNIT_PANEL_FLAG,
    UNIT_PANEL_TRANSPORT, // the first of the 16 stat cells
    UNIT_PANEL_ABILITY = UNIT_PANEL_TRANSPORT + 16,
    UNIT_PANEL_SCREEN = UNIT_PANEL_ABILITY + 4,
    UNIT_PANEL_ENTRIES,
};
#include <cstddef>
#include <cstdint>
#include "engine/TextEntry.h"

struct Unit;

extern Unit* gUnitPanelPtr; // the unit the panel shows, or the keyboard's orders are for

// The unit panel's state.
struct UnitPanelState {
    uint8_t rewardUnitShown = 0; // the panel shows a campaign reward unit: no name, no orders
    uint8_t fromMap = 0;         // the rename's text entry runs over a panel opened from the map
};
extern UnitPanelState gUnitPanel;

// Nothing without a unit; otherwise shows the panel over the current screen.
void OpenUnitPanel(Unit* unit);
void InitUnitPanel();
void DrawUnitPanel();
void CloseUnitPanel();

// The orders; the keyboard commands of the map screen run the first three too.
void OrderAirTransport();
void SupplyPanelUnit();
void ReinforcePanelUnit();
void RenamePanelUnit();
void InspectPanelUnit();
// Gives the unit a name of its own (at most 20 characters); false for an empty name or no room.
bool NameUnit(Unit* u, const char* name);
// The editor's name for the unit, saved with the scenario (TEXT_SCENARIO_UNIT_NAMES): a unit with
// one keeps its entry, others take a new one; a name the player gave is dropped. false for an
// empty name or no room.
bool NameScenarioUnit(Unit* u, const char* name);
// The unit's name edited in a text entry of 20 characters that redraw shows; a confirmed name is
// given to it by store (NameUnit or NameScenarioUnit), then a full redraw is asked for and the
// click that ended the entry passed on. true when the name was stored.
bool EnterUnitName(Unit* u, EntryRedraw redraw, bool (*store)(Unit*, const char*));

// Formats a text from a data file that is meant to hold only %d and %% with up to two numbers;
// any other conversion is copied as it stands, so a wrong text file cannot crash the game.
void FormatIntText(char* out, size_t size, const char* format, int a, int b);

// Fills the mode row of the panel and the order seams of the keyboard commands.
void RegisterUnitPanel();
