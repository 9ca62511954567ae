// Files.cpp -- data folders, files, file-name editing and folder lists
#include "platform/Files.h"
#include "platform/Diag.h"
#include "platform/Memory.h"
#include "platform/Mounts.h"
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

// Builds paths under a set of global folders, opens only regular files through them, and replaces
// files by writing a temporary one and renaming it. The folder setup has to run first, because the
// path builders only join a name to these buffers. Reads go from a built path through an open that
// falls back to a case-insensitive look-up, then a check of the opened descriptor, then a loop
// that collects the bytes. New files and whole-file writes share the temporary-name, flush and
// rename steps, and a start-up sweep recognises leftovers by the same name pattern. The rest edits
// file names in fixed buffers and turns a folder's entries into a sorted list.
char gInstallFolder[PATH_SIZE];
char gSaveFolder[PATH_SIZE];
char gUserScenarioFolder[PATH_SIZE];
char gScenarioFolder[PATH_SIZE];
char gWavFolder[PATH_SIZE];
char gMovieFolder[PATH_SIZE];
char gMapFolder[PATH_SIZE];
char gCdRoot[PATH_SIZE] = "/media/cdrom/";
int gLanguageId = 0;

// Copies rather than formats: every file read builds its path here.
static bool JoinInto(char* out, size_t outSize, const char* a, const char* b) {
    size_t la = strlen(a), lb = strlen(b);
    // The sum must leave room for the closing zero: in 256 bytes, 250 + 5 characters fit and 250 +
    // 6 are refused. A refusal empties out, so no cut-off path is ever used.
    if (la + lb >= outSize) {
        out[0] = 0;
        return false;
    }
    // out may be the same buffer as a, but b must lie elsewhere, since this first move could
    // overwrite it before it is copied.
    memmove(out, a, la);
    memmove(out + la, b, lb + 1);
    return true;
}

bool SetDataFoldersAt(const char* installFolder) {
    if (!installFolder)
        return false;
    size_t len = strlen(installFolder);
    // Two bytes are kept for a slash and the closing zero, so 254 characters is the longest folder
    // accepted here.
    if (len == 0 || len + 2 > PATH_SIZE)
        return false;
    snprintf(gInstallFolder, PATH_SIZE, "%s%s", installFolder, installFolder[len - 1] == '/' ? "" : "/");
    // Stops at the first folder that does not fit, leaving the earlier ones set. The longest names
    // added have 8 characters, so gInstallFolder can hold at most 247 with its slash.
    return JoinInto(gSaveFolder, PATH_SIZE, gInstallFolder, "save/") &&
           JoinInto(gUserScenarioFolder, PATH_SIZE, gInstallFolder, "Userzr1/") &&
           JoinInto(gScenarioFolder, PATH_SIZE, gInstallFolder, "Scenzr1/") &&
           JoinInto(gWavFolder, PATH_SIZE, gInstallFolder, "wavs/") &&
           JoinInto(gMovieFolder, PATH_SIZE, gInstallFolder, "cine/") &&
           JoinInto(gMapFolder, PATH_SIZE, gInstallFolder, "map/");
}

// out := base + name + '/' with name as it stands on disk, when base holds such a folder
// (ignoring case) and, with suffix given, at least one entry in it ending in suffix.
static bool FindSubFolder(const char* base, const char* name, const char* suffix, char* out) {
    char path[PATH_SIZE], found[PATH_SIZE];
    struct stat st;
    // ResolveDataPath also accepts plain files, hence the separate folder test.
    if (!JoinInto(path, sizeof path, base, name) || !ResolveDataPath(path, found, sizeof found) ||
        stat(found, &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (suffix) {
        DIR* dir = opendir(found);
        if (!dir)
            return false;
        bool any = false;
        size_t suffixLen = strlen(suffix);
        while (struct dirent* e = readdir(dir)) {
            size_t len = strlen(e->d_name);
            // Strictly longer, so an entry named just ".s16" does not count as a file with that
            // suffix.
            if (len > suffixLen && strcasecmp(e->d_name + len - suffixLen, suffix) == 0) {
                any = true;
                break;
            }
        }
        closedir(dir);
        if (!any)
            return false;
    }
    return JoinInto(out, PATH_SIZE, found, "/");
}

// Clears O_NONBLOCK of a read-only open, for a file system whose reads heed it; false when it was clear.
static bool WaitOnReads(int fd) {
    int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Reads until size bytes, the end of the file or an error; returns the bytes read.
static size_t ReadUpTo(int fd, void* data, size_t size) {
    uint8_t* p = static_cast<uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, p + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // WaitOnReads succeeds only while the flag is still set, so a later EAGAIN ends the loop
        // instead of spinning in it.
        if (n < 0 && errno == EAGAIN && WaitOnReads(fd))
            continue;
        // Zero is the end of the file. Both this and an error give a short count, which callers
        // compare with the size they asked for.
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return done;
}

void FindCdDriveIn(const char* mountTable) {
    // The default is set first and stays when no optical mount is usable.
    snprintf(gCdRoot, sizeof gCdRoot, "%s", DEFAULT_CD_ROOT);
    bool haveDisc = false;
    for (const MountEntry& mount : ParseMountTable(mountTable)) {
        if (!IsOpticalFileSystem(mount.type) || mount.point.empty())
            continue;
        char root[PATH_SIZE];
        if (!JoinInto(root, sizeof root, mount.point.c_str(), mount.point.back() == '/' ? "" : "/"))
            continue;
        char cine[PATH_SIZE];
        // The first disc is taken whatever it holds, later ones only with a cine folder. With
        // discs A (none), B (cine) and C (none) the root goes to A, then B, and stays there; of
        // two discs with cine the later one wins.
        if (!haveDisc || FindSubFolder(root, "cine", nullptr, cine)) {
            snprintf(gCdRoot, sizeof gCdRoot, "%s", root);
            haveDisc = true;
        }
    }
}

void FindCdDrive() { FindCdDriveIn(ReadMountTable().c_str()); }

// Movies and map pictures come from the install folder when it holds them, else from the disc.
static bool PickDiscFolders() {
    char found[PATH_SIZE];
    // Runs after SetDataFoldersAt, whose plain install paths it replaces, and after the disc
    // search that sets gCdRoot.
    if (!FindSubFolder(gInstallFolder, "cine", nullptr, gMovieFolder)) {
        // With no such folder on the disc either, the path is still built under gCdRoot. A missing
        // movie folder is therefore no failure; only a path that is too long is.
        bool ok = FindSubFolder(gCdRoot, "cine", nullptr, found) ? JoinInto(gMovieFolder, PATH_SIZE, found, "")
                                                                 : JoinInto(gMovieFolder, PATH_SIZE, gCdRoot, "cine/");
        if (!ok)
            return false;
    }
    // An install map folder counts only when it holds at least one .s16 entry; one without them
    // leaves the pictures to the disc.
    if (!FindSubFolder(gInstallFolder, "map", ".s16", gMapFolder)) {
        bool ok = FindSubFolder(gCdRoot, "map", nullptr, found) ? JoinInto(gMapFolder, PATH_SIZE, found, "")
                                                                : JoinInto(gMapFolder, PATH_SIZE, gCdRoot, "map/");
        if (!ok)
            return false;
    }
    return true;
}

bool SetDataFoldersFrom(const char* installFolder, const char* mountTable) {
    FindCdDriveIn(mountTable);
    return SetDataFoldersAt(installFolder) && PickDiscFolders();
}

bool SetDataFolders() {
    char exe[PATH_SIZE];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    // readlink cuts a long path without saying so and adds no closing zero. A result that fills
    // all 255 bytes may be cut, so it is refused.
    if (n <= 0 || n >= ssize_t(sizeof exe - 1))
        return false;
    exe[n] = 0;
    char* slash = strrchr(exe, '/');
    if (!slash)
        return false;
    // Cuts after the slash, not at it: "/opt/game/run" becomes "/opt/game/".
    slash[1] = 0;
    FindCdDrive();
    return SetDataFoldersAt(exe) && PickDiscFolders();
}

bool MakeInstallPath(const char* name, char* out) { return JoinInto(out, PATH_SIZE, gInstallFolder, name); }
bool MakeMapPath(const char* name, char* out) { return JoinInto(out, PATH_SIZE, gMapFolder, name); }
bool MakeScenarioPath(const char* name, char* out) { return JoinInto(out, PATH_SIZE, gScenarioFolder, name); }
bool MakeMoviePath(const char* name, char* out) { return JoinInto(out, PATH_SIZE, gMovieFolder, name); }
bool MakeSavePath(const char* name, char* out) { return JoinInto(out, PATH_SIZE, gSaveFolder, name); }
bool MakeUserScenarioPath(const char* name, char* out) { return JoinInto(out, PATH_SIZE, gUserScenarioFolder, name); }
bool MakeWavPath(const char* name, char* out) { return JoinInto(out, PATH_SIZE, gWavFolder, name); }

bool MakeFolderPath(uint8_t kind, const char* name, char* out) {
    switch (kind) {
    case FOLDER_MAP: return MakeMapPath(name, out);
    case FOLDER_INSTALL: return MakeInstallPath(name, out);
    case FOLDER_SCENARIO: return MakeScenarioPath(name, out);
    case FOLDER_SAVE: return MakeSavePath(name, out);
    case FOLDER_USER_SCENARIO: return MakeUserScenarioPath(name, out);
    // FOLDER_PATH and unknown kinds land here. Joining with an empty folder keeps the same length
    // limit and the same empty out on failure.
    default: return JoinInto(out, PATH_SIZE, "", name);
    }
}

// Backslash and colon are refused along with the slash, so Windows-style paths and drive letters
// do not pass as bare names either.
bool IsBareFileName(const char* name) {
    if (!name || !name[0])
        return false;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return false;
    for (const char* p = name; *p; p++)
        if (*p == '/' || *p == '\\' || *p == ':')
            return false;
    return true;
}

// True for folders as well as files. stat follows links, so a link whose target is gone counts as
// missing.
static bool Exists(const char* path) {
    struct stat st;
    return stat(path, &st) == 0;
}

// Looks for a case-insensitive match of one name inside folder; folder "" means the current one.
static bool FindEntryIgnoringCase(const char* folder, const char* name, char* out, size_t outSize) {
    DIR* dir = opendir(folder[0] ? folder : ".");
    if (!dir)
        return false;
    bool found = false;
    while (struct dirent* e = readdir(dir)) {
        // The first match in directory order wins. ResolveDataPath comes here only after the exact
        // spelling was not found.
        if (strcasecmp(e->d_name, name) == 0) {
            // A name that would be cut counts as not found, since a shortened name could point to
            // something else.
            found = snprintf(out, outSize, "%s", e->d_name) < int(outSize);
            break;
        }
    }
    closedir(dir);
    return found;
}

bool ResolveDataPath(const char* path, char* out, size_t outSize) {
    if (!path || !out || outSize == 0)
        return false;
    // Emptied before anything else, so each later failure leaves out empty. For the same reason
    // path and out must be separate buffers.
    out[0] = 0;
    if (strlen(path) >= outSize)
        return false;
    // The usual case: a path that exists as written costs one stat and no folder scan.
    if (Exists(path)) {
        snprintf(out, outSize, "%s", path);
        return true;
    }
    // Walk the components, keeping every one that exists as it is and
    // replacing the others by their case-insensitive match.
    char built[PATH_SIZE * 2] = "";
    const char* p = path;
    // A leading run of slashes becomes one. A relative path starts with built empty, which
    // FindEntryIgnoringCase reads as the current folder.
    if (*p == '/') {
        strcpy(built, "/");
        while (*p == '/')
            p++;
    }
    while (*p) {
        const char* end = strchr(p, '/');
        size_t len = end ? size_t(end - p) : strlen(p);
        char part[PATH_SIZE];
        if (len >= sizeof part)
            return false;
        memcpy(part, p, len);
        part[len] = 0;
        char candidate[PATH_SIZE * 2];
        if (!JoinInto(candidate, sizeof candidate, built, part))
            return false;
        // For "/data/MAP/a.map" with "map" on disk, built grows from "/" to "/data/"; "/data/MAP"
        // is missing, the scan finds "map", and built becomes "/data/map/" before the last name is
        // tried.
        if (!Exists(candidate)) {
            char match[PATH_SIZE];
            if (!FindEntryIgnoringCase(built, part, match, sizeof match) ||
                !JoinInto(candidate, sizeof candidate, built, match))
                return false;
        }
        // The slash is put back only where the path had one, so a trailing slash survives and a
        // final file name gets none.
        if (!JoinInto(built, sizeof built, candidate, end ? "/" : ""))
            return false;
        if (!end)
            break;
        p = end;
        while (*p == '/')
            p++;
    }
    if (strlen(built) >= outSize)
        return false;
    snprintf(out, outSize, "%s", built);
    return true;
}

// The open never waits: a named pipe or a device put among the data files would otherwise hold
// the game until something writes to it.
static int OpenWithoutWaiting(const char* path, int flags) {
    // O_CLOEXEC keeps the descriptor out of programs started later, and O_NOCTTY keeps a terminal
    // device from becoming the controlling terminal.
    return open(path, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

// fd when it is a regular file, which then waits on writes again; else closed, -1. A read-only one
// keeps O_NONBLOCK, which a regular file's reads ignore; ReadUpTo clears it where they do not.
static int KeepRegularFile(int fd, const char* path, int flags, struct stat* st) {
    // F_SETFL takes the status flags only: the access mode in flags is ignored, O_NONBLOCK is cleared.
    bool writes = (flags & O_ACCMODE) != O_RDONLY;
    // Tests the open descriptor, not the path, so the file checked is the one that will be used
    // even if the name is replaced meanwhile. st is filled here for the callers.
    if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode) || (writes && fcntl(fd, F_SETFL, flags) != 0)) {
        DebugPrint("ERROR : %s is not a regular file \n", path);
        close(fd);
        return -1;
    }
    return fd;
}

// Opens a regular file; -1 for anything else.
static int OpenRegularFile(const char* path, int flags, struct stat* st) {
    int fd = OpenWithoutWaiting(path, flags);
    return fd < 0 ? -1 : KeepRegularFile(fd, path, flags, st);
}

// Opens path, or else its match ignoring case (ResolveDataPath), as a regular file; -1 for anything
// else. found (room PATH_SIZE) gets the path opened. The name as given is tried first: only a name
// that is not there as written costs the look-up.
static int OpenDataFile(const char* path, int flags, struct stat* st, char* found) {
    if (!path || strlen(path) >= PATH_SIZE)
        return -1;
    // When this fails, a look-up that returns the very same name means the file is there but
    // cannot be opened, so it is not tried again. The caller owns the descriptor returned.
    int fd = OpenWithoutWaiting(path, flags);
    if (fd >= 0)
        memcpy(found, path, strlen(path) + 1);
    else if (!ResolveDataPath(path, found, PATH_SIZE) || strcmp(found, path) == 0 ||
             (fd = OpenWithoutWaiting(found, flags)) < 0)
        return -1;
    return KeepRegularFile(fd, found, flags, st);
}

// Tests the name as written only, without the case-insensitive look-up that the loading functions
// use.
bool IsRegularDataFile(const char* path) {
    struct stat st;
    int fd = path ? OpenRegularFile(path, O_RDONLY, &st) : -1;
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// A change this soon after the one before it may leave the file's times as they were: most file
// systems keep them to a clock tick, gFileStampSettleNs covers two. Times in whole hundredths of a
// second come from one that keeps them coarser (a FAT folder: two seconds).
int64_t gFileStampSettleNs = 20000000;
constexpr int64_t COARSE_TIMES_SETTLE_NS = 2000000000;
constexpr int64_t COARSE_TIME_STEP_NS = 10000000;

static int64_t Nanoseconds(const struct timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

// settled stays false here; only ReadWholeFile, which knows the time of the read, can set it.
static FileStamp StampOf(const struct stat& st) {
    FileStamp stamp = {};
    stamp.device = uint64_t(st.st_dev);
    stamp.inode = uint64_t(st.st_ino);
    stamp.size = int64_t(st.st_size);
    stamp.modifiedNs = Nanoseconds(st.st_mtim);
    stamp.changedNs = Nanoseconds(st.st_ctim);
    return stamp;
}

bool FileMatchesStamp(const char* name, uint8_t kind, const FileStamp& stamp) {
    char path[PATH_SIZE];
    struct stat st;
    // An unsettled stamp never matches, so a file read too soon after a change counts as changed.
    if (!stamp.settled || !name || !MakeFolderPath(kind, name, path) || stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    FileStamp now = StampOf(st);
    // The inode shows a file replaced by a rename, which is how WriteFilesTogether saves. The
    // change time shows an edit whose modification time was set back afterwards.
    return now.device == stamp.device && now.inode == stamp.inode && now.size == stamp.size &&
           now.modifiedNs == stamp.modifiedNs && now.changedNs == stamp.changedNs;
}

uint8_t* ReadWholeFile(const char* name, uint8_t kind, size_t* outSize, uint8_t* buffer, size_t capacity,
                       FileStamp* stamp) {
    // Both results are cleared first, so a failed read never leaves values from an earlier call.
    if (outSize)
        *outSize = 0;
    if (stamp)
        *stamp = FileStamp{};
    if (!name)
        return nullptr;
    char path[PATH_SIZE], found[PATH_SIZE];
    struct stat st;
    int fd = MakeFolderPath(kind, name, path) ? OpenDataFile(path, O_RDONLY, &st, found) : -1;
    if (fd < 0)
        return nullptr;
    if (st.st_size == 0) {
        close(fd);
        return nullptr;
    }
    size_t size = size_t(st.st_size);
    // A null buffer with capacity 0 means no limit. A given buffer with capacity 0 refuses any
    // file, because size is at least 1 here.
    if ((buffer || capacity) && size > capacity) {
        DebugPrint("ERROR : %s holds %zu bytes, more than the %zu expected\n", found, size, capacity);
        close(fd);
        return nullptr;
    }
    // The extra byte comes zeroed, so text can be used as a string. A caller's own buffer gets no
    // such zero.
    uint8_t* data = buffer ? buffer : static_cast<uint8_t*>(TrackedCalloc(size + 1, 1, __LINE__, __FILE__));
    if (!data) {
        close(fd);
        return nullptr;
    }
    size_t done = ReadUpTo(fd, data, size);
    close(fd);
    // A file that shrank after fstat or a failed read ends here. Only a block allocated here is
    // freed; a caller's buffer may already hold part of the data.
    if (done != size) {
        if (!buffer)
            TrackedFree(data);
        return nullptr;
    }
    if (outSize)
        *outSize = size;
    if (stamp) {
        // The times of the file read, so a change after the read shows even where it keeps the size.
        *stamp = StampOf(st);
        struct timespec now;
        // Both times must be whole hundredths: 5.120000000 s counts as coarse and waits two
        // seconds, 5.123456789 s as fine and waits gFileStampSettleNs. A fine time that happens to
        // be round only settles later.
        bool coarse = stamp->modifiedNs % COARSE_TIME_STEP_NS == 0 && stamp->changedNs % COARSE_TIME_STEP_NS == 0;
        int64_t settle = coarse ? COARSE_TIMES_SETTLE_NS : gFileStampSettleNs;
        // A change time ahead of the clock gives a negative age and stays unsettled. A name found
        // by ignoring case stays so too, because FileMatchesStamp looks up the name as written.
        stamp->settled = strcmp(found, path) == 0 && clock_gettime(CLOCK_REALTIME, &now) == 0 &&
                         Nanoseconds(now) - stamp->changedNs >= settle;
    }
    return data;
}

constexpr char TEMP_MARK[] = ".tmp";
constexpr size_t TEMP_MARK_SIZE = sizeof TEMP_MARK - 1;
constexpr size_t TEMP_UNIQUE_SIZE = 6; // what mkstemp puts in place of the XXXXXX

// A temporary file beside path, so the final rename stays on one file system.
static int CreateTempBeside(const char* path, char* tmp, size_t tmpSize) {
    // mkstemp needs the six X at the very end, so a cut name is refused. It writes the name it
    // chose back into tmp, which callers need for the rename or unlink.
    if (snprintf(tmp, tmpSize, "%s%sXXXXXX", path, TEMP_MARK) >= int(tmpSize))
        return -1;
    return mkstemp(tmp);
}

// A name CreateTempBeside makes: a target's name, ".tmp", then six letters or digits.
static bool IsTemporaryName(const char* name) {
    // "game.sav.tmpAb12Cd" has 18 characters, so the mark is looked for at 18 - 6 - 4 = 8. A name
    // of 10 or fewer has no target name in front and is left alone.
    size_t len = strlen(name);
    if (len <= TEMP_MARK_SIZE + TEMP_UNIQUE_SIZE ||
        memcmp(name + len - TEMP_UNIQUE_SIZE - TEMP_MARK_SIZE, TEMP_MARK, TEMP_MARK_SIZE) != 0)
        return false;
    for (size_t i = len - TEMP_UNIQUE_SIZE; i < len; i++)
        if (!((name[i] >= 'a' && name[i] <= 'z') || (name[i] >= 'A' && name[i] <= 'Z') ||
              (name[i] >= '0' && name[i] <= '9')))
            return false;
    return true;
}

int RemoveLeftoverTemporaryFiles() {
    int removed = 0;
    size_t installLen = strlen(gInstallFolder);
    // The map folder only where it is the game's own: a disc is never written.
    const char* mapFolder = installLen && strncmp(gMapFolder, gInstallFolder, installLen) == 0 ? gMapFolder : "";
    const char* folders[] = {gInstallFolder, gSaveFolder, gUserScenarioFolder, gScenarioFolder, mapFolder};
    for (const char* folder : folders) {
        // A folder that is not set, or cannot be opened, is passed over, so the sweep still covers
        // the others.
        DIR* dir = folder[0] ? opendir(folder) : nullptr;
        if (!dir)
            continue;
        while (struct dirent* e = readdir(dir)) {
            char path[PATH_SIZE];
            struct stat st;
            // lstat does not follow links, so a link with a matching name is left in place.
            if (!IsTemporaryName(e->d_name) || !JoinInto(path, sizeof path, folder, e->d_name) ||
                lstat(path, &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            if (unlink(path) == 0) {
                DebugPrint("removed %s, left by a write that was cut short \n", path);
                removed++;
            }
        }
        closedir(dir);
    }
    return removed;
}

int gFailNthFileWrite = 0;

static bool WriteAll(int fd, const void* data, size_t size) {
    // Counts calls of WriteAll, not system writes. With 2, the first call lowers it to 1 and
    // writes, the second reaches 0 and fails, and later calls write normally again.
    if (gFailNthFileWrite > 0 && --gFailNthFileWrite == 0)
        return false;
    const uint8_t* p = static_cast<const uint8_t*>(data);
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as a failure too; otherwise the loop could go on without
        // progress.
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Closes a written temporary file; true when it is on disk whole.
static bool CloseTemp(int fd, bool ok) {
    // mkstemp makes the file private to its owner, so the usual mode is set here. fsync comes
    // before the rename so that the target name does not get contents still waiting to be written.
    ok = ok && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    // close stands first so that the descriptor is released even when ok is already false.
    return close(fd) == 0 && ok;
}

bool WriteWholeFile(const char* path, const void* data, size_t size) {
    FileImage file = {path, data, size};
    return WriteFilesTogether(&file, 1);
}

bool WriteFilesTogether(const FileImage* files, int count) {
    if (!files || count < 1 || count > MAX_FILES_TOGETHER)
        return false;
    char tmp[MAX_FILES_TOGETHER][PATH_SIZE + 16];
    int written = 0;
    bool ok = true;
    // written counts the temporary files that exist. A failed create breaks out before the
    // increment, while a failed write still passes through it, so the loop below also removes that
    // half-written file.
    for (; written < count && ok; written++) {
        const FileImage& f = files[written];
        // Null data is accepted only with size 0, which makes an empty file.
        int fd = f.path && (f.data || !f.size) ? CreateTempBeside(f.path, tmp[written], sizeof tmp[written]) : -1;
        if (fd < 0) {
            DebugPrint("ERROR : unable to create %s\n", f.path ? f.path : "");
            ok = false;
            break;
        }
        if (!CloseTemp(fd, WriteAll(fd, f.data, f.size))) {
            DebugPrint("ERROR : unable to write %s\n", f.path);
            ok = false;
        }
    }
    // Renamed only once all are written, so a failure leaves the old set whole.
    for (int i = 0; i < written; i++) {
        if (ok && rename(tmp[i], files[i].path) != 0) {
            DebugPrint("ERROR : unable to replace %s\n", files[i].path);
            ok = false;
        }
        // Once ok is false, the temporary files not yet renamed are removed, the one whose rename
        // failed included.
        if (!ok)
            unlink(tmp[i]);
    }
    return ok;
}

// Closes the temporary file and renames it over path when ok; otherwise removes it.
static bool FinishTemp(int fd, const char* tmp, const char* path, bool ok) {
    if (CloseTemp(fd, ok) && rename(tmp, path) == 0)
        return true;
    unlink(tmp);
    return false;
}

// Allocated zeroed by TrackedCalloc, so a handle starts as an existing file with no failure. It
// owns fd, and CloseFile or AbandonNewFile must release it exactly once.
struct GameFile {
    int fd;
    bool isNew;  // writes go to tmp until CloseFile renames it over target
    bool failed; // a write of a new file failed: it is never committed
    // A path of 255 characters, the mark, six unique characters and the closing zero take 266 of
    // these 272 bytes.
    char tmp[PATH_SIZE + 16];
    char target[PATH_SIZE];
};

// Shared by the three openers of existing files. Writes through such a handle change the file in
// place, with no temporary copy.
static GameFile* OpenFound(const char* path, bool atEnd, bool readOnly) {
    char found[PATH_SIZE];
    struct stat st;
    int fd = OpenDataFile(path, readOnly ? O_RDONLY : O_RDWR, &st, found);
    if (fd < 0)
        return nullptr;
    if (atEnd && lseek(fd, 0, SEEK_END) < 0) {
        close(fd);
        return nullptr;
    }
    GameFile* file = static_cast<GameFile*>(TrackedCalloc(1, sizeof(GameFile), __LINE__, __FILE__));
    if (!file) {
        close(fd);
        return nullptr;
    }
    file->fd = fd;
    return file;
}

GameFile* OpenExistingFile(const char* path) { return OpenFound(path, false, false); }
GameFile* OpenFileForReading(const char* path) { return OpenFound(path, false, true); }
GameFile* OpenFileAtEnd(const char* path) { return OpenFound(path, true, false); }

GameFile* CreateNewFile(const char* path) {
    if (!path)
        return nullptr;
    GameFile* file = static_cast<GameFile*>(TrackedCalloc(1, sizeof(GameFile), __LINE__, __FILE__));
    int fd = -1;
    // The length is checked before the temporary file is made, so the copy into target below
    // cannot be cut and the rename goes to the path asked for.
    if (file && strlen(path) < sizeof file->target)
        fd = CreateTempBeside(path, file->tmp, sizeof file->tmp);
    if (fd < 0) {
        TrackedFree(file);
        char text[PATH_SIZE + 32];
        snprintf(text, sizeof text, "unable to create %s \n", path);
        ShowMessageBox("ERROR", text, false);
        return nullptr;
    }
    file->fd = fd;
    file->isNew = true;
    snprintf(file->target, sizeof file->target, "%s", path);
    return file;
}

bool ReadFromFile(GameFile* file, void* data, size_t size) {
    if (!file || (!data && size))
        return false;
    // After a short read, data holds the bytes that were there and the position has moved past
    // them.
    return ReadUpTo(file->fd, data, size) == size;
}

bool WriteToFile(GameFile* file, const void* data, size_t size) {
    if (!file)
        return false;
    // A failure sticks: after one bad write the later ones are refused, so a new file with a gap
    // in it cannot be committed.
    if ((!data && size) || file->failed || !WriteAll(file->fd, data, size)) {
        file->failed = true;
        return false;
    }
    return true;
}

// For a new file this is the length written so far to the temporary file, not that of the target.
long long GetFileLength(GameFile* file) {
    struct stat st;
    if (!file || fstat(file->fd, &st) != 0)
        return -1;
    return (long long)st.st_size;
}

bool CloseFile(GameFile* file) {
    if (!file)
        return false;
    bool ok;
    if (file->isNew) {
        ok = FinishTemp(file->fd, file->tmp, file->target, !file->failed);
        if (!ok)
            DebugPrint("ERROR : unable to write %s\n", file->target);
    } else {
        ok = close(file->fd) == 0;
    }
    // The handle is freed whether or not the close worked, so it must not be used again after a
    // false result.
    TrackedFree(file);
    return ok;
}

void AbandonNewFile(GameFile* file) {
    if (!file)
        return;
    if (file->isNew) {
        close(file->fd);
        unlink(file->tmp);
        TrackedFree(file);
        return;
    }
    // A handle on an existing file has nothing to discard: it is just closed, and what was written
    // to it stays.
    CloseFile(file);
}

// The final component of a path: names are edited there only, never in the folders above.
static char* FinalComponent(char* path) {
    char* part = path;
    // Both kinds of slash count, so "maps\old/a.txt" gives "a.txt". A path ending in a slash gives
    // an empty part.
    for (char* p = path; *p; p++)
        if (*p == '/' || *p == '\\')
            part = p + 1;
    return part;
}

// extra is what will be added: 251 + 4 fits, 252 + 4 does not. strnlen stops at PATH_SIZE, so a
// buffer without a closing zero is not read past its end.
static bool FitsPath(const char* name, size_t extra) { return strnlen(name, PATH_SIZE) + extra < PATH_SIZE; }

bool StripExtension(char* name) {
    if (!name)
        return false;
    // "a.b.txt" becomes "a.b", while "maps.old/readme" has no dot in its final part and stays as
    // it is.
    if (char* dot = strrchr(FinalComponent(name), '.'))
        *dot = 0;
    return true;
}

static const char* LanguageExtension() {
    if (gLanguageId == 7)
        return ".deu";
    if (gLanguageId == 12)
        return ".fra";
    return ".txt";
}

bool AddLanguageExtension(const char* name, char* out) {
    if (!name || !out)
        return false;
    const char* ext = LanguageExtension();
    if (!FitsPath(name, strlen(ext)))
        return false;
    size_t len = strlen(name);
    // memmove because name and out may be the same buffer, as when ReplaceExtension calls this.
    memmove(out, name, len);
    memcpy(out + len, ext, strlen(ext) + 1);
    return true;
}

// Strip, then an extension added; on a local copy so a name that would not fit stays as it was.
static bool ReplaceExtension(char* name, const char* ext) {
    if (!name || !FitsPath(name, 0))
        return false;
    char copy[PATH_SIZE];
    memcpy(copy, name, strlen(name) + 1);
    StripExtension(copy);
    // strcat returns its non-null target, so the expression is true once the length fits. A null
    // ext selects the language extension, and "town.scn" with ".map" gives "town.map".
    bool ok = ext ? FitsPath(copy, strlen(ext)) && strcat(copy, ext) : AddLanguageExtension(copy, copy);
    if (ok)
        memcpy(name, copy, strlen(copy) + 1);
    return ok;
}

bool SetLanguageExtension(char* name) { return ReplaceExtension(name, nullptr); }
bool SetMapExtension(char* name) { return ReplaceExtension(name, ".map"); }

char* SetTextExtension(char* name, const char* extension) {
    if (!name || !extension || !FitsPath(name, 0))
        return nullptr;
    // Searches from the front, unlike StripExtension: "a.b.map" becomes "a.txt". The extension
    // argument plays no part when there is a dot.
    if (char* dot = strchr(FinalComponent(name), '.')) {
        // ".txt" and its closing zero take five bytes from the dot, so index 251 is the last that
        // fits.
        if (size_t(dot - name) + 4 >= PATH_SIZE)
            return nullptr;
        memcpy(dot, ".txt", 5);
        return name;
    }
    if (!FitsPath(name, strlen(extension)))
        return nullptr;
    strcat(name, extension);
    return name;
}

bool InsertBeforeExtension(char* name, const char* twoChars) {
    // Needs at least two characters; any after the second are ignored.
    if (!name || !twoChars || strnlen(twoChars, 2) != 2)
        return false;
    char* dot = strrchr(FinalComponent(name), '.');
    if (!dot)
        return true;
    if (!FitsPath(name, 2))
        return false;
    // The tail moves with its closing zero before the gap is filled: "town.txt" with "_m" becomes
    // "town_m.txt".
    memmove(dot + 2, dot, strlen(dot) + 1);
    dot[0] = twoChars[0];
    dot[1] = twoChars[1];
    return true;
}

bool DropNameSuffix(char* name) {
    if (!name)
        return false;
    char* part = FinalComponent(name);
    char* dot = strrchr(part, '.');
    // In "x_m.txt" the dot is at index 3 and '_' at 1, so the tail moves to 1. "_m.txt" has its
    // dot at 2 and is kept, since dropping the suffix would leave no name before the extension.
    if (dot && dot - part >= 3 && dot[-2] == '_')
        memmove(dot - 2, dot, strlen(dot) + 1);
    return true;
}

bool GetFileNamePart(const char* path, char* out) {
    if (!path || !out)
        return false;
    // The cast only lets FinalComponent take a const path; nothing is written through it.
    const char* part = FinalComponent(const_cast<char*>(path));
    size_t len = strlen(part);
    if (len >= PATH_SIZE) {
        out[0] = 0;
        return false;
    }
    // memmove allows out to be the path's own buffer.
    memmove(out, part, len + 1);
    return true;
}

// Holds a name and its stat result until the whole folder is read, so sorting comes before any
// entry is filled.
struct FoundEntry {
    std::string name;
    struct stat st;
};

int ListFolder(FolderEntry* entries, int capacity, const char* folder, const char* pattern, bool foldersOnly) {
    if (!entries || !folder || !pattern || capacity <= 0)
        return 0;
    char dirPath[PATH_SIZE];
    DIR* dir = ResolveDataPath(folder[0] ? folder : ".", dirPath, sizeof dirPath) ? opendir(dirPath) : nullptr;
    if (!dir) {
        DebugPrint("ERROR : No %s files \n", pattern);
        return 0;
    }
    std::string base = dirPath;
    if (base.back() != '/')
        base += '/';
    // To fnmatch "*.*" would demand a dot, so names without an extension would be missed.
    const char* match = strcmp(pattern, "*.*") == 0 ? "*" : pattern;
    std::vector<FoundEntry> found;
    while (struct dirent* e = readdir(dir)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0)
            continue;
        if (fnmatch(match, e->d_name, FNM_CASEFOLD) != 0)
            continue;
        FoundEntry f;
        f.name = e->d_name;
        // An entry that cannot be examined, such as a link without a target, is left out. stat
        // follows links, so a link to a folder counts as a folder.
        if (stat((base + f.name).c_str(), &f.st) != 0 || (foldersOnly && !S_ISDIR(f.st.st_mode)))
            continue;
        found.push_back(f);
    }
    closedir(dir);
    if (found.empty()) {
        DebugPrint("ERROR : No %s files \n", pattern);
        return 0;
    }
    std::sort(found.begin(), found.end(), [](const FoundEntry& a, const FoundEntry& b) {
        int c = strcasecmp(a.name.c_str(), b.name.c_str());
        // Names that differ only in case are ordered by their bytes, so "A.map" comes before
        // "a.map" and the result does not depend on directory order.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    int count = 0;
    for (const FoundEntry& f : found) {
        // The limit applies after sorting, so a full list holds the first names in order, not the
        // first ones read.
        if (count == capacity)
            break;
        FolderEntry& entry = entries[count];
        // Frees the name left from an earlier listing, so each slot must start zeroed or come from
        // a previous call.
        TrackedFree(entry.name);
        entry.name = static_cast<char*>(TrackedCalloc(f.name.size() + 1, 1, __LINE__, __FILE__));
        // Ends the list here; the entries already counted stay valid and this slot's name is null.
        if (!entry.name)
            break;
        memcpy(entry.name, f.name.c_str(), f.name.size() + 1);
        // Looks at the owner's write bit alone, not at whether this process may write the file.
        entry.attributes = (S_ISDIR(f.st.st_mode) ? ATTR_FOLDER : 0) | ((f.st.st_mode & S_IWUSR) ? 0 : ATTR_READONLY);
        uint64_t size = uint64_t(f.st.st_size);
        // A size of 5368709120 bytes gives sizeHigh 1 and sizeLow 1073741824.
        entry.sizeHigh = uint32_t(size >> 32);
        entry.sizeLow = uint32_t(size);
        struct tm local;
        if (localtime_r(&f.st.st_mtime, &local)) {
            // tm_year counts from 1900 and tm_mon from 0. If the conversion fails, the slot keeps
            // the time fields it had.
            entry.year = int16_t(local.tm_year + 1900);
            entry.month = int16_t(local.tm_mon + 1);
            entry.day = int16_t(local.tm_mday);
            entry.hour = int16_t(local.tm_hour);
            entry.minute = int16_t(local.tm_min);
        }
        count++;
    }
    return count;
}

void FreeFolderList(FolderEntry* entries, int count) {
    if (!entries)
        return;
    for (int i = 0; i < count; i++) {
        TrackedFree(entries[i].name);
        TrackedFree(entries[i].description);
        // Cleared so that the list can be filled or freed again. The array itself belongs to the
        // caller.
        entries[i].name = nullptr;
        entries[i].description = nullptr;
    }
}

bool CreateMissingDataFolders() {
    bool ok = true;
    for (const char* folder : {gSaveFolder, gUserScenarioFolder, gScenarioFolder}) {
        struct stat st;
        // Folders not yet set are skipped, so this has an effect only after the data folders are
        // set.
        if (!folder[0] || (stat(folder, &st) == 0 && S_ISDIR(st.st_mode)))
            continue;
        // EEXIST is accepted because the folder may have appeared since the stat. mkdir makes one
        // level only, so the install folder must already exist; after a failure the other folders
        // are still tried.
        if (mkdir(folder, 0755) != 0 && errno != EEXIST) {
            DebugPrint("ERROR : the folder %s could not be made \n", folder);
            ok = false;
        }
    }
    return ok;
}
