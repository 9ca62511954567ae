// Archive.cpp -- the packed data archive: sorted directory, named look-up, read handles, and its writer
#include "engine/Archive.h"
#include "platform/Bytes.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include <algorithm>
#include <cstring>

// Sorts after every name a writer accepts, so it can close the directory.
static const char END_NAME[ARCHIVE_NAME_SIZE] = "~~~~~~~~~~~~";

// The whole file in memory, owned here and freed by CloseArchive. It holds a 32-bit entry count,
// then the directory of fixed-size entries, each a 32-bit offset and a zero-padded name, then the
// data. Sizes are not stored: an entry ends where the next one begins.
static uint8_t* sArchiveImage;
static size_t sArchiveSize;
static uint32_t sArchiveCount; // directory entries, the end entry included
static ArchiveHandle sArchiveHandles[ARCHIVE_MAX_HANDLES];
// How many of the slots this archive may use, as asked for in OpenArchive.
static int sArchiveHandleCount;

// Ignores case for A to Z only and compares the other bytes as unsigned values. PackArchive sorts
// by this order and FindEntry searches by it, so changing it would make names in existing archives
// unfindable.
int CompareArchiveNames(const char* a, const char* b) {
    for (;; a++, b++) {
        int ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z')
            ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z')
            cb += 'a' - 'A';
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

// Does not check i; callers keep it below sArchiveCount.
static uint32_t EntryOffset(uint32_t i) {
    ByteReader r = MakeReader(sArchiveImage + 4 + size_t(i) * ARCHIVE_ENTRY_SIZE, 4);
    return ReadU32(r);
}

static const char* EntryName(uint32_t i) {
    return reinterpret_cast<const char*>(sArchiveImage + 4 + size_t(i) * ARCHIVE_ENTRY_SIZE + 4);
}

// Checks the whole directory once, so look-ups and reads never leave the image.
static bool ValidateDirectory() {
    if (sArchiveSize < 4)
        return false;
    ByteReader r = MakeReader(sArchiveImage, sArchiveSize);
    sArchiveCount = ReadU32(r);
    // Worked out in 64 bits, so a huge count cannot wrap round to a small header and pass the
    // test.
    uint64_t header = 4 + uint64_t(sArchiveCount) * ARCHIVE_ENTRY_SIZE;
    if (sArchiveCount == 0 || header > sArchiveSize)
        return false;
    uint32_t previous = uint32_t(header);
    for (uint32_t i = 0; i < sArchiveCount; i++) {
        const char* name = EntryName(i);
        // The name must end inside its field, because the comparison below runs until it meets a
        // NUL.
        if (!memchr(name, 0, ARCHIVE_NAME_SIZE) || name[0] == 0)
            return false;
        uint32_t offset = EntryOffset(i);
        // Offsets may not fall, so the next offset minus this one is never negative; equal offsets
        // mean an empty entry. The first may not point into the directory.
        if (offset < previous || offset > sArchiveSize)
            return false;
        previous = offset;
        // Strictly rising names are what the binary search relies on, and they rule out duplicates
        // too.
        if (i > 0 && CompareArchiveNames(EntryName(i - 1), name) >= 0)
            return false;
    }
    return true;
}

// The archive open before is closed first, even when the arguments are then refused, so after any
// failure none is open.
bool OpenArchive(const char* path, int handles) {
    CloseArchive();
    if (!path || handles < 1 || handles > ARCHIVE_MAX_HANDLES)
        return false;
    sArchiveImage = ReadWholeFile(path, FOLDER_PATH, &sArchiveSize, nullptr, 0);
    if (!sArchiveImage) {
        DebugPrint("OpenArchive : cannot read %s \n", path);
        return false;
    }
    if (!ValidateDirectory()) {
        DebugPrint("OpenArchive : damaged directory in %s \n", path);
        CloseArchive();
        return false;
    }
    sArchiveHandleCount = handles;
    return true;
}

void CloseArchive() {
    TrackedFree(sArchiveImage);
    sArchiveImage = nullptr;
    sArchiveSize = 0;
    sArchiveCount = 0;
    sArchiveHandleCount = 0;
    // Wiping inUse makes handles from the closed archive fail in ReadArchiveFile instead of
    // reading from the next image.
    memset(sArchiveHandles, 0, sizeof sArchiveHandles);
}

bool IsArchiveOpen() { return sArchiveImage != nullptr; }

// Binary search over the real entries only: the end entry has no size of its own.
static int FindEntry(const char* name) {
    // high is exclusive and already leaves out the end entry: with a count of 4 the search covers
    // entries 0 to 2. An archive holding just the end entry finds nothing.
    int low = 0, high = int(sArchiveCount) - 1;
    while (low < high) {
        int mid = low + (high - low) / 2;
        int c = CompareArchiveNames(name, EntryName(mid));
        if (c == 0)
            return mid;
        if (c < 0)
            high = mid;
        else
            low = mid + 1;
    }
    return -1;
}

ArchiveHandle* OpenArchiveFile(const char* name) {
    if (!sArchiveImage || !name || !name[0] || strlen(name) >= ARCHIVE_NAME_SIZE)
        return nullptr;
    int entry = FindEntry(name);
    if (entry < 0)
        return nullptr;
    for (int i = 0; i < sArchiveHandleCount; i++) {
        ArchiveHandle* h = &sArchiveHandles[i];
        if (h->inUse)
            continue;
        h->inUse = 1;
        h->position = EntryOffset(entry);
        // entry + 1 always exists, as FindEntry never returns the end entry.
        h->size = EntryOffset(entry + 1) - h->position;
        h->entry = entry;
        return h;
    }
    DebugPrint("OpenArchiveFile : no free handle for %s \n", name);
    return nullptr;
}

// Reads all of length or nothing; on failure position stays where it was. Successive reads
// continue from one another up to the start of the next entry.
bool ReadArchiveFile(ArchiveHandle* h, void* dst, int32_t length) {
    if (!h || !h->inUse || length < 0 || (length > 0 && !dst))
        return false;
    uint64_t end = EntryOffset(h->entry + 1);
    if (uint64_t(h->position) + uint64_t(length) > end)
        return false;
    memcpy(dst, sArchiveImage + h->position, size_t(length));
    h->position += uint32_t(length);
    return true;
}

// Frees the slot for the next OpenArchiveFile, which may hand out the same pointer again, so h
// must not be used afterwards. Closing twice gives false.
bool CloseArchiveFile(ArchiveHandle* h) {
    if (!h || !h->inUse)
        return false;
    h->inUse = 0;
    return true;
}

// Gives the whole entry in buffer, or in new memory that the caller must release with TrackedFree.
// A missing or empty entry, or one larger than capacity, gives null and leaves outSize alone.
uint8_t* ReadArchiveEntry(const char* name, size_t* outSize, uint8_t* buffer, size_t capacity) {
    ArchiveHandle* h = OpenArchiveFile(name);
    if (!h)
        return nullptr;
    uint32_t size = h->size;
    // ReadArchiveFile takes a signed 32-bit length, hence the upper limit.
    if (size == 0 || size > uint32_t(INT32_MAX) || (buffer && size > capacity)) {
        CloseArchiveFile(h);
        return nullptr;
    }
    uint8_t* data = buffer ? buffer : static_cast<uint8_t*>(TrackedMalloc(size, __LINE__, __FILE__));
    if (!data || !ReadArchiveFile(h, data, int32_t(size))) {
        if (!buffer)
            TrackedFree(data);
        CloseArchiveFile(h);
        return nullptr;
    }
    CloseArchiveFile(h);
    if (outSize)
        *outSize = size;
    return data;
}

// Builds the image in memory for the caller to release with TrackedFree. outSize must not be null
// and is set only on success. A count of 0 gives a valid archive with just the end entry.
uint8_t* PackArchive(const ArchiveInput* files, int count, size_t* outSize) {
    if (!files || count < 0 || count > 100000)
        return nullptr;
    int* order = static_cast<int*>(TrackedMalloc(sizeof(int) * size_t(count + 1), __LINE__, __FILE__));
    if (!order)
        return nullptr;
    uint64_t total = 4 + uint64_t(count + 1) * ARCHIVE_ENTRY_SIZE;
    bool ok = true;
    for (int i = 0; i < count; i++) {
        order[i] = i;
        const char* n = files[i].name;
        // A name must leave room for its NUL and sort before END_NAME, or the end entry would not
        // be last. The comparison also refuses names starting with a byte above '~'.
        if (!n || !n[0] || n[0] == '~' || strlen(n) >= ARCHIVE_NAME_SIZE || CompareArchiveNames(n, END_NAME) >= 0 ||
            (files[i].size && !files[i].data)) {
            DebugPrint("PackArchive : bad name or data %s \n", n ? n : "(none)");
            ok = false;
        }
        total += files[i].size;
    }
    std::sort(order, order + count,
              [&](int a, int b) { return CompareArchiveNames(files[a].name, files[b].name) < 0; });
    // Equal names are neighbours after sorting, so one pass finds them; A.DAT and a.dat count as
    // the same.
    for (int i = 1; ok && i < count; i++)
        if (CompareArchiveNames(files[order[i - 1]].name, files[order[i]].name) == 0) {
            DebugPrint("PackArchive : duplicate name %s \n", files[order[i]].name);
            ok = false;
        }
    uint8_t* image = nullptr;
    // Offsets are stored in 32 bits, so a larger total cannot be written.
    if (ok && total <= UINT32_MAX)
        image = static_cast<uint8_t*>(TrackedCalloc(size_t(total), 1, __LINE__, __FILE__));
    if (image) {
        ByteWriter w = MakeWriter(image, size_t(total));
        WriteU32(w, uint32_t(count + 1));
        uint32_t offset = uint32_t(4 + uint64_t(count + 1) * ARCHIVE_ENTRY_SIZE);
        // Runs one past the files to write the end entry, whose offset is the total size. Files of
        // 10 and 20 bytes behind a directory ending at H get H and H + 10, and the end entry H +
        // 30, which gives the second file its size.
        for (int i = 0; i <= count; i++) {
            char name[ARCHIVE_NAME_SIZE] = {};
            const char* n = i < count ? files[order[i]].name : END_NAME;
            memcpy(name, n, strlen(n));
            WriteU32(w, offset);
            WriteBytes(w, name, ARCHIVE_NAME_SIZE);
            if (i < count)
                offset += uint32_t(files[order[i]].size);
        }
        // The data must follow in the same sorted order and without gaps, because the offsets
        // above were summed that way.
        for (int i = 0; i < count; i++)
            if (files[order[i]].size)
                WriteBytes(w, files[order[i]].data, files[order[i]].size);
        *outSize = size_t(total);
    }
    TrackedFree(order);
    return image;
}
