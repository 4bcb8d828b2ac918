#include "screens/system/SystemView.h"

#include <QVBoxLayout>

#include "model/AppModel.h"
#include "model/ModuleModels.h"
#include "model/SnapshotModel.h"
#include "screens/system/SystemPage.h"
#include "ui/FileReveal.h"
#include "ui/SurveyScaffold.h"
#include "ui/widgets/ModuleScaffold.h"

namespace tolm::screens {

SystemView::SystemView(model::AppModel& app, QWidget* parent)
    : SystemView(app, *app.modules().snapshots(), ui::desktopFileRevealer(), parent) {}

SystemView::SystemView(model::AppModel& app, model::SnapshotModel& snapshots, ui::FileRevealer& revealer,
                       QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_snapshots(snapshots),
      m_scaffold(new ui::ModuleScaffold(model::Screen::system, this)) {
    // Before the page first reads the model: a command that ended while the
    // user was away does not say so again.
    m_snapshots.beginVisit();
    m_page = new SystemPage(app, snapshots, revealer);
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

    // Each time the results page is shown, the snapshots are listed afresh.
    ui::followSurvey(*m_scaffold, m_app, [this](model::ScanPhase phase) {
        if (phase == model::ScanPhase::finished) m_snapshots.refreshSnapshots();
    });
}

}  // namespace tolm::screens
