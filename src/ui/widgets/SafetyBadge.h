#pragma once
// A capsule naming a reclaim safety grade ("safe", "regenerates", "review")
// in the grade's colour: its label in that colour on a wash of it at 0.2
// opacity. The colour is the grade's own for the window's palette, read at
// paint time. Main thread only.

#include <QColor>
#include <QWidget>

#include "engine/ReclaimSafety.h"
#include "ui/TolmTheme.h"

namespace tolm::ui {

// The grade's colour: a fixed green for safe, the palette's accent for
// regenerates and its alert colour for review.
QColor safetyColor(engine::ReclaimSafety safety, const TolmTheme& theme);

class SafetyBadge : public QWidget {
public:
    explicit SafetyBadge(engine::ReclaimSafety safety, QWidget* parent = nullptr);

    void setSafety(engine::ReclaimSafety safety);
    engine::ReclaimSafety safety() const { return m_safety; }
    // The grade's raw value, as shown.
    QString label() const;
    // The label's colour in the current palette (darkened a little on the
    // light palette so it reads on its pale wash).
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    engine::ReclaimSafety m_safety;
};

}  // namespace tolm::ui
