// Fuzzes the session's messages: set-up, players, chat, quits, receipts, resends and system messages.
#include "NetFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int FAMILY[] = {
        MSG_START,       MSG_SET_SEED,    MSG_SET_PLAYER,     MSG_SET_ALL_PLAYERS, MSG_SET_SCENARIO,
        MSG_CHAT,        MSG_INC_COUNTER, MSG_RESEND_MESSAGE, MSG_SWAP_PLAYERS,    MSG_SET_PRESTIGE_MOD,
        MSG_PLAYER_QUIT, MSG_TIME_LIMIT,  MSG_RECEIPT};
    if (size > 0 && data[0] == 0xFF) { // a system message from the transport
        FuzzWorld();
        HandleSystemMessage(data + 1, int(size - 1));
        return 0;
    }
    FuzzFamily(FAMILY, int(sizeof FAMILY / sizeof FAMILY[0]), data, size);
    return 0;
}
