#include "model/DuplicatesModel.h"

#include <QStringList>

#include <algorithm>
#include <utility>

#include "model/Assign.h"
#include "model/CountText.h"

namespace tolm::model {

namespace {

// The last component of a path, for a message (shown as plain text).
QString nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1));
}

QString quoted(const std::string& path) { return QStringLiteral("\u201C%1\u201D").arg(nameOf(path)); }

// "Skipped …" for copies that are not what was hashed any more.
QString skippedText(const std::vector<std::pair<std::string, engine::CopyState>>& skipped) {
    if (skipped.empty()) return {};
    if (skipped.size() == 1) {
        const auto& [path, state] = skipped.front();
        return state == engine::CopyState::gone
                   ? QStringLiteral("Skipped %1: it is no longer there.").arg(quoted(path))
                   : QStringLiteral("Skipped %1: it changed since the scan.").arg(quoted(path));
    }
    return QStringLiteral("Skipped %1 that changed or went away since the scan.")
        .arg(countText(static_cast<qint64>(skipped.size()), QStringLiteral("copy"), QStringLiteral("copies")));
}

// The removal path's own line (which names the path and the reason) for one
// failure; a count for several.
QString failedText(const std::vector<std::pair<std::string, QString>>& failed) {
    if (failed.empty()) return {};
    if (failed.size() == 1) {
        const auto& [path, message] = failed.front();
        return message.isEmpty() ? QStringLiteral("Couldn't move %1 to the Trash.").arg(quoted(path)) : message;
    }
    return QStringLiteral("Couldn't move %1 to the Trash.")
        .arg(countText(static_cast<qint64>(failed.size()), QStringLiteral("copy"), QStringLiteral("copies")));
}

}  // namespace

DuplicatesModel::Backend DuplicatesModel::Backend::system(
    std::function<std::vector<RemovalOutcome>(const std::vector<std::string>&)> trash) {
    Backend backend;
    backend.find = [](const std::vector<std::string>& roots, const engine::CancelFlag& cancel) {
        engine::DuplicateSearch search;
        search.roots = roots;
        search.minSize = kMinSize;
        search.cancel = &cancel;
        return engine::findDuplicates(search);
    };
    backend.check = engine::checkCopy;
    backend.changeTime = engine::changeTimeOf;
    backend.compare = engine::compareContents;
    backend.trash = std::move(trash);
    return backend;
}

DuplicatesModel::DuplicatesModel(Backend backend, QObject* parent) : QObject(parent), m_backend(std::move(backend)) {}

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

qint64 DuplicatesModel::recoverable() const {
    qint64 total = 0;
    for (const DuplicateGroup& group : m_groups) total += group.wastedBytes();
    return total;
}

void DuplicatesModel::scan(const std::vector<std::string>& roots) {
    setHasScanned(true);
    if (!m_groups.empty() || m_loading) return;
    setLoading(true);
    struct Found {
        std::vector<DuplicateGroup> groups;
        std::unordered_map<std::string, engine::TimePoint> changeTimes;
    };
    m_jobs.run(
        [find = m_backend.find, changeTime = m_backend.changeTime, roots, cancel = m_cancel] {
            Found found{find(roots, *cancel), {}};
            if (!changeTime) return found;
            // Each copy's change time, while it is still what was hashed: a
            // later rewrite that restores size and modification time shows
            // there. A copy that already changed since its hashing is no copy.
            for (DuplicateGroup& group : found.groups) {
                std::erase_if(group.copies, [&](const engine::DuplicateCopy& copy) {
                    const auto time = changeTime(copy, group.size);
                    if (time) found.changeTimes[copy.path] = *time;
                    return !time;
                });
            }
            std::erase_if(found.groups, [](const DuplicateGroup& group) { return group.copies.size() < 2; });
            return found;
        },
        [this](Found found) {
            m_changeTimes = std::move(found.changeTimes);
            setGroups(std::move(found.groups));
            setLoading(false);
        });
}

namespace {

// Where a copy stands now: the backend's check, then its change time against
// the one read right after the scan.
engine::CopyState recheck(const DuplicatesModel::Backend& backend, const engine::DuplicateCopy& copy, std::int64_t size,
                          const std::unordered_map<std::string, engine::TimePoint>& changeTimes) {
    const engine::CopyState state = backend.check(copy, size);
    if (state != engine::CopyState::same || !backend.changeTime) return state;
    // Sets given without a scan carry no change times: the bytes still decide.
    const auto then = changeTimes.find(copy.path);
    if (then == changeTimes.end()) return state;
    const auto now = backend.changeTime(copy, size);
    return now && *now == then->second ? engine::CopyState::same : engine::CopyState::changed;
}

}  // namespace

void DuplicatesModel::setMoving(bool moving) { assign(this, m_moving, moving, &DuplicatesModel::movingChanged); }

void DuplicatesModel::keepFirstTrashRest(const std::string& hash) {
    const auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& g) { return g.hash == hash; });
    if (it == m_groups.end() || it->copies.empty()) return;
    trashDuplicates(hash, it->copies.front().path);
}

void DuplicatesModel::trashDuplicates(const std::string& hash, const std::string& keep) {
    if (m_moving) return;
    const auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& g) { return g.hash == hash; });
    if (it == m_groups.end()) return;
    const bool keptListed = std::any_of(it->copies.begin(), it->copies.end(),
                                        [&](const engine::DuplicateCopy& copy) { return copy.path == keep; });
    if (!keptListed) return;

    setMoving(true);
    // The change times of this set's copies only: the job gets its own.
    std::unordered_map<std::string, engine::TimePoint> changeTimes;
    for (const engine::DuplicateCopy& copy : it->copies) {
        const auto time = m_changeTimes.find(copy.path);
        if (time != m_changeTimes.end()) changeTimes.insert(*time);
    }
    m_jobs.run([backend = m_backend, group = *it, keep,
                changeTimes = std::move(changeTimes)] { return checkCopies(backend, group, keep, changeTimes); },
               [this, hash, keep](const Checked& checked) {
                   moveChecked(hash, keep, checked);
                   setMoving(false);
               });
}

DuplicatesModel::Checked DuplicatesModel::checkCopies(
    const Backend& backend, const DuplicateGroup& group, const std::string& keep,
    const std::unordered_map<std::string, engine::TimePoint>& changeTimes) {
    Checked checked;
    const auto kept = std::find_if(group.copies.begin(), group.copies.end(),
                                   [&](const engine::DuplicateCopy& copy) { return copy.path == keep; });
    // The list may be old: the copy that stays must still be the content
    // that was hashed, or the others are not copies of anything kept.
    checked.kept = recheck(backend, *kept, group.size, changeTimes);
    for (const engine::DuplicateCopy& copy : group.copies) {
        if (copy.path == keep) continue;
        engine::CopyState state = recheck(backend, copy, group.size, changeTimes);
        // Only the bytes prove the copy still equals the one kept: compared
        // last, right before the move.
        if (checked.kept == engine::CopyState::same && state == engine::CopyState::same && backend.compare &&
            backend.compare(*kept, copy, group.size) != engine::ContentMatch::same) {
            state = engine::CopyState::changed;
        }
        checked.copies.emplace_back(copy.path, state);
    }
    return checked;
}

void DuplicatesModel::moveChecked(const std::string& hash, const std::string& keep, const Checked& checked) {
    // Copies that are gone or no longer what was hashed: they leave the set.
    std::vector<std::pair<std::string, engine::CopyState>> stale;
    if (checked.kept != engine::CopyState::same) {
        stale.emplace_back(keep, checked.kept);
        for (const auto& copy : checked.copies) {
            if (copy.second != engine::CopyState::same) stale.push_back(copy);
        }
        setMessage(checked.kept == engine::CopyState::gone
                       ? QStringLiteral("Nothing was moved: %1 is no longer there.").arg(quoted(keep))
                       : QStringLiteral("Nothing was moved: %1 changed since the scan.").arg(quoted(keep)));
        dropCopies(hash, {}, stale);
        return;
    }

    std::vector<std::string> toMove;
    for (const auto& copy : checked.copies) {
        if (copy.second == engine::CopyState::same) {
            toMove.push_back(copy.first);
        } else {
            stale.push_back(copy);
        }
    }
    const std::vector<RemovalOutcome> outcomes =
        toMove.empty() ? std::vector<RemovalOutcome>{} : m_backend.trash(toMove);

    std::vector<std::string> moved;
    std::vector<std::pair<std::string, QString>> failed;
    for (std::size_t i = 0; i < toMove.size(); ++i) {
        if (i < outcomes.size() && outcomes[i].moved()) {
            moved.push_back(toMove[i]);
        } else {
            failed.emplace_back(toMove[i], i < outcomes.size() ? outcomes[i].message : QString());
        }
    }

    QStringList parts;
    for (const QString& part : {skippedText(stale), failedText(failed)}) {
        if (!part.isEmpty()) parts << part;
    }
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
    std::vector<DuplicateGroup> groups = m_groups;
    const auto target = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.hash == hash; });
    if (target == groups.end()) return;
    std::erase_if(target->copies, leaves);
    // A set of one is no set: it leaves the list, and the header's figures with it.
    if (target->copies.size() < 2) groups.erase(target);
    setGroups(std::move(groups));
}

}  // namespace tolm::model
