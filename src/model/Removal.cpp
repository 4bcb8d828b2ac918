#include "model/Removal.h"

namespace tolm::model {

RemovalOutcome outcomeFrom(const engine::RemovalOutcome& outcome) {
    RemovalOutcome converted;
    converted.path = outcome.path;
    switch (outcome.result) {
        case engine::RemovalOutcome::Result::removed: converted.result = RemovalOutcome::Result::moved; break;
        case engine::RemovalOutcome::Result::refused: converted.result = RemovalOutcome::Result::refused; break;
        case engine::RemovalOutcome::Result::failed: converted.result = RemovalOutcome::Result::failed; break;
    }
    converted.message = QString::fromStdString(outcome.message);
    if (!converted.moved() && converted.message.isEmpty())
        converted.message = QStringLiteral("Couldn't remove %1.").arg(QString::fromStdString(outcome.path));
    converted.freedBytes = outcome.freedBytes;
    converted.freedComplete = outcome.freedComplete;
    return converted;
}

std::optional<QString> removalRefusal(const std::string& path, const RemovalRules& rules, RemovalMode mode) {
    if (auto refusal = engine::removalRefusal(path, rules, mode)) return QString::fromStdString(*refusal);
    return std::nullopt;
}

std::vector<RemovalOutcome> removeEach(const std::vector<engine::ListedItem>& items, RemovalMode mode,
                                       const RemovalRules& rules, const ItemRemover& remove,
                                       const RemovalPrecheck& precheck) {
    std::vector<RemovalOutcome> outcomes;
    outcomes.reserve(items.size());
    for (const engine::ListedItem& item : items) {
        const std::string& path = item.path;
        if (auto refusal = model::removalRefusal(path, rules, mode)) {
            RemovalOutcome outcome;
            outcome.path = path;
            outcome.result = RemovalOutcome::Result::refused;
            outcome.message = std::move(*refusal);
            outcomes.push_back(std::move(outcome));
            continue;
        }
        if (precheck) {
            if (std::optional<RemovalOutcome> instead = precheck(item)) {
                instead->path = path;
                outcomes.push_back(std::move(*instead));
                continue;
            }
        }
        RemovalOutcome outcome = outcomeFrom(remove(item, mode, rules));
        outcome.path = path;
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
    // One call with both arguments: a "%2" inside a file's name must stay text.
    return others == 1 ? QStringLiteral("%1 (and 1 more)").arg(first)
                       : QStringLiteral("%1 (and %2 more)").arg(first, QString::number(others));
}

}  // namespace tolm::model
