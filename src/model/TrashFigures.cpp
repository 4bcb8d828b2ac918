/*
 * Runs the Trash measurement and the emptying through m_jobs. The work lambda runs off the main
 * thread with copies of the backend functions and scan roots, and the done lambda applies the
 * result to the figures on the main thread. Tickets order the results: each refresh takes the next
 * ticket, and its result is dropped when an emptying or a later measurement was applied first.
 */
#include "model/TrashFigures.h"

#include "model/Assign.h"

namespace tolm::model {

TrashFigures::TrashFigures(Backend backend, QObject* parent) : QObject(parent), m_backend(std::move(backend)) {}

TrashFigures::~TrashFigures() { m_jobs.joinAll(); }

void TrashFigures::setBytes(qint64 value) { assign(this, m_bytes, value, &TrashFigures::bytesChanged); }
void TrashFigures::setComplete(bool value) { assign(this, m_complete, value, &TrashFigures::completeChanged); }
void TrashFigures::setAccessible(bool value) { assign(this, m_accessible, value, &TrashFigures::accessibleChanged); }
void TrashFigures::setLoading(bool value) { assign(this, m_loading, value, &TrashFigures::loadingChanged); }
void TrashFigures::setEmptying(bool value) { assign(this, m_emptying, value, &TrashFigures::emptyingChanged); }

void TrashFigures::refresh() {
    // Only while no byte figure is known: a refresh of a nonzero figure keeps showing that figure
    // until the new one lands.
    if (m_bytes == 0) setLoading(true);
    const quint64 ticket = ++m_ticket;
    // The scan roots are read here, on the main thread, and copied into the job with the measure
    // function, so the background work never reads this object.
    m_jobs.run([measure = m_backend.measure, scanRoots = scanRoots()]() { return measure(scanRoots); },
               [this, ticket](services::TrashMeasure result) {
                   // Say refresh 3 is still running when an emptying lands and takes m_applied to
                   // 4: its older figure is then dropped here.
                   if (ticket < m_applied) return;
                   m_applied = ticket;
                   apply(result);
                   setLoading(false);
               });
}

void TrashFigures::empty() {
    if (m_emptying) return;
    setEmptying(true);
    m_jobs.run(
        [empty = m_backend.empty, measure = m_backend.measure, scanRoots = scanRoots()]() {
            const services::TrashEmptying emptying = empty(scanRoots);
            // Stopped by a quit: nobody is left to show a figure.
            if (emptying.stopped) return std::make_pair(emptying, std::optional<services::TrashMeasure>());
            return std::make_pair(emptying, std::optional<services::TrashMeasure>(measure(scanRoots)));
        },
        [this](std::pair<services::TrashEmptying, std::optional<services::TrashMeasure>> result) {
            // The measurement was taken after the emptying, later than any
            // measurement started before it was accepted.
            m_applied = ++m_ticket;
            if (result.second) apply(*result.second);
            m_lastEmptying = result.first;
            setEmptying(false);
            emit emptied();
        });
}

std::vector<std::string> TrashFigures::scanRoots() const {
    return m_backend.scanRoots ? m_backend.scanRoots() : std::vector<std::string>();
}

void TrashFigures::apply(const services::TrashMeasure& measure) {
    // A failed measurement keeps the last bytes and completeness and only marks the Trash
    // unreadable.
    if (measure.failed) {
        setAccessible(false);
    } else {
        setBytes(measure.bytes);
        setComplete(measure.complete);
        setAccessible(true);
    }
}

}  // namespace tolm::model
