// SoundPool.h -- the effects' own memory: one 800,000-byte block carved by a best-fit allocator
#pragma once
#include <cstdint>

constexpr int SOUND_POOL_SIZE = 800000;
constexpr int POOL_HEADER_SIZE = 12; // size of the whole block, next and previous block (offsets, -1 none)
constexpr uint8_t POOL_GUARD_USED = 'w';
constexpr uint8_t POOL_GUARD_FREED = 'f';

// The pool as one free block; false when its memory cannot be had.
bool CreateSoundPool();
void DestroySoundPool();
// n bytes of data, or nullptr when no free block holds n + 13 (header and guard).
uint8_t* SoundPoolAlloc(int n);
// false when data's guard shows no block in use (a double free): nothing changes.
bool SoundPoolFree(uint8_t* data);
// The largest free block's size, 0 without a pool.
int SoundPoolLargestFree();
// The whole size of the block that holds data (header and guard included).
int SoundPoolBlockSize(const uint8_t* data);
// Sums of the block sizes in each list, and their counts.
void SoundPoolTotals(int* freeBytes, int* usedBytes, int* freeBlocks, int* usedBlocks);
// The sizes of both lists add up to the pool; a broken pool ends the program.
void CheckSoundPool();
