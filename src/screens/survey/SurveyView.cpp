/*
 * Builds and drives the home screen from the application model. The constructor lays out the
 * header, the scan button and three phase panels (idle, progress, finished hint), then wires the
 * timers and model signals and calls syncPhase. syncPhase shows the panel for the current phase
 * and starts or stops m_ticker, which polls the running survey's counters through refreshProgress.
 * Signals that touch the results go through scheduleResults, which arms a zero-interval
 * single-shot timer only in the finished phase, so a burst of changes in one event-loop turn leads
 * to a single rebuildResults. The changes sheet is tracked by a QPointer that is cleared when the
 * dialog finishes.
 */
#include "screens/survey/SurveyView.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

#include "model/HistoryFigures.h"
#include "model/ResultFigures.h"
#include "model/ToQString.h"
#include "screens/survey/ChangesSheet.h"
#include "screens/survey/SurveyFigures.h"
#include "ui/Fonts.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/DeviceHeader.h"
#include "ui/widgets/FeaturePill.h"
#include "ui/widgets/NumericLabel.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/ScanButton.h"
#include "ui/widgets/ScrollColumn.h"
#include "ui/widgets/Surfaces.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {

using Phase = model::AppModel::ScanPhase;

// Only forwards to startScan. The scan button's click and any other survey screen share this one
// entry point.
void runSurveyAction(model::AppModel& app) { app.startScan(); }

const std::vector<SurveyView::Feature>& SurveyView::features() {
    // Built once on the first call and kept for the program's life. The order of the entries is
    // the left-to-right order of the pills.
    static const std::vector<Feature> kFeatures = {
        {"sparkles", QStringLiteral("Reclaim junk"), model::Screen::reclaim},
        {"doc.on.doc", QStringLiteral("Find duplicates"), model::Screen::duplicates},
        {"tray.full", QStringLiteral("Largest files"), model::Screen::clutter},
        {"circle.hexagongrid", QStringLiteral("Visual map"), model::Screen::lens},
    };
    return kFeatures;
}

// The order of the steps matters: the widgets exist before any signal can reach them, and
// syncPhase runs last to set the first visibility of the phase panels.
SurveyView::SurveyView(model::AppModel& app, QWidget* parent) : QWidget(parent), m_app(app) {
    auto* outer = new QVBoxLayout(this);
    // Zero margins let the scroll column and the painted ground reach every edge of the view.
    outer->setContentsMargins(0, 0, 0, 0);
    // The column is at most kMaxColumnWidth wide and centred in the width.
    auto* scroll = new ui::ScrollColumn(kMaxColumnWidth, 28, 26);
    // Not a Tab stop of its own, which would show no ring: Tab walks through
    // the Overview's controls, and the column scrolls each into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    outer->addWidget(scroll);
    // Every later section goes into the scroll column's inner layout, not into this view's own
    // layout.
    m_column = scroll->column();

    m_header = new ui::DeviceHeader(app.device(), app.volume());
    m_column->addWidget(m_header);

    // The hero: the scan button and the phase's content below it.
    auto* hero = new QVBoxLayout;
    hero->setSpacing(16);
    hero->addSpacing(10);
    // The button is seeded with the model's current figures. After that, syncPhase,
    // refreshProgress and reclaimablesChanged keep it up to date.
    m_scanButton = new ui::ScanButton(app.scanPhase(), app.bytesScanned(), model::reclaimableTotal(app),
                                      [this] { runSurveyAction(m_app); });
    hero->addWidget(m_scanButton, 0, Qt::AlignHCenter);

    m_idle = new QWidget;
    auto* idle = new QVBoxLayout(m_idle);
    idle->setContentsMargins(0, 0, 0, 0);
    idle->setSpacing(16);
    auto* intro = new ui::ThemedLabel(QStringLiteral("Scan every corner of your drive in seconds."), ui::uiFont(14),
                                      ui::ThemeRole::inkSoft);
    intro->setAlignment(Qt::AlignCenter);
    idle->addWidget(intro, 0, Qt::AlignHCenter);
    auto* pills = new QHBoxLayout;
    pills->setSpacing(10);
    for (const Feature& feature : features()) {
        auto* pill = new ui::FeaturePill(feature.symbol, feature.label, feature.screen);
        // The screen is copied into the lambda, so each pill selects its own screen whenever it is
        // clicked.
        const model::Screen screen = feature.screen;
        connect(pill, &QAbstractButton::clicked, this, [this, screen] { m_app.setSelection(screen); });
        pills->addWidget(pill, 0, Qt::AlignVCenter);
        // Kept in feature order so that featurePills() matches features().
        m_pills << pill;
    }
    idle->addLayout(pills);
    idle->setAlignment(pills, Qt::AlignHCenter);
    hero->addWidget(m_idle, 0, Qt::AlignHCenter);

    m_progress = new QWidget;
    auto* progress = new QVBoxLayout(m_progress);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(6);
    m_items = new ui::NumericLabel(itemsScannedText(0), ui::monoFont(13, QFont::Medium), ui::ThemeRole::inkSoft);
    m_items->setAlignment(Qt::AlignCenter);
    progress->addWidget(m_items, 0, Qt::AlignHCenter);
    m_path = new ui::ThemedLabel({}, ui::monoFont(11), ui::ThemeRole::inkSoft);
    m_path->setElideMode(Qt::ElideMiddle);
    m_path->setAlignment(Qt::AlignCenter);
    // A fixed width plus middle elision means that a long path is shortened on each tick instead
    // of resizing the progress panel.
    m_path->setFixedWidth(420);
    progress->addWidget(m_path, 0, Qt::AlignHCenter);
    auto* cancel = new ui::PlainButton(QStringLiteral("cancel"), ui::uiFont(11), ui::ThemeRole::inkSoft);
    connect(cancel, &QAbstractButton::clicked, this, [this] { m_app.cancelScan(); });
    m_cancel = cancel;
    progress->addWidget(cancel, 0, Qt::AlignHCenter);
    hero->addWidget(m_progress, 0, Qt::AlignHCenter);

    auto* hint = new ui::ThemedLabel(QStringLiteral("Tap to scan again · details below"), ui::uiFont(11),
                                     ui::ThemeRole::inkSoft);
    m_hint = hint;
    hero->addWidget(m_hint, 0, Qt::AlignHCenter);
    // A root that is missing or is not a folder gives nothing to count; say so
    // rather than show an empty survey.
    m_rootProblems = new ui::ThemedLabel({}, ui::uiFont(11), ui::ThemeRole::alert);
    m_rootProblems->setWordWrap(true);
    m_rootProblems->setAlignment(Qt::AlignHCenter);
    hero->addWidget(m_rootProblems);
    m_column->addLayout(hero);
    m_column->addStretch(1);

    // This timer repeats, unlike the two results timers below.
    m_ticker.setInterval(kRefreshMs);
    connect(&m_ticker, &QTimer::timeout, this, &SurveyView::refreshProgress);
    // Calling start() on an active single-shot timer restarts it. Several scheduleResults calls in
    // one turn therefore give one rebuildResults once control returns to the event loop.
    m_resultsTimer.setSingleShot(true);
    m_resultsTimer.setInterval(0);
    connect(&m_resultsTimer, &QTimer::timeout, this, &SurveyView::rebuildResults);
    // The same zero-delay pattern is used to show the built results one turn after they are built.
    m_showResultsTimer.setSingleShot(true);
    m_showResultsTimer.setInterval(0);
    connect(&m_showResultsTimer, &QTimer::timeout, this, &SurveyView::showBuiltResults);

    connect(&app, &model::AppModel::scanPhaseChanged, this, &SurveyView::syncPhase);
    connect(&app, &model::AppModel::statsChanged, this, &SurveyView::showRootProblems);
    connect(&app, &model::AppModel::volumeChanged, this, [this] {
        m_header->setVolume(m_app.volume());
        scheduleResults();
    });
    connect(&app, &model::AppModel::reclaimablesChanged, this, [this] {
        m_scanButton->setRecoverable(model::reclaimableTotal(m_app));
        scheduleResults();
    });
    // Results read these; a survey's end changes several at once, so they are
    // gathered into one rebuild.
    for (auto signal :
         {&model::AppModel::insightsChanged, &model::AppModel::historyChanged, &model::AppModel::rootChanged}) {
        connect(&app, signal, this, &SurveyView::scheduleResults);
    }
    // The view is built as it comes on screen: read the volume before the
    // first layout so the header does not change size in front of the user.
    m_app.loadVolumeIfUnknown();
    // This also runs the first rebuildResults, so a model whose survey is already finished shows
    // its results at once.
    syncPhase();
}

SurveyView::~SurveyView() = default;

QString SurveyView::itemsText() const { return m_items->text(); }

void SurveyView::showRootProblems() {
    QStringList lines;
    // Outside the finished phase, or without stats, the list stays empty and the label is hidden.
    if (m_app.scanPhase() == Phase::finished && m_app.stats()) {
        for (const engine::UnusableRoot& root : m_app.stats()->unusableRoots) {
            const std::string text = engine::describe(root);
            lines << model::toQString(text);
        }
    }
    m_rootProblems->setText(lines.join(QLatin1Char('\n')));
    // A hidden label takes no room in the hero layout.
    m_rootProblems->setVisible(!lines.isEmpty());
}
QString SurveyView::pathText() const { return m_path->text(); }

void SurveyView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system. Only a show made by the application
    // asks the model for the volume again.
    if (!event->spontaneous()) m_app.loadVolumeIfUnknown();
    if (!m_resultsWarmedUp) {
        // The flag is set before the timer is armed, so a second show during the delay does not
        // schedule a second warm-up.
        m_resultsWarmedUp = true;
        // The timer uses this view as its context object, so the warm-up is dropped if the view is
        // destroyed first.
        QTimer::singleShot(kResultsWarmUpDelayMs, this, &SurveyView::warmUpResults);
    }
}

void SurveyView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A few colours of the results are taken from the palette when built.
    if (event->type() == QEvent::PaletteChange) scheduleResults();
}

void SurveyView::syncPhase() {
    const Phase phase = m_app.scanPhase();
    m_scanButton->setPhase(phase);
    m_scanButton->setBytes(m_app.bytesScanned());
    m_scanButton->setRecoverable(model::reclaimableTotal(m_app));
    m_idle->setVisible(phase == Phase::idle);
    m_progress->setVisible(phase == Phase::scanning);
    m_hint->setVisible(phase == Phase::finished);
    showRootProblems();
    if (phase == Phase::scanning) {
        // Resetting to -1 forces the first tick to write both labels. It also stops the count from
        // rolling up from the last survey's total.
        m_shownItems = -1;
        m_shownPath.clear();
        refreshProgress();
        m_ticker.start();
    } else {
        m_ticker.stop();
        // A survey that ends between two ticks still shows its final count.
        if (phase == Phase::finished) refreshProgress();
    }
    // Called directly rather than through scheduleResults, which does nothing outside the finished
    // phase.
    rebuildResults();
}

void SurveyView::refreshProgress() {
    const qint64 items = m_app.itemsScanned();
    if (items != m_shownItems) {
        // Counting up rolls the digits; a restart at 0 shows at once.
        m_items->setText(itemsScannedText(items), m_shownItems >= 0 && items > m_shownItems);
        m_shownItems = items;
    }
    // The path is compared against the last one drawn and copied only when it differs, so a tick
    // with the same folder leaves the label untouched.
    const QString& path = m_app.currentPath();
    if (path != m_shownPath) {
        m_shownPath = path;
        m_path->setText(scanningPathText(path));
    }
    // The scanned bytes are pushed on every tick, whether or not the count or the path changed.
    m_scanButton->setBytes(m_app.bytesScanned());
}

void SurveyView::scheduleResults() {
    // Entering the finished phase is handled by syncPhase's direct rebuild. This covers only
    // changes made while the results are already on screen.
    if (m_app.scanPhase() == Phase::finished) m_resultsTimer.start();
}

void SurveyView::paintEvent(QPaintEvent*) {
    const ui::TolmTheme t = ui::themeOf(this);
    QPainter p(this);
    ui::paintGround(p, QRectF(rect()), t);
}

void SurveyView::openChanges() {
    // Only one sheet at a time. Because m_sheet is a QPointer, it also becomes null if the sheet
    // is deleted by any other route.
    if (m_sheet) return;
    const std::optional<model::FolderChanges> changes = model::folderChanges(m_app.history());
    // With no folder changes, the model's folderChanges gives no value and the sheet opens with an
    // empty FolderChanges.
    m_sheet = new ChangesSheet(changes.value_or(model::FolderChanges{}), this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    // WA_DeleteOnClose frees the dialog when it closes. This handler clears the pointer so that
    // showChanges() turns false and a later call can open a new sheet.
    connect(m_sheet, &QDialog::finished, this, [this] { m_sheet = nullptr; });
    m_sheet->open();
}

}  // namespace tolm::screens
