#pragma once
// The Reclaim screen: the module frame following the survey's phase, and in
// its results either "Clean drive", the normal mode or the developer mode
// (by the application's audience). It owns the state of one visit, the
// clean-up model, hosts the two modes (which talk to that model alone) and
// presents the review sheet while the model's showDryRun is true. A new view
// (a new visit) starts from scratch, except for the user's ticks: the model
// keeps those of both modes in the ReclaimTicks the module models hold for
// the run, so they outlive the visit and the survey that a clean-up starts; an item or
// category never chosen takes its default.
//
// Running programs are looked up whenever a mode appears or the number of
// survey items changes (through the model's seed) and again when the review
// sheet opens, so a program started since then is seen.
//
// Main thread only. A clean-up still running when the view goes away keeps
// its model alive until the clean-up has finished.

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
    // backend: the clean-up model's outside world (tests pass fakes); by
    // default the real one, cleaning through the application's one clean-up.
    explicit DevCleanupView(model::AppModel& app, QWidget* parent = nullptr);
    DevCleanupView(model::AppModel& app, model::DevCleanupModel::Backend backend, QWidget* parent = nullptr);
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
