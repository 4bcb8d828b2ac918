#include "app/FullDiskAccessProbe.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

namespace tolm::app {
namespace {

int listFolderNonBlocking(const std::string& path) {
    // O_NONBLOCK keeps a FIFO or a device node from stalling the main thread;
    // O_DIRECTORY turns any non-folder into ENOTDIR before it is opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    // Reading the entries is what a survey does; some file systems refuse
    // only there. The names themselves are not needed.
    alignas(8) std::array<char, 4096> buffer;
    int result = 0;
    for (;;) {
        const long n = ::syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            result = errno;
            break;
        }
    }
    ::close(fd);
    return result;
}

}  // namespace

ProbeFileOps ProbeFileOps::system() { return ProbeFileOps{listFolderNonBlocking}; }

std::vector<std::string> accessProbeFolders(const std::string& home) {
    std::string base = home;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    const std::string prefix = base == "/" ? base : base + "/";
    return {base, prefix + ".config", prefix + ".local/share"};
}

AccessCheck checkFullDiskAccess(const std::string& home, const ProbeFileOps& ops) {
    for (const std::string& folder : accessProbeFolders(home)) {
        const int error = ops.listFolder(folder);
        if (error == EACCES || error == EPERM) return AccessCheck{false, folder};
        // Missing, not a folder, too long, an I/O fault: nothing protected to
        // learn from this one.
    }
    return AccessCheck{};
}

std::string probeHomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return "/";
}

AccessCheck checkFullDiskAccess() {
    return checkFullDiskAccess(probeHomeFolder(), ProbeFileOps::system());
}

bool hasFullDiskAccess() { return checkFullDiskAccess().hasAccess; }

}  // namespace tolm::app
