// Opens arbitrary bytes as the data archive and reads every name it can find.
#include "engine/Archive.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string path = "/tmp/fuzz-archive-" + std::to_string(getpid()) + ".dat";
    if (!WriteWholeFile(path.c_str(), data, size))
        return 0;
    if (OpenArchive(path.c_str(), ARCHIVE_GAME_HANDLES)) {
        // Probe with the names stored in the directory itself.
        for (size_t at = 8; at + 13 <= size && at < 8 + 17 * 64; at += 17) {
            char name[14] = {};
            std::copy(data + at, data + at + 13, name);
            size_t got = 0;
            uint8_t* entry = ReadArchiveEntry(name, &got, nullptr, 0);
            TrackedFree(entry);
            if (ArchiveHandle* h = OpenArchiveFile(name)) {
                uint8_t buffer[16];
                ReadArchiveFile(h, buffer, sizeof buffer);
                CloseArchiveFile(h);
            }
        }
        CloseArchive();
    }
    return 0;
}
