// FuzzInput.h -- what the fuzz targets share: a private temporary folder and inputs of several files
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

// A folder of its own under $TMPDIR (else /tmp), made on first use; it and everything in it go
// when the program exits, so a run leaves nothing behind.
inline const char* FuzzFolder() {
    static char folder[512];
    if (!folder[0]) {
        const char* base = getenv("TMPDIR");
        snprintf(folder, sizeof folder, "%s/vordane-fuzz-XXXXXX", base && *base ? base : "/tmp");
        if (!mkdtemp(folder))
            abort();
        atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        strcat(folder, "/");
    }
    return folder;
}

// FuzzFolder() + name; sub-folders of name are made as needed.
inline std::string FuzzPath(const char* name) {
    std::string path = std::string(FuzzFolder()) + name;
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return path;
}

// Writes size bytes to FuzzPath(name); a null part removes the file instead.
inline void PutFuzzFile(const char* name, const uint8_t* data, size_t size) {
    std::string path = FuzzPath(name);
    if (!data) {
        remove(path.c_str());
        return;
    }
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        abort();
    if (size && fwrite(data, 1, size, f) != size)
        abort();
    fclose(f);
}

// An input of several files: the files one after another, each ended by FUZZ_PART_MARK.
constexpr char FUZZ_PART_MARK[] = "\n--part--\n";
constexpr size_t FUZZ_PART_MARK_SIZE = sizeof FUZZ_PART_MARK - 1;

struct FuzzPart {
    const uint8_t* data; // nullptr when the input ends before this part
    size_t size;
};

// Splits data into count parts; a part past the input's end is null, the last takes the rest.
inline void SplitFuzzParts(const uint8_t* data, size_t size, FuzzPart* parts, int count) {
    const uint8_t* at = data;
    const uint8_t* end = data + size;
    for (int i = 0; i < count; i++) {
        if (!at) {
            parts[i] = {nullptr, 0};
            continue;
        }
        const uint8_t* mark =
            i + 1 < count && at < end
                ? static_cast<const uint8_t*>(memmem(at, size_t(end - at), FUZZ_PART_MARK, FUZZ_PART_MARK_SIZE))
                : nullptr;
        if (!mark) {
            parts[i] = {at, size_t(end - at)};
            at = nullptr;
        } else {
            parts[i] = {at, size_t(mark - at)};
            at = mark + FUZZ_PART_MARK_SIZE;
        }
    }
}
