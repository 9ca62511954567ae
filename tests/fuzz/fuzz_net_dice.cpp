// Fuzzes the messages that carry the actor's dice: end of turn, attack, hidden air defence, trigger.
#include "NetFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int FAMILY[] = {MSG_END_OF_TURN, MSG_ATTACK_UNIT, MSG_FIRE_HIDDEN_ADA, MSG_TRIGGER, MSG_AIR_MISSION};
    FuzzFamily(FAMILY, int(sizeof FAMILY / sizeof FAMILY[0]), data, size);
    return 0;
}
