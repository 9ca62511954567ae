// PlayerTable.cpp -- the session's player slots: who sits where
#include "multiplayer/PlayerTable.h"
#include "multiplayer/GamePage.h"
#include "multiplayer/MessageLayer.h"
#include "multiplayer/Senders.h"
#include "multiplayer/SetupScreen.h"
#include "platform/sdl/Messages.h"
#include "world/Hooks.h"
#include "world/Scenario.h"
#include "world/State.h"
#include <cstring>

// The length of a well-formed UTF-8 sequence at p with its code point, 0 when there is none.
static int Utf8Sequence(const uint8_t* p, uint32_t* cp) {
    // The lead byte alone fixes how many continuation bytes must follow. ASCII gives 0 here, so
    // plain text passes through CleanNetworkText byte by byte.
    int more = p[0] >= 0xC2 && p[0] <= 0xDF   ? 1
               : p[0] >= 0xE0 && p[0] <= 0xEF ? 2
               : p[0] >= 0xF0 && p[0] <= 0xF4 ? 3
                                              : 0;
    if (!more)
        return 0;
    // The shift drops the length bits of the lead byte. E2 82 AC has more = 2, so 0xE2 & 0x0F = 2,
    // then 0x82, then 0x20AC.
    uint32_t c = p[0] & (0x3F >> more);
    for (int i = 1; i <= more; i++) {
        // The terminating zero fails this test too, so a sequence cut off by the end of the string
        // is never read past it.
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        c = c << 6 | (p[i] & 0x3F);
    }
    static const uint32_t LEAST[4] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms (E0 80 80 would decode to 0, below 0x800), surrogates and values
    // beyond Unicode.
    if (c < LEAST[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    *cp = c;
    return more + 1;
}

// Works in place: each step reads at least one byte and writes at most one, so out never overtakes
// i. Dropped characters do not count towards maxLength.
void CleanNetworkText(char* text, int maxLength) {
    uint8_t* p = reinterpret_cast<uint8_t*>(text);
    int out = 0;
    for (size_t i = 0; p[i] && out < maxLength;) {
        uint32_t cp = 0;
        int n = Utf8Sequence(p + i, &cp);
        uint8_t c = n ? PlatformCp1252(cp) : p[i];
        i += n ? size_t(n) : 1;
        if (n && !c)
            c = '?';
        if (c >= 0x20 && c != 0x7F)
            p[out++] = c;
    }
    p[out] = 0;
}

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
    CleanNetworkText(e.name, PLAYER_NAME_LENGTH);
    // Sends the cleaned name, not the one passed in.
    if (!fromMessage)
        MessageSetPlayer(slot, id, e.name, index);
}

void FreePlayerSlot(int slot) {
    if (slot < 0 || slot >= NET_SLOTS || !gNet->players[slot].used)
        return;
    // Read before the entry is cleared, because ForgetPlayer still needs the id. The table goes
    // out last, so it shows the slot as free.
    uint32_t id = gNet->players[slot].id;
    DetachMessageLines(slot);
    gNet->players[slot] = {};
    ForgetPlayer(slot, id);
    if (gNet->isHost)
        MessageSetAllPlayers();
    HookRequestRedraw(false);
}

int FirstFreeMultiPlayerSlot() {
    // Slots at or beyond numPlayers are not offered: with 2 players only 0 and 1 count.
    for (int s = 0; s < gNet->numPlayers && s < NET_SLOTS; s++)
        if (!gNet->players[s].used)
            return s;
    return -1;
}

// With numPlayers 0 the search also returns -1, so the first test keeps an unset table from
// passing as full.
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
    // The receive count belongs to the sender, so it moves with the player.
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
    // Built on first use.
    if (gNumCatalogScenarios == 0)
        BuildScenarioCatalog(0);
    // Only the part after the last slash is compared, case included, so a fileName with a
    // directory matches nothing.
    for (int i = 0; i < gNumCatalogScenarios; i++)
        if (gScenarioCatalog[i].fileName && strcmp(BareName(gScenarioCatalog[i].fileName), fileName) == 0)
            return i;
    return -1;
}
