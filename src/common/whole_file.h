// SPDX-License-Identifier: MIT
// The steps of writing a file that takes its target's place only once it is whole: a
// temporary created beside it, exclusively and never through a link, written, flushed to
// the disk, renamed over the target, and the rename itself synced. The settings store and
// the renderer both write their files this way. Failures leave errno set.
#pragma once

#include <filesystem>
#include <string_view>

namespace purunimo::whole_file {

// Removes the entry at name when it is a file or a link (the link itself, never what it
// points to); a folder or anything else stays, and so does a missing name. False when
// something removable could not be removed. Only where the system shows links as links:
// Wine shows a Unix link as the file it names, and deleting it there deletes that file
// (the settings store renames a file of its own over such a link first).
bool RemoveStale(const std::filesystem::path& name);

// A new file at name, open for writing (binary, not inherited, mode 0666 less the umask),
// made by this call: it fails with EEXIST when anything is at name, a link included,
// dangling or not, so nothing that another program put there is ever written through.
// The descriptor, or -1.
int CreateNew(const std::filesystem::path& name);

// All of bytes; false at the first write that fails.
bool WriteAll(int fd, std::string_view bytes);

// The file's bytes on the disk, not only in the system's cache.
bool Sync(int fd);

bool Close(int fd);

// Moves from over to in one step, then syncs the folder's entry where the system lets a
// program do that (not on Windows, whose mover writes through itself).
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);

// The folder's entries on the disk; nothing on Windows.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace purunimo::whole_file
