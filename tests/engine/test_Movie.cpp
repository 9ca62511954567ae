// Movies: the box on the screen, what ends one, a missing file skipped, and the demo intro played
// through the real player on the headless display and the virtual clock.
#include "engine/Movie.h"
#include "engine/Init.h"
#include "engine/Modes.h"
#include "engine/Music.h"
#include "engine/Sound.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/MoviePlayer.h"
#include "tests/HeadlessGame.h"
#include "world/Campaign.h"
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Checks movies from the inside out: the box arithmetic, the window procedure that ends a movie,
// the player polled with times the test makes up, and whole PlayMovie calls in the headless game.
// The direct player tests open, poll and close a movie themselves, while the PlayMovie ones rely
// on the fixture for display, data folder and mode table. A last test walks the demo campaign and
// looks for the files it names.
constexpr const char* INTRO = VORDANE_BUILD_DIR "/game/cine/intro.avi";

// 320x240 fits, so it is only centred: left (800 - 320) / 2 = 240, top (600 - 240) / 2 = 180.
// 1600x600 is halved to 800x300, which puts its top at 150. The last row shows that sizes come out
// even: 321 becomes 320 wide and 1 becomes 2 high.
TEST(MovieBox, CentredOnTheScreenAndScaledDownWhenLarger) {
    struct Case {
        int w, h;
        SurfaceRect box;
    } cases[] = {{320, 240, {240, 180, 560, 420}},
                 {800, 600, {0, 0, 800, 600}},
                 {1600, 600, {0, 150, 800, 450}},
                 {400, 1200, {300, 0, 500, 600}},
                 {321, 1, {240, 299, 560, 301}}};
    for (const Case& c : cases) {
        SurfaceRect b = MovieBox(c.w, c.h);
        EXPECT_EQ(b.left, c.box.left) << c.w << "x" << c.h;
        EXPECT_EQ(b.top, c.box.top) << c.w << "x" << c.h;
        EXPECT_EQ(b.right, c.box.right) << c.w << "x" << c.h;
        EXPECT_EQ(b.bottom, c.box.bottom) << c.w << "x" << c.h;
    }
}

TEST(MovieWindow, ReleaseOrEscapeEndsAPressAloneDoesNot) {
    struct Case {
        uint32_t message, wParam;
        bool stops;
    } cases[] = {{WM_LBUTTONDOWN, 0, false}, {WM_RBUTTONDOWN, 0, false},    {WM_LBUTTONUP, 0, true},
                 {WM_RBUTTONUP, 0, true},    {WM_KEYDOWN, VK_ESCAPE, true}, {WM_KEYDOWN, 'A', false},
                 {WM_CLOSE, 0, false}};
    for (const Case& c : cases) {
        // Set again for each case, because a message that ends the movie clears it.
        gMoviePlaying = 1;
        EXPECT_EQ(MovieWindowProc(c.message, c.wParam, 0), 0);
        EXPECT_EQ(gMoviePlaying == 0, c.stops) << std::hex << c.message << " " << c.wParam;
    }
}

// Whether the decoding libraries are in the process (under the address sanitizer they stay once opened).
#ifdef VORDANE_ADDRESS_SANITIZER
constexpr bool DECODER_UNLOADS = false;
#else
constexpr bool DECODER_UNLOADS = true;
#endif
// Linux lists each file mapped into the process in /proc/self/maps, so a shared library shows up
// there by name as long as it is loaded.
static bool DecoderLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libavcodec") != std::string::npos)
            return true;
    return false;
}

// A poll returns 1 when it drew a picture, 0 when none is due and a negative number at the end;
// next receives the time the following picture is due.
TEST(MoviePlayer, TheDemoIntroDecodesToItsFrameCount) {
    int w, h;
    EXPECT_FALSE(DecoderLoaded() && DECODER_UNLOADS) << "no movie yet: no decoder in memory";
    ASSERT_TRUE(PlatformMovieOpen(INTRO, &w, &h, 100));
    EXPECT_TRUE(DecoderLoaded());
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    Surface* target = CreateSurface(800, 600);
    ASSERT_NE(target, nullptr);
    FillSurface(target, nullptr, 0);
    uint32_t next = 0;
    int shown = 0, rc;
    // Nothing is due before its time; then the pictures come in order to the end.
    EXPECT_EQ(PlatformMoviePoll(0, target, 240, 180, 320, 240, &next), 1);
    EXPECT_EQ(PlatformMoviePoll(10, target, 240, 180, 320, 240, &next), 0);
    // Sixty pictures in four seconds are about 67 ms apart, so the second is due after 10 and by
    // 70.
    EXPECT_GT(next, 10u);
    EXPECT_LE(next, 70u);
    // Time advances by 20 ms a step, finer than the picture spacing, until the poll reports the
    // end.
    for (uint32_t t = 0; (rc = PlatformMoviePoll(t, target, 240, 180, 320, 240, &next)) >= 0; t += 20)
        shown += rc;
    EXPECT_EQ(PlatformMovieFramesDecoded(), 60);
    EXPECT_GT(shown, 50);
    // The index is y * 800 + x. (400, 300) is the middle of the box and (100, 100) is outside it.
    EXPECT_NE(target->pixels[300 * 800 + 400], 0) << "the picture is in the box";
    EXPECT_EQ(target->pixels[100 * 800 + 100], 0) << "black around it";
    PlatformMovieClose();
    EXPECT_FALSE(DecoderLoaded() && DECODER_UNLOADS) << "closed with the movie";
    FreeSurface(target);
    EXPECT_FALSE(PlatformMovieOpen(VORDANE_BUILD_DIR "/game/zr1-eqp.eqp", &w, &h, 100)) << "no movie";
    EXPECT_FALSE(DecoderLoaded() && DECODER_UNLOADS) << "closed after a file that is no movie";
    // A named pipe in the movie folder is passed over without waiting on it.
    std::string pipe = testing::TempDir() + "pipe-" + std::to_string(getpid()) + ".avi";
    // A leftover with the same name would make mkfifo fail. Nobody writes to the pipe, so a plain
    // blocking open for reading would hang the test here.
    remove(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_FALSE(PlatformMovieOpen(pipe.c_str(), &w, &h, 100));
    remove(pipe.c_str());
}

// Pictures stamped far apart (here 100 million seconds, past what 32 bits of milliseconds hold)
// are each held at most a few seconds: the movie never stops on one picture until a click.
TEST(MoviePlayer, PicturesFarApartAreHeldOnlyAFewSecondsEach) {
    std::string path = testing::TempDir() + "far-apart-" + std::to_string(getpid()) + ".y4m";
    {
        // The inner block closes the stream, so the whole file is on disk before the player opens
        // it.
        std::ofstream f(path, std::ios::binary);
        f << "YUV4MPEG2 W16 H16 F1:100000000 Ip A1:1 C420jpeg\n";
        // A 4:2:0 picture takes 16 * 16 bytes of brightness and half as many of colour, 384 in
        // all. The fill bytes are 40, 120 and 200.
        for (int i = 0; i < 3; i++)
            f << "FRAME\n" << std::string(16 * 16 * 3 / 2, char(40 + 80 * i));
    }
    int w, h;
    ASSERT_TRUE(PlatformMovieOpen(path.c_str(), &w, &h, 100));
    Surface* target = CreateSurface(800, 600);
    ASSERT_NE(target, nullptr);
    uint32_t next = 0;
    EXPECT_EQ(PlatformMoviePoll(0, target, 392, 292, 16, 16, &next), 1);
    EXPECT_EQ(PlatformMoviePoll(1000, target, 392, 292, 16, 16, &next), 0);
    EXPECT_GT(next, 1000u);
    EXPECT_LE(next, 5000u);
    // Polling at exactly the time given in next must already show the picture.
    EXPECT_EQ(PlatformMoviePoll(next, target, 392, 292, 16, 16, &next), 1);
    EXPECT_LE(next, 10000u);
    EXPECT_EQ(PlatformMoviePoll(10000, target, 392, 292, 16, 16, &next), 1);
    EXPECT_EQ(PlatformMoviePoll(20000, target, 392, 292, 16, 16, &next), -1);
    EXPECT_EQ(PlatformMovieFramesDecoded(), 3);
    PlatformMovieClose();
    FreeSurface(target);
    remove(path.c_str());
}

// Builds enough of the game for PlayMovie to run. The start screen is set as both current and last
// mode, so a test can tell that the mode before the movie came back. A failed ASSERT in SetUp
// skips the test body, but TearDown still closes the display.
class MovieTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(OpenHeadlessDisplay());
        ASSERT_TRUE(SetDataFoldersAt(VORDANE_BUILD_DIR "/game/"));
        InitGameModes();
        RegisterMovieModes();
        InitMovies();
        gGameMode = GAME_MODE_START_SCREEN;
        gLastGameMode = GAME_MODE_START_SCREEN;
        PlatformSetWindowProc(WndProcByMode);
    }
    void TearDown() override { CloseHeadlessDisplay(); }
};

TEST_F(MovieTest, PlaysToItsEndPacedByTheClockOrEndsOnAClick) {
    // The clock and the present counter are running totals, so only differences are compared.
    uint32_t before = PlatformTimeMs(), presents = PlatformPresentCount();
    PlayMovie("intro.avi");
    uint32_t took = PlatformTimeMs() - before;
    EXPECT_GE(took, 3900u) << "four seconds of pictures take four seconds";
    EXPECT_LT(took, 4500u);
    EXPECT_GE(PlatformPresentCount() - presents, 55u);
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN) << "the mode before comes back";

    before = PlatformTimeMs();
    // Posted before the movie starts, so the click is already waiting in the queue. The press
    // changes nothing and the release ends it, far short of the four seconds.
    Post(WM_LBUTTONDOWN);
    Post(WM_LBUTTONUP);
    PlayMovie("intro.avi");
    EXPECT_LT(PlatformTimeMs() - before, 500u);
    EXPECT_EQ(gMoviePlaying, 0);
    Post(WM_KEYDOWN, VK_ESCAPE);
    before = PlatformTimeMs();
    PlayMovie("intro.avi");
    EXPECT_LT(PlatformTimeMs() - before, 500u);
}

TEST_F(MovieTest, MissingOrRefusedNamesAreSkippedAndAQuitIsPostedAgain) {
    // Static, so that the lambda can count without a capture; one with a capture would not convert
    // to the plain function pointer the table holds.
    static int sModes53;
    sModes53 = 0;
    gModeTable[GAME_MODE_MOVIE].entry = [] { sModes53++; };
    uint32_t before = PlatformTimeMs();
    PlayMovie("missing.avi");
    EXPECT_EQ(sModes53, 1) << "through mode 53";
    EXPECT_EQ(gGameMode, GAME_MODE_START_SCREEN);
    // The refused name never reaches the movie mode, so the count stays at 1, while the missing
    // file above did pass through it.
    PlayMovie("../cine/intro.avi");
    EXPECT_EQ(sModes53, 1) << "a name with a folder is refused";
    EXPECT_LT(PlatformTimeMs() - before, 100u);

    // The quit is waiting when the movie starts. PlayMovie has to leave it in the queue afterwards
    // with its exit code 5, or the program would miss it.
    PlatformPostQuitMessage(5);
    PlayMovie("intro.avi");
    PlatformMessage m;
    EXPECT_EQ(PlatformGetMessage(&m), 0) << "the main loop sees the quit";
    EXPECT_EQ(m.wParam, 5u);
    PlatformResetMessages();
}

// The intro's sound is music: off with the music switch, and at the music's volume.
TEST_F(MovieTest, TheSoundFollowsTheMusicSwitchAndVolume) {
    ASSERT_TRUE(PlatformAudioOpen());
    static int sHeard;
    // The volume is read inside the window procedure, while the movie is open, and the message is
    // then passed on so that Esc still ends it.
    gModeTable[GAME_MODE_MOVIE].proc = [](uint32_t message, uint32_t wParam, int32_t lParam) {
        sHeard = PlatformMovieSoundVolume();
        return MovieWindowProc(message, wParam, lParam);
    };
    struct {
        uint8_t on;
        // 30 percent of 127 is 38.1, cut to 38; with the switch off the volume is 0 whatever the
        // percentage.
        int percent, volume;
    } cases[] = {{1, 100, 127}, {1, 30, 38}, {0, 100, 0}};
    for (auto& c : cases) {
        gSettings.musicOn = c.on;
        SetMusicVolume(c.percent);
        // No expected volume is -1, so a procedure that never ran fails the check, even in the
        // case that expects 0.
        sHeard = -1;
        Post(WM_KEYDOWN, VK_ESCAPE);
        PlayMovie("intro.avi");
        EXPECT_EQ(sHeard, c.volume) << "music " << int(c.on) << " at " << c.percent;
    }
    // The settings are globals that outlive the fixture, so the switch and the volume go back to
    // full for later tests.
    gModeTable[GAME_MODE_MOVIE].proc = MovieWindowProc;
    gSettings.musicOn = 1;
    SetMusicVolume(100);
    PlatformAudioClose();
}

// Every movie and voice the demo campaign names is built into the game folder.
TEST(DemoCampaign, EveryMovieAndVoiceItNamesIsShipped) {
    ASSERT_TRUE(LoadCampaignFile(VORDANE_BUILD_DIR "/game/Scenzr1/democamp.cam"));
    std::vector<std::string> movies = {gCampaign.winMovie, gCampaign.lossMovie, "intro.avi"}, voices;
    for (int b = 0; b < gCampaign.blockCount; b++) {
        const CampaignBlock& k = gCampaign.blocks[b];
        movies.push_back(k.openMovie);
        voices.push_back(k.openVoice);
        for (const CampaignCondition& c : k.conditions) {
            movies.push_back(c.movie);
            movies.push_back(c.endMovie);
            voices.push_back(c.voice);
        }
    }
    int named = 0;
    // The pairs hold pointers, so the name lists are not copied. Movies are looked for in cine and
    // voices in wavs.
    for (auto [folder, names] : {std::pair{"/game/cine/", &movies}, std::pair{"/game/wavs/", &voices}})
        for (const std::string& n : *names)
            if (!n.empty()) {
                // An empty name is skipped and not counted. The count lets the last check fail if
                // the campaign loads with hardly any names, when the loop alone would pass without
                // testing anything.
                named++;
                EXPECT_TRUE(std::filesystem::exists(std::string(VORDANE_BUILD_DIR) + folder + n)) << n;
            }
    EXPECT_GT(named, 10);
}
