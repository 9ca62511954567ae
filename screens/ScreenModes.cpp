// ScreenModes.cpp -- registers every game screen's modes at start-up
#include "screens/ScreenModes.h"
#include "screens/Deploy.h"
#include "screens/LoadSave.h"
#include "screens/MapScreen.h"
#include "screens/Start.h"

void RegisterScreenModes() {
    RegisterStartScreens();
    RegisterDeployScreens();
    RegisterMainScreen();
    RegisterLoadSaveScreens();
}
