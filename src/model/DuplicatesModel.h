#pragma once
// State of the Duplicates screen: the sets of byte-identical files found,
// the scan flags, and the removal of all copies of a set but one.
//
// Thread: the main thread only. The one scan runs the finder on a
// background thread and hands its result back in one queued call;
// destroying the model raises the scan's cancel flag (the finder stops
// between blocks) and joins the thread.
//
// Change notices: groups and message notify on every assignment; loading
// and hasScanned only when the value changes.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/CancelFlag.h"
#include "engine/CopyRecheck.h"
#include "engine/DuplicateFinder.h"
#include "model/BackgroundJobs.h"
#include "model/Removal.h"

namespace tolm::model {

// One set of byte-identical files, identified by its hash; the first copy is
// the one kept.
using DuplicateGroup = engine::DuplicateGroup;

class DuplicatesModel final : public QObject {
    Q_OBJECT
public:
    // Smallest logical size of a file the scan considers.
    static constexpr qint64 kMinSize = 2'000'000;

    // The outside world the model works through; tests replace parts of it.
    struct Backend {
        // Finds the sets under the roots; called on a background thread.
        // Returns early, with anything, once the flag is raised.
        std::function<std::vector<DuplicateGroup>(const std::vector<std::string>& roots,
                                                  const engine::CancelFlag& cancel)>
            find;
        // Where a copy stands now compared with when it was hashed (background
        // thread before a move).
        std::function<engine::CopyState(const engine::DuplicateCopy& copy, std::int64_t size)> check;
        // The copy's change time while it is still what was hashed; read
        // once right after the scan (background thread) and again before a
        // move. Unset: change times are not compared.
        std::function<std::optional<engine::TimePoint>(const engine::DuplicateCopy& copy, std::int64_t size)>
            changeTime;
        // Compares a copy's bytes with the kept copy's (background thread,
        // right before the move). Unset: the bytes are not compared.
        std::function<engine::ContentMatch(const engine::DuplicateCopy& kept, const engine::DuplicateCopy& copy,
                                           std::int64_t size)>
            compare;
        // Moves the paths to the Trash under the application's removal rules,
        // one outcome per path in order (main thread).
        std::function<std::vector<RemovalOutcome>(const std::vector<std::string>& paths)> trash;

        // The finder with kMinSize and the file system's own checks; moves
        // through trash.
        static Backend system(std::function<std::vector<RemovalOutcome>(const std::vector<std::string>&)> trash);
    };

    explicit DuplicatesModel(Backend backend, QObject* parent = nullptr);
    ~DuplicatesModel() override;

    // The sets of the last scan, largest waste first, minus the handled ones.
    const std::vector<DuplicateGroup>& groups() const { return m_groups; }
    void setGroups(std::vector<DuplicateGroup> groups);
    bool loading() const { return m_loading; }
    void setLoading(bool loading);
    bool hasScanned() const { return m_hasScanned; }
    void setHasScanned(bool hasScanned);
    // What the last removal could not do, for the screen's message line; empty
    // when everything worked.
    const QString& message() const { return m_message; }
    void setMessage(QString message);

    // Sum over the sets of size x (copies - 1), logical bytes.
    qint64 recoverable() const;

    // Marks the screen as scanned and, unless sets are held or a scan runs,
    // starts the one scan of `roots` in the background. Returns at once.
    void scan(const std::vector<std::string>& roots);

    // Moves every copy of the set with `hash` except `keep` to the Trash,
    // after checking each against what was hashed (device, inode, size,
    // modification and change time) and, right before the move, comparing
    // its bytes with the kept copy's. The checks read every byte of every
    // copy, so they run in the background and the call returns at once;
    // moving() is true until the outcome is in, and a request made
    // meanwhile is ignored. When the kept copy is gone or changed
    // nothing moves; a copy that is gone, changed or no longer equal is
    // skipped. Copies that moved and copies found gone or changed leave the
    // set, and the set leaves the list once fewer than two copies remain, so
    // recoverable() drops with them. What did not move is said in message().
    void trashDuplicates(const std::string& hash, const std::string& keep);
    // trashDuplicates with the set's first copy kept.
    void keepFirstTrashRest(const std::string& hash);
    // True while the copies of a set are being checked and moved.
    bool moving() const { return m_moving; }

signals:
    void groupsChanged();
    void loadingChanged();
    void hasScannedChanged();
    void messageChanged();
    void movingChanged();

private:
    // What the background checks found: the kept copy's state, then the
    // state of each other copy in the set's order.
    struct Checked {
        engine::CopyState kept = engine::CopyState::same;
        std::vector<std::pair<std::string, engine::CopyState>> copies;
    };
    // Runs on a background thread: touches nothing of the model's.
    static Checked checkCopies(const Backend& backend, const DuplicateGroup& group, const std::string& keep,
                               const std::unordered_map<std::string, engine::TimePoint>& changeTimes);
    // Back on the main thread: moves what is still a copy, says what was not.
    void moveChecked(const std::string& hash, const std::string& keep, const Checked& checked);
    void setMoving(bool moving);
    // Takes the moved and the stale copies out of the set with hash, and the
    // set out of the list once fewer than two copies remain.
    void dropCopies(const std::string& hash, const std::vector<std::string>& moved,
                    const std::vector<std::pair<std::string, engine::CopyState>>& stale);

    Backend m_backend;
    std::vector<DuplicateGroup> m_groups;
    // Each copy's change time right after the scan, by path.
    std::unordered_map<std::string, engine::TimePoint> m_changeTimes;
    bool m_loading = false;
    bool m_hasScanned = false;
    bool m_moving = false;
    QString m_message;
    std::shared_ptr<engine::CancelFlag> m_cancel = std::make_shared<engine::CancelFlag>();
    BackgroundJobs m_jobs{this};  // last: joined before the members above go
};

}  // namespace tolm::model
