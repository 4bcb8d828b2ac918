#pragma once
// The module frame's face while the module works: the pulsing orb over a
// status line, an indeterminate progress bar (300 wide) and a detail line
// ("working…" when the detail is empty), centred in the frame.
// Main thread only.

#include <QWidget>

#include "model/Screen.h"

namespace tolm::ui {

class ModuleOrb;
class ModuleProgressBar;
class NumericLabel;
class ThemedLabel;

class ModuleScanningFace : public QWidget {
public:
    ModuleScanningFace(model::Screen screen, const QString& status, const QString& detail, QWidget* parent = nullptr);

    void setStatus(const QString& status);
    // Empty shows "working…"; a change rolls its digits while motion is allowed.
    void setDetail(const QString& detail);
    QString shownDetail() const;

    ModuleOrb* orb() const { return m_orb; }
    ModuleProgressBar* progressBar() const { return m_bar; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int columnHeight() const;
    void layOut();

    ModuleOrb* m_orb;
    ThemedLabel* m_status;
    ModuleProgressBar* m_bar;
    NumericLabel* m_detail;
};

}  // namespace tolm::ui
