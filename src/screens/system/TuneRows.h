#pragma once
// The Tune screen's own pieces: the memory usage bar and one row of the
// background-items list. Main thread only.

#include <QWidget>

#include "model/TuneModel.h"
#include "services/MemoryStats.h"

class QCheckBox;

namespace tolm::ui {
class ThemedLabel;
}

namespace tolm::screens {

// A capsule in the hairline colour, filled from the leading edge with the
// Tune tint as far as the memory in use reaches (4 pixels at least).
class TuneUsageBar : public QWidget {
public:
    explicit TuneUsageBar(QWidget* parent = nullptr);
    void setMemory(const services::MemoryStats& memory);
    // The filled width right now.
    double fillWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    services::MemoryStats m_memory;
};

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
