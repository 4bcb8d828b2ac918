#include "model/QuickCleanup.h"

#include <QPointer>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/reclaim/Cleaner.h"
#include "engine/reclaim/ItemSize.h"
#include "model/AppModel.h"
#include "model/Assign.h"
#include "model/HeldCleanup.h"
#include "model/MeasuredCleanup.h"
#include "model/ResultFigures.h"

namespace tolm::model {

QuickCleanup::QuickCleanup(AppModel& app, std::function<engine::ProcessSnapshot()> takeSnapshot, RemovalAccess access,
                           QObject* parent)
    : QObject(parent), m_app(app), m_takeSnapshot(std::move(takeSnapshot)), m_access(std::move(access)) {
    // One look per change of the survey's items, however many places show
    // the offer.
    connect(&m_app, &AppModel::reclaimablesChanged, this, &QuickCleanup::refreshOffer);
}

QuickCleanup::~QuickCleanup() {
    // A clean-up still running is waited for without its measuring; its
    // removals and tools stop on the removal rules' own cancel flag.
    m_stop->raise();
    m_jobs.joinAll();
}

std::vector<engine::Reclaimable> QuickCleanup::offeredItems() const {
    // The items as the survey lists them now, kept when the last look
    // offered them: a pruned or re-surveyed list is followed at once, and
    // nothing the last look did not judge is offered.
    std::set<std::string> offered;
    for (const engine::Reclaimable& item : m_offer) offered.insert(item.path);
    std::vector<engine::Reclaimable> items = safeReclaimables(m_app);
    std::erase_if(items, [&](const engine::Reclaimable& item) { return !offered.contains(item.path); });
    return items;
}

qint64 QuickCleanup::offeredBytes() const {
    qint64 total = 0;
    for (const engine::Reclaimable& item : offeredItems()) total += item.size;
    return total;
}

void QuickCleanup::refreshOffer() {
    if (m_looking) {
        m_lookAgain = true;
        return;
    }
    std::vector<engine::Reclaimable> items = safeReclaimables(m_app);
    // Without a way to look, nothing counts as running.
    if (items.empty() || !m_takeSnapshot) {
        setOffer(std::move(items));
        return;
    }
    m_looking = true;
    m_jobs.run(
        [take = m_takeSnapshot, items = std::move(items)]() mutable {
            const engine::ProcessSnapshot running = take();
            std::erase_if(items, [&](const engine::Reclaimable& item) {
                return engine::Cleaner::holderOf(item, running).has_value();
            });
            return items;
        },
        [this](std::vector<engine::Reclaimable> offered) {
            m_looking = false;
            setOffer(std::move(offered));
            if (m_lookAgain) {
                m_lookAgain = false;
                refreshOffer();
            }
        });
}

void QuickCleanup::setOffer(std::vector<engine::Reclaimable> items) {
    // Items compare by path: the figure is read from the survey's own list.
    assign(this, m_offer, std::move(items), &QuickCleanup::offerChanged);
}

void QuickCleanup::run(QObject* context, Done done) {
    // A second call while the first runs would hand the same items over
    // again: reclaimables only change with the next survey.
    if (m_running) return;
    std::vector<engine::Reclaimable> items = safeReclaimables(m_app);
    if (items.empty()) return;
    m_running = true;
    QPointer<QObject> receiver(context);
    HeldCleanup held = holdCleanup(m_access.removals, std::move(items), false);
    m_jobs.run([cleanup = m_access.prepareCleanup(false), items = std::move(held.going),
                stop = m_stop] { return runMeasured(cleanup, items, engine::sizeOfItem, stop.get()); },
               [this, receiver, ticket = held.ticket, answered = std::move(held.answered),
                done = std::move(done)](std::vector<engine::Cleaner::Record> ran) mutable {
                   m_running = false;
                   // What went leaves the results before the survey that follows.
                   const std::vector<engine::Cleaner::Record> records =
                       releaseCleanup(m_access.removals, ticket, std::move(answered), std::move(ran));
                   m_app.startScan();
                   if (receiver && done) done(records);
                   emit finished();
               });
}

}  // namespace tolm::model
