// Shape.cpp -- .s16 picture sets: loading, drawing, freeing, writing, and the unit picture name table
#include "engine/Shape.h"
#include "engine/Archive.h"
#include "platform/Bytes.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include <cstring>

// Turns picture-set images into surfaces, draws them clipped, and maps picture names to loaded
// sets. An image is validated whole before any frame is made, and its pixels are converted to the
// display's layout at load, so InitShapeLibrary has to run before loading. For unit pictures the
// order is CollectShapeNames, then loading into gUnitShapes, then ResolveShapeIndices. Names and
// sets share one index, so adding a name after sets are loaded would break the pairing.
bool gShapeIs555 = false;
uint16_t gShapeColourKey = SHAPE_FILE_KEY;

// Kept sorted by CompareArchiveNames without duplicates, since FindShapeName searches by halving.
// Entries from gShapeNameCount on are unused.
char gShapeNames[SHAPE_NAME_MAX][SHAPE_NAME_SIZE];
int16_t gShapeNameCount = 0;
ShapeSet gUnitShapes[SHAPE_NAME_MAX];
// Position in the name table, or -1 while the name is not there; ResolveShapeIndices sets both
// this and gBridgeShape.
int16_t gDefaultShape = -1;
int16_t gBridgeShape = -1;

// Positions and extents are kept this small so that callers adding them stay far from overflow.
constexpr uint32_t SHAPE_MAX_PLACEMENT = 32767;

// The fields used from a frame's ten 32-bit words in the file. They stay unsigned until
// ValidateShapeImage has bounded them, after which LoadShapeSet can cast them to int32_t without
// loss.
struct FrameHeader {
    uint32_t width, height, x, y, fullWidth, fullHeight, dataSize, runLength;
};

// The key must already be in the display's layout, because it is compared with converted pixels.
// Sets loaded earlier are not converted again when the layout changes.
bool InitShapeLibrary(bool is555, uint16_t colourKey) {
    gShapeIs555 = is555;
    gShapeColourKey = colourKey;
    return true;
}

// Reads must follow file order. The two skipped words are the ones EncodeShapeSet writes as zero.
static FrameHeader ReadFrameHeader(ByteReader& r) {
    FrameHeader h;
    h.width = ReadU32(r);
    h.height = ReadU32(r);
    h.x = ReadU32(r);
    h.y = ReadU32(r);
    h.fullWidth = ReadU32(r);
    h.fullHeight = ReadU32(r);
    SkipBytes(r, 4);
    h.dataSize = ReadU32(r);
    h.runLength = ReadU32(r);
    SkipBytes(r, 4);
    return h;
}

// Checks that every header and every frame's data fit the image; the frame count on success, else 0.
static uint32_t ValidateShapeImage(const uint8_t* image, size_t size) {
    if (!image || size < 4) {
        DebugPrint("LoadShapeSet : no image \n");
        return 0;
    }
    ByteReader r = MakeReader(image, size);
    uint32_t count = ReadU32(r);
    // The 64-bit sum cannot wrap, and passing this test guarantees that reading all the headers
    // below stays inside the image.
    if (count == 0 || count > SHAPE_MAX_FRAMES || 4 + uint64_t(count) * SHAPE_HEADER_SIZE > size) {
        DebugPrint("LoadShapeSet : bad frame count %u \n", count);
        return 0;
    }
    // Frame data lies back to back after the last header, so each frame's start is known only by
    // adding up the data sizes before it.
    uint64_t dataPos = 4 + uint64_t(count) * SHAPE_HEADER_SIZE;
    uint64_t pixels = 0;
    for (uint32_t i = 0; i < count; i++) {
        FrameHeader h = ReadFrameHeader(r);
        uint64_t area = uint64_t(h.width) * h.height;
        pixels += area;
        // The pixel total is checked as it grows, so many frames of legal size still cannot exceed
        // the set's limit. A plain frame needs two bytes per pixel, 80 for 10 by 4; a run-length
        // frame may have any size that fits, as FillFrame stops at its end.
        bool ok = h.width >= 1 && h.height >= 1 && h.width <= SHAPE_MAX_SIDE && h.height <= SHAPE_MAX_SIDE &&
                  h.x <= SHAPE_MAX_PLACEMENT && h.y <= SHAPE_MAX_PLACEMENT && h.fullWidth <= SHAPE_MAX_PLACEMENT &&
                  h.fullHeight <= SHAPE_MAX_PLACEMENT && pixels <= SHAPE_MAX_SET_PIXELS &&
                  dataPos + h.dataSize <= size && (h.runLength || h.dataSize >= area * 2);
        if (!ok) {
            DebugPrint("LoadShapeSet : bad frame %u (%u x %u, %u bytes) \n", i, h.width, h.height, h.dataSize);
            return 0;
        }
        dataPos += h.dataSize;
    }
    return count;
}

// Going from 565 to 555 keeps the five blue bits and moves red and green down one, which drops
// green's lowest bit: pure green 0x07E0 becomes 0x03E0.
static uint16_t ToDisplayPixel(uint16_t p) { return gShapeIs555 ? uint16_t((p & 0x1F) | ((p >> 1) & 0x7FE0)) : p; }

// Fills one frame's surface from its data: plain pixels, or runs cut at the frame's size
// (a trailing partial run is ignored; pixels no run reaches stay black).
static bool FillFrame(Surface* s, const uint8_t* data, const FrameHeader& h) {
    uint16_t* pixels;
    int pitch;
    if (LockSurface(s, &pixels, &pitch) != SURFACE_OK)
        return false;
    size_t total = size_t(h.width) * h.height;
    size_t n = 0;
    // n counts pixels across rows, so runs may cross a row's end: at width 10, pixel 23 lands in
    // row 2, column 3. The pitch is in bytes, hence the halving for 16-bit pixels.
    auto put = [&](uint16_t p) {
        pixels[(n / h.width) * size_t(pitch / 2) + n % h.width] = ToDisplayPixel(p);
        n++;
    };
    if (!h.runLength) {
        for (size_t i = 0; i < total; i++)
            put(uint16_t(data[2 * i] | data[2 * i + 1] << 8));
    } else {
        // A run is three bytes: a count, then the pixel with its low byte first. A count of zero
        // writes nothing.
        for (size_t pos = 0; pos + 3 <= h.dataSize && n < total; pos += 3) {
            uint16_t p = uint16_t(data[pos + 1] | data[pos + 2] << 8);
            for (int k = data[pos]; k > 0 && n < total; k--)
                put(p);
        }
    }
    UnlockSurface(s);
    return true;
}

// A failed load passes the full count, so this also reaches frames that were never made; it relies
// on the array having been allocated zeroed.
static void FreeFrames(ShapeFrame* frames, uint32_t count) {
    if (!frames)
        return;
    for (uint32_t i = 0; i < count; i++)
        FreeSurface(frames[i].surface);
    TrackedFree(frames);
}

// The new frames are built apart and swapped in only when all succeed, so after a failure the set
// still holds its old pictures. The set must be empty or valid on entry, because its old frames
// are freed.
bool LoadShapeSet(const uint8_t* image, size_t size, ShapeSet* set) {
    if (!set)
        return false;
    uint32_t count = ValidateShapeImage(image, size);
    if (count == 0)
        return false;
    ShapeFrame* frames = static_cast<ShapeFrame*>(TrackedCalloc(count, sizeof(ShapeFrame), __LINE__, __FILE__));
    if (!frames)
        return false;
    // The header reader and the data pointer advance together, one header and one dataSize per
    // frame; both were bounded by ValidateShapeImage.
    ByteReader r = MakeReader(image + 4, size - 4);
    const uint8_t* data = image + 4 + size_t(count) * SHAPE_HEADER_SIZE;
    for (uint32_t i = 0; i < count; i++) {
        FrameHeader h = ReadFrameHeader(r);
        ShapeFrame& f = frames[i];
        f = {int32_t(h.width),
             int32_t(h.height),
             int32_t(h.x),
             int32_t(h.y),
             int32_t(h.fullWidth),
             int32_t(h.fullHeight),
             CreateSurface(int(h.width), int(h.height))};
        if (!f.surface || !FillFrame(f.surface, data, h)) {
            DebugPrint("LoadShapeSet : cannot make frame %u \n", i);
            FreeFrames(frames, count);
            return false;
        }
        // Indexing has to follow FillFrame, since locking a surface for writing drops its runs.
        SetSurfaceColorKey(f.surface, gShapeColourKey);
        IndexSurfaceRuns(f.surface); // without memory for it the frame still draws, pixel by pixel
        data += h.dataSize;
    }
    FreeShapeSet(set);
    set->count = count;
    set->frames = frames;
    return true;
}

bool LoadShapeFile(const char* path, ShapeSet* set) {
    size_t size = 0;
    uint8_t* image = ReadWholeFile(path, FOLDER_PATH, &size, nullptr, 0);
    if (!image)
        return false;
    bool ok = LoadShapeSet(image, size, set);
    // The file image can go at once, as the pixels have been copied into the surfaces.
    TrackedFree(image);
    return ok;
}

bool LoadShapeFromArchive(const char* name, ShapeSet* set) {
    size_t size = 0;
    uint8_t* image = ReadArchiveEntry(name, &size, nullptr, 0);
    if (!image)
        return false;
    bool ok = LoadShapeSet(image, size, set);
    if (!ok)
        DebugPrint("ERROR : Failed to process shape %s", name);
    TrackedFree(image);
    return ok;
}

// Frees the frames but not the ShapeSet itself, which is left empty so that it can be loaded or
// freed again.
void FreeShapeSet(ShapeSet* set) {
    if (!set)
        return;
    FreeFrames(set->frames, set->count);
    set->frames = nullptr;
    set->count = 0;
}

// Either output may be null; on false neither is written.
bool GetShapeSize(const ShapeSet* set, int frame, int* width, int* height) {
    if (!set || !set->frames || frame < 0 || uint32_t(frame) >= set->count)
        return false;
    if (width)
        *width = set->frames[frame].width;
    if (height)
        *height = set->frames[frame].height;
    return true;
}

// The source is in the frame's own coordinates, with right and bottom exclusive.
struct ClippedDraw {
    SurfaceRect source;
    int left, top; // destination corner on the target's surface
};

// The frame's visible part at (x, y) inside the target; false when nothing is visible.
static bool ClipFrame(const DrawTarget* target, const ShapeSet* set, int frame, int x, int y, ClippedDraw* out) {
    if (!target || !target->surface || !set || !set->frames || frame < 0 || uint32_t(frame) >= set->count ||
        !set->frames[frame].surface)
        return false;
    const ShapeFrame& f = set->frames[frame];
    // The target's right and bottom are inclusive, hence the + 1, and x and y count from its
    // corner. For a target 0 to 99 and a frame 30 wide, x = 80 leaves 20 columns, source 0 to 20;
    // x = -10 also leaves 20, source 10 to 30.
    int availW = target->right - target->left + 1 - (x > 0 ? x : 0);
    int availH = target->bottom - target->top + 1 - (y > 0 ? y : 0);
    int visW = x < 0 ? f.width + x : f.width;
    int visH = y < 0 ? f.height + y : f.height;
    int w = visW < availW ? visW : availW;
    int h = visH < availH ? visH : availH;
    if (w <= 0 || h <= 0)
        return false;
    int sx = x < 0 ? -x : 0, sy = y < 0 ? -y : 0;
    out->source = {sx, sy, sx + w, sy + h};
    out->left = target->left + (x > 0 ? x : 0);
    out->top = target->top + (y > 0 ? y : 0);
    return true;
}

// Any other error gives null, and DrawShapeClipped then returns false without a message.
static const char* BlitErrorName(int error) {
    switch (error) {
    case SURFACE_LOST: return "SurfaceLost\n";
    case SURFACE_INVALID_RECT: return "InvalidRect\n";
    case SURFACE_INVALID_PARAMS: return "InvalidParams\n";
    default: return nullptr;
    }
}

bool DrawShapeClipped(const DrawTarget* target, const ShapeSet* set, int frame, int x, int y, uint32_t flags) {
    ClippedDraw c;
    if (!ClipFrame(target, set, frame, x, y, &c))
        return false;
    Surface* src = set->frames[frame].surface;
    if (flags & SHAPE_BLIT_MIRROR) {
        // The columns cut off on the target's left are the frame's rightmost once mirrored.
        int w = c.source.right - c.source.left, cut = c.source.left;
        // For a frame 30 wide at x = -10, cut is 10 and w is 20, so the source becomes columns 0
        // to 20. At a right edge that leaves 20 columns, cut is 0 and the source is 10 to 30.
        c.source.left = set->frames[frame].width - cut - w;
        c.source.right = c.source.left + w;
    }
    bool keyed = flags & SHAPE_BLIT_KEYED;
    int error = flags & SHAPE_BLIT_MIRROR ? BlitSurfaceMirrored(target->surface, c.left, c.top, src, c.source, keyed)
                                          : BlitSurface(target->surface, c.left, c.top, src, &c.source, keyed);
    if (error == SURFACE_OK)
        return true;
    if (const char* name = BlitErrorName(error))
        DebugPrint("%s", name);
    return false;
}

// Blends one channel of bits width at shift.
static uint16_t BlendChannel(uint16_t f, uint16_t t, int shift, int bits, int percent) {
    // Percent is the frame's share, and the division rounds down: 31 over 0 at 50 percent gives
    // 15.
    int mask = (1 << bits) - 1;
    int a = (f >> shift) & mask, b = (t >> shift) & mask;
    return uint16_t(((a * percent + b * (100 - percent)) / 100) << shift);
}

// At 100 the frame's pixels replace the target's, at 0 the target's channels stay as they were;
// key-coloured pixels are skipped at any percentage.
bool DrawShapeTranslucent(const DrawTarget* target, const ShapeSet* set, int frame, int x, int y, int percent) {
    ClippedDraw c;
    if (percent < 0 || percent > 100 || !ClipFrame(target, set, frame, x, y, &c))
        return false;
    Surface* src = set->frames[frame].surface;
    Surface* dst = target->surface;
    uint16_t* dp;
    int dpitch;
    // The frame is only read: a lock would count as a write and drop its runs.
    if (src->lost || LockSurface(dst, &dp, &dpitch) != SURFACE_OK)
        return false;
    const uint16_t* sp = src->pixels;
    int spitch = src->pitch;
    // The common part of the two rectangles, kept inside the target surface too.
    int w = c.source.right - c.source.left, h = c.source.bottom - c.source.top;
    // The target is already locked here, so this exit must unlock it first.
    if (c.left < 0 || c.top < 0) {
        UnlockSurface(dst);
        return false;
    }
    // The width or height may drop to zero or below when the corner lies beyond the surface; the
    // loops then draw nothing.
    if (c.left + w > dst->width)
        w = dst->width - c.left;
    if (c.top + h > dst->height)
        h = dst->height - c.top;
    // Only green's width and red's position differ between the layouts; green starts at bit 5 and
    // blue at bit 0 in both.
    int greenBits = gShapeIs555 ? 5 : 6, redShift = gShapeIs555 ? 10 : 11;
    for (int row = 0; row < h; row++) {
        const uint16_t* s = sp + size_t(c.source.top + row) * (spitch / 2) + c.source.left;
        uint16_t* t = dp + size_t(c.top + row) * (dpitch / 2) + c.left;
        for (int i = 0; i < w; i++) {
            if (s[i] == gShapeColourKey)
                continue;
            t[i] = BlendChannel(s[i], t[i], redShift, 5, percent) | BlendChannel(s[i], t[i], 5, greenBits, percent) |
                   BlendChannel(s[i], t[i], 0, 5, percent);
        }
    }
    UnlockSurface(dst);
    return true;
}

bool FillSurfaceRect(const DrawTarget* target, uint16_t pixel) {
    if (!target || !target->surface)
        return false;
    SurfaceRect r = {target->left, target->top, target->right, target->bottom};
    return FillSurface(target->surface, &r, pixel) == SURFACE_OK;
}

// Run-length data size of one frame, runs of at most 255 equal pixels.
static size_t CountRuns(const ShapeImage& f) {
    // Must cut runs exactly as the writing loop in EncodeShapeSet does, because the buffer and the
    // header's data size come from here. 600 equal pixels make runs of 255, 255 and 90, so 9
    // bytes.
    size_t total = size_t(f.width) * f.height, runs = 0;
    for (size_t i = 0; i < total; runs++) {
        size_t j = i + 1;
        while (j < total && j - i < 255 && f.pixels[j] == f.pixels[i])
            j++;
        i = j;
    }
    return runs * 3;
}

// The caller owns the returned buffer, which comes from TrackedMalloc. On failure the result is
// null and *outSize is untouched. Pixels are written as given, so they must be in the file's
// layout, which the loader converts.
uint8_t* EncodeShapeSet(const ShapeImage* frames, int count, size_t* outSize) {
    if (!frames || count < 1 || uint32_t(count) > SHAPE_MAX_FRAMES || !outSize)
        return nullptr;
    size_t total = 4 + size_t(count) * SHAPE_HEADER_SIZE;
    for (int i = 0; i < count; i++) {
        const ShapeImage& f = frames[i];
        if (!f.pixels || f.width < 1 || f.height < 1 || f.width > SHAPE_MAX_SIDE || f.height > SHAPE_MAX_SIDE)
            return nullptr;
        total += f.runLength ? CountRuns(f) : size_t(f.width) * f.height * 2;
    }
    uint8_t* image = static_cast<uint8_t*>(TrackedMalloc(total, __LINE__, __FILE__));
    if (!image)
        return nullptr;
    ByteWriter w = MakeWriter(image, total);
    WriteU32(w, uint32_t(count));
    for (int i = 0; i < count; i++) {
        const ShapeImage& f = frames[i];
        // The loader finds the next frame by this size, so it must equal the bytes written for the
        // frame below.
        size_t bytes = f.runLength ? CountRuns(f) : size_t(f.width) * f.height * 2;
        uint32_t words[10] = {uint32_t(f.width),
                              uint32_t(f.height),
                              uint32_t(f.x),
                              uint32_t(f.y),
                              uint32_t(f.fullWidth),
                              uint32_t(f.fullHeight),
                              0,
                              uint32_t(bytes),
                              f.runLength ? 1u : 0u,
                              0};
        for (uint32_t word : words)
            WriteU32(w, word);
    }
    for (int i = 0; i < count; i++) {
        const ShapeImage& f = frames[i];
        size_t n = size_t(f.width) * f.height;
        // A plain frame takes the same loop with q one past p, writing one pixel a pass and no
        // count byte.
        for (size_t p = 0; p < n;) {
            size_t q = p + 1;
            if (f.runLength)
                while (q < n && q - p < 255 && f.pixels[q] == f.pixels[p])
                    q++;
            if (f.runLength)
                WriteU8(w, uint8_t(q - p));
            WriteU16(w, f.pixels[p]);
            p = q;
        }
    }
    *outSize = total;
    return image;
}

// On a miss the index is where the name would be inserted. The search works on positions counted
// from 1: with A, C, E and the name D, it compares C, then E, and ends at index 2, between them.
// An empty table or an empty or null name gives false and index 0.
bool FindShapeName(const char* name, int* index) {
    int at = 0;
    bool found = false;
    if (name && name[0]) {
        int low = 0, high = gShapeNameCount + 1;
        while (high - low > 1 && !found) {
            int d = low + (high - low + 1) / 2;
            int c = CompareArchiveNames(name, gShapeNames[d - 1]);
            if (c < 0) {
                high = d;
                at = d - 1;
            } else if (c > 0) {
                low = d;
                at = d;
            } else {
                found = true;
                at = d - 1;
            }
        }
    }
    if (index)
        *index = at;
    return found;
}

void AddShapeName(const char* name) {
    int at;
    if (!name || !name[0] || FindShapeName(name, &at))
        return;
    // A name as long as the slot is refused, since its terminating zero would not fit.
    if (strlen(name) >= SHAPE_NAME_SIZE || gShapeNameCount >= SHAPE_NAME_MAX) {
        DebugPrint("AddShapeName : cannot add %s \n", name);
        return;
    }
    // Opens a gap at the insertion point; when the name goes last, nothing is moved. The slot is
    // then cleared so that no tail of the former name follows the new one.
    memmove(gShapeNames[at + 1], gShapeNames[at], size_t(gShapeNameCount - at) * SHAPE_NAME_SIZE);
    memset(gShapeNames[at], 0, SHAPE_NAME_SIZE);
    memcpy(gShapeNames[at], name, strlen(name));
    gShapeNameCount++;
}

// Only the names go: gUnitShapes keeps its frames, and the default and bridge indices keep their
// values.
void ClearShapeNames() {
    memset(gShapeNames, 0, sizeof gShapeNames);
    gShapeNameCount = 0;
}

// A name returned here must also be in the ALWAYS list of CollectShapeNames, or the fallback may
// not be found.
const char* FallbackShapeName(int equipClass) {
    switch (equipClass) {
    case 1: return "I30";
    case 10:
    case 11: return "GP20";
    case 12: return "ac23us";
    case 14:
    case 15:
    case 16:
    case 17:
    case 19:
    case 20:
    case 21: return "VOR20";
    default: return "TBD";
    }
}

void CollectShapeNames(const ShapeRef* refs, int count) {
    for (int i = 0; refs && i < count; i++)
        AddShapeName(refs[i].name);
    // Every fallback is named here, so it resolves even when no record uses it by name.
    static const char* const ALWAYS[] = {"bridg", "TBD", "I30", "GP20", "ac23us", "VOR20"};
    for (const char* name : ALWAYS)
        AddShapeName(name);
}

// The index of a loaded set of that name, else -1.
static int LoadedShapeIndex(const char* name) {
    // A name can be in the table while its set is empty, for instance after a failed load, so the
    // frame count is tested too.
    int at;
    return FindShapeName(name, &at) && gUnitShapes[at].count > 0 ? at : -1;
}

void ResolveShapeIndices(const ShapeRef* refs, int count) {
    int at;
    // These two need only the name to be present; unlike the records below, they are not checked
    // for a loaded set.
    gDefaultShape = int16_t(FindShapeName("TBD", &at) ? at : -1);
    gBridgeShape = int16_t(FindShapeName("bridg", &at) ? at : -1);
    for (int i = 0; refs && i < count; i++) {
        if (!refs[i].index)
            continue;
        // The record's own picture comes first, then the one for its equipment class. When neither
        // is loaded, the record's index keeps the value it had.
        int found = LoadedShapeIndex(refs[i].name);
        if (found < 0)
            found = LoadedShapeIndex(FallbackShapeName(refs[i].equipClass));
        if (found < 0)
            DebugPrint("we found this %s and it is null \n", refs[i].name ? refs[i].name : "");
        else
            *refs[i].index = uint16_t(found);
    }
}
