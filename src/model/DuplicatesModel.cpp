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
    m_jobs.run([find = m_backend.find, roots, cancel = m_cancel] { return find(roots, *cancel); },
               [this](std::vector<DuplicateGroup> groups) {
                   setGroups(std::move(groups));
                   setLoading(false);
               });
}

void DuplicatesModel::keepFirstTrashRest(const std::string& hash) {
    const auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& g) { return g.hash == hash; });
    if (it == m_groups.end() || it->copies.empty()) return;
    trashDuplicates(hash, it->copies.front().path);
}

void DuplicatesModel::trashDuplicates(const std::string& hash, const std::string& keep) {
    const auto it = std::find_if(m_groups.begin(), m_groups.end(), [&](const auto& g) { return g.hash == hash; });
    if (it == m_groups.end()) return;
    const DuplicateGroup& group = *it;
    const auto kept = std::find_if(group.copies.begin(), group.copies.end(),
                                   [&](const engine::DuplicateCopy& copy) { return copy.path == keep; });
    if (kept == group.copies.end()) return;

    // The list may be old: the copy that stays must still be the content
    // that was hashed, or the others are not copies of anything kept.
    const engine::CopyState keptState = m_backend.check(*kept, group.size);
    if (keptState != engine::CopyState::same) {
        setMessage(keptState == engine::CopyState::gone
                       ? QStringLiteral("Nothing was moved: %1 is no longer there.").arg(quoted(keep))
                       : QStringLiteral("Nothing was moved: %1 changed since the scan.").arg(quoted(keep)));
        return;
    }

    std::vector<std::pair<std::string, engine::CopyState>> skipped;
    std::vector<std::string> toMove;
    for (const engine::DuplicateCopy& copy : group.copies) {
        if (copy.path == keep) continue;
        const engine::CopyState state = m_backend.check(copy, group.size);
        if (state == engine::CopyState::same) {
            toMove.push_back(copy.path);
        } else {
            skipped.emplace_back(copy.path, state);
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

    // Only the copies that moved leave the set.
    std::vector<DuplicateGroup> groups = m_groups;
    auto target = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.hash == hash; });
    std::erase_if(target->copies, [&](const engine::DuplicateCopy& copy) {
        return std::find(moved.begin(), moved.end(), copy.path) != moved.end();
    });
    if (target->copies.size() < 2) groups.erase(target);

    QStringList parts;
    for (const QString& part : {skippedText(skipped), failedText(failed)}) {
        if (!part.isEmpty()) parts << part;
    }
    setMessage(parts.join(QLatin1Char(' ')));
    if (!moved.empty()) setGroups(std::move(groups));
}

}  // namespace tolm::model
