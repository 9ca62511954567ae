// Loopback.h -- what the multi-process network tests share: free ports kept on this machine, and machines
// run as child processes that report through a pipe and end with an exit code
#pragma once
#include <enet/enet.h>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A port nobody listens on, kept for this process until it ends. A port the system hands out could
// be handed out again, to an unbound socket of a test running beside this one, before the host
// binds it; so the port lies outside the range the system hands out, and a lock on a file named
// for it keeps it from every other test process (the lock lasts while this process, or a child of
// it, lives).
inline uint16_t FreePort() {
    int low = 32768, high = 60999;
    if (FILE* f = fopen("/proc/sys/net/ipv4/ip_local_port_range", "r")) {
        if (fscanf(f, "%d %d", &low, &high) != 2)
            low = 32768, high = 60999;
        fclose(f);
    }
    // The wider of the two stretches beside the system's range, above the well-known ports.
    int from = 10000, count = low - from;
    if (65535 - high > count)
        from = high + 1, count = 65535 - high;
    mkdir("/tmp/vordane-test-ports", 0777);
    static uint32_t next = uint32_t(getpid()) * 7919u;
    for (int tries = 0; count > 0 && tries < count; tries++) {
        uint16_t port = uint16_t(from + int(next++ % uint32_t(count)));
        char path[64];
        snprintf(path, sizeof path, "/tmp/vordane-test-ports/%u", unsigned(port));
        int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            continue;
        ENetSocket s =
            flock(fd, LOCK_EX | LOCK_NB) == 0 ? enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM) : ENET_SOCKET_NULL;
        ENetAddress a = {ENET_HOST_ANY, port};
        bool free = s != ENET_SOCKET_NULL && enet_socket_bind(s, &a) == 0;
        if (s != ENET_SOCKET_NULL)
            enet_socket_destroy(s);
        if (free)
            return port; // the file stays open: the lock is the reservation
        close(fd);
    }
    return 0;
}

struct Child {
    pid_t pid;
    int fd; // what the child wrote to its end
};

// body(fd) runs in a child process; its result is the exit code.
template <typename F> Child Spawn(F body) {
    int p[2];
    if (pipe(p) != 0)
        return {-1, -1};
    pid_t pid = fork();
    if (pid == 0) {
        close(p[0]);
        _exit(body(p[1]));
    }
    close(p[1]);
    return {pid, p[0]};
}

// The hashes the child wrote (when asked for), then its exit code (100 + the signal that ended it).
inline int Finish(const Child& c, std::vector<uint64_t>* hashes) {
    uint64_t h;
    while (hashes && read(c.fd, &h, sizeof h) == sizeof h)
        hashes->push_back(h);
    close(c.fd);
    int status = 0;
    waitpid(c.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// Waits at most ms for one byte on fd, the sign another process gives when what this one waits
// for has happened; false when none came.
inline bool WaitForByte(int fd, int ms) {
    pollfd p = {fd, POLLIN, 0};
    char b;
    return poll(&p, 1, ms) == 1 && read(fd, &b, 1) == 1;
}
