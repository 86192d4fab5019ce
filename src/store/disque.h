#pragma once

#include <QString>

// Writes that must survive a power cut, not only a killed process: a file's content reaches the
// disk before the file takes its place, and the directory entry reaches it after.

// Flushes a file or a directory to the disk; 0 when done, else the system's error (errno).
int SynchroniserSurDisque(const QString& chemin);

// Puts a finished temporary file in the place of `destination` in one step, replacing any
// earlier file there: the file is flushed, renamed, then its directory flushed. 0 when done,
// else errno; on failure the temporary file is left for the caller to remove.
int RemplacerSurDisque(const QString& temporaire, const QString& destination);
