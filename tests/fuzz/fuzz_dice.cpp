// The dice record a peer sends with an action: a short image is refused and changes nothing; a
// whole one is kept exactly, and playing it back gives its rolls in order, then the fixed
// past-the-end result, each held within what its call can roll, with the index never leaving
// the record.
#include "world/Random.h"
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int16_t before[DICE_RECORD_SIZE];
    memcpy(before, gDiceRecord, sizeof before);
    ByteReader r = MakeReader(data, size);
    if (!ReadDiceRecord(r)) {
        if (size >= DICE_RECORD_IMAGE_SIZE || memcmp(before, gDiceRecord, sizeof before) != 0)
            abort();
        return 0;
    }
    uint8_t image[DICE_RECORD_IMAGE_SIZE];
    ByteWriter w = MakeWriter(image, sizeof image);
    WriteDiceRecord(w);
    if (w.failed || memcmp(image, data, sizeof image) != 0)
        abort();

    StartDicePlayback();
    const uint8_t* rest = data + DICE_RECORD_IMAGE_SIZE;
    size_t restSize = size - DICE_RECORD_IMAGE_SIZE;
    for (int k = 0; k < DICE_RECORD_SIZE + 20; k++) {
        int count = restSize ? rest[k % restSize] % 8 : 1, sides = restSize ? rest[(k + 1) % restSize] % 101 : 6;
        int16_t got = ROLL_DICE(count, sides);
        int want = k < DICE_RECORD_SIZE ? gDiceRecord[k] : count * sides / 2;
        // A played-back roll outside what the call can roll is taken as the nearest it can.
        if (count > 0 && sides > 0)
            want = want < count ? count : want > count * sides ? count * sides : want;
        if (got != want || gDiceIndex < 0 || gDiceIndex > DICE_RECORD_SIZE)
            abort();
    }
    StopDiceModes();
    return 0;
}
