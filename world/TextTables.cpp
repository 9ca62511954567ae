// TextTables.cpp -- the text tables, their text files and entry allocation
#include "world/TextTables.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/LoadReport.h"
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
            DebugPrint("ERROR : text table %d holds more than %d entries; the rest is ignored\n", table,
                       TEXT_TABLE_SIZE);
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
    *data = ReadWholeFile(name, kind, size, nullptr, TEXT_FILE_MAX);
    if (*data)
        return true;
    char path[PATH_SIZE], found[PATH_SIZE];
    struct stat st;
    return MakeFolderPath(kind, name, path) && ResolveDataPath(path, found, sizeof found) && stat(found, &st) == 0 &&
           S_ISREG(st.st_mode) && st.st_size == 0;
}

// A byte no writer of text files puts there: a control or unassigned byte other than a tab and
// a line end. It still ends an entry, as every reader of the format must take it, so it shows
// where the entries after it may have moved. The offset, or -1 when there is none.
static long DamagedByteAt(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < size; i++) {
        uint8_t b = data[i];
        bool lineEnd = b == '\n' || (b == '\r' && (i + 1 == size || data[i + 1] == '\n'));
        if (!IsPrintableByte(b) && b != '\t' && !lineEnd)
            return long(i);
    }
    return -1;
}

// Entries of the format that start before offset.
static int EntriesBefore(const uint8_t* data, size_t offset) {
    int count = 0;
    for (size_t pos = 0; pos < offset;) {
        size_t len = RunLength(data + pos, offset - pos);
        count += len > 0;
        pos += len ? len : 1;
    }
    return count;
}

// Loads table from a text file; false with the reason refused under the file's name. A damaged
// byte is noted for the player, since every later entry may then sit one place off.
static bool LoadTableFile(int table, const char* name, uint8_t kind, int* outCount, const char* what) {
    uint8_t* data;
    size_t size;
    if (!ReadTextFile(name, kind, &data, &size))
        return RefuseUnreadableFile(name, kind, TEXT_FILE_MAX);
    bool ok = LoadTextTableFromBytes(table, data, size, outCount);
    long damaged = ok ? DamagedByteAt(data, size) : -1;
    if (damaged >= 0) {
        char shown[PATH_SIZE];
        GetFileNamePart(name, shown);
        NoteLoad("The text file %s is damaged at byte %ld: its texts from text %d on may be out of place.", shown,
                 damaged, EntriesBefore(data, size_t(damaged)));
    }
    TrackedFree(data);
    if (!ok) {
        DebugPrint("ERROR : %s %d %s \n", what, table, name);
        return RefuseFile(name, "there is not enough memory for its texts");
    }
    return true;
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
    static const struct {
        int table;
        const char* stem;
    } files[] = {
        {TEXT_EQUIP_NAMES, "zr1-eqp"}, {TEXT_GUI, "zr1gui"},   {TEXT_LEADER_NAMES, "zr2name"},
        {TEXT_MISC, "zr2misc"},        {TEXT_TIPS, "zr2tips"},
    };
    // Each table loads on its own: one missing file costs only its own texts.
    bool all = true;
    for (const auto& f : files) {
        char name[PATH_SIZE];
        snprintf(name, sizeof name, "%s%s", f.stem, LanguageExtension());
        int count = 0;
        if (!LoadTableFile(f.table, name, FOLDER_INSTALL, &count, "InitGlobalText")) {
            DebugPrint("failure to load %s \n", name);
            NoteLoad("The text file %s is missing or cannot be read: its texts are left blank.", name);
            all = false;
            continue;
        }
        if (f.table == TEXT_EQUIP_NAMES)
            gEquipNameCount = int16_t(count);
        if (f.table == TEXT_TIPS)
            gTipCount = int16_t(count);
    }
    return all;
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
    static const struct {
        int table;
        const char* suffix;
    } files[] = {
        {TEXT_SCENARIO, "_m"},
        {TEXT_SCENARIO_UNIT_NAMES, "_u"},
    };
    for (const auto& f : files) {
        char path[PATH_SIZE];
        bool named = ScenarioTextPath(scenarioPath, f.suffix, LanguageExtension(), path);
        if (!named)
            RefuseFile(scenarioPath, "the name of its text files is too long");
        if (!named || !LoadTableFile(f.table, path, FOLDER_PATH, nullptr, "LoadScenarioText")) {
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
        return RefuseUnreadableFile(path, FOLDER_PATH, TEXT_FILE_MAX);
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
static void EncodeTextLines(char* const* entries, int count, std::string* out) {
    out->clear();
    for (int i = 0; i < count; i++) {
        const char* text = entries[i] && entries[i][0] ? entries[i] : FREE_MARKER;
        size_t len = strnlen(text, TEXT_ENTRY_MAX);
        for (size_t k = 0; k < len; k++)
            *out += IsPrintableByte(uint8_t(text[k])) ? text[k] : ' ';
        *out += "\r\n";
    }
}

static int UsedExtent(int table) {
    int n = TEXT_TABLE_SIZE;
    while (n > 0 && !gTextTables[table][n - 1])
        n--;
    return n;
}

void EncodeEquipText(std::string* out) {
    int count = gEquipNameCount < 0 ? 0 : gEquipNameCount > TEXT_TABLE_SIZE ? TEXT_TABLE_SIZE : gEquipNameCount;
    EncodeTextLines(gTextTables[TEXT_EQUIP_NAMES], count, out);
}

bool EncodeScenarioTexts(const char* path, ScenarioTextImages* out) {
    if (!path || !out)
        return false;
    const char* slash = strrchr(path, '/');
    const char* dot = strrchr(slash ? slash + 1 : path, '.');
    char ext[PATH_SIZE];
    snprintf(ext, sizeof ext, "%s", dot ? dot : LanguageExtension());
    static const struct {
        int table;
        const char* suffix;
    } files[] = {
        {TEXT_SCENARIO, "_m"},
        {TEXT_SCENARIO_UNIT_NAMES, "_u"},
    };
    for (int i = 0; i < 2; i++) {
        if (!ScenarioTextPath(path, files[i].suffix, ext, out->names[i]))
            return false;
        EncodeTextLines(gTextTables[files[i].table], UsedExtent(files[i].table), &out->lines[i]);
        out->files[i] = {out->names[i], out->lines[i].data(), out->lines[i].size()};
    }
    return true;
}

bool SaveScenarioText(char* path) {
    static ScenarioTextImages images;
    if (!EncodeScenarioTexts(path, &images) || !WriteFilesTogether(images.files, 2)) {
        DebugPrint("ERROR : SaveScenarioText %s \n", path ? path : "");
        return false;
    }
    snprintf(path, PATH_SIZE, "%s", images.names[1]);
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
