// Init.h -- start-up and its failures, release of everything, the settings and language files, picture sets
#pragma once
#include <cstddef>
#include <cstdint>
#include "engine/Shape.h"

// ostrels.int: the record in memory is the file image.
struct Settings {
    int16_t musicVolume;   // percent
    int16_t effectsVolume; // percent
    int16_t reserved4;     // kept as read
    int16_t reserved6;     // kept as read
    uint8_t musicOn;
    uint8_t effectsOn;
    uint8_t hexGrid;
    uint8_t tips;
    uint8_t windowScale; // offset 12: 0 the whole screen, n a window of n x 800 x 600
    uint8_t unused[27];  // kept as read
};
constexpr size_t SETTINGS_FILE_SIZE = 40;
static_assert(4 * 2 + 5 + sizeof(Settings::unused) == SETTINGS_FILE_SIZE);

extern Settings gSettings;
extern uint8_t gTipsOn;        // the options panel's tip-of-the-day switch
extern uint8_t gStayInSession; // started from a lobby: the session outlives a game

void EncodeSettings(const Settings& s, uint8_t* image);
// A short image changes only the fields it holds whole or in part, byte by byte.
void DecodeSettings(const uint8_t* image, size_t size, Settings& s);

// The interface picture sets, in their loading order.
constexpr int INTERFACE_SET_COUNT = 30;
extern ShapeSet gButtonShapes, gStartBackgroundShapes, gMouseShapes, gFireShapes, gExplodeShapes, gHexShapes,
    gOldUnitInfoShapes, gPurchaseShapes, gFlagShapes, gBriefShapes, gDossierShapes, gNewEquipmentShapes, gCareerShapes,
    gLoadSaveShapes, gDialogShapes, gEditScenarioShapes, gScenarioListShapes, gInfoIconShapes, gMainBarShapes,
    gAudioShapes, gAirSetShapes, gGameFunctionShapes, gAirSelectShapes, gInspectUnitShapes, gDeployShapes,
    gVictoryFlagShapes, gLeaderShapes, gStrengthShapes, gEditorHeadingShapes, gScenarioDescShapes;
extern const char* const INTERFACE_SET_NAMES[INTERFACE_SET_COUNT];

// Window, archive, display, the layers above (gSeams.register...), sound, equipment, pictures,
// texts, first mode, dice and settings.
// The data folders must be set first. false when the window or the archive is missing;
// the failures the game cannot run without end the process through InitFail.
bool DoInit();
// Ends start-up: the reason (or the code alone) goes to stderr and an error box, everything is
// released, and the process exits with a non-zero code.
[[noreturn]] void InitFail(int code, const char* reason = nullptr);
void ReleaseAll();
bool LoadInterfaceShapes();
bool LoadUnitPictures();
void FreeAllShapes();
bool LoadSettings();
// The window scale stored in the settings file (0 when there is none), read before the window opens.
int StoredWindowScale();
bool SaveSettings();
bool LoadLanguageConfigFile();
