// PlayerTable.h -- the session's player slots: who sits where
#pragma once
#include <cstdint>

// A text from the network held to what the screens take: at most maxLength characters, control
// characters (line ends too) removed, a UTF-8 character as the Windows-1252 one the font draws
// (or '?'); other bytes stay, for the font draws Windows-1252.
void CleanNetworkText(char* text, int maxLength);
// Enters a player; the name is held to what the name entry takes. Not from a message, the other machines are told.
void SetMultiPlayerEntry(int slot, uint32_t id, const char* name, int32_t index, bool fromMessage);
// A player who left before the game: the slot is free again, nothing waits for the player's
// receipts, and the host tells the others the table.
void FreePlayerSlot(int slot);
int FirstFreeMultiPlayerSlot(); // -1 none
bool AllPlayerSlotsFilled();
int UsedPlayerSlots();
// Swaps two used slots with their message counts; this machine's slot follows its own entry.
bool SwapMultiPlayer(int a, int b, bool fromMessage);
// The catalog row of a bare scenario file name, -1 none.
int FindCatalogScenario(const char* fileName);
