// Instance.h -- the single-instance check through a lock file
#pragma once

// Takes an exclusive lock on the file at path (created when missing) and keeps it until
// release or exit. false when another holder has it or the file cannot be opened.
bool PlatformAcquireInstanceLock(const char* path);
void PlatformReleaseInstanceLock();
