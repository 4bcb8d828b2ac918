#include "model/MaintenanceModel.h"

#include <utility>

#include "model/Assign.h"
#include "services/AdminRunner.h"

namespace tolm::model {

MaintenanceModel::Backend MaintenanceModel::Backend::system() {
    Backend backend;
    backend.runAdmin = [runner = services::AdminRunner()](std::string_view line) { return runner.run(line); };
    return backend;
}

MaintenanceModel::MaintenanceModel(Backend backend, QObject* parent) : QObject(parent), m_backend(std::move(backend)) {}

MaintenanceModel::~MaintenanceModel() { m_jobs.joinAll(); }

void MaintenanceModel::freeUpRAM() {
    start([run = m_backend.runAdmin] { return services::purgeMemory(run); }, true);
}

void MaintenanceModel::flushDNS() {
    start([run = m_backend.runAdmin, root = m_backend.root] { return services::flushDNSCache(run, root); }, false);
}

void MaintenanceModel::start(std::function<std::string()> work, bool freesMemory) {
    if (m_running++ == 0) emit busyChanged();
    m_jobs.run(std::move(work), [this, freesMemory](std::string text) {
        assign(this, m_lastOutput, std::optional<QString>(QString::fromStdString(text)),
               &MaintenanceModel::lastOutputChanged);
        if (--m_running == 0) emit busyChanged();
        emit finished();
        if (freesMemory) emit memoryFreed();
    });
}

}  // namespace tolm::model
