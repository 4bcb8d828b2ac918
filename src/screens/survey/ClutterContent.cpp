/*
 * A widget for the Clutter results: a stacked layout holds the header-and-list page at index 0 and
 * the empty state at index 1. setSurvey, setTypeFilter and setSortByAge update the view state and
 * then call rebuildChips and refreshList. Those derive the chips and the shown rows from
 * clutterChips and visibleFiles and hand the rows to the LargeFileList. Chip clicks and the order
 * picker feed back into setTypeFilter and setSortByAge. A row's context menu emits revealRequested
 * or trashRequested for the owner, and it reads the list's busy marks through isBusy.
 */
#include "screens/survey/ClutterContent.h"

#include <QFontMetrics>
#include <QMenu>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "screens/survey/ClutterList.h"
#include "screens/survey/FileTypeDisplay.h"
#include "screens/survey/LargeFileList.h"
#include "ui/Fonts.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/FilterChip.h"
#include "ui/widgets/FlowRow.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {

QString clutterSubtitle(bool byAge) {
    return byAge ? QStringLiteral("the heaviest files in your survey, oldest first")
                 : QStringLiteral("the heaviest files in your survey");
}

ClutterContent::ClutterContent(QWidget* parent) : QWidget(parent) {
    // The order of the stacked pages matters: the page is added first (index 0) and the empty
    // state second (index 1), and setSurvey selects by those indexes.
    m_stack = new QStackedLayout(this);

    m_empty = new ui::EmptyState(QStringLiteral("Nothing heavy"), "tray",
                                 QStringLiteral("No large files turned up in this survey."), this);

    auto* page = new QWidget(this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(page);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(20, 20, 20, 20);
    headerLayout->setSpacing(14);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(
        new ui::ThemedLabel(QStringLiteral("Clutter"), ui::uiFont(26, QFont::DemiBold), ui::ThemeRole::ink, header));
    m_subtitle = new ui::ThemedLabel(clutterSubtitle(false), ui::uiFont(11), ui::ThemeRole::inkSoft, header);
    titles->addWidget(m_subtitle);
    titleRow->addLayout(titles);
    titleRow->addStretch(1);
    // Index 0 is Largest and index 1 is Oldest; the currentChanged connection below treats index 1
    // as sorting by age.
    m_order = new ui::SegmentedControl({QStringLiteral("Largest"), QStringLiteral("Oldest")}, header);
    // Sit the picker's labels on the title's baseline.
    auto* pickerColumn = new QVBoxLayout;
    pickerColumn->setSpacing(0);
    const QFontMetrics titleMetrics(ui::uiFont(26, QFont::DemiBold));
    // The gap is the title's ascent minus the picker's baseline, clamped at zero: an ascent of 28
    // and a baseline of 12 push the picker down 16 pixels, and a picker whose baseline already
    // lies lower gets no gap.
    pickerColumn->addSpacing(std::max(0, titleMetrics.ascent() - m_order->baseline()));
    pickerColumn->addWidget(m_order);
    pickerColumn->addStretch(1);
    titleRow->addLayout(pickerColumn);
    headerLayout->addLayout(titleRow);

    m_chipHost = new QWidget(header);
    m_chipRow = new ui::FlowRow(8, m_chipHost);
    headerLayout->addWidget(m_chipHost);

    // Hidden until setNotice gives it non-empty text.
    m_notice = new ui::ThemedLabel(QString(), ui::uiFont(11), ui::ThemeRole::alert, header);
    m_notice->setElideMode(Qt::ElideMiddle);
    m_notice->hide();
    headerLayout->addWidget(m_notice);

    column->addWidget(header);
    column->addWidget(new ui::Divider(Qt::Horizontal, 0, page));
    m_list = new LargeFileList(page);
    column->addWidget(m_list, 1);

    m_stack->addWidget(page);
    m_stack->addWidget(m_empty);

    // A click on the picker reaches setSortByAge, which sets the picker to the index it already
    // shows and then acts only if the order changed.
    connect(m_order, &ui::SegmentedControl::currentChanged, this, [this](int index) { setSortByAge(index == 1); });
    connect(m_list, &LargeFileList::menuRequested, this,
            [this](int row, QPoint globalPos) { openRowMenu(row, globalPos); });

    // Starting from an empty survey shows the empty state and builds a lone "All" chip worth 0
    // bytes.
    setSurvey({}, {});
}

void ClutterContent::setSurvey(std::vector<engine::LargeFile> topFiles, TypeBreakdown breakdown) {
    m_topFiles = std::move(topFiles);
    m_breakdown = std::move(breakdown);
    // The empty state follows the whole list: a filter that matches nothing
    // keeps the header and shows an empty list.
    m_stack->setCurrentIndex(m_topFiles.empty() ? 1 : 0);
    rebuildChips();
    refreshList();
}

void ClutterContent::setTypeFilter(std::optional<engine::FileType> type) {
    // The same filter again does nothing, so clicking the selected chip again rebuilds nothing.
    if (m_typeFilter == type) return;
    m_typeFilter = type;
    rebuildChips();
    refreshList();
}

void ClutterContent::setSortByAge(bool byAge) {
    // The picker is set before the early return, so a call from code keeps the picker in step even
    // when the order is unchanged.
    m_order->setCurrent(byAge ? 1 : 0);
    if (m_sortByAge == byAge) return;
    m_sortByAge = byAge;
    m_subtitle->setText(clutterSubtitle(byAge));
    // A notice speaks of the list as it was; the reordered list is another view.
    setNotice({});
    refreshList();
}

void ClutterContent::setNotice(const QString& text) {
    m_notice->setText(text);
    // An empty text hides the line, so clearing the notice also frees its space.
    m_notice->setVisible(!text.isEmpty());
}

void ClutterContent::setBusy(ui::CardList::BusyKeys paths) { m_list->setBusy(std::move(paths)); }

const ui::CardList::BusyKeys& ClutterContent::busyPaths() const { return m_list->busyKeys(); }

QString ClutterContent::subtitle() const { return m_subtitle->text(); }

QString ClutterContent::notice() const { return m_notice->text(); }

bool ClutterContent::noticeVisible() const { return m_notice->isVisible(); }

QList<ui::FilterChip*> ClutterContent::chips() const {
    QList<ui::FilterChip*> out;
    for (int i = 0; i < m_chipRow->count(); ++i) {
        if (auto* chip = qobject_cast<ui::FilterChip*>(m_chipRow->itemAt(i)->widget())) out.append(chip);
    }
    return out;
}

bool ClutterContent::showsEmptyState() const { return m_stack->currentWidget() == m_empty; }

void ClutterContent::rebuildChips() {
    // The chip list always starts with "All", followed by the type chips in breakdown order.
    const std::vector<ClutterChip> wanted = clutterChips(m_topFiles, m_breakdown, m_typeFilter);
    std::vector<std::pair<std::optional<engine::FileType>, qint64>> keys;
    keys.reserve(wanted.size());
    for (const ClutterChip& chip : wanted) keys.emplace_back(chip.type, chip.amount);
    // Chip widgets are rebuilt only when their types or amounts change; a filter change alone
    // keeps the existing chips and only updates their selection below.
    if (keys != m_chipKeys) {
        m_chipKeys = std::move(keys);
        // takeAt(0) is called until it returns null, which empties the row; both the chip widget
        // and its layout item are deleted.
        while (QLayoutItem* item = m_chipRow->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const ClutterChip& chip : wanted) {
            auto* button = new ui::FilterChip(chip.type ? std::string(fileTypeSymbol(*chip.type)) : std::string(),
                                              chip.label, chip.amount, m_chipHost);
            // Each chip's lambda holds a copy of its own type, so a click selects that type, and
            // "All" (no type) clears the filter.
            const std::optional<engine::FileType> type = chip.type;
            connect(button, &ui::FilterChip::clicked, this, [this, type] { setTypeFilter(type); });
            m_chipRow->addWidget(button);
        }
        // New chips join the end of the window's Tab order; Tab runs top to
        // bottom: the order picker, the chips, the rows.
        QWidget* previous = m_order;
        for (ui::FilterChip* chip : chips()) {
            QWidget::setTabOrder(previous, chip);
            previous = chip;
        }
        QWidget::setTabOrder(previous, m_list);
    }
    // Selection is applied on every call, rebuilt or not; the bound on both sizes keeps the index
    // in range for both lists.
    const QList<ui::FilterChip*> buttons = chips();
    for (size_t i = 0; i < wanted.size() && i < static_cast<size_t>(buttons.size()); ++i) {
        buttons[static_cast<qsizetype>(i)]->setSelected(wanted[i].selected);
    }
}

void ClutterContent::refreshList() {
    m_list->setFiles(
        visibleFiles(m_topFiles, m_typeFilter, m_sortByAge ? ClutterOrder::oldest : ClutterOrder::largest));
}

QMenu* ClutterContent::openRowMenu(int row, QPoint globalPos) {
    // A row outside the list gives no menu and a null result.
    if (row < 0 || row >= m_list->rowCount()) return nullptr;
    // The file is copied so that the actions' lambdas still hold it after the list is replaced, as
    // it is when a trashed file leaves.
    const engine::LargeFile file = m_list->files()[static_cast<size_t>(row)];
    auto* menu = new QMenu(this);
    // The menu deletes itself once closed, so callers must not use the returned pointer after
    // that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(QStringLiteral("Show in Folder")), &QAction::triggered, this,
            [this, file] { emit revealRequested(file); });
    // With no predicate set, every file is offered "Move to Trash".
    if (!m_trashable || m_trashable(file.path)) {
        QAction* trash = menu->addAction(QStringLiteral("Move to Trash"));
        // Once is enough: a file on its way there waits for the outcome (and
        // the owner turns away one that got on its way while the menu was open).
        trash->setEnabled(!isBusy(file.path));
        connect(trash, &QAction::triggered, this, [this, file] { emit trashRequested(file); });
    }
    // popup returns at once; the actions run later through their signals.
    menu->popup(globalPos);
    return menu;
}

}  // namespace tolm::screens
