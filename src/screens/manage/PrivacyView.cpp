/*
 * Builds and drives the Privacy screen's widgets on top of a PrivacyModel. The constructor lays
 * out the module scaffold around a stacked page that switches between the empty state and a list
 * page. The list page holds a header, a scrolling column of PrivacyRow widgets, a hidden message
 * label and the footer. The constructor then wires the model's signals to the follow methods. A
 * change to the traces or to the running apps rebuilds every row. Busy, selection, phase and
 * clear-report signals only update the widgets that are already there.
 */
#include "screens/manage/PrivacyView.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "model/AppModel.h"
#include "model/HomePath.h"
#include "model/ModuleModels.h"
#include "model/PrivacyModel.h"
#include "model/ToQString.h"
#include "screens/manage/PrivacyRow.h"
#include "screens/manage/PrivacyText.h"
#include "ui/Fonts.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/ModuleHeader.h"
#include "ui/widgets/ModuleScaffold.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {
namespace {

// One accent colour for the screen, shared by the empty state's symbol, the footer figure and the
// clear button's gradient.
const QColor kTint = ui::tint(model::Screen::privacy);

// The footer's ground: the raised surface, slightly see-through, under a
// hairline; and the clear button's fill, which follows the palette.
class Footer : public QWidget {
public:
    // The button is not owned here: the view puts it into the footer's layout, which makes it a
    // child of the footer.
    explicit Footer(ui::CapsuleButton* button) : m_button(button) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const ui::TolmTheme theme = ui::themeOf(this);
        QColor ground = theme.surface;
        // Draws the surface at 85% opacity, then a 1-pixel hairline across the top edge.
        ground.setAlphaF(0.85f);
        painter.fillRect(rect(), ground);
        painter.fillRect(QRect(0, 0, width(), 1), theme.hairline);
    }
    void changeEvent(QEvent* event) override {
        // Repaints the button when the palette changes, for example on a theme switch. The fill is
        // computed from the theme, so without this it would keep the old colours.
        if (event->type() == QEvent::PaletteChange) followTheme();
        QWidget::changeEvent(event);
    }
    void showEvent(QShowEvent* event) override {
        followTheme();
        QWidget::showEvent(event);
    }

private:
    // The gradient is worked out from the current theme and the screen tint, so it is refreshed on
    // every show and every palette change, not set once in the constructor.
    void followTheme() {
        const ui::TolmTheme theme = ui::themeOf(this);
        m_button->setFill(theme.orbGradient(kTint));
        m_button->setTextColor(Qt::white);
    }

    ui::CapsuleButton* m_button;
};

// Reports only the first failure, plus a count of the rest. Example: two failures, the first with
// path "/a" and message "denied", give "/a: denied (and 1 more)". An empty list gives an empty
// string.
QString failureLine(const std::vector<engine::RemovalOutcome>& failures) {
    if (failures.empty()) return {};
    const QString path = model::toQString(failures.front().path);
    const QString message = model::toQString(failures.front().message);
    // The removal's own lines name the item already.
    QString line = message.contains(path) ? message : path + QStringLiteral(": ") + message;
    if (failures.size() > 1) line += QStringLiteral(" (and %1 more)").arg(failures.size() - 1);
    return line;
}

}  // namespace

// Delegates to the model constructor, using the privacy model held by the app's modules.
PrivacyView::PrivacyView(model::AppModel& app, QWidget* parent) : PrivacyView(*app.modules().privacy(), parent) {}

// m_empty, m_listPage and the labels start without a parent. Adding them to the stacked layout or
// to the page layouts gives them their parent widgets.
PrivacyView::PrivacyView(model::PrivacyModel& model, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_scaffold(new ui::ModuleScaffold(model::Screen::privacy, this)),
      m_empty(new ui::EmptyState(QStringLiteral("No traces"), "hand.raised",
                                 QStringLiteral("No browser caches or histories to clear."))),
      m_listPage(new QWidget),
      m_column(new QVBoxLayout),
      m_message(new ui::ThemedLabel({}, ui::uiFont(11), ui::ThemeRole::alert)),
      m_selected(new ui::ThemedLabel({}, ui::monoFont(18, QFont::Medium))),
      m_clear(new ui::CapsuleButton(QStringLiteral("Clear traces"), ui::uiFont(13, QFont::Medium), QSize(18, 10))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    m_scaffold->setTitle(QStringLiteral("Privacy"));
    m_scaffold->setSubtitle(QStringLiteral(
        "Clear browsing traces across your browsers \u2014 caches, histories, cookies. No malware scanner "
        "(that needs a signature database)."));
    m_scaffold->setScanLabel(QStringLiteral("Scan for traces"));
    m_scaffold->setScanningLabel(QStringLiteral("Scanning browser traces\u2026"));
    m_scaffold->setScanDetail({});

    // The results: "No traces", or the list page.
    auto* results = new QWidget;
    // Page 0 is the empty state and page 1 the list. rebuildRows picks between them from whether
    // traces() is empty.
    m_pages = new QStackedLayout(results);
    m_pages->addWidget(m_empty);
    m_pages->addWidget(m_listPage);
    m_empty->setSymbolColor(kTint);

    auto* page = new QVBoxLayout(m_listPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* header =
        new ui::ModuleHeader(model::Screen::privacy, QStringLiteral("Privacy"), QStringLiteral("browsing traces"));
    header->setContentsMargins(20, 20, 20, 20);
    page->addWidget(header);
    page->addWidget(new ui::Divider);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* list = new QWidget;
    list->setAutoFillBackground(false);
    list->setLayout(m_column);
    m_column->setContentsMargins(20, 20, 20, 20);
    m_column->setSpacing(8);
    // The stretch stays last in the column. rebuildRows inserts rows at indices 0..n-1, which
    // keeps them above it and packed at the top.
    m_column->addStretch(1);
    scroll->setWidget(list);
    page->addWidget(scroll, 1);

    m_message->setWordWrap(true);
    m_message->setContentsMargins(20, 6, 20, 6);
    // The message stays hidden until showCleared has a kept or failed line to show.
    m_message->hide();
    page->addWidget(m_message);

    auto* footer = new Footer(m_clear);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(20, 20, 20, 20);
    m_selected->setFixedColor(kTint);
    footerRow->addWidget(m_selected, 0, Qt::AlignVCenter);
    footerRow->addStretch(1);
    footerRow->addWidget(m_clear, 0, Qt::AlignVCenter);
    page->addWidget(footer);
    m_scaffold->setContent(results);

    // The scaffold's scan button only forwards to the model. scanIfNeeded decides whether a scan
    // actually runs.
    connect(m_scaffold, &ui::ModuleScaffold::scanRequested, this, [this] { m_model.scanIfNeeded(); });
    connect(m_clear, &QAbstractButton::clicked, this, &PrivacyView::clearTraces);
    // Both scan flags feed the scaffold's phase, so a change to either one recomputes it.
    connect(&m_model, &model::PrivacyModel::hasScannedChanged, this, &PrivacyView::followPhase);
    connect(&m_model, &model::PrivacyModel::loadingChanged, this, &PrivacyView::followPhase);
    connect(&m_model, &model::PrivacyModel::tracesChanged, this, &PrivacyView::rebuildRows);
    // Each row's running state is fixed when the row is built, so a change in the running browsers
    // rebuilds the rows rather than updating them.
    connect(&m_model, &model::PrivacyModel::runningAppsChanged, this, &PrivacyView::rebuildRows);
    connect(&m_model, &model::PrivacyModel::selectedChanged, this, &PrivacyView::followSelection);
    connect(&m_model, &model::PrivacyModel::busyChanged, this, &PrivacyView::followBusy);
    connect(&m_model, &model::PrivacyModel::cleared, this, &PrivacyView::showCleared);
    // Shows the model's current state at once, since the signals only report later changes.
    rebuildRows();
    followPhase();
}

QLabel* PrivacyView::selectedLabel() const { return m_selected; }

void PrivacyView::showEvent(QShowEvent* event) {
    // Browsers started or quit since the last visit show once the look is in.
    m_model.refreshRunning();
    QWidget::showEvent(event);
}

void PrivacyView::followPhase() { m_scaffold->setPhase(ui::modulePhase(m_model.hasScanned(), m_model.loading())); }

void PrivacyView::rebuildRows() {
    // Deleting a row also takes it out of m_column. The column then holds only the stretch, ready
    // for the inserts below.
    for (PrivacyRow* row : m_rows) delete row;
    m_rows.clear();
    const auto& traces = m_model.traces();
    for (std::size_t i = 0; i < traces.size(); ++i) {
        const auto& trace = traces[i];
        auto* row =
            new PrivacyRow(trace, m_model.home(), m_model.isRunning(trace), m_model.selected().contains(trace.id()));
        const QString id = trace.id();
        // Captures a copy of the id, not a reference into traces(). The click goes to the model,
        // and the box's shown state comes back through selectedChanged and followSelection.
        connect(row->tick(), &QCheckBox::clicked, this, [this, id](bool on) { m_model.setTicked(id, on); });
        // Inserting at i puts trace i at position i, above the stretch. Example: for three traces
        // the rows take indices 0, 1 and 2, and the stretch moves to 3.
        m_column->insertWidget(static_cast<int>(i), row);
        m_rows.push_back(row);
    }
    m_pages->setCurrentWidget(traces.empty() ? static_cast<QWidget*>(m_empty) : m_listPage);
    // Through followBusy and then followSelection, a rebuild also restores the spinners, the
    // ticks, the footer figure and the button state.
    followBusy();
}

void PrivacyView::followSelection() {
    // Re-ticks every row from the model's selection, so a change made elsewhere in the model shows
    // here too.
    for (PrivacyRow* row : m_rows) row->setTicked(m_model.selected().contains(row->traceID()));
    m_selected->setText(privacySelectedText(m_model.selectedBytes()));
    // One clear at a time: the next one starts from what this one left.
    m_clear->setEnabled(!m_model.selected().isEmpty() && !m_model.clearing());
}

void PrivacyView::followBusy() {
    // Each row gets whatever removalOf returns for its id, so only the rows whose traces are being
    // removed are marked busy.
    for (PrivacyRow* row : m_rows) row->setBusy(m_model.removalOf(row->traceID()));
    followSelection();
}

void PrivacyView::clearTraces() {
    // clearTraces is public, so it checks the same conditions as the button's enabled state. With
    // nothing ticked, or a clear already running, it does nothing.
    if (m_model.selected().isEmpty() || m_model.clearing()) return;
    // The last clear's line belongs to that clear.
    m_message->clear();
    m_message->hide();
    m_model.clearSelected();
}

void PrivacyView::showCleared(const model::PrivacyModel::ClearReport& report) {
    QStringList lines;
    // The kept line comes first and the failure line second. Either may be missing; when both are
    // missing the label is hidden.
    if (const QString kept = privacySkippedMessage(report.skipped); !kept.isEmpty()) lines << kept;
    if (const QString failed = failureLine(report.failures); !failed.isEmpty())
        lines << model::homeRelativeText(failed, m_model.home());
    m_message->setText(lines.join(QLatin1Char('\n')));
    m_message->setVisible(!lines.isEmpty());
}

}  // namespace tolm::screens
