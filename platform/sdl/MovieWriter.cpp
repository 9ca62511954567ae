// MovieWriter.cpp -- encodes a movie file from pictures drawn in memory and a sound track
#include "platform/sdl/MovieWriter.h"
#include "platform/sdl/Audio.h"
#include <cstring>
#include <vector>
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

// Turns RGB pictures from a callback, plus optional PCM samples, into an AVI file in a single
// blocking call. An encoder is allocated, given its settings, then opened, and the file header
// waits until the streams are set up. After that the loop alternates sound chunks and pictures,
// handing frames to Drain, which moves finished packets into the file. Both encoders share one
// Output and its single packet. At the end they are flushed before the trailer is written, and
// Release frees everything.
constexpr int SOUND_FRAME = 1024;

// The streams belong to format and go with it; the contexts and the packet are freed separately in
// Release.
struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVPacket* packet = nullptr;
};

// Sends one frame and writes whatever packets come out, which may be none or several, since an
// encoder can hold frames back. A null frame starts the flush, after which the encoder takes no
// more input.
static bool Drain(Output& o, AVCodecContext* c, AVStream* st, AVFrame* frame) {
    if (avcodec_send_frame(c, frame) < 0)
        return false;
    for (;;) {
        int rc = avcodec_receive_packet(c, o.packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
            return true;
        if (rc < 0)
            return false;
        // Writing the header may replace the time base Start asked for, so encoder ticks are
        // converted to the stream's actual ones.
        av_packet_rescale_ts(o.packet, c->time_base, st->time_base);
        o.packet->stream_index = st->index;
        if (av_interleaved_write_frame(o.format, o.packet) < 0)
            return false;
    }
}

// The returned context is not open yet: the caller fills in its format fields and then calls
// Start.
static AVCodecContext* OpenEncoder(Output& o, AVCodecID id, AVStream** st) {
    const AVCodec* codec = avcodec_find_encoder(id);
    *st = codec ? avformat_new_stream(o.format, nullptr) : nullptr;
    return *st ? avcodec_alloc_context3(codec) : nullptr;
}

static bool Start(Output& o, AVCodecContext* c, AVStream* st) {
    // This flag must be set before opening, and the parameters copied after it, because opening
    // can produce the codec's extra data.
    if (o.format->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, c->codec, nullptr) < 0 || avcodec_parameters_from_context(st->codecpar, c) < 0)
        return false;
    st->time_base = c->time_base;
    return true;
}

// Copes with a half-built Output, as the FFmpeg free calls accept null pointers. The file is
// closed first because freeing the format context does not close it.
static void Release(Output& o) {
    avcodec_free_context(&o.video);
    avcodec_free_context(&o.audio);
    av_packet_free(&o.packet);
    if (o.format) {
        if (o.format->pb)
            avio_closep(&o.format->pb);
        avformat_free_context(o.format);
    }
}

bool PlatformWriteMovie(const char* path, int width, int height, int fps, int frames, MovieFrameDrawer draw,
                        void* context, const int16_t* sound, int soundSamples) {
    Output o;
    if (width <= 0 || height <= 0 || fps <= 0 || frames <= 0 ||
        avformat_alloc_output_context2(&o.format, nullptr, "avi", path) < 0)
        return false;
    o.packet = av_packet_alloc();
    o.video = OpenEncoder(o, AV_CODEC_ID_MPEG4, &o.videoStream);
    bool ok = o.packet && o.video;
    if (ok) {
        o.video->width = width;
        o.video->height = height;
        o.video->time_base = {1, fps};
        o.video->framerate = {fps, 1};
        o.video->pix_fmt = AV_PIX_FMT_YUV420P;
        o.video->bit_rate = 600000;
        // At most one second of pictures lies between key frames.
        o.video->gop_size = fps;
        ok = Start(o, o.video, o.videoStream);
    }
    if (ok && sound && soundSamples > 0) {
        o.audio = OpenEncoder(o, AV_CODEC_ID_PCM_S16LE, &o.audioStream);
        ok = o.audio != nullptr;
        if (ok) {
            o.audio->sample_fmt = AV_SAMPLE_FMT_S16;
            o.audio->sample_rate = AUDIO_RATE;
            o.audio->time_base = {1, AUDIO_RATE};
            AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
            ok = av_channel_layout_copy(&o.audio->ch_layout, &mono) == 0 && Start(o, o.audio, o.audioStream);
        }
    }
    ok = ok && avio_open(&o.format->pb, path, AVIO_FLAG_WRITE) >= 0 && avformat_write_header(o.format, nullptr) >= 0;
    if (!ok) {
        Release(o);
        return false;
    }
    AVFrame* picture = av_frame_alloc();
    AVFrame* chunk = av_frame_alloc();
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    SwsContext* convert = sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height, AV_PIX_FMT_YUV420P,
                                         SWS_BILINEAR, nullptr, nullptr, nullptr);
    ok = picture && chunk && convert;
    if (ok) {
        picture->format = AV_PIX_FMT_YUV420P;
        picture->width = width;
        picture->height = height;
        ok = av_frame_get_buffer(picture, 0) >= 0;
    }
    int soundDone = 0;
    for (int i = 0; ok && i < frames; i++) {
        // The sound up to the end of this picture goes first, so the file stays interleaved.
        int soundUntil = int(int64_t(i + 1) * AUDIO_RATE / fps);
        // Multiplying before dividing keeps rounding from adding up: at 24 fps four pictures end
        // at sample 3675, not 4 * 918 = 3672. Whole chunks may overshoot: at 10 fps the first
        // picture ends at 2205, so three chunks reach 3072. Sound beyond the last picture's chunks
        // is left out.
        while (ok && o.audio && soundDone < soundSamples && soundDone < soundUntil) {
            int n = soundSamples - soundDone < SOUND_FRAME ? soundSamples - soundDone : SOUND_FRAME;
            // The encoder may still hold the previous buffer, so each chunk gets a new one; unref
            // also clears the fields, which must be set again before allocating.
            av_frame_unref(chunk);
            chunk->format = AV_SAMPLE_FMT_S16;
            chunk->sample_rate = AUDIO_RATE;
            chunk->nb_samples = n;
            AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
            ok = av_channel_layout_copy(&chunk->ch_layout, &mono) == 0 && av_frame_get_buffer(chunk, 0) >= 0;
            if (!ok)
                break;
            memcpy(chunk->data[0], sound + soundDone, size_t(n) * 2);
            chunk->pts = soundDone;
            soundDone += n;
            ok = Drain(o, o.audio, o.audioStream, chunk);
        }
        // The buffer starts black and keeps the previous picture between calls.
        draw(i, rgb.data(), width * 3, context);
        // The encoder may still refer to the last picture's buffer; this copies it if shared, so
        // scaling cannot overwrite it.
        ok = ok && av_frame_make_writable(picture) >= 0;
        if (!ok)
            break;
        const uint8_t* src[1] = {rgb.data()};
        int srcPitch[1] = {width * 3};
        sws_scale(convert, src, srcPitch, 0, height, picture->data, picture->linesize);
        picture->pts = i;
        ok = Drain(o, o.video, o.videoStream, picture);
    }
    // Delayed packets must come out before the trailer completes the file.
    ok = ok && Drain(o, o.video, o.videoStream, nullptr) && (!o.audio || Drain(o, o.audio, o.audioStream, nullptr));
    ok = ok && av_write_trailer(o.format) == 0;
    sws_freeContext(convert);
    av_frame_free(&picture);
    av_frame_free(&chunk);
    Release(o);
    return ok;
}
