#pragma once
// The Reclaim screen's clean-up: the items a review confirms, handed to the
// application's one clean-up in the background; what the last one did; and
// the Trash emptied through the application's Trash figures. The clean-up
// model owns the one instance (DevCleanupModel::cleanupRun()), so a clean-up
// still running when the screen is left finishes into it. The review sheet
// starts a clean-up here and shows its outcome; the modes only read whether
// one runs.
//
// Thread: the main thread only. clean() hands its work to one background
// thread and takes the records back in one queued call; destroying this
// object waits for a clean-up still running (its records are then dropped).
//
// Change notices: isCleaning and emptyingTrash emit only when they differ;
// lastResults and lastEmptying notify on every assignment.

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "engine/reclaim/Cleaner.h"
#include "model/BackgroundJobs.h"
#include "model/MeasuredCleanup.h"
#include "model/ReclaimItems.h"
#include "model/Removal.h"
#include "services/TrashService.h"

namespace tolm::model {

class RemovalRegister;
class TrashFigures;

class CleanupRun final : public QObject {
    Q_OBJECT
public:
    // What the clean-up works through, replaceable in tests.
    struct Backend {
        // The application's one clean-up (AppModel::prepareCleanup): called
        // on the main thread when a clean-up starts, so it holds the removal
        // rules as they stand then; what it returns runs on the background
        // thread.
        std::function<ReclaimCleanup(bool hardDelete)> prepareCleanup;
        // Allocated bytes at path now, 0 when nothing is there; short once
        // stop is raised (background).
        SizeOfItem sizeOfItem;
        // The application's Trash figures: emptying goes through them, so
        // every button that empties the Trash shares one busy flag.
        TrashFigures* trash = nullptr;
        // The application's register of removals under way: the items are
        // held there while the clean-up runs, and what went leaves the
        // survey's results through it. None: no register.
        RemovalRegister* removals = nullptr;
    };

    explicit CleanupRun(Backend backend, QObject* parent = nullptr);
    ~CleanupRun() override;

    // Removes items (ids once) in the background through the application's
    // one clean-up, under its removal rules: a refused folder fails untouched
    // with the reason; the others go to the Trash (or for good with
    // hardDelete), or are cleaned by their tool; an item a running program
    // holds is skipped. The items are in the register of removals until the
    // records are in; one that a removal under way stands in the way of is
    // refused at once, untouched (RemovalRegister::refusal), and a folder
    // that went leaves the survey's results.
    // isCleaning is true until the records are in.
    void clean(const ReclaimItems& items, bool hardDelete);
    bool isCleaning() const { return m_isCleaning; }
    // Empties the Trash through the application's Trash figures; ignored
    // while an emptying runs. lastEmptying is stored before emptyingTrash
    // turns false.
    void emptyTrash();
    // An emptying of the Trash is running, whichever button started it.
    bool emptyingTrash() const { return m_emptyingTrash; }
    // What the last finished emptying did; none before the first.
    const std::optional<services::TrashEmptying>& lastEmptying() const { return m_lastEmptying; }

    // --- the last clean-up ---
    // One record per item: one the register refused in its item's place
    // among those given, the others in the order they finished. A record's
    // freedBytes: for a folder moved to the Trash or deleted, what it gives
    // back (or will, once the Trash is emptied); for a tool's clean-up, what
    // the listed folder lost (runMeasured); never below 0.
    const std::vector<engine::Cleaner::Record>& lastResults() const { return m_lastResults; }
    // What the review listed of the records that removed something: the
    // sizes the user confirmed.
    std::int64_t reviewedBytes() const;
    // What the records gave back, in the review's figures: each counts its
    // own freedBytes, but never more than the size the review listed for it
    // (the measure also counts the folders' own blocks and what grew since
    // the survey). So it equals reviewedBytes when every item went whole,
    // and is less where an item gave back less (a tool that cleaned part of
    // its folder, files linked elsewhere, a folder that shrank meanwhile).
    std::int64_t freedBytes() const;
    // False when a record counted by its own freedBytes could not be
    // measured whole, so more comes back than freedBytes says.
    bool freedComplete() const;
    // True when a record counted by its own freedBytes lay on a volume that
    // can share blocks between files, so less may come back than
    // freedBytes says.
    bool freedShared() const;
    // Records that removed something: a folder of at least 1 byte trashed or
    // deleted, or a tool's clean-up whose listed folder lost at least 1 byte.
    int reclaimedCount() const;
    // Records that failed (refused by a rule included; held back not).
    std::vector<engine::Cleaner::Record> failures() const;
    // Whether any tool's clean-up ran (successfully).
    bool ranCommands() const;

    // The clean-up itself, on the calling thread: what clean() runs in the
    // background, with what the tools gave back measured around cleanup
    // unless stop is raised (runMeasured).
    static std::vector<engine::Cleaner::Record> runCleanup(const SizeOfItem& sizeOfItem, const ReclaimCleanup& cleanup,
                                                           const ReclaimItems& items,
                                                           const engine::CancelFlag* stop = nullptr);

signals:
    void isCleaningChanged();
    void lastResultsChanged();
    void emptyingTrashChanged();
    void lastEmptyingChanged();

private:
    void setIsCleaning(bool value);
    void setLastResults(std::vector<engine::Cleaner::Record> value);
    void setEmptyingTrash(bool value);
    void setLastEmptying(std::optional<services::TrashEmptying> value);

    Backend m_backend;
    bool m_isCleaning = false;
    std::vector<engine::Cleaner::Record> m_lastResults;
    bool m_emptyingTrash = false;
    std::optional<services::TrashEmptying> m_lastEmptying;
    // Raised when the run goes (a quit): a cache still being measured ends.
    std::shared_ptr<engine::CancelFlag> m_stop = std::make_shared<engine::CancelFlag>();
    BackgroundJobs m_jobs{this};
};

}  // namespace tolm::model
