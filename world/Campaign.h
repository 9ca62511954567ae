// Campaign.h -- the campaign record (.cam), the running campaign's progress and the advance between scenarios
#pragma once
#include "platform/Bytes.h"
#include <cstddef>
#include <cstdint>

enum {
    CAMPAIGN_MAX_BLOCKS = 50,
    CAMPAIGN_NAME_SIZE = 20,   // every name field, terminator included
    CAMPAIGN_RESULT_KINDS = 4, // brilliant victory, victory, minor victory, lost
    CAMPAIGN_BRANCHES = 5,
    CAMPAIGN_WON = 254,
    CAMPAIGN_LOST = 255,
    CAMPAIGN_FILE_NAME_SIZE = 25,
    CAMPAIGN_COMMANDER_SIZE = 20,
    CAMPAIGN_TITLE_SIZE = 300,
    CAMPAIGN_CORE_UNITS = 100,
    CAMPAIGN_LEVELS = 6,
    CAMPAIGN_NATIONS = 20,
};

struct CampaignCondition {
    int16_t reward; // player slot 0's prestige for the next scenario
    char movie[CAMPAIGN_NAME_SIZE];
    char voice[CAMPAIGN_NAME_SIZE];
    char text[CAMPAIGN_NAME_SIZE];     // stem of the result text file
    char endMovie[CAMPAIGN_NAME_SIZE]; // when the campaign ends here
};

// target 0 ends a list; CAMPAIGN_WON / CAMPAIGN_LOST end the campaign; ifBlock 0: unconditional.
struct CampaignBranch {
    int16_t target, ifBlock, elseBlock;
};

struct CampaignBlock {
    int32_t prestigeCap; // stored only
    int32_t prestigeMod; // stored only
    char scenario[CAMPAIGN_NAME_SIZE];
    char openMovie[CAMPAIGN_NAME_SIZE];
    char openVoice[CAMPAIGN_NAME_SIZE];
    char openText[CAMPAIGN_NAME_SIZE]; // stem
    CampaignCondition conditions[CAMPAIGN_RESULT_KINDS];
    CampaignBranch branches[CAMPAIGN_RESULT_KINDS][CAMPAIGN_BRANCHES];
};

struct CampaignRecord {
    int16_t blockCount;
    int16_t startPrestige;
    char winMovie[CAMPAIGN_NAME_SIZE];  // stored only
    char lossMovie[CAMPAIGN_NAME_SIZE]; // stored only
    CampaignBlock blocks[CAMPAIGN_MAX_BLOCKS];
    char description[CAMPAIGN_NAME_SIZE];
    uint8_t nation; // 1..20, 0 none
};

// The reward gate and the trigger prestige total live in gRewardGate and gCampaignTriggerPrestige
// while a campaign runs; the stored record carries them.
struct CampaignProgress {
    char campaignFile[CAMPAIGN_FILE_NAME_SIZE];
    uint8_t played[CAMPAIGN_MAX_BLOCKS];
    uint8_t results[CAMPAIGN_MAX_BLOCKS];
    char commander[CAMPAIGN_COMMANDER_SIZE];
    uint8_t levelHistory[CAMPAIGN_CORE_UNITS][CAMPAIGN_LEVELS]; // block + 1 where a level was reached
    char titles[CAMPAIGN_MAX_BLOCKS][CAMPAIGN_TITLE_SIZE];
};

constexpr size_t CAMPAIGN_CONDITION_IMAGE_SIZE = 2 + 4 * CAMPAIGN_NAME_SIZE;
constexpr size_t CAMPAIGN_BLOCK_OFF_CONDITIONS = 8 + 4 * CAMPAIGN_NAME_SIZE;
constexpr size_t CAMPAIGN_BLOCK_OFF_BRANCHES =
    CAMPAIGN_BLOCK_OFF_CONDITIONS + CAMPAIGN_RESULT_KINDS * CAMPAIGN_CONDITION_IMAGE_SIZE;
constexpr size_t CAMPAIGN_BLOCK_RESERVED = 100;
constexpr size_t CAMPAIGN_BLOCK_IMAGE_SIZE =
    CAMPAIGN_BLOCK_OFF_BRANCHES + CAMPAIGN_RESULT_KINDS * CAMPAIGN_BRANCHES * 6 + CAMPAIGN_BLOCK_RESERVED;
constexpr size_t CAMPAIGN_OFF_BLOCKS = 4 + 2 * CAMPAIGN_NAME_SIZE;
constexpr size_t CAMPAIGN_OFF_DESCRIPTION = CAMPAIGN_OFF_BLOCKS + CAMPAIGN_MAX_BLOCKS * CAMPAIGN_BLOCK_IMAGE_SIZE;
constexpr size_t CAMPAIGN_OFF_NATION = CAMPAIGN_OFF_DESCRIPTION + CAMPAIGN_NAME_SIZE;
constexpr size_t CAMPAIGN_RESERVED = 79;
constexpr size_t CAMPAIGN_IMAGE_SIZE = CAMPAIGN_OFF_NATION + 1 + CAMPAIGN_RESERVED;
static_assert(CAMPAIGN_BLOCK_OFF_BRANCHES == 416 && CAMPAIGN_BLOCK_IMAGE_SIZE == 636);
static_assert(CAMPAIGN_OFF_BLOCKS == 44 && CAMPAIGN_OFF_DESCRIPTION == 31844 && CAMPAIGN_IMAGE_SIZE == 31944);

constexpr size_t PROGRESS_OFF_GATE = CAMPAIGN_FILE_NAME_SIZE + 2 * CAMPAIGN_MAX_BLOCKS + CAMPAIGN_COMMANDER_SIZE;
constexpr size_t PROGRESS_OFF_TITLES = PROGRESS_OFF_GATE + 2 + CAMPAIGN_CORE_UNITS * CAMPAIGN_LEVELS;
constexpr size_t PROGRESS_OFF_TRIGGER = PROGRESS_OFF_TITLES + CAMPAIGN_MAX_BLOCKS * CAMPAIGN_TITLE_SIZE;
constexpr size_t PROGRESS_RESERVED = 498;
constexpr size_t PROGRESS_IMAGE_SIZE = PROGRESS_OFF_TRIGGER + 2 + PROGRESS_RESERVED;
static_assert(PROGRESS_OFF_GATE == 145 && PROGRESS_OFF_TITLES == 747 && PROGRESS_OFF_TRIGGER == 15747);
static_assert(PROGRESS_IMAGE_SIZE == 16247);

extern CampaignRecord gCampaign;
extern CampaignProgress gCampaignProgress;
extern int16_t gLastCampaignResult;                           // result of the block just played, -1 at the start
extern int16_t gPreviousScenarioYear, gPreviousScenarioMonth; // year 99 at the start
extern int16_t gNextScenarioYear, gNextScenarioMonth;

void EncodeCampaignRecord(const CampaignRecord& c, uint8_t* out); // CAMPAIGN_IMAGE_SIZE bytes
// Checks a stored record (files may be hand-made): block count, branch targets, names that are
// terminated plain file names, the nation; rewards below 0 become 0. False (out unchanged in
// part) with the reason in the load report.
bool DecodeCampaignRecord(const uint8_t* data, size_t size, CampaignRecord* out, const char* file);
bool LoadCampaignFile(const char* path);
bool SaveCampaignFile(const char* path, const CampaignRecord& c);

// The progress as the campaign saved game stores it, with gCampaignBlock before it.
void WriteCampaignTail(ByteWriter& w);
struct CampaignTail {
    int16_t block;
    CampaignProgress progress;
    int16_t rewardGate;
    int16_t triggerPrestige;
};
bool ReadCampaignTail(ByteReader& r, CampaignTail* out); // false for a block or field out of range
void CommitCampaignTail(const CampaignTail& t);

// The campaign result of the ended scenario for player slot 0: its level when its side won, else lost.
int CampaignResultOfScenario();
// The next block after block ended with result, from the condition's branch candidates: one
// candidate is taken, none gives 0, two or more replay block.
int ChooseNextBlock(int block, int result);
// Player slot 0's core units after a scenario: ammunition filled, strength back to full + level.
void RefitCoreUnits();
// The level history: a core unit of player 0 reached level in the block being played.
void RecordCampaignLevel(int player, int unitIx, int level);

// gMySlot := 0 and the first block is loaded and opened.
bool StartCampaign();
// After block ended with result 0..3 (or -1: the campaign starts): the result shown, the next block
// chosen and loaded (true), or the campaign ended (false).
bool AdvanceCampaign(int block, int result);
