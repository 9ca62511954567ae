// Feeds arbitrary bytes to the scenario image load and checks what reached the tables.
#include "ScenarioChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (LoadScenarioFromMemory(data, size, size & 1))
        CheckLoadedScenario();
    return 0;
}
