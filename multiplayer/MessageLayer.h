// MessageLayer.h -- numbered, checksummed game messages: receipts, the send and receive caches, ordering
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int MESSAGE_HEADER_SIZE = 13;
constexpr int MAX_MESSAGE_SIZE = 1000;
constexpr int MAX_PAYLOAD_SIZE = MAX_MESSAGE_SIZE - MESSAGE_HEADER_SIZE;
constexpr int RECEIVE_BUFFER_SIZE = 2000;
constexpr int MESSAGE_CACHE_SIZE = 20;
constexpr int NET_SLOTS = 4;
constexpr int NET_NAME_SIZE = 30;
constexpr int64_t MAX_INDEX_GAP = 64; // a sender further ahead than this is refused
constexpr int SEND_CACHE_WAITS = 100;
constexpr uint32_t SEND_CACHE_WAIT_MS = 2000;
constexpr uint32_t SEND_CACHE_POLL_MS = 10;
constexpr uint32_t RESEND_AFTER_MS = 3000; // a message without all its receipts goes again

enum GameMessageType : int16_t {
    MSG_START = 0,
    MSG_MOVE_UNIT = 1,
    MSG_END_OF_TURN = 2,
    MSG_ATTACK_UNIT = 3,
    MSG_SET_SEED = 4,
    MSG_CHANGE_MOUNT = 5,
    MSG_DISEMBARK = 6,
    MSG_EMBARK = 7,
    MSG_SUPPLY = 8,
    MSG_PURCHASE = 9,
    MSG_PLACE_UNIT = 10,
    MSG_PICKUP_UNIT = 11,
    MSG_REPLACEMENTS = 12,
    MSG_DESTROY_UNIT = 13,
    MSG_SET_ACTIVE_UNIT = 14,
    MSG_ABORT_MOVE = 15,
    MSG_SET_PLAYER = 16,
    MSG_SET_ALL_PLAYERS = 17,
    MSG_SET_SCENARIO = 18,
    MSG_CHAT = 19,
    MSG_INC_COUNTER = 20,
    MSG_RESEND_MESSAGE = 21,
    MSG_SELL_UNIT = 22,
    MSG_SWAP_PLAYERS = 23,
    MSG_SET_PRESTIGE_MOD = 24,
    MSG_PLAYER_QUIT = 25,
    MSG_TIME_LIMIT = 26,
    MSG_RECEIPT = 27,
    MSG_AIR_MISSION = 28,
    MSG_FIRE_HIDDEN_ADA = 29,
    MSG_TRIGGER = 30,
};
constexpr int MESSAGE_TYPE_COUNT = 31;

struct MessageHeader {
    int16_t type;
    int16_t payloadSize;
    int32_t checksum;
    int32_t index;
    int8_t senderSlot; // written, never trusted
};

// The transport under the layer: frames to one player id (0 = every other player) and frames
// in, each with the sender id the transport vouches for (0 = a system message).
struct NetTransport {
    void* context;
    bool (*send)(void* context, uint32_t to, const uint8_t* data, int size);
    int (*receive)(void* context, uint32_t* from, uint8_t* data, int capacity); // size, 0 none, -1 error
    uint32_t (*now)(void* context); // ms on the clock the network's answers come by; null: the platform's
};

struct MultiPlayerEntry {
    uint32_t used;
    uint32_t id;
    int32_t index;
    char name[NET_NAME_SIZE];
};

struct SendCacheEntry {
    uint32_t used;
    uint32_t id; // send cache: the addressee (0 all); receive cache: the sender
    int16_t type;
    int16_t size;
    int32_t index;
    uint8_t data[RECEIVE_BUFFER_SIZE];
};

struct ReceiptEntry {
    uint32_t used;
    uint32_t got[NET_SLOTS];
    int32_t index;
    uint32_t sentAt; // transport time of the last sending
};

// Everything one machine of a network game keeps; tests run several in one process.
struct NetMachine {
    NetTransport transport;
    uint32_t myPlayerId;
    uint32_t hostId; // the session host's player id, known from the join
    uint8_t isHost;
    uint8_t numPlayers; // 2..4
    uint8_t sessionClosed;
    int8_t mySlot; // -1 none
    MultiPlayerEntry players[NET_SLOTS];
    SendCacheEntry sendCache[MESSAGE_CACHE_SIZE];
    SendCacheEntry receiveCache[MESSAGE_CACHE_SIZE];
    ReceiptEntry receipts[MESSAGE_CACHE_SIZE];
    int32_t lastMessageIndex;
    int32_t lastReceived[NET_SLOTS];
    uint32_t refused;   // messages refused by a check, for the log and the tests
    int16_t turnPlayer; // the turn running when this machine last looked, and since when
    uint16_t turnNumber;
    uint32_t turnSince;
};

extern NetMachine* gNet; // the machine this process runs (tests switch it)
// Makes m the running machine: gMySlot follows it.
void SelectNetMachine(NetMachine* m);
// Empties the caches, the receipt table, the indexes and the player table; keeps the transport.
void ResetMultiPlayerTables();
bool NetReady();

// A full send cache waits on the platform clock (tests use the virtual one) while gSeams'
// refreshDuringWait and receiveDuringWait pump; when no receipt comes the session is closed and
// gSeams.leaveOnLostReceipts called; gSeams.messageApplied hears of every applied message.

int32_t MessageChecksum(int size, const uint8_t* payload);
// 13 + payload bytes into out (at least MAX_MESSAGE_SIZE); the size, or -1 for a bad size.
int EncodeGameMessage(const MessageHeader& h, const uint8_t* payload, uint8_t* out);
// The header of a received frame; false when the frame's sizes or type cannot be right.
bool DecodeMessageHeader(const uint8_t* data, int size, MessageHeader* h);

void SendGameMessage(uint32_t to, int type, int size, int32_t givenIndex, bool useGiven, const uint8_t* payload);
void EvaluateGameMessage(const uint8_t* msg, int size, uint32_t fromId, uint32_t toId);
// The slot of a player id in the table, -1 none.
int SlotOfPlayer(uint32_t id);
int32_t NextMessageIndex();
void ClearSendCache(int32_t index);
bool IsInReceiveCache(uint32_t from, int32_t index);
void PlayReceipt(int slot, int32_t index);
// Sends the cached message again to whom it was for (the players that have it drop the copy).
void ResendFromCache(int32_t index, int slot);
// Every cached message whose receipts have not all come within RESEND_AFTER_MS goes again.
void ResendOverdueMessages();
int UsedSendCacheEntries();
// A player gone from the slot: its receipts count as given, its early messages are dropped and
// a newcomer there is counted from the start.
void ForgetPlayer(int slot, uint32_t id);
