// PlayerTable.h -- the session's player slots: who sits where
#pragma once
#include <cstdint>

// Enters a player; a name is cut to 29 characters. Not from a message, the other machines are told.
void SetMultiPlayerEntry(int slot, uint32_t id, const char* name, int32_t index, bool fromMessage);
int FirstFreeMultiPlayerSlot(); // -1 none
bool AllPlayerSlotsFilled();
int UsedPlayerSlots();
// Swaps two used slots with their message counts; this machine's slot follows its own entry.
bool SwapMultiPlayer(int a, int b, bool fromMessage);
// The catalog row of a bare scenario file name, -1 none.
int FindCatalogScenario(const char* fileName);
