#pragma once
// The Privacy screen, in the module frame: the idle hero with "Scan for
// traces", the scanning face while the traces are measured, then either
// "No traces" or the header, one row per trace, a message line and the
// footer with the ticked total and "Clear traces". Everything it shows comes
// from the PrivacyModel; the screen keeps no state of its own beyond the
// message of the last clear.
//
// Running browsers: the model looks again (off the main thread) each time the
// screen is shown, and once more right before a clear moves anything. The
// rows of a running browser are dimmed and locked; ticked ones are kept, and
// the message line names them.
//
// Clearing: "Clear traces" hands the ticked traces to the model and returns;
// while the clear runs their rows are busy (a turning spinner, the tick box
// locked) and the button is disabled. The rows, the figure and the message
// line change once the outcome is in.
//
// Thread: main thread only.

#include <QWidget>

#include <vector>

#include "model/PrivacyModel.h"

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace tolm::model {
class AppModel;
}  // namespace tolm::model
namespace tolm::ui {
class CapsuleButton;
class EmptyState;
class ModuleScaffold;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::screens {

class PrivacyRow;

class PrivacyView : public QWidget {
public:
    // Works on app.modules().privacy().
    explicit PrivacyView(model::AppModel& app, QWidget* parent = nullptr);
    explicit PrivacyView(model::PrivacyModel& model, QWidget* parent = nullptr);

    // What "Clear traces" does: starts clearing the ticked traces; when the
    // outcome is in, the message line says what was kept or failed.
    void clearTraces();

    ui::ModuleScaffold* scaffold() const { return m_scaffold; }
    ui::EmptyState* emptyState() const { return m_empty; }
    const std::vector<PrivacyRow*>& rows() const { return m_rows; }
    QLabel* selectedLabel() const;
    ui::ThemedLabel* message() const { return m_message; }
    ui::CapsuleButton* clearButton() const { return m_clear; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void followPhase();
    void rebuildRows();
    void followSelection();
    void followBusy();
    void showCleared(const model::PrivacyModel::ClearReport& report);

    model::PrivacyModel& m_model;
    ui::ModuleScaffold* m_scaffold;
    QStackedLayout* m_pages;
    ui::EmptyState* m_empty;
    QWidget* m_listPage;
    QVBoxLayout* m_column;
    std::vector<PrivacyRow*> m_rows;
    ui::ThemedLabel* m_message;
    ui::ThemedLabel* m_selected;
    ui::CapsuleButton* m_clear;
};

}  // namespace tolm::screens
