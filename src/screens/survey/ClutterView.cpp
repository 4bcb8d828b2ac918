#include "screens/survey/ClutterView.h"

#include <QVBoxLayout>

#include <algorithm>

#include "engine/Trash.h"
#include "model/AppModel.h"
#include "screens/survey/ClutterContent.h"
#include "ui/FileReveal.h"
#include "ui/ModuleScaffold.h"

namespace tolm::screens {

ClutterView::ClutterView(model::AppModel& app, QWidget* parent)
    : ClutterView(app, ui::desktopFileRevealer(), parent) {}

ClutterView::ClutterView(model::AppModel& app, ui::FileRevealer& revealer, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_revealer(revealer),
      m_scaffold(new ui::ModuleScaffold(model::Screen::clutter, this)),
      m_content(new ClutterContent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    m_scaffold->setTitle(QStringLiteral("Clutter"));
    m_scaffold->setSubtitle(QStringLiteral(
        "Find your largest and oldest files \u2014 videos, downloads, disk images, forgotten archives."));
    m_scaffold->setScanLabel(QStringLiteral("Find large files"));
    m_scaffold->setScanningLabel(QStringLiteral("Hunting for heavy files\u2026"));
    m_scaffold->setContent(m_content);

    connect(m_scaffold, &ui::ModuleScaffold::scanRequested, this, [this] { m_app.startScan(); });
    connect(&m_app, &model::AppModel::scanPhaseChanged, this, &ClutterView::followPhase);
    connect(&m_app, &model::AppModel::itemsScannedChanged, this,
            [this] { m_scaffold->setScanDetail(m_app.progressText()); });
    connect(&m_app, &model::AppModel::bytesScannedChanged, this,
            [this] { m_scaffold->setScanDetail(m_app.progressText()); });

    connect(m_content, &ClutterContent::revealRequested, this,
            [this](const engine::LargeFile& file) { revealInFinder(file); });
    connect(m_content, &ClutterContent::trashRequested, this,
            [this](const engine::LargeFile& file) { trashFile(file); });
    connect(&m_app, &model::AppModel::insightsChanged, this, &ClutterView::showSurvey);
    showSurvey();
    followPhase();
}

void ClutterView::followPhase() {
    switch (m_app.scanPhase()) {
        case model::AppModel::ScanPhase::idle: m_scaffold->setPhase(ui::ModulePhase::idle); break;
        case model::AppModel::ScanPhase::scanning:
            // A failure from the last list means nothing once a new survey runs.
            m_content->setNotice({});
            m_scaffold->setScanDetail(m_app.progressText());
            m_scaffold->setPhase(ui::ModulePhase::scanning);
            break;
        case model::AppModel::ScanPhase::finished: m_scaffold->setPhase(ui::ModulePhase::results); break;
    }
}

void ClutterView::revealInFinder(const engine::LargeFile& file) { m_revealer.reveal(file.path); }

bool ClutterView::trashFile(const engine::LargeFile& file) {
    const engine::TrashOutcome outcome = engine::moveToTrash(file.path);
    if (!outcome.trashed) {
        m_content->setNotice(QString::fromUtf8(outcome.description.data(),
                                               static_cast<qsizetype>(outcome.description.size())));
        return false;
    }
    m_content->setNotice({});
    engine::ScanInsights insights = m_app.insights();
    std::erase_if(insights.topFiles, [&](const engine::LargeFile& f) { return f.path == file.path; });
    m_app.setInsights(std::move(insights));
    return true;
}

void ClutterView::showSurvey() { m_content->setSurvey(m_app.insights().topFiles, m_app.typeBreakdown()); }

}  // namespace tolm::screens
