// ARREG.INI as the launcher reads it: any bytes are refused with a reason or give settings whose
// values fit their limits and whose DllPath stays inside the launcher's folder.
#include "FuzzInput.h"
#include "launcher/Settings.h"

static bool Fits(const std::string& value) { return value.size() <= INI_VALUE_MAX; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("XDG_RUNTIME_DIR", FuzzFolder(), 1); // where a named auto-run marker is held
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PutFuzzFile("ARREG.INI", data, size);
    std::string fault;
    std::string text = ReadIniFileIn(FuzzFolder(), &fault);
    if (!fault.empty() && !text.empty())
        abort();
    if (!ReadLauncherSettings(FuzzFolder(), {"Vordane", "-x"}))
        return 0;
    const LauncherSettings& s = gLauncherSettings;
    if (s.name.empty() || s.application.empty() || !Fits(s.name) || !Fits(s.cd) || !Fits(s.exec) || !Fits(s.dllPath) ||
        !Fits(s.windowTitle) || s.dllPath.find('\\') != std::string::npos)
        abort();
    for (size_t at = 0; (at = s.dllPath.find("..", at)) != std::string::npos; at++) {
        bool starts = at == 0 || s.dllPath[at - 1] == '/';
        bool ends = at + 2 == s.dllPath.size() || s.dllPath[at + 2] == '/';
        if (starts && ends)
            abort();
    }
    return 0;
}
