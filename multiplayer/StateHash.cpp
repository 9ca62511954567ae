// StateHash.cpp -- a hash of the shared game state, so machines can prove they stayed in step
#include "multiplayer/StateHash.h"
#include <cstdio>
#include "platform/Bytes.h"
#include "platform/Diag.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Values.h"

uint64_t gStateHashes[STATE_HASH_HISTORY];
int gStateHashCount = 0;
int gStateHashTurns = 0;
int gStateHashMismatches = 0;

static void Mix(uint64_t& h, const uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; i++) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
}

uint64_t ComputeStateHash() {
    uint64_t h = 14695981039346656037ull;
    uint8_t buf[UNIT_IMAGE_SIZE];
    for (int p = 0; p < MAX_PLAYERS; p++)
        for (int i = 0; i < UNITS_PER_PLAYER; i++) {
            Unit u = gUnitTable[p][i];
            // Screen objects, what this machine's side sees and the deployment marks are each machine's own.
            u.mapObject = -1;
            u.spotted = 0;
            u.flags &= ~uint32_t(UNIT_DEPLOY_MARK);
            ByteWriter w = MakeWriter(buf, sizeof buf);
            WriteUnitImage(w, u);
            Mix(h, buf, w.pos);
        }
    for (int row = 0; row < MAP_ROWS; row++)
        for (int col = 0; col < MAP_COLUMNS; col++) {
            uint8_t cell[HEX_CELL_SIZE];
            ByteWriter w = MakeWriter(cell, sizeof cell);
            WriteHexCell(w, gScenarioHeader.hexes[row][col]);
            Mix(h, cell, w.pos);
        }
    uint8_t slot[PLAYER_SLOT_SIZE];
    for (const PlayerSlot& s : gPlayerTable) {
        ByteWriter w = MakeWriter(slot, sizeof slot);
        WritePlayerSlot(w, s);
        Mix(h, slot, w.pos);
    }
    uint8_t tail[4 * 2 + 2 + 2 + 2];
    ByteWriter w = MakeWriter(tail, sizeof tail);
    for (uint16_t p : gPrestige)
        WriteU16(w, p);
    WriteI16(w, gCurrentPlayer);
    WriteU16(w, gTurn);
    WriteI16(w, gDiceIndex);
    Mix(h, tail, w.pos);
    return h;
}

void NoteTurnStateHash() {
    uint64_t h = ComputeStateHash();
    if (gStateHashCount == STATE_HASH_HISTORY) {
        for (int i = 1; i < STATE_HASH_HISTORY; i++)
            gStateHashes[i - 1] = gStateHashes[i];
        gStateHashCount--;
    }
    gStateHashes[gStateHashCount++] = h;
    gStateHashTurns++;
    DebugPrint("network: state hash after the turn end: turn %d player %d %016llx\n", gTurn, gCurrentPlayer,
               (unsigned long long)h);
}

void FormatStateHash(char* out, int size) {
    snprintf(out, size_t(size), "%d %016llx", gStateHashTurns,
             (unsigned long long)(gStateHashCount ? gStateHashes[gStateHashCount - 1] : 0));
}

void CheckPeerStateHash(const char* text, int senderSlot) {
    int turns = 0;
    unsigned long long theirs = 0;
    if (sscanf(text, "%d %llx", &turns, &theirs) != 2 || turns != gStateHashTurns || gStateHashCount == 0)
        return; // not the turn end this machine hashed last: nothing to compare
    if (theirs == gStateHashes[gStateHashCount - 1])
        return;
    gStateHashMismatches++;
    DebugPrint("network: OUT OF STEP: after turn end %d slot %d has state %016llx, this machine %016llx\n", turns,
               senderSlot, theirs, (unsigned long long)gStateHashes[gStateHashCount - 1]);
    fprintf(stderr, "vordane: the network game is out of step with slot %d after turn end %d\n", senderSlot + 1, turns);
}
