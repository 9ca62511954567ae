// Random.h -- dice: the shared generator, and the roll record that network peers replay
#pragma once
#include "platform/Bytes.h"
#include <cstdint>

constexpr int DICE_RECORD_SIZE = 200;
constexpr size_t DICE_RECORD_IMAGE_SIZE = 400; // 200 little-endian int16 inside action messages
static_assert(DICE_RECORD_IMAGE_SIZE == DICE_RECORD_SIZE * sizeof(int16_t));

extern int16_t gDiceRecord[DICE_RECORD_SIZE]; // the rolls of the current action
extern int16_t gDiceIndex;                    // next entry; stays within 0..DICE_RECORD_SIZE
extern uint8_t gDiceRecording;                // RollDice stores its results in the record
extern uint8_t gDicePlayback;                 // RollDice takes its results from the record
extern int32_t gLastSeed;
// An air mission keeps one record: while held, starting recording or playback keeps the record
// and the index, so the strike follows the air-defence rolls of the approach.
extern uint8_t gDiceHeld; // the last seed given to the generator

// Sum of count dice of 1..sides. In playback the next recorded result is returned and nothing is
// drawn; past the record's end both recording and playback give count x sides / 2, so the acting
// machine and its peers still agree. line and file only name the caller in the log.
int16_t RollDice(int count, int sides, int line, const char* file);
#define ROLL_DICE(count, sides) RollDice((count), (sides), __LINE__, __FILE__)

// Index 0 and the record zeroed.
void ResetDiceRecord();
// A local action that peers must repeat: record reset, recording on, playback off.
void StartDiceRecording();
// A received action: index 0, playback on, recording off (the record already copied in).
void StartDicePlayback();
// A local move or the end of an attack turn: both off.
void StopDiceModes();

// 0 for n <= 0 (drawing nothing), else the next generator value (0..32767) modulo n.
int RandomBelow(int n);
// Calendar time in whole seconds since 1 January 1970.
int32_t GetTimeSeed();
// Outside a network game a seed equal to gLastSeed is ignored; in one every call re-seeds,
// so SetRandomSeed(gLastSeed) restarts the shared sequence.
void SetRandomSeed(int32_t seed, int line, const char* file);
void SeedRandomFromClock();

// The record's 400-byte image; a short image is refused and the record left as it was.
void WriteDiceRecord(ByteWriter& w);
bool ReadDiceRecord(ByteReader& r);
