#include "app/FullDiskAccessProbe.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>

#include "engine/common/PathText.h"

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
    const std::string base = engine::trimTrailingSlashes(home);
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
    const std::string home = engine::homeFolder();
    return home.empty() ? std::string("/") : home;
}

AccessCheck checkFullDiskAccess() { return checkFullDiskAccess(probeHomeFolder(), ProbeFileOps::system()); }

bool hasFullDiskAccess() { return checkFullDiskAccess().hasAccess; }

}  // namespace tolm::app
