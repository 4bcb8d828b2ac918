#include "model/PrivacyModel.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "engine/ItemSize.h"
#include "engine/ProcessSnapshot.h"
#include "model/Assign.h"
#include "model/ToQString.h"

namespace tolm::model {
PrivacyModel::Backend PrivacyModel::Backend::system(
    std::string home, std::function<engine::ProcessSnapshot()> processSnapshot,
    std::function<std::vector<RemovalOutcome>(const std::vector<std::string>&)> trash) {
    Backend backend;
    backend.home = std::move(home);
    backend.sizeOfItem = [](const std::string& path) { return engine::sizeOfItem(path); };
    backend.processSnapshot = std::move(processSnapshot);
    backend.trash = std::move(trash);
    return backend;
}

PrivacyModel::PrivacyModel(Backend backend, QObject* parent) : QObject(parent), m_backend(std::move(backend)) {}

PrivacyModel::~PrivacyModel() { m_jobs.joinAll(); }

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
    const std::string& home, const std::function<std::int64_t(const std::string&)>& sizeOfItem) {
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
            const qint64 size = sizeOfItem(path);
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

void PrivacyModel::scanIfNeeded() {
    setHasScanned(true);
    if (!m_traces.empty() || m_loading) return;
    setLoading(true);
    m_jobs.run([home = m_backend.home, size = m_backend.sizeOfItem] { return scanTraces(home, size); },
               [this](std::vector<Trace> traces) { applyTraces(std::move(traces)); });
}

void PrivacyModel::applyTraces(std::vector<Trace> traces) {
    std::stable_sort(traces.begin(), traces.end(), [](const Trace& a, const Trace& b) { return a.size > b.size; });
    // Which of the new traces a program holds is known before they show,
    // so no row or figure offers a held one even for a moment.
    if (m_backend.processSnapshot) {
        const engine::ProcessSnapshot snapshot = m_backend.processSnapshot();
        setRunningApps(runningAppsAmong(snapshot));
        setOpenTraces(openTracesAmong(traces, snapshot));
    }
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
    const engine::ProcessSnapshot snapshot = m_backend.processSnapshot();
    setRunningApps(runningAppsAmong(snapshot));
    setOpenTraces(openTracesAmong(m_traces, snapshot));
}

// ---- clearing ----

PrivacyModel::ClearReport PrivacyModel::clearSelected() {
    ClearReport report;
    if (m_selected.isEmpty()) {
        // Nothing ticked: nothing to move and no list to rebuild.
        replace(this, m_selected, QSet<QString>(), &PrivacyModel::selectedChanged);
        return report;
    }
    // A browser started since the rows were drawn must not lose its files
    // under it: check again right before moving.
    refreshRunning();

    std::vector<std::size_t> cleared;  // indexes into m_traces
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < m_traces.size(); ++i) {
        const Trace& trace = m_traces[i];
        if (!m_selected.contains(trace.id())) continue;
        if (isRunning(trace)) {
            report.skipped.push_back(trace);
            continue;
        }
        cleared.push_back(i);
        paths.insert(paths.end(), trace.paths.begin(), trace.paths.end());
    }

    std::vector<RemovalOutcome> removals = paths.empty() ? std::vector<RemovalOutcome>() : m_backend.trash(paths);
    const auto movedPath = [&](const std::string& path) {
        return std::any_of(removals.begin(), removals.end(),
                           [&](const RemovalOutcome& removal) { return removal.path == path && removal.moved(); });
    };
    for (RemovalOutcome& removal : removals) {
        if (!removal.moved()) report.failures.push_back(removal);
    }

    if (!cleared.empty()) {
        std::vector<Trace> kept;
        kept.reserve(m_traces.size());
        std::size_t next = 0;
        for (std::size_t i = 0; i < m_traces.size(); ++i) {
            Trace& trace = m_traces[i];
            if (next < cleared.size() && cleared[next] == i) {
                ++next;
                Trace rest = trace;
                rest.paths.clear();
                rest.sizes.clear();
                rest.size = 0;
                for (std::size_t p = 0; p < trace.paths.size(); ++p) {
                    if (movedPath(trace.paths[p])) continue;
                    const qint64 size = p < trace.sizes.size() ? trace.sizes[p] : 0;
                    rest.paths.push_back(trace.paths[p]);
                    rest.sizes.push_back(size);
                    rest.size += size;
                }
                if (!rest.paths.empty()) kept.push_back(std::move(rest));
                continue;
            }
            kept.push_back(std::move(trace));
        }
        setTraces(std::move(kept));
    }

    replace(this, m_selected, QSet<QString>(), &PrivacyModel::selectedChanged);
    return report;
}

}  // namespace tolm::model
