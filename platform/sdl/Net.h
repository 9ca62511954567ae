// Net.h -- the network connection: session discovery over UDP, a hosted session as a star with the
// host as hub, players with ids the hub stamps, and reliable ordered frames between them
#pragma once
#include <cstddef>
#include <cstdint>

// Where discovery asks and which ports are used; tests set them to loopback and free ports.
struct NetSettings {
    char discoveryAddress[64]; // the LAN connection's broadcast address
    uint16_t discoveryPort;
    uint16_t sessionPort; // the host's session port; 0 lets the system choose
    uint32_t enumWaitMs;  // how long an enumeration listens for answers
    uint32_t timeoutMs;   // a silent peer is dropped after this
};
extern NetSettings gNetSettings;

constexpr int NET_CONNECTION_COUNT = 2;
constexpr int NET_SESSION_NAME_SIZE = 32;
constexpr int NET_PLAYER_NAME_SIZE = 30;
constexpr int NET_MAX_FRAME = 1000;
constexpr int NET_MAX_SESSIONS = 10;
// A game frame whose first two bytes hold this type carries the host's player table: from byte
// NET_PLAYER_TABLE_ENTRIES, 4 entries of NET_PLAYER_TABLE_ENTRY_SIZE bytes, each starting with
// {u32 used, u32 player id}. The hub keeps the other members' frames from a newly joined player
// until the host's first table naming it has gone to it, so a joiner never sees actions for
// players it does not know yet.
constexpr int16_t NET_PLAYER_TABLE_FRAME = 17;
constexpr size_t NET_PLAYER_TABLE_ENTRIES = 13 + 2;
constexpr size_t NET_PLAYER_TABLE_ENTRY_SIZE = 42;
// Only game frames of these types may be addressed to one player; the hub refuses any other
// that is not for every player, so a move is shown everywhere or nowhere.
constexpr int16_t NET_RECEIPT_FRAME = 27;
constexpr int16_t NET_RESEND_FRAME = 21;

// System messages come from player id 0: {u32 type, u32 player id, char[30] name}.
enum : uint32_t {
    NET_SYS_CREATE_PLAYER = 3,
    NET_SYS_DESTROY_PLAYER = 5,
    NET_SYS_SESSION_LOST = 49,
    NET_SYS_HOST = 257
};
constexpr int NET_SYS_MESSAGE_SIZE = 8 + NET_PLAYER_NAME_SIZE;

struct NetSessionInfo {
    char name[NET_SESSION_NAME_SIZE];
    uint8_t instance[16];
    uint8_t maxPlayers;
    uint8_t currentPlayers;
    uint32_t address; // where it was found, network order
    uint16_t port;
};

// The connections offered: their names hold "TCP" and "IPX".
const char* NetConnectionName(int index); // nullptr outside 0..NET_CONNECTION_COUNT-1
// Binds the connection; host is the typed address of the TCP/IP connection (nullptr or "": the
// LAN address). Never fails on the text: a name that does not resolve finds no sessions.
bool NetOpen(int connection, const char* host);
bool NetIsOpen();
// Synchronous: listens gNetSettings.enumWaitMs; only sessions that take players are listed.
int NetEnumSessions(NetSessionInfo* out, int capacity);
bool NetCreateSession(const char* name, int maxPlayers, const char* playerName, uint32_t* playerId);
bool NetJoinSession(const NetSessionInfo& session, const char* playerName, uint32_t* playerId, int* maxPlayers,
                    uint32_t* hostId);
// Frames of 13..1000 bytes to one player id, or 0 for every player but this one.
bool NetSend(uint32_t to, const uint8_t* data, int size);
// The next frame: its size, 0 when none is waiting, -1 when closed. from 0 is a system message.
int NetReceive(uint32_t* from, uint8_t* data, int capacity);
// Leaves the session, sending what is queued first (bounded), and releases the connection.
void NetClose();
// Milliseconds on the network's own clock, which runs in real time whatever the game's clock does.
uint32_t NetTimeMs();

// Fuzzing: the framing without sockets or the network thread. NetHostWithoutThread hosts a session
// of an all-zero instance id whose frames are read with NetReceive as usual; NetDeliverPacket
// hands one packet to the hub's receive step as if it came on connection 0..2 (connected on its
// first packet), or, for connection 3, to a client's receive step as if the hub sent it;
// NetDeliverDisconnect ends connection 0..2. Whatever the hub sends back goes nowhere.
bool NetHostWithoutThread(int maxPlayers);
void NetDeliverPacket(int connection, const uint8_t* data, size_t size);
void NetDeliverDisconnect(int connection);
