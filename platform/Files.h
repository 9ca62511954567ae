// Files.h -- data folders, files, file-name editing and folder lists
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

// Root of the mounted disc that movies and map pictures fall back to, ending in '/'.
extern char gCdRoot[PATH_SIZE];
constexpr const char* DEFAULT_CD_ROOT = "/media/cdrom/";

// Language id from lang.cfg: 7 German, 12 French, anything else English.
extern int gLanguageId;

// Sets every folder from the running program's own folder and the mounted discs;
// false when the program's path cannot be read.
bool SetDataFolders();
// Makes the save, user-scenario and scenario folders that are missing; false when one could not be made.
bool CreateMissingDataFolders();
// Sets every folder under a given install folder, with no disc fallback (tools and tests);
// false when it is empty or too long.
bool SetDataFoldersAt(const char* installFolder);
// SetDataFolders with the install folder and the mount table (the text of /proc/self/mounts) given.
bool SetDataFoldersFrom(const char* installFolder, const char* mountTable);

// gCdRoot := the first mounted optical disc (iso9660 or udf) of the mount table, replaced by a
// later disc only when that one holds a cine folder; DEFAULT_CD_ROOT when there is none.
void FindCdDrive();
void FindCdDriveIn(const char* mountTable);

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

// True when path names a regular file that can be opened for reading. Every open of this module
// refuses anything else (a named pipe, a device, a folder) at once, without waiting on it.
bool IsRegularDataFile(const char* path);

// A file's identity and last change as the system reports them. A stamp is settled when it was
// taken long enough after the file's last change that any later change shows in it, whatever the
// time resolution of the file system.
struct FileStamp {
    uint64_t device, inode;
    int64_t size;
    int64_t modifiedNs, changedNs;
    bool settled;
};

// Reads a whole file found by folder kind, opened read-only. With buffer == nullptr a new
// TrackedCalloc block of size + 1 bytes is returned (data then a zero byte; free it with
// TrackedFree), and a capacity other than 0 still bounds the file; otherwise the file must fit
// in capacity or nothing is read. Returns nullptr
// for a missing, empty, unreadable or oversized file; outSize excludes the extra zero. stamp, when
// given, gets the stamp of the file read (never settled for a name found only by ignoring case).
uint8_t* ReadWholeFile(const char* name, uint8_t kind, size_t* outSize, uint8_t* buffer, size_t capacity,
                       FileStamp* stamp = nullptr);
// True when the file found by folder kind under its name as written is the settled stamp's file,
// unchanged since.
bool FileMatchesStamp(const char* name, uint8_t kind, const FileStamp& stamp);

// Tests: how long after a file's last change its stamp is settled where the file system keeps fine
// times (a stamp of coarse times settles after two seconds).
extern int64_t gFileStampSettleNs;

// Writes a whole file through a temporary file in the same folder renamed over the target,
// so a failed write leaves any previous file as it was.
bool WriteWholeFile(const char* path, const void* data, size_t size);

// Removes the temporary files that writes cut short (a kill, a power cut) left in the folders the
// game writes; returns how many. DoInit calls it once it holds the instance lock, so no write of
// its own is under way.
int RemoveLeftoverTemporaryFiles();

// Tests: the nth whole write of a file from now fails (1: the next one); 0, the default, never.
extern int gFailNthFileWrite;

// One file of a set written together.
struct FileImage {
    const char* path;
    const void* data;
    size_t size;
};
constexpr int MAX_FILES_TOGETHER = 4;
// Files that belong together (a record file and its names, a scenario and its texts): each is
// written to a temporary file beside its target, and only when every one is written are they
// renamed over their targets. A failed write leaves every previous file as it was.
bool WriteFilesTogether(const FileImage* files, int count);

// An open file. Handles from CreateNewFile write to a temporary file that CloseFile renames
// over the target, so an abandoned or failed write never touches the previous file.
struct GameFile;

// Opens an existing file (found ignoring case) for reading and writing; nullptr when there is none.
GameFile* OpenExistingFile(const char* path);
// The same, read-only: for loads, which never write.
GameFile* OpenFileForReading(const char* path);
// The same with the position at the end, for appending.
GameFile* OpenFileAtEnd(const char* path);
// Starts a new file that replaces path when closed; on failure shows the "ERROR" box and returns nullptr.
GameFile* CreateNewFile(const char* path);
// Exactly size bytes or false. A failed write makes CloseFile of a new file discard it.
bool ReadFromFile(GameFile* file, void* data, size_t size);
bool WriteToFile(GameFile* file, const void* data, size_t size);
// Size in bytes, -1 on error.
long long GetFileLength(GameFile* file);
// Closes and frees the handle; a new file is committed over its target only when every write
// succeeded. False on any error (the target is then left as it was).
bool CloseFile(GameFile* file);
// Closes a new file without committing it: the target is left as it was.
void AbandonNewFile(GameFile* file);

// File-name editing. Each works in place on the final path component only (a dotted folder is
// never changed) and in buffers of PATH_SIZE bytes; a null argument or a result that would not
// fit changes nothing and returns false.
bool StripExtension(char* name);                        // cut at the last '.'
bool AddLanguageExtension(const char* name, char* out); // out := name + ".deu", ".fra" or ".txt" (out may be name)
bool SetLanguageExtension(char* name);
bool SetMapExtension(char* name);
// From the first '.' on replaced by ".txt"; with no '.', extension appended. Returns name or nullptr.
char* SetTextExtension(char* name, const char* extension);
// The two characters inserted before the last '.'; a name without '.' is left as it is.
bool InsertBeforeExtension(char* name, const char* twoChars);
// x_m.txt -> x.txt: drops '_' and the next character when they stand right before the last '.',
// which stands at index 3 or more.
bool DropNameSuffix(char* name);
// out := the part after the last slash or backslash (the whole path when there is none).
bool GetFileNamePart(const char* path, char* out);

// Attribute bits of a FolderEntry.
constexpr uint32_t ATTR_READONLY = 0x01;
constexpr uint32_t ATTR_FOLDER = 0x10;

struct FolderEntry {
    char* name;        // TrackedCalloc'ed; nullptr when the slot is empty
    char* description; // owned by the list's user, never touched by ListFolder
    uint32_t attributes;
    uint32_t sizeHigh;
    uint32_t sizeLow;
    int16_t year, month, day, hour, minute; // last write, local time
};

// Fills at most capacity entries with the names in folder matching pattern (ignoring case,
// "*.*" matches every name), sorted ignoring case; "." and ".." are skipped, and with
// foldersOnly every entry that is not a folder. Returns the count filled.
int ListFolder(FolderEntry* entries, int capacity, const char* folder, const char* pattern, bool foldersOnly);
// Frees the name and description of the first count entries and sets both to nullptr.
void FreeFolderList(FolderEntry* entries, int count);
