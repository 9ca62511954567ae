// CampaignChoice.h -- the campaign choice screen (mode 23): the list of campaigns and the start of one
#pragma once
#include "world/Campaign.h"
#include <cstdint>

enum { CAMPAIGN_LIST_SIZE = 64, CAMPAIGN_ROWS = 6, CAMPAIGN_LEFT_OUT_SIZE = 1024 };

struct CampaignListEntry {
    char* title;       // owned
    char* description; // owned
    char fileName[CAMPAIGN_FILE_NAME_SIZE];
    uint8_t nation;
};

extern CampaignListEntry gCampaignList[CAMPAIGN_LIST_SIZE];
extern int16_t gCampaignCount;
extern int16_t gCampaignSelection; // -1 none
extern int16_t gCampaignFirstRow;

// Every readable .cam of the scenario folder with a readable description text, its name shorter
// than the progress record's 25 bytes; returns the count. The others are named with the reason,
// one line each, in gCampaignsLeftOut, which the screen's entry shows once.
int ListCampaigns();
extern char gCampaignsLeftOut[CAMPAIGN_LEFT_OUT_SIZE];
void SortCampaignList(); // by file name, byte by byte
void FreeCampaignList();
void ScrollCampaignList(bool up);
// The selected campaign loaded and started; false (with a message) when it cannot be.
bool StartSelectedCampaign();
bool LoadSelectedCampaign();
void LeaveCampaignScreen();
void RegisterCampaignChoice();
