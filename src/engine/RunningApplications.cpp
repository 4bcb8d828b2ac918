/*
 * Lists distinct program names from a process root in one pass. For each all-digit entry, it adds
 * the comm text and the base name of the exe link. Empty and repeated names are skipped, and names
 * keep the order the entries were read in.
 */
#include "engine/RunningApplications.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

namespace tolm::engine {
namespace {

std::string readSmallFile(int dirfd, const char* name) {
    const int fd = openat(dirfd, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[256];
    // A single read of at most 256 bytes; trailing newlines and NULs are then stripped.
    const ssize_t n = read(fd, buffer, sizeof buffer);
    close(fd);
    if (n <= 0) return {};
    std::string text(buffer, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
    return text;
}

std::string exeFileName(int dirfd) {
    char buffer[4096];
    const ssize_t n = readlinkat(dirfd, "exe", buffer, sizeof buffer);
    if (n <= 0) return {};
    std::string_view target(buffer, static_cast<size_t>(n));
    // The kernel marks a replaced or removed executable this way.
    constexpr std::string_view kDeleted = " (deleted)";
    // The strict > keeps a target that is only " (deleted)" whole; "/usr/bin/foo (deleted)" gives
    // "foo".
    if (target.size() > kDeleted.size() && target.substr(target.size() - kDeleted.size()) == kDeleted)
        target.remove_suffix(kDeleted.size());
    const size_t slash = target.rfind('/');
    return std::string(slash == std::string_view::npos ? target : target.substr(slash + 1));
}

void addName(std::vector<std::string>& names, std::string name) {
    // A linear search keeps first-seen order; a comm equal to the exe name is added once.
    if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) return;
    names.push_back(std::move(name));
}

}  // namespace

std::vector<std::string> runningApplicationNames(const std::string& procRoot) {
    std::vector<std::string> names;
    DIR* proc = opendir(procRoot.c_str());
    if (!proc) return names;
    while (dirent* entry = readdir(proc)) {
        const std::string_view name = entry->d_name;
        // Only all-digit names are process entries; "self" and other non-numeric names are
        // skipped.
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const int fd = openat(dirfd(proc), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A process that exited after readdir fails to open here and is passed over.
        if (fd < 0) continue;
        addName(names, readSmallFile(fd, "comm"));
        addName(names, exeFileName(fd));
        close(fd);
    }
    closedir(proc);
    return names;
}

}  // namespace tolm::engine
