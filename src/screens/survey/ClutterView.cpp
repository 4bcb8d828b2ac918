#include "screens/survey/ClutterView.h"

#include <QVBoxLayout>

#include <algorithm>

#include "model/AppModel.h"
#include "model/HomePath.h"
#include "model/ResultFigures.h"
#include "screens/survey/ClutterContent.h"
#include "screens/survey/LargeFileList.h"
#include "ui/FileReveal.h"
#include "ui/SurveyScaffold.h"
#include "ui/widgets/ModuleScaffold.h"

namespace tolm::screens {

ClutterView::ClutterView(model::AppModel& app, QWidget* parent) : ClutterView(app, ui::desktopFileRevealer(), parent) {}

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
    m_content->list()->setHomeFolder(m_app.home());

    connect(m_content, &ClutterContent::revealRequested, this,
            [this](const engine::LargeFile& file) { revealInFinder(file); });
    connect(m_content, &ClutterContent::trashRequested, this,
            [this](const engine::LargeFile& file) { trashFile(file); });
    // A file the model would refuse (one in the Trash) is not offered.
    m_content->setTrashable([this](const std::string& path) { return !m_app.removalRefusal(path); });
    connect(&m_app, &model::AppModel::insightsChanged, this, &ClutterView::showSurvey);
    connect(&m_app, &model::AppModel::removingChanged, this, &ClutterView::showBusy);
    showSurvey();
    ui::followSurvey(*m_scaffold, m_app, [this](model::ScanPhase phase) {
        // A failure from the last list means nothing once a new survey runs.
        if (phase == model::ScanPhase::scanning) m_content->setNotice({});
    });
}

void ClutterView::revealInFinder(const engine::LargeFile& file) {
    ui::showInFolder(m_revealer, file.path, this, [this](const QString& text) {
        m_content->setNotice(model::homeRelativeText(text, m_app.home()));
    });
}

void ClutterView::trashFile(const engine::LargeFile& file) {
    if (m_app.isBeingRemoved(file.path)) return;
    // The model marks the file busy at once (removingChanged), drops it from
    // the largest files when it moved, which redraws the list through
    // insightsChanged, and only then tells this view what became of it.
    m_app.removeInBackground(
        {file.listed()}, model::RemovalMode::trash, m_app.surveyAnchors(), this,
        [this](std::vector<engine::RemovalOutcome> outcomes) {
            m_content->setNotice(model::homeRelativeText(model::removalMessage(outcomes), m_app.home()));
        });
}

void ClutterView::showBusy() {
    // Also the moves this view did not start: a view made afresh while one
    // runs shows its file busy as well.
    ui::CardList::BusyKeys busy;
    for (const engine::LargeFile& file : m_app.insights().topFiles) {
        if (const auto going = m_app.removalOf(file.path)) busy.emplace(file.path, *going);
    }
    m_content->setBusy(std::move(busy));
}

void ClutterView::showSurvey() {
    m_content->setSurvey(m_app.insights().topFiles, model::typeBreakdown(m_app));
    showBusy();
}

}  // namespace tolm::screens
