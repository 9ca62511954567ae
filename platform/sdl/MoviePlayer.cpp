// MoviePlayer.cpp -- plays one movie file at a time: pictures into a surface, sound through the mixer
#include "platform/sdl/MoviePlayer.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/Surface.h"
#include "platform/sdl/Audio.h"
#include <dlfcn.h>
#include <mutex>
#include <vector>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// The decoding libraries are opened with a movie and closed with it: a game that shows no movie
// carries none of them, nor the codec libraries they bring (tens of megabytes between them).
enum { LIB_UTIL, LIB_RESAMPLE, LIB_SCALE, LIB_CODEC, LIB_FORMAT, LIB_COUNT };
// Builds the run-time file name from the major version of the headers compiled against, since
// structure layouts hold only within one major version. Major 60 of libavcodec gives
// "libavcodec.so.60".
#define SONAME(name, major) name ".so." AV_STRINGIFY(major)
// Indexed by the enum and ordered so that each library comes after those it depends on.
static const char* const LIBRARY_NAMES[LIB_COUNT] = {
    SONAME("libavutil", LIBAVUTIL_VERSION_MAJOR),     SONAME("libswresample", LIBSWRESAMPLE_VERSION_MAJOR),
    SONAME("libswscale", LIBSWSCALE_VERSION_MAJOR),   SONAME("libavcodec", LIBAVCODEC_VERSION_MAJOR),
    SONAME("libavformat", LIBAVFORMAT_VERSION_MAJOR),
};
#undef SONAME

// The one list of library calls used here, each with the library that exports it. It is expanded
// twice, for the pointers in MovieLibraries and for their lookup in OpenLibraries, so a new call
// needs one line here. Inline helpers such as av_q2d need none.
#define MOVIE_CALLS(X)                                                                                                 \
    X(UTIL, av_dict_free)                                                                                              \
    X(UTIL, av_dict_set)                                                                                               \
    X(FORMAT, av_find_best_stream)                                                                                     \
    X(UTIL, av_frame_alloc)                                                                                            \
    X(UTIL, av_frame_free)                                                                                             \
    X(UTIL, av_frame_unref)                                                                                            \
    X(UTIL, av_log_set_level)                                                                                          \
    X(CODEC, av_packet_alloc)                                                                                          \
    X(CODEC, av_packet_free)                                                                                           \
    X(CODEC, av_packet_unref)                                                                                          \
    X(FORMAT, av_read_frame)                                                                                           \
    X(CODEC, avcodec_alloc_context3)                                                                                   \
    X(CODEC, avcodec_find_decoder)                                                                                     \
    X(CODEC, avcodec_free_context)                                                                                     \
    X(CODEC, avcodec_open2)                                                                                            \
    X(CODEC, avcodec_parameters_to_context)                                                                            \
    X(CODEC, avcodec_receive_frame)                                                                                    \
    X(CODEC, avcodec_send_packet)                                                                                      \
    X(FORMAT, avformat_close_input)                                                                                    \
    X(FORMAT, avformat_find_stream_info)                                                                               \
    X(FORMAT, avformat_open_input)                                                                                     \
    X(RESAMPLE, swr_alloc_set_opts2)                                                                                   \
    X(RESAMPLE, swr_convert)                                                                                           \
    X(RESAMPLE, swr_free)                                                                                              \
    X(RESAMPLE, swr_get_out_samples)                                                                                   \
    X(RESAMPLE, swr_init)                                                                                              \
    X(SCALE, sws_freeContext)                                                                                          \
    X(SCALE, sws_getCachedContext)                                                                                     \
    X(SCALE, sws_scale)

// The pointers are valid only while the handles are open. A zeroed structure means closed.
struct MovieLibraries {
    void* handles[LIB_COUNT];
// Takes each type from the library's own header, so calls through sLib are checked like direct
// ones.
#define DECLARE_CALL(library, name) decltype(&::name) name;
    MOVIE_CALLS(DECLARE_CALL)
#undef DECLARE_CALL
};
static MovieLibraries sLib;

static void CloseLibraries() {
    // Closes in reverse, users before what they depend on. Empty handles are skipped, so this also
    // cleans up after an open that stopped halfway.
    for (int i = LIB_COUNT - 1; i >= 0; i--)
        if (sLib.handles[i])
            dlclose(sLib.handles[i]);
    sLib = MovieLibraries();
}

// Under the address sanitizer the libraries stay in memory once opened: what their codec
// libraries allocate when they load would be reported as leaked once they are gone.
#ifdef VORDANE_ADDRESS_SANITIZER
constexpr int LIBRARY_OPEN_FLAGS = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;
#else
// RTLD_NOW resolves symbols at opening, so a missing one fails here and not in the middle of a
// movie. RTLD_LOCAL keeps the libraries' names out of later lookups by others.
constexpr int LIBRARY_OPEN_FLAGS = RTLD_NOW | RTLD_LOCAL;
#endif

// false, with the reason logged, when a library or one of its calls is missing.
static bool OpenLibraries() {
    // The format library is opened last and a failure closes them all, so this one handle stands
    // for the whole set.
    if (sLib.handles[LIB_FORMAT])
        return true;
    for (int i = 0; i < LIB_COUNT; i++) {
        sLib.handles[i] = dlopen(LIBRARY_NAMES[i], LIBRARY_OPEN_FLAGS);
        if (!sLib.handles[i]) {
            // dlerror is read before the clean-up, because the dlclose calls there may replace its
            // text.
            DebugPrint("ERROR : movies cannot play: %s \n", dlerror());
            CloseLibraries();
            return false;
        }
    }
    bool found = true;
// Looks up the remaining calls even after a miss; found stays false once one is absent.
#define FIND_CALL(library, name)                                                                                       \
    sLib.name = reinterpret_cast<decltype(&::name)>(dlsym(sLib.handles[LIB_##library], #name));                        \
    found = found && sLib.name;
    MOVIE_CALLS(FIND_CALL)
#undef FIND_CALL
    if (!found) {
        DebugPrint("ERROR : movies cannot play: a decoding library lacks a call \n");
        CloseLibraries();
    }
    return found;
}

// The sound read ahead of the mixer: at most four seconds.
constexpr size_t SOUND_RING = size_t(AUDIO_RATE) * 4;
// The longest a picture is held before the next one shows: a longer gap between time stamps
// (a damaged or hostile file) would hold the movie on one picture until a click.
constexpr int64_t LONGEST_STILL_MS = 5000;

// The defaults are the closed state. Assigning a fresh MovieState frees nothing, so whatever the
// pointers own has to be released first.
struct MovieState {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoStream = -1, audioStream = -1;
    int volume = 0; // 0..127 while the sound plays
    SwsContext* scale = nullptr;
    SwrContext* resample = nullptr;
    AVFrame* frame = nullptr; // the next picture, held until it is due
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    // True while frame holds a decoded picture that was not yet due; pendingMs then says when it
    // is.
    bool pending = false;
    uint32_t pendingMs = 0;
    int64_t lastDueMs = 0; // when the latest picture was due
    int64_t skippedMs = 0; // time taken out of gaps longer than LONGEST_STILL_MS
    // No more packets come from the file, though the decoder may still hold pictures.
    bool readEnded = false;
    // The decoder was told that no more input follows. Pictures can still come out of it after
    // this.
    bool videoEnded = false;
    // Counts decoded pictures, the waiting one included, and numbers those that carry no time
    // stamp.
    int decoded = 0;
};
static MovieState sMovie;

// Touched by the audio thread: only under sRingLock.
static std::mutex sRingLock;
// One mono sample per entry, sized once. PushSound fills it from the decoding side and
// FeedMovieSound empties it for the mixer.
static std::vector<int16_t> sRing(SOUND_RING);
static size_t sRingHead = 0, sRingCount = 0;

// Fills the mixer's buffer in full: what the ring holds first, then silence. It never waits for
// decoding, so a late poll gives a gap in the sound and not a stall.
static void FeedMovieSound(int16_t* out, int count) {
    std::lock_guard<std::mutex> hold(sRingLock);
    int i = 0;
    for (; i < count && sRingCount; i++, sRingCount--) {
        out[i] = sRing[sRingHead];
        sRingHead = (sRingHead + 1) % SOUND_RING;
    }
    for (; i < count; i++)
        out[i] = 0;
}

static void PushSound(const int16_t* samples, int count, int volume) {
    std::lock_guard<std::mutex> hold(sRingLock);
    // Samples that find the ring full are dropped. With volume within 0 to 127 the result fits 16
    // bits: 16384 at volume 64 becomes 8256, and 127 leaves it unchanged.
    for (int i = 0; i < count && sRingCount < SOUND_RING; i++, sRingCount++)
        sRing[(sRingHead + sRingCount) % SOUND_RING] = int16_t(samples[i] * volume / 127);
}

// Null when no decoder exists or it refuses the stream. The caller owns the context and frees it
// with avcodec_free_context.
static AVCodecContext* OpenDecoder(AVStream* st) {
    const AVCodec* codec = sLib.avcodec_find_decoder(st->codecpar->codec_id);
    AVCodecContext* c = codec ? sLib.avcodec_alloc_context3(codec) : nullptr;
    if (!c)
        return nullptr;
    if (sLib.avcodec_parameters_to_context(c, st->codecpar) < 0 || sLib.avcodec_open2(c, codec, nullptr) < 0) {
        sLib.avcodec_free_context(&c);
        return nullptr;
    }
    return c;
}

void PlatformMovieClose() {
    // Comes first, so the feed is taken away before the sound state behind it is torn down.
    PlatformAudioSetFeed(nullptr);
    MovieState& m = sMovie;
    // Without open libraries there is nothing to free, and the calls below would go through null
    // pointers.
    if (!sLib.handles[LIB_FORMAT])
        return;
    // FFmpeg's free calls accept null contexts, so this also serves a movie whose opening failed
    // partway.
    sLib.sws_freeContext(m.scale);
    sLib.swr_free(&m.resample);
    sLib.av_frame_free(&m.frame);
    sLib.av_frame_free(&m.sound);
    sLib.av_packet_free(&m.packet);
    sLib.avcodec_free_context(&m.video);
    sLib.avcodec_free_context(&m.audio);
    sLib.avformat_close_input(&m.format);
    m = MovieState();
    // After all the frees, since each of them is a call into these libraries.
    CloseLibraries();
    std::lock_guard<std::mutex> hold(sRingLock);
    // Drops sound left from this movie, which would otherwise play at the start of the next.
    sRingHead = sRingCount = 0;
}

// On failure it leaves audio and resample null, and the movie goes on without sound.
static bool OpenSound() {
    MovieState& m = sMovie;
    AVStream* st = m.format->streams[m.audioStream];
    m.audio = OpenDecoder(st);
    if (!m.audio)
        return false;
    // Whatever layout, sample format and rate the file has, the resampler turns it into mono
    // 16-bit samples at AUDIO_RATE, the form the ring holds.
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (sLib.swr_alloc_set_opts2(&m.resample, &mono, AV_SAMPLE_FMT_S16, AUDIO_RATE, &m.audio->ch_layout,
                                 m.audio->sample_fmt, m.audio->sample_rate, 0, nullptr) < 0 ||
        sLib.swr_init(m.resample) < 0) {
        sLib.swr_free(&m.resample);
        sLib.avcodec_free_context(&m.audio);
        return false;
    }
    return true;
}

// Ends the movie already playing, even if the new one then fails. On false everything is released
// and width and height are not written.
bool PlatformMovieOpen(const char* path, int* width, int* height, int volume) {
    PlatformMovieClose();
    MovieState& m = sMovie;
    // A named pipe or a device in the movie folder would hold the probe until something wrote to it.
    if (!IsRegularDataFile(path) || !OpenLibraries())
        return false;
    sLib.av_log_set_level(AV_LOG_QUIET);
    // Only local files: a movie file that is a playlist may not make the player reach elsewhere.
    AVDictionary* options = nullptr;
    sLib.av_dict_set(&options, "protocol_whitelist", "file", 0);
    int opened = sLib.avformat_open_input(&m.format, path, nullptr, &options);
    // Opening swaps the dictionary for one with the options it did not use, so it needs freeing on
    // success and failure alike.
    sLib.av_dict_free(&options);
    if (opened < 0) {
        // A failed open has already freed the format context; this call is still needed to unload
        // the libraries.
        PlatformMovieClose();
        return false;
    }
    if (sLib.avformat_find_stream_info(m.format, nullptr) < 0) {
        PlatformMovieClose();
        return false;
    }
    m.videoStream = sLib.av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // Without a video stream, or without a decoder for it, video stays null and the check below
    // ends the opening.
    if (m.videoStream >= 0)
        m.video = OpenDecoder(m.format->streams[m.videoStream]);
    m.frame = sLib.av_frame_alloc();
    m.sound = sLib.av_frame_alloc();
    m.packet = sLib.av_packet_alloc();
    if (!m.video || m.video->width <= 0 || m.video->height <= 0 || !m.frame || !m.sound || !m.packet) {
        PlatformMovieClose();
        return false;
    }
    m.audioStream = sLib.av_find_best_stream(m.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    m.volume = volume < 0 ? 0 : volume > 127 ? 127 : volume;
    // OpenSound runs last, so a muted movie or a closed mixer costs no sound decoder. The feed is
    // set only once decoder and resampler are ready.
    if (m.audioStream >= 0 && m.volume > 0 && PlatformAudioIsOpen() && OpenSound())
        PlatformAudioSetFeed(FeedMovieSound);
    else {
        // No packet has stream index -1, so NextPicture passes over the sound packets.
        m.audioStream = -1;
        m.volume = 0;
    }
    *width = m.video->width;
    *height = m.video->height;
    return true;
}

// Works on the sound packet that NextPicture has just read into m.packet; the caller releases it.
static void DecodeSound() {
    MovieState& m = sMovie;
    if (sLib.avcodec_send_packet(m.audio, m.packet) < 0)
        return;
    // One packet may hold several frames, so the decoder is emptied before the next packet.
    while (sLib.avcodec_receive_frame(m.audio, m.sound) == 0) {
        // An upper bound that includes samples the resampler still holds from earlier frames;
        // swr_convert returns the number really written.
        int room = sLib.swr_get_out_samples(m.resample, m.sound->nb_samples);
        if (room > 0) {
            std::vector<int16_t> out(static_cast<size_t>(room));
            uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out.data())};
            int got = sLib.swr_convert(m.resample, planes, room, const_cast<const uint8_t**>(m.sound->extended_data),
                                       m.sound->nb_samples);
            if (got > 0)
                PushSound(out.data(), got, m.volume);
        }
        sLib.av_frame_unref(m.sound);
    }
}

// The movie time at which a picture stamped seconds is shown, in milliseconds from its start.
static uint32_t DueTime(double seconds) {
    MovieState& m = sMovie;
    // Kept in 64 bits, far from their end; a stamp that is no number counts as the start.
    constexpr double FURTHEST_MS = double(INT64_MAX / 4);
    double ms = seconds * 1000.0;
    // The negated test also catches a stamp that is not a number, since comparisons with it are
    // false. The upper limit keeps the conversion to an integer defined.
    int64_t due = !(ms > 0) ? 0 : ms > FURTHEST_MS ? int64_t(FURTHEST_MS) : int64_t(ms);
    due -= m.skippedMs;
    // A long gap is cut to five seconds and the excess comes off later stamps too. With the last
    // picture due at 1000, a stamp of 60 s becomes 6000 and skippedMs 54000; the next, at 60.04 s,
    // is due at 6040.
    if (due > m.lastDueMs + LONGEST_STILL_MS) {
        m.skippedMs += due - (m.lastDueMs + LONGEST_STILL_MS);
        due = m.lastDueMs + LONGEST_STILL_MS;
    }
    // Moves only forward, so a stamp that goes back does not make the following gap look longer.
    if (due > m.lastDueMs)
        m.lastDueMs = due;
    return due < 0 ? 0 : due > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(due);
}

// The next picture into m.frame; false at the end of the pictures.
static bool NextPicture() {
    MovieState& m = sMovie;
    for (;;) {
        // The decoder is asked first and gets a new packet only when it has nothing ready, since
        // one packet may give no picture or several.
        int rc = sLib.avcodec_receive_frame(m.video, m.frame);
        if (rc == 0) {
            m.decoded++;
            int64_t pts = m.frame->best_effort_timestamp;
            AVRational tb = m.format->streams[m.videoStream]->time_base;
            AVRational rate = m.format->streams[m.videoStream]->avg_frame_rate;
            // Without a stamp the time follows from the picture's number and the stream's average
            // rate, or 25 a second when that is unknown. decoded was already raised, hence the
            // minus one: the third picture at 25 a second is due at 80 ms.
            double seconds = pts != AV_NOPTS_VALUE ? double(pts) * av_q2d(tb)
                             : rate.num > 0        ? (m.decoded - 1) / av_q2d(rate)
                                                   : (m.decoded - 1) / 25.0;
            m.pendingMs = DueTime(seconds);
            return true;
        }
        // EAGAIN means the decoder wants more input; the end of the stream or another error ends
        // the pictures.
        if (rc == AVERROR_EOF || (rc != AVERROR(EAGAIN) && rc < 0))
            return false;
        if (m.readEnded) {
            // Every packet was read: drain the decoder once.
            if (m.videoEnded)
                return false;
            // An empty packet makes the decoder give out the pictures it held back for reordering.
            // The loop then collects them until it reports the end.
            sLib.avcodec_send_packet(m.video, nullptr);
            m.videoEnded = true;
            continue;
        }
        // A read error counts as the end of the file, so pictures already inside the decoder are
        // still shown.
        if (sLib.av_read_frame(m.format, m.packet) < 0) {
            m.readEnded = true;
            continue;
        }
        if (m.packet->stream_index == m.videoStream)
            sLib.avcodec_send_packet(m.video, m.packet);
        else if (m.packet->stream_index == m.audioStream)
            DecodeSound();
        // Each packet read is released, whichever stream it belongs to, before the next read
        // reuses it.
        sLib.av_packet_unref(m.packet);
    }
}

static bool ShowPicture(Surface* dst, int x, int y, int w, int h) {
    MovieState& m = sMovie;
    // The target rectangle has to lie wholly inside the surface; nothing is clipped. On false the
    // picture is not drawn.
    if (!dst || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > dst->width || y + h > dst->height)
        return false;
    AVPixelFormat out = gPixelFormat555 ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_RGB565LE;
    // Returns the same scaler while sizes and formats stay the same, and replaces it when they
    // change during the movie.
    m.scale = sLib.sws_getCachedContext(m.scale, m.frame->width, m.frame->height, AVPixelFormat(m.frame->format), w, h,
                                        out, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m.scale)
        return false;
    uint16_t* pixels;
    int pitch;
    if (LockSurface(dst, &pixels, &pitch) != SURFACE_OK)
        return false;
    // The pitch is in bytes and a pixel takes two: x 10, y 2 with pitch 1280 starts at byte 2580.
    uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch) + size_t(x) * 2};
    int pitches[1] = {pitch};
    sLib.sws_scale(m.scale, m.frame->data, m.frame->linesize, 0, m.frame->height, planes, pitches);
    UnlockSurface(dst);
    return true;
}

// Returns 1 when a picture was drawn, 0 when none was, and -1 when no movie is open or it has
// ended. nextMs is written only while a picture is waiting.
int PlatformMoviePoll(uint32_t elapsedMs, Surface* dst, int x, int y, int w, int h, uint32_t* nextMs) {
    MovieState& m = sMovie;
    if (!m.format)
        return -1;
    bool shown = false;
    // Catches up after a late call by going through every picture already due. With pictures at 0,
    // 40, 80 and 120 and elapsedMs 90 it draws three, keeps the fourth and sets nextMs to 120.
    for (;;) {
        if (!m.pending) {
            // If the last picture was drawn in this call the result is still 1, and a later call
            // reports the end.
            if (!NextPicture())
                return shown ? 1 : -1;
            m.pending = true;
        }
        if (m.pendingMs > elapsedMs) {
            *nextMs = m.pendingMs;
            return shown ? 1 : 0;
        }
        // ShowPicture stands first on purpose: with shown on the left, the short circuit would
        // skip drawing after the first picture.
        shown = ShowPicture(dst, x, y, w, h) || shown;
        sLib.av_frame_unref(m.frame);
        m.pending = false;
    }
}

int PlatformMovieFramesDecoded() { return sMovie.decoded; }
// 0 also when the movie plays without sound, whatever volume was asked for.
int PlatformMovieSoundVolume() { return sMovie.volume; }
