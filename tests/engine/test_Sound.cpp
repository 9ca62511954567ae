// The sound pool's blocks, the effect cache and its voices, the switches, volumes and the music's
// alternation, on SDL's dummy audio driver with .wav files written into a folder of their own.
#include "engine/Init.h"
#include "engine/Music.h"
#include "engine/Sound.h"
#include "engine/SoundPool.h"
#include "platform/Files.h"
#include "platform/Wave.h"
#include "platform/sdl/Audio.h"
#include "tests/HeadlessGame.h"
#include "world/Equipment.h"
#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

// Checks the sound code from the bottom up: the pool's block accounting, then the effect cache and
// its voices, then music, with tones computed here and stored as .wav files. SoundTest points the
// global gWavFolder at its own folder before sound starts and puts it back after sound has
// stopped. Cache, settings and volumes are global, so the expected numbers depend on the calls
// made before; even FindCachedEffect changes scores. PoolTotals puts local variables in place of
// missing block counts, so a caller can ask for the bytes alone. The closing tests parse built and
// damaged files without playing them.
static void PoolTotals(int* freeBytes, int* usedBytes, int* freeBlocks = nullptr, int* usedBlocks = nullptr) {
    int fb, ub;
    SoundPoolTotals(freeBytes, usedBytes, freeBlocks ? freeBlocks : &fb, usedBlocks ? usedBlocks : &ub);
}

TEST(SoundPool, BlocksSplitCoalesceAndRefuseADoubleFree) {
    ASSERT_TRUE(CreateSoundPool());
    int freeBytes, used, freeBlocks, usedBlocks;
    uint8_t* a = SoundPoolAlloc(100);
    ASSERT_NE(a, nullptr);
    // Header and guard add 13 bytes to a request: 100 becomes 113, and 800000 - 113 leaves the
    // 799887 free bytes below.
    EXPECT_EQ(SoundPoolBlockSize(a), 113);
    PoolTotals(&freeBytes, &used, &freeBlocks, &usedBlocks);
    EXPECT_EQ(freeBytes, 799887);
    EXPECT_EQ(used, 113);
    EXPECT_TRUE(SoundPoolFree(a));
    PoolTotals(&freeBytes, &used, &freeBlocks, &usedBlocks);
    EXPECT_EQ(freeBytes, SOUND_POOL_SIZE);
    EXPECT_EQ(freeBlocks, 1) << "merged back into one block";
    EXPECT_EQ(SoundPoolLargestFree(), SOUND_POOL_SIZE);

    // A hole of 1013 bytes between used blocks: a request of 989 (n + 24) takes it whole ...
    uint8_t* hole = SoundPoolAlloc(1000);
    uint8_t* wall = SoundPoolAlloc(50);
    ASSERT_TRUE(hole && wall);
    ASSERT_TRUE(SoundPoolFree(hole));
    // 989 + 13 = 1002 would leave 11 bytes, too few for a block of their own, so they stay with
    // this one and its size reads 1013.
    uint8_t* whole = SoundPoolAlloc(989);
    EXPECT_EQ(whole, hole) << "best fit: the hole, not the big block";
    EXPECT_EQ(SoundPoolBlockSize(whole), 1013);
    // ... and one of 988 (n + 25) splits it, leaving a 12-byte free block.
    ASSERT_TRUE(SoundPoolFree(whole));
    uint8_t* split = SoundPoolAlloc(988);
    EXPECT_EQ(split, hole);
    EXPECT_EQ(SoundPoolBlockSize(split), 1001);
    PoolTotals(&freeBytes, &used, &freeBlocks, &usedBlocks);
    // The 12-byte remainder and the large block behind the wall, which the used wall keeps from
    // merging.
    EXPECT_EQ(freeBlocks, 2);
    EXPECT_EQ(freeBytes + used, SOUND_POOL_SIZE);

    EXPECT_TRUE(SoundPoolFree(split));
    EXPECT_FALSE(SoundPoolFree(split)) << "its guard says freed";
    // wall is still in use; the pointer falls inside a live block, and a refused free must leave
    // the totals as they were.
    EXPECT_FALSE(SoundPoolFree(wall + 1)) << "no block starts there";
    PoolTotals(&freeBytes, &used);
    EXPECT_EQ(freeBytes + used, SOUND_POOL_SIZE);
    EXPECT_EQ(SoundPoolAlloc(0), nullptr);
    // One byte more than fits, as the pool less 13 is the largest request.
    EXPECT_EQ(SoundPoolAlloc(SOUND_POOL_SIZE - 12), nullptr) << "header and guard do not fit";
    DestroySoundPool();
}

TEST(SoundPool, SizesAddUpAfterARandomSequenceAndAllFreedIsOneBlock) {
    ASSERT_TRUE(CreateSoundPool());
    // The fixed seed makes a failure repeat. The raw generator output is defined by the C++
    // standard, so the sequence is the same with any library.
    std::mt19937 random(17);
    std::vector<uint8_t*> live;
    for (int step = 0; step < 3000; step++) {
        // Two steps in three allocate, 1 to 20000 bytes each, so the pool runs full and refusals
        // become part of the sequence. A refused request returns null and is not recorded.
        if (live.empty() || random() % 3 != 0) {
            uint8_t* p = SoundPoolAlloc(int(random() % 20000) + 1);
            if (p)
                live.push_back(p);
        } else {
            size_t k = random() % live.size();
            ASSERT_TRUE(SoundPoolFree(live[k]));
            live.erase(live.begin() + long(k));
        }
        int freeBytes, used, freeBlocks, usedBlocks;
        PoolTotals(&freeBytes, &used, &freeBlocks, &usedBlocks);
        ASSERT_EQ(freeBytes + used, SOUND_POOL_SIZE) << "step " << step;
        ASSERT_EQ(usedBlocks, int(live.size()));
    }
    for (uint8_t* p : live)
        ASSERT_TRUE(SoundPoolFree(p));
    // The largest free block can equal the pool only if the neighbours were merged completely, in
    // whatever order they were freed.
    EXPECT_EQ(SoundPoolLargestFree(), SOUND_POOL_SIZE);
    DestroySoundPool();
}

// A tone of ms milliseconds as a .wav image.
static std::vector<uint8_t> Tone(int ms, double hz = 440) {
    std::vector<int16_t> s(size_t(AUDIO_RATE * ms / 1000));
    // 6.2831853 is two pi, and a peak of 8000 stays well inside 16 bits.
    for (size_t i = 0; i < s.size(); i++)
        s[i] = int16_t(8000 * std::sin(6.2831853 * hz * double(i) / AUDIO_RATE));
    std::vector<uint8_t> image(WaveImageSize(int(s.size())));
    EncodeWaveImage(s.data(), int(s.size()), AUDIO_RATE, image.data());
    return image;
}

class SoundTest : public testing::Test {
protected:
    fs::path dir;
    char savedWavs[PATH_SIZE];
    void SetUp() override {
        ASSERT_TRUE(StartHeadlessPlatform());
        dir = fs::temp_directory_path() / ("vordane-sound-" + std::to_string(getpid()));
        fs::create_directories(dir);
        // The folder name is global, so the old one is kept for TearDown.
        strcpy(savedWavs, gWavFolder);
        snprintf(gWavFolder, PATH_SIZE, "%s/", dir.c_str());
        // Settings outlive a test, and others here switch these off, so both are set and not
        // assumed.
        gSettings.effectsOn = 1;
        gSettings.musicOn = 1;
        ASSERT_TRUE(StartSound());
    }
    void TearDown() override {
        // Sound stops before its folder is removed.
        StopSound();
        strcpy(gWavFolder, savedWavs);
        fs::remove_all(dir);
    }
    void Write(const std::string& name, const std::vector<uint8_t>& image) {
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), long(image.size()));
    }
    // Polls every 10 ms for about 3 seconds at most, so a sound that does not end fails the next
    // check and does not hang the run. It takes a plain function pointer, so a lambda passed in
    // cannot capture.
    static void WaitWhile(bool (*busy)()) {
        for (int i = 0; i < 300 && busy(); i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
};

TEST_F(SoundTest, TheCacheRanksByPlaysAndTheHundredAndFirstTakesTheLowest) {
    for (int id = 1; id <= 101; id++)
        Write(std::to_string(id) + ".wav", Tone(20));
    for (int id = 1; id <= 100; id++) {
        PlaySoundEffect(id, false);
        // The condition holds only while all four voices are busy, so this waits for one to come
        // free; a play without a free voice would return -1.
        WaitWhile([] {
            return PlatformVoiceBusy(0) && PlatformVoiceBusy(1) && PlatformVoiceBusy(2) && PlatformVoiceBusy(3);
        });
    }
    for (int i = 0; i < EFFECT_CACHE_SIZE; i++)
        ASSERT_EQ(gEffectCache[i].id, i + 1);
    // Each later load's search cost every earlier entry a point.
    EXPECT_EQ(gEffectCache[0].score, 1);
    EXPECT_EQ(gEffectCache[99].score, 100);
    // The search counts as a play: the hit rises from 100 to 110, its neighbour drops from 99 to
    // 98 and the first entry from 1 to 0.
    EXPECT_EQ(FindCachedEffect(100), 99);
    EXPECT_EQ(gEffectCache[99].score, 110) << "a play gains 10";
    EXPECT_EQ(gEffectCache[98].score, 98) << "the others lose 1";
    EXPECT_EQ(gEffectCache[0].score, 0) << "never below 0";
    FindCachedEffect(100);
    EXPECT_EQ(gEffectCache[0].score, 0);

    PlaySoundEffect(101, false);
    // After the two searches above, entries 0 and 1 both stand at 0, so a tie goes to the lower
    // index.
    EXPECT_EQ(gEffectCache[0].id, 101) << "the lowest score made room";
    EXPECT_EQ(gEffectCache[0].score, 100);
    EXPECT_EQ(FindCachedEffect(1), -1);
    int freeBytes, used;
    PoolTotals(&freeBytes, &used);
    // The tones are equally long, so 100 times one block is the whole use; a block left behind by
    // the evicted effect would show up here.
    EXPECT_EQ(used, 100 * int(SoundPoolBlockSize(gEffectCache[0].data)));
}

TEST_F(SoundTest, VoicesSwitchAndEvictionHaltsEveryVoiceOfTheEntry) {
    Write("7.wav", Tone(2000));
    Write("8.wav", Tone(2000, 660));
    // The lowest free voice is taken each time: 0 and 1 for effect 7, then 2 and 3 for effect 8.
    // Both plays of an effect share one cache entry.
    int a = PlaySoundEffect(7, true), b = PlaySoundEffect(7, true);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    int entry = FindCachedEffect(7);
    EXPECT_EQ(PlaySoundEffect(8, true), 2);
    EXPECT_EQ(PlaySoundEffect(8, true), 3);
    EXPECT_EQ(PlaySoundEffect(8, false), -1) << "all four voices busy";
    StopSoundEffect(3);
    EXPECT_FALSE(PlatformVoiceBusy(3));

    // Effects off: a value outside the voices, which stopping ignores.
    gSettings.effectsOn = 0;
    // Voice 3 was freed just above, so its staying idle comes from the switch and not from a lack
    // of voices.
    int none = PlaySoundEffect(8, false);
    EXPECT_EQ(none, NO_VOICE_PLAYED);
    EXPECT_FALSE(PlatformVoiceBusy(3)) << "nothing played";
    StopSoundEffect(none);
    EXPECT_TRUE(PlatformVoiceBusy(1)) << "voice 1 keeps its effect";
    gSettings.effectsOn = 1;

    // The pool full of the other effect: loading a big one evicts the entry of 7 and both its voices end.
    gEffectCache[entry].score = 0;
    Write("9.wav", Tone(18000));
    ASSERT_GT(fs::file_size(dir / "9.wav"), size_t(SOUND_POOL_SIZE / 2));
    // The big tone does not fit beside effect 8 either, so evicting goes on to the next entry
    // until there is room. The voices of an entry have to end before its block is given to other
    // data.
    EXPECT_EQ(PlaySoundEffect(9, false), 0) << "the first voice freed";
    EXPECT_FALSE(PlatformVoiceBusy(1)) << "the second voice of the evicted entry ended too";
    EXPECT_FALSE(PlatformVoiceBusy(2)) << "the other entry had to go as well";
    EXPECT_EQ(FindCachedEffect(7), -1);
    EXPECT_EQ(FindCachedEffect(8), -1);
}

TEST_F(SoundTest, MissingDamagedAndOversizedEffectsPlayNothing) {
    EXPECT_EQ(PlaySoundEffect(404, false), -1);
    // The right first tag, but the file ends after seven bytes.
    Write("405.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    EXPECT_EQ(PlaySoundEffect(405, false), -1);
    int freeBytes, used;
    PoolTotals(&freeBytes, &used);
    EXPECT_EQ(freeBytes, SOUND_POOL_SIZE) << "nothing kept of a refused file";
    for (const EffectCacheEntry& e : gEffectCache)
        EXPECT_EQ(e.id, -1);

    // Cached first, so that there is something a hopeless load could wrongly push out.
    Write("10.wav", Tone(20));
    EXPECT_GE(PlaySoundEffect(10, false), 0);
    Write("406.wav", Tone(19000)); // more than the pool holds
    EXPECT_GT(fs::file_size(dir / "406.wav"), size_t(SOUND_POOL_SIZE));
    EXPECT_EQ(PlaySoundEffect(406, false), -1);
    EXPECT_GE(FindCachedEffect(10), 0) << "a file that can never fit evicts nothing";
}

// A music or voice file the mixer could not play never reaches it: it plays nothing and is said
// once. A header of 0 channels used to stop the game inside the mixer.
TEST_F(SoundTest, UnplayableMusicAndVoicesPlayNothingAndAreSaidOnce) {
    std::vector<uint8_t> silent = Tone(4000);
    // Offset 22 is the low byte of the channel count in the standard 44-byte .wav header.
    silent[22] = 0; // channels
    std::vector<uint8_t> wide = Tone(4000);
    wide[22] = 7;
    std::vector<uint8_t> cut = Tone(4000);
    // 44 bytes of header and 156 of samples remain, while the header still promises four seconds.
    cut.resize(200); // the data chunk runs past the file's end
    Write("credit.wav", silent);
    Write("voice1.wav", wide);
    Write("voice2.wav", cut);
    Write("voice3.wav", {'R', 'I', 'F', 'F'});
    // A plain open of a FIFO for reading waits for a writer, so this one has to be recognised by
    // its type or the test would hang.
    ASSERT_EQ(mkfifo((dir / "voice4.wav").c_str(), 0644), 0);
    testing::internal::CaptureStderr();
    // The second round is there for the messages: a name must not be reported again. voice5.wav is
    // left unwritten on purpose.
    for (int twice = 0; twice < 2; twice++) {
        PlayMusicTrack(2);
        EXPECT_FALSE(IsMusicPlaying());
        for (const char* voice : {"voice1.wav", "voice2.wav", "voice3.wav", "voice4.wav", "voice5.wav"}) {
            PlayMusicFile(voice);
            EXPECT_FALSE(IsMusicPlaying()) << voice;
        }
    }
    std::string said = testing::internal::GetCapturedStderr();
    for (const char* name : {"credit.wav", "voice1.wav", "voice2.wav", "voice3.wav", "voice4.wav", "voice5.wav"}) {
        size_t first = said.find(name);
        EXPECT_NE(first, std::string::npos) << name << " in " << said;
        EXPECT_EQ(said.find(name, first + 1), std::string::npos) << name << " said twice";
    }
    EXPECT_NE(said.find("voice4.wav is not played: this is not a file"), std::string::npos) << said;
    EXPECT_NE(said.find("voice5.wav is not played: the file is missing"), std::string::npos) << said;
    // A sound file longer than the head that is checked plays.
    std::vector<uint8_t> longTone = Tone(2000);
    // The checked head holds only part of the samples here, so data beyond it must not be taken
    // for a cut file.
    ASSERT_GT(longTone.size(), MUSIC_HEAD_SIZE);
    Write("credit.wav", longTone);
    PlayMusicTrack(2);
    EXPECT_TRUE(IsMusicPlaying());
    StopMusic();
}

TEST_F(SoundTest, VolumesAreKeptAsPercentAndAppliedOnTheGameScale) {
    // 50 percent of 127 is 63.5, cut to 63, and 30 percent is 38.1, cut to 38. The setting keeps
    // the percent itself, so the rounding does not creep into it.
    SetEffectsVolume(50);
    EXPECT_EQ(gEffectsVolume, 63);
    EXPECT_EQ(gSettings.effectsVolume, 50);
    SetMusicVolume(100);
    EXPECT_EQ(gMusicVolume, 127);
    SetMusicVolume(30);
    EXPECT_EQ(gMusicVolume, 38);
    EXPECT_EQ(gSettings.musicVolume, 30);
    // Volumes are global, so they go back to full for the tests that follow.
    SetEffectsVolume(100);
    SetMusicVolume(100);
}

TEST_F(SoundTest, GameTracksAlternateAndFollowTheCreditsAndTheSwitchHoldsThemBack) {
    for (const char* name : {"cgp.wav", "wgp.wav", "credit.wav"})
        Write(name, Tone(60));
    gSettings.musicOn = 0;
    // With music off the track is still remembered, so once the switch is on the next poll moves
    // from 0 to 1.
    PlayMusicTrack(0);
    EXPECT_EQ(gMusicTrack, 0);
    EXPECT_FALSE(IsMusicPlaying());
    AlternateMusicTrack();
    EXPECT_EQ(gMusicTrack, 0) << "the poll changes nothing while music is off";

    gSettings.musicOn = 1;
    AlternateMusicTrack();
    EXPECT_EQ(gMusicTrack, 1);
    EXPECT_TRUE(IsMusicPlaying());
    // The poll changes track only when nothing is playing, so the 60 ms tone has to end first.
    WaitWhile(IsMusicPlaying);
    AlternateMusicTrack();
    EXPECT_EQ(gMusicTrack, 0);
    EXPECT_TRUE(IsMusicPlaying());
    StopMusic();
    EXPECT_FALSE(IsMusicPlaying()) << "stopping pauses";

    PlayMusicTrack(2);
    EXPECT_TRUE(IsMusicPlaying());
    WaitWhile(IsMusicPlaying);
    AlternateMusicTrack();
    EXPECT_EQ(gMusicTrack, 0) << "the music goes on after the credits";
    EXPECT_TRUE(IsMusicPlaying());
    StopMusic();

    PlayMusicFile("../cgp.wav");
    EXPECT_EQ(gCustomMusic, 0) << "only plain names";
    PlayMusicFile("wgp.wav");
    EXPECT_EQ(gCustomMusic, 1);
    EXPECT_TRUE(IsMusicPlaying());
    WaitWhile(IsMusicPlaying);
    // gCustomMusic is 1 here, which keeps the poll from starting a game track after the named
    // file.
    AlternateMusicTrack();
    EXPECT_FALSE(IsMusicPlaying()) << "a named file is not followed by a game track";
    // A track number outside the known ones leaves no track selected.
    PlayMusicTrack(7);
    EXPECT_EQ(gMusicTrack, MUSIC_TRACK_NONE);
}

// Every effect the demo's equipment and screens use, and the three tracks, are built and playable.
TEST(DemoSounds, EveryEffectIdAndTrackHasItsFile) {
    ASSERT_TRUE(LoadEquipmentFile(VORDANE_BUILD_DIR "/game/zr1-eqp.eqp"));
    std::vector<std::string> names = {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav", "cgp.wav", "wgp.wav", "credit.wav"};
    for (int i = 1; i < gEquipCount; i++) {
        const EquipRecord& e = gEquipTable[i];
        if (!e.moveSound && !e.deathSound)
            continue; // no record
        // The base number tells the kind: a move sound of 5 needs 1005.wav. A record with a single
        // sound set still needs the others' base files, such as 2000.wav when fireSound is 0.
        for (int id : {1000 + e.moveSound, 2000 + e.fireSound, 3000 + e.deathSound})
            names.push_back(std::to_string(id) + ".wav");
    }
    for (const std::string& n : names) {
        std::ifstream f(VORDANE_BUILD_DIR "/game/wavs/" + n, std::ios::binary);
        std::vector<uint8_t> image((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        WaveInfo w;
        ASSERT_TRUE(ParseWaveImage(image.data(), image.size(), &w)) << n;
        EXPECT_EQ(w.rate, AUDIO_RATE) << n;
        // Names that start with a digit are effects, which have to fit the pool whole with 13
        // bytes of header and guard; the music tracks have no such limit. The cast matters because
        // isdigit is undefined for negative characters.
        if (isdigit(uint8_t(n[0]))) {
            EXPECT_LT(image.size(), size_t(SOUND_POOL_SIZE - 13)) << n << " fits in the pool";
        }
    }
}

TEST(WaveImage, RefusesWhatTheMixerShouldNotSee) {
    std::vector<uint8_t> good = Tone(10);
    WaveInfo w;
    ASSERT_TRUE(ParseWaveImage(good.data(), good.size(), &w));
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_EQ(w.dataOffset, 44u);
    // Each case changes one byte of a good header: 20 is the format tag, 22 the channels, 34 the
    // bits per sample and 16 the length of the format chunk. Offset 41 is the second byte of the
    // data size, so 0x7F there claims at least 32512 bytes, far more than 10 ms of sound.
    struct Case {
        size_t at;
        uint8_t value;
        const char* what;
    } cases[] = {{8, 'X', "no WAVE"},        {20, 3, "float samples"},        {22, 6, "six channels"},
                 {34, 12, "12-bit samples"}, {41, 0x7F, "data past the end"}, {16, 8, "format chunk too short"}};
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        EXPECT_FALSE(ParseWaveImage(bad.data(), bad.size(), nullptr)) << c.what;
    }
    // One byte short of the 44-byte header.
    EXPECT_FALSE(ParseWaveImage(good.data(), 43, nullptr)) << "cut short";
}
