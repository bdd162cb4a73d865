#pragma once
// The lock file of the autosave backups (<base>.lock in their folder) goes
// when the document closes cleanly; a crash leaves it, and the next instance
// takes it over since the lock itself died with the process.

#include <string>

class QxAutosaveBackups;

// Removes the lock file of `documentPath`'s base name when `backups` hold that
// name's lock. Called while the lock is still held, just before it goes;
// allocates nothing.
void removeHeldAutosaveLockFile(const QxAutosaveBackups& backups,
                                const std::string& documentPath) noexcept;
