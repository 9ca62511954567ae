// Instance.h -- the single-instance lock file, and the request of a second copy to raise the first
#pragma once

enum InstanceLock {
    INSTANCE_OWNED = 0,   // this process holds the lock
    INSTANCE_RUNNING = 1, // another copy holds it
    INSTANCE_FAILED = 2,  // the lock file cannot be opened or locked
};

// Takes an exclusive lock on the file at path (created when missing), keeps it until release or
// exit, and writes this process's id into it so that a second copy can ask for the window.
InstanceLock PlatformAcquireInstanceLock(const char* path);
void PlatformReleaseInstanceLock();
// A second copy: asks the copy whose id the lock file holds to raise its window. false when the
// file names no live process of this same program.
bool PlatformAskRunningInstanceToRaise(const char* path);
// true once after another copy asked this one to raise its window.
bool PlatformTakeRaiseRequest();
