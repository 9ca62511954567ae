// MemoryNet.h -- two to four machines of a network game in one process over an in-memory hub
#pragma once
#include <algorithm>
#include "multiplayer/MessageCodec.h"
#include "multiplayer/MessageLayer.h"
#include "multiplayer/Session.h"
#include "platform/sdl/Net.h"
#include "world/State.h"
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

struct MemoryFrame {
    uint32_t from;
    std::vector<uint8_t> bytes;
};

struct MemoryNet {
    int count = 0;
    NetMachine machines[NET_SLOTS] = {};
    std::deque<MemoryFrame> inbox[NET_SLOTS];
    int sent[NET_SLOTS] = {};
    bool joined[NET_SLOTS] = {}; // the hub forwards only to machines in the session
    uint32_t networkMs = 0;      // the network's clock: a test steps it apart from the game's

    static uint32_t IdOf(int m) { return uint32_t(101 + m); }
    int IndexOf(uint32_t id) const { return id >= 101 && id < 101 + uint32_t(count) ? int(id - 101) : -1; }

    // Machine 0 hosts; every machine sits in the slot of its number.
    void Start(int n) {
        count = n;
        for (int m = 0; m < n; m++) {
            NetMachine& x = machines[m];
            memset(&x, 0, sizeof x);
            x.transport = {this, Send, Receive, Now};
            x.myPlayerId = IdOf(m);
            x.hostId = IdOf(0);
            x.isHost = m == 0;
            x.numPlayers = uint8_t(n);
            x.mySlot = int8_t(m);
            for (int s = 0; s < n; s++) {
                x.players[s].used = 1;
                x.players[s].id = IdOf(s);
                snprintf(x.players[s].name, NET_NAME_SIZE, "player %d", s + 1);
            }
            inbox[m].clear();
            sent[m] = 0;
            joined[m] = true;
        }
        gNet = &machines[0];
        gMySlot = 0;
        gMultiPlayerActive = true;
    }

    void Use(int m) { SelectNetMachine(&machines[m]); }
    int Current() const { return int(gNet - machines); }

    static uint32_t Now(void* context) { return static_cast<MemoryNet*>(context)->networkMs; }

    static bool Send(void* context, uint32_t to, const uint8_t* data, int size) {
        MemoryNet* net = static_cast<MemoryNet*>(context);
        int me = net->Current();
        net->sent[me]++;
        for (int m = 0; m < net->count; m++)
            if (m != me && net->joined[m] && (to == 0 || to == IdOf(m)))
                net->inbox[m].push_back({IdOf(me), std::vector<uint8_t>(data, data + size)});
        return true;
    }

    static int Receive(void* context, uint32_t* from, uint8_t* data, int capacity) {
        MemoryNet* net = static_cast<MemoryNet*>(context);
        std::deque<MemoryFrame>& q = net->inbox[net->Current()];
        if (q.empty())
            return 0;
        MemoryFrame f = q.front();
        q.pop_front();
        *from = f.from;
        memcpy(data, f.bytes.data(), f.bytes.size());
        return int(f.bytes.size());
    }

    // Every machine takes its frames until none is left anywhere; back on the machine it was on.
    void Deliver() {
        int was = Current();
        for (bool any = true; any;) {
            any = false;
            for (int m = 0; m < count; m++)
                if (!inbox[m].empty()) {
                    any = true;
                    Use(m);
                    ReceiveGameMessages();
                }
        }
        Use(was);
    }

    // A system message from the transport to machine m.
    void System(int m, uint32_t type, uint32_t id, const char* name) {
        uint8_t f[NET_SYS_MESSAGE_SIZE] = {};
        memcpy(f, &type, 4); // little-endian hosts only, like the rest of the tests
        memcpy(f + 4, &id, 4);
        strncpy(reinterpret_cast<char*>(f + 8), name, NET_PLAYER_NAME_SIZE - 1);
        inbox[m].push_back({0, std::vector<uint8_t>(f, f + sizeof f)});
    }
};

// One frame as a peer would build it.
inline std::vector<uint8_t> Frame(int type, int32_t index, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out(MAX_MESSAGE_SIZE);
    MessageHeader h = {int16_t(type), int16_t(payload.size()), 0, index, 0};
    int n = EncodeGameMessage(h, payload.data(), out.data());
    out.resize(size_t(n < 0 ? 0 : n));
    return out;
}

// A payload as the codec writes the record.
template <typename M> std::vector<uint8_t> Encoded(void (*encode)(ByteWriter&, const M&), const M& m) {
    uint8_t out[MAX_PAYLOAD_SIZE];
    ByteWriter w = MakeWriter(out, sizeof out);
    encode(w, m);
    return std::vector<uint8_t>(out, out + (w.failed ? 0 : w.pos));
}

inline std::vector<uint8_t> ChatPayload(const char* text, int kind) {
    ChatMsg m = {};
    memcpy(m.text, text, std::min<size_t>(strlen(text), CHAT_MESSAGE_TEXT_SIZE - 1)); // the rest stays zero
    m.kind = uint8_t(kind);
    return Encoded(EncodeChat, m);
}
