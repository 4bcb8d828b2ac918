/*
 * Keeps the records that let a permanent removal's staged item be put back after a crash.
 * StagingRecord registers a staged name in a process-wide set and writes a NUL-separated record
 * under the XDG data home; its destructor undoes both. recoverStagedRemovals reads every record,
 * leaves alone those whose staging process still runs (matched by pid and start time, or by the
 * name still registered here), and renames other staged items back under their original names when
 * the folder and the item's identity still match. putBackWhereItLies does the same for one staged
 * path. Both hold one mutex, so two recoveries in a process never race for one name.
 */
#include "engine/removal/StagedRemoval.h"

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
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/common/Descriptor.h"
#include "engine/common/PathText.h"
#include "engine/common/SmallFile.h"
#include "engine/common/WriteAll.h"
#include "engine/common/XdgBaseDirs.h"
#include "engine/removal/ProcessSnapshot.h"
#include "engine/removal/RenameNoReplace.h"

namespace tolm::engine {
namespace {

// Version 2 adds the item's identity. A record of version 1 does not say
// which item it was written for: it leads nowhere.
constexpr std::string_view kRecordHeader = "tolm staged removal 2\n";
// readRecords deletes a record with this header without reading further.
constexpr std::string_view kOlderRecordHeader = "tolm staged removal 1\n";
constexpr std::string_view kRecordSuffix = ".record";
// Bounds the read of one record: one folder path, two names and short numeric fields fit well
// below it.
constexpr std::size_t kRecordCap = 3 * PATH_MAX;
// A record that does not parse may be one being written right now.
constexpr std::time_t kUnreadableRecordAge = 3600;

// The staged names of this process's removals under way, each with the
// device and inode of the item it stages. Never destroyed: a removal may
// end after the statics have gone.
struct UnderWay {
    std::mutex lock;
    // std::less<> lets stagedHereNow look a string_view up without building a string.
    std::map<std::string, FileID, std::less<>> names;
};

UnderWay& underWay() {
    // Allocated and never freed, so a StagingRecord destroyed during static destruction still
    // finds a live set.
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
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Rejects empty text, trailing characters and overflow: "12a" and "" give none. A signed type
    // accepts "-5", so callers check for a positive value.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Field 22 of /proc/PID/stat: when the process started, in clock ticks
// after boot. The name (field 2) may hold spaces and parentheses: the
// fields are counted from its closing one.
std::optional<std::uint64_t> startTimeIn(std::string_view stat) {
    // The last ')' ends the name, so a name like "a) b" cannot shift the count; field 3, the
    // state, follows it.
    const size_t close = stat.rfind(')');
    if (close == std::string_view::npos) return std::nullopt;
    size_t pos = close + 1;
    for (int field = 3; field <= 22; ++field) {
        while (pos < stat.size() && stat[pos] == ' ') ++pos;
        const size_t end = std::min(stat.find(' ', pos), stat.size());
        // If the line ends before field 22, pos reaches the end, the substring is empty and
        // numberIn gives none.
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
    // Avoids a doubled slash at the root: "/" and "x" give "/x", "/a" and "x" give "/a/x".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool isPlainName(std::string_view name) {
    // Only such names are accepted from a record, so its staged and original names always stay
    // inside its folder.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

// The parts of the item's incarnation a record keeps: its birth time
// ("SECONDS.NANOSECONDS") and its generation, each "" when not recorded.
std::string birthField(const Incarnation& incarnation) {
    if (!incarnation.hasBirth) return {};
    // Nanoseconds are not zero-padded, so seconds 12 and nanoseconds 5 give "12.5". incarnationIn
    // reads the two parts back as 12 and 5, not as half a second.
    return std::to_string(incarnation.seconds) + "." + std::to_string(incarnation.nanoseconds);
}

std::string generationField(const Incarnation& incarnation) {
    return incarnation.hasGeneration ? std::to_string(incarnation.generation) : std::string();
}

// An empty field leaves that part unrecorded; a malformed one rejects the whole record.
std::optional<Incarnation> incarnationIn(std::string_view birth, std::string_view generation) {
    Incarnation incarnation;
    if (!birth.empty()) {
        const size_t dot = birth.find('.');
        if (dot == std::string_view::npos) return std::nullopt;
        const auto seconds = numberIn<std::uint32_t>(birth.substr(0, dot));
        const auto nanoseconds = numberIn<std::uint32_t>(birth.substr(dot + 1));
        if (!seconds || !nanoseconds) return std::nullopt;
        incarnation.setBirth(*seconds, *nanoseconds);
    }
    if (!generation.empty()) {
        const auto value = numberIn<std::uint32_t>(generation);
        if (!value) return std::nullopt;
        incarnation.setGeneration(*value);
    }
    return incarnation;
}

// Header, then eleven fields, each ending in NUL. NUL never occurs in a path, so decoded can split
// on it; decoded reads the fields by position in this order.
std::string encoded(const StagedRemoval& removal) {
    std::string text(kRecordHeader);
    for (const std::string& field :
         {std::to_string(removal.pid), std::to_string(removal.startTime), std::to_string(removal.folderDevice),
          std::to_string(removal.folderInode), removal.folder, removal.staged, removal.original,
          std::to_string(removal.item.file.device), std::to_string(removal.item.file.inode),
          birthField(removal.item.incarnation), generationField(removal.item.incarnation)}) {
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
        const size_t end = text.find('\0');
        // A last field without its NUL, as a cut-off write leaves it, rejects the record.
        if (end == std::string_view::npos) return std::nullopt;
        fields.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (fields.size() != 11) return std::nullopt;
    const auto pid = numberIn<pid_t>(fields[0]);
    const auto startTime = numberIn<std::uint64_t>(fields[1]);
    const auto device = numberIn<dev_t>(fields[2]);
    const auto inode = numberIn<std::uint64_t>(fields[3]);
    const auto itemDevice = numberIn<dev_t>(fields[7]);
    const auto itemInode = numberIn<std::uint64_t>(fields[8]);
    const auto incarnation = incarnationIn(fields[9], fields[10]);
    // A pid must be positive and the item's inode nonzero.
    if (!pid || *pid <= 0 || !startTime || !device || !inode) return std::nullopt;
    if (!itemDevice || !itemInode || *itemInode == 0 || !incarnation) return std::nullopt;
    if (!fields[4].starts_with('/') || !isPlainName(fields[5]) || !isPlainName(fields[6])) return std::nullopt;
    // The staged name must carry the prefix and a pid, as stagedNameFor makes it, so recovery
    // renames only entries named that way.
    if (!stagerOf(fields[5])) return std::nullopt;
    return StagedRemoval{*pid,
                         *startTime,
                         *device,
                         *inode,
                         std::string(fields[4]),
                         std::string(fields[5]),
                         std::string(fields[6]),
                         ItemIdentity{FileID{*itemDevice, *itemInode}, *incarnation}};
}

// Whether the entry `name` of the open folder is the item a record was
// written for. The staging rename moved its change time.
bool isRecordedItem(int folderFd, const std::string& name, const StagedRemoval& removal) {
    return removal.item.admitsChanged(identityAt(folderFd, name.c_str()));
}

// Every record of stagedRemovalRecords() that reads as one, with its file's
// name in `folderFd`; an older record is dropped (it leads nowhere), an
// unreadable one once it is old enough not to be one being written.
std::vector<std::pair<std::string, StagedRemoval>> readRecords(int folderFd) {
    std::vector<std::string> names;
    {
        // fdopendir takes over the descriptor it is given and closedir closes it; the duplicate
        // keeps folderFd open for the reads that follow.
        const int listed = ::dup(folderFd);
        DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
        if (!dir) {
            if (listed >= 0) ::close(listed);
            return {};
        }
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            // Longer than the suffix, so an entry named ".record" alone is skipped.
            if (name.size() > kRecordSuffix.size() && name.ends_with(kRecordSuffix)) names.emplace_back(name);
        }
        ::closedir(dir);
    }
    std::vector<std::pair<std::string, StagedRemoval>> records;
    for (std::string& name : names) {
        const SmallFileRead read = readSmallFileAt(folderFd, name.c_str(), SmallFileRules{kRecordCap, false});
        // A record that cannot be read is skipped and kept for a later pass.
        if (!read.isRead()) continue;
        if (std::optional<StagedRemoval> removal = decoded(read.text)) {
            records.emplace_back(std::move(name), std::move(*removal));
            continue;
        }
        struct stat st;
        // A version 1 record goes at once. An unparseable one goes only after an hour without
        // change: a fresh one may be a file writeStagedRemoval is still writing.
        if (std::string_view(read.text).starts_with(kOlderRecordHeader) ||
            (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
             std::time(nullptr) - st.st_mtime > kUnreadableRecordAge))
            ::unlinkat(folderFd, name.c_str(), 0);
    }
    return records;
}

// putBack: renamed back; gone: nothing left or another item under the staged name, so the record
// is deleted; leftOver: could not be checked or renamed; elsewhere: the folder is no longer at its
// path. The last two keep the record.
enum class Recovered { putBack, leftOver, gone, elsewhere };

// Puts one item whose process has ended back under its own name, where its
// record's folder lies.
Recovered recover(const StagedRemoval& removal) {
    const Descriptor folder(::open(removal.folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // A missing folder means it moved; other errors, such as EACCES, leave the record for a later
    // try.
    if (!folder.valid()) return errno == ENOENT || errno == ENOTDIR ? Recovered::elsewhere : Recovered::leftOver;
    struct stat st;
    if (::fstat(folder.get(), &st) != 0) return Recovered::leftOver;
    // Another folder under the same path: the folder moved, and the item
    // with it; what lies here is another item.
    if (st.st_dev != removal.folderDevice || st.st_ino != removal.folderInode) return Recovered::elsewhere;
    if (::fstatat(folder.get(), removal.staged.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Recovered::gone : Recovered::leftOver;
    // An entry under the staged name that is not the recorded item is left untouched, and its
    // record is dropped.
    if (!isRecordedItem(folder.get(), removal.staged, removal)) return Recovered::gone;
    // Never replaces what now lies under the original name; the item then stays staged.
    if (renameNoReplace(folder.get(), removal.staged, folder.get(), removal.original) != 0) return Recovered::leftOver;
    return Recovered::putBack;
}

void forget(const std::string& staged) {
    // A moved-from StagingRecord holds an empty name and has nothing to forget.
    if (staged.empty()) return;
    UnderWay& set = underWay();
    std::lock_guard hold(set.lock);
    set.names.erase(staged);
}

}  // namespace

std::string StagedRemoval::stagedPath() const { return joined(folder, staged); }
std::string StagedRemoval::originalPath() const { return joined(folder, original); }

std::string stagedNameFor(std::string_view original) {
    static std::atomic<unsigned> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The pid lets stagerOf find the process that staged; the counter and the clock's nanoseconds
    // keep two stagings of one process apart.
    std::string name = std::string(kStagedNamePrefix) + std::to_string(::getpid()) + "-" +
                       std::to_string(counter.fetch_add(1)) + "-" + std::to_string(now.tv_nsec) + "-";
    // The whole name is kept within NAME_MAX: if the prefix part takes 40 bytes, at most 215 bytes
    // of the original follow, with NAME_MAX at 255.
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
    // With no '-', the whole rest is parsed, and any non-digit in it rejects the name.
    const auto pid = numberIn<pid_t>(name.substr(0, name.find('-')));
    if (!pid || *pid <= 0) return std::nullopt;
    return pid;
}

std::string ownStagedNamePrefix() { return std::string(kStagedNamePrefix) + std::to_string(::getpid()) + "-"; }

bool stagerRunning(pid_t pid, std::uint64_t startTime) {
    // This process is always running, whatever the start time.
    if (pid == ::getpid()) return true;
    struct stat st;
    // Only a missing /proc entry means the process ended; any other error counts as running, so
    // nothing is taken from a live process.
    if (::stat((processRoot() + "/" + std::to_string(pid)).c_str(), &st) != 0) return errno != ENOENT;
    // A start time of 0 is recorded when the stager's own could not be read; any process with that
    // pid then counts as the stager.
    if (startTime == 0) return true;
    // A start that cannot be read is taken to be the one recorded.
    const std::optional<std::uint64_t> started = startTimeOf(pid);
    // A pid reused by a later process has a different start time, so its record is recovered.
    return !started || *started == startTime;
}

bool stagingUnderWay(std::string_view staged, std::uint64_t startTime) {
    const std::optional<pid_t> pid = stagerOf(staged);
    if (!pid) return false;
    // A staging of this process counts as under way only while its StagingRecord still registers
    // the name.
    if (*pid != ::getpid()) return stagerRunning(*pid, startTime);
    UnderWay& set = underWay();
    std::lock_guard hold(set.lock);
    return set.names.find(staged) != set.names.end();
}

bool stagedHereNow(int folderFd, std::string_view name) {
    FileID item;
    {
        UnderWay& set = underWay();
        std::lock_guard hold(set.lock);
        const auto found = set.names.find(name);
        if (found == set.names.end()) return false;
        item = found->second;
    }
    struct stat st;
    // Gone already: nothing of it is left to walk.
    if (::fstatat(folderFd, std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    return identityOf(st) == item;
}

std::string stagedRemovalRecords() {
    const std::string data = xdgBaseDirs().dataHome;
    // With no data home, no record is written and none is read.
    return data.empty() ? std::string() : data + "/Tolm/removing";
}

std::string writeStagedRemoval(const StagedRemoval& removal) {
    const std::string folder = stagedRemovalRecords();
    // A record that cannot say which item it leads to would lead nowhere.
    if (folder.empty() || !removal.item.recorded()) return {};
    std::error_code ignored;
    // Errors are ignored here: mkostemps then fails and nothing is written.
    std::filesystem::create_directories(folder, ignored);
    std::string path = folder + "/XXXXXX" + std::string(kRecordSuffix);
    // The six X's are replaced and the suffix kept, so readRecords finds the file by its ending.
    const int fd = ::mkostemps(path.data(), static_cast<int>(kRecordSuffix.size()), O_CLOEXEC);
    if (fd < 0) return {};
    const bool written = writeAll(fd, encoded(removal));
    // A short write or failed close removes the file, so no half record is left behind by a
    // process that goes on running.
    if (::close(fd) != 0 || !written) {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

StagingRecord::StagingRecord(int folderFd, const std::string& folder, const std::string& staged,
                             const std::string& original, const ItemIdentity& item)
    : m_staged(staged) {
    {
        UnderWay& set = underWay();
        std::lock_guard hold(set.lock);
        // The name is registered before the record is written, so this process's recovery never
        // treats it as abandoned; it stays registered even when no record can be written.
        set.names.insert_or_assign(staged, item.file);
    }
    struct stat st;
    // Without the folder's identity no record is written and m_file stays empty.
    if (::fstat(folderFd, &st) != 0) return;
    m_file = writeStagedRemoval(StagedRemoval{::getpid(), startTimeOf(::getpid()).value_or(0), st.st_dev,
                                              static_cast<std::uint64_t>(st.st_ino), folder, staged, original, item});
}

StagingRecord::~StagingRecord() {
    if (!m_file.empty()) ::unlink(m_file.c_str());
    forget(m_staged);
}

StagingRecord::StagingRecord(StagingRecord&& other) noexcept
    : m_file(std::exchange(other.m_file, {})), m_staged(std::exchange(other.m_staged, {})) {}

// Releases this object's own record and name before taking over the other's.
StagingRecord& StagingRecord::operator=(StagingRecord&& other) noexcept {
    if (this != &other) {
        if (!m_file.empty()) ::unlink(m_file.c_str());
        forget(m_staged);
        m_file = std::exchange(other.m_file, {});
        m_staged = std::exchange(other.m_staged, {});
    }
    return *this;
}

StagedRecovery recoverStagedRemovals() {
    // Held for the whole pass, so putBackWhereItLies cannot rename one of these items meanwhile.
    std::lock_guard turn(recoveryTurns());
    StagedRecovery recovery;
    const std::string folder = stagedRemovalRecords();
    if (folder.empty()) return recovery;
    const Descriptor records(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!records.valid()) return recovery;
    for (auto& [name, removal] : readRecords(records.get())) {
        // The record of a staging still under way is left as it is.
        if (stagingUnderWay(removal.staged, removal.startTime)) {
            recovery.running.push_back(std::move(removal));
            continue;
        }
        switch (recover(removal)) {
            case Recovered::putBack:
                recovery.putBack.push_back(std::move(removal));
                ::unlinkat(records.get(), name.c_str(), 0);
                break;
            case Recovered::gone: ::unlinkat(records.get(), name.c_str(), 0); break;
            case Recovered::leftOver: recovery.leftOver.push_back(std::move(removal)); break;
            case Recovered::elsewhere: recovery.elsewhere.push_back(std::move(removal)); break;
        }
    }
    return recovery;
}

PutBackOutcome putBackWhereItLies(const std::string& stagedPath) {
    std::lock_guard turn(recoveryTurns());
    const std::string staged(lastComponent(stagedPath));
    // What cannot be read cannot be known for the record's item: left alone.
    const Descriptor folder(::open(parentFolder(stagedPath).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // A missing folder means the item is gone; any other error leaves it alone.
    if (!folder.valid()) return {errno == ENOENT || errno == ENOTDIR ? PutBack::gone : PutBack::noRecord, {}};
    struct stat st;
    if (::fstatat(folder.get(), staged.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return {errno == ENOENT ? PutBack::gone : PutBack::noRecord, {}};
    const std::string recordsFolder = stagedRemovalRecords();
    const Descriptor records(recordsFolder.empty() ? -1
                                                   : ::open(recordsFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // With no records folder there is no record to lead anywhere: the default outcome.
    if (!records.valid()) return {};
    for (const auto& [name, removal] : readRecords(records.get())) {
        // The record must name this staged entry, and the entry must still be the item it was
        // written for.
        if (removal.staged != staged || !isRecordedItem(folder.get(), staged, removal)) continue;
        // A staging under way is not taken from its process.
        if (stagingUnderWay(removal.staged, removal.startTime)) return {PutBack::underWay, removal.original};
        switch (renameNoReplace(folder.get(), staged, folder.get(), removal.original)) {
            // The record is deleted only once the item is back under its own name.
            case 0: ::unlinkat(records.get(), name.c_str(), 0); return {PutBack::done, removal.original};
            case EEXIST: return {PutBack::taken, removal.original};
            case ENOENT: return {PutBack::gone, removal.original};
            default: return {PutBack::notDone, removal.original};
        }
    }
    return {};
}

}  // namespace tolm::engine
