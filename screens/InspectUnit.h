// InspectUnit.h -- the inspect-unit screen (mode 20): one unit's nation, value, career and kill counters; the next campaign scenario's start
#pragma once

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
