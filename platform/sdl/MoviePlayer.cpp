// MoviePlayer.cpp -- plays one movie file at a time: pictures into a surface, sound through the mixer
#include "platform/sdl/MoviePlayer.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/Surface.h"
#include "platform/sdl/Audio.h"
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

// The sound read ahead of the mixer: at most four seconds.
constexpr size_t SOUND_RING = size_t(AUDIO_RATE) * 4;
// The longest a picture is held before the next one shows: a longer gap between time stamps
// (a damaged or hostile file) would hold the movie on one picture until a click.
constexpr int64_t LONGEST_STILL_MS = 5000;

struct MovieState {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoStream = -1, audioStream = -1;
    int volume = 0;   // 0..127 while the sound plays
    SwsContext* scale = nullptr;
    SwrContext* resample = nullptr;
    AVFrame* frame = nullptr;     // the next picture, held until it is due
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    bool pending = false;
    uint32_t pendingMs = 0;
    int64_t lastDueMs = 0;  // when the latest picture was due
    int64_t skippedMs = 0;  // time taken out of gaps longer than LONGEST_STILL_MS
    bool readEnded = false;
    bool videoEnded = false;
    int decoded = 0;
};
static MovieState sMovie;

// Touched by the audio thread: only under sRingLock.
static std::mutex sRingLock;
static std::vector<int16_t> sRing(SOUND_RING);
static size_t sRingHead = 0, sRingCount = 0;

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
    for (int i = 0; i < count && sRingCount < SOUND_RING; i++, sRingCount++)
        sRing[(sRingHead + sRingCount) % SOUND_RING] = int16_t(samples[i] * volume / 127);
}

static AVCodecContext* OpenDecoder(AVStream* st) {
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    AVCodecContext* c = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!c)
        return nullptr;
    if (avcodec_parameters_to_context(c, st->codecpar) < 0 || avcodec_open2(c, codec, nullptr) < 0) {
        avcodec_free_context(&c);
        return nullptr;
    }
    return c;
}

void PlatformMovieClose() {
    PlatformAudioSetFeed(nullptr);
    MovieState& m = sMovie;
    sws_freeContext(m.scale);
    swr_free(&m.resample);
    av_frame_free(&m.frame);
    av_frame_free(&m.sound);
    av_packet_free(&m.packet);
    avcodec_free_context(&m.video);
    avcodec_free_context(&m.audio);
    avformat_close_input(&m.format);
    m = MovieState();
    std::lock_guard<std::mutex> hold(sRingLock);
    sRingHead = sRingCount = 0;
}

static bool OpenSound() {
    MovieState& m = sMovie;
    AVStream* st = m.format->streams[m.audioStream];
    m.audio = OpenDecoder(st);
    if (!m.audio)
        return false;
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (swr_alloc_set_opts2(&m.resample, &mono, AV_SAMPLE_FMT_S16, AUDIO_RATE, &m.audio->ch_layout,
                            m.audio->sample_fmt, m.audio->sample_rate, 0, nullptr) < 0 ||
        swr_init(m.resample) < 0) {
        swr_free(&m.resample);
        avcodec_free_context(&m.audio);
        return false;
    }
    return true;
}

bool PlatformMovieOpen(const char* path, int* width, int* height, int volume) {
    PlatformMovieClose();
    MovieState& m = sMovie;
    // A named pipe or a device in the movie folder would hold the probe until something wrote to it.
    if (!IsRegularDataFile(path))
        return false;
    av_log_set_level(AV_LOG_QUIET);
    // Only local files: a movie file that is a playlist may not make the player reach elsewhere.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    int opened = avformat_open_input(&m.format, path, nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return false;
    if (avformat_find_stream_info(m.format, nullptr) < 0) {
        PlatformMovieClose();
        return false;
    }
    m.videoStream = av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m.videoStream >= 0)
        m.video = OpenDecoder(m.format->streams[m.videoStream]);
    m.frame = av_frame_alloc();
    m.sound = av_frame_alloc();
    m.packet = av_packet_alloc();
    if (!m.video || m.video->width <= 0 || m.video->height <= 0 || !m.frame || !m.sound || !m.packet) {
        PlatformMovieClose();
        return false;
    }
    m.audioStream = av_find_best_stream(m.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    m.volume = volume < 0 ? 0 : volume > 127 ? 127 : volume;
    if (m.audioStream >= 0 && m.volume > 0 && PlatformAudioIsOpen() && OpenSound())
        PlatformAudioSetFeed(FeedMovieSound);
    else {
        m.audioStream = -1;
        m.volume = 0;
    }
    *width = m.video->width;
    *height = m.video->height;
    return true;
}

static void DecodeSound() {
    MovieState& m = sMovie;
    if (avcodec_send_packet(m.audio, m.packet) < 0)
        return;
    while (avcodec_receive_frame(m.audio, m.sound) == 0) {
        int room = swr_get_out_samples(m.resample, m.sound->nb_samples);
        if (room > 0) {
            std::vector<int16_t> out(static_cast<size_t>(room));
            uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(out.data())};
            int got = swr_convert(m.resample, planes, room, const_cast<const uint8_t**>(m.sound->extended_data),
                                  m.sound->nb_samples);
            if (got > 0)
                PushSound(out.data(), got, m.volume);
        }
        av_frame_unref(m.sound);
    }
}

// The movie time at which a picture stamped seconds is shown, in milliseconds from its start.
static uint32_t DueTime(double seconds) {
    MovieState& m = sMovie;
    // Kept in 64 bits, far from their end; a stamp that is no number counts as the start.
    constexpr double FURTHEST_MS = double(INT64_MAX / 4);
    double ms = seconds * 1000.0;
    int64_t due = !(ms > 0) ? 0 : ms > FURTHEST_MS ? int64_t(FURTHEST_MS) : int64_t(ms);
    due -= m.skippedMs;
    if (due > m.lastDueMs + LONGEST_STILL_MS) {
        m.skippedMs += due - (m.lastDueMs + LONGEST_STILL_MS);
        due = m.lastDueMs + LONGEST_STILL_MS;
    }
    if (due > m.lastDueMs)
        m.lastDueMs = due;
    return due < 0 ? 0 : due > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(due);
}

// The next picture into m.frame; false at the end of the pictures.
static bool NextPicture() {
    MovieState& m = sMovie;
    for (;;) {
        int rc = avcodec_receive_frame(m.video, m.frame);
        if (rc == 0) {
            m.decoded++;
            int64_t pts = m.frame->best_effort_timestamp;
            AVRational tb = m.format->streams[m.videoStream]->time_base;
            AVRational rate = m.format->streams[m.videoStream]->avg_frame_rate;
            double seconds = pts != AV_NOPTS_VALUE ? double(pts) * av_q2d(tb)
                             : rate.num > 0        ? (m.decoded - 1) / av_q2d(rate)
                                                   : (m.decoded - 1) / 25.0;
            m.pendingMs = DueTime(seconds);
            return true;
        }
        if (rc == AVERROR_EOF || (rc != AVERROR(EAGAIN) && rc < 0))
            return false;
        if (m.readEnded) {
            // Every packet was read: drain the decoder once.
            if (m.videoEnded)
                return false;
            avcodec_send_packet(m.video, nullptr);
            m.videoEnded = true;
            continue;
        }
        if (av_read_frame(m.format, m.packet) < 0) {
            m.readEnded = true;
            continue;
        }
        if (m.packet->stream_index == m.videoStream)
            avcodec_send_packet(m.video, m.packet);
        else if (m.packet->stream_index == m.audioStream)
            DecodeSound();
        av_packet_unref(m.packet);
    }
}

static bool ShowPicture(Surface* dst, int x, int y, int w, int h) {
    MovieState& m = sMovie;
    if (!dst || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > dst->width || y + h > dst->height)
        return false;
    AVPixelFormat out = gPixelFormat555 ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_RGB565LE;
    m.scale = sws_getCachedContext(m.scale, m.frame->width, m.frame->height, AVPixelFormat(m.frame->format), w, h,
                                   out, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m.scale)
        return false;
    uint16_t* pixels;
    int pitch;
    if (LockSurface(dst, &pixels, &pitch) != SURFACE_OK)
        return false;
    uint8_t* planes[1] = {reinterpret_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch) + size_t(x) * 2};
    int pitches[1] = {pitch};
    sws_scale(m.scale, m.frame->data, m.frame->linesize, 0, m.frame->height, planes, pitches);
    UnlockSurface(dst);
    return true;
}

int PlatformMoviePoll(uint32_t elapsedMs, Surface* dst, int x, int y, int w, int h, uint32_t* nextMs) {
    MovieState& m = sMovie;
    if (!m.format)
        return -1;
    bool shown = false;
    for (;;) {
        if (!m.pending) {
            if (!NextPicture())
                return shown ? 1 : -1;
            m.pending = true;
        }
        if (m.pendingMs > elapsedMs) {
            *nextMs = m.pendingMs;
            return shown ? 1 : 0;
        }
        shown = ShowPicture(dst, x, y, w, h) || shown;
        av_frame_unref(m.frame);
        m.pending = false;
    }
}

int PlatformMovieFramesDecoded() { return sMovie.decoded; }
int PlatformMovieSoundVolume() { return sMovie.volume; }
