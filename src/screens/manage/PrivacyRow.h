#pragma once
// One trace of the Privacy list: a tick box, the globe, "App — Kind" over the
// first location (or, while the browser runs, the note to quit it), and the
// size. Locations under the home folder read "~/…"; a location's tooltip
// gives its whole path. While the browser runs the row is dimmed and its tick box locked.
// While a clear works on the trace the row is busy: a spinner turns beside the
// size and the tick box is locked. The spinner is named for what happens:
// "Moving to the Trash", or "Deleting permanently" while another screen's
// removal deletes the trace for good.
// The row holds no state of its own beyond what it was built with and the busy
// mark; the view rebuilds it when the trace or the running state changes.
// Main thread only.

#include <QString>

#include <optional>
#include <string_view>

#include "model/PrivacyModel.h"
#include "ui/widgets/Surfaces.h"

class QCheckBox;

namespace tolm::ui {
class SmallSpinner;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::screens {

class PrivacyRow : public ui::Panel {
public:
    // `home`: the folder the trace was found under (PrivacyModel::home).
    PrivacyRow(const model::PrivacyModel::Trace& trace, std::string_view home, bool running, bool ticked,
               QWidget* parent = nullptr);

    const QString& traceID() const { return m_id; }
    bool running() const { return m_running; }
    // Shows the tick without telling anyone.
    void setTicked(bool ticked);
    // Marks the row as worked on by a removal that takes the trace as going
    // says, or (none) no longer.
    void setBusy(std::optional<engine::RemovalMode> going);
    bool busy() const { return m_busy; }

    QCheckBox* tick() const { return m_tick; }
    ui::ThemedLabel* title() const { return m_title; }
    // The running note, or the first location; further locations below it.
    ui::ThemedLabel* detail() const { return m_detail; }
    const std::vector<ui::ThemedLabel*>& morePaths() const { return m_morePaths; }
    ui::ThemedLabel* size() const { return m_size; }
    ui::SmallSpinner* spinner() const { return m_spinner; }

private:
    QString m_id;
    bool m_running;
    bool m_busy = false;
    QCheckBox* m_tick;
    ui::ThemedLabel* m_title;
    ui::ThemedLabel* m_detail;
    std::vector<ui::ThemedLabel*> m_morePaths;
    ui::ThemedLabel* m_size;
    ui::SmallSpinner* m_spinner;
};

}  // namespace tolm::screens
