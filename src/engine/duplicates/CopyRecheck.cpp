/*
 * Rechecks a duplicate copy before it is moved. changeTimeOf uses one statx, without following a
 * link, to confirm the path is still the hashed regular file, then returns its ctime.
 * compareContents opens both copies with openCandidate, checks identity and size on each
 * descriptor, then compares the two block by block. Descriptor closes each opened file on every
 * return path.
 */
#include "engine/duplicates/CopyRecheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace tolm::engine {
namespace {

// One megabyte per file per round: a file of 2.5 MiB is compared in rounds of 1, 1 and 0.5 MiB.
constexpr std::size_t kBlock = 1 << 20;

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// The copy opened for reading when the open file is the one that was hashed.
int openCopy(const DuplicateCopy& copy, std::int64_t size) {
    const int fd = openCandidate(copy.path.c_str());
    if (fd < 0) return -1;
    struct stat st {};
    // Checking the open descriptor rather than the path catches a swap made between lookup and
    // open: a different inode, a non-regular file or a changed size is closed and reported as -1.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != copy.id.device || st.st_ino != copy.id.inode ||
        st.st_size != size) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Fills buffer with up to `want` bytes; the count read, or -1 on error.
ssize_t readFully(int fd, char* buffer, std::size_t want) {
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd, buffer + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        // End of file ends the loop early; the short count is returned so the caller can tell a
        // file that shrank.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

}  // namespace

std::optional<TimePoint> changeTimeOf(const DuplicateCopy& copy, std::int64_t size) {
    struct statx st {};
    const unsigned mask = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_CTIME;
    if (::statx(AT_FDCWD, copy.path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &st) != 0) {
        return std::nullopt;
    }
    // statx gives the device as major and minor numbers; makedev rebuilds the dev_t to compare
    // with the recorded device.
    const dev_t device = makedev(st.stx_dev_major, st.stx_dev_minor);
    const TimePoint modTime = timePointFrom(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec);
    if (!S_ISREG(st.stx_mode) || device != copy.id.device || st.stx_ino != copy.id.inode ||
        static_cast<std::int64_t>(st.stx_size) != size || modTime != copy.modTime) {
        return std::nullopt;
    }
    return timePointFrom(st.stx_ctime.tv_sec, st.stx_ctime.tv_nsec);
}

ContentMatch compareContents(const DuplicateCopy& kept, const DuplicateCopy& copy, std::int64_t size,
                             const CancelFlag* stop) {
    const Descriptor first(openCopy(kept, size));
    const Descriptor second(openCopy(copy, size));
    if (first.get() < 0 || second.get() < 0) return ContentMatch::unreadable;
    const std::unique_ptr<char[]> a(new char[kBlock]);
    const std::unique_ptr<char[]> b(new char[kBlock]);
    std::int64_t left = size;
    while (left > 0) {
        if (stop && stop->isRaised()) return ContentMatch::stopped;
        const std::size_t want = left < static_cast<std::int64_t>(kBlock) ? static_cast<std::size_t>(left) : kBlock;
        const ssize_t gotA = readFully(first.get(), a.get(), want);
        const ssize_t gotB = readFully(second.get(), b.get(), want);
        if (gotA < 0 || gotB < 0) return ContentMatch::unreadable;
        // A file that shrank while read is not the same length any more.
        if (gotA != gotB || static_cast<std::size_t>(gotA) != want) return ContentMatch::differs;
        if (std::memcmp(a.get(), b.get(), want) != 0) return ContentMatch::differs;
        left -= static_cast<std::int64_t>(want);
    }
    // One that grew has bytes past the end.
    char extra;
    // After size bytes both files must be at end of file. A byte read (1), or a read error (-1),
    // from either one counts as differs, not as unreadable.
    if (readFully(first.get(), &extra, 1) != 0 || readFully(second.get(), &extra, 1) != 0) return ContentMatch::differs;
    return ContentMatch::same;
}

}  // namespace tolm::engine
