// Wave.cpp -- checks a RIFF WAVE image before the mixer decodes it
#include "platform/Wave.h"
#include "platform/Bytes.h"
#include <cstring>

// Checks that a WAVE image holds a playable format and finds its sample bytes, and builds mono
// 16-bit images from samples. The whole-image check is the head check with head and file of equal
// size. That check walks the chunks after the 12-byte RIFF header and fills the caller's WaveInfo
// only on success. The encoder writes into a buffer that the caller has sized with WaveImageSize.
bool ParseWaveImage(const uint8_t* image, size_t size, WaveInfo* out) { return ParseWaveHead(image, size, size, out); }

bool ParseWaveHead(const uint8_t* image, size_t size, size_t fileSize, WaveInfo* out) {
    if (!image || size < 12 || size > fileSize || memcmp(image, "RIFF", 4) != 0 || memcmp(image + 8, "WAVE", 4) != 0)
        return false;
    WaveInfo w = {};
    bool haveFormat = false, haveData = false;
    size_t at = 12;
    while (at + 8 <= size && !haveData) {
        ByteReader r = MakeReader(image + at + 4, 4);
        uint32_t length = ReadU32(r);
        const uint8_t* body = image + at + 8;
        // A chunk's body may run past the head read, never past the file; the format is read whole.
        size_t room = fileSize - at - 8;
        if (memcmp(image + at, "fmt ", 4) == 0) {
            if (length < 16 || length > size - at - 8)
                return false;
            ByteReader f = MakeReader(body, length);
            w.format = ReadU16(f);
            w.channels = ReadU16(f);
            w.rate = int(ReadU32(f));
            ReadU32(f); // bytes per second
            int align = ReadU16(f);
            w.bits = ReadU16(f);
            // PCM frames must be tightly packed: 16-bit stereo needs an align of 2 * 16 / 8 = 4.
            // ADPCM blocks only need a size above zero.
            bool pcm = w.format == 1 && (w.bits == 8 || w.bits == 16) && align == w.channels * w.bits / 8;
            bool adpcm = (w.format == 2 || w.format == 0x11) && w.bits == 4 && align > 0;
            if (!(pcm || adpcm) || w.channels < 1 || w.channels > 2 || w.rate < 4000 || w.rate > 96000)
                return false;
            haveFormat = true;
        } else if (memcmp(image + at, "data", 4) == 0) {
            if (!haveFormat || length > room || length == 0)
                return false;
            w.dataOffset = at + 8;
            w.dataBytes = length;
            haveData = true;
        }
        if (length > room)
            return false;
        // Chunks start on even offsets, so a body of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + length + (length & 1);
    }
    if (!haveData)
        return false;
    if (out)
        *out = w;
    return true;
}

// The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk, 8 for the data chunk's
// head.
size_t WaveImageSize(int count) { return count < 0 ? 0 : 44 + size_t(count) * 2; }

bool EncodeWaveImage(const int16_t* samples, int count, int rate, uint8_t* out) {
    if (count < 0 || (count > 0 && !samples) || !out)
        return false;
    uint32_t data = uint32_t(count) * 2;
    ByteWriter w = MakeWriter(out, WaveImageSize(count));
    WriteBytes(w, "RIFF", 4);
    // The RIFF length leaves out its own first 8 bytes: 100 samples give 36 + 200 = 236 in an
    // image of 244.
    WriteU32(w, 36 + data);
    WriteBytes(w, "WAVEfmt ", 8);
    WriteU32(w, 16);
    WriteU16(w, 1); // PCM
    WriteU16(w, 1); // mono
    WriteU32(w, uint32_t(rate));
    WriteU32(w, uint32_t(rate) * 2); // bytes per second
    WriteU16(w, 2);                  // block align
    WriteU16(w, 16);
    WriteBytes(w, "data", 4);
    WriteU32(w, data);
    for (int i = 0; i < count; i++)
        WriteI16(w, samples[i]);
    return !w.failed;
}
