// Instance.cpp -- the single-instance lock file, and the request of a second copy to raise the first
#include "platform/sdl/Instance.h"
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

static int sLockFd = -1;
static volatile sig_atomic_t sRaiseAsked = 0;

static void OnRaiseSignal(int) { sRaiseAsked = 1; }

InstanceLock PlatformAcquireInstanceLock(const char* path) {
    if (!path)
        return INSTANCE_FAILED;
    int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return INSTANCE_FAILED;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int why = errno;
        close(fd);
        errno = why;
        return why == EWOULDBLOCK ? INSTANCE_RUNNING : INSTANCE_FAILED;
    }
    // The handler is in place before the id is written, so the signal never finds the default.
    struct sigaction action = {};
    action.sa_handler = OnRaiseSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
    char text[24];
    int n = snprintf(text, sizeof text, "%ld\n", long(getpid()));
    if (ftruncate(fd, 0) != 0 || write(fd, text, size_t(n)) != n)
        fprintf(stderr, "vordane: cannot write to the lock file %s; a second copy cannot raise this one\n", path);
    PlatformReleaseInstanceLock();
    sLockFd = fd;
    return INSTANCE_OWNED;
}

void PlatformReleaseInstanceLock() {
    if (sLockFd < 0)
        return;
    flock(sLockFd, LOCK_UN);
    close(sLockFd);
    sLockFd = -1;
}

// The program file of a process, "" when it cannot be read.
static void ProgramOf(const char* proc, char* out, size_t size) {
    ssize_t n = readlink(proc, out, size - 1);
    out[n > 0 ? n : 0] = 0;
}

bool PlatformAskRunningInstanceToRaise(const char* path) {
    int fd = path ? open(path, O_RDONLY | O_CLOEXEC) : -1;
    if (fd < 0)
        return false;
    char text[24] = {};
    ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    char* end = nullptr;
    long pid = n > 0 ? strtol(text, &end, 10) : 0;
    if (pid <= 1 || pid == long(getpid()) || end == text)
        return false;
    // Only a process running this same program gets the signal: the id in the file may be stale.
    char proc[48], theirs[4096], ours[4096];
    snprintf(proc, sizeof proc, "/proc/%ld/exe", pid);
    ProgramOf(proc, theirs, sizeof theirs);
    ProgramOf("/proc/self/exe", ours, sizeof ours);
    if (!theirs[0] || strcmp(theirs, ours) != 0)
        return false;
    return kill(pid_t(pid), SIGUSR1) == 0;
}

bool PlatformTakeRaiseRequest() {
    if (!sRaiseAsked)
        return false;
    sRaiseAsked = 0;
    return true;
}
