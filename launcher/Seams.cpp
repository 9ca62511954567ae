// Seams.cpp -- what the launcher asks of the system: the mount table and message boxes
#include "launcher/Seams.h"
#include "platform/Mounts.h"

LauncherSeams gLauncherSeams = {ReadMountTable, PlatformStandaloneBox};
