/*
 * Builds the Apps screen's content and keeps it in step with the AppsModel. A stacked layout holds
 * two faces: the header-and-list page at index 0 and the empty state at index 1. A message line
 * sits below both. The model's apps, sort and message signals all lead to refresh(), which
 * rebuilds every part from the model. An uninstalling change leads only to showBusy(), which
 * re-marks busy rows without replacing them. The sort picker writes the model's sort, which comes
 * back through sortChanged. A row's uninstall request is turned into that row's AppEntry and
 * re-emitted to the owner.
 */
#include "screens/manage/AppsContent.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "model/HomePath.h"
#include "screens/manage/AppsList.h"
#include "screens/manage/AppsText.h"
#include "ui/Fonts.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/ModuleHeader.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {

AppsContent::AppsContent(model::AppsModel& apps, QWidget* parent) : QWidget(parent), m_apps(apps) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* faces = new QWidget(this);
    // The stack's index order is fixed by the addWidget calls below: the page first (0), the empty
    // state second (1). refresh() relies on that order.
    m_stack = new QStackedLayout(faces);
    outer->addWidget(faces, 1);
    // The message line of the last uninstall, under the list or the empty
    // state, so it stays in sight when the last row went.
    m_message = new ui::ThemedLabel(QString(), ui::uiFont(11), ui::ThemeRole::alert, this);
    // Middle elision keeps both the start and the end of a long message visible.
    m_message->setElideMode(Qt::ElideMiddle);
    m_message->setContentsMargins(20, 6, 20, 12);
    m_message->hide();
    outer->addWidget(m_message);

    m_empty = new ui::EmptyState(QStringLiteral("No apps found"), "square.grid.2x2", {}, faces);

    auto* page = new QWidget(faces);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget(page);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(20, 20, 20, 20);
    topColumn->setSpacing(10);
    QStringList labels;
    // The labels run footprint then bundle, so index 0 is footprint and index 1 is bundle. The
    // picker handler and refresh() both use this mapping.
    for (auto sort : {model::AppsModel::Sort::footprint, model::AppsModel::Sort::bundle}) labels << rawValue(sort);
    m_sort = new ui::SegmentedControl(labels);
    m_header = new ui::ModuleHeader(model::Screen::apps, QStringLiteral("Apps"), QString(), m_sort, top);
    topColumn->addWidget(m_header);
    column->addWidget(top);
    column->addWidget(new ui::Divider(Qt::Horizontal, 0, page));
    m_list = new AppsList(page);
    column->addWidget(m_list, 1);

    m_stack->addWidget(page);
    m_stack->addWidget(m_empty);

    connect(m_sort, &ui::SegmentedControl::currentChanged, this, [this](int index) {
        // Index 1 picks bundle; any other index picks footprint.
        m_apps.setSort(index == 1 ? model::AppsModel::Sort::bundle : model::AppsModel::Sort::footprint);
    });
    // The row is checked against the list's own row count before indexing. The entry is taken from
    // the list's copy, in the order the rows are shown.
    connect(m_list, &AppsList::uninstallRequested, this, [this](int row) {
        // An application being uninstalled is turned away by the owner.
        if (row >= 0 && row < m_list->rowCount()) emit uninstallRequested(m_list->apps()[static_cast<size_t>(row)]);
    });
    // Apps, sort and message changes each rebuild the whole face through refresh().
    connect(&m_apps, &model::AppsModel::appsChanged, this, &AppsContent::refresh);
    connect(&m_apps, &model::AppsModel::sortChanged, this, &AppsContent::refresh);
    connect(&m_apps, &model::AppsModel::messageChanged, this, &AppsContent::refresh);
    // An uninstall starting or ending only changes which rows are busy, so the rows are not
    // replaced.
    connect(&m_apps, &model::AppsModel::uninstallingChanged, this, [this] { showBusy(); });
    // Runs once at construction, so the first show already matches the model.
    refresh();
}

void AppsContent::refresh() {
    // With zero apps, index 1 (the empty state) is shown; otherwise index 0.
    m_stack->setCurrentIndex(m_apps.apps().empty() ? 1 : 0);
    m_subtitle = appsHeaderSubtitle(m_apps.apps().size());
    m_header->setSubtitle(m_subtitle);
    m_sort->setCurrent(m_apps.sort() == model::AppsModel::Sort::bundle ? 1 : 0);
    const std::string home = m_apps.places().home;
    // Paths inside the message are written relative to home.
    m_message->setText(model::homeRelativeText(m_apps.message(), home));
    // An empty message hides the line, so it takes no space.
    m_message->setVisible(!m_apps.message().isEmpty());
    m_list->setHomeFolder(home);
    m_list->setApps(m_apps.sortedApps());
    // Busy marks are applied again after the rows have been replaced.
    showBusy();
}

void AppsContent::showBusy() {
    ui::CardList::BusyKeys busy;
    for (const std::string& path : m_apps.uninstalling())
        busy.emplace(path, m_apps.removalOf(path).value_or(model::RemovalMode::trash));
    m_list->setBusyPaths(std::move(busy));
}

bool AppsContent::showsEmptyState() const { return m_stack->currentWidget() == m_empty; }

QString AppsContent::message() const { return m_message->text(); }

bool AppsContent::messageVisible() const { return m_message->isVisible(); }

}  // namespace tolm::screens
