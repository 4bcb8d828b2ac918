/*
 * Builds a one-pass picture of the processes under a proc tree and answers name and folder-holding
 * questions from it. take() reads each numeric entry's comm and exe link. For processes owned by
 * the effective user, other than this one, it also reads the fd and cwd links. The constructor
 * then turns every held path into a DiskPlace through the mount table and sorts these pairs by
 * device and place. holdingOpen converts a query path the same way, and holdingAt binary-searches
 * the sorted pairs. The proc root lives in one function-local string that setProcessRoot
 * overwrites.
 */
#include "engine/removal/ProcessSnapshot.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <tuple>

#include "engine/common/PathText.h"
#include "engine/common/SmallFile.h"

namespace tolm::engine {
namespace {

// Folds only A to Z; every other byte, including UTF-8 sequences, passes unchanged, so non-ASCII
// names must match byte for byte.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string readComm(int dirfd) {
    SmallFileRead comm = readSmallFileAt(dirfd, "comm", SmallFileRules{4096, false});
    std::string& text = comm.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
    return text;
}

// Where the link name inside dirfd leads, with the kernel's mark of a
// replaced or removed file (" (deleted)") dropped; "" when unreadable or
// longer than a path can be.
std::string linkTarget(int dirfd, const char* name) {
    char buffer[4096];
    const ssize_t n = readlinkat(dirfd, name, buffer, sizeof buffer);
    // readlinkat neither NUL-terminates nor reports truncation: a result that fills the whole
    // buffer may have been cut short, so it counts as unreadable.
    if (n <= 0 || static_cast<size_t>(n) >= sizeof buffer) return {};
    std::string_view target(buffer, static_cast<size_t>(n));
    constexpr std::string_view kDeleted = " (deleted)";
    // The size check keeps a target that is exactly " (deleted)" whole rather than reducing it to
    // "".
    if (target.size() > kDeleted.size() && target.ends_with(kDeleted)) target.remove_suffix(kDeleted.size());
    return std::string(target);
}

std::string exeBaseName(int dirfd) {
    const std::string target = linkTarget(dirfd, "exe");
    const size_t slash = target.rfind('/');
    // A target with no slash, including "" from a failed read, is returned whole; "/usr/bin/vim"
    // gives "vim".
    return slash == std::string::npos ? target : target.substr(slash + 1);
}

// The paths behind the process's fd links. A socket, pipe or anonymous
// inode reads "socket:[…]" and the like, never a path: only targets that
// start with "/" are kept, each once.
std::vector<std::string> openFiles(int processFd) {
    std::vector<std::string> files;
    const int fdFolder = openat(processFd, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolder < 0) return files;
    DIR* fds = fdopendir(fdFolder);
    if (!fds) {
        close(fdFolder);
        return files;
    }
    while (const dirent* entry = readdir(fds)) {
        // Skips the "." and ".." folder entries, which are not descriptor links.
        if (entry->d_name[0] == '.') continue;
        // dirfd(fds) is the descriptor that fdopendir took over, so each link is read relative to
        // the process's fd folder.
        std::string target = linkTarget(dirfd(fds), entry->d_name);
        if (target.starts_with('/')) files.push_back(std::move(target));
    }
    closedir(fds);
    // Sorting then unique drops duplicates, such as one file open on several descriptors; the list
    // ends up in text order, not descriptor order.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());
    return files;
}

bool isDigits(std::string_view name) {
    // An empty name fails, and so do "self" and "thread-self", so only PID folders pass.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Lengths are compared first because std::equal with three iterators would read past the end of b
// when b is shorter.
bool sameProgramName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

namespace {
std::string& processRootSetting() {
    // Initialised to "/proc" on first use; processRoot and setProcessRoot share this one string,
    // with no lock around it.
    static std::string root = "/proc";
    return root;
}
}  // namespace

const std::string& processRoot() { return processRootSetting(); }
void setProcessRoot(std::string root) { processRootSetting() = std::move(root); }

std::string programName(const ProcessEntry& process) {
    if (!process.comm.empty()) return process.comm;
    if (!process.exeName.empty()) return process.exeName;
    // For example, pid 4242 with neither name read shows as "process 4242".
    return "process " + std::to_string(process.pid);
}

ProcessSnapshot::ProcessSnapshot(std::vector<ProcessEntry> processes) : m_processes(std::move(processes)) {
    const auto holdsAPath = [](const ProcessEntry& process) {
        return !process.openFiles.empty() || process.workingFolder.starts_with('/');
    };
    // When no entry holds an absolute path, the mount table is left unread and m_byPlace stays
    // empty, which makes holdingOpen return null at once.
    if (std::none_of(m_processes.begin(), m_processes.end(), holdsAPath)) return;
    m_mounts = MountPlaces(readMountTable());
    for (size_t p = 0; p < m_processes.size(); ++p) {
        // Each held path adds one entry tagged with its process index; a process with three open
        // files and a cwd adds four.
        for (const std::string& file : m_processes[p].openFiles) m_byPlace.push_back({placeOf(file), p});
        if (m_processes[p].workingFolder.starts_with('/'))
            m_byPlace.push_back({placeOf(m_processes[p].workingFolder), p});
    }
    // Ordering by device, then text, puts every place under one folder on one device in a
    // contiguous run that starts at the folder itself; holdingAt depends on this.
    std::sort(m_byPlace.begin(), m_byPlace.end(), [](const HeldPlace& a, const HeldPlace& b) {
        return std::tie(a.where.device, a.where.place) < std::tie(b.where.device, b.where.place);
    });
}

ProcessSnapshot ProcessSnapshot::take() { return take(processRoot()); }

ProcessSnapshot ProcessSnapshot::take(const std::string& procRoot) {
    std::vector<ProcessEntry> processes;
    DIR* proc = opendir(procRoot.c_str());
    // An unreadable root gives a snapshot with no processes: isRunning is false and holdingOpen is
    // null for everything.
    if (!proc) return ProcessSnapshot();
    // /proc/PID belongs to the process's owner: only the user's own processes
    // can hold the user's files, and only theirs let us read the fd links.
    const uid_t owner = geteuid();
    const int self = getpid();
    while (const dirent* entry = readdir(proc)) {
        const std::string_view name = entry->d_name;
        if (!isDigits(name)) continue;
        int pid = 0;
        // A digit string too large for int leaves pid at 0, because from_chars writes nothing when
        // the value is out of range.
        std::from_chars(name.data(), name.data() + name.size(), pid);
        const int fd = openat(dirfd(proc), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A process that exited after readdir listed it fails to open here and is skipped.
        if (fd < 0) continue;
        ProcessEntry process{pid, readComm(fd), exeBaseName(fd), {}};
        struct stat info {};
        if (pid != self && fstat(fd, &info) == 0 && info.st_uid == owner) {
            process.openFiles = openFiles(fd);
            process.workingFolder = linkTarget(fd, "cwd");
        }
        processes.push_back(std::move(process));
        // The PID folder descriptor is closed only after every read through it, including the fd
        // and cwd links.
        close(fd);
    }
    closedir(proc);
    return ProcessSnapshot(std::move(processes));
}

DiskPlace ProcessSnapshot::placeOf(const std::string& path) const {
    std::string normal = normalisePath(path);
    // Without a table entry, the place is device 0 with the normalised text, so all such fallback
    // places compare as if on one device.
    if (std::optional<DiskPlace> place = m_mounts.placeOf(normal)) return std::move(*place);
    return DiskPlace{0, std::move(normal)};
}

const ProcessEntry* ProcessSnapshot::holdingOpen(const std::string& path) const {
    if (m_byPlace.empty() || path.empty()) return nullptr;
    // The written path is tried first; realpath runs only when nothing holds that path, and its
    // result is searched only when it differs from the input.
    if (const ProcessEntry* process = holdingAt(placeOf(path))) return process;
    char* real = ::realpath(path.c_str(), nullptr);
    // realpath fails for a path that no longer exists, so such a path is checked by its written
    // text alone.
    if (!real) return nullptr;
    const ProcessEntry* process = path == real ? nullptr : holdingAt(placeOf(real));
    // realpath with a null buffer allocates with malloc, so the result is released with free.
    std::free(real);
    return process;
}

const ProcessEntry* ProcessSnapshot::holdingAt(const DiskPlace& folder) const {
    // An empty place would be a prefix of every entry, so it matches nothing instead.
    if (folder.place.empty()) return nullptr;
    // Every place that begins with folder's text sorts in one run from here;
    // a sibling like "folder-old" sorts inside that run too, so each is
    // checked by components.
    auto it =
        std::lower_bound(m_byPlace.begin(), m_byPlace.end(), folder, [](const HeldPlace& held, const DiskPlace& key) {
            return std::tie(held.where.device, held.where.place) < std::tie(key.device, key.place);
        });
    // first starts past the last index, meaning none. Keeping the smallest index gives /proc's
    // first holder, whichever held place sorted first.
    size_t first = m_processes.size();
    for (; it != m_byPlace.end() && it->where.device == folder.device && it->where.place.starts_with(folder.place);
         ++it) {
        // For folder "/a/b": "/a/b" and "/a/b/c" pass isAtOrInside; "/a/b-old" lies inside the run
        // because '-' sorts before '/', but it is rejected.
        if (it->process < first && isAtOrInside(it->where.place, folder.place)) first = it->process;
    }
    return first < m_processes.size() ? &m_processes[first] : nullptr;
}

bool ProcessSnapshot::isRunning(std::string_view name) const {
    if (name.empty()) return false;
    return std::any_of(m_processes.begin(), m_processes.end(), [name](const ProcessEntry& process) {
        // comm holds at most 15 bytes, so a longer program name can still match through exeName.
        return sameProgramName(process.comm, name) || sameProgramName(process.exeName, name);
    });
}

std::vector<std::string> ProcessSnapshot::names() const {
    std::vector<std::string> names;
    const auto add = [&names](const std::string& name) {
        // The linear find keeps each name at its first appearance, preserving /proc's order; the
        // cost grows with the square of the number of names.
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    for (const ProcessEntry& process : m_processes) {
        add(process.comm);
        add(process.exeName);
    }
    return names;
}

}  // namespace tolm::engine
