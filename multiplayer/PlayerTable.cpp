// PlayerTable.cpp -- the session's player slots: who sits where
#include "multiplayer/PlayerTable.h"
#include "multiplayer/MessageLayer.h"
#include "multiplayer/Senders.h"
#include "world/Scenario.h"
#include "world/State.h"
#include <cstring>

void SetMultiPlayerEntry(int slot, uint32_t id, const char* name, int32_t index, bool fromMessage) {
    if (slot < 0 || slot >= NET_SLOTS)
        return;
    MultiPlayerEntry& e = gNet->players[slot];
    e.used = 1;
    e.id = id;
    e.index = index;
    memset(e.name, 0, sizeof e.name);
    if (name)
        strncpy(e.name, name, sizeof e.name - 1);
    if (!fromMessage)
        MessageSetPlayer(slot, id, e.name, index);
}

int FirstFreeMultiPlayerSlot() {
    for (int s = 0; s < gNet->numPlayers && s < NET_SLOTS; s++)
        if (!gNet->players[s].used)
            return s;
    return -1;
}

bool AllPlayerSlotsFilled() { return gNet->numPlayers >= 2 && FirstFreeMultiPlayerSlot() < 0; }

int UsedPlayerSlots() {
    int n = 0;
    for (const MultiPlayerEntry& e : gNet->players)
        n += e.used ? 1 : 0;
    return n;
}

bool SwapMultiPlayer(int a, int b, bool fromMessage) {
    if (a < 0 || a >= NET_SLOTS || b < 0 || b >= NET_SLOTS || a == b || !gNet->players[a].used ||
        !gNet->players[b].used)
        return false;
    MultiPlayerEntry e = gNet->players[a];
    gNet->players[a] = gNet->players[b];
    gNet->players[b] = e;
    int32_t l = gNet->lastReceived[a];
    gNet->lastReceived[a] = gNet->lastReceived[b];
    gNet->lastReceived[b] = l;
    if (gMySlot == a || gMySlot == b)
        gMySlot = gMySlot == a ? b : a;
    gNet->mySlot = int8_t(gMySlot);
    if (!fromMessage)
        MessageSwapPlayers(a, b);
    return true;
}

static const char* BareName(const char* path) {
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

int FindCatalogScenario(const char* fileName) {
    if (!fileName || !*fileName)
        return -1;
    if (gNumCatalogScenarios == 0)
        BuildScenarioCatalog(0);
    for (int i = 0; i < gNumCatalogScenarios; i++)
        if (gScenarioCatalog[i].fileName && strcmp(BareName(gScenarioCatalog[i].fileName), fileName) == 0)
            return i;
    return -1;
}
