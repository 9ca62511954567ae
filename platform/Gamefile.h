// Gamefile.h -- data folders, whole-file reads and writes, data names found case-insensitively
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int PATH_SIZE = 256;

// Folder kinds of ReadWholeFile; any other value takes the name as a path.
enum : uint8_t {
    FOLDER_PATH = 0,
    FOLDER_MAP = 1,
    FOLDER_INSTALL = 2,
    FOLDER_SCENARIO = 3,
    FOLDER_SAVE = 4,
    FOLDER_USER_SCENARIO = 5,
};

// Set once at start-up, each ending in '/'.
extern char gInstallFolder[PATH_SIZE];
extern char gSaveFolder[PATH_SIZE];
extern char gUserScenarioFolder[PATH_SIZE];
extern char gScenarioFolder[PATH_SIZE];
extern char gWavFolder[PATH_SIZE];
extern char gMovieFolder[PATH_SIZE];
extern char gMapFolder[PATH_SIZE];

// Language id from lang.cfg: 7 German, 12 French, anything else English.
extern int gLanguageId;

// Sets every folder from the running program's own folder; false when that path cannot be read.
bool SetDataFolders();
// The same from a given install folder (tools and tests); false when it is empty or too long.
bool SetDataFoldersAt(const char* installFolder);

// out := folder + name; false (out empty) when the result would not fit in PATH_SIZE.
bool MakeInstallPath(const char* name, char* out);
bool MakeMapPath(const char* name, char* out);
bool MakeScenarioPath(const char* name, char* out);
bool MakeMoviePath(const char* name, char* out);
bool MakeSavePath(const char* name, char* out);
bool MakeUserScenarioPath(const char* name, char* out);
bool MakeWavPath(const char* name, char* out);
bool MakeFolderPath(uint8_t kind, const char* name, char* out);

// Finds an existing file or folder whose name differs from path only in letter case,
// component by component; out gets the path as it stands on disk. False when none exists.
bool ResolveDataPath(const char* path, char* out, size_t outSize);

// A name read from a data file may only name a file inside the folder it is looked up in.
bool IsBareFileName(const char* name);

// Reads a whole file found by folder kind, opened read-only. With buffer == nullptr a new
// TrackedCalloc block of size + 1 bytes is returned (data then a zero byte; free it with
// TrackedFree); otherwise the file must fit in capacity or nothing is read. Returns nullptr
// for a missing, empty, unreadable or oversized file; outSize excludes the extra zero.
uint8_t* ReadWholeFile(const char* name, uint8_t kind, size_t* outSize, uint8_t* buffer, size_t capacity);

// Writes a whole file through a temporary file in the same folder renamed over the target,
// so a failed write leaves any previous file as it was.
bool WriteWholeFile(const char* path, const void* data, size_t size);
