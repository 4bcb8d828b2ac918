#pragma once
// The one way the engine reads folders: getdents64 into a 256 KiB buffer,
// then one statx per entry relative to the folder's descriptor
// (AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC); a reader may
// leave the entries the listing marks as folders to be examined by whoever
// opens them. The survey,
// item sizes, the Trash, the remover and the duplicate walk all list folders
// through it, so "read dir -> stat -> classify" exists once.
//
// A folder either lists completely or not at all: a failure part-way through
// gives no result, never the first batches. An entry that vanishes between
// the listing and its statx is left out (it no longer exists).
//
// Threads: a DirectoryReader belongs to one thread at a time; keep one per
// worker so its buffers are allocated once and reused for every folder.

#include <sys/types.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/DirEntry.h"

namespace tolm::engine {

class DirectoryReader {
public:
    static constexpr std::size_t kBufferSize = 256 * 1024;
    // Entries a reader holds without growing.
    static constexpr std::size_t kReservedEntries = 16 * 1024;

    DirectoryReader();
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;

    // Opens `path` with O_RDONLY | O_DIRECTORY | O_CLOEXEC (a symbolic link
    // at `path` itself is followed; anything but a folder, a FIFO included,
    // fails at once instead of blocking) and lists it. False when the folder
    // cannot be opened or listed (errno tells why); entries() is then empty.
    bool read(const char* path);
    bool read(const std::string& path) { return read(path.c_str()); }

    // Lists an already open folder descriptor from its current position; the
    // descriptor stays open and belongs to the caller (who may have opened it
    // with O_NOFOLLOW, relative to a parent, and so on).
    bool readOpen(int dirfd);

    // When set, an entry the listing itself marks as a folder is not
    // examined: it carries its type and inode only (device, times and sizes
    // left zero), for a caller that opens every folder anyway and reads
    // those there. Entries of unknown type are still examined. Off by default.
    void setFoldersFromListing(bool fromListing) { m_foldersFromListing = fromListing; }

    // The entries of the last successful read, in the order the kernel listed
    // them. Views stay valid until the next read.
    std::span<const DirEntryView> entries() const { return m_entries; }

private:
    // The listing's records stay where getdents64 wrote them, so an entry's
    // name points into them and is never copied: each batch goes into the
    // free end of a kBufferSize block, and a wide folder fills several
    // blocks, which are kept for the next folder.
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::vector<DirEntryView> m_entries;
    bool m_foldersFromListing = false;
};

// Opens `path` for listing: O_RDONLY | O_DIRECTORY | O_CLOEXEC (a link at
// `path` itself is followed; a FIFO or any other non-folder fails at once).
// Returns the descriptor, or -1 with errno set.
int openFolder(const char* path);

// Opens the folder `name` inside the open folder `parentFd` for listing,
// never following a symbolic link at `name` (adds O_NOFOLLOW): a folder
// swapped for a link since it was listed fails instead of leading elsewhere.
// Returns the descriptor, or -1 with errno set.
int openFolderAt(int parentFd, const char* name);

// Reads one entry relative to `dirfd` (AT_FDCWD for a plain path) with one
// statx; a symbolic link is followed only when `followSymlink`. Returns 0 or
// the errno of the failure.
int readEntryAttributes(int dirfd, const char* name, EntryAttributes& out, bool followSymlink = false);

// Convenience for callers off the hot path: the entries of the folder at
// `path` as owning values, or none when it cannot be opened or listed. Uses a
// reader kept per thread.
std::optional<std::vector<DirEntry>> readDirectory(const std::string& path);

}  // namespace tolm::engine
