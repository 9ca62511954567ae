// ScreenModes.cpp -- registers every game screen's modes at start-up, and fills the toggle-button and right-click hooks
#include "screens/ScreenModes.h"
#include "screens/AirMenu.h"
#include "screens/Army.h"
#include "screens/CampaignChoice.h"
#include "screens/CampaignFlow.h"
#include "screens/Deploy.h"
#include "screens/DossierScreen.h"
#include "screens/HighScoreScreen.h"
#include "screens/InspectUnit.h"
#include "screens/LoadSave.h"
#include "screens/MapScreen.h"
#include "screens/NewEquipment.h"
#include "screens/Mapclick.h"
#include "screens/Purchase.h"
#include "screens/Start.h"
#include "world/Hooks.h"

// A layer or grid change made by a key or by the rules shows on the toggle buttons of the screen in front.
static void ShowToggleStates() {
    RefreshDeployToggles();
    UpdateMainButtons();
}
static void AirLayerButtonHook(bool) { ShowToggleStates(); }

// Deployment hands its right click on a unit to the map screen's (the pointer is on that hex).
static void MapRightClickHook(int, int) { HandleMapRightClick(); }

void RegisterScreenModes() {
    RegisterStartScreens();
    RegisterDeployScreens();
    RegisterMainScreen();
    RegisterPurchaseScreens();
    RegisterArmyScreen();
    RegisterInspectUnitScreen();
    RegisterNewEquipmentScreen();
    RegisterCampaignChoice();
    RegisterDossierScreen();
    RegisterHighScoreScreen();
    RegisterCampaignFlow();
    RegisterLoadSaveScreens();
    RegisterAirScreens();
    gHooks.setAirLayerButton = AirLayerButtonHook;
    gHooks.toggleHexGridButton = ShowToggleStates;
    gHooks.handleMapRightClick = MapRightClickHook;
}
