// SaveGame.cpp -- the saved-game file (.sav, campaign .csv, e-mail .eml): writing, staged loading, descriptions
#include "world/SaveGame.h"
#include "platform/Bytes.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include "platform/Memory.h"
#include "world/Campaign.h"
#include "world/Dossier.h"
#include "world/Hooks.h"
#include "world/Leader.h"
#include "world/Mapfile.h"
#include "world/Scenario.h"
#include "world/ScenarioVictory.h"
#include "world/SlotPassword.h"
#include "world/Spotting.h"
#include "world/State.h"
#include "world/TextTables.h"
#include "world/Turn.h"
#include "world/Undo.h"
#include "world/Unit.h"
#include "world/Unitmove.h"
#include "world/Values.h"
#include <cstdio>
#include <cstring>
#include <sodium.h>

// Turns the running game into one byte image and back. WriteSaveGame lays the global tables out
// block by block, and both SaveGame and SaveImageDigest build that image in the shared
// sFileBuffer. Loading has two stages: DecodeSaveImage checks the bytes and fills sStaged, then
// CommitSaveImage moves sStaged over the running globals, so a refusal in the first stage leaves
// the game as it was. Unit and spot map images are not copied when staged but stay pointers into
// the loaded bytes, which must not change before the commit.
char gSaveBanner[SAVE_BANNER_SIZE];
char gSaveDescription[SAVE_DESCRIPTION_SIZE];

// The three text blocks, in file order.
static const int SAVED_TEXT_TABLES[3] = {TEXT_SCENARIO, TEXT_SCENARIO_UNIT_NAMES, TEXT_UNIT_NAMES};
// The writer and the reader ask the same limit, so a text that WriteTextBlock accepts is one that
// ReadTextBlocks takes back: 20 characters for a unit name, 255 for the other two tables.
static size_t TextLimit(int table) {
    return table == TEXT_UNIT_NAMES ? SAVE_MAX_UNIT_NAME_LENGTH : SAVE_MAX_TEXT_LENGTH;
}

constexpr int SAVE_MAX_UNITS = MAX_PLAYERS * UNITS_PER_PLAYER;
// An upper bound, not an exact size: each table is counted as a 2-byte count plus full entries of
// index, length and 255 bytes, although unit names stop at 20. The lone 2 is the unit count.
constexpr size_t SAVE_FILE_CAPACITY = SAVE_OFF_TEXTS + 3 * (2 + TEXT_TABLE_SIZE * (4 + SAVE_MAX_TEXT_LENGTH)) + 2 +
                                      SAVE_MAX_UNITS * UNIT_IMAGE_SIZE + SPOT_MAP_IMAGE_SIZE + SAVE_CAMPAIGN_TAIL_SIZE;
// The offsets in the header are built from plain numbers such as 4 * 56 and 11350. These checks
// tie them to the record sizes, so a changed record stops the build. SaveImageDigest and
// ReadSaveDescription depend on that, as they address bytes by offset.
static_assert(SAVE_OFF_PLAYERS + MAX_PLAYERS * PLAYER_SLOT_SIZE == SAVE_OFF_HEADER);
static_assert(SAVE_OFF_HEADER + SCENARIO_HEADER_SIZE == SAVE_OFF_SCROLL_X);
static_assert(SAVE_OFF_MARKERS + BRIDGE_ENTRIES == SAVE_OFF_LEADERS);
static_assert(SAVE_OFF_LEADERS + MAX_PLAYERS * LEADERS_PER_PLAYER * LEADER_IMAGE_SIZE == SAVE_OFF_DOSSIERS);
static_assert(MAX_PLAYERS * DOSSIER_IMAGE_SIZE == SAVE_DOSSIERS_SIZE);
static_assert(SAVE_PASSWORD_TAIL_SIZE == 4 * PASSWORD_STORE_SIZE);
// One byte more than the largest save file tells an oversized one.
static uint8_t sFileBuffer[SAVE_FILE_CAPACITY + 1];

// ---- writing ------------------------------------------------------------------------------------

static bool WriteTextBlock(ByteWriter& w, int table) {
    // The count stands before the entries in the file, so a first pass counts the held entries and
    // checks their lengths before anything of this table is written. The second pass stores each
    // text with its own index, so a table holding only entries 0 and 7 comes back with the same
    // gaps.
    char** entries = gTextTables[table];
    uint16_t used = 0;
    for (int i = 0; i < TEXT_TABLE_SIZE; i++) {
        if (!entries[i])
            continue;
        if (strlen(entries[i]) > TextLimit(table)) {
            DebugPrint("ERROR : In save game: text %d of table %d is too long\n", i, table);
            return false;
        }
        used++;
    }
    WriteU16(w, used);
    for (int i = 0; i < TEXT_TABLE_SIZE; i++) {
        if (!entries[i])
            continue;
        size_t length = strlen(entries[i]);
        WriteU16(w, uint16_t(i));
        WriteU16(w, uint16_t(length));
        WriteBytes(w, entries[i], length);
    }
    return !w.failed;
}

// Writes in the order that ReadFixedBlocks, ReadTextBlocks, ReadUnits and ReadTail read; a field
// added or moved here must change there too. The campaign argument has to agree with
// gCampaignRunning, because the loader picks the tail by that saved byte and refuses a campaign
// without its tail, or the tail without a campaign. With both flags set the campaign tail wins and
// no passwords are written.
size_t WriteSaveGame(uint8_t* out, size_t capacity, bool campaign, bool email) {
    ByteWriter w = MakeWriter(out, capacity);
    WriteBytes(w, gSaveBanner, SAVE_BANNER_SIZE);
    // Copying through a zeroed array keeps whatever follows the terminator in gSaveDescription out
    // of the file, and the limit of 249 characters leaves the last byte zero.
    char description[SAVE_DESCRIPTION_SIZE] = {};
    memcpy(description, gSaveDescription, strnlen(gSaveDescription, SAVE_DESCRIPTION_SIZE - 1));
    WriteBytes(w, description, sizeof description);
    WriteI16(w, gCurrentPlayer);
    WriteI16(w, gSelectedUnit);
    for (const PlayerSlot& s : gPlayerTable)
        WritePlayerSlot(w, s);
    WriteScenarioHeader(w, gScenarioHeader);
    WriteI16(w, int16_t(gMapScrollX));
    WriteI16(w, int16_t(gMapScrollY));
    WriteU8(w, gViewSide);
    WriteU8(w, gCampaignRunning);
    WriteU16(w, gTurn);
    WriteI32(w, gWeather);
    WriteI32(w, gPendingPrecipitation);
    WriteI16(w, gWeatherDaysLeft);
    for (uint16_t v : gPrestige)
        WriteU16(w, v);
    for (int32_t v : gPrestigePercent)
        WriteI32(w, v);
    WriteBytes(w, gScenarioMarkers, sizeof gScenarioMarkers);
    for (const auto& player : gLeaderTable)
        for (const Leader& l : player)
            WriteLeaderImage(w, l);
    for (const Dossier& d : gDossierTable)
        WriteDossier(w, d);
    WriteU8(w, gCampaignPurchasePhase);
    WriteZeros(w, SAVE_RESERVED_SIZE);
    for (int table : SAVED_TEXT_TABLES)
        if (!WriteTextBlock(w, table))
            return 0;
    // The loader needs the number of units before their images, hence a counting pass of its own.
    // Free slots are left out of both passes; the two conditions must stay the same or the count
    // will not match the images.
    uint16_t used = 0;
    for (const auto& player : gUnitTable)
        for (const Unit& u : player)
            used += u.status != UNIT_FREE;
    WriteU16(w, used);
    for (const auto& player : gUnitTable)
        for (const Unit& u : player) {
            if (u.status == UNIT_FREE)
                continue;
            // The screen object is made afresh by every load: its number means nothing in a file.
            Unit image = u;
            image.mapObject = -1;
            WriteUnitImage(w, image);
        }
    for (const auto& row : gSpotMap)
        for (const SpotCell& c : row)
            WriteSpotCell(w, c);
    if (campaign) {
        WriteCampaignTail(w);
    } else if (email) {
        // Each slot gets a field of fixed width, written as zeros when it has no verifier, because
        // only the position of a field tells whose password it is.
        for (const SidePassword& p : gSidePasswords) {
            char field[PASSWORD_STORE_SIZE] = {};
            if (p.form == PASSWORD_CLEAR)
                return 0; // never written in the clear: HashClearPasswords first
            if (p.form == PASSWORD_VERIFIER)
                memcpy(field, p.text, strnlen(p.text, PASSWORD_STORE_SIZE - 1));
            WriteBytes(w, field, sizeof field);
        }
    }
    return w.failed ? 0 : w.pos;
}

bool SaveGame(const char* path, bool campaign, bool email) {
    // Only an e-mail save carries passwords, so the hashing runs for that kind alone. It must come
    // before WriteSaveGame, which gives up with 0 on a password still in the clear.
    bool hashed = campaign || !email || HashClearPasswords();
    size_t size = hashed ? WriteSaveGame(sFileBuffer, SAVE_FILE_CAPACITY, campaign, email) : 0;
    if (!size) {
        DebugPrint("ERROR : In save game \n");
        return false;
    }
    // The image is complete in memory before any file is created, so a game that cannot be encoded
    // never gets as far as touching the disk.
    GameFile* file = CreateNewFile(path);
    if (!file)
        return false;
    bool written = WriteToFile(file, sFileBuffer, size);
    if (!written)
        AbandonNewFile(file);
    if (!written || !CloseFile(file)) {
        // The previous file is untouched; the person is told the save did not happen.
        DebugPrint("ERROR : In save game \n");
        char text[PATH_SIZE + 32];
        snprintf(text, sizeof text, "unable to write %s \n", path);
        ShowMessageBox("ERROR", text, false);
        return false;
    }
    return true;
}

// Builds the image in sFileBuffer and then blanks parts of it there, so it counts as a save under
// the rule that nothing may save between staging and installing a game. Passwords never enter the
// number, as email is passed as false.
uint64_t SaveImageDigest(bool campaign) {
    size_t size = WriteSaveGame(sFileBuffer, SAVE_FILE_CAPACITY, campaign, false);
    if (!size)
        return 0;
    // What no move changes: the description, where the view stands and which unit is selected.
    memset(sFileBuffer + SAVE_OFF_DESCRIPTION, 0, SAVE_DESCRIPTION_SIZE);
    // Clears bytes 304 and 305 only. The current player, just before them, stays in the digest,
    // because a change of player is a change of the game.
    memset(sFileBuffer + SAVE_OFF_SELECTED_UNIT, 0, SAVE_OFF_PLAYERS - SAVE_OFF_SELECTED_UNIT);
    memset(sFileBuffer + SAVE_OFF_SCROLL_X, 0, SAVE_OFF_VIEW_SIDE - SAVE_OFF_SCROLL_X);
    // This is 64-bit FNV-1a: each byte is XORed in before the multiplication, so the order of the
    // bytes counts as well as their values.
    uint64_t h = 14695981039346656037ull;
    for (size_t i = 0; i < size; i++)
        h = (h ^ sFileBuffer[i]) * 1099511628211ull;
    return h;
}

// ---- reading ------------------------------------------------------------------------------------

// A whole file checked and decoded, waiting to replace the running game.
struct SaveImage {
    char description[SAVE_DESCRIPTION_SIZE];
    int16_t currentPlayer;
    int16_t selectedUnit;
    PlayerSlot players[MAX_PLAYERS];
    ScenarioHeader header;
    int16_t scrollX, scrollY;
    uint8_t viewSide;
    uint8_t campaignRunning;
    uint16_t turn;
    int32_t weather;
    int32_t pendingPrecipitation;
    int16_t weatherDaysLeft;
    uint16_t prestige[MAX_PLAYERS];
    int32_t prestigePercent[MAX_PLAYERS];
    uint8_t markers[BRIDGE_ENTRIES];
    Leader leaders[MAX_PLAYERS][LEADERS_PER_PLAYER];
    Dossier dossiers[MAX_PLAYERS];
    uint8_t purchasePhase;
    char* texts[3][TEXT_TABLE_SIZE]; // owned here until committed
    int textCount;                   // of them not null: with none, no scan of the three tables
    int unitCount;
    const uint8_t* unitImages; // in the bytes LoadGame was given, like spotImage
    const uint8_t* spotImage;  // in the bytes LoadGame was given, read at the commit: it holds nothing to check
    CampaignTail campaign;
    CampaignRecord campaignRecord; // the campaign file the progress names
    SidePassword passwords[MAX_PLAYERS];
    size_t mapSize;
    uint8_t mapFile[MAP_FILE_BUFFER_SIZE];
    MapRecord map;
    // map is the decoded file of mapStamp: a load of a game on that map, unchanged, decodes it no more.
    bool mapKnown;
    FileStamp mapStamp;
};
static SaveImage sStaged;

static void FreeStagedTexts() {
    // Relies on textCount agreeing with the pointers held: zero means all three tables are null
    // and the scan can be skipped. Clearing each pointer and the count makes a second call
    // harmless, as happens when CheckSaveImage follows a refusal.
    if (!sStaged.textCount)
        return;
    for (auto& table : sStaged.texts)
        for (char*& t : table)
            if (t) {
                TrackedFree(t);
                t = nullptr;
            }
    sStaged.textCount = 0;
}

// Why the last image was refused, for the load to tell the player.
static const char* sRefusal = "";

static bool Refuse(int step, const char* why) {
    // The result is false in every case, so a check can end with "return Refuse(...)". The step
    // number goes to the log alone. The reason is kept by pointer for StageGameFile's message, so
    // it must outlive the call, as a literal does. Texts staged so far are freed here, which
    // spares the readers any cleanup.
    DebugPrint("ERROR : In LoadGame at %d (%s)\n", step, why);
    sRefusal = why;
    FreeStagedTexts();
    memset(sStaged.passwords, 0, sizeof sStaged.passwords);
    return false;
}

static bool InRange(int value, int low, int high) { return value >= low && value <= high; }

static bool ReadFixedBlocks(ByteReader& r, SaveImage& s) {
    // Reads in the order WriteSaveGame writes, with no test in between. The failed flag is looked
    // at once afterwards, before the first value is judged, so a short file is reported as short
    // and not as holding a bad value.
    SkipBytes(r, SAVE_BANNER_SIZE);
    ReadBytes(r, s.description, sizeof s.description);
    s.description[SAVE_DESCRIPTION_SIZE - 1] = 0;
    s.currentPlayer = ReadI16(r);
    s.selectedUnit = ReadI16(r);
    for (PlayerSlot& p : s.players)
        ReadPlayerSlot(r, p);
    ReadScenarioHeader(r, s.header);
    s.scrollX = ReadI16(r);
    s.scrollY = ReadI16(r);
    s.viewSide = ReadU8(r);
    s.campaignRunning = ReadU8(r);
    s.turn = ReadU16(r);
    s.weather = ReadI32(r);
    s.pendingPrecipitation = ReadI32(r);
    s.weatherDaysLeft = ReadI16(r);
    for (uint16_t& v : s.prestige)
        v = ReadU16(r);
    for (int32_t& v : s.prestigePercent)
        v = ReadI32(r);
    ReadBytes(r, s.markers, sizeof s.markers);
    for (auto& player : s.leaders)
        for (Leader& l : player)
            ReadLeaderImage(r, l);
    for (Dossier& d : s.dossiers)
        ReadDossier(r, d);
    s.purchasePhase = ReadU8(r);
    SkipBytes(r, SAVE_RESERVED_SIZE);
    if (r.failed)
        return Refuse(2, "the file ends inside the fixed blocks");
    // -1 is allowed for the current player and for the selected unit, and stands for none; the
    // commit tests for it before using either as an index.
    bool sound = InRange(s.currentPlayer, -1, MAX_PLAYERS - 1) && InRange(s.selectedUnit, -1, UNITS_PER_PLAYER - 1) &&
                 InRange(s.weather, WEATHER_FAIR, WEATHER_SNOW) &&
                 InRange(s.pendingPrecipitation, WEATHER_FAIR, WEATHER_SNOW) && s.viewSide <= VIEW_SIDE_NONE &&
                 s.campaignRunning <= 1 && s.purchasePhase <= 1;
    for (const PlayerSlot& p : s.players)
        sound = sound && p.side <= 1 && InRange(p.playing, 0, 1) && p.done <= 1 && p.computer <= 1;
    if (!sound)
        return Refuse(2, "a value out of range");
    // ValidateHeader mends as well as checks: odd values in the staged header are reset in place,
    // and only unit counts out of range make it refuse the file.
    if (!ValidateHeader(s.header))
        return Refuse(2, "the scenario header");
    s.header.descName[HEADER_NAME_SIZE - 1] = 0;
    // The scenario the file carries fixes these: a game is never saved past the turn after its
    // last (when the result is decided), nor with a current player who does not take part.
    if (s.turn > s.header.totalTurns + 1)
        return Refuse(2, "the turn lies past the scenario's last turn");
    if (s.currentPlayer >= 0 && !s.players[s.currentPlayer].playing)
        return Refuse(2, "the current player takes no part in the scenario");
    for (uint16_t v : s.prestige)
        if (v > MAX_PRESTIGE)
            return Refuse(2, "a player's prestige lies past its limit");
    return true;
}

static bool ReadTextBlocks(ByteReader& r, SaveImage& s) {
    for (int b = 0; b < 3; b++) {
        int table = SAVED_TEXT_TABLES[b];
        int count = ReadU16(r);
        if (r.failed || count > TEXT_TABLE_SIZE)
            return Refuse(3, "a text count");
        int last = -1;
        for (int k = 0; k < count; k++) {
            // Indexes must rise strictly: 3, 7 passes and 3, 7, 7 is refused, since a repeated
            // index would overwrite the pointer to the earlier text and leak it. The length is
            // held against the bytes left before memory is asked for.
            int index = ReadU16(r);
            size_t length = ReadU16(r);
            if (r.failed || index >= TEXT_TABLE_SIZE || index <= last || length > TextLimit(table) ||
                length > r.size - r.pos)
                return Refuse(3, "a text entry");
            last = index;
            if (length == 0)
                continue; // an empty text is a free entry: nothing is held for it
            char* text = static_cast<char*>(TrackedCalloc(length + 1, 1, __LINE__, __FILE__));
            if (!text)
                return Refuse(3, "no memory for a text");
            // The pointer is staged and counted before its bytes are read, so a refusal from here
            // on frees it through Refuse.
            s.texts[b][index] = text;
            s.textCount++;
            ReadBytes(r, text, length);
            // Texts are handled as C strings after the load. An inner zero would cut one short,
            // and the next save would store only the part before it.
            if (memchr(text, 0, length))
                return Refuse(3, "a text holds a zero byte");
        }
    }
    return true;
}

// The units are checked here in their bytes and decoded at the commit, straight into their slots.
static bool ReadUnits(ByteReader& r, SaveImage& s, int mapWidth, int mapHeight) {
    s.unitCount = ReadU16(r);
    if (r.failed || s.unitCount > SAVE_MAX_UNITS)
        return Refuse(4, "the unit count");
    s.unitImages = r.data + r.pos;
    SkipBytes(r, size_t(s.unitCount) * UNIT_IMAGE_SIZE);
    if (r.failed)
        return Refuse(4, "the file ends inside the units");
    int perPlayer[MAX_PLAYERS] = {};
    // With gEquipCount at 0, or not below MAX_EQUIP, the capacity of the table becomes the bound.
    uint16_t count = gEquipCount && gEquipCount < MAX_EQUIP ? gEquipCount : uint16_t(MAX_EQUIP);
    for (int k = 0; k < s.unitCount; k++) {
        const uint8_t* image = s.unitImages + size_t(k) * UNIT_IMAGE_SIZE;
        uint8_t player = image[UNIT_OFF_PLAYER], status = image[UNIT_OFF_STATUS];
        // The range test comes first because the player indexes perPlayer, and the short circuit
        // keeps a bad value away from that array. The limit per player is what lets
        // InstallSavedUnits count on finding a slot.
        if (player >= MAX_PLAYERS || ++perPlayer[player] > UNITS_PER_PLAYER)
            return Refuse(4, "a unit's player");
        if (status != UNIT_ON_MAP && status != UNIT_OFF_MAP)
            return Refuse(4, "a unit's status");
        if (PeekU16(image + UNIT_OFF_BASE_EQUIP) >= count || PeekU16(image + UNIT_OFF_CURRENT_EQUIP) >= count ||
            PeekU16(image + UNIT_OFF_TRANSPORT_EQUIP) >= count)
            return Refuse(4, "a unit's equipment");
        // The cast restores the sign, so 0xFFFF is read as -1. Only a unit on the map has to lie
        // inside it; one held off the map may carry any coordinates.
        int col = int16_t(PeekU16(image + UNIT_OFF_COL)), row = int16_t(PeekU16(image + UNIT_OFF_ROW));
        if (status == UNIT_ON_MAP && !(InRange(col, 0, mapWidth - 1) && InRange(row, 0, mapHeight - 1)))
            return Refuse(4, "a unit outside the map");
    }
    return true;
}

static bool ReadTail(ByteReader& r, SaveImage& s, bool email) {
    // The file has no marker for the kind of tail, so the exact number of bytes left decides: none
    // for a plain save, the campaign size for a campaign, 512 or 84 for an e-mail game. A new form
    // would need a size of its own.
    size_t tail = r.size - r.pos;
    memset(s.passwords, 0, sizeof s.passwords);
    if (s.campaignRunning) {
        // An e-mail file carries its passwords, which a campaign file has not: refused, not let in.
        if (email)
            return Refuse(6, "an e-mail game is never a campaign");
        if (tail != SAVE_CAMPAIGN_TAIL_SIZE)
            return Refuse(6, "the campaign tail");
        if (!ReadCampaignTail(r, &s.campaign))
            return Refuse(6, "the campaign block or progress");
        return true;
    }
    if (!email) {
        if (tail != 0)
            return Refuse(6, "bytes after the spot map");
        return true;
    }
    if (tail == SAVE_PASSWORD_TAIL_SIZE) {
        for (SidePassword& p : s.passwords) {
            char field[PASSWORD_STORE_SIZE];
            ReadBytes(r, field, sizeof field);
            size_t length = strnlen(field, sizeof field);
            // A field must contain a terminator and only zeros behind it, so 128 bytes without a
            // zero are refused. An empty field is a slot without a password and keeps the entry
            // zeroed at the top.
            bool padded = length < sizeof field;
            for (size_t i = length; padded && i < sizeof field; i++)
                padded = field[i] == 0;
            if (!padded || (length && !IsOurVerifier(field)))
                return Refuse(6, "a password verifier");
            if (length) {
                p.form = PASSWORD_VERIFIER;
                memcpy(p.text, field, sizeof field);
            }
        }
        return true;
    }
    if (tail == SAVE_OLD_PASSWORD_TAIL_SIZE) {
        for (SidePassword& p : s.passwords) {
            char field[PASSWORD_MAX_LENGTH + 1];
            ReadBytes(r, field, sizeof field);
            if (!memchr(field, 0, sizeof field))
                return Refuse(6, "an older password field");
            // The older form yields passwords in the clear. Marking them PASSWORD_CLEAR is what
            // makes HashClearPasswords necessary before the next e-mail save, as WriteSaveGame
            // will not write that form.
            if (field[0]) {
                p.form = PASSWORD_CLEAR;
                memcpy(p.text, field, sizeof field);
            }
            memset(field, 0, sizeof field);
        }
        return true;
    }
    return Refuse(6, "the password block");
}

static bool DecodeSaveImage(const uint8_t* data, size_t size, bool email, bool withMap) {
    SaveImage& s = sStaged;
    FreeStagedTexts();
    if (!data)
        return Refuse(2, "no file");
    ByteReader r = MakeReader(data, size);
    if (!ReadFixedBlocks(r, s))
        return false;
    char mapName[HEADER_NAME_SIZE + 1];
    if (!CopyHeaderName(s.header.mapName, mapName))
        return Refuse(7, "the map name");
    // Without the map file the bounds of the hex table stand in, so CheckSaveImage is the laxer
    // test: a unit at column 30 of a map 30 wide passes there, while a real load refuses it.
    int width = MAP_COLUMNS, height = MAP_ROWS;
    if (withMap) {
        // The flag is cleared before the read and set only after the decode, so a failure in
        // between cannot leave a half-filled map to be reused by the next load. The width and
        // height found here must be known before ReadUnits runs.
        if (!s.mapKnown || !MapFileMatchesStamp(mapName, true, s.mapStamp)) {
            s.mapKnown = false;
            if (!ReadMapFile(mapName, true, s.mapFile, sizeof s.mapFile, &s.mapSize, nullptr, &s.mapStamp) ||
                !DecodeMapImage(s.mapFile, s.mapSize, &s.map))
                return Refuse(7, "the map file");
            s.mapKnown = true;
        }
        width = s.map.width;
        height = s.map.height;
    }
    if (!ReadTextBlocks(r, s) || !ReadUnits(r, s, width, height))
        return false;
    s.spotImage = r.data + r.pos;
    SkipBytes(r, SPOT_MAP_IMAGE_SIZE);
    if (r.failed)
        return Refuse(5, "the file ends inside the spot map");
    if (!ReadTail(r, s, email))
        return false;
    // The campaign file is read during the check and not at the commit, because a missing or
    // damaged one must refuse the load while the old game still stands.
    if (withMap && s.campaignRunning) {
        static uint8_t image[CAMPAIGN_IMAGE_SIZE + 1];
        size_t camSize = 0;
        const char* name = s.campaign.progress.campaignFile;
        if (!ReadWholeFile(name, FOLDER_SCENARIO, &camSize, image, sizeof image) ||
            !DecodeCampaignRecord(image, camSize, &s.campaignRecord, name))
            return Refuse(7, "the campaign file");
    }
    return true;
}

bool CheckSaveImage(const uint8_t* data, size_t size, bool email) {
    // Works in sStaged as a load does, so it discards any game staged before and must not run
    // between StageGameFile and LoadStagedGame.
    bool sound = DecodeSaveImage(data, size, email, false);
    FreeStagedTexts();
    return sound;
}

// Bridges demolished before the save lose their roads again on the freshly read map.
static void CutDemolishedBridges() {
    // Needs the new map and the loaded markers in place: gMap.picture selects the bridge list, and
    // marker i belongs to bridge i of that list.
    int picture = gMap.picture;
    int count = BridgeCount(picture);
    for (int i = 0; i < count && i < BRIDGE_ENTRIES; i++)
        if (gScenarioMarkers[i])
            CutRoadsAtHex(gBridgeTable.maps[picture][i].col, gBridgeTable.maps[picture][i].row);
}

// The units' images, checked already, decoded into their slots and put on the map.
static void InstallSavedUnits(const uint8_t* images, int count) {
    for (int k = 0; k < count; k++) {
        const uint8_t* image = images + size_t(k) * UNIT_IMAGE_SIZE;
        int player = image[UNIT_OFF_PLAYER];
        int slot = ChooseUnitSlot(player, int16_t(PeekU16(image + UNIT_OFF_UNIT_IX)));
        if (slot < 0)
            continue; // cannot happen: the count per player was checked
        Unit& u = gUnitTable[player][slot];
        ByteReader r = MakeReader(image, UNIT_IMAGE_SIZE);
        ReadUnitImage(r, u);
        u.mapObject = -1;
        bool checked = ValidateUnitImage(u); // always, for the equipment was checked
        uint8_t spotted = u.spotted;
        // A unit that fails here is dropped and the load goes on, since the old game is already
        // gone and there is nothing left to return to.
        if (!checked || !InitCheckedUnit(player, slot, true)) {
            u.status = UNIT_FREE; // a screen object may be lacking
            DebugPrint("ERROR : In LoadGame at 4 (unit %d of player %d lost)\n", slot, player);
            continue;
        }
        // The saved spotted byte stands, whatever placing the unit set.
        u.spotted = spotted;
    }
}

static void CommitSaveImage(bool email) {
    SaveImage& s = sStaged;
    gSelectedUnit = -1; // the grid is built once, at the end, rather than after the old units leave too
    RemoveAllUnits(false);
    ClearMoveMap();
    for (int b = 0; b < 3; b++) {
        char** table = gTextTables[SAVED_TEXT_TABLES[b]];
        // Most entries are empty: eight are compared at once with empty ones, one by one only where any is held.
        static char* const NO_TEXTS[8] = {};
        static_assert(TEXT_TABLE_SIZE % 8 == 0);
        for (int i = 0; i < TEXT_TABLE_SIZE; i += 8) {
            if (memcmp(table + i, NO_TEXTS, sizeof NO_TEXTS) == 0)
                continue;
            for (int k = i; k < i + 8; k++)
                if (table[k]) {
                    TrackedFree(table[k]);
                    table[k] = nullptr;
                }
        }
        // The staged tables are handed over whole only when a text was read into them.
        if (s.textCount) {
            // Ownership of the texts passes to the running tables. Zeroing the staged pointers,
            // and the count after the loop, keeps a later FreeStagedTexts from freeing texts the
            // game now uses.
            memcpy(table, s.texts[b], sizeof s.texts[b]);
            memset(s.texts[b], 0, sizeof s.texts[b]);
        }
    }
    s.textCount = 0;
    memcpy(gSaveDescription, s.description, sizeof gSaveDescription);
    gCurrentPlayer = s.currentPlayer;
    memcpy(gPlayerTable, s.players, sizeof gPlayerTable);
    gScenarioHeader = s.header;
    gMapScrollX = s.scrollX;
    gMapScrollY = s.scrollY;
    gViewSide = s.viewSide;
    gCampaignRunning = s.campaignRunning;
    gTurn = s.turn;
    gWeather = s.weather;
    gPendingPrecipitation = s.pendingPrecipitation;
    gWeatherDaysLeft = s.weatherDaysLeft;
    memcpy(gPrestige, s.prestige, sizeof gPrestige);
    memcpy(gPrestigePercent, s.prestigePercent, sizeof gPrestigePercent);
    memcpy(gScenarioMarkers, s.markers, sizeof gScenarioMarkers);
    memcpy(gLeaderTable, s.leaders, sizeof gLeaderTable);
    memcpy(gDossierTable, s.dossiers, sizeof gDossierTable);
    gCampaignPurchasePhase = s.purchasePhase;

    InstallSavedUnits(s.unitImages, s.unitCount);
    // Read after the units are placed, so whatever placing them wrote to gSpotMap is replaced by
    // the saved sight.
    ByteReader spot = MakeReader(s.spotImage, SPOT_MAP_IMAGE_SIZE);
    ReadSpotMap(spot, gSpotMap);
    if (s.campaignRunning) {
        CommitCampaignTail(s.campaign);
        gCampaign = s.campaignRecord;
    }
    ClearSidePasswords();
    if (email)
        memcpy(gSidePasswords, s.passwords, sizeof gSidePasswords);
    memset(s.passwords, 0, sizeof s.passwords);

    InstallMap(s.map);
    // Has to follow InstallMap, which would otherwise bring the roads back over the cut bridges.
    CutDemolishedBridges();

    int humans = 0, human = -1;
    for (int p = 0; p < MAX_PLAYERS; p++)
        if (gPlayerTable[p].playing && !gPlayerTable[p].computer) {
            humans++;
            human = p;
        }
    // With persons in slots 0 and 2 the count is 2 and gMySlot becomes -1; with one in slot 2
    // alone it becomes 2. With computers only, gMySlot keeps its value.
    if (humans == 1)
        gMySlot = human;
    else if (humans > 1)
        gMySlot = -1;
    // The file holds no fog: it is on whenever a person plays, seen as the current turn opened.
    gFogOfWar = humans > 0;
    SetViewSide(gCurrentPlayer);

    // The arrivals noted for the game left are no news in the loaded one.
    memset(gArrivals, 0, sizeof gArrivals);
    gSelectedUnit = s.selectedUnit;
    // The check saw only that the index is in range, so it may still name a free slot; the
    // selection is then dropped.
    Unit* selected = gCurrentPlayer >= 0 ? GetUnitPtr(gCurrentPlayer, gSelectedUnit) : nullptr;
    if (!selected || selected->status == UNIT_FREE) {
        gSelectedUnit = -1;
        RebuildUnitGrid();
    } else {
        FillMoveMaps(selected, 255, 255);
        SaveUndoState(selected);
    }
    gUndoAllowed = 0; // no move was made in the loaded game yet: what was undoable belonged to the one left
    gGroundCondition = gScenarioHeader.ground;
    gScenarioLoaded = 1;
    gGameResult = 255;
    // These lists and the same-day turn have no block of their own in the file; they are worked
    // out again now that the header, units and map are in place.
    BuildVictoryHexLists();
    BuildAirfieldList();
    ComputeSameDayTurn();
    HookPlayScenarioMusic();
}

bool LoadGame(const uint8_t* data, size_t size, bool email) {
    // The commit follows within the same call, so data has to stay valid only until this returns.
    if (!DecodeSaveImage(data, size, email, true))
        return false;
    CommitSaveImage(email);
    return true;
}

bool StageGameFile(const char* path, bool email) {
    ClearLoadReport();
    size_t size = 0;
    if (!path || !ReadWholeFile(path, FOLDER_PATH, &size, sFileBuffer, sizeof sFileBuffer)) {
        DebugPrint("ERROR : Could not open file %s\n", path ? path : "");
        return RefuseUnreadableFile(path, FOLDER_PATH, SAVE_FILE_CAPACITY);
    }
    if (DecodeSaveImage(sFileBuffer, size, email, true))
        return true;
    // A map or campaign file at fault has named itself already.
    return RefuseFile(path, "the saved game is damaged (%s)", sRefusal);
}

const PlayerSlot* StagedPlayers() { return sStaged.players; }
const SidePassword* StagedPasswords() { return sStaged.passwords; }

// Call this only after StageGameFile returned true, and with the same email value: the flag
// decides whether the staged passwords are copied or the running ones are just cleared.
void LoadStagedGame(bool email) { CommitSaveImage(email); }

void DropStagedGame() {
    FreeStagedTexts();
    // sodium_memzero is used because a plain memset may be removed by the compiler when the memory
    // is not read again. The decoded map stays known, so staging the same game once more is
    // cheaper.
    sodium_memzero(sStaged.passwords, sizeof sStaged.passwords);
}

bool LoadGameFile(const char* path, bool email) {
    if (!StageGameFile(path, email))
        return false;
    CommitSaveImage(email);
    return true;
}

char* ReadSaveDescription(const char* path) {
    GameFile* file = path ? OpenFileForReading(path) : nullptr;
    if (!file)
        return nullptr;
    // Only the first 302 bytes are read, banner and description, so nothing else in the file is
    // checked; a shorter file gives nullptr.
    uint8_t head[SAVE_OFF_CURRENT_PLAYER];
    bool read = ReadFromFile(file, head, sizeof head);
    CloseFile(file);
    if (!read)
        return nullptr;
    // Changes the running game's description as well, and the next save will carry it. This
    // happens only after a full read, so a failed one leaves the old text.
    memcpy(gSaveDescription, head + SAVE_OFF_DESCRIPTION, SAVE_DESCRIPTION_SIZE);
    gSaveDescription[SAVE_DESCRIPTION_SIZE - 1] = 0;
    // The caller owns the copy and must release it with TrackedFree. When memory runs out the
    // result is nullptr although gSaveDescription has already changed.
    char* copy = static_cast<char*>(TrackedCalloc(SAVE_DESCRIPTION_SIZE, 1, __LINE__, __FILE__));
    if (copy)
        memcpy(copy, gSaveDescription, SAVE_DESCRIPTION_SIZE);
    return copy;
}
