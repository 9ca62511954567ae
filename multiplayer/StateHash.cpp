// StateHash.cpp -- a hash of the shared game state, so machines can prove they stayed in step
#include "multiplayer/StateHash.h"
#include "engine/MainLoop.h"
#include "engine/Toolkit.h"
#include "multiplayer/MessageLayer.h"
#include "multiplayer/Senders.h"
#include "platform/Bytes.h"
#include "platform/Diag.h"
#include "screens/TurnScreens.h"
#include "world/Random.h"
#include "world/Scenario.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include "world/Values.h"
#include <cstdio>
#include <cstdlib>

// Tells whether the machines in a network game still hold the same state. NoteTurnStateHash
// numbers each turn end, digests the world part by part and keeps the latest results;
// SendStateHash passes the newest digest on as text. CheckPeerStateHash parses what another
// machine sent and compares it with the digest noted for the same turn end, or keeps it as a claim
// until NoteTurnStateHash gets there. The first difference leaves a report for ShowStateReport to
// show at a fitting moment. ResetStateHashes has to start the numbering alike on each machine.
uint64_t gStateHashes[STATE_HASH_HISTORY];
// Entries in use of both gStateHashes and sNoted, oldest first; gStateHashTurns goes on counting
// after the history is full.
int gStateHashCount = 0;
int gStateHashTurns = 0;
int gStateHashMismatches = 0;

namespace {
constexpr uint64_t FNV_OFFSET = 14695981039346656037ull;

struct NotedState {
    int turns;
    StateDigest digest;
};
NotedState sNoted[STATE_HASH_HISTORY];

// What another machine said of a turn end this machine has not reached yet.
struct PeerClaim {
    int turns;
    bool waiting;
    StateDigest digest;
};
// One waiting claim per sender; a later one replaces it.
PeerClaim sClaims[NET_SLOTS];
int sLastChecked[NET_SLOTS]; // the last turn end compared per sender
bool sReported = false;
char sReport[200]; // the difference still to be shown

// The FNV-1a step, xor then multiply. h carries over between calls, so bytes mixed in pieces give
// the same hash as in one run, and their order counts.
void Mix(uint64_t& h, const uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; i++) {
        h ^= data[i];
        h *= 1099511628211ull;
    }
}

// Folds both halves into 32 bits: 0x0000000100000003 becomes 3 ^ 1 = 2.
uint32_t Fold(uint64_t h) { return uint32_t(h ^ (h >> 32)); }

uint32_t HashBytes(const uint8_t* data, size_t n) {
    uint64_t h = FNV_OFFSET;
    Mix(h, data, n);
    return Fold(h);
}

const NotedState* NotedAt(int turns) {
    for (int i = 0; i < gStateHashCount; i++)
        if (sNoted[i].turns == turns)
            return &sNoted[i];
    return nullptr;
}

// This machine's unit hashes of a player, for the log: two machines' lines show the unit that differs.
void LogUnitHashes(int player) {
    char line[UNITS_PER_PLAYER * 9 + 1];
    int n = 0;
    for (int i = 0; i < UNITS_PER_PLAYER; i++)
        n += snprintf(line + n, sizeof line - size_t(n), " %08x", HashUnitState(gUnitTable[player][i]));
    DebugPrint("network: unit states of player %d here:%s\n", player, line);
}

void Compare(int slot, int turns, const StateDigest& theirs, const StateDigest& ours) {
    // Set even when the digests agree, so the same turn end is not compared again for this sender.
    sLastChecked[slot] = turns;
    int part = FirstDifferingPart(theirs, ours);
    if (part < 0)
        return;
    gStateHashMismatches++;
    char where[40];
    StatePartName(part, where, sizeof where);
    const char* name = gNet->players[slot].name;
    DebugPrint(
        "network: OUT OF STEP: after turn end %d the machine of slot %d (%s) differs from this one, first in %s: "
        "%08x there, %08x here\n",
        turns, slot + 1, name, where, theirs.part[part], ours.part[part]);
    if (part < STATE_HEXES)
        LogUnitHashes(part - STATE_UNITS);
    fprintf(stderr, "vordane: the network game is out of step with slot %d after turn end %d, first in %s\n", slot + 1,
            turns, where);
    // Later differences are still counted and logged, but the first alone is kept for the player
    // until ResetStateHashes.
    if (sReported)
        return;
    sReported = true;
    snprintf(sReport, sizeof sReport, "The game is out of step with %s (slot %d) since turn end %d: %s differ.", name,
             slot + 1, turns, where);
}

} // namespace

// Works on a copy in which fields that may differ between machines in step are set to fixed
// values; for example spotted 0x32 counts as 0x02. The copy is hashed through its written image
// and not its memory, so padding bytes have no say. A new field that is local to a machine has to
// be neutralised here if the image holds it, or machines in step would report a difference.
uint32_t HashUnitState(const Unit& unit) {
    // A free slot holds nothing: what a unit left there is not the world's.
    Unit u = unit.status == UNIT_FREE ? Unit{} : unit;
    u.mapObject = -1;
    u.spotted &= 0x0F; // the high half is the level this machine's sprite last showed
    u.flags &= ~uint32_t(UNIT_DEPLOY_MARK);
    u.aiTask = 0;
    u.aiTaskCol = 0;
    u.aiTaskRow = 0;
    uint8_t buf[UNIT_IMAGE_SIZE];
    ByteWriter w = MakeWriter(buf, sizeof buf);
    WriteUnitImage(w, u);
    return HashBytes(buf, w.pos);
}

void ComputeStateDigest(StateDigest* out) {
    for (int p = 0; p < MAX_PLAYERS; p++) {
        uint64_t h = FNV_OFFSET;
        for (const Unit& u : gUnitTable[p]) {
            uint32_t v = HashUnitState(u);
            Mix(h, reinterpret_cast<const uint8_t*>(&v), sizeof v);
        }
        out->part[STATE_UNITS + p] = Fold(h);
    }
    // Two hashes are fed in one pass over the map. The row by row order is part of the result and
    // has to be the same on all machines.
    uint64_t hexes = FNV_OFFSET, spots = FNV_OFFSET;
    for (int row = 0; row < MAP_ROWS; row++)
        for (int col = 0; col < MAP_COLUMNS; col++) {
            uint8_t cell[HEX_CELL_SIZE];
            ByteWriter w = MakeWriter(cell, sizeof cell);
            WriteHexCell(w, gScenarioHeader.hexes[row][col]);
            Mix(hexes, cell, w.pos);
            uint8_t spot[SPOT_CELL_SIZE];
            ByteWriter s = MakeWriter(spot, sizeof spot);
            WriteSpotCell(s, gSpotMap[row][col]);
            Mix(spots, spot, s.pos);
        }
    out->part[STATE_HEXES] = Fold(hexes);
    out->part[STATE_SPOTTING] = Fold(spots);
    uint64_t slots = FNV_OFFSET;
    uint8_t slot[PLAYER_SLOT_SIZE];
    for (const PlayerSlot& s : gPlayerTable) {
        ByteWriter w = MakeWriter(slot, sizeof slot);
        WritePlayerSlot(w, s);
        Mix(slots, slot, w.pos);
    }
    out->part[STATE_SLOTS] = Fold(slots);
    uint8_t prestige[2 * MAX_PLAYERS], turn[4], dice[2];
    ByteWriter w = MakeWriter(prestige, sizeof prestige);
    for (uint16_t p : gPrestige)
        WriteU16(w, p);
    out->part[STATE_PRESTIGE] = HashBytes(prestige, sizeof prestige);
    w = MakeWriter(turn, sizeof turn);
    WriteI16(w, gCurrentPlayer);
    WriteU16(w, gTurn);
    out->part[STATE_TURN] = HashBytes(turn, sizeof turn);
    w = MakeWriter(dice, sizeof dice);
    WriteI16(w, gDiceIndex);
    out->part[STATE_DICE] = HashBytes(dice, sizeof dice);
}

uint64_t DigestHash(const StateDigest& d) {
    uint64_t h = FNV_OFFSET;
    for (uint32_t v : d.part) {
        uint8_t b[4];
        ByteWriter w = MakeWriter(b, sizeof b);
        WriteU32(w, v);
        Mix(h, b, sizeof b);
    }
    return h;
}

uint64_t ComputeStateHash() {
    StateDigest d;
    ComputeStateDigest(&d);
    return DigestHash(d);
}

// Parts are tested in index order, so the units are named before the hexes when both differ.
int FirstDifferingPart(const StateDigest& a, const StateDigest& b) {
    for (int i = 0; i < STATE_PARTS; i++)
        if (a.part[i] != b.part[i])
            return i;
    return -1;
}

const char* StatePartName(int part, char* buf, int size) {
    static const char* const NAMES[STATE_PARTS - STATE_HEXES] = {
        "the hexes", "the spotting of the sides", "the player slots", "the prestige", "the turn", "the dice index"};
    if (part >= STATE_UNITS && part < STATE_HEXES)
        snprintf(buf, size_t(size), "the units of player %d", part - STATE_UNITS + 1);
    else
        snprintf(buf, size_t(size), "%s", part >= STATE_HEXES && part < STATE_PARTS ? NAMES[part - STATE_HEXES] : "?");
    return buf;
}

// sLastChecked goes back to 0, so turn end 1 is the first that can be compared.
void ResetStateHashes() {
    gStateHashCount = 0;
    gStateHashTurns = 0;
    gStateHashMismatches = 0;
    sReported = false;
    sReport[0] = 0;
    for (int s = 0; s < NET_SLOTS; s++) {
        sClaims[s] = {};
        sLastChecked[s] = 0;
    }
}

void NoteTurnStateHash() {
    NotedState n = {gStateHashTurns + 1, {}};
    ComputeStateDigest(&n.digest);
    // A full history drops its oldest entry by moving the rest down, which keeps the newest last,
    // where FormatStateHash looks for it.
    if (gStateHashCount == STATE_HASH_HISTORY) {
        for (int i = 1; i < STATE_HASH_HISTORY; i++) {
            gStateHashes[i - 1] = gStateHashes[i];
            sNoted[i - 1] = sNoted[i];
        }
        gStateHashCount--;
    }
    sNoted[gStateHashCount] = n;
    gStateHashes[gStateHashCount++] = DigestHash(n.digest);
    gStateHashTurns = n.turns;
    DebugPrint("network: state after turn end %d: turn %d player %d %016llx\n", n.turns, gTurn, gCurrentPlayer,
               (unsigned long long)gStateHashes[gStateHashCount - 1]);
    // Settles claims from machines that got here first: a digest for turn end 8 that came while
    // this one stood at 7 is compared now.
    for (int s = 0; s < NET_SLOTS; s++)
        if (sClaims[s].waiting && sClaims[s].turns == n.turns) {
            sClaims[s].waiting = false;
            Compare(s, n.turns, sClaims[s].digest, n.digest);
        }
}

// Writes the turn number in decimal and then each part as a space and eight hex digits, the form
// CheckPeerStateHash demands. Before the first turn end the number is 0, which a receiver drops as
// old. snprintf returns the length it wanted, so at can pass size, and the loop then stops.
void FormatStateHash(char* out, int size) {
    const NotedState* n = gStateHashCount ? &sNoted[gStateHashCount - 1] : nullptr;
    int at = snprintf(out, size_t(size), "%d", n ? n->turns : 0);
    for (int i = 0; i < STATE_PARTS && at > 0 && at < size; i++)
        at += snprintf(out + at, size_t(size - at), " %08x", n ? n->digest.part[i] : 0);
}

void SendStateHash() {
    char text[CHAT_MESSAGE_TEXT_SIZE];
    FormatStateHash(text, sizeof text);
    MessageChat(text, CHAT_KIND_STATE_HASH);
}

void ShowStateReport() {
    // On the map at the start of this machine's own turn (a watcher's: between actions), where no other
    // machine's turn screens or moves take the panel's place; a computer's turn waits for the click.
    // Once the scenario is over, over its result: a difference found at the last turn end is told too.
    bool mine = gMySlot < 0 || gMySlot >= MAX_PLAYERS || !gPlayerTable[gMySlot].playing || gCurrentPlayer == gMySlot;
    bool ownMap = mine && gGameMode == GAME_MODE_MAP && !gAnimating;
    bool over = gGameMode == GAME_MODE_SCENARIO_RESULT || gGameMode == GAME_MODE_FINAL_MAP;
    if (!sReport[0] || !(ownMap || over))
        return;
    if (over)
        ShowMessageAt(sReport, RESULT_NOTICE_Y);
    else
        ShowMessage(sReport);
    sReport[0] = 0;
}

void CheckPeerStateHash(const char* text, int senderSlot) {
    if (senderSlot < 0 || senderSlot >= NET_SLOTS || !gNet->players[senderSlot].used || senderSlot == gNet->mySlot)
        return;
    char* end = nullptr;
    long turns = strtol(text, &end, 10);
    StateDigest theirs;
    for (int i = 0; i < STATE_PARTS; i++) {
        // A wrong separator or a number that isn't eight characters long drops the whole message,
        // so no partly read digest is compared.
        if (!end || *end != ' ')
            return;
        const char* at = end + 1;
        unsigned long v = strtoul(at, &end, 16);
        if (end != at + 8)
            return;
        theirs.part[i] = uint32_t(v);
    }
    // One claim per sender and turn end; an old or repeated one counts for nothing.
    if (*end || turns <= sLastChecked[senderSlot] || turns > gStateHashTurns + STATE_HASH_HISTORY)
        return;
    // With 12 turn ends noted, a claim for 11 is compared at once if still in the history, one for
    // 13 waits, and one that has left the history is dropped.
    if (const NotedState* ours = NotedAt(int(turns))) {
        sClaims[senderSlot].waiting = false;
        Compare(senderSlot, int(turns), theirs, ours->digest);
    } else if (turns > gStateHashTurns) {
        sClaims[senderSlot] = {int(turns), true, theirs};
    }
}
