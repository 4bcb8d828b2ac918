/*
 * Shows the Reclaim screen's normal mode. A left column holds a "Select" menu and one CategoryRow
 * per category, and a bubble chart shows the same categories on the right. A bottom bar holds the
 * safety legend, an info popover, a summary and "Review & Clean". Every choice goes to the
 * DevCleanupModel: the menu, chart taps, and the rows, which are given the model. The model's
 * selection, conflict and cleaning signals run followTicks, which redraws the rows, chart, menu
 * title, summary and button from the model. refresh rebuilds the rows only when the category list
 * changes. Rows and chart slices both follow groupByCategory's order.
 */
#include "screens/reclaim/NormalMode.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "model/DevCleanupModel.h"
#include "model/FormatBytes.h"
#include "model/ToQString.h"
#include "screens/reclaim/CategoryRow.h"
#include "screens/reclaim/ReclaimTexts.h"
#include "ui/Fonts.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/BubbleChart.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/LegendKey.h"
#include "ui/widgets/Pane.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/SafetyBadge.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {

using engine::ReclaimSafety;
using ui::ThemedLabel;
using ui::ThemeRole;

namespace {

// The grade's name is the text of its raw value, as both the legend and the popover show it.
QString safetyName(ReclaimSafety safety) { return model::toQString(engine::rawValue(safety)); }

// A dot in a grade's colour.
ui::LegendKey* dot(ReclaimSafety safety, int diameter) {
    return new ui::LegendKey(safetyColor(safety), diameter, ui::LegendKey::Shape::dot);
}

// The explanation of the grades, shown as a popover above the info button.
class SafetyPopover : public ui::Popover {
public:
    // Deletes itself when closed, so each opening builds a fresh popover. It has one entry per
    // grade, in kAllReclaimSafeties order. Each entry has a dot pushed 3 px down and held at the
    // top by a stretch, then the name in the grade's colour and its wrapped explanation.
    explicit SafetyPopover(QWidget* parent) : ui::Popover(360, parent) {
        setAttribute(Qt::WA_DeleteOnClose);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(18, 18, 18, 18);
        column->setSpacing(14);
        column->addWidget(new ThemedLabel(QStringLiteral("What's safe to remove?"), ui::uiFont(15, QFont::DemiBold)));
        for (ReclaimSafety safety : engine::kAllReclaimSafeties) {
            auto* entry = new QHBoxLayout;
            entry->setSpacing(10);
            auto* dotColumn = new QVBoxLayout;
            dotColumn->setContentsMargins(0, 3, 0, 0);
            dotColumn->addWidget(dot(safety, 10));
            dotColumn->addStretch(1);
            entry->addLayout(dotColumn);
            auto* words = new QVBoxLayout;
            words->setSpacing(2);
            auto* name = new ThemedLabel(safetyName(safety), ui::uiFont(13, QFont::Medium));
            name->setFixedColor(safetyColor(safety));
            words->addWidget(name);
            auto* explanation = new ThemedLabel(safetyExplanation(safety), ui::uiFont(12), ThemeRole::inkSoft);
            explanation->setWordWrap(true);
            words->addWidget(explanation);
            words->addStretch(1);
            entry->addLayout(words, 1);
            column->addLayout(entry);
        }
        auto* footnote = new ThemedLabel(safetyFootnote(), ui::uiFont(11), ThemeRole::inkSoft);
        footnote->setWordWrap(true);
        column->addWidget(footnote);
    }
};

}  // namespace

NormalMode::NormalMode(model::DevCleanupModel& cleanup, QWidget* parent) : QWidget(parent), m_cleanup(cleanup) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* main = new QHBoxLayout;
    main->setSpacing(0);

    // Left column: select row, divider, the checklist.
    auto* left = new ui::Pane;
    // The left column keeps a fixed 340 px; the chart card takes the rest of the width.
    left->setFixedWidth(340);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->setSpacing(0);
    auto* selectRow = new QHBoxLayout;
    selectRow->setContentsMargins(14, 10, 14, 10);
    selectRow->setSpacing(6);
    selectRow->addWidget(new ThemedLabel(QStringLiteral("Select:"), ui::uiFont(11), ThemeRole::inkSoft));
    m_select = new ui::PlainButton(QStringLiteral("None"), ui::uiFont(11, QFont::Medium), ThemeRole::ink);
    m_menu = new QMenu(this);
    // "All" selects every category that currently has items, not every known category, and the set
    // replaces the current selection.
    m_menu->addAction(QStringLiteral("All"), this, [this] {
        QSet<QString> all;
        for (const auto& group : model::DevCleanupModel::groupByCategory(m_cleanup.items()))
            all.insert(model::toQString(group.category->id));
        m_cleanup.setSelectedCategories(all);
    });
    // Replaces the selection with just the categories graded safe, so any other ticked category is
    // unticked.
    m_menu->addAction(QStringLiteral("Safe only"), this, [this] {
        QSet<QString> safe;
        for (const auto& group : model::DevCleanupModel::groupByCategory(m_cleanup.items())) {
            if (group.category->safety == ReclaimSafety::safe) safe.insert(model::toQString(group.category->id));
        }
        m_cleanup.setSelectedCategories(safe);
    });
    m_menu->addAction(QStringLiteral("None"), this, [this] { m_cleanup.setSelectedCategories({}); });
    m_select->setMenu(m_menu);
    selectRow->addWidget(m_select);
    selectRow->addStretch(1);
    leftColumn->addLayout(selectRow);
    leftColumn->addWidget(new ui::Divider);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* rows = new QWidget;
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // The stretch stays last: rebuildRows inserts rows before it, so they stack from the top and
    // the spare height gathers below.
    m_rowsLayout->addStretch(1);
    scroll->setWidget(rows);
    // setWidget turns the fill on (in the window colour): the rows lie on the
    // column's surface, which their badges and soft text are measured against.
    rows->setAutoFillBackground(false);
    leftColumn->addWidget(scroll, 1);
    main->addWidget(left);
    main->addWidget(new ui::Divider(Qt::Vertical));

    // The bubble map.
    auto* mapHolder = new QVBoxLayout;
    mapHolder->setContentsMargins(12, 12, 12, 12);
    auto* card = new ui::Card(8);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_chart = new ui::BubbleChart;
    m_chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    card->setContent(m_chart);
    // The tap only toggles the category in the model; the chart is not changed here, and its
    // slices are redrawn by followTicks.
    connect(m_chart, &ui::BubbleChart::sliceTapped, this,
            [this](const ui::BubbleSlice& slice) { m_cleanup.toggleCategory(slice.id); });
    mapHolder->addWidget(card);
    main->addLayout(mapHolder, 1);
    column->addLayout(main, 1);
    column->addWidget(new ui::Divider);
    column->addWidget(buildBottomBar());

    // The ticks, the held-back state and the Review button depend on the selection, on the running
    // programs holding items, and on whether a clean-up runs, so a change in any of them redraws
    // all of these.
    connect(&m_cleanup, &model::DevCleanupModel::selectedCategoriesChanged, this, &NormalMode::followTicks);
    connect(&m_cleanup, &model::DevCleanupModel::runningConflictsChanged, this, &NormalMode::followTicks);
    connect(&m_cleanup.cleanupRun(), &model::CleanupRun::isCleaningChanged, this, &NormalMode::followTicks);
    // Builds the first rows and fills the chart and the bar.
    refresh();
}

QWidget* NormalMode::buildBottomBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(12);
    for (ReclaimSafety safety : engine::kAllReclaimSafeties) {
        auto* chip = new QHBoxLayout;
        chip->setSpacing(5);
        chip->addWidget(dot(safety, 8));
        chip->addWidget(new ThemedLabel(safetyName(safety), ui::uiFont(11), ThemeRole::inkSoft));
        legend->addLayout(chip);
    }
    m_info = new ui::SymbolButton("info.circle", 12);
    m_info->setToolTip(QStringLiteral("What's safe to remove?"));
    connect(m_info, &QAbstractButton::clicked, this, &NormalMode::toggleSafetyInfo);
    legend->addWidget(m_info);
    row->addLayout(legend);
    row->addStretch(1);
    m_summary = new ThemedLabel({}, ui::uiFont(12), ThemeRole::inkSoft);
    row->addWidget(m_summary);
    m_review = new ui::CapsuleButton(QStringLiteral("Review & Clean"), ui::uiFont(13, QFont::Medium), QSize(18, 10));
    // The gradient is taken from the current theme and does not follow later changes, so
    // changeEvent refills it.
    m_review->setFill(ui::themeOf(this).orbGradient(safetyColor(ReclaimSafety::safe)));
    m_review->setTextColor(Qt::white);
    connect(m_review, &QAbstractButton::clicked, this, [this] { m_cleanup.reviewCategories(); });
    row->addWidget(m_review);
    return bar;
}

QWidget* NormalMode::infoButton() const { return m_info; }

void NormalMode::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A palette change can arrive before buildBottomBar runs, while m_review is still null.
    if (event->type() == QEvent::PaletteChange && m_review)
        m_review->setFill(ui::themeOf(this).orbGradient(safetyColor(ReclaimSafety::safe)));
}

void NormalMode::toggleSafetyInfo() {
    // While a popover is recorded, the info button closes it instead of opening a second one.
    if (m_popover) {
        m_popover->close();
        return;
    }
    auto* popover = new SafetyPopover(this);
    m_popover = popover;
    // Above the button, its arrow edge on the button's top.
    popover->openAbove(m_info, 40, 6);
}

void NormalMode::refresh() {
    QStringList ids;
    for (const auto& group : model::DevCleanupModel::groupByCategory(m_cleanup.items()))
        ids.append(model::toQString(group.category->id));
    // Rows are rebuilt only when the category ids or their order differ; new sizes alone keep the
    // rows, and followTicks updates them. For example, ids [a, b] staying [a, b] keeps the rows,
    // while [a, b] becoming [b, a] rebuilds them.
    if (ids != m_rowIDs) rebuildRows();
    followTicks();
}

void NormalMode::rebuildRows() {
    // Deleting a row also removes it from the layout; the trailing stretch remains.
    for (CategoryRow* row : m_rows) delete row;
    m_rows.clear();
    m_rowIDs.clear();
    int at = 0;
    for (const auto& group : model::DevCleanupModel::groupByCategory(m_cleanup.items())) {
        auto* row = new CategoryRow(group, m_cleanup);
        // Inserting at position at keeps the rows in group order, ahead of the trailing stretch.
        m_rowsLayout->insertWidget(at++, row);
        m_rows.push_back(row);
        m_rowIDs.append(row->id());
    }
}

void NormalMode::followTicks() {
    const QSet<QString> chosen = m_cleanup.categoriesToClean();
    const auto& conflicts = m_cleanup.runningConflicts();
    const auto groups = model::DevCleanupModel::groupByCategory(m_cleanup.items());
    const ReclaimItems items = model::distinctByID(m_cleanup.items());
    // A category whose every item a running program holds can't be cleaned
    // now: it shows as held back, its tick off, whatever the user chose; the
    // review takes the same ticks (categoriesToClean).
    QSet<QString> ticked;
    QList<ui::BubbleSlice> slices;
    // Rows and groups come from the same grouping; the double bound keeps the index in range for
    // both lists even if they differ in length.
    for (size_t i = 0; i < groups.size() && i < m_rows.size(); ++i) {
        const model::DevCleanupModel::Group& group = groups[i];
        const QString id = model::toQString(group.category->id);
        const int count = static_cast<int>(group.items.size());
        // A row reads as held back only when every item in its category is held. For example, 3
        // items with 1 held gives held.count 1 ≠ 3, so the row stays normal and its other 2 items
        // still count as going.
        const HeldBack held = heldBackIn(items, group.category->id, conflicts);
        const bool on = chosen.contains(id);
        if (on) ticked.insert(id);
        m_rows[i]->refresh(group, on, held.count > 0 && held.count == count, held.programs);
        ui::BubbleSlice slice;
        slice.id = id;
        slice.label = model::toQString(group.category->displayName);
        slice.bytes = group.bytes;
        slice.color = safetyColor(group.category->safety);
        slice.selected = on;
        slices.append(slice);
    }
    m_chart->setSlices(slices);
    // The menu's title follows the ticked set, whatever the Select menu last chose.
    m_select->setText(selectMenuTitle(ticked));
    // going is what a review would remove: the items in ticked categories, minus any that a
    // running program holds, matched by item id.
    ReclaimItems going = model::itemsInCategories(items, ticked);
    std::erase_if(going, [&](const engine::Reclaimable& item) { return conflicts.count(item.id) != 0; });
    m_summary->setText(categorySummaryText(ticked, going));
    // Enabled only when something would go and no clean-up is running; isCleaningChanged runs this
    // again, so the button comes back on once a clean-up ends.
    m_review->setEnabled(!going.empty() && !m_cleanup.cleanupRun().isCleaning());
}

}  // namespace tolm::screens
