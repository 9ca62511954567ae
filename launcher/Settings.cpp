// Settings.cpp -- ARREG.INI: the settings-file reader and the launcher's settings
#include "launcher/Settings.h"
#include "launcher/AutoRun.h"
#include "platform/Files.h"
#include <cstdio>
#include <cstdlib>
#include <strings.h>

LauncherSettings gLauncherSettings;

static bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

static std::string Trim(const std::string& s) {
    size_t begin = 0, end = s.size();
    while (begin < end && IsBlank(s[begin])) begin++;
    while (end > begin && IsBlank(s[end - 1])) end--;
    return s.substr(begin, end - begin);
}

// Finds the value's text; false when the section or the key is missing.
static bool FindIniValue(const std::string& text, const char* section, const char* key, std::string& value) {
    size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    bool inSection = false;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            // Only the first section of the name is read.
            if (inSection)
                return false;
            size_t close = line.find(']');
            std::string name = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            inSection = strcasecmp(name.c_str(), section) == 0;
            continue;
        }
        size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos)
            continue;
        if (strcasecmp(Trim(line.substr(0, equals)).c_str(), key) == 0) {
            value = Trim(line.substr(equals + 1));
            return true;
        }
    }
    return false;
}

size_t ReadIniString(const std::string& text, const char* section, const char* key, const char* fallback,
                     std::string& out) {
    if (!FindIniValue(text, section, key, out)) {
        out = fallback ? fallback : "";
        return out.size();
    }
    if (out.size() >= 2 && (out[0] == '"' || out[0] == '\'') && out.back() == out[0])
        out = out.substr(1, out.size() - 2);
    if (out.size() > INI_VALUE_MAX)
        out.resize(INI_VALUE_MAX);
    return out.size();
}

int ReadIniInt(const std::string& text, const char* section, const char* key, int fallback) {
    std::string value;
    if (ReadIniString(text, section, key, "", value) == 0)
        return fallback;
    return int(strtol(value.c_str(), nullptr, 10));
}

std::string ReadIniFileIn(const std::string& folder) {
    static uint8_t buffer[65536];
    size_t size = 0;
    std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + INI_FILE_NAME;
    if (!ReadWholeFile(path.c_str(), FOLDER_PATH, &size, buffer, sizeof buffer))
        return "";
    return std::string(reinterpret_cast<const char*>(buffer), size);
}

// Settings written for the other system separate folders with '\'; either separator is trimmed.
static std::string TrimSeparators(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    size_t begin = path.find_first_not_of('/'), end = path.find_last_not_of('/');
    return begin == std::string::npos ? "" : path.substr(begin, end - begin + 1);
}

bool ReadLauncherSettings(const std::string& folder, const std::vector<std::string>& args) {
    LauncherSettings& s = gLauncherSettings;
    s = LauncherSettings();
    s.folder = folder;
    std::string ini = ReadIniFileIn(folder);
    ReadIniString(ini, INI_CONFIGURATION, "SkipAutoRunAtom", "", s.skipAutoRunAtom);
    HoldAutoRunMarker(s.skipAutoRunAtom);

    // The key is the first argument without its surrounding blanks.
    s.key = args.empty() ? "" : Trim(args[0]);
    if (s.key.empty()) {
        fprintf(stderr, "usage: vordane-launcher KEY [arguments for the program]\n");
        return false;
    }
    s.tail.assign(args.begin() + 1, args.end());
    const char* key = s.key.c_str();
    ReadIniString(ini, INI_CONFIGURATION, "CDName", "the Arbeck CD", s.cdName);
    if (ReadIniString(ini, key, "Name", "", s.name) == 0) {
        fprintf(stderr, "vordane-launcher: %s in %s names no program for \"%s\"\n", INI_FILE_NAME, folder.c_str(), key);
        return false;
    }
    ReadIniString(ini, key, "CD", s.cdName.c_str(), s.cd);
    ReadIniString(ini, key, "Exec", "%N", s.exec);
    s.useAssociation = ReadIniInt(ini, key, "UseAssociation", 0);
    s.setWorkingDirectory = ReadIniInt(ini, key, "SetWorkingDirectory", 1);
    s.tryNativeBitness = ReadIniInt(ini, key, "TryNativeBitness", 1);
    s.useDllPath = ReadIniInt(ini, key, "UseDLLPath", 1);
    if (ReadIniString(ini, INI_CONFIGURATION, "Application", "", s.application) == 0) {
        fprintf(stderr, "vordane-launcher: %s in %s names no Application\n", INI_FILE_NAME, folder.c_str());
        return false;
    }
    ReadIniString(ini, INI_CONFIGURATION, "DllPath", "ARREG", s.dllPath);
    s.dllPath = TrimSeparators(s.dllPath);
    ReadIniString(ini, key, "WindowTitle", "", s.windowTitle);
    return true;
}
