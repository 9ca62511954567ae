// SaveGame.h -- the saved-game file (.sav, campaign .csv, e-mail .eml): writing, staged loading, descriptions
#pragma once
#include "world/Campaign.h"
#include <cstddef>
#include <cstdint>

constexpr size_t SAVE_BANNER_SIZE = 52;
constexpr size_t SAVE_DESCRIPTION_SIZE = 250;

// Block offsets of the fixed part; the texts, units, spot map and tail follow it.
constexpr size_t SAVE_OFF_DESCRIPTION = SAVE_BANNER_SIZE;
constexpr size_t SAVE_OFF_CURRENT_PLAYER = SAVE_OFF_DESCRIPTION + SAVE_DESCRIPTION_SIZE;
constexpr size_t SAVE_OFF_SELECTED_UNIT = SAVE_OFF_CURRENT_PLAYER + 2;
constexpr size_t SAVE_OFF_PLAYERS = SAVE_OFF_SELECTED_UNIT + 2;
constexpr size_t SAVE_OFF_HEADER = SAVE_OFF_PLAYERS + 4 * 56;
constexpr size_t SAVE_OFF_SCROLL_X = SAVE_OFF_HEADER + 11350;
constexpr size_t SAVE_OFF_SCROLL_Y = SAVE_OFF_SCROLL_X + 2;
constexpr size_t SAVE_OFF_VIEW_SIDE = SAVE_OFF_SCROLL_Y + 2;
constexpr size_t SAVE_OFF_CAMPAIGN_RUNNING = SAVE_OFF_VIEW_SIDE + 1;
constexpr size_t SAVE_OFF_TURN = SAVE_OFF_CAMPAIGN_RUNNING + 1;
constexpr size_t SAVE_OFF_WEATHER = SAVE_OFF_TURN + 2;
constexpr size_t SAVE_OFF_PENDING_PRECIPITATION = SAVE_OFF_WEATHER + 4;
constexpr size_t SAVE_OFF_WEATHER_DAYS_LEFT = SAVE_OFF_PENDING_PRECIPITATION + 4;
constexpr size_t SAVE_OFF_PRESTIGE = SAVE_OFF_WEATHER_DAYS_LEFT + 2;
constexpr size_t SAVE_OFF_PRESTIGE_PERCENT = SAVE_OFF_PRESTIGE + 8;
constexpr size_t SAVE_OFF_MARKERS = SAVE_OFF_PRESTIGE_PERCENT + 16;
constexpr size_t SAVE_OFF_LEADERS = SAVE_OFF_MARKERS + 44;
constexpr size_t SAVE_OFF_DOSSIERS = SAVE_OFF_LEADERS + 720;
constexpr size_t SAVE_DOSSIERS_SIZE = 4736;
constexpr size_t SAVE_OFF_PURCHASE_PHASE = SAVE_OFF_DOSSIERS + SAVE_DOSSIERS_SIZE;
constexpr size_t SAVE_OFF_RESERVED = SAVE_OFF_PURCHASE_PHASE + 1;
constexpr size_t SAVE_RESERVED_SIZE = 9999;
constexpr size_t SAVE_OFF_TEXTS = SAVE_OFF_RESERVED + SAVE_RESERVED_SIZE;
static_assert(SAVE_OFF_HEADER == 530 && SAVE_OFF_SCROLL_X == 11880 && SAVE_OFF_WEATHER == 11888);
static_assert(SAVE_OFF_MARKERS == 11922 && SAVE_OFF_LEADERS == 11966 && SAVE_OFF_DOSSIERS == 12686);
static_assert(SAVE_OFF_PURCHASE_PHASE == 17422 && SAVE_OFF_TEXTS == 27422);

// Tails after the spot map.
constexpr size_t SAVE_CAMPAIGN_TAIL_SIZE = 2 + PROGRESS_IMAGE_SIZE;
constexpr size_t SAVE_PASSWORD_TAIL_SIZE = 4 * 128;    // four verifier strings, zero-padded
constexpr size_t SAVE_OLD_PASSWORD_TAIL_SIZE = 4 * 21; // the older clear form, read only
constexpr int SAVE_MAX_TEXT_LENGTH = 255;              // tables 5 and 7
constexpr int SAVE_MAX_UNIT_NAME_LENGTH = 20;          // table 1

extern char gSaveBanner[SAVE_BANNER_SIZE];           // formed once at start-up; readers skip it
extern char gSaveDescription[SAVE_DESCRIPTION_SIZE]; // the description written with the next save

// Writes the running game to path through a temporary file renamed over it, so a failure keeps
// any previous file. campaign: the campaign tail; else email: the slots' password verifiers.
bool SaveGame(const char* path, bool campaign, bool email);
// The whole file image into out; its size, or 0 when it does not fit or a text cannot be stored.
size_t WriteSaveGame(uint8_t* out, size_t capacity, bool campaign, bool email);
// The running game as a save would write it, less the description, the view and the selection, as one
// number: equal numbers, the same game (the quit question asks whether it changed since a save);
// 0 when the game could not be written.
uint64_t SaveImageDigest(bool campaign);
// Reads and checks the whole file, then (only when every block is sound) replaces the running
// game with it. A refused file changes nothing.
bool LoadGameFile(const char* path, bool email);
// LoadGameFile in two steps, for an e-mail file whose password is asked before it replaces the
// running game: the file read and checked (nothing changes; its slots and password entries can be
// seen), then either installed or dropped. The staged file lives in the file buffer: nothing may
// save or load between the two steps.
struct PlayerSlot;
struct SidePassword;
bool StageGameFile(const char* path, bool email);
const PlayerSlot* StagedPlayers();
const SidePassword* StagedPasswords();
void LoadStagedGame(bool email);
void DropStagedGame();
bool LoadGame(const uint8_t* data, size_t size, bool email);
// The checks of LoadGame without the map file and without changing anything.
bool CheckSaveImage(const uint8_t* data, size_t size, bool email);
// A TrackedCalloc'ed zero-terminated copy of the file's description (also left in
// gSaveDescription); nullptr when the file cannot be read.
char* ReadSaveDescription(const char* path);
