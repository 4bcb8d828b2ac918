/*
 * Builds the developer mode: an age filter bar, the grouped list (or an empty state when the
 * filter leaves nothing), and a selection bar with rolling figures and the clean button. The
 * widgets only write to the clean-up model (setAgeDays, setGroup, toggle, setShowDryRun) and
 * redraw from its signals. An age change runs followAge, which updates the bar, swaps list and
 * empty state and rebuilds the groups before followTicks. Changes to ticks, locks or cleaning run
 * followTicks alone, which refreshes the check marks, figures and button. The delegate's callbacks
 * map rows to groups and items through DevListModel.
 */
#include "screens/reclaim/DeveloperMode.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QSlider>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "model/DevCleanupModel.h"
#include "model/FormatBytes.h"
#include "model/ToQString.h"
#include "screens/reclaim/DevListModel.h"
#include "screens/reclaim/DevRowDelegate.h"
#include "screens/reclaim/ReclaimTexts.h"
#include "ui/Fonts.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/NumericLabel.h"
#include "ui/widgets/Pane.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {

using ui::ThemedLabel;
using ui::ThemeRole;

namespace {

// The group list, padded inside its scroll area.
class PaddedList : public QListView {
public:
    // There are 20 pixels of padding on every side.
    PaddedList() { setViewportMargins(20, 20, 20, 20); }
};

// The selection bar's two figures, one line above the other `spacing`
// apart. Each label reaches beyond its line by the room its roll needs, so
// digits rolling out and in are drawn whole; the rooms overlap the other
// line and the bar's padding, which is `room()` less on top and bottom, so
// the lines stand where a plain column would put them.
class FigureColumn : public QWidget {
public:
    FigureColumn(ui::NumericLabel* top, ui::NumericLabel* bottom, int spacing)
        : m_top(top), m_bottom(bottom), m_spacing(spacing) {
        for (ui::NumericLabel* label : {top, bottom}) {
            label->setParent(this);
            // Both labels are reparented into the column and given the full room their roll needs.
            label->setRollRoom(label->fullRollRoom());
        }
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    int room() const { return std::max(m_top->rollRoom(), m_bottom->rollRoom()); }
    QSize sizeHint() const override {
        const int width = std::max(m_top->sizeHint().width(), m_bottom->sizeHint().width());
        // Line heights of 28 and 14, a spacing of 2 and a room of 6 give 28 + 2 + 14 + 12 = 56.
        return {width, m_top->lineHeight() + m_spacing + m_bottom->lineHeight() + 2 * room()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override {
        // A label's text changed its size: place both again.
        if (event->type() == QEvent::LayoutRequest) {
            place();
            // updateGeometry makes the bar's layout ask for the new sizeHint.
            updateGeometry();
        }
        return QWidget::event(event);
    }
    void resizeEvent(QResizeEvent*) override { place(); }

private:
    void place() {
        const int topLine = room();
        const int bottomLine = topLine + m_top->lineHeight() + m_spacing;
        // Each label starts rollRoom above its line. With a room of 6 and a top line height of 28,
        // the top label's y is 6 - 6 = 0, and the bottom line sits at 6 + 28 + 2 = 36.
        m_top->setGeometry(0, topLine - m_top->rollRoom(), width(), m_top->sizeHint().height());
        m_bottom->setGeometry(0, bottomLine - m_bottom->rollRoom(), width(), m_bottom->sizeHint().height());
    }

    ui::NumericLabel* m_top;
    ui::NumericLabel* m_bottom;
    int m_spacing;
};

}  // namespace

DeveloperMode::DeveloperMode(model::DevCleanupModel& cleanup, std::string home, QWidget* parent)
    : QWidget(parent), m_cleanup(cleanup) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Age filter bar.
    auto* ageBar = new QHBoxLayout;
    ageBar->setContentsMargins(20, 14, 20, 14);
    ageBar->setSpacing(16);
    ageBar->addWidget(new ThemedLabel(QStringLiteral("only inactive >"), ui::monoFont(13)));
    m_slider = new QSlider(Qt::Horizontal);
    // The slider runs from 0 to 180 days, 1 per arrow step and 7 per page.
    m_slider->setRange(0, 180);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(7);
    m_slider->setFixedWidth(240);
    m_slider->setValue(cleanup.ageDays());
    QPalette sliderPalette = m_slider->palette();
    sliderPalette.setColor(QPalette::Highlight, ui::paletteAmber());
    m_slider->setPalette(sliderPalette);
    // The slider only writes the model; the label, list and slider position follow back through
    // ageDaysChanged.
    connect(m_slider, &QSlider::valueChanged, this, [this](int days) { m_cleanup.setAgeDays(days); });
    ageBar->addWidget(m_slider);
    m_ageValue = new ThemedLabel({}, ui::monoFont(13, QFont::Medium));
    m_ageValue->setFixedColor(ui::paletteAmber());
    m_ageValue->setFixedWidth(72);
    ageBar->addWidget(m_ageValue);
    ageBar->addStretch(1);
    m_shown = new ThemedLabel({}, ui::monoFont(11), ThemeRole::inkSoft);
    ageBar->addWidget(m_shown);
    column->addLayout(ageBar);
    column->addWidget(new ui::Divider);

    // The groups.
    m_rows = new DevListModel(
        cleanup, [this]() -> const model::ReclaimItems& { return m_cleanup.items(); }, std::move(home), this);
    m_list = new PaddedList;
    m_list->setModel(m_rows);
    m_delegate = new DevRowDelegate(m_list);
    m_delegate->onTickGroup = [this](const QModelIndex& index, bool on) {
        // Ticking a header sets the whole group on or off in the model.
        m_cleanup.setGroup(m_rows->group(index), on);
    };
    m_delegate->onOpenGroup = [this](const QModelIndex& index) {
        const auto id = m_rows->group(index).category->id;
        const QString key = model::toQString(id);
        // Openness lives in the list model, keyed by category id.
        m_rows->toggleExpanded(key);
    };
    m_delegate->onTickItem = [this](const QModelIndex& index) {
        // A header gives no item, so nothing is toggled.
        if (const engine::Reclaimable* item = m_rows->item(index)) m_cleanup.toggle(*item);
    };
    m_delegate->lockName = [this](const QModelIndex& index) {
        const engine::Reclaimable* item = m_rows->item(index);
        if (!item) return QString();
        const auto& conflicts = m_cleanup.runningConflicts();
        const auto it = conflicts.find(item->id);
        // The conflicts map item ids to the running program's name; an item with no conflict gets
        // an empty name.
        return it == conflicts.end() ? QString() : QString::fromStdString(it->second);
    };
    // Ages are measured against the model's clock.
    m_delegate->now = [this] { return m_cleanup.now(); };
    m_list->setItemDelegate(m_delegate);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_list->setMouseTracking(true);
    // When the age filter hides every item, say so rather than show nothing.
    m_noneOldEnough = new ui::EmptyState(QStringLiteral("Nothing this old"), "clock.arrow.circlepath", {});
    m_listStack = new QStackedLayout;
    m_listStack->addWidget(m_list);
    m_listStack->addWidget(m_noneOldEnough);
    column->addLayout(m_listStack, 1);

    // Selection bar.
    auto* bar = new ui::Pane;
    auto* barRow = new QHBoxLayout(bar);
    m_bytes = new ui::NumericLabel({}, ui::monoFont(22, QFont::Medium));
    m_bytes->setFixedColor(ui::paletteAmber());
    m_count = new ui::NumericLabel({}, ui::monoFont(11), ThemeRole::inkSoft);
    auto* figures = new FigureColumn(m_bytes, m_count, 2);
    // The figure column's roll room is taken off the bar's 20-pixel padding on the top and bottom.
    barRow->setContentsMargins(20, 20 - figures->room(), 20, 20 - figures->room());
    barRow->addWidget(figures);
    barRow->addStretch(1);
    m_clean = new ui::CapsuleButton(QStringLiteral("Clean selected"), ui::monoFont(14, QFont::Medium), QSize(20, 11));
    m_clean->setFill(ui::paletteAmber());
    m_clean->setTextColor(ui::amberButtonInk());
    QColor sand = ui::paletteSand();
    sand.setAlphaF(0.3f);
    m_clean->setDisabledFill(sand);
    // The bar moves on one spring whenever the selected amount changes: the
    // figures roll, the button springs between its looks.
    m_clean->setSpringsBetweenStates(true);
    // The review sheet is driven by the model's showDryRun flag, not opened by this widget.
    connect(m_clean, &QAbstractButton::clicked, this, [this] { m_cleanup.setShowDryRun(true); });
    barRow->addWidget(m_clean);
    column->addWidget(new ui::Divider);
    column->addWidget(bar);

    connect(&cleanup, &model::DevCleanupModel::ageDaysChanged, this, &DeveloperMode::followAge);
    connect(&cleanup, &model::DevCleanupModel::selectedChanged, this, &DeveloperMode::followTicks);
    connect(&cleanup, &model::DevCleanupModel::runningConflictsChanged, this, &DeveloperMode::followTicks);
    // A clean-up starting or ending changes whether the button is enabled.
    connect(&cleanup.cleanupRun(), &model::CleanupRun::isCleaningChanged, this, &DeveloperMode::followTicks);
    // The first run fills the label, list and bar from the model.
    followAge();
}

bool DeveloperMode::showsNoneOldEnough() const { return m_listStack->currentWidget() == m_noneOldEnough; }

// A refresh runs the full age path, which also rebuilds the groups.
void DeveloperMode::refresh() { followAge(); }

void DeveloperMode::followAge() {
    const model::DevCleanupModel& cleanup = m_cleanup;
    const int days = cleanup.ageDays();
    if (m_slider->value() != days) {
        // The blocker keeps the slider's valueChanged from writing the same age back to the model.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(std::clamp(days, 0, 180));
    }
    m_ageValue->setText(ageValueText(days));
    const model::ReclaimItems& items = m_cleanup.items();
    const auto shown = static_cast<qsizetype>(cleanup.ageFiltered(items).size());
    // The note compares the items that pass the filter with all the survey's distinct items.
    m_shown->setText(shownText(shown, static_cast<qsizetype>(model::distinctByID(items).size())));
    m_noneOldEnough->setDescription(noneOldEnoughText(days));
    m_listStack->setCurrentWidget(shown == 0 ? static_cast<QWidget*>(m_noneOldEnough) : m_list);
    // The groups are rebuilt before followTicks, so the counts it reads belong to the new groups.
    m_rows->rebuild();
    followTicks();
}

void DeveloperMode::followTicks() {
    const model::DevCleanupModel& cleanup = m_cleanup;
    m_rows->refreshTicks();
    // The figures come from the selected items among the current survey items.
    const model::ReclaimItems chosen = cleanup.selectedItems(m_cleanup.items());
    // The figures count up or down to their new values, as the numbers of a
    // meter do; at once under reduce motion.
    m_bytes->setText(model::formatBytes(totalSize(chosen)), true);
    m_count->setText(selectedCountText(static_cast<qsizetype>(chosen.size())), true);
    // The button is enabled only when something is chosen and no clean-up is running.
    m_clean->setEnabled(!chosen.empty() && !cleanup.cleanupRun().isCleaning());
}

}  // namespace tolm::screens
