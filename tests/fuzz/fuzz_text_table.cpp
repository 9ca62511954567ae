// Fuzzes the text-file reader: every entry is a short run of printable bytes.
#include "world/TextTables.h"
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int count = 0;
    if (!LoadTextTableFromBytes(TEXT_MISC, data, size, &count))
        return 0;
    if (count < 0 || count > TEXT_TABLE_SIZE)
        abort();
    for (int i = 0; i < TEXT_TABLE_SIZE; i++) {
        const char* text = GetText(TEXT_MISC, i);
        size_t len = strlen(text);
        if ((i < count) != (len > 0) || len > size_t(TEXT_ENTRY_MAX))
            abort();
        for (size_t k = 0; k < len; k++)
            if (uint8_t(text[k]) < 0x20 || text[k] == 0x7F)
                abort();
    }
    int freeAt = count ? int(data[0]) % count : 0;
    FreeTextEntry(TEXT_MISC, freeAt);
    // The first "FREE" marker is taken, which is freeAt unless the file held one earlier.
    int taken = AllocTextEntry(TEXT_MISC, 8);
    if (count && (taken < 0 || taken > freeAt))
        abort();
    FreeAllText();
    return 0;
}
