#include "model/Removal.h"

#include "model/ToQString.h"

namespace tolm::model {

std::optional<QString> removalRefusal(const std::string& path, const RemovalRules& rules, RemovalMode mode) {
    if (auto refusal = engine::removalRefusal(path, rules, mode)) return QString::fromStdString(*refusal);
    return std::nullopt;
}

namespace {

// Once the application quits, the remover does nothing more: a last look
// (comparing a duplicate's bytes, say) would only keep the process waiting.
bool quitting(const RemovalRules& rules) { return rules.cancel && rules.cancel->isRaised(); }

}  // namespace

std::vector<engine::RemovalOutcome> removeEach(const std::vector<engine::ListedItem>& items, RemovalMode mode,
                                               const RemovalRules& rules, const ItemRemover& remove,
                                               const RemovalPrecheck& precheck) {
    std::vector<engine::RemovalOutcome> outcomes;
    outcomes.reserve(items.size());
    for (const engine::ListedItem& item : items) {
        const std::string& path = item.path;
        engine::RemovalOutcome outcome;
        // The text alone here: the remover resolves the item once and checks
        // the rest on what it opened.
        if (auto refusal = engine::refusalByText(path, rules, mode)) {
            outcome.result = engine::RemovalOutcome::Result::refused;
            outcome.message = std::move(*refusal);
        } else if (std::optional<engine::RemovalOutcome> instead =
                       precheck && !quitting(rules) ? precheck(item, rules.cancel.get()) : std::nullopt) {
            outcome = std::move(*instead);
        } else {
            outcome = remove(item, mode, rules);
            // A screen shows the line of what stayed: it must say something.
            if (!outcome.removed() && outcome.message.empty()) outcome.message = "Couldn't remove " + path + ".";
        }
        outcome.path = path;
        outcomes.push_back(std::move(outcome));
    }
    return outcomes;
}

QString removalMessage(const std::vector<engine::RemovalOutcome>& outcomes) {
    QString first;
    qsizetype others = 0;
    for (const engine::RemovalOutcome& outcome : outcomes) {
        if (outcome.removed()) continue;
        if (first.isEmpty()) {
            first = toQString(outcome.message);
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
