// Start.h -- starting the program found: its argument list and the spawn
#pragma once
#include <string>
#include <vector>

// The words of an Exec template: blanks separate words and double quotes group them; "%N" (or
// "%n") becomes the program's path and "%W" (or "%w") the launcher's folder, inside the word,
// so a path with blanks stays one argument; '%' before any other character gives that
// character as it is; a '%' at the very end ends the template.
std::vector<std::string> ExpandExecLine(const std::string& exec, const std::string& program,
                                        const std::string& launcherFolder);

// Starts argv[0] (a path when it holds a '/', else looked up in PATH) with argv in folder,
// never through a shell. 0 when started, else the error number.
int SpawnProgram(const std::vector<std::string>& argv, const std::string& folder);

// Starts the program found as the settings ask: itself with no arguments when UseAssociation is
// set, and when that fails or is not asked, with the Exec words and the launcher's remaining
// arguments. False after the "Error %u launching %s." box.
bool StartProgram(const std::string& program);
