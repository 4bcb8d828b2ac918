/*
 * Runs administrator commands through BackgroundJobs and counts how many are running. busy turns
 * on with the first command and off when the last one answers. Each result is stored as lastOutput
 * and handed to the caller's Answer. Then finished() is emitted, and memoryFreed() follows too
 * when memory was freed.
 */
#include "model/MaintenanceModel.h"

#include <utility>

#include "model/Assign.h"
#include "services/AdminRunner.h"

namespace tolm::model {

MaintenanceModel::Backend MaintenanceModel::Backend::system() {
    Backend backend;
    backend.stop = std::make_shared<engine::CancelFlag>();
    // The runner is captured by value and shares backend.stop, so raising stop reaches every
    // command started with this backend.
    backend.runAdmin = [runner = services::AdminRunner(engine::runChild, services::AdminRunner::kPkexec, backend.stop)](
                           std::string_view line) { return runner.run(line); };
    return backend;
}

MaintenanceModel::MaintenanceModel(Backend backend, QObject* parent) : QObject(parent), m_backend(std::move(backend)) {}

MaintenanceModel::~MaintenanceModel() {
    // A prompt nobody answers must not keep a quit waiting.
    if (m_backend.stop) m_backend.stop->raise();
    m_jobs.joinAll();
}

void MaintenanceModel::freeUpRAM(Answer answer) {
    // Each job copies runAdmin, so a later setBackend affects only commands started afterwards.
    start([run = m_backend.runAdmin] { return services::purgeMemory(run); }, true, std::move(answer));
}

void MaintenanceModel::flushDNS(Answer answer) {
    start([run = m_backend.runAdmin, root = m_backend.root] { return services::flushDNSCache(run, root); }, false,
          std::move(answer));
}

void MaintenanceModel::start(std::function<std::string()> work, bool freesMemory, Answer answer) {
    // The post-increment emits only when the count goes from 0 to 1.
    if (m_running++ == 0) emit busyChanged();
    m_jobs.run(std::move(work), [this, freesMemory, answer = std::move(answer)](std::string text) {
        const QString shown = QString::fromStdString(text);
        assign(this, m_lastOutput, std::optional<QString>(shown), &MaintenanceModel::lastOutputChanged);
        if (answer) answer(shown);
        // The count drops before finished(), so a handler that reads busy sees the command already
        // done.
        if (--m_running == 0) emit busyChanged();
        emit finished();
        if (freesMemory) emit memoryFreed();
    });
}

}  // namespace tolm::model
