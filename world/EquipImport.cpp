// EquipImport.cpp -- the tab-separated equipment text: tokenizer, column readers and the import command
#include "world/EquipImport.h"
#include "world/Equipment.h"
#include "world/Hooks.h"
#include "world/TextTables.h"
#include "platform/Bytes.h"
#include "platform/Diag.h"
#include "platform/Files.h"
#include "platform/Memory.h"
#include <cstdio>
#include <cstring>

// Turns tab-separated equipment text into the running equipment table. A cursor-based tokenizer
// feeds ParseEquipmentLine, which fills one record column by column as the COLUMNS table directs
// and puts it in a staging table only when the whole line holds. CommitStaging then writes the
// staged records as a file image and passes it to the equipment loader, so a text refused while
// parsing leaves the running table alone. The text, cursor, staging table and first fault are
// file-level state, so one import must finish before another starts.
const char* const gImportNationCodes[21] = {
    "any", "us", "ru", "ch", "vi", "nk", "sk", "th", "ge", "uk", "fr",
    "ja",  "si", "id", "au", "mn", "ta", "kr", "kz", "ma", "un",
};
// The position in the list is the value stored as the record's class: "inf" gives 1, "ad" gives 9.
const char* const gImportClassCodes[22] = {
    "none", "inf", "tk",   "rcn", "at",  "aa",  "frt", "tpt",  "aty", "ad",  "zftr",
    "tb",   "ah",  "ztpt", "sub", "sdd", "sbb", "car", "stpt", "sbc", "sca", "scl",
};
// These names serve messages only and are not compared with the text's header line. They must keep
// the order of COLUMNS, since both are indexed by column number.
const char* const gImportColumnNames[IMPORT_COLUMNS] = {
    "equip index",
    "country",
    "icon file name",
    "name",
    "equip type",
    "start date",
    "value",
    "move",
    "spotting range",
    "max ammo",
    "close combat",
    "no close attack",
    "range",
    "soft attack",
    "hard attack",
    "air attack",
    "air mission",
    "helicoptor attack",
    "ground defense",
    "air defense",
    "indirect defense",
    "target type",
    "profile",
    "move mode",
    "medium",
    "transport type",
    "engineer capacity",
    "paratroop flag",
    "light infantry",
    "heli transport",
    "no return fire",
    "CSB",
    "MLRS",
    "def soft attack",
    "def hard attack",
    "def air attack",
    "def heli atttack",
    "no buy",
    "no ai buy",
    "fire sound",
    "move sound",
    "death sound",
    "experience",
    "move icon file name",
};

// How a column is read into the record.
enum ColumnKind : uint8_t {
    COL_INDEX,
    COL_NATION,
    COL_ICON,
    COL_NAME,
    COL_CLASS,
    COL_DATE,
    COL_BYTE,
    COL_FLAG,
    COL_ENGINEER,
    COL_SOUND,
    COL_MOVE_ICON
};

// The member pointers let one case in ReadColumn serve many columns. Which parts are used depends
// on kind; the rest stay null or 0.
struct ImportColumn {
    ColumnKind kind;
    uint8_t EquipRecord::*byteField;
    uint32_t flag; // COL_FLAG
    uint16_t EquipRecord::*soundField;
    uint16_t soundBase;
};

#define BYTE(f)                                                                                                        \
    { COL_BYTE, &EquipRecord::f, 0, nullptr, 0 }
#define FLAG(f)                                                                                                        \
    { COL_FLAG, nullptr, f, nullptr, 0 }
#define SOUND(f, base)                                                                                                 \
    { COL_SOUND, nullptr, 0, &EquipRecord::f, base }
#define KIND(k)                                                                                                        \
    { k, nullptr, 0, nullptr, 0 }
// A row's position is the column's position in the text. The index must stay first, because
// reading it overwrites the whole record, and the name stores the index read before it.
static const ImportColumn COLUMNS[IMPORT_COLUMNS] = {
    KIND(COL_INDEX),
    KIND(COL_NATION),
    KIND(COL_ICON),
    KIND(COL_NAME),
    KIND(COL_CLASS),
    KIND(COL_DATE),
    BYTE(value),
    BYTE(move),
    BYTE(spotting),
    BYTE(maxAmmo),
    BYTE(closeCombat),
    FLAG(EQUIP_NO_CLOSE_ATTACK),
    BYTE(range),
    BYTE(softAttack),
    BYTE(hardAttack),
    BYTE(airAttack),
    BYTE(airMissions),
    BYTE(heliAttack),
    BYTE(groundDefense),
    BYTE(airDefense),
    BYTE(indirectDefense),
    BYTE(targetType),
    BYTE(profile),
    BYTE(moveMode),
    BYTE(medium),
    BYTE(transportType),
    KIND(COL_ENGINEER),
    FLAG(EQUIP_PARATROOP),
    FLAG(EQUIP_LIGHT_INFANTRY),
    FLAG(EQUIP_HELI_TRANSPORT),
    FLAG(EQUIP_NO_RETURN_FIRE),
    FLAG(EQUIP_CSB),
    FLAG(EQUIP_MLRS),
    FLAG(EQUIP_DEF_SOFT),
    FLAG(EQUIP_DEF_HARD),
    FLAG(EQUIP_DEF_AIR),
    FLAG(EQUIP_DEF_HELI),
    FLAG(EQUIP_NO_BUY),
    FLAG(EQUIP_NO_AI_BUY),
    SOUND(fireSound, 2000),
    SOUND(moveSound, 1000),
    SOUND(deathSound, 3000),
    BYTE(experience),
    KIND(COL_MOVE_ICON),
};
#undef BYTE
#undef FLAG
#undef SOUND
#undef KIND

// Engineer capacity bits of the text and the flags they set.
static const uint32_t ENGINEER_FLAGS[5] = {EQUIP_ENGINEER_1, EQUIP_ENGINEER_2, EQUIP_ENGINEER_4, EQUIP_ENGINEER_8,
                                           EQUIP_ENGINEER_16};

// The import text and the tokenizer's state. Positions are indexes: the cursor may pass the end.
static const uint8_t* sText = nullptr;
// Set only for a text loaded by ReadImportFile; one handed to SetImportText belongs to the caller
// and is not freed here.
static uint8_t* sOwnedText = nullptr;
static size_t sCursor = 0, sEnd = 0;
static char sToken[IMPORT_TOKEN_SIZE];
static int sTokenLength = 0;
static bool sEndOfLine = false;

// The table being built; it replaces the running one only when the import succeeds.
static EquipRecord sStaging[MAX_EQUIP];
// Staging owns these names until CommitStaging moves them to the text tables or ClearStaging frees
// them.
static char* sStagedNames[MAX_EQUIP];
// Sets the size of the committed table, which runs from 0 to this index.
static int16_t sHighestIndex = 0;
static int sImportedLines = 0;
// The first line that failed, by where its first token starts; the header may fail at column 0.
static int sParsedLines = 0;
static size_t sBadLineStart = 0;
// -1 means no fault so far; sBadLineStart and sBadLineEndedEarly mean something only once this is
// 0 or more.
static int sBadColumn = -1;
static bool sBadLineEndedEarly = false;

char gImportRefusal[320];

void FreeImportText() {
    TrackedFree(sOwnedText);
    sOwnedText = nullptr;
    sText = nullptr;
    sCursor = sEnd = 0;
}

// The text owned so far is freed first, so data must not be the buffer sOwnedText points to.
void SetImportText(const uint8_t* data, size_t size) {
    FreeImportText();
    sText = data;
    sEnd = data ? size : 0;
}

bool ReadImportFile(const char* path) {
    size_t size = 0;
    uint8_t* data = ReadWholeFile(path, FOLDER_PATH, &size, nullptr, 0);
    if (!data) {
        DebugPrint("ERROR Could not open handle %s \n", path ? path : "(none)");
        return false;
    }
    SetImportText(data, size);
    // Must follow SetImportText, which resets sOwnedText to null.
    sOwnedText = data;
    return true;
}

// Since a token starts only at an ASCII letter or digit, leading signs, quotes and spaces are
// dropped: "-5" is read as 5. Inside a token such bytes are kept.
static bool IsTokenStart(uint8_t b) {
    return (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

// The search for the first byte also runs across line ends, which is why ParseEquipmentLine asks
// LineEndsBeforeToken before each column after the first.
const char* ReadToken(bool lowercase, char separator) {
    while (sCursor < sEnd && !IsTokenStart(sText[sCursor]))
        sCursor++;
    sTokenLength = 0;
    while (sCursor < sEnd) {
        char c = char(sText[sCursor]);
        if (c == '\t' || c == '\r' || c == '\n' || c == separator)
            break;
        if (lowercase && c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        // The rest of an overlong token is read past but not stored, so the cursor still reaches
        // the separator.
        if (sTokenLength < IMPORT_TOKEN_SIZE - 1)
            sToken[sTokenLength++] = c;
        sCursor++;
    }
    sToken[sTokenLength] = 0;
    if (sCursor < sEnd && (sText[sCursor] == '\r' || sText[sCursor] == '\n'))
        sEndOfLine = true;
    // Steps over the separator. At the end of the text this leaves the cursor at sEnd + 1, so
    // tests must compare with < and not with equality. Of a CR LF pair only the CR is taken; the
    // LF is skipped by the next search.
    sCursor++;
    return sTokenLength > 0 ? sToken : nullptr;
}

// Value of the leading decimal digits; 0 when there are none. Wraps rather than overflows.
static uint32_t LeadingNumber(const char* s) {
    uint32_t v = 0;
    for (; *s >= '0' && *s <= '9'; s++)
        v = v * 10 + uint32_t(*s - '0');
    return v;
}

// True means a token was there, not that it was a number: "12x" gives 12 and "abc" gives 0, both
// with true.
bool ReadNumberToken(uint32_t* out, char separator) {
    const char* t = ReadToken(false, separator);
    *out = t ? LeadingNumber(t) : 0;
    return t != nullptr;
}

bool TakeEndOfLine() {
    bool ended = sEndOfLine;
    sEndOfLine = false;
    return ended;
}

size_t ImportTextPosition() { return sCursor; }

bool SkipToNextLine() {
    while (sCursor < sEnd && sText[sCursor] != '\r' && sText[sCursor] != '\n')
        sCursor++;
    if (sCursor >= sEnd)
        return false;
    // CR LF counts as one line end, so both bytes are consumed together.
    if (sText[sCursor++] == '\r' && sCursor < sEnd && sText[sCursor] == '\n')
        sCursor++;
    return true;
}

static int FindCode(const char* const* codes, int count, const char* token) {
    for (int i = 0; i < count; i++)
        if (strcmp(codes[i], token) == 0)
            return i;
    return -1;
}

static void CopyIconName(const char* token, char* field) {
    // The field has one byte more than the longest name, so clearing it first guarantees the
    // terminator even when the name is cut.
    memset(field, 0, ICON_NAME_LEN + 1);
    memcpy(field, token, strnlen(token, ICON_NAME_LEN));
}

// One column into rec; false fails the line. name receives a new text for COL_NAME.
static bool ReadColumn(int column, EquipRecord& rec, int16_t* index, char** name) {
    const ImportColumn& c = COLUMNS[column];
    uint32_t v = 0;
    const char* t;
    switch (c.kind) {
    case COL_INDEX:
        if (!ReadNumberToken(&v, '\t') || v < 1 || v > 999)
            return false;
        *index = int16_t(v);
        // Starts from what is already staged, so a second line with the same index builds on the
        // first one's record.
        rec = sStaging[v];
        return true;
    case COL_NATION: {
        if (!(t = ReadToken(true, '\t')))
            return false;
        int n = FindCode(gImportNationCodes, 21, t);
        if (n < 0) {
            DebugPrint("country = <%s> ", t);
            return false;
        }
        rec.nation = uint8_t(n);
        return true;
    }
    case COL_ICON:
    case COL_MOVE_ICON:
        if (!(t = ReadToken(true, '\t')))
            return false;
        CopyIconName(t, c.kind == COL_ICON ? rec.iconName : rec.moveIconName);
        return true;
    case COL_NAME: {
        if (!(t = ReadToken(false, '\t')))
            return false;
        // Longer names are cut to TEXT_ENTRY_MAX; the zeroed extra byte allocated below is the
        // terminator. If a later column fails, ParseEquipmentLine frees the copy.
        size_t len = strnlen(t, TEXT_ENTRY_MAX);
        *name = static_cast<char*>(TrackedCalloc(len + 1, 1, __LINE__, __FILE__));
        if (!*name) {
            rec.equipIndex = 0;
            return false;
        }
        memcpy(*name, t, len);
        rec.equipIndex = uint16_t(*index);
        return true;
    }
    case COL_CLASS: {
        if (!(t = ReadToken(true, '\t')))
            return false;
        int n = FindCode(gImportClassCodes, 22, t);
        if (n < 0)
            return false;
        rec.equipClass = uint8_t(n);
        return true;
    }
    case COL_DATE: {
        if (!(t = ReadToken(false, '\t')))
            return false;
        // "3/85" gives month 3 and year 85; without a slash the year is 0.
        const char* slash = strchr(t, '/');
        rec.startMonth = uint8_t(LeadingNumber(t));
        rec.startYear = slash ? uint8_t(LeadingNumber(slash + 1)) : 0;
        return true;
    }
    case COL_BYTE:
        if (!ReadNumberToken(&v, '\t'))
            return false;
        // Only the low 8 bits are kept, so 300 is stored as 44.
        rec.*c.byteField = uint8_t(v);
        return true;
    case COL_FLAG:
        if (!ReadNumberToken(&v, '\t'))
            return false;
        // 0 clears the flag and any other number sets it; the record's other flags are untouched.
        rec.equipFlags = v ? rec.equipFlags | c.flag : rec.equipFlags & ~c.flag;
        return true;
    case COL_ENGINEER:
        if (!ReadNumberToken(&v, '\t'))
            return false;
        // The number is a bit mask: 5 is 1 + 4 and sets EQUIP_ENGINEER_1 and EQUIP_ENGINEER_4.
        for (int bit = 0; bit < 5; bit++)
            if (v & (1u << bit))
                rec.equipFlags |= ENGINEER_FLAGS[bit];
        return true;
    case COL_SOUND:
        if (!ReadNumberToken(&v, '\t'))
            return false;
        // Accepts a full sound number or one already relative to the base: with base 2000, both
        // 2005 and 5 are stored as 5.
        rec.*c.soundField = uint16_t((v > 255 ? v - c.soundBase : v) & 0xFF);
        return true;
    }
    return false;
}

// True when only skippable bytes and then a line end come before the next token: the line
// ended early. The cursor then stands at that line end, so the next line is read whole.
static bool LineEndsBeforeToken() {
    size_t p = sCursor;
    while (p < sEnd && !IsTokenStart(sText[p])) {
        if (sText[p] == '\r' || sText[p] == '\n') {
            sCursor = p;
            return true;
        }
        p++;
    }
    // The end of the text counts as an early line end too; the cursor is left where it was in that
    // case.
    return p >= sEnd;
}

// The record is built in a local copy and staged only after all columns are read, so a failed line
// leaves staging as it was. The cursor moves on either way, which lets ParseEquipmentText carry on
// with the next line.
bool ParseEquipmentLine() {
    sEndOfLine = false;
    // Remembers where the line's first token begins, past blank lines, so that a fault is reported
    // with the right line number.
    size_t start = sCursor;
    while (start < sEnd && !IsTokenStart(sText[start]))
        start++;
    bool header = sParsedLines++ == 0;
    EquipRecord rec = {};
    char* name = nullptr;
    int16_t index = 0;
    int column = 0;
    bool ok = true;
    for (; column < IMPORT_COLUMNS; column++) {
        // Every column must start and, but for the last, end inside the line: a short line
        // would otherwise take its missing cells from the next one.
        if (column > 0 && LineEndsBeforeToken()) {
            sEndOfLine = true;
            ok = false;
            break;
        }
        // A line end reached before the last column means cells are missing, even if this column's
        // own value was good.
        if (!ReadColumn(column, rec, &index, &name) || (sEndOfLine && column < IMPORT_COLUMNS - 1)) {
            ok = false;
            break;
        }
        if (column == 2)
            rec.equipFlags |= EQUIP_DEFINED;
    }
    if (ok) {
        sStaging[index] = rec;
        // A repeated index replaces the earlier name, so the old one is freed first.
        TrackedFree(sStagedNames[index]);
        sStagedNames[index] = name;
        if (index > sHighestIndex)
            sHighestIndex = index;
        sImportedLines++;
    } else {
        TrackedFree(name);
        // The column names of a first line and the line end after the last line are no fault
        // of the text: skipped without a word.
        bool fault = start < sEnd && !(header && column == 0);
        // Only the first fault is kept for the refusal text; later ones just go to the debug
        // output.
        if (sBadColumn < 0 && fault) {
            sBadLineStart = start;
            sBadColumn = column;
            sBadLineEndedEarly = sEndOfLine;
        }
        if (sEndOfLine)
            DebugPrint("hit EOLN while processing %s of %d equipIx\n", gImportColumnNames[column], index);
        else if (fault)
            DebugPrint("error with %s with %d \n", gImportColumnNames[column], index);
    }
    // When the line end was already met, skipping again would lose the following line. Otherwise
    // this drops the rest of a failed line, or extra cells after the last column.
    if (!sEndOfLine)
        SkipToNextLine();
    return ok;
}

static void ClearStaging() {
    memset(sStaging, 0, sizeof sStaging);
    // After a commit the names moved out are null here, so only those still owned by staging are
    // freed.
    for (char*& n : sStagedNames) {
        TrackedFree(n);
        n = nullptr;
    }
    sHighestIndex = 0;
    sImportedLines = 0;
    sParsedLines = 0;
    sBadColumn = -1;
}

// 1-based number of the line that holds the byte at position; CR LF, CR and LF each end a line.
static int LineNumberAt(size_t position) {
    int line = 1;
    for (size_t i = 0; i < position && i < sEnd; i++)
        if (sText[i] == '\n' || (sText[i] == '\r' && (i + 1 >= sEnd || sText[i + 1] != '\n')))
            line++;
    return line;
}

// Failed lines don't stop the loop, and one good line is enough for true. The caller must look at
// sBadColumn to learn whether some line failed.
bool ParseEquipmentText() {
    ClearStaging();
    while (sCursor < sEnd)
        ParseEquipmentLine();
    return sImportedLines > 0;
}

// The staged table as an equipment file image, loaded through the file loader so the running
// table gets the same corrections and transport tables as at start-up.
static uint8_t sImage[EQUIP_FILE_MAX_SIZE];

static bool CommitStaging() {
    // Entry 0 is included, so a highest index of 40 writes 41 records; indexes the text didn't
    // mention go out as zeros.
    int count = sHighestIndex + 1;
    ByteWriter w = MakeWriter(sImage, sizeof sImage);
    WriteU16(w, uint16_t(count));
    for (int i = 0; i < count; i++)
        WriteEquipImage(w, sStaging[i]);
    // Names are moved only after the loader accepts the image, so a refusal leaves the name table
    // alone.
    if (w.failed || !LoadEquipmentFromBytes(sImage, w.pos))
        return false;
    for (int i = 0; i < count; i++)
        if (sStagedNames[i]) {
            // Ownership passes to the text table, and clearing the staged pointer keeps
            // ClearStaging from freeing the name. Entries without a staged name keep their old
            // text.
            TrackedFree(gTextTables[TEXT_EQUIP_NAMES][i]);
            gTextTables[TEXT_EQUIP_NAMES][i] = sStagedNames[i];
            sStagedNames[i] = nullptr;
        }
    gEquipNameCount = int16_t(count);
    return true;
}

// With wholeText a single faulty line refuses the whole import; without it faulty lines are left
// out and the good ones are committed. The caller keeps ownership of data.
bool ImportEquipmentFromBytes(const uint8_t* data, size_t size, bool wholeText) {
    SetImportText(data, size);
    gImportRefusal[0] = 0;
    bool ok = ParseEquipmentText();
    if (wholeText && sBadColumn >= 0) {
        const char* why =
            sBadLineEndedEarly ? "line %d ends before column \"%s\"" : "line %d: column \"%s\" holds no valid value";
        snprintf(gImportRefusal, sizeof gImportRefusal, why, LineNumberAt(sBadLineStart),
                 gImportColumnNames[sBadColumn]);
        ok = false;
    } else if (!ok) {
        snprintf(gImportRefusal, sizeof gImportRefusal, "no line holds equipment");
    } else if (!CommitStaging()) {
        snprintf(gImportRefusal, sizeof gImportRefusal, "the records are not a valid equipment table");
        ok = false;
    }
    if (!ok)
        DebugPrint("ERROR : the equipment text was refused (%s); the table is unchanged\n", gImportRefusal);
    ClearStaging();
    // Drops the pointer to the caller's buffer, which may be freed as soon as this returns.
    SetImportText(nullptr, 0);
    return ok;
}

bool ImportEquipmentText(const char* path) {
    char target[PATH_SIZE];
    gImportRefusal[0] = 0;
    // The save path is worked out first, so a failure here stops the import before anything is
    // read or replaced.
    bool ok = MakeInstallPath("zr1-eqp.eqp", target);
    if (ok && !ReadImportFile(path)) {
        snprintf(gImportRefusal, sizeof gImportRefusal, "%.160s could not be read, or is empty; nothing was imported",
                 path ? path : "(none)");
        ok = false;
    }
    if (ok) {
        // ImportEquipmentFromBytes calls SetImportText, which frees sOwnedText. Without taking the
        // buffer over here, the text would be freed just before it is parsed.
        const uint8_t* data = sOwnedText;
        size_t size = sEnd;
        sOwnedText = nullptr; // taken over for the parse, freed below
        ok = ImportEquipmentFromBytes(data, size, true);
        TrackedFree(const_cast<uint8_t*>(data));
        if (!ok) {
            // The reason is copied first because snprintf must not read from the buffer it is
            // writing to.
            char why[sizeof gImportRefusal];
            snprintf(why, sizeof why, "%s", gImportRefusal);
            snprintf(gImportRefusal, sizeof gImportRefusal, "%.160s: %.120s; nothing was imported", path, why);
        }
    }
    if (ok) {
        HookLoadUnitPictures();
        // The running table has already been replaced here. A failed save returns false and
        // reports through the message box, leaving gImportRefusal empty.
        if (!SaveEquipmentFile(gEquipCount, target)) {
            char text[PATH_SIZE + 32];
            snprintf(text, sizeof text, "unable to create %s", target);
            ShowMessageBox("ERROR", text, false);
            ok = false;
        }
    }
    HookRedrawMapObjects(false, true);
    HookRequestRedraw(true);
    return ok;
}
