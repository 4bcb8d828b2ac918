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
// What a survey finds under a staged name where no record leads (the folder
// holding it was moved, or no record could be written) goes back under the
// name the staged one ends with, in the folder where it lies now.
// An item whose removal is under way is never touched: in another process,
// while that process runs; in this one, while its StagingRecord lives. What
// this process's own removal left (its name was taken when it ended) is no
// longer under way, and is put back or listed like any other.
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

// The start of every staged name this process gives: a cheap first look,
// before stagingUnderWay(), for a survey that leaves out what this
// process is removing.
std::string ownStagedNamePrefix();

// The item's own name a staged name was made from; none for another name,
// or when the staged name may hold only the start of it (cut to fit).
std::optional<std::string_view> originalNameIn(std::string_view staged);

// Whether the process that staged a removal still runs: always for this
// process; otherwise a process with that PID under processRoot()
// (ProcessSnapshot.h) whose start matches the recorded one (startTime 0:
// any process with that PID counts).
bool stagerRunning(pid_t pid, std::uint64_t startTime = 0);

// Whether the removal that staged an item under this name is still under
// way: for this process's names, while that removal's StagingRecord lives
// (a name of this PID without one was left by a removal that ended, or by
// an earlier process of the same PID); for another's, stagerRunning(). No
// for a name that is not a staged one.
bool stagingUnderWay(std::string_view staged, std::uint64_t startTime = 0);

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
// called. While it lives, the staged name counts as under way
// (stagingUnderWay()), whether or not a record could be written. Move-only.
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
    std::string m_file;    // "" once kept, or when none was written
    std::string m_staged;  // the name under way; "" once moved from
};

struct StagedRecovery {
    std::vector<StagedRemoval> putBack;   // back under their own names now
    std::vector<StagedRemoval> leftOver;  // still under their staged names: the own name is taken, or the rename failed
    std::vector<StagedRemoval> running;   // their process still runs: left alone
};

// Acts on every record of stagedRemovalRecords() whose removal is no longer
// under way: puts the item back under its own name when nothing is there,
// and drops the record; keeps the record of one whose name is taken. A
// record whose item or folder is gone (removed since, or the folder moved)
// is dropped: a survey finds the item where it lies now.
StagedRecovery recoverStagedRemovals();

enum class PutBack {
    done,      // back under its own name
    taken,     // something else has that name
    gone,      // nothing lies at the staged path
    underWay,  // its removal is still under way: left alone
    notDone,   // the own name is not known for certain, or the rename failed otherwise
};

// Puts what a removal left at stagedPath back under the name its staged
// name was made from, in the folder where it lies now: for an item found
// where no record leads.
PutBack putBackWhereItLies(const std::string& stagedPath);

}  // namespace tolm::engine
