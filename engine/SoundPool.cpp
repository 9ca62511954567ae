// SoundPool.cpp -- the effects' own memory: one 800,000-byte block carved by a best-fit allocator
#include "engine/SoundPool.h"
#include "engine/MainLoop.h"
#include "platform/Diag.h"
#include "platform/Memory.h"
#include <cstdio>
#include <cstring>

// Headers hold 32-bit offsets into the pool, so a header is 12 bytes on every machine.
static uint8_t* sPool = nullptr;
// Offsets of the first block in each doubly linked list, -1 when empty. A block is in one list at
// a time, and neither list is sorted by address.
static int32_t sFreeHead = -1, sUsedHead = -1;

// Fields are 0 size, 1 next, 2 previous. Block sizes are not rounded, so a header can start at any
// byte; memcpy reads it without needing alignment.
static int32_t Get(int32_t block, int field) {
    int32_t v;
    memcpy(&v, sPool + block + 4 * field, 4);
    return v;
}
static void Set(int32_t block, int field, int32_t v) { memcpy(sPool + block + 4 * field, &v, 4); }
static int32_t Size(int32_t b) { return Get(b, 0); }
static int32_t Next(int32_t b) { return Get(b, 1); }
static int32_t Prev(int32_t b) { return Get(b, 2); }

static void Unlink(int32_t* head, int32_t b) {
    // b's own links stay as they were, so a walk standing on b must not go on from it afterwards.
    int32_t n = Next(b), p = Prev(b);
    if (p >= 0)
        Set(p, 1, n);
    else
        *head = n;
    if (n >= 0)
        Set(n, 2, p);
}

// Overwrites both links of b, so b must already be out of its former list.
static void PushHead(int32_t* head, int32_t b) {
    Set(b, 1, *head);
    Set(b, 2, -1);
    if (*head >= 0)
        Set(*head, 2, b);
    *head = b;
}

bool CreateSoundPool() {
    // A second call starts afresh; data pointers from the earlier pool are then dead.
    DestroySoundPool();
    sPool = static_cast<uint8_t*>(TrackedCalloc(SOUND_POOL_SIZE + 4, 1, __LINE__, "SoundPool"));
    if (!sPool)
        return false;
    sUsedHead = -1;
    sFreeHead = 0;
    Set(0, 0, SOUND_POOL_SIZE);
    Set(0, 1, -1);
    Set(0, 2, -1);
    sPool[SOUND_POOL_SIZE - 1] = POOL_GUARD_FREED;
    return true;
}

void DestroySoundPool() {
    TrackedFree(sPool);
    sPool = nullptr;
    sFreeHead = sUsedHead = -1;
}

static int32_t ListSum(int32_t head, int* count) {
    int64_t sum = 0;
    int n = 0;
    // A damaged list cannot loop for ever: no list holds more blocks than the pool has headers.
    for (int32_t b = head; b >= 0 && n <= SOUND_POOL_SIZE / POOL_HEADER_SIZE; b = Next(b), n++)
        sum += Size(b);
    if (count)
        *count = n;
    // Capped one above the pool size, so an oversized sum still fits 32 bits and shows as wrong.
    return sum > SOUND_POOL_SIZE ? SOUND_POOL_SIZE + 1 : int32_t(sum);
}

void SoundPoolTotals(int* freeBytes, int* usedBytes, int* freeBlocks, int* usedBlocks) {
    *freeBytes = sPool ? ListSum(sFreeHead, freeBlocks) : 0;
    *usedBytes = sPool ? ListSum(sUsedHead, usedBlocks) : 0;
    if (!sPool)
        *freeBlocks = *usedBlocks = 0;
}

void CheckSoundPool() {
    if (!sPool)
        return;
    int left = ListSum(sFreeHead, nullptr), used = ListSum(sUsedHead, nullptr);
    // Splits and merges only move bytes between blocks, so the two lists together must cover the
    // pool exactly.
    if (left + used == SOUND_POOL_SIZE)
        return;
    DebugPrint("left = %d used = %d heap = %d \n", left, used, SOUND_POOL_SIZE);
    char text[80];
    snprintf(text, sizeof text, "Bad memmory with check %d \n", left + used);
    ExitError(text);
}

uint8_t* SoundPoolAlloc(int n) {
    // Bounding n first keeps the addition of 13 below from overflowing.
    if (!sPool || n <= 0 || n > SOUND_POOL_SIZE || sFreeHead < 0)
        return nullptr;
    int32_t need = n + POOL_HEADER_SIZE + 1;
    int32_t best = -1;
    // Best fit: the smallest block that is large enough, and the first one met among equals.
    for (int32_t b = sFreeHead; b >= 0; b = Next(b))
        if (Size(b) >= need && (best < 0 || Size(b) < Size(best)))
            best = b;
    if (best < 0)
        return nullptr;
    Unlink(&sFreeHead, best);
    // Split only when the rest can hold a header. With 800,000 free, n = 1000 takes 1013 bytes and
    // leaves 798,987 at offset 1013. A shorter rest stays with the block, which is then up to 11
    // bytes larger than asked for.
    if (Size(best) >= need + POOL_HEADER_SIZE) {
        int32_t rest = best + need;
        Set(rest, 0, Size(best) - need);
        sPool[rest + Size(rest) - 1] = POOL_GUARD_FREED;
        PushHead(&sFreeHead, rest);
        Set(best, 0, need);
    }
    sPool[best + Size(best) - 1] = POOL_GUARD_USED;
    PushHead(&sUsedHead, best);
    int free = 0, used = 0, fb, ub;
    SoundPoolTotals(&free, &used, &fb, &ub);
    if (free + used != SOUND_POOL_SIZE)
        return nullptr;
    CheckSoundPool();
    return sPool + best + POOL_HEADER_SIZE;
}

// The block that data belongs to, -1 when data is no block's data.
static int32_t BlockOf(const uint8_t* data) {
    if (!sPool || !data || data < sPool + POOL_HEADER_SIZE || data >= sPool + SOUND_POOL_SIZE)
        return -1;
    int32_t b = int32_t(data - sPool) - POOL_HEADER_SIZE;
    int32_t size = Size(b);
    // The stored size must keep the block inside the pool, because callers use it to find the
    // guard byte at the block's end.
    if (size < POOL_HEADER_SIZE + 1 || size > SOUND_POOL_SIZE - b)
        return -1;
    return b;
}

int SoundPoolBlockSize(const uint8_t* data) {
    int32_t b = BlockOf(data);
    return b < 0 ? 0 : Size(b);
}

bool SoundPoolFree(uint8_t* data) {
    if (!sPool || !data)
        return false;
    int32_t b = BlockOf(data);
    if (b < 0 || sPool[b + Size(b) - 1] != POOL_GUARD_USED) {
        DebugPrint("ERROR : corrupted mem block in free !!!\n");
        return false;
    }
    // With the guard changed, a second free of the same data is refused as long as the space has
    // not been handed out again.
    sPool[b + Size(b) - 1] = POOL_GUARD_FREED;
    Unlink(&sUsedHead, b);
    PushHead(&sFreeHead, b);
    // The free list is unsorted, so neighbours are found by scanning it. Each merge changes the
    // list and perhaps b, so the scan restarts until nothing touches b. Freeing 150 bytes at
    // offset 100 between free blocks 0..100 and 250..400 takes two merges and leaves one block of
    // 400 at 0.
    for (bool merged = true; merged;) {
        merged = false;
        for (int32_t o = sFreeHead; o >= 0; o = Next(o)) {
            if (o == b)
                continue;
            if (o + Size(o) == b) { // o ends where b starts: o absorbs b
                Unlink(&sFreeHead, b);
                Set(o, 0, Size(o) + Size(b));
                b = o;
            } else if (b + Size(b) == o) { // b absorbs o
                Unlink(&sFreeHead, o);
                Set(b, 0, Size(b) + Size(o));
            } else {
                continue;
            }
            merged = true;
            break;
        }
    }
    CheckSoundPool();
    return true;
}

// Counts header and guard, so a caller must compare it with n + 13, as EvictEffects does.
int SoundPoolLargestFree() {
    int32_t largest = 0;
    if (sPool)
        for (int32_t b = sFreeHead; b >= 0; b = Next(b))
            if (Size(b) > largest)
                largest = Size(b);
    return largest;
}
