/*
 * Takes a snapshot of running programs by listing the all-digit entries under a process root and
 * reading each one's comm file and the base name of its exe link. Name queries then run over that
 * list with ASCII case-insensitive comparison. The root is a process-wide string that starts as
 * "/proc"; take() with no argument reads whatever root is set at that moment.
 */
#include "engine/ProcessSnapshot.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>

#include "engine/SmallFile.h"

namespace tolm::engine {
namespace {

// Only A to Z are folded, so other bytes compare exactly and no locale is consulted.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string readComm(int dirfd) {
    // The trailing newline and any NUL bytes are stripped afterwards, so "bash\n" becomes "bash".
    SmallFileRead comm = readSmallFileAt(dirfd, "comm", SmallFileRules{4096, false});
    std::string& text = comm.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
    return text;
}

std::string exeBaseName(int dirfd) {
    char buffer[4096];
    // readlinkat writes no terminator, so the view is built from n; a failed read, as for another
    // user's process, gives an empty name.
    const ssize_t n = readlinkat(dirfd, "exe", buffer, sizeof buffer);
    if (n <= 0) return {};
    std::string_view target(buffer, static_cast<size_t>(n));
    // The kernel marks a replaced or removed executable this way.
    constexpr std::string_view kDeleted = " (deleted)";
    // The strict > keeps a target that is only " (deleted)" whole; "/usr/bin/foo (deleted)"
    // becomes "foo".
    if (target.size() > kDeleted.size() && target.substr(target.size() - kDeleted.size()) == kDeleted)
        target.remove_suffix(kDeleted.size());
    const size_t slash = target.rfind('/');
    return std::string(slash == std::string_view::npos ? target : target.substr(slash + 1));
}

}  // namespace

bool sameProgramName(std::string_view a, std::string_view b) {
    // Sizes are compared first, so "code" never matches "codec".
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

namespace {
std::string& processRootSetting() {
    // A function-local static, so it is built on first use.
    static std::string root = "/proc";
    return root;
}
}  // namespace

const std::string& processRoot() { return processRootSetting(); }
void setProcessRoot(std::string root) { processRootSetting() = std::move(root); }

ProcessSnapshot ProcessSnapshot::take() { return take(processRoot()); }

ProcessSnapshot ProcessSnapshot::take(const std::string& procRoot) {
    std::vector<ProcessEntry> processes;
    DIR* proc = opendir(procRoot.c_str());
    if (!proc) return ProcessSnapshot();
    while (const dirent* entry = readdir(proc)) {
        const std::string_view name = entry->d_name;
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        int pid = 0;
        // The name is all digits, so from_chars can fail only on overflow, which leaves pid at 0.
        std::from_chars(name.data(), name.data() + name.size(), pid);
        // A process that exits between readdir and openat fails here and is skipped.
        const int fd = openat(dirfd(proc), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) continue;
        processes.push_back(ProcessEntry{pid, readComm(fd), exeBaseName(fd)});
        close(fd);
    }
    closedir(proc);
    return ProcessSnapshot(std::move(processes));
}

bool ProcessSnapshot::isRunning(std::string_view name) const {
    if (name.empty()) return false;
    return std::any_of(m_processes.begin(), m_processes.end(), [name](const ProcessEntry& process) {
        return sameProgramName(process.comm, name) || sameProgramName(process.exeName, name);
    });
}

std::vector<std::string> ProcessSnapshot::names() const {
    std::vector<std::string> names;
    const auto add = [&names](const std::string& name) {
        // Duplicates are found by a linear search that keeps first-seen order, so a comm equal to
        // its exe name is listed once.
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    for (const ProcessEntry& process : m_processes) {
        add(process.comm);
        add(process.exeName);
    }
    return names;
}

}  // namespace tolm::engine
