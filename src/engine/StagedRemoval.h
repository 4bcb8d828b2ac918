#pragma once
// The hidden name a permanent removal moves its item to before it removes
// it (".tolm-removing-PID-N-NSEC-NAME", beside the item), the record that
// says where such an item lies and what it was called, and the recovery of
// what a removal cut short left there.
//
// A removal that ends, either way, leaves nothing hidden: what stays goes
// back under its own name. A process that is killed meanwhile (a log-out)
// cannot; its record, in Tolm's data folder ($XDG_DATA_HOME/Tolm/removing),
// lets the next start or survey put the rest back under its name, or, when
// that name has been taken, leave it where it is for the survey to list.
// An item whose process still runs (this process included) is never
// touched.
//
// Thread: any. Recoveries within the process take turns.
// Failure: never throws. A record that cannot be written leaves the removal
// without one: the survey still finds the hidden name.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolm::engine {

inline constexpr std::string_view kStagedNamePrefix = ".tolm-removing-";

// A name for original's removal that nothing else uses: this process's
// PID, a counter and the clock, then original itself, cut (at a character's
// start) so the whole fits a file name.
std::string stagedNameFor(std::string_view original);

// The PID a staged name carries; none for another name.
std::optional<pid_t> stagerOf(std::string_view name);

// Whether the process that staged a removal still runs: always for this
// process; otherwise a process with that PID under processRoot()
// (ProcessSnapshot.h) whose start matches the recorded one (startTime 0:
// any process with that PID counts).
bool stagerRunning(pid_t pid, std::uint64_t startTime = 0);

// What a record says.
struct StagedRemoval {
    pid_t pid = 0;
    std::uint64_t startTime = 0;  // clock ticks after boot (/proc/PID/stat); 0 when unknown
    dev_t folderDevice = 0;       // the folder the item lies in
    std::uint64_t folderInode = 0;
    std::string folder;    // its path, as the removal spelled it
    std::string staged;    // the item's name while it is removed
    std::string original;  // its own name

    std::string stagedPath() const;
    std::string originalPath() const;
};

// Where the records are kept; "" without a data folder.
std::string stagedRemovalRecords();

// Writes a record into stagedRemovalRecords() (made when missing); its file's
// path, or "" when it could not be written. What StagingRecord writes; tests
// write other processes' records with it.
std::string writeStagedRemoval(const StagedRemoval& removal);

// The record of one removal by this process, written before the item is
// moved to its staged name, and removed with this object unless keep() was
// called. Move-only.
class StagingRecord {
public:
    StagingRecord() = default;
    // For original inside the open folder folderFd (path folder), staged as staged.
    StagingRecord(int folderFd, const std::string& folder, const std::string& staged, const std::string& original);
    ~StagingRecord();
    StagingRecord(StagingRecord&& other) noexcept;
    StagingRecord& operator=(StagingRecord&& other) noexcept;
    StagingRecord(const StagingRecord&) = delete;
    StagingRecord& operator=(const StagingRecord&) = delete;

    // Something stays under the staged name: the record stays for a later
    // start, once this process has ended.
    void keep() { m_file.clear(); }

private:
    std::string m_file;  // "" once kept, or when none was written
};

struct StagedRecovery {
    std::vector<StagedRemoval> putBack;   // back under their own names now
    std::vector<StagedRemoval> leftOver;  // still under their staged names: the own name is taken, or the rename failed
    std::vector<StagedRemoval> running;   // their process still runs: left alone
};

// Acts on every record of stagedRemovalRecords() whose process has ended:
// puts the item back under its own name when nothing is there, and drops the
// record; keeps the record of one whose name is taken. A record whose item
// or folder is gone (removed since, or the folder moved) is dropped.
StagedRecovery recoverStagedRemovals();

}  // namespace tolm::engine
