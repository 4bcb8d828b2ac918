/*
 * Builds the Duplicates screen inside the module scaffold and keeps it in step with the
 * application's duplicates model, which holds all the data shown. The constructor connects the
 * model's signals to followModel (scan phase), showGroups (header and cards), showMoving (busy
 * cards) and showMessage (message line), then calls each once. That way a view made after a scan
 * already ran shows the current state at once. Presses in the card list come back as
 * keepFirstTrashRest, which asks through a confirmation sheet before handing the set to the model,
 * and revealInFinder, which goes through the revealer. The message line is shared: the model's
 * message and a failed reveal both write to it, and whichever writes last is shown.
 */
#include "screens/manage/DuplicatesView.h"

#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/CountText.h"
#include "model/DuplicatesModel.h"
#include "model/FormatBytes.h"
#include "model/HomePath.h"
#include "model/ModuleModels.h"
#include "screens/manage/DuplicateGroupList.h"
#include "ui/FileReveal.h"
#include "ui/Fonts.h"
#include "ui/TolmTheme.h"
#include "ui/widgets/ConfirmDestructive.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/ModuleHeader.h"
#include "ui/widgets/ModuleScaffold.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {

// Delegates to the full constructor with the desktop's file revealer.
DuplicatesView::DuplicatesView(model::AppModel& app, QWidget* parent)
    : DuplicatesView(app, ui::desktopFileRevealer(), parent) {}

DuplicatesView::DuplicatesView(model::AppModel& app, ui::FileRevealer& revealer, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_revealer(revealer),
      m_scaffold(new ui::ModuleScaffold(model::Screen::duplicates, this)),
      m_stack(nullptr),
      m_empty(new ui::EmptyState(QStringLiteral("No duplicates"), "checkmark.seal",
                                 QStringLiteral("No byte-identical files over 2 MB turned up."))),
      m_header(new ui::ModuleHeader(model::Screen::duplicates, QStringLiteral("Duplicates"), QString())),
      m_message(new ui::ThemedLabel(QString(), ui::uiFont(12), ui::ThemeRole::alert)),
      m_list(new DuplicateGroupList) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);
    m_scaffold->setTitle(QStringLiteral("Duplicates"));
    m_scaffold->setSubtitle(QStringLiteral(
        "Find byte-identical files \u2014 duplicate downloads, copied media, repeated exports \u2014 and keep just "
        "one."));
    m_scaffold->setScanLabel(QStringLiteral("Find duplicates"));
    m_scaffold->setScanningLabel(QStringLiteral("Hashing candidates\u2026 this can take a moment"));
    m_scaffold->setScanDetail(QString());

    // Results: the header over the sets, or the empty state. The message
    // line sits above both: a copy refused while the last set was handled
    // is said beside "No duplicates" too.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_headerArea = new QWidget;
    auto* headerColumn = new QVBoxLayout(m_headerArea);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(0);
    auto* headerBox = new QWidget;
    auto* headerLayout = new QVBoxLayout(headerBox);
    headerLayout->setContentsMargins(20, 20, 20, 20);
    headerLayout->addWidget(m_header);
    headerColumn->addWidget(headerBox);
    headerColumn->addWidget(new ui::Divider);
    column->addWidget(m_headerArea);
    m_message->setWordWrap(true);
    m_message->hide();
    column->addWidget(m_message);
    // Stack order matters: index 0 is the empty state and index 1 the card list; showGroups and
    // showsEmptyState both rely on these indexes.
    auto* results = new QWidget;
    m_stack = new QStackedLayout(results);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_empty);
    m_stack->addWidget(m_list);
    column->addWidget(results, 1);
    m_scaffold->setContent(content);

    // Set once here; rows and messages show paths under this folder as "~/…".
    m_list->setHomeFolder(m_app.home());

    model::DuplicatesModel& duplicates = *m_app.modules().duplicates();
    // The scan roots are read from the settings at each press, so a change to them applies to the
    // next scan without rebuilding the view.
    connect(m_scaffold, &ui::ModuleScaffold::scanRequested, this,
            [this] { m_app.modules().duplicates()->scan(m_app.settings().scanRoots()); });
    connect(&duplicates, &model::DuplicatesModel::hasScannedChanged, this, &DuplicatesView::followModel);
    connect(&duplicates, &model::DuplicatesModel::loadingChanged, this, &DuplicatesView::followModel);
    connect(&duplicates, &model::DuplicatesModel::groupsChanged, this, &DuplicatesView::showGroups);
    connect(&duplicates, &model::DuplicatesModel::messageChanged, this, &DuplicatesView::showMessage);
    connect(&duplicates, &model::DuplicatesModel::movingChanged, this, &DuplicatesView::showMoving);
    connect(m_list, &DuplicateGroupList::keepFirstRequested, this,
            [this](const std::string& hash) { keepFirstTrashRest(hash); });
    connect(m_list, &DuplicateGroupList::revealRequested, this,
            [this](const std::string& path) { revealInFinder(path); });
    // These calls bring a view made after a scan, or during a move, up to the model's current
    // state; the connections above only catch later changes.
    showGroups();
    showMoving();
    showMessage();
    followModel();
}

void DuplicatesView::followModel() {
    const model::DuplicatesModel& duplicates = *m_app.modules().duplicates();
    // The phase comes from the two flags together, so a change in either one re-derives it.
    m_scaffold->setPhase(ui::modulePhase(duplicates.hasScanned(), duplicates.loading()));
}

void DuplicatesView::showGroups() {
    const model::DuplicatesModel& duplicates = *m_app.modules().duplicates();
    // Builds the header line, for example "2 sets · 10 MB recoverable"; countText picks "set" for
    // one and "sets" otherwise.
    m_headerSubtitle =
        QStringLiteral("%1 \u00B7 %2 recoverable")
            .arg(model::countText(qint64(duplicates.groups().size()), QStringLiteral("set"), QStringLiteral("sets")))
            .arg(model::formatFreedBytes(duplicates.recoverable(), true, duplicates.recoverableMayBeShared()));
    m_header->setSubtitle(m_headerSubtitle);
    m_list->setGroups(duplicates.groups());
    const bool none = duplicates.groups().empty();
    // With no sets, the empty state replaces the list and the header and its divider are hidden,
    // so "No duplicates" stands alone under the message line.
    m_stack->setCurrentIndex(none ? 0 : 1);
    m_headerArea->setVisible(!none);
    // Under the divider, or at the top of the page when no header shows.
    m_message->setContentsMargins(20, none ? 20 : 10, 20, 0);
}

void DuplicatesView::showMoving() {
    const model::DuplicatesModel& duplicates = *m_app.modules().duplicates();
    ui::CardList::BusyKeys moving;
    for (const std::string& hash : duplicates.movingSets()) {
        // Pairs each moving hash with how its copies go; a hash the model has no removal mode for
        // is shown as going to the Trash.
        moving.emplace(hash, duplicates.removalOf(hash).value_or(model::RemovalMode::trash));
    }
    m_list->setMovingSets(std::move(moving));
}

void DuplicatesView::showMessage() {
    // Paths under the home folder read "~/…" here as they do on the cards; an empty message hides
    // the line.
    const QString text = model::homeRelativeText(m_app.modules().duplicates()->message(), m_app.home());
    m_message->setText(text);
    m_message->setVisible(!text.isEmpty());
}

void DuplicatesView::revealInFinder(const std::string& path) {
    // Said in the message line until the model has news of its own.
    ui::showInFolder(m_revealer, path, this, [this](const QString& text) {
        m_message->setText(model::homeRelativeText(text, m_app.home()));
        m_message->show();
    });
}

void DuplicatesView::keepFirstTrashRest(const std::string& hash) {
    // A set whose copies are being checked and moved is not asked about again.
    if (m_app.modules().duplicates()->isMoving(hash)) return;
    const auto& groups = m_app.modules().duplicates()->groups();
    const auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.hash == hash; });
    // A set that is gone, or has fewer than two copies, has nothing to trash, so no sheet opens.
    if (it == groups.end() || it->copies.size() < 2) return;
    ui::Confirmation question;
    // With three copies, the title reads "Move 2 copies to the Trash?", the paths list shows
    // copies 1 and 2, and copy 0 goes under "Kept in place:".
    question.title =
        QStringLiteral("Move %1 to the Trash?")
            .arg(model::countText(qint64(it->copies.size() - 1), QStringLiteral("copy"), QStringLiteral("copies")));
    question.message = QStringLiteral("Each copy is checked again first: one that changed since the scan stays.");
    for (std::size_t i = 1; i < it->copies.size(); ++i)
        question.paths << model::homeRelativePath(it->copies[i].path, m_app.home());
    question.bytes = it->wastedBytes();
    question.bytesMayBeShared = it->wasteMayBeShared();
    question.itemNoun = QStringLiteral("copy");
    question.itemsNoun = QStringLiteral("copies");
    question.action = QStringLiteral("Move to Trash");
    question.keptNote = QStringLiteral("Kept in place:");
    question.keptPaths << model::homeRelativePath(it->copies.front().path, m_app.home());
    // The hash is captured by value, so the callback still names the set after the model's group
    // list changes. The QPointer turns null once the sheet is destroyed.
    m_confirmation = ui::confirmDestructive(this, question,
                                            [this, hash] { m_app.modules().duplicates()->keepFirstTrashRest(hash); });
}

// Null when no sheet is open or the last one has been destroyed.
ui::ConfirmationSheet* DuplicatesView::confirmation() const { return m_confirmation.data(); }

bool DuplicatesView::showsEmptyState() const { return m_stack->currentIndex() == 0; }

QString DuplicatesView::headerSubtitle() const { return m_headerSubtitle; }

QString DuplicatesView::message() const { return m_message->text(); }

// isVisibleTo is used so the answer depends on whether the message was shown or hidden, not on
// whether the view itself is on screen.
bool DuplicatesView::messageVisible() const { return m_message->isVisibleTo(this); }

}  // namespace tolm::screens
