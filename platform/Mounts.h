// Mounts.h -- the mount table: which file systems are mounted where
#pragma once
#include <string>
#include <vector>

struct MountEntry {
    std::string device; // the source, as the table names it (/dev/sr0, server:/share, proc)
    std::string point;  // the mount point, octal escapes undone
    std::string type;   // the file system type (ext4, iso9660, nfs4)
};

// The mounts of a table in the form of /proc/self/mounts, in its order; lines of fewer than
// three fields are skipped.
std::vector<MountEntry> ParseMountTable(const char* text);
// The text of this process's mount table; "" when it cannot be read. Read afresh on each call,
// so a disc mounted since the last call is in it.
std::string ReadMountTable();
// The file systems of optical discs.
bool IsOpticalFileSystem(const std::string& type);
