#pragma once
// State of the Duplicates screen: the sets of byte-identical files found,
// the scan flags, and the removal of all copies of a set but one.
//
// Thread: the main thread only. The one scan runs the finder on a
// background thread and hands its result back in one queued call;
// destroying the model raises the scan's cancel flag (the finder stops
// between blocks) and joins the thread. A removal runs its checks and moves
// on the removal path's own thread (Backend::trash); its outcome comes back
// on the main thread, and is dropped once the model is gone.
//
// Change notices: groups and message notify on every assignment; loading
// and hasScanned only when the value changes; movingSets whenever the
// register of removals under way changes.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "engine/duplicates/CopyRecheck.h"
#include "engine/duplicates/DuplicateFinder.h"
#include "engine/removal/ListedItem.h"
#include "model/BackgroundJobs.h"
#include "model/DuplicatesModelRecheck.h"
#include "model/Removal.h"

namespace tolm::model {

class RemovalRegister;

// One set of byte-identical files, identified by its hash; the first copy is
// the one kept.
using DuplicateGroup = engine::DuplicateGroup;

class DuplicatesModel final : public QObject {
    Q_OBJECT
public:
    // Smallest logical size of a file the scan considers.
    static constexpr qint64 kMinSize = 2'000'000;

    // The outside world the model works through; tests replace parts of it.
    // The checks of a copy before its move (check, changeTime, compare) are
    // CopyChecks' (DuplicatesModelRecheck.h).
    struct Backend : CopyChecks {
        // Finds the sets under the roots; called on a background thread.
        // Returns early, with anything, once the flag is raised.
        std::function<std::vector<DuplicateGroup>(const std::vector<std::string>& roots,
                                                  const engine::CancelFlag& cancel)>
            find;
        // The folders the listing is taken under (the user's folders and the
        // roots) with their identities now; called on the scan's thread
        // before the walk. Unset: none.
        std::function<std::vector<engine::Anchor>(const std::vector<std::string>& roots)> anchors;
        // Moves listed copies to the Trash through the application's one
        // removal path, off the main thread, looking at each copy right
        // before it goes; done follows on the main thread.
        BackgroundTrash trash;
        // What every removal under way holds (the application's register).
        // None: no set is busy.
        const RemovalRegister* removals = nullptr;

        // The finder with kMinSize, the file system's own checks, the home
        // folder's and the roots' anchors; moves through trash.
        static Backend system(std::string home, BackgroundTrash trash);
    };

    explicit DuplicatesModel(Backend backend, QObject* parent = nullptr);
    ~DuplicatesModel() override;

    // The sets of the last scan, largest waste first, minus the handled ones.
    const std::vector<DuplicateGroup>& groups() const { return m_groups; }
    bool loading() const { return m_loading; }
    bool hasScanned() const { return m_hasScanned; }
    // What the last removal could not do, for the screen's message line; empty
    // when everything worked.
    const QString& message() const { return m_message; }

    // Sum over the sets of size x (copies - 1), logical bytes.
    qint64 recoverable() const;
    // Whether that sum is only an upper bound: a set's copies lie on a
    // volume that may share blocks (DuplicateGroup::wasteMayBeShared).
    bool recoverableMayBeShared() const;

    // Marks the screen as scanned and, unless sets are held or a scan runs,
    // starts the one scan of `roots` in the background. Returns at once.
    void scan(const std::vector<std::string>& roots);

    // Moves every copy of the set with `hash` except `keep` to the Trash,
    // one after the other; right before each copy goes, on the removal's
    // thread, the kept copy is checked against what was hashed (device,
    // inode, size, modification and change time), then the copy, then its
    // bytes are compared with the kept copy's, and the move takes that very
    // file (its listed device and inode) or refuses. The call returns at
    // once; the set is busy (movingSets()) until the outcome is in, and a
    // request for a busy set is ignored. Once the kept copy is gone or
    // changed no further copy goes; a copy that is gone, changed or no longer
    // equal is skipped. Copies that moved and copies found gone or changed
    // leave the set, and the set leaves the list once fewer than two copies
    // remain, so recoverable() drops with them; nothing changes before the
    // outcome. What did not move is said in message().
    void trashDuplicates(const std::string& hash, const std::string& keep);
    // trashDuplicates with the set's first copy kept.
    void keepFirstTrashRest(const std::string& hash);
    // The sets (by hash, in list order) with a copy a removal under way
    // holds: their own copies being checked and moved, or one that another
    // screen's removal takes. Their buttons are off meanwhile.
    std::vector<std::string> movingSets() const;
    bool isMoving(const std::string& hash) const { return removalOf(hash).has_value(); }
    // How the busy copies of the set with `hash` go: to the Trash, or for
    // good when another screen's removal deletes one; none when the set is
    // not busy.
    std::optional<RemovalMode> removalOf(const std::string& hash) const;
    // True while any set is busy.
    bool moving() const { return !movingSets().empty(); }

signals:
    void groupsChanged();
    void loadingChanged();
    void hasScannedChanged();
    void messageChanged();
    void movingChanged();

private:
    friend struct DuplicatesModelTestAccess;

    // Written by the model itself; tests write through the friend above.
    void setGroups(std::vector<DuplicateGroup> groups);
    void setLoading(bool loading);
    void setHasScanned(bool hasScanned);
    void setMessage(QString message);

    // Back on the main thread with the removal's outcomes (one per path of
    // `paths`, in order) and what the prechecks found.
    void finishMove(const std::string& hash, const std::string& keep, const std::vector<std::string>& paths,
                    const std::vector<engine::RemovalOutcome>& outcomes, CopyVerdicts& verdicts);
    // Takes the moved and the stale copies out of the set with hash, and the
    // set out of the list once fewer than two copies remain.
    void dropCopies(const std::string& hash, const std::vector<std::string>& moved,
                    const std::vector<std::pair<std::string, engine::CopyState>>& stale);

    Backend m_backend;
    std::vector<DuplicateGroup> m_groups;
    // Each copy's change time right after the scan, by path.
    ChangeTimes m_changeTimes;
    // The folders the sets were listed under, as they were then.
    std::vector<engine::Anchor> m_anchors;
    bool m_loading = false;
    bool m_hasScanned = false;
    QString m_message;
    std::shared_ptr<engine::CancelFlag> m_cancel = std::make_shared<engine::CancelFlag>();
    BackgroundJobs m_jobs{this};  // last: joined before the members above go
};

}  // namespace tolm::model
