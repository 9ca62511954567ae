// AutoRun.cpp -- the marker that tells a disc's auto-run program that the launcher is running
#include "launcher/AutoRun.h"
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

static int gMarkerFd = -1;
static std::string gMarkerPath;

std::string AutoRunMarkerName(const std::string& atom) {
    std::string name = atom.substr(0, 255);
    for (char& c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '_' || c == '-';
        if (!plain)
            c = '_';
    }
    if (!name.empty() && name[0] == '.')
        name[0] = '_';
    return name;
}

void HoldAutoRunMarker(const std::string& atom) {
    ReleaseAutoRunMarker();
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    if (atom.empty() || !runtime || runtime[0] != '/')
        return;
    std::string path = std::string(runtime) + "/" + AutoRunMarkerName(atom);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    // Every launcher holding the marker holds a shared lock, so the last one out removes it.
    flock(fd, LOCK_SH);
    gMarkerFd = fd;
    gMarkerPath = path;
}

void ReleaseAutoRunMarker() {
    if (gMarkerFd < 0)
        return;
    if (flock(gMarkerFd, LOCK_EX | LOCK_NB) == 0)
        unlink(gMarkerPath.c_str());
    close(gMarkerFd);
    gMarkerFd = -1;
    gMarkerPath.clear();
}
