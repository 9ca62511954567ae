// Search.cpp -- finding the program: the launcher's folder, its sub-folder, then the mounted media
#include "launcher/Search.h"
#include "launcher/Seams.h"
#include "launcher/Settings.h"
#include "platform/Files.h"
#include <algorithm>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

// Builds the folders that may hold the program and takes the first one TestCandidate accepts.
// FindProgram drives the search: the launcher's own folders come first, then those MediaCandidates
// derives from the mount table, with AskForDisc after each fruitless round. The search reads
// gLauncherSettings, so ReadLauncherSettings must have succeeded before it starts. The mount table
// and the box are reached through gLauncherSeams.
std::string NativeBitnessName(const std::string& name) {
    size_t slash = name.rfind('/');
    size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = name.rfind('.');
    // A dot before fileStart belongs to a folder: in "v1.2/game" the dot is at 2 and fileStart is
    // 5, so "32" goes at the end.
    size_t at = dot == std::string::npos || dot < fileStart ? name.size() : dot;
    return name.substr(0, at) + "32" + name.substr(at);
}

static bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

MountClass ClassifyMount(const MountEntry& mount) {
    static const char* const REMOTE[] = {
        "nfs",         "nfs4",      "cifs",  "smb3",        "smbfs",           "ncpfs",
        "9p",          "afs",       "ceph",  "glusterfs",   "fuse.glusterfs",  "fuse.sshfs",
        "fuse.rclone", "fuse.s3fs", "davfs", "fuse.davfs2", "fuse.gvfsd-fuse", "lustre",
        "gpfs",        "coda"};
    static const char* const PSEUDO[] = {"proc",    "sysfs",      "devtmpfs", "devpts",      "securityfs",
                                         "debugfs", "tracefs",    "pstore",   "bpf",         "configfs",
                                         "fusectl", "hugetlbfs",  "mqueue",   "binfmt_misc", "efivarfs",
                                         "autofs",  "rpc_pipefs", "nsfs",     "selinuxfs",   "fuse.portal"};
    const std::string& type = mount.type;
    // The device counts as well as the type, so a disc in /dev/sr0 with some other file system
    // still lands in the first round.
    if (IsOpticalFileSystem(type) || StartsWith(mount.device, "/dev/sr") || StartsWith(mount.device, "/dev/cdrom"))
        return MOUNT_OPTICAL;
    for (const char* name : REMOTE)
        if (type == name)
            return MOUNT_REMOTE;
    for (const char* name : PSEUDO)
        if (type == name)
            return MOUNT_SKIPPED;
    // Matching by prefix covers "cgroup" and "cgroup2" alike, and /dev/fd with any drive number
    // after it.
    if (StartsWith(type, "cgroup") || StartsWith(mount.device, "/dev/fd"))
        return MOUNT_SKIPPED;
    return MOUNT_OTHER;
}

static std::string JoinPath(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::vector<std::string> MediaCandidates(const char* mountTable) {
    std::vector<MountEntry> mounts = ParseMountTable(mountTable);
    std::vector<std::string> folders;
    // MOUNT_SKIPPED is absent from these rounds, which is what keeps such mounts out of the
    // result.
    for (MountClass round : {MOUNT_OPTICAL, MOUNT_REMOTE, MOUNT_OTHER}) {
        for (const MountEntry& mount : mounts) {
            if (mount.point.empty() || ClassifyMount(mount) != round)
                continue;
            std::string folder =
                gLauncherSettings.useDllPath ? JoinPath(mount.point, gLauncherSettings.dllPath) : mount.point;
            // Two mounts on one point give the same folder; it keeps its earlier place and is
            // tested once per round.
            if (std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
        }
    }
    return folders;
}

// found := path as it stands on disk (names matched ignoring case) when it is a regular file
// this process may run.
static bool FindRunnableFile(const std::string& path, std::string& found) {
    char onDisk[PATH_SIZE];
    struct stat st;
    // Folders usually carry execute permission too, so access alone would accept one; S_ISREG
    // rules that out.
    if (!ResolveDataPath(path.c_str(), onDisk, sizeof onDisk) || stat(onDisk, &st) != 0 || !S_ISREG(st.st_mode) ||
        access(onDisk, X_OK) != 0)
        return false;
    found = onDisk;
    return true;
}

bool TestCandidate(const std::string& folder, std::string& path) {
    const LauncherSettings& s = gLauncherSettings;
    std::string found;
    // The plain name wins when both exist: "game32.exe" is tried only after "game.exe" was not
    // found runnable here.
    if (!FindRunnableFile(JoinPath(folder, s.name), found) &&
        !(s.tryNativeBitness && FindRunnableFile(JoinPath(folder, NativeBitnessName(s.name)), found)))
        return false;
    // A folder that belongs to another application (a shared launcher on a disc) is not ours.
    std::string theirs;
    // A folder with no readable ARREG.INI, or one without Application, gives length 0 and is
    // accepted; only a different name rejects it.
    if (ReadIniString(ReadIniFileIn(folder), INI_CONFIGURATION, "Application", "", theirs) > 0 &&
        strcasecmp(theirs.c_str(), s.application.c_str()) != 0)
        return false;
    // Assigned after both tests, so a rejected folder leaves the caller's path as it was.
    path = found;
    return true;
}

bool AskForDisc() {
    std::string text = "Please insert " + gLauncherSettings.cd +
                       "\ninto any drive and press OK.\n\nPress Cancel if the CD is not available.";
    return gLauncherSeams.showBox("Insert CD", text.c_str(), BOX_OK_CANCEL);
}

bool FindProgram(std::string& path) {
    const LauncherSettings& s = gLauncherSettings;
    if (TestCandidate(s.folder, path))
        return true;
    if (s.useDllPath && TestCandidate(JoinPath(s.folder, s.dllPath), path))
        return true;
    // The media are searched before the first prompt, so a disc already mounted brings up no box.
    // The loop has no limit on rounds: it ends with a program found or with Cancel.
    for (;;) {
        for (const std::string& folder : MediaCandidates(gLauncherSeams.readMountTable().c_str()))
            if (TestCandidate(folder, path))
                return true;
        if (!AskForDisc())
            return false;
    }
}
