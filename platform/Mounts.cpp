// Mounts.cpp -- the mount table: which file systems are mounted where
#include "platform/Mounts.h"
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Mount points escape blanks, tabs and backslashes as octal (\040).
static std::string UnescapeMountPoint(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); i++) {
        // The first digit stops at 3 so that the value fits in a byte: \377 is 255. Anything that
        // is not a backslash with three such digits is copied unchanged.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' &&
            s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            // For \040 this gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
            out += char((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::vector<MountEntry> ParseMountTable(const char* text) {
    std::vector<MountEntry> mounts;
    const char* p = text ? text : "";
    while (*p) {
        std::string fields[3];
        int count = 0;
        while (*p && *p != '\n') {
            while (*p == ' ' || *p == '\t')
                p++;
            const char* start = p;
            while (*p && *p != '\n' && *p != ' ' && *p != '\t')
                p++;
            // Fields after the third are scanned but not kept; blanks at the end of a line give an
            // empty field, which does not count.
            if (p > start && count < 3)
                fields[count++] = std::string(start, size_t(p - start));
        }
        if (*p == '\n')
            p++;
        // Escapes are undone only after the split, or a blank in a mount point would have cut it
        // in two.
        if (count == 3)
            mounts.push_back({fields[0], UnescapeMountPoint(fields[1]), fields[2]});
    }
    return mounts;
}

std::string ReadMountTable() {
    // /proc files report no size, so this reads until the end.
    std::string text;
    int fd = open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char chunk[8192];
    for (;;) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // Stops at the end or at an error; after an error the text read so far is still returned.
        if (n <= 0)
            break;
        text.append(chunk, size_t(n));
    }
    close(fd);
    return text;
}

bool IsOpticalFileSystem(const std::string& type) { return type == "iso9660" || type == "udf"; }
