// CampaignChoice.h -- the campaign choice screen (mode 23): the list of campaigns and the start of one
#pragma once
#include "world/Campaign.h"
#include <cstdint>

enum { CAMPAIGN_LIST_SIZE = 64, CAMPAIGN_ROWS = 6, CAMPAIGN_LEFT_OUT_SIZE = 1024 };

// The campaign choice's entries by their index in its hotspot list; the list rows come first.
enum CampaignChoiceEntry : int {
    CAMPAIGN_FIRST_ROW = 0, // .. CAMPAIGN_ROWS - 1
    CAMPAIGN_PERCENT_0 = CAMPAIGN_ROWS,
    CAMPAIGN_RAISE_0,
    CAMPAIGN_LOWER_0,
    CAMPAIGN_PERCENT_1,
    CAMPAIGN_RAISE_1,
    CAMPAIGN_LOWER_1,
    CAMPAIGN_LEAVE,
    CAMPAIGN_START,
    CAMPAIGN_LIST_UP,
    CAMPAIGN_LIST_DOWN,
    CAMPAIGN_SCREEN,
    CAMPAIGN_ENTRIES,
};

struct CampaignListEntry {
    char* title;       // owned
    char* description; // owned
    char fileName[CAMPAIGN_FILE_NAME_SIZE];
    uint8_t nation;
};

// The campaign choice screen's state.
struct CampaignChoiceState {
    CampaignListEntry list[CAMPAIGN_LIST_SIZE] = {};
    int16_t count = 0;
    int16_t selection = -1; // -1 none
    int16_t firstRow = 0;
    int16_t descriptionLine = 0;
    int16_t hover = -1;
};
extern CampaignChoiceState gCampaignChoice;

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
