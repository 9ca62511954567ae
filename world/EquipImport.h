// EquipImport.h -- the tab-separated equipment text: tokenizer, column readers and the import command
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int IMPORT_COLUMNS = 44;
constexpr int IMPORT_TOKEN_SIZE = 1500; // a token holds at most 1499 characters; longer ones are cut

extern const char* const gImportNationCodes[21];
extern const char* const gImportClassCodes[22];
extern const char* const gImportColumnNames[IMPORT_COLUMNS];

// The import text: owned when read by ReadImportFile, borrowed when set by SetImportText.
bool ReadImportFile(const char* path); // false (nothing changed) for a missing or empty file
void SetImportText(const uint8_t* data, size_t size);
void FreeImportText();

// The tokenizer, over the import text. A token starts at the first ASCII letter or digit and
// runs to TAB, CR, LF or separator. nullptr when the token is empty.
const char* ReadToken(bool lowercase, char separator);
bool ReadNumberToken(uint32_t* out, char separator); // false when there was no token
bool SkipToNextLine();                               // past the next CR LF, CR or LF
// Whether a token ended at a CR or LF since the last call; clears the mark.
bool TakeEndOfLine();
// The cursor: one past the last token's terminator.
size_t ImportTextPosition();

// Reads the import text into a staging table; the running table is not touched.
// ParseEquipmentLine is true when the line gave a record (a failed line changes nothing).
bool ParseEquipmentLine();
bool ParseEquipmentText(); // true when at least one line gave a record

// Parses an import text and, when at least one line gave a record, replaces gEquipTable (with
// the loader's corrections and transport tables), gEquipCount and the imported names. False
// (table and names unchanged) when no line gave a record, or, with wholeText, when any line
// failed but a first line that holds no equipment index (the column names). gImportRefusal
// then says why: the line, and the column where it failed.
bool ImportEquipmentFromBytes(const uint8_t* data, size_t size, bool wholeText = false);
// The import command: reads the whole text at path and checks every line before anything
// changes; then imports it, reloads the unit pictures and writes the install folder's
// zr1-eqp.eqp and its names. False when nothing was imported (the old file and table stay;
// gImportRefusal names the file and why) or when the write failed (the old file stays, the
// user is told).
bool ImportEquipmentText(const char* path);
// Why the last import refused its text; "" after a success.
extern char gImportRefusal[320];
