// Instance.cpp -- the single-instance check through a lock file
#include "platform/sdl/Instance.h"
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

static int gLockFd = -1;

bool PlatformAcquireInstanceLock(const char* path) {
    if (!path || gLockFd >= 0)
        return false;
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    gLockFd = fd;
    return true;
}

void PlatformReleaseInstanceLock() {
    if (gLockFd < 0)
        return;
    flock(gLockFd, LOCK_UN);
    close(gLockFd);
    gLockFd = -1;
}
