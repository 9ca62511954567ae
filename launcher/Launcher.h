// Launcher.h -- the launcher's run: settings, search, start
#pragma once
#include <string>
#include <vector>

// The launcher's whole run from its folder (ending in '/') and its arguments after its own
// name: 1 when the program was started, 0 otherwise. The value is the exit code.
int RunLauncher(const std::string& folder, const std::vector<std::string>& args);
// RunLauncher from the launcher's own folder; 0 when its path cannot be read.
int LauncherMain(int argc, char** argv);
