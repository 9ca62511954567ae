// StateHash.h -- a hash of the shared game state, so machines can prove they stayed in step
#pragma once
#include <cstdint>

constexpr int STATE_HASH_HISTORY = 64;

// Units, hex cells, player slots, prestige, the current player and turn, and the dice position.
uint64_t ComputeStateHash();
// Computes and logs the hash at the end of a turn, and keeps the latest ones (the oldest drop out).
void NoteTurnStateHash();
extern uint64_t gStateHashes[STATE_HASH_HISTORY];
extern int gStateHashCount;
extern int gStateHashTurns;      // turn ends hashed since start-up
extern int gStateHashMismatches; // a peer's hash of the same turn end differed from ours

// The latest hash as text for the other machines: "<turn ends> <hash>".
void FormatStateHash(char* out, int size);
// A peer's text compared with our hash of the same turn end; a difference is logged loudly.
void CheckPeerStateHash(const char* text, int senderSlot);
