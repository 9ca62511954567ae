// Gamefile.cpp -- data folders, whole-file reads and writes, data names found case-insensitively
#include "platform/Gamefile.h"
#include "platform/Diag.h"
#include "platform/Memory.h"
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

// Builds the program's data folder names, finds files in them whatever the case of their letters,
// and reads or writes whole files. SetDataFolders or SetDataFoldersAt has to succeed first, since
// the path builders put the shared folder globals in front of a name. ReadWholeFile passes its
// name through MakeFolderPath and ResolveDataPath and opens the result. WriteWholeFile takes a
// finished path and looks up no other spelling.
char gInstallFolder[PATH_SIZE];
char gSaveFolder[PATH_SIZE];
char gUserScenarioFolder[PATH_SIZE];
char gScenarioFolder[PATH_SIZE];
char gWavFolder[PATH_SIZE];
char gMovieFolder[PATH_SIZE];
char gMapFolder[PATH_SIZE];
int gLanguageId = 0;

// snprintf returns the length the whole text needs, so 255 characters fit in a 256-byte out and
// 256 do not. A cut path is emptied so that it cannot name some other file.
static bool JoinInto(char* out, size_t outSize, const char* a, const char* b) {
    int n = snprintf(out, outSize, "%s%s", a, b);
    if (n < 0 || size_t(n) >= outSize) {
        out[0] = 0;
        return false;
    }
    return true;
}

bool SetDataFoldersAt(const char* installFolder) {
    size_t len = strlen(installFolder);
    if (len == 0 || len + 2 > PATH_SIZE)
        return false;
    snprintf(gInstallFolder, PATH_SIZE, "%s%s", installFolder, installFolder[len - 1] == '/' ? "" : "/");
    // The chain stops at the first folder that does not fit and leaves the later ones as they
    // were. The longest suffix has 8 characters, so the install folder may have 247, its slash
    // included.
    return JoinInto(gSaveFolder, PATH_SIZE, gInstallFolder, "save/") &&
           JoinInto(gUserScenarioFolder, PATH_SIZE, gInstallFolder, "Userzr1/") &&
           JoinInto(gScenarioFolder, PATH_SIZE, gInstallFolder, "Scenzr1/") &&
           JoinInto(gWavFolder, PATH_SIZE, gInstallFolder, "wavs/") &&
           JoinInto(gMovieFolder, PATH_SIZE, gInstallFolder, "cine/") &&
           JoinInto(gMapFolder, PATH_SIZE, gInstallFolder, "map/");
}

bool SetDataFolders() {
    char exe[PATH_SIZE];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    // readlink cuts a long path without an error, so a completely filled buffer counts as failure.
    if (n <= 0 || n >= ssize_t(sizeof exe - 1))
        return false;
    exe[n] = 0;
    char* slash = strrchr(exe, '/');
    if (!slash)
        return false;
    // Cuts after the last slash: /opt/game/run becomes /opt/game/.
    slash[1] = 0;
    return SetDataFoldersAt(exe);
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
    default: return JoinInto(out, PATH_SIZE, "", name);
    }
}

bool IsBareFileName(const char* name) {
    if (!name || !name[0])
        return false;
    if (strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return false;
    // Backslash and colon are refused too, although Linux allows them in file names.
    for (const char* p = name; *p; p++)
        if (*p == '/' || *p == '\\' || *p == ':')
            return false;
    return true;
}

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
        // The first match in directory order wins; a name too long for out counts as not found.
        if (strcasecmp(e->d_name, name) == 0) {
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
    out[0] = 0;
    if (strlen(path) >= outSize)
        return false;
    if (Exists(path)) {
        snprintf(out, outSize, "%s", path);
        return true;
    }
    // Walk the components, keeping every one that exists as it is and
    // replacing the others by their case-insensitive match.
    char built[PATH_SIZE * 2] = "";
    const char* p = path;
    if (*p == '/') {
        strcpy(built, "/");
        while (*p == '/') p++;
    }
    // With MAPS/a.dat on disk, maps/A.DAT takes built from empty to MAPS/ and then to MAPS/a.dat.
    while (*p) {
        const char* end = strchr(p, '/');
        size_t len = end ? size_t(end - p) : strlen(p);
        char part[PATH_SIZE];
        if (len >= sizeof part)
            return false;
        memcpy(part, p, len);
        part[len] = 0;
        char candidate[PATH_SIZE * 2];
        snprintf(candidate, sizeof candidate, "%s%s", built, part);
        // A component that exists as spelled is final: other spellings of it are not tried if a
        // later component is missing.
        if (!Exists(candidate)) {
            char match[PATH_SIZE];
            if (!FindEntryIgnoringCase(built, part, match, sizeof match))
                return false;
            snprintf(candidate, sizeof candidate, "%s%s", built, match);
        }
        // The slash goes in now because the next round appends its component directly to built.
        snprintf(built, sizeof built, "%s%s", candidate, end ? "/" : "");
        if (!end)
            break;
        p = end;
        while (*p == '/') p++;
    }
    if (strlen(built) >= outSize)
        return false;
    snprintf(out, outSize, "%s", built);
    return true;
}

uint8_t* ReadWholeFile(const char* name, uint8_t kind, size_t* outSize, uint8_t* buffer, size_t capacity) {
    if (outSize)
        *outSize = 0;
    if (!name)
        return nullptr;
    char path[PATH_SIZE], found[PATH_SIZE];
    if (!MakeFolderPath(kind, name, path) || !ResolveDataPath(path, found, sizeof found))
        return nullptr;
    int fd = open(found, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    // Checked on the open descriptor, so type and size belong to the very file that is read.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
        close(fd);
        return nullptr;
    }
    size_t size = size_t(st.st_size);
    if (buffer && size > capacity) {
        DebugPrint("ERROR : %s holds %zu bytes, more than the %zu expected\n", found, size, capacity);
        close(fd);
        return nullptr;
    }
    // The extra byte stays zero and ends the data as text; a caller's own buffer gets no such
    // zero.
    uint8_t* data = buffer ? buffer : static_cast<uint8_t*>(TrackedCalloc(size + 1, 1, __LINE__, __FILE__));
    if (!data) {
        close(fd);
        return nullptr;
    }
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero means the file ended before the size fstat gave, which the length test below
        // turns into a failure.
        if (n <= 0)
            break;
        done += size_t(n);
    }
    close(fd);
    // On failure a caller's buffer may already hold part of the file.
    if (done != size) {
        if (!buffer)
            TrackedFree(data);
        return nullptr;
    }
    if (outSize)
        *outSize = size;
    return data;
}

bool WriteWholeFile(const char* path, const void* data, size_t size) {
    if (!path || (!data && size))
        return false;
    // The suffix and closing zero take 11 bytes, so a path that fits in PATH_SIZE also fits here.
    char tmp[PATH_SIZE + 16];
    if (snprintf(tmp, sizeof tmp, "%s.tmpXXXXXX", path) >= int(sizeof tmp))
        return false;
    int fd = mkstemp(tmp);
    if (fd < 0) {
        DebugPrint("ERROR : unable to create %s\n", path);
        return false;
    }
    const uint8_t* p = static_cast<const uint8_t*>(data);
    size_t done = 0;
    bool ok = true;
    while (done < size) {
        ssize_t n = write(fd, p + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        done += size_t(n);
    }
    // mkstemp gives access to the owner alone, hence the fchmod. fsync comes before the rename so
    // that the target name does not pass to data still waiting to reach the disk.
    ok = ok && fchmod(fd, 0644) == 0 && fsync(fd) == 0;
    // close stands first in the condition so that it runs even after an earlier failure.
    ok = close(fd) == 0 && ok;
    if (ok && rename(tmp, path) == 0)
        return true;
    unlink(tmp);
    DebugPrint("ERROR : unable to write %s\n", path);
    return false;
}
