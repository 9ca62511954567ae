// The network transport's framing, without sockets: packets from any of three connections reach
// the hub (the handshake, then data frames it stamps and forwards) and packets from the hub reach
// a client. Every frame the host is handed from a connection carries the id the hub gave that
// connection, never one the packet claims, and only players it announced send.
// Input: records of {connection byte (0..2 hub, 3 client, 4..6 disconnect 0..2), u16 size, bytes}.
#include "platform/sdl/Net.h"
#include <cstdlib>
#include <cstring>
#include <set>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!NetHostWithoutThread(4))
        abort();
    return 0;
}

static uint32_t ReadU32At(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// Takes every frame the host was handed. From the hub's own receive step (checked) data frames
// must come from players it announced and still has; what a client is handed comes from its hub,
// which it trusts, so only the sizes are checked.
static void Drain(std::set<uint32_t>& players, bool checked) {
    uint8_t frame[NET_MAX_FRAME];
    uint32_t from;
    int n;
    while ((n = NetReceive(&from, frame, sizeof frame)) > 0) {
        if (from == 0 && !checked) {
            if (n != NET_SYS_MESSAGE_SIZE)
                abort();
            continue;
        }
        if (from == 0) {
            if (n != NET_SYS_MESSAGE_SIZE)
                abort();
            uint32_t type = ReadU32At(frame), id = ReadU32At(frame + 4);
            if (type == NET_SYS_CREATE_PLAYER && !players.insert(id).second)
                abort(); // an id given twice
            if (type == NET_SYS_DESTROY_PLAYER)
                players.erase(id);
            continue;
        }
        if (n < 13 || n > NET_MAX_FRAME || (checked && !players.count(from)))
            abort();
    }
    if (n < 0)
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::set<uint32_t> players;
    for (int c = 0; c < 3; c++)
        NetDeliverDisconnect(c);
    Drain(players, false);
    players.clear();
    size_t pos = 0;
    while (pos + 3 <= size) {
        int op = data[pos] % 7;
        size_t n = size_t(data[pos + 1]) | size_t(data[pos + 2]) << 8;
        pos += 3;
        if (n > size - pos)
            n = size - pos;
        if (op >= 4)
            NetDeliverDisconnect(op - 4);
        else
            NetDeliverPacket(op, data + pos, n);
        Drain(players, op != 3);
        pos += n;
    }
    return 0;
}
