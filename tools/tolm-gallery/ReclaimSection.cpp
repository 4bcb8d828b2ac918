/*
 * Shows the safety badges and the review sheet in its review and done faces, with every clean-up
 * faked. fakeCleanup builds a CleanupRun whose backend reports a result for each item without
 * touching the disk, and sheet wraps one such run in a DryRunSheet; the run and its trash figures
 * are parented to the page. The done faces are reached by clicking each sheet's confirm button.
 * Two sheets also click their empty button once their phase reaches done.
 */
#include <QHBoxLayout>
#include <QTimer>

#include <chrono>
#include <optional>

#include "GalleryPage.h"
#include "Sections.h"
#include "engine/reclaim/Cleaner.h"
#include "model/CleanupRun.h"
#include "model/TrashFigures.h"
#include "screens/reclaim/DryRunSheet.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/SafetyBadge.h"

namespace tolm::gallery {
namespace {

using engine::Reclaimable;
using engine::ReclaimSafety;

// Every sample is graded regenerates and uses its path as its id. Only command items get a method,
// which runs cargo clean through /usr/bin/env.
Reclaimable item(const std::string& path, std::int64_t size, const std::string& category, bool command = false) {
    Reclaimable r;
    r.id = path;
    r.path = path;
    r.size = size;
    r.categoryID = category;
    r.safety = ReclaimSafety::regenerates;
    if (command) r.method = engine::ReclaimMethod::command("/usr/bin/env", {"cargo", "clean"});
    return r;
}

// Five items, and only the fourth is a command item, so any sheet built from the full list
// includes one tool run.
std::vector<Reclaimable> sampleItems() {
    return {item("/home/ada/code/site/node_modules", 812'000'000, "node_modules"),
            item("/home/ada/code/api/node_modules", 431'000'000, "node_modules"),
            item("/home/ada/.cache/yarn", 1'204'000'000, "yarn_cache"),
            item("/home/ada/code/engine/target", 2'950'000'000, "rust_target", true),
            item("/home/ada/code/tools/__pycache__", 2'400'000, "python_pycache")};
}

// A clean-up that answers at once for every item, and whose Trash empties
// as `emptying` says; nothing on disk is touched. Without a failure, each
// folder goes whole and each tool runs; with one, every item fails so.
model::CleanupRun* fakeCleanup(QObject* owner, std::optional<std::string> failure,
                               services::TrashEmptying emptying = {7, 0, false}) {
    model::CleanupRun::Backend backend;
    // The bool passed to prepareCleanup is ignored. Each record is chosen per item, and a failure
    // message takes precedence over the item's method.
    backend.prepareCleanup = [failure](bool) -> model::ReclaimCleanup {
        return [failure](const model::ReclaimItems& items) {
            std::vector<engine::Cleaner::Record> records;
            for (const auto& r : items) {
                if (failure) {
                    records.push_back(engine::Cleaner::failedWith(r, *failure));
                } else if (r.method.isCommand()) {
                    records.push_back(engine::Cleaner::toolRan(r, ""));
                } else {
                    engine::RemovalOutcome moved;
                    moved.result = engine::RemovalOutcome::Result::removed;
                    // A removed item is reported as freeing its whole recorded size.
                    moved.freedBytes = r.size;
                    records.push_back(engine::Cleaner::recordOf(r, std::move(moved)));
                }
            }
            return records;
        };
    };
    // Sizing always reports zero and trash measuring returns a default TrashMeasure. Only emptying
    // answers with the figures the caller chose.
    backend.sizeOfItem = [](const std::string&, const engine::CancelFlag*) { return std::int64_t{0}; };
    backend.trash = new model::TrashFigures({[](const std::vector<std::string>&) { return services::TrashMeasure{}; },
                                             [emptying](const std::vector<std::string>&) { return emptying; },
                                             {}},
                                            owner);
    return new model::CleanupRun(std::move(backend), owner);
}

screens::DryRunSheet* sheet(QObject* owner, std::optional<std::string> failure, std::vector<Reclaimable> items,
                            bool hardDelete, const QString& note = {},
                            services::TrashEmptying emptying = {7, 0, false}) {
    // The run is allocated here and parented to owner; the sheet receives it by reference.
    return new screens::DryRunSheet(*fakeCleanup(owner, std::move(failure), emptying), std::move(items), note,
                                    hardDelete, "/home/ada");
}

}  // namespace

void addReclaimSection(GalleryPage& page) {
    page.addHeading(QStringLiteral("Safety badge"));
    page.addRow(QStringLiteral("The three grades, fixed colours in both palettes"),
                {new ui::SafetyBadge(ReclaimSafety::safe, ui::SafetyBadge::Style::fixed),
                 new ui::SafetyBadge(ReclaimSafety::regenerates, ui::SafetyBadge::Style::fixed),
                 new ui::SafetyBadge(ReclaimSafety::review, ui::SafetyBadge::Style::fixed)});

    page.addHeading(QStringLiteral("Review sheet"));
    page.addRow(QStringLiteral("Review: trash and command items, one held back; then with permanent deletion"),
                {sheet(&page, std::nullopt, sampleItems(), false,
                       QStringLiteral("1 items left out while their program runs. Quit Code to clear its caches.")),
                 sheet(&page, std::nullopt, {sampleItems()[0], sampleItems()[2]}, true)});

    // Done faces: each confirmed at once; the result arrives with the first
    // turns of the event loop.
    auto* moved = sheet(&page, std::nullopt, sampleItems(), false);
    auto* deleted = sheet(&page, std::nullopt, {sampleItems()[0], sampleItems()[2]}, true);
    // With a failure message, both node_modules items come back failed with that text.
    auto* failed = sheet(&page, "Read-only file system", {sampleItems()[0], sampleItems()[1]}, false);
    auto* emptied = sheet(&page, std::nullopt, {sampleItems()[2]}, false);
    auto* stuck = sheet(&page, std::nullopt, {sampleItems()[2]}, false, {}, {0, 0, true});
    // Clicking confirm before the phase hooks below are connected still works, because the results
    // come on later turns of the event loop, after the connects have run.
    for (auto* s : {moved, deleted, failed, emptied, stuck}) s->confirmButton()->click();
    for (auto* s : {emptied, stuck}) {
        // Once either of these two sheets reaches done, its empty button is clicked. The stuck
        // sheet was built with the {0, 0, true} emptying figures; the emptied sheet keeps the
        // default.
        QObject::connect(s, &screens::DryRunSheet::phaseChanged, s, [s] {
            if (s->phase() == screens::DryRunSheet::Phase::done) s->emptyButton()->click();
        });
    }
    page.addRow(QStringLiteral("Done: moved to the Trash (a tool ran too); deleted permanently"), {moved, deleted});
    page.addRow(QStringLiteral("Done: every removal failed; the Trash emptied"), {failed, emptied});
    page.addRow(QStringLiteral("Done: the Trash could not be emptied"), {stuck});
}

}  // namespace tolm::gallery
