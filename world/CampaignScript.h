// CampaignScript.h -- the campaign script: its keywords, the label pass and the compiler to a CampaignRecord
#pragma once
#include "world/Campaign.h"
#include <cstddef>
#include <cstdint>

enum CampaignKeyword {
    KW_START_PRESTIGE,
    KW_GENERIC_WIN_CINE,
    KW_GENERIC_LOSS_CINE,
    KW_DESCRIPTION,
    KW_BEGIN_CAMPAIGN,
    KW_END_CAMPAIGN,
    KW_SCENARIO,
    KW_BRILLIANT_VICTORY,
    KW_VICTORY,
    KW_MINOR_VICTORY,
    KW_LOST,
    KW_END,
    KW_BRANCH,
    KW_REWARD,
    KW_IF,
    KW_ELSE,
    KW_GAME_OVER_WON,
    KW_GAME_OVER_LOST,
    KW_OPEN_CINE,
    KW_OPEN_TEXT,
    KW_OPEN_VOICE,
    KW_VICTORY_CINE,
    KW_VICTORY_TEXT,
    KW_VICTORY_VOICE,
    KW_PRESTIGE_MOD,
    KW_PRESTIGE_CAP,
    KW_PLAYER_NATION,
    KW_COUNT
};

// Why the last compilation was refused: the script line (1 first, 0 none) and the reason.
struct CampaignScriptError {
    int line;
    char reason[160];
};
extern CampaignScriptError gCampaignScriptError;

// The keyword's number, -1 for any other word (case does not matter).
int FindCampaignKeyword(const char* word);
// Reads a script file whole; false when it cannot be read.
bool ReadCampaignScript(const char* path);
// Both passes over a script in memory (the text is copied); out is cleared first. False with
// gCampaignScriptError filled when the script is refused.
bool CompileCampaignText(const uint8_t* text, size_t size, CampaignRecord* out);
// Both passes over the script ReadCampaignScript read.
bool CompileCampaign(CampaignRecord* out);
