#pragma once

#include <QString>

namespace tulipax {

// What the process entry settles once, before anything is written: the data root holds the
// customers' numbers and conversations and names the helper program the browser runs, so
// what the program makes is its user's alone; and a write that meets a file-size limit is an
// ordinary failed write, not the end of the process.
namespace ProcessSafety {

// From now on, files and folders this process creates are readable and writable by their
// owner only (umask 077). Returns the mask in force before.
int ownerOnlyNewFiles();

// A write past the file-size limit (ulimit -f) fails with EFBIG and is reported by whoever
// wrote, instead of the system killing the process with SIGXFSZ.
void ignoreFileSizeSignal();

// Creates `path` with any missing parents and leaves it, whether new or not, open to its
// owner only (0700). False when it cannot be made or narrowed.
bool makeOwnerOnlyFolder(const QString& path);
// Narrows an existing file to its owner's reading and writing (0600).
bool makeOwnerOnlyFile(const QString& path);

} // namespace ProcessSafety
} // namespace tulipax
