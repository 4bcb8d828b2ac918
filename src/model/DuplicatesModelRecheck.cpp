#include "model/DuplicatesModelRecheck.h"

#include <algorithm>

namespace tolm::model {

QString quotedName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return QStringLiteral("\u201C%1\u201D")
        .arg(QString::fromStdString(slash == std::string::npos ? path : path.substr(slash + 1)));
}

QString skippedCopyText(const std::string& path, engine::CopyState state) {
    return state == engine::CopyState::gone
               ? QStringLiteral("Skipped %1: it is no longer there.").arg(quotedName(path))
               : QStringLiteral("Skipped %1: it changed since the scan.").arg(quotedName(path));
}

engine::CopyState recheckCopy(const CopyChecks& checks, const engine::DuplicateCopy& copy, std::int64_t size,
                              const ChangeTimes& changeTimes) {
    const engine::CopyState state = checks.check(copy, size);
    if (state != engine::CopyState::same || !checks.changeTime) return state;
    // Sets given without a scan carry no change times: the bytes still decide.
    const auto then = changeTimes.find(copy.path);
    if (then == changeTimes.end()) return state;
    const auto now = checks.changeTime(copy, size);
    return now && *now == then->second ? engine::CopyState::same : engine::CopyState::changed;
}

namespace {

engine::RemovalOutcome vetoed(const std::string& path, const QString& message) {
    engine::RemovalOutcome outcome;
    outcome.path = path;
    outcome.result = engine::RemovalOutcome::Result::refused;
    outcome.message = message.toStdString();
    return outcome;
}

QString heldBackText(const std::string& path, const std::string& keep, engine::CopyState kept) {
    // One call with both arguments: a "%2" inside a file's name must stay text.
    return kept == engine::CopyState::gone
               ? QStringLiteral("Skipped %1: %2 is no longer there.").arg(quotedName(path), quotedName(keep))
               : QStringLiteral("Skipped %1: %2 changed since the scan.").arg(quotedName(path), quotedName(keep));
}

// What a precheck gives instead of the removal, if anything.
using Instead = std::optional<engine::RemovalOutcome>;

}  // namespace

RemovalPrecheck duplicatePrecheck(CopyChecks checks, engine::DuplicateGroup group, std::string keep,
                                  ChangeTimes changeTimes, std::shared_ptr<CopyVerdicts> verdicts) {
    return [checks = std::move(checks), group = std::move(group), keep = std::move(keep),
            changeTimes = std::move(changeTimes),
            verdicts = std::move(verdicts)](const engine::ListedItem& item, const engine::CancelFlag* stop) -> Instead {
        const auto byPath = [&](const std::string& path) {
            return std::find_if(group.copies.begin(), group.copies.end(),
                                [&](const engine::DuplicateCopy& copy) { return copy.path == path; });
        };
        const auto kept = byPath(keep);
        const auto copy = byPath(item.path);
        // Only the set's own copies, as they were listed, go.
        if (kept == group.copies.end() || copy == group.copies.end() || copy == kept ||
            !(copy->identity() == item.identity)) {
            return vetoed(item.path, skippedCopyText(item.path, engine::CopyState::changed));
        }
        const auto holdBack = [&](engine::CopyState keptState) {
            std::lock_guard lock(verdicts->mutex);
            verdicts->kept = keptState;
            verdicts->heldBack.push_back(item.path);
            return vetoed(item.path, heldBackText(item.path, keep, keptState));
        };
        const auto skip = [&](engine::CopyState state) {
            std::lock_guard lock(verdicts->mutex);
            verdicts->stale.emplace_back(item.path, state);
            return vetoed(item.path, skippedCopyText(item.path, state));
        };
        {
            std::lock_guard lock(verdicts->mutex);
            if (verdicts->kept != engine::CopyState::same) {
                verdicts->heldBack.push_back(item.path);
                return vetoed(item.path, heldBackText(item.path, keep, verdicts->kept));
            }
        }
        // The copy that stays must still be the content that was hashed, or
        // this one is no copy of anything kept.
        const engine::CopyState keptState = recheckCopy(checks, *kept, group.size, changeTimes);
        if (keptState != engine::CopyState::same) return holdBack(keptState);
        const engine::CopyState state = recheckCopy(checks, *copy, group.size, changeTimes);
        if (state != engine::CopyState::same) return skip(state);
        // Only the bytes prove the copy still equals the one kept: compared
        // last, right before the move. The removal then takes the file that
        // was read (same device and inode) or refuses.
        if (!checks.compare) return std::nullopt;
        const engine::ContentMatch match = checks.compare(*kept, *copy, group.size, stop);
        if (match == engine::ContentMatch::same) return std::nullopt;
        // Quitting: the copy stays where it is, and nothing is known of it.
        if (match == engine::ContentMatch::stopped) return engine::stoppedByQuit(item.path);
        // Which of the two changed while they were read?
        const engine::CopyState keptNow = recheckCopy(checks, *kept, group.size, changeTimes);
        if (keptNow != engine::CopyState::same) return holdBack(keptNow);
        return skip(engine::CopyState::changed);
    };
}

}  // namespace tolm::model
