#pragma once
// One row of the Tune screen's background-items list. Main thread only.

#include <QWidget>

#include <optional>
#include <string>

#include "model/TuneModel.h"

class QCheckBox;

namespace tolm::ui {
class SmallSpinner;
class ThemedLabel;
}  // namespace tolm::ui

namespace tolm::screens {

// One entry: a tick box (only for the user's own entries), the icon of its
// program or file, the label over the path (under `home` written "~/…";
// whole when `home` is ""), and "system" (or "turns off a
// system item") for entries that cannot be removed, dimmed. While the entry
// is being moved to the Trash the row is busy: dimmed, its tick box
// disabled, with a spinner and "Moving…" at its end ("Deleting…" while
// another screen's removal deletes it for good).
class TuneAgentRow : public QWidget {
    Q_OBJECT
public:
    TuneAgentRow(const model::TuneModel::Agent& agent, bool ticked, const std::string& home = {},
                 QWidget* parent = nullptr);

    const std::string& path() const { return m_path; }
    QCheckBox* checkBox() const { return m_check; }
    ui::ThemedLabel* labelLine() const { return m_label; }
    ui::ThemedLabel* pathLine() const { return m_pathLine; }
    // "system", "turns off a system item", "Moving…" or "Deleting…" while
    // busy, or "" for a removable entry.
    QString tag() const;
    double opacity() const;
    // Busy while a removal takes the entry as going says; none: no longer.
    void setBusy(std::optional<engine::RemovalMode> going);
    bool busy() const { return m_busy; }

signals:
    void toggled(bool ticked);

private:
    void dim(double opacity);

    std::string m_path;
    bool m_removable;
    bool m_busy = false;
    QCheckBox* m_check;
    ui::ThemedLabel* m_label;
    ui::ThemedLabel* m_pathLine;
    ui::ThemedLabel* m_tag = nullptr;
    ui::SmallSpinner* m_spinner = nullptr;
    ui::ThemedLabel* m_moving = nullptr;
    double m_opacity;
};

}  // namespace tolm::screens
