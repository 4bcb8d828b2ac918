#include "engine/common/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tolm::engine {
namespace {

SmallFileRead skipped(std::string reason) {
    SmallFileRead out;
    out.status = SmallFileStatus::skipped;
    out.reason = std::move(reason);
    return out;
}

SmallFileRead failed(int error) {
    if (error == ENOENT || error == ENOTDIR) return {};
    return skipped(std::strerror(error));
}

// Why a file of this kind is not read; "" for a regular file.
std::string kindRefusal(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "a folder, not a regular file";
    if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    if (S_ISLNK(mode)) return "a symbolic link, not followed";
    return "not a regular file";
}

std::string overCap(std::size_t cap) { return "larger than " + std::to_string(cap) + " bytes"; }

}  // namespace

SmallFileRead readSmallFileAt(int folderFd, const char* name, const SmallFileRules& rules) {
    // Look before opening: opening a device can have effects of its own.
    struct stat seen {};
    if (::fstatat(folderFd, name, &seen, rules.followLink ? 0 : AT_SYMLINK_NOFOLLOW) != 0) return failed(errno);
    if (std::string refusal = kindRefusal(seen.st_mode); !refusal.empty()) return skipped(std::move(refusal));
    if (static_cast<std::size_t>(seen.st_size) > rules.cap) return skipped(overCap(rules.cap));

    // O_NONBLOCK: a FIFO swapped in after the look opens at once instead of
    // waiting for a writer, and the check below turns it away.
    const int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (rules.followLink ? 0 : O_NOFOLLOW);
    const int fd = ::openat(folderFd, name, flags);
    if (fd < 0) {
        if (errno == ELOOP && !rules.followLink) return skipped(kindRefusal(S_IFLNK));
        return failed(errno);
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino ||
        !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return skipped("replaced while it was opened");
    }

    // /proc and /sys files report size 0: the read itself stops at the cap.
    SmallFileRead out;
    char buffer[8192];
    bool tooLarge = false;
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0) break;
        if (out.text.size() + static_cast<std::size_t>(n) > rules.cap) {
            tooLarge = true;
            break;
        }
        out.text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (tooLarge) return skipped(overCap(rules.cap));
    if (error != 0) return skipped(std::strerror(error));
    out.status = SmallFileStatus::read;
    return out;
}

SmallFileRead readSmallFile(const std::string& path, const SmallFileRules& rules) {
    if (path.empty()) return {};
    return readSmallFileAt(AT_FDCWD, path.c_str(), rules);
}

}  // namespace tolm::engine
