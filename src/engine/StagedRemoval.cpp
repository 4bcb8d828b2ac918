/*
 * Gives a permanent removal a hidden name beside its item, writes a record saying where that item
 * lies, and later puts such items back. stagedNameFor builds the name from the PID, a counter and
 * the clock. StagingRecord adds the name to a process-wide set under a mutex, writes an encoded
 * record, and undoes both when destroyed unless keep() was called. recoverStagedRemovals decodes
 * each record, skips those whose stager still runs, and renames the rest back without replacing
 * anything. putBackWhereItLies does the same for a lone staged path, using the name embedded in
 * it. Both take turns on one mutex.
 */
#include "engine/StagedRemoval.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

#include "engine/Descriptor.h"
#include "engine/PathText.h"
#include "engine/ProcessSnapshot.h"
#include "engine/RenameNoReplace.h"
#include "engine/SmallFile.h"
#include "engine/WriteAll.h"
#include "engine/XdgBaseDirs.h"

namespace tolm::engine {
namespace {

// decoded rejects any file that does not begin with exactly this line.
constexpr std::string_view kRecordHeader = "tolm staged removal 1\n";
constexpr std::string_view kRecordSuffix = ".record";
// The read limit for one record: room for the folder path, the two names and the four numbers.
constexpr std::size_t kRecordCap = 3 * PATH_MAX;
// A record that does not parse may be one being written right now.
constexpr std::time_t kUnreadableRecordAge = 3600;
// A staged name cut to fit is NAME_MAX bytes long, less at most the first
// bytes of the character it stopped before.
constexpr std::size_t kShortestCutName = NAME_MAX - 3;

// The staged names of this process's removals under way. Never destroyed:
// a removal may end after the statics have gone.
struct UnderWay {
    std::mutex lock;
    // std::less<> lets find take a string_view without building a std::string.
    std::set<std::string, std::less<>> names;
};

UnderWay& underWay() {
    // Allocated once and never deleted; the static pointer's initialisation happens only once,
    // even with threads racing.
    static UnderWay* const set = new UnderWay;
    return *set;
}

// Recoveries within the process take turns: two would race for one name.
std::mutex& recoveryTurns() {
    static std::mutex turns;
    return turns;
}

template <class Number>
std::optional<Number> numberIn(std::string_view text) {
    // The whole text must parse, so "12x" and "" both give none. from_chars also rejects a leading
    // '+' or spaces, and any value out of Number's range.
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Field 22 of /proc/PID/stat: when the process started, in clock ticks
// after boot. The name (field 2) may hold spaces and parentheses: the
// fields are counted from its closing one.
std::optional<std::uint64_t> startTimeIn(std::string_view stat) {
    // rfind takes the last ')', so a process name such as "a) b" does not end the name early.
    const size_t close = stat.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    size_t pos = close + 1;
    // Field 3 is the first token after ')'; in "1 (init) S 0 ..." it is "S". Field 22 is the
    // twentieth token after ')'. A text too short leaves an empty token, which numberIn rejects.
    for (int field = 3; field <= 22; ++field) {
        while (pos < stat.size() && stat[pos] == ' ') ++pos;
        const size_t end = std::min(stat.find(' ', pos), stat.size());
        if (field == 22) return numberIn<std::uint64_t>(stat.substr(pos, end - pos));
        pos = end;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> startTimeOf(pid_t pid) {
    const SmallFileRead stat =
        readSmallFile(processRoot() + "/" + std::to_string(pid) + "/stat", SmallFileRules{4096, false});
    if (!stat.isRead()) return std::nullopt;
    return startTimeIn(stat.text);
}

std::string joined(const std::string& folder, const std::string& name) {
    // Avoids producing "//name" when the folder is the root.
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// A single path component, so no name read from a record can reach outside its folder.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

bool isNumber(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The header, then seven fields, each ended by a NUL, with numbers as decimal text. No path or
// name can contain NUL, so any value fits.
std::string encoded(const StagedRemoval& removal) {
    std::string text(kRecordHeader);
    for (const std::string& field :
         {std::to_string(removal.pid), std::to_string(removal.startTime), std::to_string(removal.folderDevice),
          std::to_string(removal.folderInode), removal.folder, removal.staged, removal.original}) {
        text += field;
        text += '\0';
    }
    return text;
}

std::optional<StagedRemoval> decoded(std::string_view text) {
    if (!text.starts_with(kRecordHeader)) return std::nullopt;
    text.remove_prefix(kRecordHeader.size());
    std::vector<std::string_view> fields;
    while (!text.empty()) {
        // A last field without its NUL, as in a file cut short while it was being written, rejects
        // the whole record.
        const size_t end = text.find('\0');
        if (end == std::string_view::npos) return std::nullopt;
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (fields.size() != 7) return std::nullopt;
    const auto pid = numberIn<pid_t>(fields[0]);
    const auto startTime = numberIn<std::uint64_t>(fields[1]);
    const auto device = numberIn<dev_t>(fields[2]);
    const auto inode = numberIn<std::uint64_t>(fields[3]);
    // pid must be positive, while a start time of 0 passes and means unknown.
    if (!pid || *pid <= 0 || !startTime || !device || !inode) return std::nullopt;
    if (!fields[4].starts_with('/') || !isPlainName(fields[5]) || !isPlainName(fields[6])) return std::nullopt;
    // The staged name must also be in the staged format and carry a valid PID.
    if (!stagerOf(fields[5])) return std::nullopt;
    return StagedRemoval{
        *pid, *startTime, *device, *inode, std::string(fields[4]), std::string(fields[5]), std::string(fields[6])};
}

// putBack: renamed. leftOver: keep the record and try again later. gone: the record no longer
// leads anywhere and is dropped.
enum class Recovered { putBack, leftOver, gone };

// Puts one item whose process has ended back under its own name.
Recovered recover(const StagedRemoval& removal) {
    const Descriptor folder(::open(removal.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // errno is read straight after the failed open. ENOENT or ENOTDIR mean the folder path has
    // gone; any other error, such as EACCES, keeps the record.
    if (!folder.valid()) return errno == ENOENT || errno == ENOTDIR ? Recovered::gone : Recovered::leftOver;
    struct stat st;
    if (::fstat(folder.get(), &st) != 0) return Recovered::leftOver;
    // Another folder under the same path: where the item went is unknown.
    if (st.st_dev != removal.folderDevice || st.st_ino != removal.folderInode) return Recovered::gone;
    // AT_SYMLINK_NOFOLLOW lets a staged symbolic link count as present even when its target is
    // gone.
    if (::fstatat(folder.get(), removal.staged.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Recovered::gone : Recovered::leftOver;
    // renameNoReplace never overwrites. When the original name is taken, it returns nonzero and
    // the item stays under its staged name.
    if (renameNoReplace(folder.get(), removal.staged, folder.get(), removal.original) != 0) return Recovered::leftOver;
    return Recovered::putBack;
}

void forget(const std::string& staged) {
    // A moved-from object has an empty name, so it removes nothing from the set.
    if (staged.empty()) return;
    UnderWay& set = underWay();
    std::lock_guard hold(set.lock);
    set.names.erase(staged);
}

}  // namespace

std::string StagedRemoval::stagedPath() const { return joined(folder, staged); }
std::string StagedRemoval::originalPath() const { return joined(folder, original); }

std::string stagedNameFor(std::string_view original) {
    // The counter keeps two names of one process apart even within the same nanosecond; fetch_add
    // makes that hold across threads.
    static std::atomic<unsigned> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    std::string name = std::string(kStagedNamePrefix) + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1)) + "-" + std::to_string(now.tv_nsec) + "-";
    // For example, ".tolm-removing-1234-7-123456789-" is 32 bytes, so NAME_MAX 255 leaves room for
    // 223 bytes of the original.
    size_t keep = std::min(original.size(), NAME_MAX - name.size());
    if (keep < original.size()) {
        while (keep > 0 && (static_cast<unsigned char>(original[keep]) & 0xC0) == 0x80) --keep;
    }
    name += original.substr(0, keep);
    return name;
}

std::optional<pid_t> stagerOf(std::string_view name) {
    if (!name.starts_with(kStagedNamePrefix)) return std::nullopt;
    name.remove_prefix(kStagedNamePrefix.size());
    // Reads the digits up to the first '-' after the prefix; a name like ".tolm-removing-x-" or a
    // PID of 0 gives none.
    const auto pid = numberIn<pid_t>(name.substr(0, name.find('-')));
    if (!pid || *pid <= 0) return std::nullopt;
    return pid;
}

// The trailing '-' keeps PID 12's prefix from matching the names of PID 123.
std::string ownStagedNamePrefix() { return std::string(kStagedNamePrefix) + std::to_string(::getpid()) + "-"; }

std::optional<std::string_view> originalNameIn(std::string_view staged) {
    // A name of kShortestCutName bytes or more may have been cut, so its tail may be only part of
    // the original name.
    if (!stagerOf(staged) || staged.size() >= kShortestCutName) return std::nullopt;
    staged.remove_prefix(kStagedNamePrefix.size());
    for (int field = 0; field < 3; ++field) {  // the PID, the counter and the clock
        const size_t dash = staged.find('-');
        if (dash == std::string_view::npos || !isNumber(staged.substr(0, dash))) return std::nullopt;
        staged.remove_prefix(dash + 1);
    }
    // An empty or "." remainder after the clock field gives none.
    if (!isPlainName(staged)) return std::nullopt;
    return staged;
}

bool stagerRunning(pid_t pid, std::uint64_t startTime) {
    if (pid == ::getpid()) return true;
    struct stat st;
    // No /proc entry (ENOENT) means the process has ended. Any other stat failure is taken as
    // still running, so its item is left alone.
    if (::stat((processRoot() + "/" + std::to_string(pid)).c_str(), &st) != 0) return errno != ENOENT;
    if (startTime == 0) return true;
    // A start that cannot be read is taken to be the one recorded.
    const std::optional<std::uint64_t> started = startTimeOf(pid);
    return !started || *started == startTime;
}

bool stagingUnderWay(std::string_view staged, std::uint64_t startTime) {
    const std::optional<pid_t> pid = stagerOf(staged);
    if (!pid) return false;
    // Another PID is judged by the process table. This process's own PID is judged only by the
    // live set, read under its lock.
    if (*pid != ::getpid()) return stagerRunning(*pid, startTime);
    UnderWay& set = underWay();
    std::lock_guard hold(set.lock);
    return set.names.find(staged) != set.names.end();
}

std::string stagedRemovalRecords() {
    const std::string data = xdgBaseDirs().dataHome;
    // Without a data folder there is nowhere to keep records, so writer and recovery both get ""
    // and do nothing.
    return data.empty() ? std::string() : data + "/Tolm/removing";
}

std::string writeStagedRemoval(const StagedRemoval& removal) {
    const std::string folder = stagedRemovalRecords();
    if (folder.empty()) return {};
    std::error_code ignored;
    // Errors are ignored here; if the folder is still missing, mkostemps fails and no record is
    // written.
    std::filesystem::create_directories(folder, ignored);
    std::string path = folder + "/XXXXXX" + std::string(kRecordSuffix);
    // mkostemps replaces XXXXXX, keeps the 7-byte ".record" suffix, and creates the file
    // exclusively, so two writers never share one file.
    const int fd = ::mkostemps(path.data(), static_cast<int>(kRecordSuffix.size()), O_CLOEXEC);
    if (fd < 0) return {};
    const bool written = writeAll(fd, encoded(removal));
    // A failed close or a short write leaves a damaged record, so the file is unlinked and ""
    // returned.
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

StagingRecord::StagingRecord(int folderFd, const std::string& folder, const std::string& staged,
                             const std::string& original)
    : m_staged(staged) {
    {
        // The name is registered first, so it counts as under way even if fstat or the write fails
        // afterwards.
        UnderWay& set = underWay();
        std::lock_guard hold(set.lock);
        set.names.insert(staged);
    }
    struct stat st;
    if (::fstat(folderFd, &st) != 0) return;
    // The start time lets a later recovery tell this process apart from another one given the same
    // PID; it is 0 when unreadable. The folder identity comes from the open descriptor, not from
    // the path.
    m_file = writeStagedRemoval(StagedRemoval{::getpid(), startTimeOf(::getpid()).value_or(0), st.st_dev,
                                              static_cast<std::uint64_t>(st.st_ino), folder, staged, original});
}

StagingRecord::~StagingRecord() {
    // The file is unlinked only when it was written and keep() was not called; the name is always
    // dropped from the set.
    if (!m_file.empty()) ::unlink(m_file.c_str());
    forget(m_staged);
}

StagingRecord::StagingRecord(StagingRecord&& other) noexcept
    : m_file(std::exchange(other.m_file, {})), m_staged(std::exchange(other.m_staged, {})) {}

StagingRecord& StagingRecord::operator=(StagingRecord&& other) noexcept {
    if (this != &other) {
        // This object's own record and name are released first, as its destructor would release
        // them.
        if (!m_file.empty()) ::unlink(m_file.c_str());
        forget(m_staged);
        m_file = std::exchange(other.m_file, {});
        m_staged = std::exchange(other.m_staged, {});
    }
    return *this;
}

StagedRecovery recoverStagedRemovals() {
    // Held for the whole pass, so two recoveries never race to rename the same item.
    std::lock_guard turn(recoveryTurns());
    StagedRecovery recovery;
    const std::string folder = stagedRemovalRecords();
    if (folder.empty()) return recovery;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return recovery;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // Names are collected before any record is read or unlinked. The size test excludes a file
        // named only ".record".
        if (name.size() > kRecordSuffix.size() && name.ends_with(kRecordSuffix)) names.emplace_back(name);
    }
    const int fd = ::dirfd(dir);
    for (const std::string& name : names) {
        const SmallFileRead read = readSmallFileAt(fd, name.c_str(), SmallFileRules{kRecordCap, false});
        if (!read.isRead()) continue;
        const std::optional<StagedRemoval> removal = decoded(read.text);
        // An unparsable record is unlinked only once its mtime is over an hour old; a younger one
        // is left, since it may still be being written.
        if (!removal) {
            struct stat st;
            if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                std::time(nullptr) - st.st_mtime > kUnreadableRecordAge)
                ::unlinkat(fd, name.c_str(), 0);
            continue;
        }
        // The staged name gives the stager's PID, and the recorded start time tells a reused PID
        // apart.
        if (stagingUnderWay(removal->staged, removal->startTime)) {
            recovery.running.push_back(*removal);
            continue;
        }
        switch (recover(*removal)) {
            case Recovered::putBack:
                recovery.putBack.push_back(*removal);
                ::unlinkat(fd, name.c_str(), 0);
                break;
            // A gone item's record leads nowhere, so it is dropped. A leftOver item keeps its
            // record for the next pass.
            case Recovered::gone: ::unlinkat(fd, name.c_str(), 0); break;
            case Recovered::leftOver: recovery.leftOver.push_back(*removal); break;
        }
    }
    ::closedir(dir);
    return recovery;
}

PutBack putBackWhereItLies(const std::string& stagedPath) {
    std::lock_guard turn(recoveryTurns());
    // Only the last component is the staged name; the folder is taken from the path as given,
    // wherever the item now lies.
    const std::string staged(lastComponent(stagedPath));
    // No start time is passed, so for another process any process with that PID counts as the
    // stager.
    if (stagingUnderWay(staged)) return PutBack::underWay;
    const std::optional<std::string_view> original = originalNameIn(staged);
    // notDone when the name may have been cut and the original is therefore not known for certain.
    if (!original) return PutBack::notDone;
    const Descriptor folder(::open(parentFolder(stagedPath).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) return errno == ENOENT || errno == ENOTDIR ? PutBack::gone : PutBack::notDone;
    // renameNoReplace returns 0 or an errno value: EEXIST means the own name is taken, and ENOENT
    // means nothing lies at the staged path.
    switch (renameNoReplace(folder.get(), staged, folder.get(), std::string(*original))) {
        case 0: return PutBack::done;
        case EEXIST: return PutBack::taken;
        case ENOENT: return PutBack::gone;
        default: return PutBack::notDone;
    }
}

}  // namespace tolm::engine
