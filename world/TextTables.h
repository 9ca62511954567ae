// TextTables.h -- the text tables, their text files and entry allocation
#pragma once
#include "platform/Files.h"
#include <cstddef>
#include <cstdint>
#include <string>

enum : int {
    TEXT_EQUIP_NAMES = 0,
    TEXT_UNIT_NAMES = 1,
    TEXT_GUI = 2,
    TEXT_LEADER_NAMES = 3,
    TEXT_MISC = 4,
    TEXT_SCENARIO = 5,
    // table 6 is never filled
    TEXT_SCENARIO_UNIT_NAMES = 7,
    TEXT_TIPS = 8,
    TEXT_TABLE_COUNT = 9,
};
// Entries of TEXT_GUI the game's screens and rules show; the text files are indexed by them.
enum GuiText : int {
    GUI_ATTACHMENT_NAME_BASE = 19, // + attachment code
    GUI_DECISIVE_VICTORY = 34,     // then the plain and the marginal victory
    GUI_VICTORY = 35,
    GUI_MARGINAL_VICTORY = 36,
    GUI_IS_DEFEATED = 37,
    GUI_BATTLE_OVER = 38,
    GUI_PRESTIGE = 113,
    GUI_TURNS_LEFT = 190,
    GUI_NO_SPECIAL_POWER = 193,
    GUI_ATTACKER = 203,
    GUI_DEFENDER = 204,
    GUI_CLOSE_COMBAT = 206,
    GUI_RANGED_FIRE = 207,
    GUI_ATTACK_CALLED_OFF = 209,
    GUI_DEFENDER_FALLS_BACK = 210,
    GUI_POINT_BLANK_FIRE = 211,
    GUI_FIRE_AT_RANGE = 212,
    GUI_DEFENDER_DESTROYED = 213,
    GUI_NO_EFFECT = 214,
    GUI_ATTACKER_DESTROYED = 215,
    GUI_SUPPRESSED = 221,
    GUI_LOSSES = 222,
    GUI_LEAVE_GAME_QUESTION = 265,
    GUI_WEATHER_NAME_BASE = 317, // + weather
    GUI_ENTER_PASSWORD = 322,
    GUI_SCENARIO_OVER = 323,
    GUI_PLAYER_LEFT_SLOT = 326,
    GUI_TARGET = 325,
    GUI_SESSION_CLOSED = 327,
    GUI_RANK_RECRUIT = 377,
    GUI_RANK_OFFICER = 378,
    GUI_RANK_GENERAL = 379,
    GUI_NEW_UNITS_ARRIVED = 424,
    GUI_DISBAND_QUESTION = 431,
    GUI_CAREER = 433,
    GUI_GROUND_TARGET = 437,
    GUI_AIR_TARGET = 438,
    GUI_NAVAL_TARGET = 439,
    GUI_WRONG_PASSWORD = 444,
    GUI_HAS_LEFT_GAME = 446,
    GUI_GO_BACK_HINT = 447,
    GUI_QUICKSAVE_NAME = 449,
    GUI_QUICKCAMPAIGN_NAME = 450,
    GUI_LAST_TURN = 459,
    GUI_JOIN_FAILED = 461,
    GUI_COST = 480,
    GUI_MORNING = 481, // + 1 on the second turn of a day
    GUI_ENEMY_UNITS_DESTROYED = 500,
    GUI_CAMPAIGN_MEDALS = 507,
    GUI_FINAL_SCORE = 508,
    GUI_STRENGTH_OF = 575,
    GUI_EXPERIENCE_BASE = 580, // + the unit's grade
};
// Entries of TEXT_MISC the game shows.
enum MiscText : int {
    MISC_LOSSES_ATTACKER = 26,
    MISC_LOSSES_DEFENDER = 27,
    MISC_ENTRENCHMENT = 28,
    MISC_RESERVED_MAP_TEXT = 30,
};
constexpr int TEXT_TABLE_SIZE = 1000; // entries per table, never renumbered
constexpr int TEXT_ENTRY_MAX = 255;   // longest entry a text file can hold
constexpr int SCENARIO_DESCRIPTION_SIZE = 501;
// A table holds 1000 entries of 255 bytes: a text file far larger than that, whatever lies
// between its entries, can only be damage and is refused instead of read whole.
constexpr size_t TEXT_FILE_MAX = size_t(4) << 20;

// Each entry is nullptr or an owned, zero-terminated text (Windows-1252 bytes as read).
extern char* gTextTables[TEXT_TABLE_COUNT][TEXT_TABLE_SIZE];
extern int16_t gEquipNameCount; // entries of the last load of table 0
extern int16_t gTipCount;       // entries of table 8
// Handed out by LoadCampaignText; the caller takes them over and frees them with TrackedFree.
extern char* gCampaignTitle;
extern char* gCampaignDescription;

// Printable in every language: ASCII 0x20-0x7E and the Windows-1252 letters and signs.
bool IsPrintableByte(uint8_t b);

// Entry index of table, or "" for a bad table or index or an empty entry; never nullptr.
const char* GetText(int table, int index);

// Replaces table's entries by the entries of a text image; false (table unchanged) when an
// allocation fails. outCount gets the number of entries when given.
bool LoadTextTableFromBytes(int table, const uint8_t* data, size_t size, int* outCount);

// Frees all tables, then loads each start-up table from the install folder on its own; a
// missing or damaged file is noted in gLoadNotice and leaves only its own table empty. False
// when any file was missing.
bool InitGlobalText();
// Table 0 from the text file at path; a missing file leaves table 0 empty and the count unchanged.
bool LoadEquipText(const char* path);
// Tables 5 and 7 from the scenario's "_m" and "_u" text files in the current language.
bool LoadScenarioText(const char* scenarioPath);
// First entry of the scenario's "_m" file into out (room 256), tables untouched.
bool ReadScenarioTitle(const char* scenarioPath, char* out);
// gCampaignTitle and gCampaignDescription from the campaign's text file.
bool LoadCampaignText(const char* campaignPath);

// Table 0's first gEquipNameCount entries, one per line: the file image.
void EncodeEquipText(std::string* out);

// The "_m" and "_u" files of tables 5 and 7 beside a path with the language extension, ready
// to be written together with what belongs to them.
struct ScenarioTextImages {
    char names[2][PATH_SIZE];
    std::string lines[2];
    FileImage files[2];
};
// False when a name would not fit.
bool EncodeScenarioTexts(const char* path, ScenarioTextImages* out);
// Writes both together (PATH_SIZE buffer); path ends up holding the "_u" name. False when either
// could not be written: then neither file changed.
bool SaveScenarioText(char* path);
// The 501-byte scenario description into its own file.
bool SaveScenarioDescription(const char* path, const char* description);

// A new zeroed entry of size bytes: the first "FREE" marker, else the first empty entry; -1 none.
int AllocTextEntry(int table, size_t size);
// Replaces a used entry by a "FREE" marker, so later entries keep their numbers.
void FreeTextEntry(int table, int index);
// Used entries of table ("FREE" markers included); 0 for a bad table.
int CountTextEntries(int table);
void AddDummyUnitName();
void FreeAllText();
void FreeScenarioText();

// The file names of the current language: ".txt", ".deu" (7) or ".fra" (12).
const char* LanguageExtension();
