// Search.h -- finding the program: the launcher's folder, its sub-folder, then the mounted media
#pragma once
#include "platform/Mounts.h"
#include <string>
#include <vector>

// "game.exe" -> "game32.exe", "game" -> "game32": "32" goes before the last '.' of the file
// name, or at its end; a '.' in a folder name does not count.
std::string NativeBitnessName(const std::string& name);

// The rounds of the search over the media, in their order.
enum MountClass {
    MOUNT_OPTICAL, // iso9660 or udf, or mounted from an optical drive
    MOUNT_REMOTE,  // network file systems
    MOUNT_OTHER,   // every other real file system
    MOUNT_SKIPPED, // kernel and pseudo file systems, floppy drives
};
MountClass ClassifyMount(const MountEntry& mount);

// The folders to test on the media of a mount table: optical, then remote, then other mounts,
// each in table order and each once; a mount point stands for itself, or with UseDLLPath set
// for its DllPath sub-folder.
std::vector<std::string> MediaCandidates(const char* mountTable);

// Accepts folder when it holds Name (or, with TryNativeBitness, its "32" form) as a regular
// executable file, names matched ignoring case, and its own ARREG.INI names no other
// Application; path := the program file found.
bool TestCandidate(const std::string& folder, std::string& path);

// The insert-disc prompt; true on OK.
bool AskForDisc();

// Looks in the launcher's folder, its DllPath sub-folder, then on the media, asking for the disc
// between rounds; the mount table is read again for each round, so a newly mounted disc is found.
// path := the program file; false when the player cancels.
bool FindProgram(std::string& path);
