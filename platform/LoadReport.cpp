// LoadReport.cpp -- why a data file was refused, and what a load went on without, worded once for the player
#include "platform/LoadReport.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

// Collects the texts that explain a failed or incomplete load in two shared buffers. A load starts
// with ClearLoadReport; RefuseFile then keeps the first refusal, while NoteLoad appends line after
// line. RefuseUnreadableFile is for use after a failed read: it repeats the path lookup to find
// the cause and hands it to RefuseFile.
char gLoadRefusal[LOAD_REPORT_SIZE];
char gLoadNotice[LOAD_REPORT_SIZE];

void ClearLoadReport() {
    gLoadRefusal[0] = 0;
    gLoadNotice[0] = 0;
}

bool RefuseFile(const char* file, const char* format, ...) {
    char reason[LOAD_REPORT_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(reason, sizeof reason, format, args);
    va_end(args);
    char name[PATH_SIZE] = "";
    if (!file || !GetFileNamePart(file, name))
        snprintf(name, sizeof name, "%s", file ? file : "");
    DebugPrint("ERROR : %s refused: %s\n", file ? file : "", reason);
    // Later refusals are only logged. The limits give at most 200 + 2 + 300 characters, which fit
    // in the 512 bytes.
    if (!gLoadRefusal[0])
        snprintf(gLoadRefusal, sizeof gLoadRefusal, "%.200s: %.300s", name, reason);
    return false;
}

void NoteLoad(const char* format, ...) {
    char line[LOAD_REPORT_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    DebugPrint("%s\n", line);
    size_t used = strlen(gLoadNotice), len = strlen(line);
    // The 2 covers the newline and the closing zero, so a first line may have up to 510
    // characters.
    if (used + len + 2 > sizeof gLoadNotice)
        return;
    if (used)
        gLoadNotice[used++] = '\n';
    memcpy(gLoadNotice + used, line, len + 1);
}

bool RefuseUnreadableFile(const char* name, uint8_t kind, size_t capacity) {
    char path[PATH_SIZE], found[PATH_SIZE];
    struct stat st;
    if (!name || !MakeFolderPath(kind, name, path))
        return RefuseFile(name, "the file name is too long");
    if (!ResolveDataPath(path, found, sizeof found) || stat(found, &st) != 0)
        return RefuseFile(name, "the file is missing");
    if (!S_ISREG(st.st_mode))
        return RefuseFile(name, "this is not a file");
    if (st.st_size == 0)
        return RefuseFile(name, "the file is empty");
    if (capacity && size_t(st.st_size) > capacity)
        return RefuseFile(name, "the file holds %lld bytes, more than the %zu expected", (long long)st.st_size,
                          capacity);
    // None of the tests explains the failure, so what remains is, for example, a refused open or a
    // failed read.
    return RefuseFile(name, "the file cannot be read");
}
