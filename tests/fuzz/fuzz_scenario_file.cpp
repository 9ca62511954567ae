// The whole scenario load from files: a .scn with its texts, description and map in the scenario
// folder, a copy with a .ply description in the user folder, then the catalog of both folders and
// the load that starts a game. The input holds the files as parts (see FuzzInput.h): equipment,
// scenario, title texts, unit names, description, map.
#include "FuzzInput.h"
#include "ScenarioChecks.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include "platform/Surface.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Mapfile.h"
#include "world/State.h"
#include "world/TextTables.h"

enum { PART_EQUIPMENT, PART_SCENARIO, PART_TITLES, PART_UNIT_NAMES, PART_DESCRIPTION, PART_MAP, PART_COUNT };

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!SetDataFoldersAt(FuzzFolder()))
        abort();
    static Surface* picture = CreateSurface(320, 240);
    gMapPicture = picture;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzPart parts[PART_COUNT];
    SplitFuzzParts(data, size, parts, PART_COUNT);
    if (parts[PART_EQUIPMENT].data)
        LoadEquipmentFromBytes(parts[PART_EQUIPMENT].data, parts[PART_EQUIPMENT].size);
    for (const char* folder : {"Scenzr1/", "Userzr1/"}) {
        auto put = [&](const char* name, int part) {
            PutFuzzFile((std::string(folder) + name).c_str(), parts[part].data, parts[part].size);
        };
        put("demo.scn", PART_SCENARIO);
        put("demo_m.txt", PART_TITLES);
        put("demo_u.txt", PART_UNIT_NAMES);
        put(folder[0] == 'S' ? "demo_d.txt" : "demo_d.ply", PART_DESCRIPTION);
        put("demo.map", PART_MAP);
    }

    gGameMode = size & 2 ? GAME_MODE_CHOOSE_ANY_SCENARIO : 0;
    BuildScenarioCatalog(size & 4 ? 2 : 0);
    if (gNumCatalogScenarios < 0 || gNumCatalogScenarios > 2)
        abort();
    for (int i = 0; i < gNumCatalogScenarios; i++) {
        const ScenarioCatalogEntry& e = gScenarioCatalog[i];
        if (!e.title || !e.title[0] || !e.fileName)
            abort();
    }
    FreeScenarioCatalog();
    if (gScenarioCatalog[0].title || gScenarioCatalog[0].description)
        abort();

    std::string path = FuzzPath("Scenzr1/demo.scn");
    uint8_t plyFlag = 0;
    TrackedFree(LoadScenarioDescription(path.c_str(), &plyFlag));
    if (LoadScenarioFile(path.c_str(), size & 1, true)) {
        CheckLoadedScenario();
        for (int r = 0; r < MAP_ROWS; r++)
            for (int c = 0; c < MAP_COLUMNS; c++)
                if (GetTerrainType(c, r) >= TERRAIN_COUNT)
                    abort();
    }
    return 0;
}
