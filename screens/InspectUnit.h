// InspectUnit.h -- the inspect-unit screen (mode 20): one unit's nation, value, career and kill counters; the next campaign scenario's start
#pragma once

// The inspect-unit screen's entries by their index in its hotspot list.
enum InspectEntry : int {
    INSPECT_FLAG = 0,
    INSPECT_EXPERIENCE,
    INSPECT_LEADER,
    INSPECT_ATTACH1,
    INSPECT_ATTACH2,
    INSPECT_CARD,
    INSPECT_COUNTERS, // eight kill counters
    INSPECT_PANEL = INSPECT_COUNTERS + 8,
    INSPECT_OK,
    INSPECT_SCREEN,
    INSPECT_ENTRIES,
};

void InitInspectUnitScreen();
void DrawInspectUnitScreen();
void CloseInspectUnitScreen();
// Opens the unit panel on the shown unit; unless a reward unit is shown it returns past this screen.
void OpenInspectedUnitPanel();
// The next campaign scenario begins (after the reward step), by way of the new-equipment
// screen when the nation fielded equipment in the date range.
void ListNewEquipmentAndStartTurn(int nation, int fromYear, int fromMonth, int toYear, int toMonth);
// Player slot 1 to the computer outside network games, then the first round.
void StartCampaignScenario();

void RegisterInspectUnitScreen();
