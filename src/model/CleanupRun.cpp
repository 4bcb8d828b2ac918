#include "model/CleanupRun.h"

#include <algorithm>

#include "model/Assign.h"
#include "model/HeldCleanup.h"
#include "model/MeasuredCleanup.h"
#include "model/TrashFigures.h"

namespace tolm::model {

using engine::Cleaner::Record;

CleanupRun::CleanupRun(Backend backend, QObject* parent) : QObject(parent), m_backend(std::move(backend)) {
    // The Trash is emptied in one place; this mirrors its busy flag and
    // keeps what the emptying did, whichever button started it.
    if (TrashFigures* trash = m_backend.trash) {
        setEmptyingTrash(trash->emptying());
        connect(trash, &TrashFigures::emptyingChanged, this, [this, trash] {
            if (!trash->emptying()) setLastEmptying(trash->lastEmptying());
            setEmptyingTrash(trash->emptying());
        });
    }
}

// A clean-up still running is waited for by m_jobs, without its measuring;
// its records are dropped. (Its removals and tools stop on the removal
// rules' own cancel flag.)
CleanupRun::~CleanupRun() {
    m_stop->raise();
    m_jobs.joinAll();
}

void CleanupRun::setIsCleaning(bool value) { assign(this, m_isCleaning, value, &CleanupRun::isCleaningChanged); }

void CleanupRun::setLastResults(std::vector<Record> value) {
    replace(this, m_lastResults, std::move(value), &CleanupRun::lastResultsChanged);
}

void CleanupRun::setEmptyingTrash(bool value) {
    assign(this, m_emptyingTrash, value, &CleanupRun::emptyingTrashChanged);
}

void CleanupRun::setLastEmptying(std::optional<services::TrashEmptying> value) {
    replace(this, m_lastEmptying, std::move(value), &CleanupRun::lastEmptyingChanged);
}

std::vector<Record> CleanupRun::runCleanup(const SizeOfItem& sizeOfItem, const ReclaimCleanup& cleanup,
                                           const ReclaimItems& items, const engine::CancelFlag* stop) {
    const ReclaimItems distinct = distinctByID(items);
    if (distinct.empty()) return {};
    // A tool's clean-up may leave part of the folder behind, or clean
    // another folder than the listed one: what it gave back is measured on
    // the listed folder, not assumed.
    std::vector<Record> records = runMeasured(cleanup, distinct, sizeOfItem, stop);
    // A removal counts what really left the volume (or will, once the Trash
    // is emptied): a file linked elsewhere gives nothing back.
    for (Record& record : records) record.outcome.freedBytes = std::max<std::int64_t>(record.outcome.freedBytes, 0);
    return records;
}

void CleanupRun::clean(const ReclaimItems& items, bool hardDelete) {
    setIsCleaning(true);
    HeldCleanup held = holdCleanup(m_backend.removals, distinctByID(items), hardDelete);
    // The job gets only what it uses: the screens' Trash figures and the
    // register belong to the main thread.
    m_jobs.run(
        [sizeOfItem = m_backend.sizeOfItem, cleanup = m_backend.prepareCleanup(hardDelete),
         items = std::move(held.going), stop = m_stop] { return runCleanup(sizeOfItem, cleanup, items, stop.get()); },
        [this, ticket = held.ticket, answered = std::move(held.answered)](std::vector<Record> results) mutable {
            setLastResults(releaseCleanup(m_backend.removals, ticket, std::move(answered), std::move(results)));
            setIsCleaning(false);
        });
}

void CleanupRun::emptyTrash() {
    if (m_emptyingTrash || !m_backend.trash) return;
    m_backend.trash->empty();
}

// ---- the last clean-up ----

namespace {

// What a record adds to the review's figure of what went, and to what came
// back: never more than the review listed for it (a deletion that failed
// part-way still gave back what left).
std::int64_t reviewedBy(const Record& record) { return record.outcome.removed() ? record.item.size : 0; }
std::int64_t freedBy(const Record& record) { return std::min(record.item.size, record.outcome.freedBytes); }

}  // namespace

std::int64_t CleanupRun::reviewedBytes() const {
    std::int64_t total = 0;
    for (const Record& record : m_lastResults) total += reviewedBy(record);
    return total;
}

std::int64_t CleanupRun::freedBytes() const {
    std::int64_t total = 0;
    for (const Record& record : m_lastResults) total += freedBy(record);
    return total;
}

bool CleanupRun::freedComplete() const {
    return std::none_of(m_lastResults.begin(), m_lastResults.end(), [](const Record& record) {
        return !record.ranTool() && !record.outcome.freedComplete && record.outcome.freedBytes < record.item.size;
    });
}

bool CleanupRun::freedShared() const {
    return std::any_of(m_lastResults.begin(), m_lastResults.end(), [](const Record& record) {
        return !record.ranTool() && record.outcome.freedShared && freedBy(record) >= 1;
    });
}

int CleanupRun::reclaimedCount() const {
    return static_cast<int>(std::count_if(m_lastResults.begin(), m_lastResults.end(), [](const Record& record) {
        if (!record.outcome.removed()) return false;
        // A tool counts by what its listed folder lost, not by the survey's
        // figure: one that cleaned nothing there reclaimed nothing.
        return record.ranTool() ? record.outcome.freedBytes >= 1 : record.item.size >= 1;
    }));
}

std::vector<Record> CleanupRun::failures() const {
    std::vector<Record> failed;
    for (const Record& record : m_lastResults) {
        if (record.failed()) failed.push_back(record);
    }
    return failed;
}

bool CleanupRun::ranCommands() const {
    return std::any_of(m_lastResults.begin(), m_lastResults.end(),
                       [](const Record& record) { return record.ranTool(); });
}

}  // namespace tolm::model
