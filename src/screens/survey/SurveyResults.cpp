// The results section of the survey dashboard: built anew from the model each
// time its figures change, only while the phase is finished.
#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

#include "model/CountText.h"
#include "model/FormatBytes.h"
#include "model/HistoryFigures.h"
#include "model/ResultFigures.h"
#include "screens/survey/FileTypeDisplay.h"
#include "screens/survey/ReviewPill.h"
#include "screens/survey/SurveyFigures.h"
#include "screens/survey/SurveyView.h"
#include "screens/survey/TrashRow.h"
#include "ui/Fonts.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/Eyebrow.h"
#include "ui/widgets/ModuleCard.h"
#include "ui/widgets/NumericLabel.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/Sparkline.h"
#include "ui/widgets/StorageRibbon.h"
#include "ui/widgets/SymbolIcon.h"
#include "ui/widgets/ThemedLabel.h"
#include "ui/widgets/TrashBanner.h"

namespace tolm::screens {

namespace {

using Phase = model::AppModel::ScanPhase;

// Takes the place of the accent on a shrinking trend's arrow and amount, in either palette.
const QColor kShrinkGreen(50, 199, 123);

// A vertical layout with no margins, installed on owner; the sections and cards are all built on
// it.
QVBoxLayout* stack(QWidget* owner, int spacing) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// The object name lets resultsPart and summaryTexts find the card later. The content expands
// sideways to fill the card's width.
ui::Card* card(const QString& name, QWidget* content) {
    auto* frame = new ui::Card(18);
    frame->setObjectName(name);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    frame->setContent(content);
    return frame;
}

// Prefers the survey tree's root size; without a tree it falls back to the running byte count.
qint64 scannedTotal(const model::AppModel& app) { return app.root() ? app.root()->size : app.bytesScanned(); }

// Hiding first takes the widget off screen at once, while deleteLater waits for the event loop;
// clearing the pointer makes later calls see no results.
void discard(QWidget*& results) {
    if (!results) return;
    results->hide();
    results->deleteLater();
    results = nullptr;
}

}  // namespace

void SurveyView::rebuildResults() {
    // Both timers stop first, so a pending show cannot act on results that are about to be
    // discarded.
    m_resultsTimer.stop();
    m_showResultsTimer.stop();
    // Results built but not yet shown are dropped; the shown ones stay until new ones replace
    // them.
    discard(m_builtResults);
    // Outside the finished phase there are no results: both the shown and the built ones go.
    if (m_app.scanPhase() != Phase::finished) {
        discard(m_results);
        return;
    }

    m_builtResults = buildResults();
    // Shown on the next turn of the event loop, from a timer, so the window's
    // other timers get a turn between building the results and laying out and
    // painting them; the results they replace stay until then. Hidden
    // explicitly, or the layout would queue a show of its own, after which one
    // frame painted them half laid out and the next one the whole view again.
    m_builtResults->hide();
    // Above the column's closing stretch.
    m_column->insertWidget(m_column->count() - 1, m_builtResults);
    // The next rebuild stops this timer at its start, so only the newest build is ever waiting to
    // be shown.
    m_showResultsTimer.start();
}

QWidget* SurveyView::buildResults() {
    // Sections run top to bottom with 22 px between them. Trends appear only after two or more
    // surveys, and the largest files only when there are any.
    auto* results = new QWidget;
    results->setObjectName(QStringLiteral("surveyResults"));
    QVBoxLayout* sections = stack(results, 22);
    sections->addWidget(buildSummaryCard());
    sections->addWidget(buildStorageCard());
    sections->addWidget(buildFindings());
    if (m_app.history().size() >= 2) sections->addWidget(buildTrendsCard());
    if (!m_app.insights().topFiles.empty()) sections->addWidget(buildLargestFilesCard());
    return results;
}

void SurveyView::warmUpResults() {
    // The first paint of the results does work done once per run: the style's
    // polish of their widgets, the glyphs of their fonts, their symbols. Done
    // while the window is idle, before the first survey, the first survey's
    // end costs what a later one costs.
    if (!isVisible() || m_app.scanPhase() != Phase::idle) return;
    QWidget* column = m_column->parentWidget();
    QWidget* sample = buildResults();
    sample->setParent(column);  // for the column's palette and style
    sample->hide();
    // Sized to the column's width at its preferred height, so rendering uses the geometry the real
    // results will have.
    sample->resize(column->width(), sample->sizeHint().height());
    // activate lays the children out at once, because a hidden widget gets no layout pass before
    // render.
    sample->layout()->activate();
    warmUpSection(sample, 0);
}

void SurveyView::warmUpSection(QWidget* sample, int index) {
    // The direct children are the sections in layout order; index steps through them, one per
    // call.
    const QList<QWidget*> sections = sample->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Frees the sample once every section has rendered, or as soon as the phase leaves idle, so
    // warming stops when a survey starts.
    if (index >= sections.size() || m_app.scanPhase() != Phase::idle) {
        sample->deleteLater();
        return;
    }
    QWidget* section = sections[index];
    // Rendering into a throwaway transparent image runs the whole paint path without touching the
    // screen.
    QImage scratch(section->size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    section->render(&scratch);
    // One section a turn, so no turn holds the window's thread for long. A
    // timer, not a queued call (which a 0 ms single shot is): queued calls
    // posted meanwhile all run in one go.
    QTimer::singleShot(1, sample, [this, sample, index] { warmUpSection(sample, index + 1); });
}

void SurveyView::showBuiltResults() {
    // Does nothing when a rebuild discarded the built results or never built any.
    if (!m_builtResults) return;
    discard(m_results);
    // exchange leaves m_builtResults null, so a second call does nothing.
    m_results = std::exchange(m_builtResults, nullptr);
    m_results->show();
}

QWidget* SurveyView::resultsPart(const QString& name) const {
    // Null before results exist; parts are found by object name among all descendants.
    return m_results ? m_results->findChild<QWidget*>(name) : nullptr;
}

QList<ui::ModuleCard*> SurveyView::findingCards() const {
    return m_results ? m_results->findChildren<ui::ModuleCard*>() : QList<ui::ModuleCard*>{};
}

// Gathers the texts of the summary card's labels and numeric figures, in findChildren order; the
// list is empty when no results are shown.
QStringList SurveyView::summaryTexts() const {
    QStringList texts;
    QWidget* summary = resultsPart(QStringLiteral("reclaimSummaryCard"));
    if (!summary) return texts;
    for (QWidget* child : summary->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(child)) texts << label->text();
        if (auto* figure = dynamic_cast<ui::NumericLabel*>(child)) texts << figure->text();
    }
    return texts;
}

QAbstractButton* SurveyView::changesButton() const {
    return m_results ? m_results->findChild<QAbstractButton*>(QStringLiteral("changesButton")) : nullptr;
}

QWidget* SurveyView::buildSummaryCard() {
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto* text = new QWidget;
    QVBoxLayout* lines = stack(text, 5);
    // A total of at least one byte picks the reclaim wording and the Review pill; 0 gives the
    // clean-drive wording and no pill.
    const qint64 total = model::reclaimableTotal(m_app);
    if (total >= 1) {
        lines->addWidget(
            new ui::ThemedLabel(QStringLiteral("You can reclaim"), ui::uiFont(11), ui::ThemeRole::inkSoft));
        auto* figure =
            new ui::NumericLabel(model::formatBytes(total), ui::monoFont(40, QFont::Medium), ui::ThemeRole::accent);
        lines->addWidget(figure);
        const auto breakdown = model::typeBreakdown(m_app);
        std::optional<engine::FileType> largest;
        // The breakdown's first entry is the largest type; an empty breakdown makes the detail
        // line end with a full stop.
        if (!breakdown.empty()) largest = breakdown.front().first;
        lines->addWidget(
            new ui::ThemedLabel(reclaimDetailText(static_cast<qsizetype>(m_app.reclaimables().size()), largest),
                                ui::uiFont(12), ui::ThemeRole::inkSoft));
    } else {
        lines->addWidget(new ui::ThemedLabel(QStringLiteral("Clean drive"), ui::uiFont(20, QFont::DemiBold)));
        auto* detail = new ui::ThemedLabel(cleanDriveText(scannedTotal(m_app)), ui::uiFont(12), ui::ThemeRole::inkSoft);
        detail->setWordWrap(true);
        lines->addWidget(detail);
    }
    row->addWidget(text, 1, Qt::AlignVCenter);
    if (total >= 1) {
        auto* review = new ReviewPill(QStringLiteral("Review  \u2192"));
        review->setObjectName(QStringLiteral("reviewPill"));
        // The pill only switches the model's selected screen to reclaim.
        connect(review, &QAbstractButton::clicked, this, [this] { m_app.setSelection(model::Screen::reclaim); });
        row->addWidget(review, 0, Qt::AlignVCenter);
    }
    return card(QStringLiteral("reclaimSummaryCard"), content);
}

QWidget* SurveyView::buildStorageCard() {
    auto* content = new QWidget;
    QVBoxLayout* column = stack(content, 14);

    auto* header = new QHBoxLayout;
    header->addWidget(new ui::Eyebrow(QStringLiteral("Scanned storage")), 0, Qt::AlignVCenter);
    header->addStretch(1);
    auto* total = new ui::ThemedLabel(model::formatBytes(scannedTotal(m_app)), ui::monoFont(13, QFont::Medium));
    total->setObjectName(QStringLiteral("scannedTotal"));
    header->addWidget(total, 0, Qt::AlignVCenter);
    column->addLayout(header);

    const ui::TolmTheme theme = ui::themeOf(this);
    // The ribbon takes inkSoft as the colour for other, read from the theme when the card is
    // built; its free space is 0 without volume figures.
    auto* ribbon = new ui::StorageRibbon(ribbonSegments(model::typeBreakdown(m_app), theme.inkSoft),
                                         m_app.volume() ? m_app.volume()->available : 0);
    ribbon->setObjectName(QStringLiteral("storageRibbon"));
    column->addWidget(ribbon);
    column->addWidget(new ui::Divider);
    ui::TrashBanner* trash = makeTrashRow(*m_app.trashFigures(), true);
    trash->setObjectName(QStringLiteral("trashRow"));
    column->addWidget(trash);
    return card(QStringLiteral("storageCard"), content);
}

QWidget* SurveyView::buildFindings() {
    auto* section = new QWidget;
    QVBoxLayout* column = stack(section, 12);
    column->addWidget(new ui::Eyebrow(QStringLiteral("Findings")));

    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("findingsGrid"));
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    // The cards' edges line up with the cards above; their shadows spread
    // into the gaps without taking room.
    cells->setHorizontalSpacing(14);
    cells->setVerticalSpacing(14);
    cells->setColumnStretch(0, 1);
    cells->setColumnStretch(1, 1);

    const auto& insights = m_app.insights();
    qint64 topBytes = 0;
    // Clutter's figure is the sum of the sizes of the listed top files.
    for (const auto& file : insights.topFiles) topBytes += file.size;
    // go makes one click handler per card, each switching the model's selected screen.
    auto go = [this](model::Screen screen) { return [this, screen] { m_app.setSelection(screen); }; };
    // The home's Downloads in whichever scan root holds it; a survey of one
    // other folder shows that folder's own Downloads.
    const model::AppModel::NodePtr homeDownloads = model::homeFolderNode(m_app, "Downloads");
    const qint64 downloads =
        homeDownloads ? homeDownloads->size : folderSize(model::topLevelFolders(m_app), "Downloads");

    const std::array cards = {
        new ui::ModuleCard(
            "sparkles", QStringLiteral("Reclaim"), model::formatBytes(model::reclaimableTotal(m_app)),
            model::countText(qint64(m_app.reclaimables().size()), QStringLiteral("item"), QStringLiteral("items")) +
                QStringLiteral(" of junk"),
            QColor(50, 199, 123), go(model::Screen::reclaim)),
        new ui::ModuleCard("tray.full", QStringLiteral("Clutter"), model::formatBytes(topBytes),
                           model::countText(qint64(insights.topFiles.size()), QStringLiteral("large file"),
                                            QStringLiteral("large files")),
                           QColor(34, 195, 201), go(model::Screen::clutter)),
        new ui::ModuleCard("arrow.down.circle", QStringLiteral("Downloads"), model::formatBytes(downloads),
                           QStringLiteral("review what landed here"), QColor(86, 194, 245), go(model::Screen::clutter)),
        // The file system's root reserve stands in for purgeable space and
        // snapshots, which this platform does not report.
        new ui::ModuleCard("internaldrive", QStringLiteral("System"), model::formatBytes(systemReserve(m_app.volume())),
                           QStringLiteral("reserved for the system"), QColor(124, 131, 255), go(model::Screen::system)),
    };
    // The four cards fill a two-column grid row by row: index 2 lands in row 1, column 0, and
    // index 3 in row 1, column 1.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        cards[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        cells->addWidget(cards[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    column->addWidget(grid);
    return section;
}

QHBoxLayout* SurveyView::buildTrendRow(const Trend& trend, const ui::TolmTheme& theme) {
    auto* row = new QHBoxLayout;
    auto* caption = new QVBoxLayout;
    caption->setSpacing(3);
    auto* delta = new QHBoxLayout;
    delta->setSpacing(6);
    const bool grew = trend.grew();
    // A shrinking trend points the arrow down-right and then overrides the accent with the fixed
    // green on both arrow and amount.
    auto* arrow = new ui::SymbolIcon(grew ? "arrow.up.right" : "arrow.down.right", 15, ui::ThemeRole::accent);
    auto* amount = new ui::ThemedLabel(trendDeltaText(trend), ui::monoFont(20, QFont::Medium), ui::ThemeRole::accent);
    amount->setObjectName(QStringLiteral("trendDelta"));
    if (!grew) {
        arrow->setFixedColor(kShrinkGreen);
        amount->setFixedColor(kShrinkGreen);
    }
    delta->addWidget(arrow, 0, Qt::AlignVCenter);
    delta->addWidget(amount, 0, Qt::AlignVCenter);
    delta->addStretch(1);
    caption->addLayout(delta);
    caption->addWidget(new ui::ThemedLabel(trendCaptionText(trend), ui::uiFont(11), ui::ThemeRole::inkSoft));
    row->addLayout(caption);
    row->addStretch(1);
    auto* sparkline = new ui::Sparkline(trend.totals, theme.accent);
    sparkline->setFixedSize(ui::Sparkline::sizeForFrame({200, 46}));
    row->addWidget(sparkline, 0, Qt::AlignVCenter);
    return row;
}

QWidget* SurveyView::buildTrendsCard() {
    // buildResults adds this card only with two or more records, so an empty trend here means the
    // last two surveys walked different folders.
    const std::optional<Trend> trend = trendOf(m_app.history());
    const ui::TolmTheme theme = ui::themeOf(this);
    auto* content = new QWidget;
    QVBoxLayout* column = stack(content, 12);
    column->addWidget(new ui::Eyebrow(QStringLiteral("Trends")));
    if (trend) {
        column->addLayout(buildTrendRow(*trend, theme));
    } else {
        // The totals of surveys of other folders would read as a change.
        auto* otherFolders = new ui::ThemedLabel(otherFoldersText(), ui::uiFont(12), ui::ThemeRole::inkSoft);
        otherFolders->setObjectName(QStringLiteral("trendOtherFolders"));
        otherFolders->setWordWrap(true);
        column->addWidget(otherFolders);
    }

    // No line appears when daysUntilFull gives nothing. Only more than kProjectionAlertDays stays
    // soft: 42 days reads in soft ink, while 29 or fewer use the alert role.
    if (const std::optional<qint64> days = model::daysUntilFull(m_app.history())) {
        auto* projection =
            new ui::ThemedLabel(projectionText(*days), ui::uiFont(11),
                                *days > kProjectionAlertDays ? ui::ThemeRole::inkSoft : ui::ThemeRole::alert);
        projection->setObjectName(QStringLiteral("projection"));
        column->addWidget(projection);
    }
    // The button appears only when folderChanges finds something in the history; a click calls
    // openChanges.
    if (model::folderChanges(m_app.history())) {
        auto* changes = new ui::PlainButton(QStringLiteral("What changed since last scan"), ui::uiFont(12),
                                            ui::ThemeRole::accent, "clock.arrow.circlepath");
        changes->setObjectName(QStringLiteral("changesButton"));
        connect(changes, &QAbstractButton::clicked, this, &SurveyView::openChanges);
        column->addWidget(changes, 0, Qt::AlignLeft);
    }
    return card(QStringLiteral("trendsCard"), content);
}

QWidget* SurveyView::buildLargestFilesCard() {
    auto* content = new QWidget;
    QVBoxLayout* column = stack(content, 10);
    auto* header = new QHBoxLayout;
    header->addWidget(new ui::Eyebrow(QStringLiteral("Largest files")), 0, Qt::AlignVCenter);
    header->addStretch(1);
    auto* seeAll = new ui::PlainButton(QStringLiteral("See all"), ui::uiFont(11), ui::ThemeRole::accent);
    seeAll->setObjectName(QStringLiteral("seeAll"));
    connect(seeAll, &QAbstractButton::clicked, this, [this] { m_app.setSelection(model::Screen::clutter); });
    header->addWidget(seeAll, 0, Qt::AlignVCenter);
    column->addLayout(header);

    const auto& files = m_app.insights().topFiles;
    // At most five rows, taken from the front of topFiles.
    const std::size_t shown = std::min<std::size_t>(files.size(), 5);
    for (std::size_t i = 0; i < shown; ++i) {
        const engine::LargeFile& file = files[i];
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(
            new ui::SymbolIcon(std::string(fileTypeSymbol(file.type)), 12, ui::ThemeRole::inkSoft, nullptr, 18), 0,
            Qt::AlignVCenter);
        // Only the file's last path component shows, elided in the middle. The Ignored width lets
        // a long name shrink rather than widen the card.
        auto* name = new ui::ThemedLabel(lastPathComponent(QString::fromUtf8(file.path)), ui::uiFont(12));
        name->setObjectName(QStringLiteral("largeFileName"));
        name->setElideMode(Qt::ElideMiddle);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(name, 1);
        row->addWidget(new ui::ThemedLabel(model::formatBytes(file.size), ui::monoFont(12, QFont::Medium)), 0,
                       Qt::AlignVCenter);
        column->addLayout(row);
    }
    return card(QStringLiteral("largestFilesCard"), content);
}

}  // namespace tolm::screens
