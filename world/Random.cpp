// Random.cpp -- dice: the shared generator, and the roll record that network peers replay
#include "world/Random.h"
#include "platform/Diag.h"
#include "world/State.h"
#include <climits>
#include <cstring>
#include <ctime>

int16_t gDiceRecord[DICE_RECORD_SIZE];
int16_t gDiceIndex = 0;
uint8_t gDiceRecording = 0;
uint8_t gDicePlayback = 0;
int32_t gLastSeed = 0;

// Every machine must draw the same sequence, so this is our own generator rather than rand().
static uint32_t sRandomState = 1;

static int NextRandom() {
    sRandomState = sRandomState * 214013u + 2531011u;
    return int((sRandomState >> 16) & 0x7FFF);
}

int RandomBelow(int n) {
    if (n <= 0)
        return 0;
    return NextRandom() % n;
}

static int16_t ClampToInt16(long long v) { return int16_t(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v); }

static int16_t PastRecordResult(int count, int sides) { return ClampToInt16((long long)count * sides / 2); }

int16_t RollDice(int count, int sides, int line, const char* file) {
    const char* from = file ? file : "";
    // An index outside the record (never set by us) counts as past its end.
    bool inRecord = gDiceIndex >= 0 && gDiceIndex < DICE_RECORD_SIZE;
    int slot = gDiceIndex;
    // Saturates at the record's end, so a long action can never wrap the index.
    if (gDicePlayback || gDiceRecording)
        gDiceIndex = inRecord ? int16_t(gDiceIndex + 1) : int16_t(DICE_RECORD_SIZE);
    int16_t result;
    if (gDicePlayback) {
        result = inRecord ? gDiceRecord[slot] : PastRecordResult(count, sides);
        // A roll from a peer drives table lookups: one outside what the call can roll is a desync.
        long long low = count, high = (long long)count * sides;
        if (count > 0 && sides > 0 && (result < low || result > high)) {
            DebugPrint("RollDice: played-back roll %d outside %lld..%lld, the machines are out of step\n", result, low,
                       high);
            result = ClampToInt16(result < low ? low : high);
        }
        DebugPrint("Get %d RollDice(%d,%d) = %d from %s at line %d \n", slot, count, sides, result, from, line);
        return result;
    }
    long long sum = 0;
    for (int i = 0; i < count; i++)
        sum += RandomBelow(sides) + 1;
    result = ClampToInt16(sum);
    if (gDiceRecording) {
        if (inRecord)
            gDiceRecord[slot] = result;
        else
            result = PastRecordResult(count, sides);
        DebugPrint("Set %d RollDice(%d,%d) = %d from %s at line %d \n", slot, count, sides, result, from, line);
        return result;
    }
    DebugPrint("RollDice(%d,%d) = %d from %s at line %d \n", count, sides, result, from, line);
    return result;
}

void ResetDiceRecord() {
    gDiceIndex = 0;
    memset(gDiceRecord, 0, sizeof gDiceRecord);
}

uint8_t gDiceHeld = 0;

void StartDiceRecording() {
    if (!gDiceHeld)
        ResetDiceRecord();
    gDiceRecording = 1;
    gDicePlayback = 0;
}

void StartDicePlayback() {
    if (!gDiceHeld)
        gDiceIndex = 0;
    gDicePlayback = 1;
    gDiceRecording = 0;
}

void StopDiceModes() {
    gDiceRecording = 0;
    gDicePlayback = 0;
}

int32_t GetTimeSeed() { return int32_t(time(nullptr)); }

void SetRandomSeed(int32_t seed, int line, const char* file) {
    if (!gMultiPlayerActive && seed == gLastSeed)
        return;
    gLastSeed = seed;
    sRandomState = uint32_t(seed);
    DebugPrint("SetRandomSeed(%d) from %s at line %d \n", int(seed), file ? file : "", line);
}

void SeedRandomFromClock() { SetRandomSeed(GetTimeSeed(), __LINE__, __FILE__); }

void WriteDiceRecord(ByteWriter& w) {
    for (int16_t v : gDiceRecord)
        WriteI16(w, v);
}

bool ReadDiceRecord(ByteReader& r) {
    int16_t image[DICE_RECORD_SIZE];
    for (int16_t& v : image)
        v = ReadI16(r);
    if (r.failed) {
        DebugPrint("ERROR : dice record cut short\n");
        return false;
    }
    memcpy(gDiceRecord, image, sizeof image);
    return true;
}
