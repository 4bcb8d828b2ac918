#pragma once
// The quick clean-up: every "safe" reclaimable item of the last survey handed
// to the application's one clean-up (AppModel::prepareCleanup), then a fresh
// survey. Health's Improve button and the tray menu start it.
//
// Thread: the main thread only. The clean-up runs on a background thread and
// hands its results back in one queued call; destroying this object waits
// for it. Change notice: finished() after every run, whoever started it.

#include <QObject>

#include <functional>
#include <vector>

#include "engine/ProcessSnapshot.h"
#include "engine/Reclaimable.h"
#include "model/BackgroundJobs.h"
#include "model/QuickCleanOutcome.h"

namespace tolm::model {

class AppModel;

class QuickCleanup final : public QObject {
    Q_OBJECT
public:
    // takeSnapshot looks at the running programs for the figures offered
    // (the application's AppBackend::takeSnapshot); without one, none run.
    QuickCleanup(AppModel& app, std::function<engine::ProcessSnapshot()> takeSnapshot, QObject* parent = nullptr);

    // Hands every "safe" item to the clean-up under the removal rules, off the
    // main thread: to the Trash, or by its tool. An item a running program
    // holds (one look at the running programs per run) is left alone. What a
    // tool gave back is measured on its listed folder (runMeasured). Then
    // starts a survey. Does nothing with no safe item, or while a quick
    // clean-up already runs. done(outcome) follows on the main thread unless
    // context is gone by then; finished() is emitted either way.
    void run(QObject* context = nullptr, std::function<void(const QuickCleanOutcome&)> done = {});
    bool running() const { return m_running; }

    // What a run would clean now: the "safe" items, in list order, less
    // those a running program holds (engine::Cleaner::holderOf, one look at
    // the running programs per call), and their bytes. The figure Health's
    // button and the tray menu offer. Main thread.
    std::vector<engine::Reclaimable> offeredItems() const;
    qint64 offeredBytes() const;

signals:
    void finished();

private:
    AppModel& m_app;
    std::function<engine::ProcessSnapshot()> m_takeSnapshot;
    bool m_running = false;
    BackgroundJobs m_jobs{this};
};

}  // namespace tolm::model
