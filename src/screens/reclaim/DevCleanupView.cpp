#include "screens/reclaim/DevCleanupView.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "model/AppModel.h"
#include "model/AppSettings.h"
#include "model/ModuleModels.h"
#include "screens/reclaim/DeveloperMode.h"
#include "screens/reclaim/DryRunSheet.h"
#include "screens/reclaim/NormalMode.h"
#include "screens/reclaim/ReclaimTexts.h"
#include "ui/SurveyScaffold.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/ModuleScaffold.h"
#include "ui/widgets/Sheet.h"

namespace tolm::screens {
namespace {

// The review sheet's dialog: Escape (a reject) closes it only while the
// review is still a preview; a clean-up cannot be walked away from. Return
// never removes: during the review it cancels, once done it closes.
// Once the clean-up starts, the sheet no longer holds its window: the clean-up
// runs on by itself, as a Lens move does, and Qt drops a window manager's
// close of a window a sheet holds, so the window's close button would do
// nothing until the clean-up ended. Closing the sheet then (Alt+F4, which
// goes to the active window, or its close button) closes the window it sits
// on, as closing does at any other time: with a tray the window hides,
// taking the sheet along, and the clean-up goes on; without one Tolm quits.
class DryRunDialog : public ui::Sheet {
public:
    DryRunDialog(QWidget* parent, DryRunSheet* sheet) : ui::Sheet(parent), m_sheet(sheet) {
        setFixedSize(DryRunSheet::kWidth, DryRunSheet::kHeight);
        setContent(sheet);
        setDefaultButton(sheet->cancelButton());
        connect(sheet, &DryRunSheet::phaseChanged, this, [this] {
            if (m_sheet->phase() == DryRunSheet::Phase::cleaning) releaseWindow();
        });
    }
    void reject() override {
        if (m_sheet->phase() == DryRunSheet::Phase::review) ui::Sheet::reject();
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        if (m_sheet->phase() == DryRunSheet::Phase::review || parentWidget() == nullptr) {
            ui::Sheet::closeEvent(event);
            return;
        }
        event->ignore();
        parentWidget()->close();
    }
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter) {
            setDefaultButton(m_sheet->phase() == DryRunSheet::Phase::done ? m_sheet->doneButton()
                                                                          : m_sheet->cancelButton());
        }
        ui::Sheet::keyPressEvent(event);
    }

private:
    // Qt takes a change of modality only while the sheet is hidden.
    void releaseWindow() {
        if (windowModality() == Qt::NonModal) return;
        const bool shown = isVisible();
        if (shown) hide();
        setWindowModality(Qt::NonModal);
        if (shown) show();
    }

    DryRunSheet* m_sheet;
};

}  // namespace

DevCleanupView::DevCleanupView(model::AppModel& app, QWidget* parent)
    : DevCleanupView(app, *app.modules().cleanup(), parent) {}

DevCleanupView::DevCleanupView(model::AppModel& app, model::DevCleanupModel& cleanup, QWidget* parent)
    : QWidget(parent), m_app(app), m_model(&cleanup) {
    m_model->beginVisit();
    m_model->followCategoryTicks();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scaffold = new ui::ModuleScaffold(model::Screen::reclaim);
    m_scaffold->setTitle(QStringLiteral("Reclaim"));
    m_scaffold->setSubtitle(QStringLiteral("Clear caches, logs, and developer junk — safely, to the Trash."));
    m_scaffold->setScanLabel(QStringLiteral("Scan for junk"));
    m_scaffold->setScanningLabel(QStringLiteral("Looking for reclaimable junk…"));
    column->addWidget(m_scaffold);

    auto* content = new QWidget;
    m_content = new QStackedLayout(content);
    m_empty = new ui::EmptyState(QStringLiteral("Clean drive"), "checkmark.seal",
                                 QStringLiteral("Nothing to reclaim right now."));
    m_content->addWidget(m_empty);
    m_lastCount = static_cast<qsizetype>(m_model->items().size());
    m_normal = new NormalMode(*m_model);
    m_content->addWidget(m_normal);
    m_developer = new DeveloperMode(*m_model, m_app.home());
    m_content->addWidget(m_developer);
    m_scaffold->setContent(content);

    connect(&m_app, &model::AppModel::reclaimablesChanged, this, [this] {
        followCount();
        m_model->followCategoryTicks();
        m_normal->refresh();
        m_developer->refresh();
        followContent();
    });
    connect(&m_app.settings(), &model::AppSettings::audienceChanged, this, &DevCleanupView::followContent);
    connect(m_model, &model::DevCleanupModel::showDryRunChanged, this, [this] {
        if (m_model->showDryRun()) presentSheet();
    });
    // The results show the content switch's choice, made afresh each time
    // a survey finishes.
    ui::followSurvey(*m_scaffold, m_app, [this](model::ScanPhase phase) {
        if (phase == model::ScanPhase::finished) followContent();
    });
}

DevCleanupView::~DevCleanupView() {
    // A clean-up or an emptying still running finishes into the model, which
    // stays. A review not yet confirmed closes with the visit; a sheet whose
    // clean-up has begun stays with the window (the tray's "Run survey"
    // leaves for the Overview) until it has shown what the clean-up did, and
    // closes itself then.
    disconnect(m_model, nullptr, this, nullptr);
    if (m_sheet && m_sheet->phase() != DryRunSheet::Phase::review) return;
    if (m_sheet) {
        if (QWidget* dialog = m_sheet->window(); dialog && dialog != window()) delete dialog;
    }
    m_model->setShowDryRun(false);
}

DryRunSheet* DevCleanupView::sheet() const { return m_sheet.data(); }

void DevCleanupView::followContent() {
    if (m_model->items().empty()) {
        m_content->setCurrentWidget(m_empty);
        return;
    }
    // Either mode coming on screen seeds the model (which looks up the
    // running programs once per new item count), so a review opened from
    // either mode leaves out what a running program holds.
    m_model->seed(m_model->items());
    if (m_app.settings().audience() == model::AppSettings::Audience::developer) {
        m_content->setCurrentWidget(m_developer);
    } else {
        // Normal mode's default ticks: once a visit, from the categories of
        // its first display; a category that turns up later starts unticked.
        m_model->seedCategories();
        m_content->setCurrentWidget(m_normal);
    }
}

void DevCleanupView::followCount() {
    const auto count = static_cast<qsizetype>(m_model->items().size());
    if (count == m_lastCount) return;
    m_lastCount = count;
    m_model->seed(m_model->items());
}

void DevCleanupView::presentSheet() {
    if (m_sheet) return;
    // A clean-up started on an earlier visit still runs: no second one
    // until it has ended (both modes' buttons are off meanwhile).
    if (m_model->cleanupRun().isCleaning()) {
        m_model->setShowDryRun(false);
        return;
    }
    // A program started since the last look is seen now.
    const model::ReclaimItems& items = m_model->items();
    m_model->refreshConflicts(items);
    const ReclaimItems chosen = m_model->selectedItems(items);
    const QString note = heldBackText(m_model->heldBackItems(items), m_model->runningConflicts());
    auto* sheet =
        new DryRunSheet(m_model->cleanupRun(), chosen, note, m_app.settings().hardDeleteEnabled(), m_app.home());
    // The sheet may outlive this view (see the destructor): it reaches the
    // view only while the view is there.
    sheet->onDismiss = [view = QPointer<DevCleanupView>(this), model = m_model, sheet] {
        if (auto* dialog = qobject_cast<QDialog*>(sheet->window())) dialog->accept();
        model->setShowDryRun(false);
        if (view) view->dismissSheet();
    };
    sheet->onRescan = [app = &m_app] { app->startScan(); };
    auto* dialog = new DryRunDialog(this, sheet);
    connect(dialog, &QDialog::rejected, this, [this] {
        m_sheet = nullptr;
        m_model->setShowDryRun(false);
        emit sheetChanged();
    });
    m_sheet = sheet;
    dialog->open();
    emit sheetChanged();
}

void DevCleanupView::dismissSheet() {
    m_sheet = nullptr;
    emit sheetChanged();
}

}  // namespace tolm::screens
