// Init.cpp -- start-up and its failures, release of everything, the settings and language files, picture sets
#include "engine/Init.h"
#include "engine/RulesView.h"
#include "engine/Toolkit.h"
#include "engine/Archive.h"
#include "engine/Draw.h"
#include "engine/MainLoop.h"
#include "engine/Modes.h"
#include "engine/Movie.h"
#include "engine/HotspotDraw.h"
#include "engine/Mapdraw.h"
#include "engine/Seams.h"
#include "engine/Text.h"
#include "platform/Bytes.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include "platform/sdl/Display.h"
#include "platform/sdl/Messages.h"
#include "world/Equipment.h"
#include "world/Hex.h"
#include "world/Hooks.h"
#include "world/Random.h"
#include "world/SaveGame.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Unit.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Brings the game up and takes it down again. DoInit opens the window, the data archive, the
// display, the sound and the tables in an order where each step relies on earlier ones, and hands
// failures it cannot live with to InitFail, which reports, releases and exits. ReleaseAll is the
// shared clean-up of InitFail and of the normal exit, and gDisplayOpen tells both whether surfaces
// exist. The settings pass through a fixed 40-byte image, so a file is laid over the current
// values and written back whole. The picture loaders fill shape sets by name from the archive, and
// the unit pictures are loaded in the middle of the interface sets.
constexpr const char* BUILD_BANNER = "Ostrel's Vordane 1.0 (Linux)";

// The grid off, the tips on and the window scale 0 matter beyond start-up: LoadSettings does not
// reset these three, so they stand whenever ostrels.int is too short to hold them.
Settings gSettings = {100, 100, 127, 127, 1, 1, 0, 1, 0, {}};
uint8_t gTipsOn = 1;
uint8_t gStayInSession = 0;

ShapeSet gButtonShapes, gStartBackgroundShapes, gMouseShapes, gFireShapes, gExplodeShapes, gHexShapes,
    gOldUnitInfoShapes, gPurchaseShapes, gFlagShapes, gBriefShapes, gDossierShapes, gNewEquipmentShapes, gCareerShapes,
    gLoadSaveShapes, gDialogShapes, gEditScenarioShapes, gScenarioListShapes, gInfoIconShapes, gMainBarShapes,
    gAudioShapes, gAirSetShapes, gGameFunctionShapes, gAirSelectShapes, gInspectUnitShapes, gDeployShapes,
    gVictoryFlagShapes, gLeaderShapes, gStrengthShapes, gEditorHeadingShapes, gScenarioDescShapes;

// Runs in step with INTERFACE_SETS: entry i here is loaded into entry i there. An insertion or a
// swap must be made in both tables, or pictures land in the wrong sets.
const char* const INTERFACE_SET_NAMES[INTERFACE_SET_COUNT] = {
    "buttons.s16",  "starb.s16",    "mouse.s16",   "fire.s16",     "explode.s16",  "hex.s16",
    "olduInfo.s16", "purchase.s16", "flagsb.s16",  "brief.s16",    "DOSSZR1.s16",  "oldneqp.s16",
    "career.s16",   "loadsave.s16", "dialog.s16",  "oldescen.s16", "tz_scen.s16",  "infoicon.s16",
    "mainbar.s16",  "audio.s16",    "airset.s16",  "gamefunc.s16", "airslct.s16",  "inspunit.s16",
    "deploy.s16",   "vicflags.s16", "leaders.s16", "strngm.s16",   "edplshdn.s16", "scendesc.s16",
};

// The order also fixes when the extra steps of LoadInterfaceShapes happen: gExplodeShapes at index
// 4 brings in the unit pictures before gHexShapes at index 5 is loaded.
static ShapeSet* const INTERFACE_SETS[INTERFACE_SET_COUNT] = {
    &gButtonShapes,       &gStartBackgroundShapes, &gMouseShapes,     &gFireShapes,          &gExplodeShapes,
    &gHexShapes,          &gOldUnitInfoShapes,     &gPurchaseShapes,  &gFlagShapes,          &gBriefShapes,
    &gDossierShapes,      &gNewEquipmentShapes,    &gCareerShapes,    &gLoadSaveShapes,      &gDialogShapes,
    &gEditScenarioShapes, &gScenarioListShapes,    &gInfoIconShapes,  &gMainBarShapes,       &gAudioShapes,
    &gAirSetShapes,       &gGameFunctionShapes,    &gAirSelectShapes, &gInspectUnitShapes,   &gDeployShapes,
    &gVictoryFlagShapes,  &gLeaderShapes,          &gStrengthShapes,  &gEditorHeadingShapes, &gScenarioDescShapes,
};

// These codes end up as the process's exit code through InitFail, so a new one must stay within 1
// to 255 to be passed on unchanged.
enum {
    INIT_FAIL_FONT = 13,
    INIT_FAIL_DRAW_TARGETS = 12,
    INIT_FAIL_EQUIPMENT = 15,
    INIT_FAIL_INTERFACE = 6,
    INIT_FAIL_SOUND = 99
};

// The write order is the file format. DecodeSettings reads in the same order, so a field added or
// moved here must change there too, and the total must stay at SETTINGS_FILE_SIZE.
void EncodeSettings(const Settings& s, uint8_t* image) {
    ByteWriter w = MakeWriter(image, SETTINGS_FILE_SIZE);
    WriteI16(w, s.musicVolume);
    WriteI16(w, s.effectsVolume);
    WriteI16(w, s.reserved4);
    WriteI16(w, s.reserved6);
    WriteU8(w, s.musicOn);
    WriteU8(w, s.effectsOn);
    WriteU8(w, s.hexGrid);
    WriteU8(w, s.tips);
    WriteU8(w, s.windowScale);
    WriteBytes(w, s.unused, sizeof s.unused);
}

void DecodeSettings(const uint8_t* image, size_t size, Settings& s) {
    uint8_t whole[SETTINGS_FILE_SIZE];
    // The current values are encoded first and the file's bytes laid over them, so whatever a
    // short image lacks keeps its present value. With 10 bytes, the four 16-bit fields (bytes 0 to
    // 7), musicOn (8) and effectsOn (9) come from the file, while hexGrid, tips and windowScale
    // stay as they were.
    EncodeSettings(s, whole);
    memcpy(whole, image, size < SETTINGS_FILE_SIZE ? size : SETTINGS_FILE_SIZE);
    ByteReader r = MakeReader(whole, SETTINGS_FILE_SIZE);
    s.musicVolume = ReadI16(r);
    s.effectsVolume = ReadI16(r);
    s.reserved4 = ReadI16(r);
    s.reserved6 = ReadI16(r);
    s.musicOn = ReadU8(r);
    s.effectsOn = ReadU8(r);
    s.hexGrid = ReadU8(r);
    s.tips = ReadU8(r);
    s.windowScale = ReadU8(r);
    ReadBytes(r, s.unused, sizeof s.unused);
}

// Clamps to 0..100: -5 gives 0 and 150 gives 100.
static int Percent(int16_t v) { return v < 0 ? 0 : v > 100 ? 100 : v; }

// Reads ostrels.int over s; false when it is missing or cannot be read.
static bool ReadSettingsFile(Settings& s, bool* found) {
    // found separates a missing file from one that opens but cannot be read, which LoadSettings
    // treats differently. On a failed read s is left untouched, because decoding happens only
    // after the whole read succeeded.
    char path[PATH_SIZE];
    GameFile* f = MakeInstallPath("ostrels.int", path) ? OpenFileForReading(path) : nullptr;
    *found = f != nullptr;
    if (!f)
        return false;
    uint8_t image[SETTINGS_FILE_SIZE];
    long long length = GetFileLength(f);
    // A longer file is cut to the 40 bytes of the record. A negative length means the size could
    // not be had; it counts as a failure and nothing is read.
    size_t size = length < 0 ? 0 : length > (long long)SETTINGS_FILE_SIZE ? SETTINGS_FILE_SIZE : size_t(length);
    bool ok = length >= 0 && ReadFromFile(f, image, size);
    CloseFile(f);
    if (ok)
        DecodeSettings(image, size, s);
    return ok;
}

int StoredWindowScale() {
    // Works on a copy, so gSettings is not changed before LoadSettings runs. The scale is zeroed
    // first, so a file too short to reach byte 12 also yields 0.
    Settings s = gSettings;
    s.windowScale = 0;
    bool found;
    return ReadSettingsFile(s, &found) ? s.windowScale : 0;
}

bool LoadSettings() {
    // Volumes and switches return to their defaults before the file is laid over them. With no
    // file the function stops early, and nothing is passed on to the sound or the grid; with an
    // unreadable one the defaults are passed on and the result is still false.
    gSettings.musicVolume = 100;
    gSettings.effectsVolume = 100;
    gSettings.reserved4 = 127;
    gSettings.reserved6 = 127;
    gSettings.musicOn = 1;
    gSettings.effectsOn = 1;
    bool found;
    bool ok = ReadSettingsFile(gSettings, &found);
    if (!found)
        return false;
    // gTipsOn and gHexGridOn are the live switches; SaveSettings copies them back into the record,
    // so changing only gSettings.tips or gSettings.hexGrid would be lost on saving.
    gTipsOn = gSettings.tips;
    gHexGridOn = gSettings.hexGrid != 0;
    // The stored bytes stay as read; the sound only ever gets a valid percentage.
    CallSeam(gSeams.setMusicVolume, Percent(gSettings.musicVolume));
    CallSeam(gSeams.setEffectsVolume, Percent(gSettings.effectsVolume));
    CallSeam(gSeams.placeScrollThumbs);
    return ok;
}

// Gathers the live switches into gSettings before encoding. The reserved and unused bytes go out
// as they were read, so a load followed by a save preserves them.
bool SaveSettings() {
    DebugPrint("save init file = %d, %d \n", gSettings.musicVolume, gSettings.effectsVolume);
    gSettings.tips = gTipsOn;
    // The strategic map only hides the grid: the player's own setting is the one from before it.
    gSettings.hexGrid = (gStrategicMap ? gGridBeforeStrategic : gHexGridOn) ? 1 : 0;
    uint8_t image[SETTINGS_FILE_SIZE];
    EncodeSettings(gSettings, image);
    char path[PATH_SIZE];
    return MakeInstallPath("ostrels.int", path) && WriteWholeFile(path, image, sizeof image);
}

bool LoadLanguageConfigFile() {
    // 9 is the id whenever the file is missing, unreadable or names neither of the two known
    // languages. An empty file still returns true, with this id.
    gLanguageId = 9;
    char path[PATH_SIZE];
    if (!MakeInstallPath("lang.cfg", path))
        return false;
    DebugPrint("LoadLanguageConfigFile = %s \n", path);
    GameFile* f = OpenFileForReading(path);
    if (!f) {
        DebugPrint("Failed to open file LoadLanguageConfigFile \n");
        return false;
    }
    // One byte more than the largest read, and zeroed, so the text is terminated even when all
    // 1500 bytes are filled.
    char text[1501] = {};
    long long length = GetFileLength(f);
    size_t size = length < 0 ? 0 : length > 1500 ? 1500 : size_t(length);
    bool ok = length >= 0 && ReadFromFile(f, text, size);
    CloseFile(f);
    if (!ok) {
        DebugPrint("Failed to read file LoadLanguageConfigFile \n");
        return false;
    }
    // Only the first six letters are compared, which drops a line end or anything else behind the
    // word: "german" followed by a newline still matches. The comparison is case-sensitive, so
    // "German" leaves the id at 9.
    text[6] = 0;
    // Only the language id changes: the C locale stays, so numbers and case folding do not.
    if (strcmp(text, "german") == 0) {
        DebugPrint("we are german \n");
        gLanguageId = 7;
    } else if (strcmp(text, "french") == 0) {
        DebugPrint("we are french \n");
        gLanguageId = 12;
    }
    return true;
}

bool LoadUnitPictures() {
    // Static because refs keeps pointers into these names until ResolveShapeIndices has used them,
    // and because both arrays are sized for two names per equipment record.
    static char names[2 * MAX_EQUIP][ICON_NAME_LEN + 1];
    static ShapeRef refs[2 * MAX_EQUIP];
    // The old name list and the old sets go together, since a set is found by the index of its
    // name; this makes the function usable again after the equipment table has changed.
    ClearShapeNames();
    for (ShapeSet& s : gUnitShapes)
        FreeShapeSet(&s);
    int count = 0;
    // All standing pictures come first, then all move pictures. With 3 records, names 0 to 2
    // belong to picture and 3 to 5 to movePicture. Each ref carries the address of the record's
    // field that is to receive the index.
    for (int pass = 0; pass < 2; pass++)
        for (int i = 0; i < gEquipCount && i < MAX_EQUIP; i++) {
            EquipRecord& e = gEquipTable[i];
            if (pass == 0)
                GetIconName(e, names[count]);
            else
                GetMoveIconName(e, names[count]);
            refs[count] = {names[count], e.equipClass, pass == 0 ? &e.picture : &e.movePicture};
            count++;
        }
    CollectShapeNames(refs, count);
    for (int i = 0; i < gShapeNameCount; i++) {
        char file[ICON_NAME_LEN + 8];
        // The precision bounds the name, so the name, the four characters of the extension and the
        // terminator fit in the buffer.
        snprintf(file, sizeof file, "%.*s.s16", ICON_NAME_LEN, gShapeNames[i]);
        LoadShapeFromArchive(file, &gUnitShapes[i]); // a missing picture leaves the set empty
    }
    // Must follow CollectShapeNames, because the indices refer to the collected list.
    // gUnitShapes[i] was loaded under name i, so the same index finds the picture.
    ResolveShapeIndices(refs, count);
    return true;
}

// Set by LoadInterfaceShapes when it fails and read by DoInit for its message. It points into the
// constant name table, so it stays valid.
static const char* sMissingSet = "";

// Stops at the first set that cannot be loaded and leaves the earlier ones in place; DoInit then
// ends through InitFail, whose ReleaseAll frees them. The unit pictures are read from gEquipTable,
// so the equipment file must be loaded before this is called.
bool LoadInterfaceShapes() {
    for (int i = 0; i < INTERFACE_SET_COUNT; i++) {
        if (!LoadShapeFromArchive(INTERFACE_SET_NAMES[i], INTERFACE_SETS[i])) {
            DebugPrint("ERROR : Loading Shape %d %s \n", i, INTERFACE_SET_NAMES[i]);
            sMissingSet = INTERFACE_SET_NAMES[i];
            return false;
        }
        if (INTERFACE_SETS[i] == &gMouseShapes)
            CallSeam(gSeams.setCursorShape, 0);
        else if (INTERFACE_SETS[i] == &gExplodeShapes)
            LoadUnitPictures();
        else if (INTERFACE_SETS[i] == &gHexShapes && gHexGridOn)
            DrawHexGrid(false);
    }
    return true;
}

void FreeAllShapes() {
    for (ShapeSet& s : gUnitShapes)
        FreeShapeSet(&s);
    for (ShapeSet* s : INTERFACE_SETS)
        FreeShapeSet(s);
}

// Can run at any stage of start-up: the surfaces are released only if gDisplayOpen says they were
// made. Clearing the flag also makes a later endgame return at once.
void ReleaseAll() {
    FreeAllShapes();
    if (gDisplayOpen) {
        ReleaseDisplaySurfaces();
        gDisplayOpen = 0;
    }
    FreeAllText();
    DeleteGameFont();
    CloseArchive();
}

void InitFail(int code, const char* reason) {
    DebugPrint("ERROR : InitFail \n");
    OutputError(code, __LINE__, "Init");
    char text[300];
    snprintf(text, sizeof text, "%s (start-up failed, code %d)", reason ? reason : "The game cannot start", code);
    // The player is told before anything is released, while the platform layer is still up.
    PlatformFatalMessage(text);
    CallSeam(gSeams.stopSound);
    // Must come before the window is destroyed: WM_DESTROY leads MainWndProc to endgame, which
    // does nothing only because gDisplayOpen is already 0 here.
    ReleaseAll();
    PlatformDestroyWindow();
    PlatformShutdown();
    // The system keeps only the low eight bits of an exit code, so 256 would look like success.
    // Codes outside 1 to 255 become 1.
    exit(code > 0 && code < 256 ? code : 1);
}

// Translates the platform's answer into the ANSWER_ values; a box without a yes/no choice always
// gives ANSWER_OK.
static int GameMessageBox(const char* caption, const char* text, bool yesNo) {
    int answer = PlatformMessageBox(caption, text, yesNo);
    return yesNo ? (answer ? ANSWER_YES : ANSWER_NO) : ANSWER_OK;
}

static void RedrawFromRules(bool now) { RequestRedraw(now); }

bool DoInit() {
    PlatformSetWindowProc(WndProcByMode);
    // The window scale is needed to open the window, so it is fetched alone here. The full
    // LoadSettings has to wait, because it passes values to the sound.
    PlatformOptions options = {StoredWindowScale(), false};
    if (!PlatformInit(&options)) {
        PlatformFatalMessage("The game's window could not be opened.");
        return false;
    }
    gMessageBox = GameMessageBox;
    gHooks.requestRedraw = RedrawFromRules;
    InitGameModes(); // first: the map drawing fills mode 1's draw routine
    InstallMapDrawing();
    InstallRulesView();
    RegisterToolkitModes();
    RegisterMovieModes();
    CallSeam(gSeams.registerScreenModes);
    CallSeam(gSeams.registerEditorModes);
    CallSeam(gSeams.registerNetworkPlay);
    LoadLanguageConfigFile();
    CreateMissingDataFolders();
    RemoveLeftoverTemporaryFiles();

    // At most 50 characters and the terminator are written. The present banner takes 28 characters
    // and two line ends, so a longer one has room for 20 more before it is cut.
    snprintf(gSaveBanner, 51, "%s\n\n", BUILD_BANNER);
    gSaveBanner[50] = 0;
    gSaveBanner[51] = 1;
    time_t now = time(nullptr);
    DebugPrint("%s %s", gSaveBanner, ctime(&now));

    char path[PATH_SIZE];
    // Up to here a failure returns false and GameMain leaves with code 1. From the display
    // surfaces on, failures end the process through InitFail.
    if (!MakeInstallPath("zr2vor.dat", path) || !OpenArchive(path, ARCHIVE_GAME_HANDLES)) {
        DebugPrint("DoInit : unable to init fast file \n");
        PlatformFatalMessage("The data archive zr2vor.dat is missing or damaged.");
        PlatformShutdown();
        return false;
    }
    PlatformShowSystemCursor(false);

    int rc = CreateDisplaySurfaces();
    if (rc != SURFACE_OK)
        InitFail(rc, "The display surfaces could not be made.");
    // Set only once the surfaces exist, so an InitFail from the lines above does not try to
    // release them.
    gDisplayOpen = 1;
    gSeams.afterSurfacesRestored = RebuildAfterSurfacesRestored;

    // A build or set-up without sound leaves startSound empty and goes on; only a sound system
    // that is present and refuses to start is fatal.
    if (gSeams.startSound && !gSeams.startSound()) {
        DebugPrint("ERROR : Could not init audio systems \n");
        InitFail(INIT_FAIL_SOUND, "The sound could not be started.");
    }
    // Has to precede LoadInterfaceShapes, which reaches LoadUnitPictures and its walk over the
    // equipment records.
    if (!MakeInstallPath("zr1-eqp.eqp", path) || !LoadEquipmentFile(path)) {
        char text[LOAD_REPORT_SIZE + 64];
        snprintf(text, sizeof text, "The equipment file cannot be used.\n%s",
                 gLoadRefusal[0] ? gLoadRefusal : "zr1-eqp.eqp: the file is missing or damaged");
        InitFail(INIT_FAIL_EQUIPMENT, text);
    }
    if (!InitDrawTargets() || !InitShapeLibrary(gIs555 != 0, gColourKey))
        InitFail(INIT_FAIL_DRAW_TARGETS, "The drawing targets could not be set up.");
    FillSurface(gChatSurface, nullptr, gColourKey);
    if (!LoadInterfaceShapes()) {
        char text[120];
        snprintf(text, sizeof text, "The picture set %s is missing from the data archive or damaged.", sMissingSet);
        InitFail(INIT_FAIL_INTERFACE, text);
    }
    InitTextSeams();
    InitHotspotDrawSeams();
    if (!CreateGameFont())
        InitFail(INIT_FAIL_FONT, "The game's font could not be loaded.");
    if (gSeams.initMovies && !gSeams.initMovies())
        DebugPrint("ERROR : Quick Init Failed \n");
    // The game starts without a missing text file; the player is told at the start screen.
    if (!InitGlobalText())
        DebugPrint("ERROR : some text files are missing: %s\n", gLoadNotice);

    // The player and unit tables are emptied before the first mode is entered, so the start screen
    // does not meet leftover entries.
    memset(gPlayerTable, 0, sizeof gPlayerTable);
    memset(gUnitTable, 0, sizeof gUnitTable);
    FillSurface(gBackBuffer, nullptr, 0);
    SetGameMode(GAME_MODE_START_SCREEN, false);

    SeedRandomFromClock();
    CallSeam(gSeams.loadHighScores);
    // Comes after startSound, so the stored volumes go to a sound system that has been started.
    LoadSettings();
    gForcedResult = 255;

    // A game joined from a lobby goes straight to the multiplayer set-up and skips the intro.
    // gStayInSession records which way the program was started.
    if (AskSeam(gSeams.connectFromLobby, false)) {
        gStayInSession = 1;
        SetGameMode(GAME_MODE_MULTIPLAYER_SETUP, false);
        gRedrawNeeded = 1;
    } else {
        gStayInSession = 0;
        CallSeam(gSeams.playMovie, "intro.avi");
    }
    // Shown last, when the first mode and the font are in place; it reports the texts that
    // InitGlobalText could not find.
    if (gLoadNotice[0])
        ShowMessage(gLoadNotice);
    return true;
}
