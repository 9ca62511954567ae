// Fuzzes the unit messages: moves, mounts, supply, purchase, placement, replacements, destruction, sale.
#include "NetFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int FAMILY[] = {MSG_MOVE_UNIT,    MSG_CHANGE_MOUNT, MSG_DISEMBARK,       MSG_EMBARK,
                                 MSG_SUPPLY,       MSG_PURCHASE,     MSG_PLACE_UNIT,      MSG_PICKUP_UNIT,
                                 MSG_REPLACEMENTS, MSG_DESTROY_UNIT, MSG_SET_ACTIVE_UNIT, MSG_ABORT_MOVE,
                                 MSG_SELL_UNIT};
    FuzzFamily(FAMILY, int(sizeof FAMILY / sizeof FAMILY[0]), data, size);
    return 0;
}
