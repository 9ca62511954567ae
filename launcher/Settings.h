// Settings.h -- ARREG.INI: the settings-file reader and the launcher's settings
#pragma once
#include <string>
#include <vector>

constexpr size_t INI_VALUE_MAX = 259; // longer values are cut
constexpr const char* INI_FILE_NAME = "ARREG.INI";
constexpr const char* INI_CONFIGURATION = "Configuration";

// out := the value of key in section of a settings file's text: section and key names ignore
// case and the first match wins; the value loses its surrounding blanks and one pair of
// surrounding quotes and is cut at INI_VALUE_MAX characters; lines starting with ';' are
// comments. A missing section or key gives fallback. Returns the length of out, so an empty
// value reads like a missing one to a caller that requires the key.
size_t ReadIniString(const std::string& text, const char* section, const char* key, const char* fallback,
                     std::string& out);
// The leading decimal number of the value (0 when it has none); fallback when the key is
// missing or empty.
int ReadIniInt(const std::string& text, const char* section, const char* key, int fallback);
constexpr size_t INI_FILE_MAX = 65536;
// The text of the ARREG.INI in folder, its name matched ignoring case; "" when there is none,
// it is unreadable or larger than INI_FILE_MAX, or it is UTF-16 or ends its lines with lone
// carriage returns. fault, when given, then says which (the file's "is ..."), else it is emptied.
std::string ReadIniFileIn(const std::string& folder, std::string* fault = nullptr);

struct LauncherSettings {
    std::string folder;            // the launcher's own folder, ending in '/'
    std::string skipAutoRunAtom;   // the marker's name while the launcher runs; "" none
    std::string key;               // the first argument: the application's section
    std::string cdName;            // the disc name when the section names none
    std::string name;              // the program's file name
    std::string cd;                // the disc name in the insert-disc prompt
    std::string exec;              // the command-line template
    std::vector<std::string> tail; // the arguments after the key, appended to the command line
    int useAssociation;            // start the program itself, with no arguments
    int setWorkingDirectory;       // in the program's folder, else the launcher's
    int tryNativeBitness;          // also look for the name with "32" before its extension
    int useDllPath;                // also look in the DllPath sub-folder (and only there on a medium)
    std::string application;       // our identity; a folder whose ARREG.INI names another is passed over
    std::string dllPath;           // the sub-folder, without leading or trailing separators
    // Raised a running copy's window on a system that refuses a second instance at start; the
    // game raises its first copy itself (platform/sdl/Instance.h), so nothing here uses it.
    std::string windowTitle;
};
extern LauncherSettings gLauncherSettings;

// Fills gLauncherSettings from the ARREG.INI in folder (ending in '/') and the launcher's
// arguments after its own name; holds the auto-run marker when one is named. False, for an exit
// without a box (the reason on the standard error), when there is no key, the file cannot be
// read as settings, there is no Name or no Application, or the DllPath holds "..".
bool ReadLauncherSettings(const std::string& folder, const std::vector<std::string>& args);
