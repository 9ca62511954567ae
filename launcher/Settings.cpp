// Settings.cpp -- ARREG.INI: the settings-file reader and the launcher's settings
#include "launcher/Settings.h"
#include "launcher/AutoRun.h"
#include "platform/Files.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>

// Turns the text of ARREG.INI into the settings that the search and the start work from.
// ReadLauncherSettings fetches the text once through ReadIniFileIn, which refuses encodings the
// line reader cannot handle, and then looks up each value with ReadIniString or ReadIniInt. Each
// lookup scans the text from its beginning through FindIniValue, so the order of sections and of
// keys within one does not matter. The result is kept in the global gLauncherSettings, to be used
// only after ReadLauncherSettings returned true.
LauncherSettings gLauncherSettings;

static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

static std::string Trim(const std::string& s) {
    size_t begin = 0, end = s.size();
    while (begin < end && IsBlank(s[begin]))
        begin++;
    while (end > begin && IsBlank(s[end - 1]))
        end--;
    return s.substr(begin, end - begin);
}

// Finds the value's text; false when the section or the key is missing.
static bool FindIniValue(const std::string& text, const char* section, const char* key, std::string& value) {
    // Skips a UTF-8 byte order mark; left in place, it would hide the '[' of a section header on
    // the first line.
    size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    bool inSection = false;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = Trim(text.substr(pos, end - pos));
        // A last line without a line feed puts pos one past the size, which ends the loop.
        pos = end + 1;
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '[') {
            // Only the first section of the name is read.
            if (inSection)
                return false;
            // A header without ']' takes the rest of the line as its name. For "[Game]" close is
            // 5, so 4 characters are taken from index 1.
            size_t close = line.find(']');
            std::string name = Trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1));
            inSection = strcasecmp(name.c_str(), section) == 0;
            continue;
        }
        // The first '=' divides the line, so a value may contain more of them. A ';' after the
        // value is not a comment and stays part of it.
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
    // The fallback stands in for a missing key only; a key that is present but empty gives "".
    if (!FindIniValue(text, section, key, out)) {
        out = fallback ? fallback : "";
        return out.size();
    }
    // Blanks inside the quotes survive, since trimming came earlier. The length test keeps a lone
    // quote from being taken as a pair.
    if (out.size() >= 2 && (out[0] == '"' || out[0] == '\'') && out.back() == out[0])
        out = out.substr(1, out.size() - 2);
    // The cut comes after the quotes are gone, so a quoted value of 261 characters keeps its inner
    // 259 whole.
    if (out.size() > INI_VALUE_MAX)
        out.resize(INI_VALUE_MAX);
    return out.size();
}

int ReadIniInt(const std::string& text, const char* section, const char* key, int fallback) {
    std::string value;
    // The empty fallback makes missing and empty keys both return length 0. Text without a number
    // is not a fallback case: "UseDLLPath=yes" reads as 0 and turns the option off.
    if (ReadIniString(text, section, key, "", value) == 0)
        return fallback;
    return int(strtol(value.c_str(), nullptr, 10));
}

// What keeps a settings text from being read as one, or nullptr: the reader takes 8-bit text
// with line feeds (a carriage return before one is a blank).
static const char* TextFault(const uint8_t* text, size_t size) {
    // Tested before the zero bytes, which such text usually holds as well, so that the more
    // definite message is given.
    if (size >= 2 && ((text[0] == 0xFF && text[1] == 0xFE) || (text[0] == 0xFE && text[1] == 0xFF)))
        return "is UTF-16 text; it must be saved as 8-bit text (UTF-8 or ASCII)";
    if (memchr(text, 0, size))
        return "holds zero bytes (UTF-16 text?); it must be saved as 8-bit text (UTF-8 or ASCII)";
    // Lines are split at '\n' alone, so a file with lone carriage returns would read as one long
    // line. A '\r' as the very last byte counts as lone too.
    for (size_t i = 0; i < size; i++)
        if (text[i] == '\r' && (i + 1 == size || text[i + 1] != '\n'))
            return "ends its lines with lone carriage returns; they must end with line feeds";
    return nullptr;
}

std::string ReadIniFileIn(const std::string& folder, std::string* fault) {
    // One buffer serves every call, so the text is returned as a copy; two threads must not read
    // settings at the same time.
    static uint8_t buffer[INI_FILE_MAX];
    size_t size = 0;
    std::string path = folder + (folder.empty() || folder.back() == '/' ? "" : "/") + INI_FILE_NAME;
    // An empty fault is how the caller recognises success, so text from an earlier call must not
    // remain.
    if (fault)
        fault->clear();
    if (!ReadWholeFile(path.c_str(), FOLDER_PATH, &size, buffer, sizeof buffer)) {
        if (fault) {
            char found[PATH_SIZE];
            struct stat st;
            // The cause is worked out by looking at the file again, and only when the caller wants
            // it. The file type is checked before the size, which says nothing useful for a
            // folder.
            if (!ResolveDataPath(path.c_str(), found, sizeof found) || stat(found, &st) != 0)
                *fault = "is missing";
            else if (!S_ISREG(st.st_mode))
                *fault = "is not a file";
            else if (st.st_size == 0)
                *fault = "is empty";
            else if (size_t(st.st_size) > sizeof buffer)
                *fault = "is larger than 64 KiB, far more than any settings file";
            else
                *fault = "cannot be read";
        }
        return "";
    }
    if (const char* why = TextFault(buffer, size)) {
        if (fault)
            *fault = why;
        return "";
    }
    return std::string(reinterpret_cast<const char*>(buffer), size);
}

// A DllPath may name a sub-folder only: ".." would send the search outside the launcher's folder
// and outside the media it looks at.
static bool ClimbsOut(const std::string& path) {
    size_t begin = 0;
    while (begin <= path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos)
            end = path.size();
        // Whole path parts are compared: "a/../b" climbs out, while "..x" is an ordinary name.
        if (path.compare(begin, end - begin, "..") == 0)
            return true;
        begin = end + 1;
    }
    return false;
}

// Settings written for the other system separate folders with '\'; either separator is trimmed.
static std::string TrimSeparators(std::string path) {
    for (char& c : path)
        if (c == '\\')
            c = '/';
    // With '\' already turned into '/', "\ARREG\bin\" has begin 1 and end 9 and gives "ARREG/bin".
    // Dropping the leading separators also makes an absolute path relative; a path of separators
    // alone becomes "".
    size_t begin = path.find_first_not_of('/'), end = path.find_last_not_of('/');
    return begin == std::string::npos ? "" : path.substr(begin, end - begin + 1);
}

bool ReadLauncherSettings(const std::string& folder, const std::vector<std::string>& args) {
    LauncherSettings& s = gLauncherSettings;
    // Starts from empty strings and zeros, so nothing from an earlier read remains after a failure
    // below.
    s = LauncherSettings();
    s.folder = folder;
    std::string fault;
    std::string ini = ReadIniFileIn(folder, &fault);
    // The marker is taken before the checks that can fail, so it is held even when no key was
    // given; the caller must release it on failure too. An unreadable file gives an empty name,
    // and then no marker is held.
    ReadIniString(ini, INI_CONFIGURATION, "SkipAutoRunAtom", "", s.skipAutoRunAtom);
    HoldAutoRunMarker(s.skipAutoRunAtom);

    // The key is the first argument without its surrounding blanks.
    s.key = args.empty() ? "" : Trim(args[0]);
    if (s.key.empty()) {
        fprintf(stderr, "usage: vordane-launcher KEY [arguments for the program]\n");
        return false;
    }
    // args has at least one element here, because an empty list gives an empty key and has already
    // returned.
    s.tail.assign(args.begin() + 1, args.end());
    if (!fault.empty()) {
        fprintf(stderr, "vordane-launcher: %s in %s %s\n", INI_FILE_NAME, folder.c_str(), fault.c_str());
        return false;
    }
    const char* key = s.key.c_str();
    ReadIniString(ini, INI_CONFIGURATION, "CDName", "the Ostrel's Vordane CD", s.cdName);
    // A key with no section of its own ends here as well, since its Name is then missing.
    if (ReadIniString(ini, key, "Name", "", s.name) == 0) {
        fprintf(stderr, "vordane-launcher: %s in %s names no program for \"%s\"\n", INI_FILE_NAME, folder.c_str(), key);
        return false;
    }
    // Uses cdName as its fallback, so CDName must be read first.
    ReadIniString(ini, key, "CD", s.cdName.c_str(), s.cd);
    ReadIniString(ini, key, "Exec", "%N", s.exec);
    s.useAssociation = ReadIniInt(ini, key, "UseAssociation", 0);
    s.setWorkingDirectory = ReadIniInt(ini, key, "SetWorkingDirectory", 1);
    s.tryNativeBitness = ReadIniInt(ini, key, "TryNativeBitness", 1);
    s.useDllPath = ReadIniInt(ini, key, "UseDLLPath", 1);
    // Required because TestCandidate compares it with the name in each folder's own ARREG.INI.
    if (ReadIniString(ini, INI_CONFIGURATION, "Application", "", s.application) == 0) {
        fprintf(stderr, "vordane-launcher: %s in %s names no Application\n", INI_FILE_NAME, folder.c_str());
        return false;
    }
    ReadIniString(ini, INI_CONFIGURATION, "DllPath", "ARREG", s.dllPath);
    s.dllPath = TrimSeparators(s.dllPath);
    // Checked after TrimSeparators, because ClimbsOut splits at '/' only and would take "x\.." for
    // a single name.
    if (ClimbsOut(s.dllPath)) {
        fprintf(stderr, "vordane-launcher: the DllPath \"%s\" of %s in %s climbs out of the launcher's folder\n",
                s.dllPath.c_str(), INI_FILE_NAME, folder.c_str());
        return false;
    }
    ReadIniString(ini, key, "WindowTitle", "", s.windowTitle);
    return true;
}
