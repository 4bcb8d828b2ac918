// The floor of what the permanent remover does, for timing it against
// (bench/remove/bench-remove.sh): a depth-first walk relative to open folder
// descriptors that reads each file's allocated size (one fstatat, not
// following a link) and unlinks it, then removes each folder once it is
// empty. No checks, no types, no staging: what is left of the remover's cost
// above this is its own. Prints the bytes read; exit status 1 when anything
// stayed.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kOpenFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::int64_t g_bytes = 0;
bool g_failed = false;

// Empties the open folder fd (taken over and closed).
void empty(int fd) {
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        g_failed = true;
        return;
    }
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        if (entry->d_type == DT_DIR) {
            const int child = openat(dirfd(dir), name, kOpenFolderFlags);
            if (child < 0) {
                g_failed = true;
                continue;
            }
            empty(child);
            if (unlinkat(dirfd(dir), name, AT_REMOVEDIR) != 0) g_failed = true;
            continue;
        }
        struct stat st;
        if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            g_failed = true;
            continue;
        }
        g_bytes += static_cast<std::int64_t>(st.st_blocks) * 512;
        if (unlinkat(dirfd(dir), name, 0) != 0) g_failed = true;
    }
    closedir(dir);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const int fd = open(argv[i], kOpenFolderFlags);
        if (fd < 0) {
            std::perror(argv[i]);
            g_failed = true;
            continue;
        }
        empty(fd);
        if (rmdir(argv[i]) != 0) g_failed = true;
    }
    std::printf("%lld bytes\n", static_cast<long long>(g_bytes));
    return g_failed ? 1 : 0;
}
