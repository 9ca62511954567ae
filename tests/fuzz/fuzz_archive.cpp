// Opens arbitrary bytes as the data archive and reads every name its directory holds.
#include "FuzzInput.h"
#include "engine/Archive.h"
#include "platform/Bytes.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include <algorithm>

// Stores the input as a file, opens it as an archive and reads each name in three ways: into an
// allocated block, into a small caller's buffer and through a handle in pieces. A result that
// breaks the reader's promises aborts; an input that cannot be written or opened just ends the
// run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = FuzzPath("zr2vor.dat");
    if (!WriteWholeFile(path.c_str(), data, size))
        return 0;
    if (OpenArchive(path.c_str(), ARCHIVE_GAME_HANDLES)) {
        // Probe with the names stored in the directory itself, and one past its end.
        ByteReader r = MakeReader(data, size);
        uint32_t count = ReadU32(r);
        for (uint32_t i = 0; i <= count; i++) {
            // Skips the 4-byte count, the entries before this one and 4 bytes inside it: the first
            // name starts at offset 8.
            size_t at = 4 + size_t(i) * ARCHIVE_ENTRY_SIZE + 4;
            char name[ARCHIVE_NAME_SIZE + 1] = {};
            // A name that would run past the input stays empty.
            if (at + ARCHIVE_NAME_SIZE <= size)
                std::copy(data + at, data + at + ARCHIVE_NAME_SIZE, name);
            size_t got = 0;
            uint8_t* entry = ReadArchiveEntry(name, &got, nullptr, 0);
            if (entry && got == 0)
                abort();
            TrackedFree(entry);
            uint8_t small[64];
            // Null is accepted here, but a result must be the caller's own buffer, so there is
            // nothing to free.
            if (uint8_t* copy = ReadArchiveEntry(name, &got, small, sizeof small))
                if (copy != small || got > sizeof small)
                    abort();
            if (ArchiveHandle* h = OpenArchiveFile(name)) {
                uint8_t buffer[16];
                ReadArchiveFile(h, buffer, sizeof buffer);
                ReadArchiveFile(h, buffer, 1);
                CloseArchiveFile(h);
            }
        }
        CloseArchive();
    }
    return 0;
}
