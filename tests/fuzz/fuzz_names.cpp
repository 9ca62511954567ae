// Fuzzes the file-name editing and data-path checks with arbitrary names in their stated buffers.
#include "platform/Files.h"
#include <cstdint>
#include <cstring>
#include <string>

// The folder part (up to the last separator) of a name: editing must never change it.
static size_t FolderLength(const char* s) {
    size_t n = 0;
    for (size_t i = 0; s[i]; i++)
        if (s[i] == '/' || s[i] == '\\')
            n = i + 1;
    return n;
}

static void Check(const char* before, const char* after) {
    size_t n = FolderLength(before);
    if (strnlen(after, PATH_SIZE) >= PATH_SIZE || strncmp(before, after, n) != 0)
        __builtin_trap();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    gLanguageId = data[0] % 16;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.c_str(); // up to the first zero byte

    char name[PATH_SIZE];
    size_t len = text.size() < PATH_SIZE - 1 ? text.size() : PATH_SIZE - 1;
    memcpy(name, text.data(), len);
    name[len] = 0;

    char buf[PATH_SIZE], out[PATH_SIZE];
    for (int op = 0; op < 8; op++) {
        memcpy(buf, name, len + 1);
        switch (op) {
        case 0: StripExtension(buf); break;
        case 1: SetLanguageExtension(buf); break;
        case 2: SetMapExtension(buf); break;
        case 3: SetTextExtension(buf, ".txt"); break;
        case 4: InsertBeforeExtension(buf, data[0] & 1 ? "_m" : "_u"); break;
        case 5: DropNameSuffix(buf); break;
        case 6:
            if (AddLanguageExtension(buf, out))
                Check(name, out);
            break;
        case 7: AddLanguageExtension(buf, buf); break;
        }
        Check(name, buf);
    }
    if (GetFileNamePart(text.c_str(), out) && (strlen(out) >= PATH_SIZE || strchr(out, '/')))
        __builtin_trap();

    bool bare = IsBareFileName(name);
    if (bare && (strchr(name, '/') || strchr(name, '\\') || strcmp(name, "..") == 0))
        __builtin_trap();
    // Relative names only, so the fuzzer never walks the whole file system.
    if (name[0] != '/' && strstr(name, "..") == nullptr) {
        char found[PATH_SIZE];
        size_t outSize = 1 + data[0] % PATH_SIZE;
        ResolveDataPath(name, found, outSize);
    }
    return 0;
}
