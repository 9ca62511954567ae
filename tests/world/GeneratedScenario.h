// GeneratedScenario.h -- two-sided scenarios of any size and unit count, written with the game's own writers
#pragma once
#include <cstdint>
#include <string>

struct GeneratedScenarioSpec {
    int cols, rows;   // map size, up to 45 x 40
    int unitsPerSide; // up to 100
    int totalTurns;
    uint32_t seed; // terrain and unit mix
};

// Writes gameFolder/Scenzr1/<name>.scn and <name>.map: slot 0 (nation 1, side 0, offensive)
// holds the west half, slot 1 (nation 3, side 1, defensive) the east; each side has victory and
// supply hexes, starting prestige and a front of ground units taken from the loaded equipment.
// False when the equipment lacks ground units of a nation or a write fails.
bool WriteGeneratedScenario(const std::string& gameFolder, const char* name, const GeneratedScenarioSpec& spec);
// A folder under the system's temporary folder holding the built demo equipment, set as the
// data folders; "" when the demo data is missing.
std::string MakeGeneratedGameFolder(const char* buildDir, const char* tag);
