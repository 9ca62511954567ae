// Loopback.h -- what the multi-process network tests share: free ports on this machine, and machines
// run as child processes that report through a pipe and end with an exit code
#pragma once
#include <enet/enet.h>
#include <cstdint>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A port nobody listens on now, from the system.
inline uint16_t FreePort() {
    ENetSocket s = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    ENetAddress a = {ENET_HOST_ANY, 0};
    enet_socket_bind(s, &a);
    enet_socket_get_address(s, &a);
    enet_socket_destroy(s);
    return a.port;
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
