// AutoRun.h -- the marker that tells a disc's auto-run program that the launcher is running
#pragma once
#include <string>

// The marker is the file $XDG_RUNTIME_DIR/<name>, present while a launcher that names it runs.
// Its name keeps letters, digits, '.', '_' and '-' of the setting (others become '_', and a
// leading '.' too), so a setting can name no other folder.
std::string AutoRunMarkerName(const std::string& atom);
// Called by the settings read: creates and holds the marker; nothing for an empty name or
// without a runtime folder.
void HoldAutoRunMarker(const std::string& atom);
// Called when the launcher ends: removes the marker unless another launcher holds it too.
void ReleaseAutoRunMarker();
