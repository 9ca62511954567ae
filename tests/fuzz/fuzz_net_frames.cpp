// Fuzzes whole frames from any sender through the message layer: header, checksum, ordering, caches.
#include "NetFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    FuzzWorld();
    // Several frames in one input, so ordering, the receive cache and the resends are reached.
    size_t pos = 1;
    while (pos + 2 <= size) {
        size_t n = size_t(data[pos]) | size_t(data[pos + 1]) << 8;
        pos += 2;
        if (n > size - pos)
            n = size - pos;
        EvaluateGameMessage(data + pos, int(n), FuzzSenderId(data[0]), gNet->myPlayerId);
        pos += n;
    }
    return 0;
}
