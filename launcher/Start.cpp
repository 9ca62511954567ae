// Start.cpp -- starting the program found: its argument list and the spawn
#include "launcher/Start.h"
#include "launcher/Seams.h"
#include "launcher/Settings.h"
#include <cerrno>
#include <cstdio>
#include <spawn.h>

// Builds the argument list for a found program and spawns it in a chosen folder. StartProgram
// drives the rest: it may first try the program by itself, then has ExpandExecLine cut the Exec
// template into words, appends the remaining arguments and passes the list to SpawnProgram.
// Failures come back as error numbers, and a box appears only when that last attempt fails.
extern char** environ;

std::vector<std::string> ExpandExecLine(const std::string& exec, const std::string& program,
                                        const std::string& launcherFolder) {
    std::vector<std::string> words;
    std::string word;
    // inWord is kept apart from word so that a quoted empty pair still yields an empty argument.
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < exec.size(); i++) {
        char c = exec[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        // A closing '%' stops before inWord is set: "a %" gives one word, not a second empty one.
        // It also guarantees a character for the ++i below.
        if (c == '%' && i + 1 == exec.size())
            break;
        inWord = true;
        if (c == '"') {
            quoted = !quoted;
        } else if (c != '%') {
            word += c;
        } else if (exec[++i] == 'N' || exec[i] == 'n') {
            // The test above has already stepped i onto the letter, so the later branches read
            // exec[i] without moving again.
            word += program;
        } else if (exec[i] == 'W' || exec[i] == 'w') {
            word += launcherFolder;
        } else {
            word += exec[i];
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

int SpawnProgram(const std::vector<std::string>& argv, const std::string& folder) {
    if (argv.empty() || argv[0].empty())
        return ENOENT;
    std::vector<char*> list;
    // The pointers borrow argv's strings, which must stay unchanged until the spawn returns.
    for (const std::string& word : argv)
        list.push_back(const_cast<char*>(word.c_str()));
    list.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return ENOMEM;
    // The folder change happens in the child; the launcher's own working folder stays as it was.
    int error = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    if (error == 0)
        error = argv[0].find('/') != std::string::npos
                    ? posix_spawn(&pid, list[0], &actions, nullptr, list.data(), environ)
                    : posix_spawnp(&pid, list[0], &actions, nullptr, list.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error;
}

// The folder of a path, without its trailing '/' unless it is the root.
static std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool StartProgram(const std::string& program) {
    const LauncherSettings& s = gLauncherSettings;
    std::string programFolder = FolderOf(program);
    // A program file's association is to run it: in its folder, with no arguments.
    if (s.useAssociation && SpawnProgram({program}, programFolder) == 0)
        return true;
    std::vector<std::string> argv = ExpandExecLine(s.exec, program, s.folder);
    // The remaining arguments only follow a command; they never become one.
    if (!argv.empty())
        argv.insert(argv.end(), s.tail.begin(), s.tail.end());
    // An empty template leaves argv empty, so SpawnProgram returns ENOENT and the box reads "Error
    // 2 launching .".
    int error = SpawnProgram(argv, s.setWorkingDirectory ? programFolder : s.folder);
    if (error == 0)
        return true;
    std::string line;
    for (const std::string& word : argv)
        line += (line.empty() ? "" : " ") + word;
    char text[64];
    snprintf(text, sizeof text, "Error %u launching ", unsigned(error));
    std::string message = text + line + ".";
    gLauncherSeams.showBox("Error", message.c_str(), BOX_ERROR);
    return false;
}
