// TextTables.cpp -- the text tables, their text files and entry allocation
#include "world/TextTables.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

char* gTextTables[TEXT_TABLE_COUNT][TEXT_TABLE_SIZE];
int16_t gEquipNameCount = 0;
int16_t gTipCount = 0;
char* gCampaignTitle = nullptr;
char* gCampaignDescription = nullptr;

static const char FREE_MARKER[] = "FREE";
constexpr size_t FREE_MARKER_SIZE = 7;

static bool ValidTable(int table) { return table >= 0 && table < TEXT_TABLE_COUNT; }

const char* GetText(int table, int index) {
    if (!ValidTable(table) || index < 0 || index >= TEXT_TABLE_SIZE || !gTextTables[table][index])
        return "";
    return gTextTables[table][index];
}

// Every language counts the Windows-1252 letters as printable, so accented names stay in
// one entry; the code page's five unassigned bytes and the controls separate entries.
bool IsPrintableByte(uint8_t b) {
    if (b >= 0x20 && b <= 0x7E)
        return true;
    if (b < 0x80)
        return false;
    return b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D;
}

// Length of the printable run at data, at most TEXT_ENTRY_MAX bytes.
static size_t RunLength(const uint8_t* data, size_t size) {
    size_t n = 0;
    while (n < size && n < size_t(TEXT_ENTRY_MAX) && IsPrintableByte(data[n]))
        n++;
    return n;
}

static char* CopyText(const void* text, size_t len) {
    char* p = static_cast<char*>(TrackedCalloc(len + 1, 1, __LINE__, __FILE__));
    if (p)
        memcpy(p, text, len);
    return p;
}

static void FreeEntries(char** entries) {
    for (int i = 0; i < TEXT_TABLE_SIZE; i++) {
        TrackedFree(entries[i]);
        entries[i] = nullptr;
    }
}

bool LoadTextTableFromBytes(int table, const uint8_t* data, size_t size, int* outCount) {
    if (!ValidTable(table))
        return false;
    char* staging[TEXT_TABLE_SIZE] = {};
    int count = 0;
    size_t pos = 0;
    while (pos < size) {
        size_t len = RunLength(data + pos, size - pos);
        if (len == 0) {
            pos++;
            continue;
        }
        if (count == TEXT_TABLE_SIZE) {
            DebugPrint("ERROR : text table %d holds more than %d entries; the rest is ignored\n", table, TEXT_TABLE_SIZE);
            break;
        }
        staging[count] = CopyText(data + pos, len);
        if (!staging[count]) {
            FreeEntries(staging);
            return false;
        }
        count++;
        pos += len;
    }
    FreeEntries(gTextTables[table]);
    memcpy(gTextTables[table], staging, sizeof staging);
    if (outCount)
        *outCount = count;
    return true;
}

// Reads a text file by folder kind. False when it is missing; an existing empty file gives
// size 0 and no buffer, so an empty table can be saved and read back.
static bool ReadTextFile(const char* name, uint8_t kind, uint8_t** data, size_t* size) {
    *data = ReadWholeFile(name, kind, size, nullptr, 0);
    if (*data)
        return true;
    char path[PATH_SIZE], found[PATH_SIZE];
    struct stat st;
    return MakeFolderPath(kind, name, path) && ResolveDataPath(path, found, sizeof found) &&
           stat(found, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

static bool LoadTableFile(int table, const char* name, uint8_t kind, int* outCount, const char* what) {
    uint8_t* data;
    size_t size;
    if (!ReadTextFile(name, kind, &data, &size))
        return false;
    bool ok = LoadTextTableFromBytes(table, data, size, outCount);
    TrackedFree(data);
    if (!ok)
        DebugPrint("ERROR : %s %d %s \n", what, table, name);
    return ok;
}

const char* LanguageExtension() {
    switch (gLanguageId) {
    case 7: return ".deu";
    case 12: return ".fra";
    default: return ".txt";
    }
}

// out := path with its last component's extension dropped, a "_m" or "_u" at the end of the
// stem dropped, then suffix and ext appended. Only the literal suffixes go, so "map_1.scn" and
// "map_2.scn" keep texts of their own.
static bool ScenarioTextPath(const char* path, const char* suffix, const char* ext, char* out) {
    const char* slash = strrchr(path, '/');
    const char* base = slash ? slash + 1 : path;
    const char* dot = strrchr(base, '.');
    size_t stem = dot ? size_t(dot - path) : strlen(path);
    if (stem >= size_t(base - path) + 2 && path[stem - 2] == '_' && (path[stem - 1] == 'm' || path[stem - 1] == 'u'))
        stem -= 2;
    if (stem + strlen(suffix) + strlen(ext) + 1 > PATH_SIZE)
        return false;
    memcpy(out, path, stem);
    snprintf(out + stem, PATH_SIZE - stem, "%s%s", suffix, ext);
    return true;
}

bool InitGlobalText() {
    FreeAllText();
    static const struct { int table; const char* stem; } files[] = {
        {TEXT_EQUIP_NAMES, "zr1-eqp"}, {TEXT_GUI, "zr1gui"}, {TEXT_LEADER_NAMES, "zr2name"},
        {TEXT_MISC, "zr2misc"}, {TEXT_TIPS, "zr2tips"},
    };
    for (const auto& f : files) {
        char name[PATH_SIZE];
        snprintf(name, sizeof name, "%s%s", f.stem, LanguageExtension());
        int count = 0;
        uint8_t* data;
        size_t size;
        if (!ReadTextFile(name, FOLDER_INSTALL, &data, &size)) {
            DebugPrint("failure to load %s \n", name);
            return false;
        }
        bool ok = LoadTextTableFromBytes(f.table, data, size, &count);
        TrackedFree(data);
        if (!ok) {
            DebugPrint("ERROR : InitGlobalText %d %s \n", f.table, name);
            return false;
        }
        if (f.table == TEXT_EQUIP_NAMES)
            gEquipNameCount = int16_t(count);
        if (f.table == TEXT_TIPS)
            gTipCount = int16_t(count);
    }
    return true;
}

bool LoadEquipText(const char* path) {
    FreeEntries(gTextTables[TEXT_EQUIP_NAMES]);
    int count = 0;
    if (!path || !LoadTableFile(TEXT_EQUIP_NAMES, path, FOLDER_PATH, &count, "LoadEquipText"))
        return false;
    gEquipNameCount = int16_t(count);
    return true;
}

bool LoadScenarioText(const char* scenarioPath) {
    FreeScenarioText();
    if (!scenarioPath)
        return false;
    static const struct { int table; const char* suffix; } files[] = {
        {TEXT_SCENARIO, "_m"}, {TEXT_SCENARIO_UNIT_NAMES, "_u"},
    };
    for (const auto& f : files) {
        char path[PATH_SIZE];
        if (!ScenarioTextPath(scenarioPath, f.suffix, LanguageExtension(), path) ||
            !LoadTableFile(f.table, path, FOLDER_PATH, nullptr, "LoadScenarioText")) {
            DebugPrint("ERROR : LoadScenarioText %d %s \n", f.table, scenarioPath);
            return false;
        }
    }
    return true;
}

bool ReadScenarioTitle(const char* scenarioPath, char* out) {
    char path[PATH_SIZE];
    if (!scenarioPath || !out || !ScenarioTextPath(scenarioPath, "_m", LanguageExtension(), path))
        return false;
    uint8_t* data;
    size_t size;
    if (!ReadTextFile(path, FOLDER_PATH, &data, &size))
        return false;
    for (size_t pos = 0; pos < size; pos++) {
        size_t len = RunLength(data + pos, size - pos);
        if (len) {
            memcpy(out, data + pos, len);
            out[len] = 0;
            break;
        }
    }
    TrackedFree(data);
    return true;
}

bool LoadCampaignText(const char* campaignPath) {
    gCampaignTitle = nullptr;
    gCampaignDescription = nullptr;
    if (!campaignPath)
        return false;
    const char* slash = strrchr(campaignPath, '/');
    const char* dot = strrchr(slash ? slash + 1 : campaignPath, '.');
    size_t stem = dot ? size_t(dot - campaignPath) : strlen(campaignPath);
    char path[PATH_SIZE];
    if (stem + 5 > PATH_SIZE)
        return false;
    snprintf(path, sizeof path, "%.*s%s", int(stem), campaignPath, LanguageExtension());
    uint8_t* data;
    size_t size;
    if (!ReadTextFile(path, FOLDER_PATH, &data, &size))
        return false;
    size_t titleLen = RunLength(data, size);
    bool ok = true;
    if (titleLen && !(gCampaignTitle = CopyText(data, titleLen)))
        ok = false;
    if (ok && titleLen < size && !(gCampaignDescription = CopyText(data + titleLen, size - titleLen)))
        ok = false;
    if (!ok) {
        DebugPrint("ERROR : LoadCampaignText %d %s \n", 0, path);
        TrackedFree(gCampaignTitle);
        gCampaignTitle = nullptr;
    }
    TrackedFree(data);
    return ok;
}

// One line per entry up to count. A hole or an empty entry is written as "FREE", control bytes
// as spaces and long texts cut, so every entry reads back under its own number.
static bool WriteTextLines(const char* path, char* const* entries, int count) {
    std::string out;
    for (int i = 0; i < count; i++) {
        const char* text = entries[i] && entries[i][0] ? entries[i] : FREE_MARKER;
        size_t len = strnlen(text, TEXT_ENTRY_MAX);
        for (size_t k = 0; k < len; k++)
            out += IsPrintableByte(uint8_t(text[k])) ? text[k] : ' ';
        out += "\r\n";
    }
    return WriteWholeFile(path, out.data(), out.size());
}

static int UsedExtent(int table) {
    int n = TEXT_TABLE_SIZE;
    while (n > 0 && !gTextTables[table][n - 1])
        n--;
    return n;
}

bool SaveEquipText(const char* path) {
    if (!path)
        return false;
    int count = gEquipNameCount < 0 ? 0 : gEquipNameCount > TEXT_TABLE_SIZE ? TEXT_TABLE_SIZE : gEquipNameCount;
    return WriteTextLines(path, gTextTables[TEXT_EQUIP_NAMES], count);
}

bool SaveScenarioText(char* path) {
    if (!path)
        return true;
    const char* slash = strrchr(path, '/');
    const char* dot = strrchr(slash ? slash + 1 : path, '.');
    char ext[PATH_SIZE];
    snprintf(ext, sizeof ext, "%s", dot ? dot : LanguageExtension());
    static const struct { int table; const char* suffix; } files[] = {
        {TEXT_SCENARIO, "_m"}, {TEXT_SCENARIO_UNIT_NAMES, "_u"},
    };
    for (const auto& f : files) {
        char name[PATH_SIZE];
        if (!ScenarioTextPath(path, f.suffix, ext, name) ||
            !WriteTextLines(name, gTextTables[f.table], UsedExtent(f.table))) {
            DebugPrint("ERROR : SaveScenarioText %d %s \n", f.table, path);
            continue;
        }
        snprintf(path, PATH_SIZE, "%s", name);
    }
    return true;
}

bool SaveScenarioDescription(const char* path, const char* description) {
    return path && description && WriteWholeFile(path, description, SCENARIO_DESCRIPTION_SIZE);
}

int AllocTextEntry(int table, size_t size) {
    if (!ValidTable(table))
        return -1;
    char** entries = gTextTables[table];
    int chosen = -1;
    for (int i = 0; i < TEXT_TABLE_SIZE; i++) {
        if (entries[i] && strcmp(entries[i], FREE_MARKER) == 0) {
            TrackedFree(entries[i]);
            entries[i] = nullptr;
            chosen = i;
            break;
        }
        if (!entries[i] && chosen < 0)
            chosen = i;
    }
    if (chosen < 0)
        return -1;
    entries[chosen] = static_cast<char*>(TrackedCalloc(size, 1, __LINE__, __FILE__));
    return entries[chosen] ? chosen : -1;
}

void FreeTextEntry(int table, int index) {
    if (!ValidTable(table) || index < 0 || index >= TEXT_TABLE_SIZE || !gTextTables[table][index])
        return;
    TrackedFree(gTextTables[table][index]);
    char* marker = static_cast<char*>(TrackedCalloc(FREE_MARKER_SIZE, 1, __LINE__, __FILE__));
    if (marker)
        memcpy(marker, FREE_MARKER, sizeof FREE_MARKER);
    gTextTables[table][index] = marker;
}

int CountTextEntries(int table) {
    if (!ValidTable(table))
        return 0;
    int n = 0;
    for (int i = 0; i < TEXT_TABLE_SIZE; i++)
        n += gTextTables[table][i] != nullptr;
    return n;
}

void AddDummyUnitName() {
    char*& entry = gTextTables[TEXT_SCENARIO_UNIT_NAMES][0];
    TrackedFree(entry);
    entry = CopyText("dummy", 5);
}

void FreeAllText() {
    for (int t = 0; t < TEXT_TABLE_COUNT; t++)
        FreeEntries(gTextTables[t]);
}

void FreeScenarioText() {
    FreeEntries(gTextTables[TEXT_SCENARIO]);
    FreeEntries(gTextTables[TEXT_SCENARIO_UNIT_NAMES]);
}
