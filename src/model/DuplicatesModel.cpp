/*
 * Backs the Duplicates screen: a background scan finds sets of byte-identical files, notes the
 * folder anchors and each surviving copy's change time, and hands the sets back to the main thread
 * through the job's second callback. A removal request lists every copy but the kept one with its
 * hashed identity and passes the list, the anchors and a per-set precheck to the backend's trash.
 * finishMove turns the outcomes and the precheck's verdicts into the message line, and dropCopies
 * removes moved and stale copies from the set. When a removal register is given, it decides which
 * sets count as busy.
 */
#include "model/DuplicatesModel.h"

#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <mutex>
#include <utility>

#include "model/Assign.h"
#include "model/CountText.h"
#include "model/RemovalRegister.h"
#include "model/ToQString.h"

namespace tolm::model {

namespace {

// "Skipped …" for copies that are not what was hashed any more.
QString skippedText(const std::vector<std::pair<std::string, engine::CopyState>>& skipped) {
    // An empty result is left out of the message, because finishMove joins only non-empty parts.
    if (skipped.empty()) return {};
    // A single skipped copy gets its own line naming its path and state; several get one line with
    // a count.
    if (skipped.size() == 1) return skippedCopyText(skipped.front().first, skipped.front().second);
    return QStringLiteral("Skipped %1 that changed or went away since the scan.")
        .arg(countText(static_cast<qint64>(skipped.size()), QStringLiteral("copy"), QStringLiteral("copies")));
}

// The removal path's own line (which names the path and the reason) for one
// failure; a count for several.
QString failedText(const std::vector<std::pair<std::string, QString>>& failed) {
    if (failed.empty()) return {};
    if (failed.size() == 1) {
        const auto& [path, message] = failed.front();
        // An empty message from the removal path falls back to a generic line that names the copy.
        return message.isEmpty() ? QStringLiteral("Couldn't move %1 to the Trash.").arg(quotedName(path)) : message;
    }
    return QStringLiteral("Couldn't move %1 to the Trash.")
        .arg(countText(static_cast<qint64>(failed.size()), QStringLiteral("copy"), QStringLiteral("copies")));
}

}  // namespace

DuplicatesModel::Backend DuplicatesModel::Backend::system(std::string home, BackgroundTrash trash) {
    Backend backend;
    // The cancel flag is taken by reference, so it must outlive the call; the scan passes one held
    // by a shared pointer that the job captures.
    backend.find = [](const std::vector<std::string>& roots, const engine::CancelFlag& cancel) {
        engine::DuplicateSearch search;
        search.roots = roots;
        search.minSize = kMinSize;
        search.cancel = &cancel;
        return engine::findDuplicates(search);
    };
    // The user folders' anchors come first, followed by those of the roots that exist.
    backend.anchors = [home = std::move(home)](const std::vector<std::string>& roots) {
        std::vector<engine::Anchor> anchors = engine::userFolderAnchors(home);
        for (engine::Anchor& root : engine::existingAnchors(roots)) anchors.push_back(std::move(root));
        return anchors;
    };
    backend.check = engine::checkCopy;
    backend.changeTime = engine::changeTimeOf;
    backend.compare = engine::compareContents;
    backend.trash = std::move(trash);
    return backend;
}

DuplicatesModel::DuplicatesModel(Backend backend, QObject* parent) : QObject(parent), m_backend(std::move(backend)) {
    if (m_backend.removals) {
        // movingSets() reads the register, so its changes are passed on as movingChanged.
        connect(m_backend.removals, &RemovalRegister::changed, this, &DuplicatesModel::movingChanged);
    }
}

DuplicatesModel::~DuplicatesModel() {
    // Quitting does not wait for the hashing: the finder stops between blocks.
    m_cancel->raise();
    m_jobs.joinAll();
}

void DuplicatesModel::setGroups(std::vector<DuplicateGroup> groups) {
    replace(this, m_groups, std::move(groups), &DuplicatesModel::groupsChanged);
}

void DuplicatesModel::setLoading(bool loading) { assign(this, m_loading, loading, &DuplicatesModel::loadingChanged); }

void DuplicatesModel::setHasScanned(bool hasScanned) {
    assign(this, m_hasScanned, hasScanned, &DuplicatesModel::hasScannedChanged);
}

void DuplicatesModel::setMessage(QString message) {
    replace(this, m_message, std::move(message), &DuplicatesModel::messageChanged);
}

bool DuplicatesModel::recoverableMayBeShared() const {
    return std::any_of(m_groups.begin(), m_groups.end(),
                       [](const DuplicateGroup& group) { return group.wasteMayBeShared(); });
}

qint64 DuplicatesModel::recoverable() const {
    qint64 total = 0;
    for (const DuplicateGroup& group : m_groups) total += group.wastedBytes();
    return total;
}

void DuplicatesModel::scan(const std::vector<std::string>& roots) {
    setHasScanned(true);
    // hasScanned is set even when nothing starts: held sets or a running scan turn later calls
    // into a mark only.
    if (!m_groups.empty() || m_loading) return;
    setLoading(true);
    struct Found {
        std::vector<engine::Anchor> anchors;
        std::vector<DuplicateGroup> groups;
        ChangeTimes changeTimes;
    };
    // The job captures copies of the backend functions and of the shared flag, never this; only
    // the second callback, on the main thread, writes members.
    m_jobs.run(
        [find = m_backend.find, anchors = m_backend.anchors, changeTime = m_backend.changeTime, roots,
         cancel = m_cancel] {
            // The folders as they are when the walk starts: a removal later
            // refuses to act under one that is another folder by then.
            Found found;
            if (anchors) found.anchors = anchors(roots);
            found.groups = find(roots, *cancel);
            // Without a changeTime, no times are recorded and no copy is dropped.
            if (!changeTime) return found;
            // Each copy's change time, while it is still what was hashed: a
            // later rewrite that restores size and modification time shows
            // there. A copy that already changed since its hashing is no copy.
            for (DuplicateGroup& group : found.groups) {
                // A copy whose change time cannot be read for the set's hashed size leaves the
                // set; the others keep their time by path.
                std::erase_if(group.copies, [&](const engine::DuplicateCopy& copy) {
                    const auto time = changeTime(copy, group.size);
                    if (time) found.changeTimes[copy.path] = *time;
                    return !time;
                });
            }
            // For example, a set of three with two copies dropped keeps one copy and so is no set
            // any more.
            std::erase_if(found.groups, [](const DuplicateGroup& group) { return group.copies.size() < 2; });
            return found;
        },
        [this](Found found) {
            m_anchors = std::move(found.anchors);
            m_changeTimes = std::move(found.changeTimes);
            setGroups(std::move(found.groups));
            setLoading(false);
        });
}

namespace {

bool holdsMovingCopy(const DuplicateGroup& group, const RemovalRegister& removals) {
    return std::any_of(group.copies.begin(), group.copies.end(),
                       [&](const engine::DuplicateCopy& copy) { return removals.isBeingRemoved(copy.path); });
}

}  // namespace

// A permanent removal of any copy wins at once; otherwise the mode of the last busy copy found is
// returned.
std::optional<RemovalMode> DuplicatesModel::removalOf(const std::string& hash) const {
    if (!m_backend.removals) return std::nullopt;
    const auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& g) { return g.hash == hash; });
    if (it == m_groups.end()) return std::nullopt;
    std::optional<RemovalMode> going;
    for (const engine::DuplicateCopy& copy : it->copies) {
        const std::optional<RemovalMode> mode = m_backend.removals->removalOf(copy.path);
        if (mode == RemovalMode::permanent) return mode;
        if (mode) going = mode;
    }
    return going;
}

std::vector<std::string> DuplicatesModel::movingSets() const {
    std::vector<std::string> sets;
    if (!m_backend.removals) return sets;
    for (const DuplicateGroup& group : m_groups) {
        if (holdsMovingCopy(group, *m_backend.removals)) sets.push_back(group.hash);
    }
    return sets;
}

void DuplicatesModel::keepFirstTrashRest(const std::string& hash) {
    const auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& g) { return g.hash == hash; });
    // A set with no copies has nothing to keep, so nothing happens.
    if (it == m_groups.end() || it->copies.empty()) return;
    trashDuplicates(hash, it->copies.front().path);
}

void DuplicatesModel::trashDuplicates(const std::string& hash, const std::string& keep) {
    // A busy set is ignored, so one set never has two removals under way.
    if (isMoving(hash)) return;
    const auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& g) { return g.hash == hash; });
    if (it == m_groups.end()) return;
    const bool keptListed = std::any_of(it->copies.begin(), it->copies.end(),
                                        [&](const engine::DuplicateCopy& copy) { return copy.path == keep; });
    // A keep path that is not one of the set's copies moves nothing.
    if (!keptListed) return;

    // Each copy named as it was hashed: the move takes that file or none.
    std::vector<engine::ListedItem> items;
    std::vector<std::string> paths;
    // The change times of this set's copies only: the precheck gets its own.
    ChangeTimes changeTimes;
    // The kept copy's change time is also collected for the precheck, but only the other copies
    // enter items and paths, in the same order, so outcome i belongs to paths[i].
    for (const engine::DuplicateCopy& copy : it->copies) {
        const auto time = m_changeTimes.find(copy.path);
        if (time != m_changeTimes.end()) changeTimes.insert(*time);
        if (copy.path == keep) continue;
        items.push_back({copy.path, copy.identity()});
        paths.push_back(copy.path);
    }
    // The verdicts are shared between the precheck on the removal's thread and finishMove on the
    // main thread.
    auto verdicts = std::make_shared<CopyVerdicts>();
    RemovalPrecheck precheck =
        duplicatePrecheck(static_cast<const CopyChecks&>(m_backend), *it, keep, std::move(changeTimes), verdicts);

    // The outcome may come at once (a fake) or after the model is gone.
    m_backend.trash(
        std::move(items), m_anchors,
        [self = QPointer<DuplicatesModel>(this), hash, keep, paths = std::move(paths),
         verdicts](std::vector<engine::RemovalOutcome> outcomes) {
            // The QPointer drops an outcome that arrives after the model is gone.
            if (self) self->finishMove(hash, keep, paths, outcomes, *verdicts);
        },
        std::move(precheck));
}

void DuplicatesModel::finishMove(const std::string& hash, const std::string& keep,
                                 const std::vector<std::string>& paths,
                                 const std::vector<engine::RemovalOutcome>& outcomes, CopyVerdicts& verdicts) {
    engine::CopyState kept;
    // Copies that are gone or no longer what was hashed: they leave the set.
    std::vector<std::pair<std::string, engine::CopyState>> stale;
    std::vector<std::string> heldBack;
    {
        // The verdicts are copied under their lock because the precheck writes them from another
        // thread.
        std::lock_guard lock(verdicts.mutex);
        kept = verdicts.kept;
        stale = verdicts.stale;
        heldBack = verdicts.heldBack;
    }
    // A copy the checks held back is said by them, not as a failure.
    const auto checked = [&](const std::string& path) {
        return std::any_of(stale.begin(), stale.end(), [&](const auto& s) { return s.first == path; }) ||
               std::find(heldBack.begin(), heldBack.end(), path) != heldBack.end();
    };
    std::vector<std::string> moved;
    std::vector<std::pair<std::string, QString>> failed;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        // A missing outcome counts as not moved; such a copy is reported as a failure with no
        // message unless the checks already accounted for it.
        if (i < outcomes.size() && outcomes[i].removed()) {
            moved.push_back(path);
        } else if (!checked(path)) {
            failed.emplace_back(path, i < outcomes.size() ? toQString(outcomes[i].message) : QString());
        }
    }
    QStringList parts;
    // skipped is built before the kept copy is appended to stale, so the kept copy is not counted
    // among the skipped ones.
    const QString skipped = skippedText(stale);
    // A kept copy that is gone or changed also leaves the set. The line starts "Nothing more" when
    // earlier copies did move before the checks stopped.
    if (kept != engine::CopyState::same) {
        // The kept copy is no copy of the others any more: it leaves the set too.
        stale.emplace_back(keep, kept);
        const QString what = kept == engine::CopyState::gone
                                 ? QStringLiteral("%1 is no longer there.").arg(quotedName(keep))
                                 : QStringLiteral("%1 changed since the scan.").arg(quotedName(keep));
        parts << (moved.empty() ? QStringLiteral("Nothing was moved: ") : QStringLiteral("Nothing more was moved: ")) +
                     what;
    }
    for (const QString& part : {skipped, failedText(failed)}) {
        if (!part.isEmpty()) parts << part;
    }
    // Assigned on every outcome, so an all-successful removal clears an earlier message.
    setMessage(parts.join(QLatin1Char(' ')));
    dropCopies(hash, moved, stale);
}

void DuplicatesModel::dropCopies(const std::string& hash, const std::vector<std::string>& moved,
                                 const std::vector<std::pair<std::string, engine::CopyState>>& stale) {
    if (moved.empty() && stale.empty()) return;
    const auto leaves = [&](const engine::DuplicateCopy& copy) {
        return std::find(moved.begin(), moved.end(), copy.path) != moved.end() ||
               std::any_of(stale.begin(), stale.end(), [&](const auto& s) { return s.first == copy.path; });
    };
    // The edit works on a copy of the list and is assigned through setGroups, so groupsChanged
    // fires once.
    std::vector<DuplicateGroup> groups = m_groups;
    const auto target = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.hash == hash; });
    // A set that left the list meanwhile is left alone.
    if (target == groups.end()) return;
    std::erase_if(target->copies, leaves);
    // A set of one is no set: it leaves the list, and the header's figures with it.
    if (target->copies.size() < 2) groups.erase(target);
    setGroups(std::move(groups));
}

}  // namespace tolm::model
