#include "model/PrivacyModel.h"

#include <sys/stat.h>

#include <QPointer>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "engine/reclaim/ItemSize.h"
#include "engine/removal/ProcessSnapshot.h"
#include "model/Assign.h"
#include "model/RemovalRegister.h"
#include "model/ToQString.h"

namespace tolm::model {

// The look at the running programs a clear takes on the removal's thread,
// once, right before its first item goes; read on the main thread when the
// clear's outcome is in (after that thread handed it over).
struct PrivacyModel::ClearLook {
    std::function<engine::ProcessSnapshot()> take;
    std::vector<Trace> traces;                   // every trace listed when the clear began
    std::map<std::string, std::size_t> traceOf;  // a handed location -> its trace in traces
    QSet<QString> handed;                        // ids of the traces handed over
    bool looked = false;
    QSet<QString> runningApps;        // as runningAppsAmong
    QSet<QString> openTraces;         // as openTracesAmong, over traces
    std::set<std::string> heldPaths;  // locations left where they are

    // None to go on, or why item stays: its trace is held now.
    std::optional<engine::RemovalOutcome> check(const engine::ListedItem& item) {
        if (!looked) {
            looked = true;
            if (take) {
                const engine::ProcessSnapshot snapshot = take();
                runningApps = runningAppsAmong(snapshot);
                openTraces = openTracesAmong(traces, snapshot);
            }
        }
        const auto found = traceOf.find(item.path);
        if (found == traceOf.end()) return std::nullopt;
        const Trace& trace = traces[found->second];
        const bool browserRuns = runningApps.contains(trace.app);
        if (!browserRuns && !openTraces.contains(trace.id())) return std::nullopt;
        heldPaths.insert(item.path);
        engine::RemovalOutcome held;
        held.path = item.path;
        held.result = engine::RemovalOutcome::Result::refused;
        held.message =
            (browserRuns
                 ? QStringLiteral("%1 was left alone while %2 runs.").arg(toQString(item.path), trace.app)
                 : QStringLiteral("%1 was left alone while a program has a file open in it.").arg(toQString(item.path)))
                .toStdString();
        return held;
    }
};

std::vector<engine::ListedItem> PrivacyModel::Trace::listedItems() const {
    std::vector<engine::ListedItem> items;
    items.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i)
        items.push_back({paths[i], i < identities.size() ? identities[i] : engine::ItemIdentity{}});
    return items;
}

PrivacyModel::Backend PrivacyModel::Backend::system(std::string home,
                                                    std::function<engine::ProcessSnapshot()> processSnapshot,
                                                    BackgroundTrash trash) {
    Backend backend;
    backend.home = std::move(home);
    backend.sizeOfItem = [](const std::string& path, const engine::CancelFlag* stop) {
        return engine::sizeOfItem(path, stop);
    };
    backend.processSnapshot = std::move(processSnapshot);
    backend.trash = std::move(trash);
    return backend;
}

PrivacyModel::PrivacyModel(Backend backend, QObject* parent) : QObject(parent), m_backend(std::move(backend)) {
    if (m_backend.removals) connect(m_backend.removals, &RemovalRegister::changed, this, &PrivacyModel::busyChanged);
}

PrivacyModel::~PrivacyModel() {
    // A quit does not wait for a browser's large cache to be measured.
    m_stop->raise();
    m_jobs.joinAll();
}

// ---- state ----

void PrivacyModel::setTraces(std::vector<Trace> traces) {
    replace(this, m_traces, std::move(traces), &PrivacyModel::tracesChanged);
}
void PrivacyModel::setSelected(QSet<QString> selected) {
    assign(this, m_selected, std::move(selected), &PrivacyModel::selectedChanged);
}
void PrivacyModel::setLoading(bool loading) { assign(this, m_loading, loading, &PrivacyModel::loadingChanged); }
void PrivacyModel::setHasScanned(bool hasScanned) {
    assign(this, m_hasScanned, hasScanned, &PrivacyModel::hasScannedChanged);
}
void PrivacyModel::setRunningApps(QSet<QString> apps) {
    assign(this, m_runningApps, std::move(apps), &PrivacyModel::runningAppsChanged);
}
void PrivacyModel::setOpenTraces(QSet<QString> ids) {
    assign(this, m_openTraces, std::move(ids), &PrivacyModel::runningAppsChanged);
}

std::optional<RemovalMode> PrivacyModel::removalOf(const Trace& trace) const {
    if (!m_backend.removals) return std::nullopt;
    std::optional<RemovalMode> going;
    for (const std::string& path : trace.paths) {
        const std::optional<RemovalMode> mode = m_backend.removals->removalOf(path);
        if (mode == RemovalMode::permanent) return mode;
        if (mode) going = mode;
    }
    return going;
}

std::optional<RemovalMode> PrivacyModel::removalOf(const QString& id) const {
    for (const Trace& trace : m_traces) {
        if (trace.id() == id) return removalOf(trace);
    }
    return std::nullopt;
}

QSet<QString> PrivacyModel::busy() const {
    QSet<QString> ids;
    for (const Trace& trace : m_traces) {
        if (isBusy(trace)) ids.insert(trace.id());
    }
    return ids;
}

void PrivacyModel::setTicked(const QString& id, bool ticked) {
    // Ticking and unticking notify even when the set stays the same.
    QSet<QString> next = m_selected;
    if (ticked) {
        next.insert(id);
    } else {
        next.remove(id);
    }
    replace(this, m_selected, std::move(next), &PrivacyModel::selectedChanged);
}

// ---- scanning ----

std::vector<PrivacyModel::Trace> PrivacyModel::scanTraces(
    const std::string& home,
    const std::function<std::int64_t(const std::string&, const engine::CancelFlag*)>& sizeOfItem,
    const engine::CancelFlag* stop) {
    std::vector<Trace> traces;
    for (const PrivacyTraceDefinition& definition : kPrivacyTraceDefinitions) {
        Trace trace;
        for (const std::string_view suffix : definition.locations) {
            if (suffix.empty()) continue;
            std::string path = home + std::string(suffix);
            // stat follows links: a link to nothing, or a place we may not
            // reach, counts as missing.
            struct stat info {};
            if (::stat(path.c_str(), &info) != 0) continue;
            const qint64 size = sizeOfItem(path, stop);
            // The location's own identity: a clear moves this item and no
            // other that takes its name later.
            trace.identities.push_back(engine::identityAt(path));
            trace.paths.push_back(std::move(path));
            trace.sizes.push_back(size);
            trace.size += size;
        }
        if (trace.paths.empty()) continue;
        trace.app = toQString(definition.app);
        trace.kind = toQString(definition.kind);
        traces.push_back(std::move(trace));
    }
    return traces;
}

PrivacyModel::Listing PrivacyModel::listTraces(
    const std::string& home,
    const std::function<std::int64_t(const std::string&, const engine::CancelFlag*)>& sizeOfItem,
    const std::function<engine::ProcessSnapshot()>& processSnapshot, const engine::CancelFlag* stop) {
    Listing listing;
    // The folders first: a folder swapped in under one of them afterwards
    // is caught by its anchor, not taken for the one listed.
    listing.anchors = engine::userFolderAnchors(home);
    listing.traces = scanTraces(home, sizeOfItem, stop);
    if (processSnapshot) {
        const engine::ProcessSnapshot snapshot = processSnapshot();
        listing.runningApps = runningAppsAmong(snapshot);
        listing.openTraces = openTracesAmong(listing.traces, snapshot);
    }
    return listing;
}

void PrivacyModel::scanIfNeeded() {
    setHasScanned(true);
    if (!m_traces.empty() || m_loading) return;
    setLoading(true);
    m_jobs.run([home = m_backend.home, size = m_backend.sizeOfItem, take = m_backend.processSnapshot,
                stop = m_stop] { return listTraces(home, size, take, stop.get()); },
               [this](Listing listing) { applyTraces(std::move(listing)); });
}

void PrivacyModel::applyTraces(Listing listing) {
    std::vector<Trace> traces = std::move(listing.traces);
    std::stable_sort(traces.begin(), traces.end(), [](const Trace& a, const Trace& b) { return a.size > b.size; });
    // Which of the new traces a program holds is known before they show,
    // so no row or figure offers a held one even for a moment; a look still
    // under way knew other traces.
    ++m_runningLook;
    m_anchors = std::move(listing.anchors);
    setRunningApps(std::move(listing.runningApps));
    setOpenTraces(std::move(listing.openTraces));
    QSet<QString> caches;
    for (const Trace& trace : traces) {
        if (trace.kind == QLatin1String("Caches")) caches.insert(trace.id());
    }
    setTraces(std::move(traces));
    setSelected(std::move(caches));
    setLoading(false);
}

qint64 PrivacyModel::selectedBytes() const {
    qint64 total = 0;
    for (const Trace& trace : m_traces) {
        // A held trace is left where it is: promising its bytes would
        // promise what the clear won't do.
        if (m_selected.contains(trace.id()) && !isRunning(trace)) total += trace.size;
    }
    return total;
}

// ---- running browsers ----

QSet<QString> PrivacyModel::runningAppsAmong(const engine::ProcessSnapshot& snapshot) {
    QSet<QString> apps;
    for (const PrivacyTraceDefinition& definition : kPrivacyTraceDefinitions) {
        // An empty slot never runs, so a definition without names never locks.
        const bool running = std::any_of(definition.processNames.begin(), definition.processNames.end(),
                                         [&](std::string_view name) { return snapshot.isRunning(name); });
        if (running) apps.insert(toQString(definition.app));
    }
    return apps;
}

QSet<QString> PrivacyModel::openTracesAmong(const std::vector<Trace>& traces, const engine::ProcessSnapshot& snapshot) {
    QSet<QString> ids;
    for (const Trace& trace : traces) {
        const bool open = std::any_of(trace.paths.begin(), trace.paths.end(),
                                      [&](const std::string& path) { return snapshot.holdingOpen(path) != nullptr; });
        if (open) ids.insert(trace.id());
    }
    return ids;
}

void PrivacyModel::refreshRunning() {
    if (m_traces.empty() || !m_backend.processSnapshot) return;
    const quint64 look = ++m_runningLook;
    ++m_looksUnderWay;
    m_jobs.run(
        [take = m_backend.processSnapshot, traces = m_traces] {
            const engine::ProcessSnapshot snapshot = take();
            return std::make_pair(runningAppsAmong(snapshot), openTracesAmong(traces, snapshot));
        },
        [this, look](std::pair<QSet<QString>, QSet<QString>> held) {
            --m_looksUnderWay;
            // A newer look, or a new listing, knows better.
            if (look != m_runningLook) return;
            setRunningApps(std::move(held.first));
            setOpenTraces(std::move(held.second));
        });
}

// ---- clearing ----

bool PrivacyModel::clearSelected() {
    // One clear at a time: its rows are busy, and the next starts from
    // what this one left.
    if (clearing() || !m_backend.trash) return false;
    auto look = std::make_shared<ClearLook>();
    look->take = m_backend.processSnapshot;
    look->traces = m_traces;
    std::vector<engine::ListedItem> items;
    for (std::size_t i = 0; i < m_traces.size(); ++i) {
        const Trace& trace = m_traces[i];
        if (!m_selected.contains(trace.id())) continue;
        look->handed.insert(trace.id());
        for (engine::ListedItem& item : trace.listedItems()) {
            look->traceOf.emplace(item.path, i);
            items.push_back(std::move(item));
        }
    }
    if (items.empty()) {
        // Nothing ticked: nothing to move and no list to rebuild.
        replace(this, m_selected, QSet<QString>(), &PrivacyModel::selectedChanged);
        return false;
    }
    const quint64 generation = ++m_runningLook;
    m_clearing = true;
    QPointer<PrivacyModel> self(this);
    m_backend.trash(
        std::move(items), m_anchors,
        [self, look, generation](std::vector<engine::RemovalOutcome> outcomes) {
            if (self) self->finishClear(outcomes, *look, generation);
        },
        // A browser started since the rows were drawn must not lose its
        // files under it: the look is taken right before the first move.
        [look](const engine::ListedItem& item, const engine::CancelFlag*) { return look->check(item); });
    return true;
}

void PrivacyModel::finishClear(const std::vector<engine::RemovalOutcome>& outcomes, const ClearLook& look,
                               quint64 generation) {
    if (look.looked && generation == m_runningLook) {
        setRunningApps(look.runningApps);
        setOpenTraces(look.openTraces);
    }
    ClearReport report;
    std::set<std::string> moved;
    for (const engine::RemovalOutcome& outcome : outcomes) {
        if (outcome.removed()) {
            moved.insert(outcome.path);
        } else if (!look.heldPaths.contains(outcome.path)) {
            report.failures.push_back(outcome);
        }
    }
    const auto isHeld = [&](const Trace& trace) {
        return std::any_of(trace.paths.begin(), trace.paths.end(),
                           [&](const std::string& path) { return look.heldPaths.contains(path); });
    };
    for (const Trace& trace : m_traces) {
        if (look.handed.contains(trace.id()) && isHeld(trace)) report.skipped.push_back(trace);
    }

    if (!moved.empty()) {
        std::vector<Trace> kept;
        kept.reserve(m_traces.size());
        for (Trace& trace : m_traces) {
            if (!look.handed.contains(trace.id())) {
                kept.push_back(std::move(trace));
                continue;
            }
            // What did not move stays, with its bytes and its identity.
            Trace rest = trace;
            rest.paths.clear();
            rest.sizes.clear();
            rest.identities.clear();
            rest.size = 0;
            for (std::size_t p = 0; p < trace.paths.size(); ++p) {
                if (moved.contains(trace.paths[p])) continue;
                const qint64 size = p < trace.sizes.size() ? trace.sizes[p] : 0;
                rest.paths.push_back(trace.paths[p]);
                rest.sizes.push_back(size);
                rest.identities.push_back(p < trace.identities.size() ? trace.identities[p] : engine::ItemIdentity{});
                rest.size += size;
            }
            if (!rest.paths.empty()) kept.push_back(std::move(rest));
        }
        setTraces(std::move(kept));
    }

    // The ticks of the traces handed over go, held or not; a tick set on
    // another row meanwhile stays.
    QSet<QString> ticks = m_selected;
    ticks.subtract(look.handed);
    m_clearing = false;
    replace(this, m_selected, std::move(ticks), &PrivacyModel::selectedChanged);
    emit cleared(report);
}

}  // namespace tolm::model
