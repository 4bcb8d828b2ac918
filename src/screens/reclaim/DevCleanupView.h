#pragma once
// The Reclaim screen: the module frame following the survey's phase, and in
// its results either "Clean drive", the normal mode or the developer mode
// (by the application's audience). It reads and drives the application's one
// clean-up model, hosts the two modes (which talk to that model alone) and
// presents the review sheet while the model's showDryRun is true. The model
// outlives the view: the user's own ticks of both modes and a clean-up still
// running carry over to the next visit; a review not yet confirmed closes
// with the view, the age filter starts again at 14 days, and each visit
// seeds the ticks afresh from the user's choices (Normal mode's defaults
// from the categories of its first display in the visit). A sheet whose
// clean-up has begun is no longer the visit's: it stays over the window,
// whatever screen the window shows (the tray's "Run survey" switches to the
// Overview), until the user closes its done face.
//
// Running programs are looked up whenever a mode appears on a visit or the
// number of survey items changes (through the model's seed) and again when
// the review sheet opens, so a program started since then is seen.
//
// Main thread only.

#include <QPointer>
#include <QWidget>

#include "model/DevCleanupModel.h"

class QStackedLayout;

namespace tolm::model {
class AppModel;
}

namespace tolm::ui {
class EmptyState;
class ModuleScaffold;
}  // namespace tolm::ui

namespace tolm::screens {

class DeveloperMode;
class DryRunSheet;
class NormalMode;

class DevCleanupView : public QWidget {
    Q_OBJECT
public:
    // The application's clean-up model, or another one (tests pass a model
    // with fakes); the model must outlive the view.
    explicit DevCleanupView(model::AppModel& app, QWidget* parent = nullptr);
    DevCleanupView(model::AppModel& app, model::DevCleanupModel& cleanup, QWidget* parent = nullptr);
    ~DevCleanupView() override;

    model::AppModel& app() const { return m_app; }
    model::DevCleanupModel& model() const { return *m_model; }

    ui::ModuleScaffold* scaffold() const { return m_scaffold; }
    NormalMode* normalMode() const { return m_normal; }
    DeveloperMode* developerMode() const { return m_developer; }
    ui::EmptyState* emptyState() const { return m_empty; }
    // The open review sheet; null when none is shown.
    DryRunSheet* sheet() const;

signals:
    // A review sheet was opened or closed.
    void sheetChanged();

private:
    void followContent();
    void followCount();
    void presentSheet();
    void dismissSheet();

    model::AppModel& m_app;
    model::DevCleanupModel* m_model;
    qsizetype m_lastCount = 0;

    ui::ModuleScaffold* m_scaffold = nullptr;
    QStackedLayout* m_content = nullptr;
    ui::EmptyState* m_empty = nullptr;
    NormalMode* m_normal = nullptr;
    DeveloperMode* m_developer = nullptr;
    QPointer<DryRunSheet> m_sheet;
};

}  // namespace tolm::screens
