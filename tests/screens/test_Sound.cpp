// The game's sound through its screens: a button click, the music and effects switches and the
// volume slider, on the game started headless with its demo sounds and SDL's dummy audio driver.
#include "engine/Music.h"
#include "engine/Sound.h"
#include "screens/MapScreen.h"
#include "world/Purchase.h"
#include "tests/screens/ScreenFixture.h"
#include <chrono>
#include <thread>

TEST_F(ScreenTest, ClicksSoundAndTheSwitchesHoldMusicAndEffects) {
    ASSERT_TRUE(gSoundDriver) << "the dummy driver opens";
    gSettings.musicOn = gSettings.effectsOn = 1;
    ClickHotspot(START_HIGH_SCORES); // a click sound
    EXPECT_GE(FindCachedEffect(1), 0) << "effect 1 was loaded and played";
    GoTo(GAME_MODE_START_SCREEN);

    PlayMusicTrack(0);
    ASSERT_TRUE(IsMusicPlaying());
    int16_t volume = gSettings.musicVolume;
    ToggleMusic();
    Pump();
    EXPECT_EQ(gSettings.musicOn, 0);
    EXPECT_FALSE(IsMusicPlaying());
    EXPECT_EQ(gSettings.musicVolume, volume) << "the switch keeps the volume";
    Pump(); // the music poll starts nothing while it is off
    EXPECT_FALSE(IsMusicPlaying());
    ToggleMusic();
    Pump();
    EXPECT_TRUE(IsMusicPlaying());
    EXPECT_EQ(gMusicTrack, 0);

    ToggleSoundEffects();
    EXPECT_EQ(gSettings.effectsOn, 0);
    EXPECT_EQ(PlaySoundEffect(1, false), NO_VOICE_PLAYED);
    ToggleSoundEffects();
    EXPECT_GE(PlaySoundEffect(1, false), 0);

    // The slider's step is the volume in sixes of a percent, applied on the game's scale.
    int step = ClickVolumeSlider(true, 130);
    EXPECT_EQ(gSettings.musicVolume, step * 6);
    EXPECT_EQ(gMusicVolume, step * 6 * 127 / 100);
    step = ClickVolumeSlider(false, 400);
    EXPECT_EQ(gSettings.effectsVolume, step * 6);
    EXPECT_EQ(gEffectsVolume, step * 6 * 127 / 100);
    SetMusicVolume(100);
    SetEffectsVolume(100);
    StopMusic();
}

TEST_F(ScreenTest, AScenarioPlaysTheGameTrackOfTheFirstPlayersSide) {
    gSettings.musicOn = 1;
    gMusicTrack = MUSIC_TRACK_NONE;
    gCustomMusic = 1;
    StartDemoToDeployment();
    int side = FindNationSide(gScenarioHeader.players[0].nations[0]);
    EXPECT_EQ(gMusicTrack, side == 0 ? 0 : 1);
    EXPECT_EQ(gCustomMusic, 0);
    EXPECT_TRUE(IsMusicPlaying());
    StopMusic();
}

TEST_F(ScreenTest, TheReturnToTheStartScreenStopsTheMusic) {
    gSettings.musicOn = 1;
    GoTo(GAME_MODE_MAP_BACKDROP);
    PlayMusicTrack(0);
    ASSERT_TRUE(IsMusicPlaying());
    SetGameMode(GAME_MODE_RESET_TO_START, true);
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);
    EXPECT_FALSE(IsMusicPlaying());
}
