// Equipment.cpp -- equipment table, its vocabularies and the equipment file
#include "world/Equipment.h"
#include "world/Leader.h"
#include "world/TextTables.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
#include <cstdio>
#include <cstring>

// Holds the live equipment table and moves it between memory and its file. A load runs from the
// file into sFileBuffer, then record by record into sStaging, and reaches gEquipTable only after
// the last record has passed its checks, so a refused image leaves the live data as it was. A save
// goes the other way through the same sFileBuffer and writes the names beside the records. Both
// buffers are static and shared, so one load or save must finish before the next begins. The list
// builders at the end fill rows for the unit dialogs.
EquipRecord gEquipTable[MAX_EQUIP];
uint16_t gEquipCount = 0;
int16_t gAirTransportByNation[NATION_COUNT];
int16_t gSeaTransportByNation[NATION_COUNT];

// The position is the class byte, so the order must follow the CLASS_ values: CLASS_TRUCK is 7 and
// entry 7 is "Truck".
const char* const gClassNames[CLASS_COUNT] = {
    "All",        "Infantry",    "Tank",      "Recon",          "Antitank",   "Flak",          "Fort",   "Truck",
    "Artillery",  "Air Defense", "Fighter",   "Tac Bomber",     "Helicopter", "Airtrans",      "U-Boat", "Destroyer",
    "Battleship", "Carrier",     "Sea Trans", "Battle Cruiser", "Cruiser",    "Light Cruiser",
};
const char* const gNationNames[NATION_COUNT] = {
    "All",       "United States", "Russia",         "China",   "Vietnam",    "North Korea", "South Korea",
    "Thailand",  "Germany",       "United Kingdom", "France",  "Japan",      "Singapore",   "Indonesia",
    "Australia", "Mongolia",      "Taiwan",         "Ukraine", "Kazakhstan", "Malaysia",    "United Nations",
};
const char* const gTargetTypeNames[4] = {"Soft", "Hard", "Air", "Sea"};
const char* const gTransportTypeNames[4] = {"No Trans", "Naval", "Air Mobile", "Airborne"};
const char* const gMediumNames[2] = {"Surface", "Air"};
// BadEquipField accepts move mode 11, which has no entry here; test a record's mode against
// MOVE_MODE_NAMED before indexing.
const char* const gMoveModeNames[MOVE_MODE_NAMED] = {
    "Track",      "Half Track",    "Wheeled",     "Leg",        "Gun",       "Air",
    "Deep Naval", "Coastal Naval", "All Terrain", "Amphibious", "Submerged",
};
const char* const gAttachmentNames[ATTACH_COUNT] = {
    "None", "Cav", "Combat Eng.", "Air Defense", "Bridge Eng.", "Attack Heli", "Antitank", "CSU", "FIST", "MUNITION",
};

// Goes field by field because the image is packed and the struct need not be: equipFlags sits at
// image offset 26, where a compiler normally pads a uint32_t to 28. The order of the reads is the
// file format. It reports nothing itself; the caller must have made sure that 74 bytes are left.
void ReadEquipImage(ByteReader& r, EquipRecord& e) {
    e.equipIndex = ReadU16(r);
    e.equipClass = ReadU8(r);
    e.softAttack = ReadU8(r);
    e.hardAttack = ReadU8(r);
    e.airAttack = ReadU8(r);
    e.heliAttack = ReadU8(r);
    e.groundDefense = ReadU8(r);
    e.airDefense = ReadU8(r);
    e.indirectDefense = ReadU8(r);
    e.targetType = ReadU8(r);
    e.closeCombat = ReadU8(r);
    e.range = ReadU8(r);
    e.spotting = ReadU8(r);
    e.profile = ReadU8(r);
    e.medium = ReadU8(r);
    e.moveMode = ReadU8(r);
    e.move = ReadU8(r);
    e.maxAmmo = ReadU8(r);
    e.value = ReadU8(r);
    e.picture = ReadU16(r);
    e.startMonth = ReadU8(r);
    e.startYear = ReadU8(r);
    e.transportType = ReadU8(r);
    e.nation = ReadU8(r);
    e.equipFlags = ReadU32(r);
    ReadBytes(r, e.reserved1, sizeof e.reserved1);
    ReadBytes(r, e.iconName, sizeof e.iconName);
    e.fireSound = ReadU16(r);
    e.moveSound = ReadU16(r);
    e.deathSound = ReadU16(r);
    e.reserved2 = ReadU16(r);
    e.experience = ReadU8(r);
    e.airMissions = ReadU8(r);
    ReadBytes(r, e.moveIconName, sizeof e.moveIconName);
    e.movePicture = ReadU16(r);
    ReadBytes(r, e.reserved3, sizeof e.reserved3);
}

// Must mirror ReadEquipImage line for line, or saved files stop loading. Reserved bytes and
// picture numbers are written as they stand in memory.
void WriteEquipImage(ByteWriter& w, const EquipRecord& e) {
    WriteU16(w, e.equipIndex);
    WriteU8(w, e.equipClass);
    WriteU8(w, e.softAttack);
    WriteU8(w, e.hardAttack);
    WriteU8(w, e.airAttack);
    WriteU8(w, e.heliAttack);
    WriteU8(w, e.groundDefense);
    WriteU8(w, e.airDefense);
    WriteU8(w, e.indirectDefense);
    WriteU8(w, e.targetType);
    WriteU8(w, e.closeCombat);
    WriteU8(w, e.range);
    WriteU8(w, e.spotting);
    WriteU8(w, e.profile);
    WriteU8(w, e.medium);
    WriteU8(w, e.moveMode);
    WriteU8(w, e.move);
    WriteU8(w, e.maxAmmo);
    WriteU8(w, e.value);
    WriteU16(w, e.picture);
    WriteU8(w, e.startMonth);
    WriteU8(w, e.startYear);
    WriteU8(w, e.transportType);
    WriteU8(w, e.nation);
    WriteU32(w, e.equipFlags);
    WriteBytes(w, e.reserved1, sizeof e.reserved1);
    WriteBytes(w, e.iconName, sizeof e.iconName);
    WriteU16(w, e.fireSound);
    WriteU16(w, e.moveSound);
    WriteU16(w, e.deathSound);
    WriteU16(w, e.reserved2);
    WriteU8(w, e.experience);
    WriteU8(w, e.airMissions);
    WriteBytes(w, e.moveIconName, sizeof e.moveIconName);
    WriteU16(w, e.movePicture);
    WriteBytes(w, e.reserved3, sizeof e.reserved3);
}

// The field is 11 bytes and may lack a NUL, so the scan stops at 10. With all 11 bytes filled, out
// gets the first 10 and a NUL at out[10].
static void CopyName(const char* field, char* out) {
    size_t n = strnlen(field, ICON_NAME_LEN);
    memcpy(out, field, n);
    out[n] = 0;
}

void GetIconName(const EquipRecord& e, char* out) { CopyName(e.iconName, out); }
void GetMoveIconName(const EquipRecord& e, char* out) { CopyName(e.moveIconName, out); }

// The staging copy that a load fills before it replaces the live table.
static EquipRecord sStaging[MAX_EQUIP];

// A field outside what its vocabulary names (the table indexes by most of them); nullptr when
// all are in range. A record that is not defined may be all zero.
static const char* BadEquipField(const EquipRecord& e, int index, unsigned* value) {
    bool defined = e.equipFlags & EQUIP_DEFINED;
    // Both bounds are inclusive. For a defined record at position 7 the index must be exactly 7;
    // an undefined one may hold 0 to 7, and class 0 as well, which lets an all-zero record
    // through.
    struct Check {
        const char* name;
        unsigned value, low, high;
    } checks[] = {
        {"index", e.equipIndex, defined ? unsigned(index) : 0, unsigned(index)},
        {"class", e.equipClass, defined ? unsigned(CLASS_INFANTRY) : 0u, CLASS_LIGHT_CRUISER},
        {"target type", e.targetType, TARGET_SOFT, TARGET_HELI},
        {"medium", e.medium, MEDIUM_SURFACE, MEDIUM_AIR},
        {"move mode", e.moveMode, MOVE_MODE_TRACK, MOVE_MODE_COUNT - 1},
        {"transport type", e.transportType, TRANSPORT_NONE, TRANSPORT_AIRBORNE},
        {"nation", e.nation, 0, NATION_COUNT - 1},
    };
    // The first failing row is the one reported, so the row order decides which field the message
    // names.
    for (const Check& c : checks)
        if (c.value < c.low || c.value > c.high) {
            *value = c.value;
            return c.name;
        }
    return nullptr;
}

bool LoadEquipmentFromBytes(const uint8_t* data, size_t size, const char* file) {
    ByteReader r = MakeReader(data, size);
    uint16_t count = ReadU16(r);
    // Past this point size is at least 2, so the size - 2 in the message below cannot wrap. With a
    // count of 3 and 200 bytes, that message names record 198 / 74 = 2, the last of the three.
    if (r.failed)
        return RefuseFile(file, "the file holds %zu bytes, too few for its record count", size);
    // Must come before the loop, which indexes sStaging up to count.
    if (count > MAX_EQUIP)
        return RefuseFile(file, "the file counts %u records; the table holds at most %d", unsigned(count), MAX_EQUIP);
    // Bytes after the records are read by nothing.
    if (size < 2 + size_t(count) * EQUIP_IMAGE_SIZE)
        return RefuseFile(file, "the file ends inside record %zu of the %u it counts", (size - 2) / EQUIP_IMAGE_SIZE,
                          unsigned(count));
    // Clears what an earlier load left. The whole array is copied at the end, so entries from
    // count upwards become zero and therefore undefined.
    memset(sStaging, 0, sizeof sStaging);
    int16_t air[NATION_COUNT], sea[NATION_COUNT];
    // Work on copies, since a later record may still be refused. They start from the live entries,
    // so a nation without a transport of one kind in this image keeps the index it had.
    memcpy(air, gAirTransportByNation, sizeof air);
    memcpy(sea, gSeaTransportByNation, sizeof sea);
    for (int i = 0; i < count; i++) {
        EquipRecord& e = sStaging[i];
        ReadEquipImage(r, e);
        e.iconName[ICON_NAME_LEN] = 0;
        if (e.range == 0)
            e.range = 1;
        unsigned value = 0;
        // Has to precede the transport step, which uses e.nation as an array index.
        if (const char* field = BadEquipField(e, i, &value))
            return RefuseFile(file, "record %d has %s %u, outside its range", i, field, value);
        // Records come in rising order and overwrite one another, so the highest index of each
        // nation stays.
        if (e.equipClass == CLASS_AIRTRANS || e.equipClass == CLASS_SEA_TRANS)
            (e.equipClass == CLASS_SEA_TRANS ? sea : air)[e.nation] = int16_t(i);
    }
    // The commit: nothing from here on can fail, so table, transports and count change together.
    memcpy(gEquipTable, sStaging, sizeof gEquipTable);
    memcpy(gAirTransportByNation, air, sizeof air);
    memcpy(gSeaTransportByNation, sea, sizeof sea);
    gEquipCount = count;
    return true;
}

// out := path with the extension of its last component replaced by ext.
static bool NamesPath(const char* path, char* out) {
    // Searching from the last slash keeps a dot in a folder name from counting as the extension:
    // "a.b/units" becomes "a.b/units.txt", and "data/x.eqp" becomes "data/x.txt".
    const char* slash = strrchr(path, '/');
    const char* dot = strrchr(slash ? slash : path, '.');
    size_t stem = dot ? size_t(dot - path) : strlen(path);
    // The 5 is ".txt" with its NUL, which the second memcpy also copies; out must hold PATH_SIZE.
    if (stem + 5 > PATH_SIZE)
        return false;
    memcpy(out, path, stem);
    memcpy(out + stem, ".txt", 5);
    return true;
}

static uint8_t sFileBuffer[EQUIP_FILE_MAX_SIZE];

bool LoadEquipmentFile(const char* path) {
    ClearLoadReport();
    GameFile* f = path ? OpenFileForReading(path) : nullptr;
    if (!f)
        return RefuseUnreadableFile(path, FOLDER_PATH, 0);
    // Only the records are read: what follows them is nobody's.
    long long length = GetFileLength(f);
    // A longer file is cut to the buffer, which loses nothing needed: 2 + 74 * 1000 bytes hold the
    // largest count allowed. A negative length gives size 0 and is refused through read below.
    size_t size = length < 0 ? 0 : length > (long long)sizeof sFileBuffer ? sizeof sFileBuffer : size_t(length);
    bool read = length >= 0 && ReadFromFile(f, sFileBuffer, size);
    // Closed before the result is tested, so both outcomes release the file.
    CloseFile(f);
    if (!read)
        return RefuseFile(path, "the file cannot be read");
    if (!LoadEquipmentFromBytes(sFileBuffer, size, path)) {
        DebugPrint("ERROR : Could not load equipment file %s\n", path);
        return false;
    }
    char names[PATH_SIZE];
    // The new table is already live here, so a names path that is too long or a failed names load
    // is only logged.
    if (!NamesPath(path, names) || !LoadEquipText(names))
        DebugPrint("ERROR : the names of equipment file %s are missing \n", path);
    return true;
}

bool SaveEquipmentFile(int count, const char* path) {
    char names[PATH_SIZE];
    // Checked before anything is written; count is the caller's and need not equal gEquipCount.
    if (!path || count < 0 || count > MAX_EQUIP || !NamesPath(path, names))
        return false;
    ByteWriter w = MakeWriter(sFileBuffer, sizeof sFileBuffer);
    WriteU16(w, uint16_t(count));
    for (int i = 0; i < count; i++)
        WriteEquipImage(w, gEquipTable[i]);
    if (w.failed)
        return false;
    // The records and their names are one table: both change or neither.
    std::string lines;
    // files only points into lines and sFileBuffer, so both must stay unchanged until the write
    // returns.
    EncodeEquipText(&lines);
    FileImage files[2] = {{path, sFileBuffer, w.pos}, {names, lines.data(), lines.size()}};
    return WriteFilesTogether(files, 2);
}

// Row 0 is "None", power p is at row p - LEADER_POWER_FIRST + 1, and the random choice comes last.
// A short capacity drops rows from the end. out receives pointers, not copies of the texts.
int BuildLeaderPowerList(const char** out, int capacity) {
    int n = 0;
    if (n < capacity)
        out[n++] = "None";
    for (int power = LEADER_POWER_FIRST; power <= LEADER_POWER_LAST && n < capacity; power++)
        out[n++] = GetText(TEXT_GUI, GUI_LEADER_POWER_BASE + power);
    if (n < capacity)
        out[n++] = GetText(TEXT_MISC, MISC_RANDOM_LEADER_POWER);
    return n;
}

int BuildEquipmentList(int nation, int equipClass, int16_t* out, int capacity) {
    int n = 0;
    // Starts at 1, so record 0 is never listed, and stops quietly when out is full.
    for (int i = 1; i < gEquipCount && i < MAX_EQUIP && n < capacity; i++) {
        const EquipRecord& e = gEquipTable[i];
        if (!(e.equipFlags & EQUIP_DEFINED))
            continue;
        // Only a negative value lifts a filter. 0 is compared like other values, although entry 0
        // of the name tables reads "All".
        if (nation >= 0 && e.nation != nation)
            continue;
        if (equipClass >= 0 && e.equipClass != equipClass)
            continue;
        // The cast cannot lose anything, as i stays below MAX_EQUIP (1000).
        out[n++] = int16_t(i);
    }
    return n;
}
