#include "screens/system/SystemView.h"

#include <QVBoxLayout>

#include "model/AppModel.h"
#include "screens/system/SystemPage.h"
#include "ui/FileReveal.h"
#include "ui/ModuleScaffold.h"

namespace tolm::screens {

SystemView::SystemView(model::AppModel& app, QWidget* parent)
    : SystemView(app, systemSnapshotServices(), ui::desktopFileRevealer(), parent) {}

SystemView::SystemView(model::AppModel& app, SnapshotServices services, ui::FileRevealer& revealer,
                       QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_panel(new SnapshotPanel(std::move(services), this)),
      m_scaffold(new ui::ModuleScaffold(model::Screen::system, this)),
      m_page(new SystemPage(app, *m_panel, revealer)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    m_scaffold->setTitle(QStringLiteral("System"));
    m_scaffold->setSubtitle(QStringLiteral(
        "Reconcile the mystery gap \u2014 reserved space, local snapshots, and folders only the administrator "
        "can read."));
    m_scaffold->setScanLabel(QStringLiteral("Run survey"));
    m_scaffold->setScanningLabel(QStringLiteral("Surveying your drive\u2026"));
    m_scaffold->setContent(m_page);

    connect(m_scaffold, &ui::ModuleScaffold::scanRequested, this, [this] { m_app.startScan(); });
    connect(&m_app, &model::AppModel::scanPhaseChanged, this, &SystemView::followPhase);
    connect(&m_app, &model::AppModel::itemsScannedChanged, this,
            [this] { m_scaffold->setScanDetail(m_app.progressText()); });
    connect(&m_app, &model::AppModel::bytesScannedChanged, this,
            [this] { m_scaffold->setScanDetail(m_app.progressText()); });
    followPhase();
}

void SystemView::followPhase() {
    switch (m_app.scanPhase()) {
        case model::AppModel::ScanPhase::idle: m_scaffold->setPhase(ui::ModulePhase::idle); break;
        case model::AppModel::ScanPhase::scanning:
            m_scaffold->setScanDetail(m_app.progressText());
            m_scaffold->setPhase(ui::ModulePhase::scanning);
            break;
        case model::AppModel::ScanPhase::finished:
            m_scaffold->setPhase(ui::ModulePhase::results);
            // The page is shown: list the snapshots afresh.
            m_panel->refreshSnapshots();
            break;
    }
}

}  // namespace tolm::screens
