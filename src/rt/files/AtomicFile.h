#pragma once
// Replacing a whole file so that a crash or power cut at any moment leaves
// either the old file or the new one, never a mix or an empty file: the data
// go to a temporary file beside the target, are flushed and synced, and the
// temporary is renamed over the target (then the folder is synced too).
//
// A writer killed mid-way leaves its temporary ("<target>.tmp-PID-N") behind.
// Every writer holds an exclusive lock (flock) on its temporary from the
// moment it exists until it is renamed or removed; the lock dies with the
// process, so a temporary nobody holds locked is an abandoned one, and
// removeAbandonedTemporaries can clear them without ever touching a file a
// live writer (of this process or another) is still filling.
//
// The program's own saves go through AtomicWriter, which runs these steps on
// a thread of its own.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "rt/files/ByteBuffer.h"

namespace rt {

// Throws IOError (with the path and the system's reason) when any step fails;
// the target is then untouched and the temporary removed.
// The new file has the permission bits `mode` (less the process's umask),
// the temporary too, from the moment it exists.
void replaceFileAtomically(const std::string& path, const uint8_t* data, size_t size, unsigned mode = 0644);
inline void replaceFileAtomically(const std::string& path, std::span<const uint8_t> data, unsigned mode = 0644) {
    replaceFileAtomically(path, data.data(), data.size(), mode);
}

namespace detail {
// Test seam: called at each step of replaceFileAtomically ("created",
// "written", "synced", "renamed"); a hook that throws simulates a failure
// (or a crash) at that step. Empty function: no hook.
void setAtomicReplaceFaultHook(std::function<void(const char* step)> hook);
}  // namespace detail

// Removes the temporaries that killed writers left beside `path` (only names
// of the form "<file name>.tmp-<digits>-<digits>" in its folder, and only
// those no live writer holds locked). Answers the names removed; a folder
// that cannot be listed, or a file that cannot be removed, is skipped.
std::vector<std::string> removeAbandonedTemporaries(const std::string& path);
// The same for every target in `folder`: what the program does once at start
// for its storage folder, so that no file it writes is forgotten.
std::vector<std::string> removeAbandonedTemporariesIn(const std::string& folder);

// The whole file, or an IOError naming the path and the reason. The buffer is
// not zeroed before the read fills it.
ByteBuffer readWholeFile(const std::string& path);

}  // namespace rt
