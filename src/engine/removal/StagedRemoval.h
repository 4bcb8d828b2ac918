#pragma once
// The hidden name a permanent removal moves its item to before it removes
// it (".tolm-removing-PID-N-NSEC-NAME", beside the item), the record that
// says where such an item lies, which item it is and what it was called,
// and the recovery of what a removal cut short left there.
//
// A removal that ends, either way, leaves nothing hidden: what stays goes
// back under its own name. A process that is killed meanwhile (a log-out)
// cannot; its record, in Tolm's data folder ($XDG_DATA_HOME/Tolm/removing),
// lets the next start or survey put the rest back under its name, or, when
// that name has been taken, leave it where it is for the survey to list.
// Only a record leads to a rename, and only to the item it was written for
// (its device, inode, birth time and generation, read again before the
// rename): where the record's folder still lies, or wherever a survey meets
// that item under its staged name (the folder holding it was moved). A
// name that merely looks staged (a cloned repository can carry one) is an
// ordinary name: nothing renames it, whatever process its PID names. Where
// no record could be written, what a killed removal left stays as it is.
// An item whose removal is under way is never touched: in another process,
// while that process runs; in this one, while its StagingRecord lives. What
// this process's own removal left (its name was taken when it ended) is no
// longer under way, and is put back or listed like any other.
//
// Thread: any. Recoveries within the process take turns.
// Failure: never throws. A record that cannot be written leaves the removal
// without one: what it leaves stays under its hidden name.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/common/ItemIdentity.h"

namespace tolm::engine {

inline constexpr std::string_view kStagedNamePrefix = ".tolm-removing-";

// A name for original's removal that nothing else uses: this process's
// PID, a counter and the clock, then original itself, cut (at a character's
// start) so the whole fits a file name.
std::string stagedNameFor(std::string_view original);

// The PID a staged name carries; none for another name.
std::optional<pid_t> stagerOf(std::string_view name);

// The start of every staged name this process gives: a cheap first look,
// before stagedHereNow(), for a survey that leaves out what this process is
// removing.
std::string ownStagedNamePrefix();

// Whether the process that staged a removal still runs: always for this
// process; otherwise a process with that PID under processRoot()
// (ProcessSnapshot.h) whose start matches the recorded one (startTime 0:
// any process with that PID counts).
bool stagerRunning(pid_t pid, std::uint64_t startTime = 0);

// Whether the removal that staged an item under this name is still under
// way: for this process's names, while that removal's StagingRecord lives
// (a name of this PID without one was left by a removal that ended, or by
// an earlier process of the same PID); for another's, stagerRunning(). No
// for a name that is not a staged one. By the name alone: for a record,
// which says which item it stages; an entry met in a folder is asked
// through stagedHereNow().
bool stagingUnderWay(std::string_view staged, std::uint64_t startTime = 0);

// Whether the entry `name` of the open folder folderFd is an item this
// process is removing for good right now: a live StagingRecord's name, and
// the very item that record was written for (device and inode, read now
// without following a link), or nothing any more (removed meanwhile).
// Anything else carrying the name, elsewhere or planted, is not. One lookup
// under a lock and, for a name under way, one fstatat: for the few names
// that begin with ownStagedNamePrefix().
bool stagedHereNow(int folderFd, std::string_view name);

// What a record says.
struct StagedRemoval {
    pid_t pid = 0;
    std::uint64_t startTime = 0;  // clock ticks after boot (/proc/PID/stat); 0 when unknown
    dev_t folderDevice = 0;       // the folder the item lies in
    std::uint64_t folderInode = 0;
    std::string folder;    // its path, as the removal spelled it
    std::string staged;    // the item's name while it is removed
    std::string original;  // its own name
    // The item itself, read before it was staged: its device and inode, its
    // birth time and generation where the file system gives them. Not its
    // change time, which the staging rename moves.
    ItemIdentity item;

    std::string stagedPath() const;
    std::string originalPath() const;
};

// Where the records are kept; "" without a data folder.
std::string stagedRemovalRecords();

// Writes a record into stagedRemovalRecords() (made when missing); its file's
// path, or "" when it could not be written (or says no item). What
// StagingRecord writes; tests write other processes' records with it.
std::string writeStagedRemoval(const StagedRemoval& removal);

// The record of one removal by this process, written before the item is
// moved to its staged name, and removed with this object unless keep() was
// called. While it lives, the staged name counts as under way
// (stagingUnderWay()), and the item under it as being removed here
// (stagedHereNow()), whether or not a record could be written. Move-only.
class StagingRecord {
public:
    StagingRecord() = default;
    // For original inside the open folder folderFd (path folder), staged as
    // staged; item: original's identity, as the removal checked it.
    StagingRecord(int folderFd, const std::string& folder, const std::string& staged, const std::string& original,
                  const ItemIdentity& item);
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
    // Their folder is not at its path (moved, or its volume away): kept, for a
    // survey to find the item where it lies (putBackWhereItLies).
    std::vector<StagedRemoval> elsewhere;
};

// Acts on every record of stagedRemovalRecords() whose removal is no longer
// under way: where its folder still lies, puts the item back under its own
// name when nothing is there, and drops the record; keeps the record of one
// whose name is taken. A record whose folder is there but whose item is not
// under its staged name (removed since, or another item in its place) is
// dropped, and nothing renamed. A record of an older format, which does not
// say which item it was written for, leads nowhere and is dropped.
StagedRecovery recoverStagedRemovals();

enum class PutBack {
    done,      // back under its own name
    taken,     // something else has that name
    gone,      // nothing lies at the staged path
    underWay,  // its removal is still under way: left alone
    noRecord,  // no record leads to it (or it cannot be read): an ordinary item, left alone
    notDone,   // a record leads to it, and the rename failed otherwise
};

struct PutBackOutcome {
    PutBack result = PutBack::noRecord;
    std::string original;  // the own name its record gives; "" without one
};

// Puts what a survey found at stagedPath back under its own name, in the
// folder where it lies now, when a record leads to it: a record of that
// staged name whose item is what lies there (ItemIdentity::admitsChanged,
// read on the folder opened once, which the rename then acts in), wherever
// the record's folder was. The record goes once the item is back.
PutBackOutcome putBackWhereItLies(const std::string& stagedPath);

}  // namespace tolm::engine
