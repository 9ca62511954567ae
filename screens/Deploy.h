// Deploy.h -- the deployment panel (modes 26, 47, 50): the waiting units beside the map, placing and taking back
#pragma once
#include <cstdint>

// The deployment panel's state.
struct DeployState {
    uint8_t panelOpen = 0;            // the panel is shown and the map window narrowed
    uint16_t savedMainPanelFlags = 0; // the map screen's panels, suspended while it is open
};
extern DeployState gDeploy;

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
