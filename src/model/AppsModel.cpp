/*
 * Implements the Apps screen model on top of the catalogue functions. scan() runs one background
 * job that takes the listing anchors and the application list, then a second job measures every
 * entry's data footprint and writes all of them back in one setApps. An uninstall is two chained
 * trash calls: the application first, then, only from its success callback, its unshared
 * leftovers; finishUninstall drops the row, clears the busy mark and sets the message. The busy
 * set joins m_uninstalling with the removal register, and followUninstalling notifies only when
 * that set changes. Every job shares m_cancel, which the destructor raises before joining.
 */
#include "model/AppsModel.h"

#include <algorithm>
#include <utility>

#include "engine/common/PathText.h"
#include "model/Assign.h"
#include "model/RemovalRegister.h"
#include "model/ToQString.h"

namespace tolm::model {

// The places lambda calls scanRoots on every request, so roots are read afresh each time; an empty
// scanRoots function means no roots are guarded.
AppsModel::Backend AppsModel::Backend::system(std::function<std::vector<std::string>()> scanRoots,
                                              BackgroundTrash trash) {
    Backend backend;
    backend.places = [scanRoots = std::move(scanRoots)] {
        return currentAppsPlaces(scanRoots ? scanRoots() : std::vector<std::string>{});
    };
    backend.scanApplications = [](const AppsPlaces& places, engine::CancelFlag& cancel) {
        return model::scanApplications(places, cancel);
    };
    backend.dataFootprint = [](const AppEntry& app, const AppsPlaces& places, engine::CancelFlag& cancel) {
        return static_cast<qint64>(model::dataFootprint(app.bundleID, app.name, places, &cancel));
    };
    backend.findLeftovers = [](const AppEntry& app, const AppsPlaces& places, engine::CancelFlag& cancel) {
        return model::findLeftovers(app, places, &cancel);
    };
    backend.trash = std::move(trash);
    return backend;
}

AppsModel::AppsModel(Backend backend, QObject* parent) : QObject(parent), m_backend(std::move(backend)) {
    // Without a register nothing outside this model can mark a row busy, so there is nothing to
    // follow.
    if (m_backend.removals) {
        connect(m_backend.removals, &RemovalRegister::changed, this, &AppsModel::followUninstalling);
    }
}

AppsModel::~AppsModel() {
    // Raising first lets running walks return short, so the join does not wait for a full scan or
    // footprint pass.
    m_cancel->raise();
    m_jobs.joinAll();
}

void AppsModel::setSort(Sort sort) { assign(this, m_sort, sort, &AppsModel::sortChanged); }
void AppsModel::setApps(std::vector<AppEntry> apps) { replace(this, m_apps, std::move(apps), &AppsModel::appsChanged); }
void AppsModel::setLoading(bool loading) { assign(this, m_loading, loading, &AppsModel::loadingChanged); }
void AppsModel::setHasScanned(bool hasScanned) {
    assign(this, m_hasScanned, hasScanned, &AppsModel::hasScannedChanged);
}
void AppsModel::setMessage(QString message) { assign(this, m_message, std::move(message), &AppsModel::messageChanged); }

void AppsModel::scan() {
    // The scanned flag is set even when no scan starts. A held list or a running scan makes this
    // call do nothing else, so a repeated request never starts a second scan.
    setHasScanned(true);
    if (!m_apps.empty() || m_loading) return;
    setLoading(true);
    // Taken once on the main thread and captured, so the list, the anchors and the later footprint
    // pass all use the same places.
    const AppsPlaces places = m_backend.places();
    m_jobs.run(
        [places, scanApps = m_backend.scanApplications, cancel = m_cancel] {
            Listing listing;
            // The folders first: what is then listed below them is theirs.
            listing.anchors = listingAnchors(places);
            listing.apps = scanApps(places, *cancel);
            return listing;
        },
        [this, places](Listing listing) {
            m_anchors = std::move(listing.anchors);
            setApps(std::move(listing.apps));
            setLoading(false);
            // The anchors are stored before the list lands, so an uninstall started from the new
            // rows already checks against them.
            if (!m_apps.empty()) fillFootprints(places);
        });
}

void AppsModel::fillFootprints(const AppsPlaces& places) {
    struct Measured {
        std::string path;
        qint64 dataTotal;
    };
    m_jobs.run(
        [apps = m_apps, places, footprint = m_backend.dataFootprint, cancel = m_cancel] {
            std::vector<Measured> result;
            result.reserve(apps.size());
            for (const AppEntry& app : apps) {
                if (cancel->isRaised()) break;
                result.push_back({app.path, footprint(app, places, *cancel)});
            }
            return result;
        },
        [this](std::vector<Measured> result) {
            // All sizes land in one assignment; a row uninstalled meanwhile stays out.
            std::vector<AppEntry> apps = m_apps;
            // Matched by path: a row with no result keeps its dataTotal (0 when never measured),
            // and a result whose row has gone matches nothing.
            for (AppEntry& app : apps) {
                const auto it =
                    std::find_if(result.begin(), result.end(), [&](const Measured& m) { return m.path == app.path; });
                if (it != result.end()) app.dataTotal = it->dataTotal;
            }
            setApps(std::move(apps));
        });
}

std::vector<AppsModel::AppEntry> AppsModel::sortedApps() const {
    std::vector<AppEntry> out = m_apps;
    if (m_sort == Sort::footprint) {
        // Footprint order compares size plus data, so a 100 MB app with 50 MB of data (150) comes
        // before a 120 MB app with none; stable_sort keeps scan order for equal totals.
        std::stable_sort(out.begin(), out.end(), [](const AppEntry& a, const AppEntry& b) {
            return a.size + a.dataTotal > b.size + b.dataTotal;
        });
    } else {
        // The bundle order compares the application's own size only.
        std::stable_sort(out.begin(), out.end(), [](const AppEntry& a, const AppEntry& b) { return a.size > b.size; });
    }
    return out;
}

void AppsModel::measureLeftovers(const AppEntry& app, QObject* receiver,
                                 std::function<void(std::vector<Leftover>)> done) {
    const AppsPlaces places = m_backend.places();
    m_jobs.run(
        [app, places, find = m_backend.findLeftovers, apps = m_apps, cancel = m_cancel] {
            std::vector<Leftover> leftovers = find(app, places, *cancel);
            // Data another listed application still uses is not a leftover.
            markSharedLeftovers(leftovers, app, apps, places);
            return leftovers;
        },
        [receiver = QPointer<QObject>(receiver), done = std::move(done)](std::vector<Leftover> leftovers) {
            // QPointer turns null once the receiver is destroyed, so done is dropped instead of
            // calling into a dead object.
            if (receiver) done(std::move(leftovers));
        });
}

bool AppsModel::isUninstalling(const std::string& appPath) const {
    return m_uninstalling.count(appPath) > 0 || (m_backend.removals && m_backend.removals->isBeingRemoved(appPath));
}

std::optional<RemovalMode> AppsModel::removalOf(const std::string& appPath) const {
    if (m_backend.removals) {
        // The register's mode wins, so a permanent deletion from another screen is reported even
        // while this model's own uninstall holds the path.
        if (auto mode = m_backend.removals->removalOf(appPath)) return mode;
    }
    // Its own uninstall moves it to the Trash.
    if (m_uninstalling.count(appPath) > 0) return RemovalMode::trash;
    return std::nullopt;
}

std::set<std::string> AppsModel::uninstalling() const {
    // Paths of this model's own uninstalls stay in the set even after their row has left m_apps;
    // listed rows are added when the register holds them.
    std::set<std::string> paths = m_uninstalling;
    for (const AppEntry& app : m_apps) {
        if (isUninstalling(app.path)) paths.insert(app.path);
    }
    return paths;
}

void AppsModel::setUninstalling(const std::string& appPath, bool busy) {
    if (busy) {
        m_uninstalling.insert(appPath);
    } else {
        m_uninstalling.erase(appPath);
    }
    // Every change re-evaluates the whole busy set, so the signal fires only on a real difference.
    followUninstalling();
}

void AppsModel::followUninstalling() {
    assign(this, m_uninstallingSaid, uninstalling(), &AppsModel::uninstallingChanged);
}

bool AppsModel::uninstall(const AppEntry& app, const std::vector<Leftover>& leftovers) {
    if (isUninstalling(app.path)) return false;
    // An empty name falls back to the last path component, giving the messages something to show.
    const QString name = toQString(app.name.empty() ? engine::lastComponent(app.path) : std::string_view(app.name));

    setUninstalling(app.path, true);
    // The application goes first: while it stays installed, its data is still its own.
    QPointer<AppsModel> self(this);
    m_backend.trash({app.listed()}, m_anchors,
                    [self, path = app.path, name, leftovers](std::vector<engine::RemovalOutcome> outcomes) {
                        if (!self) return;
                        // A missing or failed outcome ends the uninstall here: its message, or a
                        // generic line, is shown, the busy mark is cleared, the row stays and no
                        // leftover is touched.
                        if (outcomes.empty() || !outcomes.front().removed()) {
                            const bool said = !outcomes.empty() && !outcomes.front().message.empty();
                            self->setMessage(said ? toQString(outcomes.front().message)
                                                  : tr("Couldn't move %1 to the Trash.").arg(name));
                            self->setUninstalling(path, false);
                            return;
                        }
                        self->moveLeftovers(path, name, leftovers);
                    },
                    {});
    return true;
}

void AppsModel::moveLeftovers(const std::string& appPath, const QString& name, const std::vector<Leftover>& leftovers) {
    std::vector<engine::ListedItem> items;
    for (const Leftover& leftover : leftovers) {
        if (leftover.sharedWith.empty()) items.push_back(leftover.listed());  // another application's too: left
    }
    // With every leftover shared or none given, the uninstall finishes at once with no outcomes,
    // which clears the message.
    if (items.empty()) {
        finishUninstall(appPath, name, {});
        return;
    }
    QPointer<AppsModel> self(this);
    m_backend.trash(std::move(items), m_anchors,
                    [self, appPath, name](std::vector<engine::RemovalOutcome> outcomes) {
                        if (self) self->finishUninstall(appPath, name, outcomes);
                    },
                    {});
}

void AppsModel::finishUninstall(const std::string& appPath, const QString& name,
                                const std::vector<engine::RemovalOutcome>& outcomes) {
    QStringList failures;
    for (const engine::RemovalOutcome& outcome : outcomes) {
        if (outcome.removed()) continue;
        failures << (outcome.message.empty() ? tr("Couldn't move %1 to the Trash.").arg(toQString(outcome.path))
                                             : toQString(outcome.message));
    }
    // The row goes even when some leftovers failed, since the application itself has already
    // moved.
    std::vector<AppEntry> apps = m_apps;
    std::erase_if(apps, [&](const AppEntry& a) { return a.path == appPath; });
    setApps(std::move(apps));
    setUninstalling(appPath, false);
    if (failures.isEmpty()) {
        setMessage({});
    } else {
        // The first failure's own line says what and why; a count covers the rest.
        QString text = tr("Moved %1 to the Trash, but %2 of its leftovers stayed. %3")
                           .arg(name)
                           .arg(failures.size())
                           .arg(failures.front());
        if (failures.size() > 1) text += tr(" (and %1 more)").arg(failures.size() - 1);
        setMessage(text);
    }
}

QString rawValue(AppsModel::Sort sort) {
    // Sort::bundle carries the "App size" label.
    return sort == AppsModel::Sort::footprint ? QStringLiteral("Total footprint") : QStringLiteral("App size");
}

std::optional<AppsModel::Sort> appsSortFromRawValue(const QString& text) {
    // Only an exact match of one of the two labels yields an order; any other text, including an
    // empty one, yields none.
    for (auto sort : {AppsModel::Sort::footprint, AppsModel::Sort::bundle}) {
        if (rawValue(sort) == text) return sort;
    }
    return std::nullopt;
}

}  // namespace tolm::model
