// Placeholder translation unit for a library whose folder has no module yet.
