// NewEquipment.h -- the new-equipment screen (mode 32) before a campaign scenario: what the nation fields since the last one
#pragma once

// The new-equipment screen's entries by their index in its hotspot list.
enum NewEquipmentEntry : int { NEW_EQUIPMENT_OK, NEW_EQUIPMENT_SCREEN, NEW_EQUIPMENT_ENTRIES };

constexpr int NEW_EQUIPMENT_MAX = 30;
extern int gNewEquipment[NEW_EQUIPMENT_MAX];
extern int gNewEquipmentCount;

// Lists the nation's equipment that came into service after (fromYear, fromMonth) and by
// (toYear, toMonth); true when there is any.
bool ListNewEquipment(int nation, int fromYear, int fromMonth, int toYear, int toMonth);
void InitNewEquipmentScreen();
void DrawNewEquipmentScreen();
// OK: the scenario's first round begins.
void CloseNewEquipmentScreen();

void RegisterNewEquipmentScreen();
