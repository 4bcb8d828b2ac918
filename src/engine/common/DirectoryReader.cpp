/*
 * Lists folders by reading raw getdents64 batches into reusable blocks, so each kept entry's name
 * points straight into its record. Every entry other than "." and ".." is then examined with statx
 * relative to the folder's descriptor, unless the listing-only mode lets folders through with type
 * and inode alone. Any failure clears the entries, so a caller never sees part of a folder.
 * readDirectory copies a per-thread reader's views into owning entries.
 */
#include "engine/common/DirectoryReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tolm::engine {

namespace {

// Matches the kernel's record layout; d_name runs past its declared byte up to d_reclen and ends
// with a NUL.
struct LinuxDirent64 {
    std::uint64_t d_ino;
    std::int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

// The birth time comes with the same call at no cost: it lets a listed file
// be told from a later one given its inode number.
constexpr unsigned kStatxMask =
    STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_MTIME | STATX_SIZE | STATX_BLOCKS | STATX_BTIME;

std::uint32_t objTypeOfMode(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFREG: return kObjTypeRegular;
        case S_IFDIR: return kObjTypeDirectory;
        case S_IFBLK: return kObjTypeBlockDevice;
        case S_IFCHR: return kObjTypeCharDevice;
        case S_IFLNK: return kObjTypeSymlink;
        case S_IFSOCK: return kObjTypeSocket;
        case S_IFIFO: return kObjTypeFifo;
        default: return kObjTypeNone;
    }
}

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Closes a descriptor without disturbing the errno a failure left behind.
void closeKeepingErrno(int fd) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

}  // namespace

int readEntryAttributes(int dirfd, const char* name, EntryAttributes& out, bool followSymlink) {
    struct statx sx;
    const int flags = AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC | (followSymlink ? 0 : AT_SYMLINK_NOFOLLOW);
    if (::statx(dirfd, name, flags, kStatxMask, &sx) != 0) return errno;
    out.objType = objTypeOfMode(sx.stx_mode);
    out.fileID = sx.stx_ino;
    out.linkCount = sx.stx_nlink;
    // stx_blocks counts 512-byte units whatever the file system's block size, so 8 blocks are 4096
    // bytes.
    out.allocSize = sx.stx_blocks * 512;
    out.logicalSize = sx.stx_size;
    out.deviceID = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    out.modTime = timePointFrom(sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec);
    // The birth time is taken only when the kernel reports it in stx_mask; otherwise the fields
    // keep what `out` held, which is kNoBirth for a fresh entry.
    if (sx.stx_mask & STATX_BTIME) {
        // Only the low 32 bits of the seconds are kept.
        out.birthSeconds = static_cast<std::uint32_t>(sx.stx_btime.tv_sec);
        out.birthNanoseconds = sx.stx_btime.tv_nsec;
    }
    return 0;
}

DirectoryReader::DirectoryReader() {
    // The first block is made up front; readOpen adds further blocks only for wide folders.
    m_blocks.push_back(std::unique_ptr<char[]>(new char[kBufferSize]));
    // Room for a wide folder from the start: reserving only takes address
    // space, pages are touched as entries arrive, while growing by doubling
    // would touch and copy every smaller block first, once per reader.
    m_entries.reserve(kReservedEntries);
}

int openFolder(const char* path) { return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

int openFolderAt(int parentFd, const char* name) {
    return ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
}

bool DirectoryReader::read(const char* path) {
    const int fd = openFolder(path);
    if (fd < 0) {
        m_entries.clear();
        return false;
    }
    const bool ok = readOpen(fd);
    closeKeepingErrno(fd);
    return ok;
}

bool DirectoryReader::readOpen(int dirfd) {
    m_entries.clear();
    // A batch needs room for at least one record of the longest name.
    constexpr std::size_t kMinFree = 4096;
    std::size_t block = 0;
    std::size_t used = 0;
    for (;;) {
        // A new block starts once less than 4096 bytes are free; for example, 254 KiB used leaves
        // 2 KiB, so the next batch goes into block 1. Blocks past the first are kept and reused by
        // later folders.
        if (kBufferSize - used < kMinFree) {
            ++block;
            used = 0;
            if (block == m_blocks.size()) m_blocks.push_back(std::unique_ptr<char[]>(new char[kBufferSize]));
        }
        char* const batch = m_blocks[block].get() + used;
        // A length of 0 marks the end of the listing.
        const long length = ::syscall(SYS_getdents64, dirfd, batch, kBufferSize - used);
        if (length == 0) break;
        if (length < 0) {
            m_entries.clear();
            return false;
        }
        used += static_cast<std::size_t>(length);
        for (long offset = 0; offset < length;) {
            const auto* record = reinterpret_cast<const LinuxDirent64*>(batch + offset);
            // The offset moves on before any skip, so the continue paths still reach the next
            // record.
            offset += record->d_reclen;
            const char* name = record->d_name;
            if (isDotOrDotDot(name)) continue;
            DirEntryView entry;
            // The listing's type is trusted only in this mode and only for DT_DIR; DT_UNKNOWN and
            // every other type go through statx.
            if (m_foldersFromListing && record->d_type == DT_DIR) {
                entry.objType = kObjTypeDirectory;
                entry.fileID = record->d_ino;
            } else if (const int error = readEntryAttributes(dirfd, name, entry); error != 0) {
                if (error == ENOENT) continue;  // removed since it was listed
                m_entries.clear();
                // errno is set to statx's error so the caller can tell why the listing failed.
                errno = error;
                return false;
            }
            entry.name = std::string_view(name, std::strlen(name));
            m_entries.push_back(entry);
        }
    }
    return true;
}

std::optional<std::vector<DirEntry>> readDirectory(const std::string& path) {
    // thread_local, so each thread reuses one reader's buffers. The views are copied before
    // returning because the next read overwrites them.
    thread_local DirectoryReader reader;
    if (!reader.read(path)) return std::nullopt;
    std::vector<DirEntry> result;
    result.reserve(reader.entries().size());
    for (const DirEntryView& view : reader.entries()) {
        DirEntry entry;
        // Assigning through the base type copies every attribute but not the name view.
        static_cast<EntryAttributes&>(entry) = view;
        entry.name = std::string(view.name);
        result.push_back(std::move(entry));
    }
    return result;
}

}  // namespace tolm::engine
