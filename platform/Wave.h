// Wave.h -- checks a RIFF WAVE image before the mixer decodes it
#pragma once
#include <cstddef>
#include <cstdint>

struct WaveInfo {
    int format; // 1 PCM, 2 MS ADPCM, 0x11 IMA ADPCM
    int channels;
    int rate;
    int bits;
    size_t dataOffset; // first sample byte
    size_t dataBytes;
};

// true when image is a RIFF WAVE file whose format chunk names a playable format (PCM of 8 or
// 16 bits, or ADPCM; 1 or 2 channels; 4,000..96,000 Hz) and whose data chunk lies inside the image.
bool ParseWaveImage(const uint8_t* image, size_t size, WaveInfo* out);
// The same checks on the first size bytes of a file of fileSize bytes (a music file, streamed and
// never read whole): the chunks up to the data chunk, and the format chunk itself, must lie in
// the head, and the data chunk inside the file.
bool ParseWaveHead(const uint8_t* image, size_t size, size_t fileSize, WaveInfo* out);

// The size of a mono 16-bit PCM RIFF WAVE image of count samples.
size_t WaveImageSize(int count);
// Writes that image into out (WaveImageSize bytes); false when the count is negative.
bool EncodeWaveImage(const int16_t* samples, int count, int rate, uint8_t* out);
