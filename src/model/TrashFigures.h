#pragma once
// The Trash row's figures: the allocated bytes in the Trash (the home trash
// and the trash of each other volume a scan root lies on), whether
// they are all of it, whether it could be read, whether a measurement or an emptying runs, and the actions
// that change them. The application model owns the one instance and passes
// its figures on as its own trash* properties.
//
// Thread: the main thread only. Measuring and emptying run on background
// threads and hand their result back in one queued call; a figure older than
// the last one applied is dropped (each carries the ticket of the
// measurement, or tree, it came from). Destroying it joins those threads.
//
// Change notices: each setter emits only when the value differs.

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/BackgroundJobs.h"
#include "services/TrashService.h"

namespace tolm::model {

class TrashFigures final : public QObject {
    Q_OBJECT
public:
    struct Backend {
        // Allocated bytes in the Trash folders of the scan roots given;
        // failed when it cannot be listed, not complete when part of it
        // cannot. Any thread.
        std::function<services::TrashMeasure(const std::vector<std::string>& scanRoots)> measure;
        // Removes every entry of those Trash folders for good, never a scan
        // root given, and says what it did. Any thread. Both stop early when
        // the application quits; an emptying says so (stopped).
        std::function<services::TrashEmptying(const std::vector<std::string>& scanRoots)> empty;
        // The scan roots of now, whose volumes' Trash folders are measured
        // and emptied. Main thread; unset: none.
        std::function<std::vector<std::string>()> scanRoots{};
    };

    explicit TrashFigures(Backend backend, QObject* parent = nullptr);
    ~TrashFigures() override;

    qint64 bytes() const { return m_bytes; }
    // False when part of the Trash could not be read: bytes() is then short.
    bool complete() const { return m_complete; }
    bool accessible() const { return m_accessible; }
    bool loading() const { return m_loading; }
    bool emptying() const { return m_emptying; }

    // Measures the Trash in the background; returns at once. Shows loading
    // while no figure is known. A survey leaves the Trash folders out, so
    // each one that finishes measures them anew.
    void refresh();
    // Empties the Trash in the background, then measures it (unless the
    // emptying was stopped) and emits emptied(); ignored while an emptying runs. Every button that empties
    // the Trash comes here, so each sees the others' emptying.
    void empty();
    // What the last finished emptying did; none before the first. Set
    // before emptying() turns false.
    const std::optional<services::TrashEmptying>& lastEmptying() const { return m_lastEmptying; }

signals:
    void bytesChanged();
    void completeChanged();
    void accessibleChanged();
    void loadingChanged();
    void emptyingChanged();
    void emptied();

private:
    friend struct TrashFiguresTestAccess;

    // Written from the measurements and the emptying; tests write through
    // the friend above.
    void setBytes(qint64 value);
    void setComplete(bool value);
    void setAccessible(bool value);
    void setLoading(bool value);
    void setEmptying(bool value);

    void apply(const services::TrashMeasure& measure);
    std::vector<std::string> scanRoots() const;

    Backend m_backend;
    qint64 m_bytes = 0;
    bool m_complete = true;
    bool m_accessible = true;
    bool m_loading = false;
    bool m_emptying = false;
    std::optional<services::TrashEmptying> m_lastEmptying;
    quint64 m_ticket = 0;
    quint64 m_applied = 0;
    BackgroundJobs m_jobs{this};
};

}  // namespace tolm::model
