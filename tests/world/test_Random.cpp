// The shared dice generator, the roll record and its playback.
#include "world/Random.h"
#include "world/State.h"
#include <gtest/gtest.h>

struct RandomTest : ::testing::Test {
    void SetUp() override {
        gMultiPlayerActive = true; // every call re-seeds
        SetRandomSeed(1, __LINE__, __FILE__);
        gMultiPlayerActive = false;
        StopDiceModes();
        ResetDiceRecord();
    }
    void TearDown() override {
        StopDiceModes();
        gMultiPlayerActive = false;
    }
};

TEST_F(RandomTest, GeneratorSequenceFromSeedOne) {
    EXPECT_EQ(RandomBelow(32768), 41);
    EXPECT_EQ(RandomBelow(32768), 18467);
    EXPECT_EQ(RandomBelow(32768), 6334);
    // n <= 0 draws nothing.
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(RandomBelow(-3), 0);
    EXPECT_EQ(RandomBelow(32768), 26500);
}

TEST_F(RandomTest, DiceSums) {
    // 41, 18467, 6334, 26500 as d6: 6, 6, 5, 5.
    EXPECT_EQ(ROLL_DICE(2, 6), 12);
    EXPECT_EQ(ROLL_DICE(2, 6), 10);
    EXPECT_EQ(ROLL_DICE(0, 6), 0);
    EXPECT_EQ(ROLL_DICE(-2, 6), 0);
    // One-sided dice still draw; zero-sided ones do not.
    EXPECT_EQ(ROLL_DICE(1, 1), 1);
    EXPECT_EQ(ROLL_DICE(2, 0), 2);
    EXPECT_EQ(RandomBelow(32768), 15724); // the 6th value: only the 1-sided die drew
    EXPECT_EQ(gDiceIndex, 0);             // neither mode moves the index
    for (int i = 0; i < 1000; i++) {
        int r = ROLL_DICE(3, 6);
        ASSERT_GE(r, 3);
        ASSERT_LE(r, 18);
    }
}

TEST_F(RandomTest, RecordThenPlaybackIsIdenticalAndDrawsNothing) {
    StartDiceRecording();
    int rolls[250];
    for (int i = 0; i < 250; i++)
        rolls[i] = ROLL_DICE(3, 6);
    EXPECT_EQ(gDiceIndex, DICE_RECORD_SIZE);
    // Past the record both sides use count x sides / 2.
    for (int i = DICE_RECORD_SIZE; i < 250; i++) {
        EXPECT_EQ(rolls[i], 9);
    }

    uint8_t image[DICE_RECORD_IMAGE_SIZE];
    ByteWriter w = MakeWriter(image, sizeof image);
    WriteDiceRecord(w);
    ASSERT_FALSE(w.failed);
    EXPECT_EQ(w.pos, DICE_RECORD_IMAGE_SIZE);
    EXPECT_EQ(image[0] | image[1] << 8, rolls[0]);

    // Another machine: a different generator state, the record received.
    gMultiPlayerActive = true;
    SetRandomSeed(77, __LINE__, __FILE__);
    int expectNext = RandomBelow(32768);
    SetRandomSeed(77, __LINE__, __FILE__);
    ResetDiceRecord();
    ByteReader r = MakeReader(image, sizeof image);
    ASSERT_TRUE(ReadDiceRecord(r));
    StartDicePlayback();
    for (int i = 0; i < 250; i++) {
        ASSERT_EQ(ROLL_DICE(3, 6), rolls[i]) << i;
    }
    StopDiceModes();
    EXPECT_EQ(RandomBelow(32768), expectNext);

    // A short image is refused and the record kept.
    ByteReader shortImage = MakeReader(image, sizeof image - 1);
    gDiceRecord[0] = -5;
    EXPECT_FALSE(ReadDiceRecord(shortImage));
    EXPECT_EQ(gDiceRecord[0], -5);
}

TEST_F(RandomTest, IndexNeverLeavesTheRecord) {
    StartDiceRecording();
    for (int i = 0; i < 40000; i++)
        ROLL_DICE(1, 6);
    EXPECT_EQ(gDiceIndex, DICE_RECORD_SIZE);
    EXPECT_EQ(ROLL_DICE(3, 6), 9);
    // An index set out of range by a caller counts as past the end.
    StopDiceModes();
    gDiceIndex = -7;
    gDicePlayback = 1;
    EXPECT_EQ(ROLL_DICE(4, 6), 12);
    EXPECT_EQ(gDiceIndex, DICE_RECORD_SIZE);
}

TEST_F(RandomTest, SeedingOutsideAndInsideANetworkGame) {
    SetRandomSeed(5, __LINE__, __FILE__);
    int first = ROLL_DICE(1, 1000);
    SetRandomSeed(5, __LINE__, __FILE__); // same seed, one machine: ignored
    EXPECT_NE(ROLL_DICE(1, 1000), first);
    gMultiPlayerActive = true;
    SetRandomSeed(5, __LINE__, __FILE__);
    EXPECT_EQ(ROLL_DICE(1, 1000), first);
    SetRandomSeed(gLastSeed, __LINE__, __FILE__);
    EXPECT_EQ(ROLL_DICE(1, 1000), first);
    EXPECT_EQ(gLastSeed, 5);
    EXPECT_GT(GetTimeSeed(), 1600000000);
}
