#pragma once
// The last look at a duplicate before it goes: on the removal's own thread,
// right before that copy is moved (a RemovalPrecheck), so a copy edited while
// the copies before it were being moved is caught at its own turn. In order:
// the copy kept must still be what was hashed, this copy must still be what
// was hashed (device, inode, size, modification and change time), and its
// bytes must still equal the kept copy's. A copy that fails any of these is
// not moved; what was found is recorded for the model, which reads it once
// the outcomes are in.
//
// Thread: the precheck runs on the removal's thread, one copy after the
// other; CopyVerdicts is guarded by its mutex and read on the main thread
// once the removal's outcomes have arrived there.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/duplicates/CopyRecheck.h"
#include "engine/duplicates/DuplicateFinder.h"
#include "model/Removal.h"

namespace tolm::model {

// How a copy is looked at again; any thread.
struct CopyChecks {
    // Where a copy stands now compared with when it was hashed.
    std::function<engine::CopyState(const engine::DuplicateCopy& copy, std::int64_t size)> check;
    // The copy's change time while it is still what was hashed; read once
    // right after the scan and again before a move. Unset: change times are
    // not compared.
    std::function<std::optional<engine::TimePoint>(const engine::DuplicateCopy& copy, std::int64_t size)> changeTime;
    // Compares a copy's bytes with the kept copy's, giving up once stop is
    // raised (engine::compareContents). Unset: the bytes are not compared.
    std::function<engine::ContentMatch(const engine::DuplicateCopy& kept, const engine::DuplicateCopy& copy,
                                       std::int64_t size, const engine::CancelFlag* stop)>
        compare;
};

// A file's name in curly quotes, for a message (shown as plain text).
QString quotedName(const std::string& path);

// "Skipped …" for one copy that went away (state gone) or changed since the
// scan (any other state).
QString skippedCopyText(const std::string& path, engine::CopyState state);

// Each copy's change time right after the scan, by path.
using ChangeTimes = std::unordered_map<std::string, engine::TimePoint>;

// Where a copy stands now: checks.check, then its change time against the one
// read right after the scan (a copy with none there is judged by check alone).
engine::CopyState recheckCopy(const CopyChecks& checks, const engine::DuplicateCopy& copy, std::int64_t size,
                              const ChangeTimes& changeTimes);

// What the prechecks of one removal found.
struct CopyVerdicts {
    std::mutex mutex;
    // The copy kept, as last looked at; once it is not `same`, no further
    // copy goes.
    engine::CopyState kept = engine::CopyState::same;
    // Copies found gone or changed since the scan, in the order looked at.
    std::vector<std::pair<std::string, engine::CopyState>> stale;
    // Copies held back because the copy kept was no longer what was hashed.
    std::vector<std::string> heldBack;
};

// The precheck of a removal of every copy of `group` but `keep` (a path of
// the group): vetoes a copy, with a refusal that says why, unless all three
// looks pass; records each veto in verdicts. A compare cut short by the
// removal's stop flag (a quit) fails the copy, unmoved, and records nothing.
// Keeps its own copies of what it is given.
RemovalPrecheck duplicatePrecheck(CopyChecks checks, engine::DuplicateGroup group, std::string keep,
                                  ChangeTimes changeTimes, std::shared_ptr<CopyVerdicts> verdicts);

}  // namespace tolm::model
