/*
 * Builds the Tune screen inside a module scaffold and keeps it in step with the application's
 * TuneModel. The constructor puts three cards (memory, maintenance and background items) into a
 * scroll column and wires the buttons and search field to the model and its maintenance model. It
 * then connects each model signal to a show method and calls the show methods once, because the
 * model can already hold results from an earlier visit. The show methods only read the model and
 * write widgets, while user actions go to the model, which answers with signals. The item rows are
 * rebuilt on every agent or search change, and ticks and busy marks are refreshed in place.
 */
#include "screens/system/TuneView.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "model/AppModel.h"
#include "model/FormatBytes.h"
#include "model/HomePath.h"
#include "model/MaintenanceModel.h"
#include "model/ModuleModels.h"
#include "model/TuneModel.h"
#include "screens/system/HealthFigures.h"
#include "screens/system/TuneFigures.h"
#include "screens/system/TuneRows.h"
#include "ui/Fonts.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/Eyebrow.h"
#include "ui/widgets/ModuleHeader.h"
#include "ui/widgets/ModuleScaffold.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/ScrollColumn.h"
#include "ui/widgets/ShareBar.h"
#include "ui/widgets/StatBlock.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {
namespace {

constexpr int kMaxPageWidth = 760;

QColor tuneTint() { return ui::tint(model::Screen::tune); }

// The search field: a magnifying glass and a borderless line edit on a
// raised capsule.
class SearchCapsule : public QWidget {
public:
    explicit SearchCapsule(QLineEdit* field, QWidget* parent = nullptr) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        // The left margin leaves room for the glass painted at x 8 with a width of 10, plus a 5 px
        // gap, so the text starts at x 23.
        row->setContentsMargins(8 + 10 + 5, 4, 8, 4);
        field->setFrame(false);
        field->setFont(ui::uiFont(12));
        field->setPlaceholderText(QStringLiteral("Search"));
        field->setFixedWidth(130);
        field->setAttribute(Qt::WA_MacShowFocusRect, false);
        // Transparent so the capsule painted beneath shows through the field.
        field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
        row->addWidget(field);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ui::TolmTheme theme = ui::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ui::capsule(QRectF(rect())), theme.surfaceHi);
        // The glass is drawn in the 10 px strip starting at x 8 that the constructor's left margin
        // keeps free.
        ui::Symbols::draw(painter, QRectF(8, 0, 10, height()), "magnifyingglass", theme.inkSoft, 10);
    }
};

// Wraps a card's layout in a widget that expands horizontally, so every card takes the full width
// of the column.
QWidget* cardWith(QLayout* layout) {
    auto* card = new ui::Card(18);
    auto* content = new QWidget;
    content->setLayout(layout);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card->setContent(content);
    return card;
}

QVBoxLayout* cardColumn() {
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    return column;
}

}  // namespace

TuneView::TuneView(model::AppModel& app, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_tune(*app.modules().tune()),
      m_scaffold(new ui::ModuleScaffold(model::Screen::tune)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scaffold);
    m_scaffold->setTitle(QStringLiteral("Tune"));
    m_scaffold->setSubtitle(
        QStringLiteral("Check memory pressure, free up RAM, flush caches, and trim startup items."));
    m_scaffold->setScanLabel(QStringLiteral("Check this computer"));
    m_scaffold->setScanningLabel(QStringLiteral("Scanning\u2026"));
    m_scaffold->setScanDetail({});
    m_scaffold->setContent(buildPage());
    // The scan button only asks the model to refresh; the view changes phase when the model
    // reports hasScannedChanged.
    connect(m_scaffold, &ui::ModuleScaffold::scanRequested, &m_tune, &model::TuneModel::refresh);

    connect(&m_tune, &model::TuneModel::hasScannedChanged, this, &TuneView::showPhase);
    connect(&m_tune, &model::TuneModel::memoryChanged, this, &TuneView::showMemory);
    connect(&m_tune.maintenance(), &model::MaintenanceModel::busyChanged, this, &TuneView::showBusy);
    connect(&m_tune, &model::TuneModel::agentsChanged, this, &TuneView::showAgents);
    // A search change rebuilds the rows, because the filtered list depends on the search.
    connect(&m_tune, &model::TuneModel::searchChanged, this, &TuneView::showAgents);
    connect(&m_tune, &model::TuneModel::selectedChanged, this, &TuneView::showTicks);
    connect(&m_tune, &model::TuneModel::removingChanged, this, &TuneView::showRemoving);
    connect(&m_tune, &model::TuneModel::lastOutputChanged, this, &TuneView::showResult);
    connect(&m_tune, &model::TuneModel::removalMessageChanged, this, &TuneView::showRemovalMessage);

    // Fills every part from the model's current state; showTicks and showRemoving are not called
    // here because showAgents ends with both.
    showPhase();
    showMemory();
    showBusy();
    showAgents();
    showResult();
    showRemovalMessage();
    // The tints are set once here and again on every palette change.
    applyTints();
}

QWidget* TuneView::buildPage() {
    auto* scroll = new ui::ScrollColumn(kMaxPageWidth, 28, 20);
    QVBoxLayout* stack = scroll->column();
    stack->addWidget(
        new ui::ModuleHeader(model::Screen::tune, QStringLiteral("Tune"), QStringLiteral("startup & memory")));
    stack->addWidget(buildMemoryCard());
    stack->addWidget(buildMaintenanceCard());
    stack->addWidget(buildItemsCard());
    stack->addStretch(1);
    return scroll;
}

QWidget* TuneView::buildMemoryCard() {
    auto* column = cardColumn();
    auto* heading = new QHBoxLayout;
    heading->addWidget(new ui::Eyebrow(QStringLiteral("Memory")));
    heading->addStretch(1);
    // A caption in soft ink: the Tune colour is all but the alert colour,
    // and "pressure: normal" is no alarm.
    m_pressure = new ui::ThemedLabel({}, ui::uiFont(11), ui::ThemeRole::inkSoft);
    heading->addWidget(m_pressure);
    column->addLayout(heading);
    // The memory in use in the Tune tint; at least 4 px, so an empty bar
    // still shows where it starts.
    m_bar = new ui::ShareBar;
    m_bar->setFixedHeight(10);
    m_bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_bar->setMinimumFill(4, true);
    m_bar->setTint(tuneTint());
    column->addWidget(m_bar);
    auto* figures = new QHBoxLayout;
    figures->setSpacing(26);
    m_used = new ui::StatBlock(QStringLiteral("used"), {}, false);
    m_free = new ui::StatBlock(QStringLiteral("free"), {}, false);
    m_total = new ui::StatBlock(QStringLiteral("total"), {}, false);
    for (ui::StatBlock* block : {m_used, m_free, m_total}) figures->addWidget(block, 0, Qt::AlignVCenter);
    figures->addStretch(1);
    m_freeRAM = new ui::CapsuleButton(QStringLiteral("Free up RAM"), ui::uiFont(12, QFont::Medium), QSize(14, 8));
    connect(m_freeRAM, &QAbstractButton::clicked, this, [this] {
        // Chosen before the command starts, so its output shows under this card when
        // lastOutputChanged arrives; the immediate showResult moves any earlier output here at
        // once.
        m_resultBesideMemory = true;
        showResult();  // an answer like the last one changes nothing in the model
        m_tune.maintenance().freeUpRAM();
    });
    figures->addWidget(m_freeRAM, 0, Qt::AlignVCenter);
    column->addLayout(figures);
    m_memoryResult = resultLabel();
    column->addWidget(m_memoryResult);
    return cardWith(column);
}

QWidget* TuneView::buildMaintenanceCard() {
    auto* column = cardColumn();
    column->addWidget(new ui::Eyebrow(QStringLiteral("Maintenance")));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    m_flushDNS = new ui::CapsuleButton(QStringLiteral("Flush DNS cache"), ui::uiFont(12), QSize(12, 8));
    m_flushDNS->setSymbol("network");
    m_refreshMemory = new ui::CapsuleButton(QStringLiteral("Refresh memory"), ui::uiFont(12), QSize(12, 8));
    m_refreshMemory->setSymbol("arrow.clockwise");
    for (ui::CapsuleButton* button : {m_flushDNS, m_refreshMemory}) {
        button->setLook(ui::CapsuleButton::Look::quiet);
        row->addWidget(button);
    }
    row->addStretch(1);
    connect(m_flushDNS, &QAbstractButton::clicked, this, [this] {
        // The same as for Free up RAM, with the output placed under the maintenance card.
        m_resultBesideMemory = false;
        showResult();  // an answer like the last one changes nothing in the model
        m_tune.maintenance().flushDNS();
    });
    // Refresh memory has no result line of its own and goes straight to the tune model.
    connect(m_refreshMemory, &QAbstractButton::clicked, &m_tune, &model::TuneModel::refreshMemory);
    column->addLayout(row);
    m_result = resultLabel();
    column->addWidget(m_result);
    return cardWith(column);
}

QWidget* TuneView::buildItemsCard() {
    auto* column = cardColumn();
    auto* header = new QVBoxLayout;
    header->setSpacing(2);
    m_itemsHeading = new ui::Eyebrow({});
    header->addWidget(m_itemsHeading);
    auto* note = new ui::ThemedLabel(
        QStringLiteral("Processes and apps that run in the background. You may not need all of them."), ui::uiFont(11),
        ui::ThemeRole::inkSoft);
    note->setWordWrap(true);
    header->addWidget(note);
    column->addLayout(header);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(12);
    m_all = new ui::PlainButton(QStringLiteral("All"), ui::uiFont(12), ui::ThemeRole::accent);
    m_all->setFixedColor(tuneTint());
    m_none = new ui::PlainButton(QStringLiteral("None"), ui::uiFont(12), ui::ThemeRole::inkSoft);
    tools->addWidget(m_all);
    tools->addWidget(m_none);
    tools->addStretch(1);
    m_search = new QLineEdit;
    // The field starts from the model's search, so a search kept from an earlier visit is still
    // shown.
    m_search->setText(m_tune.search());
    tools->addWidget(new SearchCapsule(m_search));
    column->addLayout(tools);
    connect(m_all, &QAbstractButton::clicked, this, [this] {
        // Every removable entry, also those the search hides; not those
        // already on their way to the Trash.
        QSet<QString> all;
        for (const auto& agent : m_tune.agents()) {
            // The selection is keyed by each entry's path text, the same key the rows and
            // showTicks use.
            if (agent.removable && !m_tune.removing().contains(agent.pathText())) all.insert(agent.pathText());
        }
        // The model answers with selectedChanged, which runs showTicks.
        m_tune.setSelected(all);
    });
    connect(m_none, &QAbstractButton::clicked, this, [this] { m_tune.setSelected({}); });
    // Each keystroke becomes the model's search; its searchChanged then rebuilds the rows through
    // showAgents.
    connect(m_search, &QLineEdit::textChanged, &m_tune, &model::TuneModel::setSearch);

    m_nothing = new ui::ThemedLabel(QStringLiteral("Nothing here."), ui::uiFont(12), ui::ThemeRole::inkSoft);
    // Shown by showAgents only when the filter leaves no rows.
    column->addWidget(m_nothing);
    m_list = new QVBoxLayout;
    m_list->setSpacing(0);
    column->addLayout(m_list);
    // Outside the remove row, which hides once the failed removal has
    // cleared the ticks.
    m_removalMessage = new ui::ThemedLabel({}, ui::uiFont(11), ui::ThemeRole::alert);
    m_removalMessage->setWordWrap(true);
    m_removalMessage->hide();
    column->addWidget(m_removalMessage);

    // Hidden or shown by showTicks according to how many removable entries are ticked.
    m_removeRow = new QWidget;
    auto* remove = new QVBoxLayout(m_removeRow);
    remove->setContentsMargins(0, 0, 0, 0);
    remove->setSpacing(12);
    remove->addWidget(new ui::Divider);
    auto* removeLine = new QHBoxLayout;
    removeLine->addStretch(1);
    m_remove = new ui::CapsuleButton({}, ui::uiFont(12, QFont::Medium), QSize(14, 7));
    m_remove->setLook(ui::CapsuleButton::Look::alert);
    // Removes whatever the model holds as selected, which can include ticked entries that the
    // search hides.
    connect(m_remove, &QAbstractButton::clicked, &m_tune, &model::TuneModel::removeSelected);
    removeLine->addWidget(m_remove);
    remove->addLayout(removeLine);
    column->addWidget(m_removeRow);
    return cardWith(column);
}

void TuneView::showPhase() {
    // Only idle and results are set here; the scanning face is left to the scaffold.
    m_scaffold->setPhase(m_tune.hasScanned() ? ui::ModulePhase::results : ui::ModulePhase::idle);
}

void TuneView::showMemory() {
    const services::MemoryStats& memory = m_tune.memory();
    m_pressure->setText(QStringLiteral("pressure: ") + pressureWord(memory));
    // The bar's share is the same fraction that pressureWord judges.
    m_bar->setShare(memoryFraction(memory));
    m_used->setValue(model::formatBytes(memory.used));
    m_free->setValue(model::formatBytes(memory.free));
    m_total->setValue(model::formatBytes(memory.total));
}

void TuneView::showBusy() {
    const bool busy = m_tune.maintenance().busy();
    // All three maintenance buttons are disabled while any administrator command runs, so only one
    // runs at a time from this screen.
    for (ui::CapsuleButton* button : {m_freeRAM, m_flushDNS, m_refreshMemory}) button->setEnabled(!busy);
}

void TuneView::showAgents() {
    // The count is of all agents, not the filtered ones: with 40 agents and a search that shows 3,
    // the heading reads "Background items (40)".
    m_itemsHeading->setCaption(QStringLiteral("Background items (%1)").arg(m_tune.agents().size()));
    // The old rows are deleted and built again from the filtered list; deleting a widget also
    // takes it out of m_list.
    for (TuneAgentRow* row : m_rows) delete row;
    m_rows.clear();
    const std::vector<model::TuneModel::Agent> shown = m_tune.filtered();
    for (const auto& agent : shown) {
        auto* row = new TuneAgentRow(agent, m_tune.selected().contains(agent.pathText()), m_app.home());
        const QString path = agent.pathText();
        // The path is captured by value so the slot does not depend on the agent that built the
        // row; each toggle writes the whole selection back through setSelected.
        connect(row, &TuneAgentRow::toggled, this, [this, path](bool ticked) {
            QSet<QString> selected = m_tune.selected();
            if (ticked) {
                selected.insert(path);
            } else {
                selected.remove(path);
            }
            m_tune.setSelected(selected);
        });
        m_list->addWidget(row);
        m_rows.push_back(row);
    }
    m_nothing->setVisible(shown.empty());
    // Written only when it differs, so the echo of the user's own typing does not reset the
    // field's text and cursor.
    if (m_search->text() != m_tune.search()) m_search->setText(m_tune.search());
    // Updates the remove row for the new list and marks rows whose entries are still being
    // removed.
    showTicks();
    showRemoving();
}

void TuneView::showRemoving() {
    // removalOf gives the mode of a running removal, or none, which clears the row's busy state.
    for (TuneAgentRow* row : m_rows) row->setBusy(m_tune.removalOf(row->path()));
}

void TuneView::showTicks() {
    for (TuneAgentRow* row : m_rows) {
        // Blocked so that setting the box does not emit toggled and write the selection back to
        // the model in the middle of this update.
        const QSignalBlocker quiet(row->checkBox());
        row->checkBox()->setChecked(m_tune.selected().contains(QString::fromStdString(row->path())));
    }
    const int count = m_tune.selectedRemovableCount();
    // The count comes from the model, so ticked entries hidden by the search still count: two
    // hidden and one shown give "Remove 3 selected".
    m_removeRow->setVisible(count >= 1);
    m_remove->setText(QStringLiteral("Remove %1 selected").arg(count));
    m_remove->updateGeometry();
}

ui::ThemedLabel* TuneView::resultLabel() {
    auto* label = new ui::ThemedLabel({}, ui::monoFont(10), ui::ThemeRole::inkSoft);
    // Long command output is cut to three lines.
    label->setMaxLines(3);
    label->hide();
    return label;
}

void TuneView::showResult() {
    const auto& output = m_tune.lastOutput();
    // An empty output counts as no output.
    const bool shown = output && !output->isEmpty();
    ui::ThemedLabel* beside = resultLine();
    for (ui::ThemedLabel* label : {m_result, m_memoryResult}) {
        // Only the line under the button pressed last shows the output; the other line is cleared
        // and hidden.
        label->setText(shown && label == beside ? *output : QString());
        label->setVisible(shown && label == beside);
    }
}

void TuneView::showRemovalMessage() {
    // Paths under the home folder are shown in the message as "~/…".
    const QString message = model::homeRelativeText(m_tune.removalMessage(), m_app.home());
    m_removalMessage->setText(message);
    m_removalMessage->setVisible(!message.isEmpty());
}

void TuneView::applyTints() {
    const ui::TolmTheme theme = ui::themeOf(this);
    // The button's gradient depends on the palette, so it is rebuilt from the current theme.
    m_freeRAM->setFill(theme.orbGradient(tuneTint()));
    m_freeRAM->setTextColor(Qt::white);
}

void TuneView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A palette change, such as a switch between light and dark, rebuilds the tinted fill.
    if (event->type() == QEvent::PaletteChange) applyTints();
}

}  // namespace tolm::screens
