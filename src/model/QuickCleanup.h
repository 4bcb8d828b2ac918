#pragma once
// The quick clean-up: every "safe" reclaimable item of the last survey handed
// to the application's one clean-up (RemovalAccess::prepareCleanup), then a fresh
// survey. Health's Improve button and the tray menu start it, and show the
// figure it offers.
//
// Thread: the main thread only. The clean-up and the look at the running
// programs for the offer run on background threads and hand their results
// back in one queued call each; destroying this object waits for them.
// Change notices: finished() after every run, whoever started it;
// offerChanged() when a look for the offer is in and the items offered
// differ. A change of the survey's items starts a look by itself.

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

#include "engine/common/CancelFlag.h"
#include "engine/reclaim/Cleaner.h"
#include "engine/reclaim/Reclaimable.h"
#include "engine/removal/ProcessSnapshot.h"
#include "model/BackgroundJobs.h"
#include "model/RemovalAccess.h"

namespace tolm::model {

class AppModel;

class QuickCleanup final : public QObject {
    Q_OBJECT
public:
    // takeSnapshot looks at the running programs for the figures offered
    // (the application's AppBackend::takeSnapshot); without one, none run.
    // access: the application model's register of removals and its one
    // clean-up.
    QuickCleanup(AppModel& app, std::function<engine::ProcessSnapshot()> takeSnapshot, RemovalAccess access,
                 QObject* parent = nullptr);
    ~QuickCleanup() override;

    // Hands every "safe" item to the clean-up under the removal rules, off the
    // main thread: to the Trash, or by its tool. An item a running program
    // holds (one look at the running programs per run) is left alone. What a
    // tool gave back is measured on its listed folder (runMeasured). The
    // items are in the application's register of removals meanwhile: one a
    // removal under way stands in the way of is refused untouched
    // (RemovalRegister::refusal), and a folder that went leaves the survey's
    // results. Then
    // starts a survey. Does nothing with no safe item, or while a quick
    // clean-up already runs. done(records) follows on the main thread unless
    // context is gone by then, one record per item (quickCleanSummary says
    // them to the user): a refused one in its item's place, the others in
    // the order they finished; finished() is emitted either way.
    using Done = std::function<void(const std::vector<engine::Cleaner::Record>&)>;
    void run(QObject* context = nullptr, Done done = {});
    bool running() const { return m_running; }

    // What a run would clean, as of the last look for the offer: the "safe"
    // items, in list order, less those a running program held then
    // (engine::Cleaner::holderOf), and their bytes. An item that left the
    // safe items since goes at once; one that joined them waits for the next
    // look. The figure Health's button and the tray menu offer; reads no
    // file and no process.
    std::vector<engine::Reclaimable> offeredItems() const;
    qint64 offeredBytes() const;
    // Looks at the running programs again for the offer: one process
    // snapshot on a background thread, then offerChanged() if the items
    // offered differ. Returns at once.
    // Asked while a look runs, one more follows it. With no safe item (or
    // no way to look) the offer is settled at once, without a look.
    void refreshOffer();
    // A look for the offer is under way.
    bool lookingAtRunning() const { return m_looking; }

signals:
    void finished();
    void offerChanged();

private:
    void setOffer(std::vector<engine::Reclaimable> items);

    AppModel& m_app;
    std::function<engine::ProcessSnapshot()> m_takeSnapshot;
    RemovalAccess m_access;
    bool m_running = false;
    std::vector<engine::Reclaimable> m_offer;  // the last look's items
    bool m_looking = false;
    bool m_lookAgain = false;
    // Raised when it goes (a quit): a cache still being measured ends.
    std::shared_ptr<engine::CancelFlag> m_stop = std::make_shared<engine::CancelFlag>();
    BackgroundJobs m_jobs{this};
};

}  // namespace tolm::model
