/*
 * The Lens screen widget builds a header, a list column, a bubble map, a message line and a
 * footer, and drives all of them from one LensState that the list model also reads. Every user act
 * (open, back, tick, bubble tap, row menu, select all or none) changes the state and then calls
 * refresh. refresh derives the list rows, bubbles, labels and button states from that state and
 * the app model. A removal passes through reviewAndRemove, then the confirmation dialog, then
 * removeSelected, which begins it in the state and hands it to the app model's background removal,
 * then finishRemoval. App model signals about the tree, insights, volume and removals make the
 * view relink or refresh.
 */
#include "screens/survey/MapView.h"

#include <QAbstractButton>
#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include "engine/common/PathText.h"
#include "model/AppModel.h"
#include "model/CountText.h"
#include "model/FormatBytes.h"
#include "model/HomePath.h"
#include "screens/survey/ExplanationSheet.h"
#include "screens/survey/FolderIcon.h"
#include "screens/survey/LensListModel.h"
#include "screens/survey/LensRowDelegate.h"
#include "ui/Fonts.h"
#include "ui/RowMenu.h"
#include "ui/SurveyScaffold.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/BubbleChart.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/ConfirmDestructive.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/ModuleScaffold.h"
#include "ui/widgets/Pane.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/ShareBar.h"
#include "ui/widgets/SymbolIcon.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {

using model::AppModel;

namespace {

// Only the 16 largest listed folders get their own bubble; the rest are folded into one "Other"
// slice.
constexpr int kMaxBubbles = 16;
constexpr int kListWidth = 340;
const QColor kBubbleColor(124, 92, 255);
// The id of the folded slice; handleBubbleTap ignores taps on it, while every other slice's id is
// its folder's display path.
const QString kOtherId = QStringLiteral("__other__");
// Why a folder the review names stays: the rules' reasons for a Trash and
// for an item in one as the removal words them, and one sentence for the
// folders the rules keep (the disk, the home folder and what holds it, the
// scan roots).
const QString kTheTrash = QStringLiteral("This is the Trash.");
// These texts are compared for equality with removalRefusal's answer in reviewAndRemove; any other
// refusal text falls into the kept group.
const QString kInTrashAlready = QStringLiteral("This is in the Trash already.");
const QString kKeptFolders = QStringLiteral(
    "These stay where they are: the whole disk, the home folder and the survey's own folders are never moved.");

}  // namespace

// Construction order matters: the widgets exist before replaceChart adds a chart to m_chartFrame,
// and followApp installs the busy register before the first refresh reads it.
MapView::MapView(AppModel& app, QWidget* parent) : QWidget(parent), m_app(app) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new ui::ModuleScaffold(model::Screen::lens, this);
    m_scaffold->setTitle(QStringLiteral("Lens"));
    m_scaffold->setSubtitle(
        QStringLiteral("Explore where your space went — a list and a live bubble map, side by side."));
    m_scaffold->setScanLabel(QStringLiteral("Run survey"));
    m_scaffold->setScanningLabel(QStringLiteral("Surveying your drive…"));
    outer->addWidget(m_scaffold);

    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    // m_empty and m_main sit in the same column; refresh shows exactly one of them, depending on
    // whether there is a current folder.
    m_empty = new ui::EmptyState(QStringLiteral("Nothing to map"), "circle.hexagongrid", {}, content);
    m_main = new QWidget(content);
    contentLayout->addWidget(m_empty);
    contentLayout->addWidget(m_main);
    auto* column = new QVBoxLayout(m_main);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(buildHeader());
    column->addWidget(new ui::Divider(Qt::Horizontal, 0, m_main));
    // Body: list column | map.
    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(buildListColumn());
    body->addWidget(new ui::Divider(Qt::Vertical, 0, m_main));
    body->addWidget(buildMapFrame(), 1);
    column->addLayout(body, 1);
    column->addWidget(new ui::Divider(Qt::Horizontal, 0, m_main));
    column->addWidget(buildMessage());
    column->addLayout(buildFooter());

    m_scaffold->setContent(content);
    // The chart exists before the first refresh, so that refresh can hand it slices.
    replaceChart();
    followApp();
    refresh(true);
}

MapView::~MapView() = default;

QLayout* MapView::buildHeader() {
    auto* header = new QHBoxLayout;
    header->setContentsMargins(18, 12, 18, 12);
    header->setSpacing(12);
    m_startOver = new ui::PlainButton(QStringLiteral("Start Over"), ui::uiFont(13), ui::ThemeRole::accent,
                                      "arrow.counterclockwise", m_main);
    connect(m_startOver, &QAbstractButton::clicked, this, &MapView::startOver);
    header->addWidget(m_startOver);
    header->addStretch(1);
    auto* titleGroup = new QHBoxLayout;
    titleGroup->setSpacing(6);
    m_back = new ui::PlainButton({}, ui::uiFont(14), ui::ThemeRole::inkSoft, "chevron.left", m_main);
    connect(m_back, &QAbstractButton::clicked, this, &MapView::goBack);
    titleGroup->addWidget(m_back);
    auto* drive = new ui::SymbolIcon("internaldrive.fill", 14, ui::ThemeRole::inkSoft, m_main);
    titleGroup->addWidget(drive);
    m_title = new ui::ThemedLabel({}, ui::uiFont(13, QFont::Medium), ui::ThemeRole::ink, m_main);
    titleGroup->addWidget(m_title);
    header->addLayout(titleGroup);
    header->addStretch(1);
    // Balances the "Start Over" button so the title sits in the middle.
    auto* balance = new QWidget(m_main);
    // The width is taken once from the button's size hint at build time.
    balance->setFixedWidth(m_startOver->sizeHint().width());
    header->addWidget(balance);
    return header;
}

QWidget* MapView::buildListColumn() {
    auto* listColumn = new ui::Pane(m_main);
    listColumn->setFixedWidth(kListWidth);
    listColumn->setAutoFillBackground(false);
    auto* listLayout = new QVBoxLayout(listColumn);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    listLayout->addLayout(buildFolderHeader(listColumn));
    listLayout->addLayout(buildSelectRow(listColumn));
    listLayout->addWidget(new ui::Divider(Qt::Horizontal, 0, listColumn));
    listLayout->addWidget(buildList(listColumn), 1);
    return listColumn;
}

QLayout* MapView::buildFolderHeader(QWidget* listColumn) {
    auto* folderHeader = new QHBoxLayout;
    folderHeader->setContentsMargins(14, 14, 14, 14);
    folderHeader->setSpacing(12);
    m_folderIcon = new QLabel(listColumn);
    m_folderIcon->setFixedSize(34, 34);
    folderHeader->addWidget(m_folderIcon);
    auto* folderTexts = new QVBoxLayout;
    folderTexts->setSpacing(1);
    m_folderName = new ui::ThemedLabel({}, ui::uiFont(15, QFont::DemiBold), ui::ThemeRole::ink, listColumn);
    m_folderName->setElideMode(Qt::ElideMiddle);
    m_folderLine = new ui::ThemedLabel({}, ui::uiFont(11), ui::ThemeRole::inkSoft, listColumn);
    folderTexts->addWidget(m_folderName);
    folderTexts->addWidget(m_folderLine);
    folderHeader->addLayout(folderTexts, 1);
    return folderHeader;
}

QLayout* MapView::buildSelectRow(QWidget* listColumn) {
    auto* selectRow = new QHBoxLayout;
    selectRow->setContentsMargins(14, 0, 14, 6);
    selectRow->setSpacing(6);
    selectRow->addWidget(
        new ui::ThemedLabel(QStringLiteral("Select:"), ui::uiFont(11), ui::ThemeRole::inkSoft, listColumn));
    m_selectButton =
        new ui::PlainButton(QStringLiteral("None"), ui::uiFont(11, QFont::Medium), ui::ThemeRole::ink, {}, listColumn);
    auto* menu = new QMenu(m_selectButton);
    m_selectAll = menu->addAction(QStringLiteral("All"));
    m_selectNone = menu->addAction(QStringLiteral("None"));
    connect(m_selectAll, &QAction::triggered, this, &MapView::selectAll);
    connect(m_selectNone, &QAction::triggered, this, &MapView::selectNone);
    m_selectButton->setMenu(menu);
    selectRow->addWidget(m_selectButton);
    selectRow->addStretch(1);
    return selectRow;
}

QListView* MapView::buildList(QWidget* listColumn) {
    // The model is handed m_state, so it can read tick and busy state when painting rows.
    m_model = new LensListModel(m_state, this);
    m_delegate = new LensRowDelegate(this);
    m_list = new QListView(listColumn);
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // Each delegate hook turns the row index back into its node through the model before acting.
    m_delegate->onToggle = [this](const QModelIndex& index, bool ticked) {
        toggleSelection(m_model->node(index), ticked);
    };
    m_delegate->onInfo = [this](const QModelIndex& index) { showExplanation(m_model->node(index)); };
    m_delegate->onOpen = [this](const QModelIndex& index) {
        const NodePtr node = m_model->node(index);
        // A row tap never ticks; it only opens a folder that has subfolders.
        if (lensCanOpen(node)) drillInto(node);
    };
    // A right-click on a row and the Menu key offer the row's acts in a menu,
    // so the keyboard reaches them too.
    ui::RowMenuHooks rowMenu;
    rowMenu.open = [this](const QModelIndex& row, QPoint globalPos) { openRowMenu(row.row(), globalPos); };
    ui::installRowMenu(m_list, std::move(rowMenu));
    // A file manager's keys: Return opens the current folder (the list
    // reports it as activated; so does a double click), Backspace or Alt+Up
    // goes back up.
    connect(m_list, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        const NodePtr node = m_model->node(index);
        if (lensCanOpen(node)) drillInto(node);
    });
    auto* up = new QAction(this);
    up->setShortcuts({QKeySequence(Qt::Key_Backspace), QKeySequence(Qt::ALT | Qt::Key_Up)});
    // The shortcut fires only while focus is inside this view, so Backspace typed elsewhere is not
    // taken.
    up->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(up, &QAction::triggered, this, [this] {
        // At the top the back button is disabled, which makes the shortcut a no-op there.
        if (m_back->isEnabled()) goBack();
    });
    addAction(up);
    return m_list;
}

QWidget* MapView::buildMapFrame() {
    m_chartFrame = new QWidget(m_main);
    auto* chartLayout = new QVBoxLayout(m_chartFrame);
    chartLayout->setContentsMargins(8, 8, 8, 8);
    // A folder with no subfolder left to map (only files, or all moved away)
    // says so rather than leaving an empty map.
    m_emptyMap = new ui::EmptyState(QStringLiteral("Nothing to map"), "circle.hexagongrid", {}, m_chartFrame);
    m_emptyMap->hide();
    chartLayout->addWidget(m_emptyMap);
    return m_chartFrame;
}

QWidget* MapView::buildMessage() {
    // Why the last removal left something behind (plain text, alert colour).
    m_message = new ui::ThemedLabel({}, ui::uiFont(11), ui::ThemeRole::alert, m_main);
    m_message->setElideMode(Qt::ElideMiddle);
    m_message->setContentsMargins(16, 12, 16, 0);
    m_message->hide();
    return m_message;
}

QLayout* MapView::buildFooter() {
    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->setSpacing(16);
    m_usage = new QWidget(m_main);
    auto* usageLayout = new QVBoxLayout(m_usage);
    usageLayout->setContentsMargins(0, 0, 0, 0);
    usageLayout->setSpacing(4);
    m_usageText = new ui::ThemedLabel({}, ui::uiFont(11), ui::ThemeRole::inkSoft, m_usage);
    // The used share of the volume; a sliver of use still shows as a dot.
    m_usageBar = new ui::ShareBar(m_usage);
    m_usageBar->setFixedSize(220, 6);
    // A tiny but non-zero share still draws a small fill instead of nothing.
    m_usageBar->setMinimumFill(6, false);
    usageLayout->addWidget(m_usageText);
    usageLayout->addWidget(m_usageBar);
    footer->addWidget(m_usage);
    footer->addStretch(1);
    m_selectionText = new ui::ThemedLabel({}, ui::uiFont(12), ui::ThemeRole::inkSoft, m_main);
    footer->addWidget(m_selectionText);
    m_review = new ui::CapsuleButton(QStringLiteral("Review and Remove"), ui::uiFont(13, QFont::Medium), QSize(18, 10),
                                     m_main);
    m_review->setLook(ui::CapsuleButton::Look::brand);
    connect(m_review, &QAbstractButton::clicked, this, &MapView::reviewAndRemove);
    footer->addWidget(m_review);
    return footer;
}

void MapView::followApp() {
    // Busy is what the register of removals under way holds: this view's
    // removal, an earlier visit's, another screen's or a clean-up's.
    m_state.setRemovals([this](const std::string& path) { return m_app.removalOf(path); });
    // Busy marks change without the rows changing, so only the ticks and bubbles are redrawn.
    connect(&m_app, &AppModel::removingChanged, this, [this] { refresh(false); });
    connect(&m_app, &AppModel::rootChanged, this, &MapView::treeChanged);
    // A removal prunes the tree in place and says so through the insights,
    // also one begun by an earlier Lens or another screen.
    connect(&m_app, &AppModel::insightsChanged, this, &MapView::treeChanged);
    connect(&m_app, &AppModel::volumeChanged, this, [this] { refresh(false); });
    // A failure from the last tree means nothing once a new survey runs.
    connect(&m_app, &AppModel::scanPhaseChanged, this, [this] {
        // The message is cleared only when the phase becomes scanning, not on other phase changes.
        if (m_app.scanPhase() == AppModel::ScanPhase::scanning) showMessage({});
    });
    ui::followSurvey(*m_scaffold, m_app);
}

void MapView::treeChanged() {
    // Held nodes may belong to a replaced tree or be cut out of this one.
    m_state.relink(m_app.root());
    refresh(true);
}

QString MapView::titleText() const { return m_title->text(); }
QString MapView::folderLine() const { return m_folderLine->text(); }
QString MapView::selectionText() const { return m_selectionText->text(); }
// A hidden message reads as empty even if text is still set on the label.
QString MapView::messageText() const { return m_message->isHidden() ? QString() : m_message->text(); }

void MapView::showMessage(const QString& text) {
    m_message->setText(text);
    // Empty text hides the line, so the layout does not keep a blank row.
    m_message->setVisible(!text.isEmpty());
}
bool MapView::showsEmptyState() const { return !m_empty->isHidden(); }
bool MapView::showsEmptyMap() const { return !m_emptyMap->isHidden(); }
QString MapView::emptyMapDescription() const { return m_emptyMap->description(); }

void MapView::drillInto(const NodePtr& node) {
    m_state.drillInto(node);
    refresh(true);
    keepKeyboardInList();
}

void MapView::goBack() {
    m_state.goBack();
    refresh(true);
    keepKeyboardInList();
}

void MapView::keepKeyboardInList() {
    // The keyboard carries on from the first row of the folder now shown.
    if (m_list->hasFocus() && m_model->rowCount() > 0) m_list->setCurrentIndex(m_model->index(0, 0));
}

void MapView::startOver() {
    m_state.startOver();
    refresh(true);
}

void MapView::toggleSelection(const NodePtr& node, bool ticked) {
    m_state.toggleSelection(node, ticked);
    refresh(false);
}

void MapView::selectAll() {
    m_state.selectAll(m_app.root());
    refresh(false);
}

void MapView::selectNone() {
    m_state.selectNone();
    refresh(false);
}

void MapView::showExplanation(const NodePtr& node) {
    if (!node) return;
    m_sheet = openExplanationSheet(node->path(), m_app.home(), this);
    // m_sheet is cleared when the sheet is destroyed, so it never points at a deleted sheet.
    connect(m_sheet, &QObject::destroyed, this, [this] { m_sheet = nullptr; });
}

QMenu* MapView::openRowMenu(int row, QPoint globalPos) {
    const NodePtr node = m_model->node(m_model->index(row));
    if (!node) return nullptr;
    auto* menu = new QMenu(this);
    // The menu deletes itself once closed; the caller's returned pointer is valid only while it is
    // open.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The rows may change while the menu is up: each act finds its folder
    // among the rows shown when it is chosen.
    const std::string path = node->path();
    const auto act = [this, menu, path](const QString& text, std::function<void(const NodePtr&)> what) {
        connect(menu->addAction(text), &QAction::triggered, this, [this, path, what = std::move(what)] {
            for (const NodePtr& shown : m_model->items()) {
                // The first shown row with the same path is acted on; if the folder is no longer
                // listed, the act does nothing.
                if (shown->path() == path) return what(shown);
            }
        });
    };
    if (lensCanOpen(node)) act(QStringLiteral("Open"), [this](const NodePtr& n) { drillInto(n); });
    const bool ticked = m_state.isSelected(path);
    // The tick direction is fixed when the menu opens: a folder ticked then is unticked when this
    // is chosen.
    act(ticked ? QStringLiteral("Deselect") : QStringLiteral("Select"),
        [this, ticked](const NodePtr& n) { toggleSelection(n, !ticked); });
    // A folder on its way to the Trash keeps its tick until the outcome.
    menu->actions().back()->setEnabled(!m_state.isBusy(path));
    act(QStringLiteral("What Is This?"), [this](const NodePtr& n) { showExplanation(n); });
    menu->popup(globalPos);
    return menu;
}

void MapView::handleBubbleTap(const ui::BubbleSlice& slice) {
    if (slice.id == kOtherId) return;
    for (const auto& node : m_model->items()) {
        // Slices are matched to rows by display path, the same text bubbleSlices used as the slice
        // id.
        if (displayText(node->path()) != slice.id) continue;
        // A folder with no subfolder cannot be opened, so tapping its bubble toggles its tick; any
        // other bubble opens its folder.
        if (!lensCanOpen(node)) {
            // A busy bubble keeps its tick (toggleSelection ignores it).
            toggleSelection(node, !m_state.isSelected(node->path()));
        } else {
            drillInto(node);
        }
        return;
    }
}

void MapView::reviewAndRemove() {
    // Nothing happens when nothing is ticked, while a review dialog is already open, or while this
    // state's removal runs.
    if (m_state.selected().empty() || m_reviewDialog || m_state.removing()) return;
    QStringList going;
    QStringList kept;
    QStringList theTrash;
    QStringList inTrash;
    std::set<std::string> staying;
    qint64 total = 0;
    for (const auto& node : m_state.outermostSelected()) {
        const std::string path = node->path();
        // Each refused folder is grouped by the refusal text and added to staying, which becomes
        // the kept set for beginRemoval so that it stays ticked.
        if (const std::optional<QString> why = m_app.removalRefusal(path)) {
            (*why == kTheTrash         ? theTrash
             : *why == kInTrashAlready ? inTrash
                                       : kept)
                << model::homeRelativePath(path, m_app.home());
            staying.insert(path);
        } else {
            going << model::homeRelativePath(path, m_app.home());
            // Only folders that will go add to the byte total shown in the question.
            total += node->size;
        }
    }
    ui::Confirmation question;
    question.title = QStringLiteral("Review and Remove");
    // When every folder is refused, the question keeps its plain title and carries no paths, bytes
    // or action, only the kept note and list.
    if (!going.isEmpty()) {
        const QString size = model::formatBytes(total);
        // For 3 folders the title reads "Move 3 folders (size) to the Trash?", with size from
        // formatBytes of their summed sizes.
        question.title = going.size() == 1
                             ? QStringLiteral("Move 1 folder (%1) to the Trash?").arg(size)
                             : QStringLiteral("Move %1 folders (%2) to the Trash?").arg(going.size()).arg(size);
        question.paths = going;
        question.bytes = total;
        question.itemNoun = QStringLiteral("folder");
        question.itemsNoun = QStringLiteral("folders");
        question.action = QStringLiteral("Move to Trash");
    }
    // Each reason that applies, the folders it keeps listed in the same order.
    QStringList reasons;
    if (!kept.isEmpty()) reasons << kKeptFolders;
    if (!theTrash.isEmpty()) reasons << kTheTrash;
    if (!inTrash.isEmpty()) reasons << kInTrashAlready;
    question.keptNote = reasons.join(QLatin1Char(' '));
    // The kept paths follow the same group order as the reasons joined above.
    question.keptPaths = kept + theTrash + inTrash;
    // The dialog's callback may run after this view is gone; the QPointer is then null and nothing
    // is removed.
    const QPointer<MapView> guard(this);
    m_reviewDialog = ui::confirmDestructive(this, question, [guard, staying] {
        if (guard) guard->removeSelected(staying);
    });
}

void MapView::removeSelected(const std::set<std::string>& kept) {
    const std::vector<NodePtr> going = m_state.beginRemoval(kept);
    // beginRemoval returns nothing while a removal runs or when every outermost folder is kept, so
    // nothing is sent.
    if (going.empty()) return;
    std::vector<engine::ListedItem> items;
    items.reserve(going.size());
    for (const NodePtr& node : going) items.push_back(node->listed());
    // The folders the survey listed these under, with their identities then.
    m_app.removeInBackground(std::move(items), model::RemovalMode::trash, m_app.surveyAnchors(), this,
                             [this](std::vector<engine::RemovalOutcome> outcomes) { finishRemoval(outcomes); });
    // The busy marks (the register's) show at once; the review button waits
    // for the outcome.
    refresh(false);
}

void MapView::finishRemoval(const std::vector<engine::RemovalOutcome>& outcomes) {
    m_state.finishRemoval(outcomes);
    // The review already named the folders that stay; what the removal says
    // is news: a failure, or a folder that changed since the survey.
    showMessage(model::homeRelativeText(model::removalMessage(outcomes), m_app.home()));
    // A counter bumped once per finished removal.
    ++m_version;
    // The model pruned what moved from whichever tree it holds now; the held
    // nodes are looked up in that tree again.
    m_state.relink(m_app.root());
    // A fresh chart is built so the bubbles of the pruned folder are laid out again from scratch.
    replaceChart();
    refresh(true);
}

void MapView::replaceChart() {
    // A new chart lays its bubbles out afresh.
    delete m_chart;
    m_chart = new ui::BubbleChart(m_chartFrame);
    m_chartFrame->layout()->addWidget(m_chart);
    connect(m_chart, &ui::BubbleChart::sliceTapped, this, &MapView::handleBubbleTap);
    m_chart->setSlices(bubbleSlices());
}

QList<ui::BubbleSlice> MapView::bubbleSlices() const {
    QList<ui::BubbleSlice> slices;
    const auto& items = m_model->items();
    const int shown = std::min<int>(kMaxBubbles, int(items.size()));
    for (int i = 0; i < shown; ++i) {
        const NodePtr& node = items[size_t(i)];
        ui::BubbleSlice slice;
        slice.id = displayText(node->path());
        slice.label = displayText(node->name);
        slice.bytes = node->size;
        slice.color = kBubbleColor;
        slice.reclaimable = node->reclaimCategory != nullptr;
        slice.drillable = lensCanOpen(node);
        slice.icon = folderIcon(slice.id);
        slice.selected = m_state.isSelected(node->path());
        slice.busy = m_state.removalOf(node->path());
        slices.append(slice);
    }
    // With 20 listed folders, 16 bubbles are shown plus "Other (4)", whose bytes are the sum of
    // the four smallest.
    if (int(items.size()) > kMaxBubbles) {
        ui::BubbleSlice other;
        other.id = kOtherId;
        other.label = QStringLiteral("Other (%1)").arg(items.size() - kMaxBubbles);
        for (size_t i = kMaxBubbles; i < items.size(); ++i) other.bytes += items[i]->size;
        other.colorRole = ui::ThemeRole::inkSoft;
        slices.append(other);
    }
    return slices;
}

void MapView::refresh(bool rows) {
    const NodePtr current = m_state.currentNode(m_app.root());
    m_empty->setVisible(!current);
    m_main->setVisible(bool(current));
    // Rows are rebuilt when asked to, or when the shown folder changed, for example when relink
    // cut the stack; otherwise only the tick state is repainted.
    if (rows || current != m_shownNode) {
        m_shownNode = current;
        m_model->setItems(lensListItems(current));
    } else {
        m_model->ticksChanged();
    }
    if (m_chart) m_chart->setSlices(bubbleSlices());
    // Subfolders that all measure 0 bytes are listed but get no bubble: the
    // map says so and points at the list.
    const bool bubbles = lensHasBubbles(current);
    m_emptyMap->setVisible(!bubbles);
    if (m_chart) m_chart->setVisible(bubbles);
    const auto listed = qlonglong(m_model->items().size());
    QString why;
    // One zero-byte folder gives the singular text; three give "The 3 folders on the left measure
    // 0 bytes."; with nothing listed the description is empty.
    if (!bubbles && listed == 1) why = QStringLiteral("The folder on the left measures 0 bytes.");
    if (!bubbles && listed > 1) why = QStringLiteral("The %1 folders on the left measure 0 bytes.").arg(listed);
    m_emptyMap->setDescription(why);

    const bool top = m_state.stack().empty();
    m_startOver->setEnabled(!top);
    m_back->setEnabled(!top);

    const std::string path = current ? current->path() : std::string();
    m_title->setText(current ? displayText(nodeTitle(path)) : QStringLiteral("—"));
    // With no current folder the path is empty and nodeTitle returns it unchanged, so the name
    // label is blank.
    m_folderName->setText(displayText(nodeTitle(path)));
    m_folderIcon->setPixmap(folderIcon(displayText(path)).pixmap(34, 34));
    m_folderLine->setText(current ? model::formatBytes(current->size) + QStringLiteral(" · ") +
                                        model::countText(qlonglong(current->children.size()), QStringLiteral("folder"),
                                                         QStringLiteral("folders"))
                                  : QString());

    // The count includes nested ticks, while the bytes count only the outermost ones: with "a" and
    // "a/b" ticked, the text reads "2 selected" with a's size alone.
    const auto count = qlonglong(m_state.selected().size());
    m_selectButton->setText(count == 0 ? QStringLiteral("None") : QString::number(count));
    m_selectionText->setText(count == 0 ? QStringLiteral("No items selected")
                                        : QString::number(count) + QStringLiteral(" selected · ") +
                                              model::formatBytes(m_state.selectedBytes()));

    const auto& volume = m_app.volume();
    m_usage->setVisible(volume.has_value());
    if (volume) {
        const qint64 total = volume->total;
        // Used space is clamped at 0 when the reported available space exceeds the total.
        const qint64 used = std::max<qint64>(0, total - volume->available);
        m_usageText->setText(model::formatBytes(used) + QStringLiteral(" of ") + model::formatBytes(total) +
                             QStringLiteral(" used"));
        // A total below one byte gives a zero share instead of a division by zero.
        m_usageBar->setShare(total < 1 ? 0.0 : double(used) / double(total));
    }

    const bool any = count > 0;
    // The review button stays disabled until this state's removal has finished.
    m_review->setEnabled(any && !m_state.removing());
    // The select button's text can change width, such as "None" versus a number, so its size hint
    // is refreshed.
    m_selectButton->updateGeometry();
}

}  // namespace tolm::screens
