#include "model/Removal.h"

#include "engine/PathText.h"
#include "engine/RemovalGuard.h"

#include <algorithm>
#include <string_view>

namespace tolm::model {
namespace {

bool isDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A volume's own trash: $topdir/.Trash-$uid, or $topdir/.Trash/$uid when the
// administrator made a shared one.
bool liesInVolumeTrash(const std::string& path) {
    std::string_view previous;
    size_t pos = 0;
    while (pos < path.size()) {
        while (pos < path.size() && path[pos] == '/') ++pos;
        const size_t end = std::min(path.find('/', pos), path.size());
        const std::string_view part(path.data() + pos, end - pos);
        if (part.starts_with(".Trash-") && isDigits(part.substr(7))) return true;
        if (previous == ".Trash" && isDigits(part)) return true;
        previous = part;
        pos = end;
    }
    return false;
}

}  // namespace

std::optional<QString> removalRefusal(const std::string& path, const RemovalRules& rules) {
    if (path.empty() || path.front() != '/') return QStringLiteral("Only a full path can be moved to the Trash.");
    const std::string target = engine::normalisePath(path);
    if (target == "/") return QStringLiteral("The whole disk is never moved to the Trash.");
    if (!rules.home.empty() && target == engine::normalisePath(rules.home)) {
        return QStringLiteral("The home folder is never moved to the Trash.");
    }
    for (const std::string& root : rules.scanRoots) {
        if (!root.empty() && target == engine::normalisePath(root)) {
            return QStringLiteral("A folder the survey starts from is never moved to the Trash.");
        }
    }
    const bool inTrash =
        liesInVolumeTrash(target) ||
        std::any_of(rules.trashFolders.begin(), rules.trashFolders.end(),
                    [&](const std::string& folder) { return !folder.empty() && engine::isAtOrInside(target, folder); });
    if (inTrash) return QStringLiteral("This is in the Trash already.");
    // The text can miss a spelling the kernel resolves (a home reached
    // through a symbolic link, a folder that holds the home folder): compare
    // identities too.
    if (engine::removalRefusal(path, rules.scanRoots) != 0) {
        return QStringLiteral(
            "The whole disk, the home folder, the folders that hold it and the survey's own "
            "folders are never moved to the Trash.");
    }
    return std::nullopt;
}

std::vector<RemovalOutcome> moveEachToTrash(const std::vector<std::string>& paths, const RemovalRules& rules,
                                            const std::function<engine::TrashOutcome(const std::string&)>& move) {
    std::vector<RemovalOutcome> outcomes;
    outcomes.reserve(paths.size());
    for (const std::string& path : paths) {
        RemovalOutcome outcome;
        outcome.path = path;
        if (auto refusal = removalRefusal(path, rules)) {
            outcome.result = RemovalOutcome::Result::refused;
            outcome.message = std::move(*refusal);
        } else if (const engine::TrashOutcome moved = move(path); moved.trashed) {
            outcome.result = RemovalOutcome::Result::moved;
        } else {
            outcome.result = RemovalOutcome::Result::failed;
            outcome.message = moved.description.empty()
                                  ? QStringLiteral("Couldn't move %1 to the Trash.").arg(QString::fromStdString(path))
                                  : QString::fromStdString(moved.description);
        }
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

QString removalMessage(const std::vector<RemovalOutcome>& outcomes) {
    QString first;
    qsizetype others = 0;
    for (const RemovalOutcome& outcome : outcomes) {
        if (outcome.moved()) continue;
        if (first.isEmpty()) {
            first = outcome.message;
        } else {
            ++others;
        }
    }
    if (others == 0) return first;
    return others == 1 ? QStringLiteral("%1 (and 1 more)").arg(first)
                       : QStringLiteral("%1 (and %2 more)").arg(first).arg(others);
}

}  // namespace tolm::model
