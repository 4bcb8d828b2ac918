#pragma once
// Whether this process has a file open, read from /proc/self/fd: a test
// waits for work on another thread to have begun reading a file (a byte
// compare) instead of waiting a while. Any thread. Header-only.

#include <dirent.h>
#include <unistd.h>

#include <string>

namespace tolm::test {

inline bool holdsOpen(const std::string& path) {
    bool found = false;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (const dirent* entry = ::readdir(dir)) {
            char target[4096];
            const std::string link = std::string("/proc/self/fd/") + entry->d_name;
            const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
            if (length > 0 && std::string(target, static_cast<std::size_t>(length)) == path) found = true;
        }
        ::closedir(dir);
    }
    return found;
}

}  // namespace tolm::test
