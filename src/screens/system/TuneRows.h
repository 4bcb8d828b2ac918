#pragma once
// One row of the Tune screen's background-items list. Main thread only.

#include <QWidget>

#include "model/TuneModel.h"

class QCheckBox;

namespace tolm::ui {
class ThemedLabel;
}

namespace tolm::screens {

// One entry: a tick box (only for the user's own entries), the icon of its
// program or file, the label over the path, and "system" (or "turns off a
// system item") for entries that cannot be removed, dimmed.
class TuneAgentRow : public QWidget {
    Q_OBJECT
public:
    TuneAgentRow(const model::TuneModel::Agent& agent, bool ticked, QWidget* parent = nullptr);

    const std::string& path() const { return m_path; }
    QCheckBox* checkBox() const { return m_check; }
    ui::ThemedLabel* labelLine() const { return m_label; }
    ui::ThemedLabel* pathLine() const { return m_pathLine; }
    // "system", "turns off a system item", or "" for a removable entry.
    QString tag() const;
    double opacity() const;

signals:
    void toggled(bool ticked);

private:
    std::string m_path;
    QCheckBox* m_check;
    ui::ThemedLabel* m_label;
    ui::ThemedLabel* m_pathLine;
    ui::ThemedLabel* m_tag = nullptr;
    double m_opacity;
};

}  // namespace tolm::screens
