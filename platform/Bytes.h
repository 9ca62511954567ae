// Bytes.h -- little-endian field codecs for stored and sent records
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

static_assert(sizeof(float) == 4);

// Reads fields in order from a fixed image; a read past the end yields zero
// and marks the reader failed, so a codec never touches memory it was not given.
struct ByteReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
    bool failed;
};

struct ByteWriter {
    uint8_t* data;
    size_t size;
    size_t pos;
    bool failed;
};

inline ByteReader MakeReader(const void* data, size_t size) {
    return {static_cast<const uint8_t*>(data), size, 0, false};
}
inline ByteWriter MakeWriter(void* data, size_t size) { return {static_cast<uint8_t*>(data), size, 0, false}; }

inline bool TakeBytes(ByteReader& r, void* out, size_t n) {
    if (r.failed || n > r.size - r.pos) {
        r.failed = true;
        memset(out, 0, n);
        return false;
    }
    if (n)
        memcpy(out, r.data + r.pos, n);
    r.pos += n;
    return true;
}

// A field at a fixed offset of an image already known to hold it: a check that needs a few of a
// record's fields reads them in place.
inline uint16_t PeekU16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t PeekU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint8_t ReadU8(ByteReader& r) {
    uint8_t b[1];
    TakeBytes(r, b, 1);
    return b[0];
}
inline uint16_t ReadU16(ByteReader& r) {
    uint8_t b[2];
    TakeBytes(r, b, 2);
    return PeekU16(b);
}
inline uint32_t ReadU32(ByteReader& r) {
    uint8_t b[4];
    TakeBytes(r, b, 4);
    return PeekU32(b);
}
inline int8_t ReadI8(ByteReader& r) { return int8_t(ReadU8(r)); }
inline int16_t ReadI16(ByteReader& r) { return int16_t(ReadU16(r)); }
inline int32_t ReadI32(ByteReader& r) { return int32_t(ReadU32(r)); }
inline void ReadBytes(ByteReader& r, void* out, size_t n) { TakeBytes(r, out, n); }
// A reader over r's next n bytes in place (over image, cleared, and r failed, when fewer are left):
// one bounds check for a whole record, after which the compiler drops the checks of its fixed-size
// fields. The bytes are not copied: a copy of an odd-sized record stalls the loads of its fields.
inline ByteReader TakeRecord(ByteReader& r, uint8_t* image, size_t n) {
    if (r.failed || n > r.size - r.pos) {
        r.failed = true;
        memset(image, 0, n);
        return MakeReader(image, n);
    }
    ByteReader record = MakeReader(r.data + r.pos, n);
    r.pos += n;
    return record;
}
inline void SkipBytes(ByteReader& r, size_t n) {
    if (r.failed || n > r.size - r.pos) {
        r.failed = true;
        return;
    }
    r.pos += n;
}

inline bool PutBytes(ByteWriter& w, const void* in, size_t n) {
    if (w.failed || n > w.size - w.pos) {
        w.failed = true;
        return false;
    }
    if (n) // an empty payload may come without a buffer
        memcpy(w.data + w.pos, in, n);
    w.pos += n;
    return true;
}

inline void WriteU8(ByteWriter& w, uint8_t v) { PutBytes(w, &v, 1); }
inline void WriteU16(ByteWriter& w, uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    PutBytes(w, b, 2);
}
inline void WriteU32(ByteWriter& w, uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    PutBytes(w, b, 4);
}
inline void WriteI8(ByteWriter& w, int8_t v) { WriteU8(w, uint8_t(v)); }
inline void WriteI16(ByteWriter& w, int16_t v) { WriteU16(w, uint16_t(v)); }
inline void WriteI32(ByteWriter& w, int32_t v) { WriteU32(w, uint32_t(v)); }
inline void WriteBytes(ByteWriter& w, const void* in, size_t n) { PutBytes(w, in, n); }
inline void WriteZeros(ByteWriter& w, size_t n) {
    if (w.failed || n > w.size - w.pos) {
        w.failed = true;
        return;
    }
    memset(w.data + w.pos, 0, n);
    w.pos += n;
}
