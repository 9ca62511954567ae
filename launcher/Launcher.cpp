// Launcher.cpp -- the launcher's run: settings, search, start
#include "launcher/Launcher.h"
#include "launcher/AutoRun.h"
#include "launcher/Search.h"
#include "launcher/Settings.h"
#include "launcher/Start.h"
#include <unistd.h>

// Runs settings, search and start in that order, each only if the one before succeeded, and
// releases the marker taken by the settings read whichever stage failed.
int RunLauncher(const std::string& folder, const std::vector<std::string>& args) {
    std::string program;
    int result = ReadLauncherSettings(folder, args) && FindProgram(program) && StartProgram(program) ? 1 : 0;
    ReleaseAutoRunMarker();
    return result;
}

int LauncherMain(int argc, char** argv) {
    std::string exe(4096, '\0');
    ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
    // readlink adds no terminator and cuts a long path silently, so a result filling all 4096
    // bytes is treated as unreadable.
    if (n <= 0 || size_t(n) >= exe.size())
        return 0;
    exe.resize(size_t(n));
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos)
        return 0;
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunLauncher(exe.substr(0, slash + 1), args);
}
