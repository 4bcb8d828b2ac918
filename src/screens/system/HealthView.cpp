/*
 * Builds the Health screen as a width-capped scrolling column: a header, a score card with the
 * grade and an explaining popover, a grid of ring gauges, a card of device facts, a row of
 * improvement buttons with a progress bar, and a result line. Everything shown is read from a
 * HealthModel; while the view is shown, a timer asks it to refresh, and its change signals lead to
 * showReadings, which updates the gauges, reflows the grid and recomputes the grade. Maintenance,
 * scan, reclaimable and quick clean-up signals lead to showImprove, which relabels and enables the
 * buttons.
 */
#include "screens/system/HealthView.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "model/AppModel.h"
#include "model/CountText.h"
#include "model/FormatBytes.h"
#include "model/MaintenanceModel.h"
#include "model/ModuleModels.h"
#include "model/QuickCleanSummary.h"
#include "model/QuickCleanup.h"
#include "model/ResultFigures.h"
#include "screens/system/HealthFigures.h"
#include "screens/system/HealthGradeScale.h"
#include "screens/system/HealthScore.h"
#include "ui/Fonts.h"
#include "ui/HelpLink.h"
#include "ui/Symbols.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/Eyebrow.h"
#include "ui/widgets/FadingLabel.h"
#include "ui/widgets/FlowRow.h"
#include "ui/widgets/GlowMark.h"
#include "ui/widgets/ModuleHeader.h"
#include "ui/widgets/ModuleProgressBar.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/RingGauge.h"
#include "ui/widgets/ScrollColumn.h"
#include "ui/widgets/Surfaces.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {
namespace {

constexpr int kMaxPageWidth = 820;
// The narrowest a gauge cell may get; together with the spacing, each column costs 166 pixels.
constexpr int kGaugeCellWidth = 150;
constexpr int kGaugeSpacing = 16;
constexpr int kResultLines = 2;  // of a command's output in the result line

QColor healthTint() { return ui::tint(model::Screen::health); }
QColor green() { return QColor(0x32, 0xC7, 0x7B); }
QColor amber() { return QColor(0xF5, 0xA6, 0x23); }

// The alert colour comes from the theme, so it changes with the palette; a level outside the three
// cases also falls back to it.
QColor levelColor(GaugeLevel level, const ui::TolmTheme& theme) {
    switch (level) {
        case GaugeLevel::fine: return green();
        case GaugeLevel::warning: return amber();
        case GaugeLevel::alert: return theme.alert;
    }
    return theme.alert;
}

}  // namespace

// The production entry: the system's readers and the app's help opener.
HealthView::HealthView(model::AppModel& app, QWidget* parent)
    : HealthView(
          app, model::HealthModel::Backend::system(), [](model::Screen topic) { ui::openHelp(topic); }, parent) {}

// Allocates a model fed by the given backend, the app's home folder and its maintenance model,
// then delegates to the constructor that takes a model by reference; tests can pass fake readings
// and a help opener here.
HealthView::HealthView(model::AppModel& app, model::HealthModel::Backend readings,
                       std::function<void(model::Screen)> openHelp, QWidget* parent)
    : HealthView(app, *new model::HealthModel(std::move(readings), app.home(), *app.modules().maintenance()),
                 std::move(openHelp), parent) {
    // The visit's own model goes with the view.
    m_model->setParent(this);
}

// Builds every section in page order, wires the signals and fills the view once. The timer is only
// configured here; showEvent starts it.
HealthView::HealthView(model::AppModel& app, model::HealthModel& health, std::function<void(model::Screen)> openHelp,
                       QWidget* parent)
    : QWidget(parent), m_app(app), m_model(&health), m_openHelp(std::move(openHelp)), m_timer(new QTimer(this)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new ui::ScrollColumn(kMaxPageWidth, 28, 22);
    outer->addWidget(scroll);
    QVBoxLayout* stack = scroll->column();
    stack->addWidget(new ui::ModuleHeader(model::Screen::health, QStringLiteral("Computer health"),
                                          QString::fromStdString(app.device().osVersion)));
    stack->addWidget(buildScoreCard());
    stack->addWidget(buildVitals());
    stack->addWidget(buildThisComputer());
    stack->addWidget(buildImprove());
    // This line is shared by command output and the quick clean-up summary, which set different
    // line limits on it.
    m_result = new ui::ThemedLabel({}, ui::monoFont(10), ui::ThemeRole::inkSoft);
    m_result->setMaxLines(kResultLines);
    m_result->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stack->addWidget(m_result);
    stack->addStretch(1);
    buildPopover();

    m_timer->setInterval(kRefreshMilliseconds);
    // Each tick asks the model to re-read; the view reacts only through the change signals
    // connected below.
    connect(m_timer, &QTimer::timeout, m_model, &model::HealthModel::refreshVitals);

    // Any of the five reading signals redraws all gauges and the grade, since the grade depends on
    // every reading.
    for (auto signal :
         {&model::HealthModel::cpuUsageChanged, &model::HealthModel::memoryChanged, &model::HealthModel::volumeChanged,
          &model::HealthModel::powerChanged, &model::HealthModel::uptimeChanged}) {
        connect(m_model, signal, this, &HealthView::showReadings);
    }
    // Each of these sources can change what the first button offers or whether the buttons are
    // enabled, so they all lead to showImprove.
    connect(&m_model->maintenance(), &model::MaintenanceModel::busyChanged, this, &HealthView::showImprove);
    connect(m_model, &model::HealthModel::actionAnswered, this, &HealthView::showResult);
    connect(&app, &model::AppModel::scanPhaseChanged, this, &HealthView::showImprove);
    connect(&app, &model::AppModel::reclaimablesChanged, this, &HealthView::showImprove);
    connect(&app.quickCleanup(), &model::QuickCleanup::finished, this, &HealthView::showImprove);
    // The offer's look at the running programs runs in the background; the
    // button keeps the last figure until it is in.
    connect(&app.quickCleanup(), &model::QuickCleanup::offerChanged, this, &HealthView::showImprove);

    // The initial fill, since the signals above fire only on later changes.
    showReadings();
    showImprove();
    showResult();
}

// Grade text, info button and verdict sit on the left and the glowing heart on the right;
// showGrade fills in the empty texts and the heart's colour later.
QWidget* HealthView::buildScoreCard() {
    auto* card = new ui::Card(18);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(new ui::ThemedLabel(QStringLiteral("Health"), ui::uiFont(11), ui::ThemeRole::inkSoft));
    auto* gradeRow = new QHBoxLayout;
    gradeRow->setSpacing(8);
    m_grade = new ui::FadingLabel({}, ui::uiFont(30, QFont::DemiBold));
    gradeRow->addWidget(m_grade);
    auto* info = new ui::SymbolButton("info.circle", 15);
    info->setToolTip(QStringLiteral("About the health score"));
    m_info = info;
    connect(info, &QAbstractButton::clicked, this, &HealthView::togglePopover);
    gradeRow->addWidget(info, 0, Qt::AlignVCenter);
    gradeRow->addStretch(1);
    left->addLayout(gradeRow);
    m_verdict = new ui::ThemedLabel({}, ui::uiFont(12), ui::ThemeRole::inkSoft);
    m_verdict->setWordWrap(true);
    left->addWidget(m_verdict);
    row->addLayout(left, 1);
    // The heart behind the grade: a 64-point disc blurred by 22.
    m_heart = new ui::GlowMark("heart.fill", QColor(), {96, 48, 0.45, 0.4, 26});
    row->addWidget(m_heart, 0, Qt::AlignTop);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card->setContent(content);
    return card;
}

// Creates all four gauges up front with no parent; layOutGauges decides which enter the grid. The
// event filter lets the grid reflow when its own width changes.
QWidget* HealthView::buildVitals() {
    m_vitals = new QWidget;
    m_vitals->installEventFilter(this);
    m_grid = new QGridLayout(m_vitals);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(kGaugeSpacing);
    m_grid->setVerticalSpacing(kGaugeSpacing);
    const QColor start = green();
    m_cpu = new ui::RingGauge(0, QStringLiteral("0%"), QStringLiteral("CPU"), start,
                              model::countText(m_app.device().cores, QStringLiteral("core"), QStringLiteral("cores")));
    m_memoryGauge = new ui::RingGauge(0, QStringLiteral("0%"), QStringLiteral("Memory"), start);
    m_disk = new ui::RingGauge(0, QStringLiteral("0%"), QStringLiteral("Disk"), start);
    m_battery = new ui::RingGauge(0, QStringLiteral("0%"), QStringLiteral("Battery"), start);
    return m_vitals;
}

// CPU and memory always; disk and battery only when the model has them, matching what the score
// counts.
std::vector<ui::RingGauge*> HealthView::shownGauges() const {
    std::vector<ui::RingGauge*> shown{m_cpu, m_memoryGauge};
    if (m_model->volume()) shown.push_back(m_disk);
    if (m_model->power().hasBattery) shown.push_back(m_battery);
    return shown;
}

void HealthView::layOutGauges() {
    // Adaptive columns at least 150 wide, 16 apart; each gauge centred in its cell.
    const int width = std::max(m_vitals->width(), kGaugeCellWidth);
    // Example: a width of 500 gives (500 + 16) / 166 = 3 columns, and any width under 316 gives 1.
    // Clamping to 150 keeps a grid that has no size yet at one column.
    const int columns = std::max(1, (width + kGaugeSpacing) / (kGaugeCellWidth + kGaugeSpacing));
    const std::vector<ui::RingGauge*> shown = shownGauges();
    // Skips the reflow when neither the column count nor the shown set changed, so repeated
    // resizes and refreshes leave the grid alone.
    if (columns == m_columns && shown == m_laidOut) return;
    m_laidOut = shown;
    for (ui::RingGauge* gauge : {m_cpu, m_memoryGauge, m_disk, m_battery}) {
        // removeWidget only takes the gauge out of the layout; setParent gives never-shown gauges
        // an owner, and because reparenting hides a widget, visibility is set again right after.
        m_grid->removeWidget(gauge);
        const bool visible = std::find(shown.begin(), shown.end(), gauge) != shown.end();
        gauge->setParent(m_vitals);
        gauge->setVisible(visible);
    }
    // Clears the stretch on columns left over from a wider layout: going from 4 to 3 columns
    // resets column 3 to 0.
    for (int c = 0; c < std::max(columns, m_columns); ++c) m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    m_columns = columns;
    // Fills row by row: with four gauges and three columns, the battery lands at row 1, column 0.
    for (size_t i = 0; i < shown.size(); ++i) {
        m_grid->addWidget(shown[i], static_cast<int>(i) / columns, static_cast<int>(i) % columns, Qt::AlignCenter);
    }
}

QWidget* HealthView::buildThisComputer() {
    auto* card = new ui::Card(18);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new ui::Eyebrow(QStringLiteral("This computer")));
    const services::DeviceInfo& device = m_app.device();
    // Falls back to the model identifier when no chip name is known.
    const std::string chip = device.chip.empty() ? device.modelIdentifier : device.chip;
    // Uptime must stay the last row, because showReadings updates m_specs.back().
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("Chip"), QString::fromStdString(chip)},
        {QStringLiteral("Cores"), QString::number(device.cores)},
        {QStringLiteral("Memory"), memoryGBText(device.memoryBytes)},
        {QStringLiteral("System"), QString::fromStdString(device.osVersion)},
        {QStringLiteral("Uptime"), formatUptime(m_model->uptime())},
    };
    for (const auto& [label, value] : rows) {
        auto* row = new QHBoxLayout;
        row->addWidget(new ui::ThemedLabel(label, ui::uiFont(12), ui::ThemeRole::inkSoft));
        row->addStretch(1);
        auto* shown = new ui::ThemedLabel(value, ui::monoFont(13, QFont::Medium));
        row->addWidget(shown);
        m_specs.push_back(shown);
        column->addLayout(row);
    }
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card->setContent(content);
    return card;
}

// The current texts of the fact rows, in row order.
QStringList HealthView::specValues() const {
    QStringList values;
    for (const ui::ThemedLabel* label : m_specs) values << label->text();
    return values;
}

QWidget* HealthView::buildImprove() {
    auto* card = new ui::Card(18);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new ui::Eyebrow(QStringLiteral("Improve")));
    auto* flowHost = new QWidget;
    auto* flow = new ui::FlowRow(10, flowHost);
    struct Pill {
        const char* symbol;
        QString title;
    };
    // Order matters: the buttons are wired by index below, and showImprove treats the first one as
    // the reclaim offer; its title starts as the no-offer text.
    const Pill pills[] = {
        {"sparkles", reclaimOfferTitle(false, 0)},         {"memorychip", QStringLiteral("Free up RAM")},
        {"network", QStringLiteral("Flush DNS cache")},    {"doc.on.doc", QStringLiteral("Find duplicates")},
        {"tray.full", QStringLiteral("Find large files")},
    };
    for (const Pill& pill : pills) {
        auto* button = new ui::CapsuleButton(pill.title, ui::uiFont(12), QSize(12, 8));
        button->setSymbol(pill.symbol);
        button->setLook(ui::CapsuleButton::Look::quiet);
        flow->addWidget(button);
        m_buttons.push_back(button);
    }
    // With a finished scan and at least one byte offered, runs the quick clean-up here and shows
    // its records when it is done; otherwise it sends the user to the reclaim screen.
    connect(m_buttons[0], &QAbstractButton::clicked, this, [this] {
        if (m_app.scanPhase() == model::AppModel::ScanPhase::finished && m_app.quickCleanup().offeredBytes() >= 1) {
            m_app.quickCleanup().run(
                this, [this](const std::vector<engine::Cleaner::Record>& records) { showQuickClean(records); });
            // Refreshes at once so that the first button is disabled while the clean-up runs.
            showImprove();
        } else {
            m_app.setSelection(model::Screen::reclaim);
        }
    });
    // Results come back through the model's actionAnswered signal, which leads to showResult.
    connect(m_buttons[1], &QAbstractButton::clicked, m_model, &model::HealthModel::freeUpRAM);
    connect(m_buttons[2], &QAbstractButton::clicked, m_model, &model::HealthModel::flushDNS);
    connect(m_buttons[3], &QAbstractButton::clicked, this, [this] { m_app.setSelection(model::Screen::duplicates); });
    connect(m_buttons[4], &QAbstractButton::clicked, this, [this] { m_app.setSelection(model::Screen::clutter); });
    column->addWidget(flowHost);
    // Shown only while maintenance is busy; see showImprove.
    m_progress = new ui::ModuleProgressBar(healthTint(), 240);
    column->addWidget(m_progress);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card->setContent(content);
    return card;
}

// The popover is a child of the view; showGrade keeps the grade scale inside it current.
void HealthView::buildPopover() {
    m_popover = new ui::Popover(300, this);
    auto* column = new QVBoxLayout(m_popover);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new ui::ThemedLabel(QStringLiteral("Health Score"), ui::uiFont(16, QFont::DemiBold)));
    auto* text = new ui::ThemedLabel(
        QStringLiteral("Tolm estimates your computer\u2019s health from free disk space, memory pressure, CPU load, "
                       "and battery \u2014 and watches how it trends over time."),
        ui::uiFont(12), ui::ThemeRole::inkSoft);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* learn = new ui::PlainButton(QStringLiteral("Learn more"), ui::uiFont(13, QFont::Medium),
                                      ui::ThemeRole::accent, "arrow.right.circle.fill");
    learn->setFixedColor(healthTint());
    m_learnMore = learn;
    // Closes the popover before opening help; with no help opener, the click only closes it.
    connect(learn, &QAbstractButton::clicked, this, [this] {
        m_popover->hide();
        if (m_openHelp) m_openHelp(model::Screen::health);
    });
    column->addWidget(learn, 0, Qt::AlignLeft);
    column->addWidget(new ui::Divider);
    m_scale = new HealthGradeScale;
    column->addWidget(m_scale);
}

// The info button toggles: a second click closes an open popover.
void HealthView::togglePopover() {
    if (m_popover->isVisible()) {
        m_popover->hide();
        return;
    }
    // The arrow's place: under the information button, centred on it.
    m_popover->openBelow(m_info, 4);
}

// Refreshes every gauge from the model. Disk and battery are updated only when present; otherwise
// they keep stale values but stay hidden through layOutGauges.
void HealthView::showReadings() {
    const ui::TolmTheme theme = ui::themeOf(this);
    const double cpu = m_model->cpuUsage();
    m_cpu->setValue(cpu);
    m_cpu->setCenter(percentText(cpu));
    m_cpu->setColor(levelColor(loadLevel(cpu), theme));

    const double memory = memoryFraction(m_model->memory());
    m_memoryGauge->setValue(memory);
    m_memoryGauge->setCenter(percentText(memory));
    m_memoryGauge->setColor(levelColor(loadLevel(memory), theme));
    m_memoryGauge->setDetail(model::formatBytes(m_model->memory().used) + QStringLiteral(" used"));

    if (const auto& volume = m_model->volume()) {
        const double disk = diskFraction(*volume);
        m_disk->setValue(disk);
        m_disk->setCenter(percentText(disk));
        m_disk->setColor(levelColor(loadLevel(disk), theme));
        m_disk->setDetail(model::formatBytes(volume->available) + QStringLiteral(" free"));
    }
    const services::PowerInfo& power = m_model->power();
    if (power.hasBattery) {
        // Percent to fraction: 55 becomes 0.55.
        m_battery->setValue(static_cast<double>(power.percent) / 100.0);
        m_battery->setCenter(QString::number(power.percent) + QLatin1Char('%'));
        m_battery->setCaption(power.charging ? QStringLiteral("Charging") : QStringLiteral("Battery"));
        m_battery->setColor(levelColor(batteryLevel(power.percent), theme));
        m_battery->setDetail(power.onAC ? QStringLiteral("on power") : QStringLiteral("on battery"));
    }
    layOutGauges();
    // Only the uptime row changes; the other facts stay fixed for the life of the view.
    if (!m_specs.empty()) m_specs.back()->setText(formatUptime(m_model->uptime()));
    showGrade();
}

// Recomputes the grade from the same four readings the score weighs. The text uses the
// theme-adjusted colour so that it reads on the ground, while the heart uses the grade's own
// colour.
void HealthView::showGrade() {
    const HealthReadings readings{m_model->volume(), m_model->memory(), m_model->cpuUsage(), m_model->power()};
    const HealthGrade grade = healthGrade(healthScore(readings));
    // A new grade fades in over the old one (at once under reduce motion).
    m_grade->setText(gradeLabel(grade), gradeColor(grade, ui::themeOf(this)), true);
    m_verdict->setText(healthMessage(grade));
    m_heart->setColor(gradeColor(grade));
    m_scale->setCurrent(grade);
}

// Sets labels and enabled states from the maintenance model, the scan phase and the quick clean-up
// offer.
void HealthView::showImprove() {
    const bool busy = m_model->maintenance().busy();
    // What the quick clean-up will really clean: a running program's items
    // are left alone, so they are not offered (as of the offer's last look).
    const bool finished = m_app.scanPhase() == model::AppModel::ScanPhase::finished;
    // Before the scan finishes nothing is offered, so the button shows the no-offer title.
    const qint64 offered = finished ? m_app.quickCleanup().offeredBytes() : 0;
    const bool offer = offered >= 1;
    ui::CapsuleButton* first = m_buttons.front();
    first->setText(reclaimOfferTitle(offer, offered));
    // The title's length changes, so the flow row has to measure the button again.
    first->updateGeometry();
    // The quick clean-up must not be handed the same items twice.
    first->setEnabled(!busy && !(offer && m_app.quickCleanup().running()));
    // All other buttons wait while maintenance is busy.
    for (size_t i = 1; i < m_buttons.size(); ++i) m_buttons[i]->setEnabled(!busy);
    m_progress->setVisible(busy);
    const ui::TolmTheme theme = ui::themeOf(this);
    // Fill and white text are reapplied on every call, which lets a palette change refresh the
    // gradient.
    first->setFill(theme.orbGradient(healthTint()));
    first->setTextColor(Qt::white);
}

void HealthView::showQuickClean(const std::vector<engine::Cleaner::Record>& records) {
    // A few lines of Tolm's own, each of them news: shown whole.
    m_result->setMaxLines(0);
    m_result->setText(model::quickCleanSummary(records, m_app.home()));
    m_result->setVisible(true);
}

// Restores the two-line cap that showQuickClean may have lifted; an empty or absent output hides
// the line.
void HealthView::showResult() {
    const auto& output = m_model->lastOutput();
    const bool shown = output && !output->isEmpty();
    // A command's output may run long: its start stands for it.
    m_result->setMaxLines(kResultLines);
    m_result->setText(shown ? *output : QString());
    m_result->setVisible(shown);
}

// Refreshes the clean-up offer on every show. The timer check stops a second immediate refresh
// while polling is already running, and the immediate refresh makes the readings current without
// waiting a full interval.
void HealthView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_app.quickCleanup().refreshOffer();
    if (!m_timer->isActive()) {
        m_model->refreshVitals();
        m_timer->start();
    }
}

// Stops polling while hidden and closes the popover so that it does not stay over another screen.
void HealthView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_timer->stop();
    m_popover->hide();
}

bool HealthView::eventFilter(QObject* watched, QEvent* event) {
    // The number of gauge columns follows the grid's own width.
    if (watched == m_vitals && event->type() == QEvent::Resize) layOutGauges();
    return QWidget::eventFilter(watched, event);
}

void HealthView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The tinted button's gradient and the alert colour follow the palette.
    if (event->type() == QEvent::PaletteChange) {
        showImprove();
        showReadings();
    }
}

// Paints the themed ground, then a radial tint glow centred on the top edge with radius 520,
// stronger on dark palettes (alpha 0.16) than on light ones (0.10).
void HealthView::paintEvent(QPaintEvent*) {
    const ui::TolmTheme theme = ui::themeOf(this);
    QPainter painter(this);
    ui::paintGround(painter, QRectF(rect()), theme);
    QRadialGradient glow(QPointF(width() / 2.0, 0), 520);
    QColor tint = healthTint();
    tint.setAlphaF(theme.isDark ? 0.16f : 0.10f);
    glow.setColorAt(0, tint);
    glow.setColorAt(1, Qt::transparent);
    painter.fillRect(rect(), glow);
}

}  // namespace tolm::screens
