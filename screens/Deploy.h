// Deploy.h -- the deployment panel (modes 26, 47, 50): the waiting units beside the map, placing and taking back
#pragma once
#include <cstdint>

// The deployment panel's state.
struct DeployState {
    uint8_t panelOpen = 0;            // the panel is shown and the map window narrowed
    uint16_t savedMainPanelFlags = 0; // the map screen's panels, suspended while it is open
};
extern DeployState gDeploy;

// The deployment panel's entries by index in its hotspot list: the buttons, then per row of units
// a help spot for its experience, leader and two attachments, the rows, the page buttons.
enum DeployEntry : int {
    DEPLOY_ROWS = 6,
    DEPLOY_MAP = 0,
    DEPLOY_NEXT_PLAYER,
    DEPLOY_ENTRENCH,
    DEPLOY_PURCHASE,
    DEPLOY_AIR,
    DEPLOY_STRATEGIC,
    DEPLOY_GRID,
    DEPLOY_OK,
    DEPLOY_EXPERIENCE,
    DEPLOY_LEADER = DEPLOY_EXPERIENCE + DEPLOY_ROWS,
    DEPLOY_ATTACH1 = DEPLOY_LEADER + DEPLOY_ROWS,
    DEPLOY_ATTACH2 = DEPLOY_ATTACH1 + DEPLOY_ROWS,
    DEPLOY_ROW = DEPLOY_ATTACH2 + DEPLOY_ROWS,
    DEPLOY_PAGE_UP = DEPLOY_ROW + DEPLOY_ROWS,
    DEPLOY_PAGE_DOWN,
    DEPLOY_SCREEN,
    DEPLOY_ENTRIES,
};

// The entry routine of the three modes, for gCurrentPlayer.
void InitDeployScreen();
void ToggleDeployPanel();
void RefreshDeployListRows();
void SelectDeployListRow(int row);
// Row entries, read gActiveButton.
void ClickDeployListRow();
void RightClickDeployListRow();
void HandleDeployMapClick();
void OpenPurchaseFromDeploy();
void ToggleDeployStrategicMap();
// The air-layer and grid buttons show the current states while the panel's list is in front.
void RefreshDeployToggles();
// OK and Escape: back to the screen the deployment came from.
void EndDeployment();

// Registers the deployment modes and the unit panel; fills their seams and hooks.
void RegisterDeployScreens();
