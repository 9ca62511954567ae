// Archive.h -- the packed data archive: sorted directory, named look-up, read handles, and its writer
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int ARCHIVE_NAME_SIZE = 13;  // 12 characters and the terminating zero
constexpr int ARCHIVE_ENTRY_SIZE = 17; // u32 offset + name
constexpr int ARCHIVE_MAX_HANDLES = 32;
constexpr int ARCHIVE_GAME_HANDLES = 10;
static_assert(ARCHIVE_ENTRY_SIZE == 4 + ARCHIVE_NAME_SIZE);

struct ArchiveHandle {
    uint32_t inUse;
    uint32_t position; // absolute offset in the archive
    uint32_t size;
    int entry; // directory index
};

// Case-insensitive compare that folds ASCII to lower case and compares unsigned bytes;
// the directory order and the shape-name table both rest on it.
int CompareArchiveNames(const char* a, const char* b);

// Reads the archive whole and keeps it for the run; a damaged count, directory, offset or
// order is refused (false, nothing open). Any open archive is closed first.
bool OpenArchive(const char* path, int handles);
void CloseArchive();
bool IsArchiveOpen();

// A handle positioned at the file's start, or nullptr (no archive, unknown name, no free handle).
ArchiveHandle* OpenArchiveFile(const char* name);
// Copies length bytes and advances; false without copying when that would cross the file's end.
bool ReadArchiveFile(ArchiveHandle* h, void* dst, int32_t length);
// false when the handle was not open.
bool CloseArchiveFile(ArchiveHandle* h);

// A whole entry: with buffer == nullptr a new TrackedMalloc block (free with TrackedFree),
// otherwise the entry must fit in capacity. nullptr for a missing, empty or unreadable entry.
uint8_t* ReadArchiveEntry(const char* name, size_t* outSize, uint8_t* buffer, size_t capacity);

struct ArchiveInput {
    const char* name; // at most 12 characters, unique without regard to case
    const uint8_t* data;
    size_t size;
};

// Builds an archive image of the given files (any order); nullptr for a bad name, a
// duplicate or a total past 4 GB. Free the result with TrackedFree.
uint8_t* PackArchive(const ArchiveInput* files, int count, size_t* outSize);
