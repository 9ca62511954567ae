// StateHash.h -- a hash of the shared game state, so machines can prove they stayed in step
#pragma once
#include <cstdint>

struct Unit;

constexpr int STATE_HASH_HISTORY = 64;

// The shared world in parts hashed apart, so that a difference names where it lies: the units of
// each player slot, the hexes, the spotting of the sides, the player slots, prestige, the turn
// (with the current player) and the dice index.
enum StatePart : int {
    STATE_UNITS = 0, // + the player slot
    STATE_HEXES = 4,
    STATE_SPOTTING,
    STATE_SLOTS,
    STATE_PRESTIGE,
    STATE_TURN,
    STATE_DICE,
    STATE_PARTS
};

struct StateDigest {
    uint32_t part[STATE_PARTS];
};

// Every field of the unit but those each machine keeps for itself: its screen object, the deployment
// mark and the computer's plan for it; a free slot counts as empty. The spotted level is the other
// side's, the same everywhere.
uint32_t HashUnitState(const Unit& u);
void ComputeStateDigest(StateDigest* out);
// The digest in one value.
uint64_t ComputeStateHash();
uint64_t DigestHash(const StateDigest& d);
// The first part in which two digests differ, -1 none.
int FirstDifferingPart(const StateDigest& a, const StateDigest& b);
// "the units of player 2", "the hexes", ... into buf.
const char* StatePartName(int part, char* buf, int size);

// The turn-end check. Every machine notes the state at the same point of each turn end, after the
// turn end's rules and before any screen waits (or any later message is applied), and tells the
// others; a machine whose state differs is reported once, on screen and in the log.
extern uint64_t gStateHashes[STATE_HASH_HISTORY]; // the latest noted states, oldest first
extern int gStateHashCount;
extern int gStateHashTurns;      // turn ends noted in this game
extern int gStateHashMismatches; // in this game, another machine's state of a turn end differed from ours
// A new game: nothing noted, nothing reported yet.
void ResetStateHashes();
void NoteTurnStateHash();
// The latest noted state as text for the other machines: "<turn ends>" and the parts in hex.
void FormatStateHash(char* out, int size);
// The latest noted state to the other machines, right behind a turn end sent or applied here.
void SendStateHash();
// Another machine's text, counted only for the slot whose machine sent it (the transport's
// sender), once per turn end; compared at once or when this machine notes that turn end.
void CheckPeerStateHash(const char* text, int senderSlot);
// The first difference found, shown once on the map at the start of this machine's own turn, or over
// the result once the scenario is over.
void ShowStateReport();
