#pragma once
// A capsule naming a reclaim safety grade ("safe", "regenerates", "review")
// in the grade's colour: its label in that colour on a wash of it at 0.2
// opacity. The colour is the grade's own for the window's palette, read at
// paint time. Main thread only.

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;

#include "engine/reclaim/ReclaimSafety.h"
#include "ui/TolmTheme.h"

namespace tolm::ui {

// The grade's colour: a fixed green for safe, the palette's accent for
// regenerates and its alert colour for review.
QColor safetyColor(engine::ReclaimSafety safety, const TolmTheme& theme);

class SafetyBadge : public QWidget {
public:
    // `palette`: the grade's palette colour, as above. `fixed`: the Reclaim
    // screen's badge, the same in both palettes: cream, amber or rust text on
    // a 22 % wash of it, 9 px monospaced medium, padded 6 across and 2 down.
    enum class Style { palette, fixed };

    explicit SafetyBadge(engine::ReclaimSafety safety, QWidget* parent = nullptr);
    SafetyBadge(engine::ReclaimSafety safety, Style style, QWidget* parent = nullptr);

    void setSafety(engine::ReclaimSafety safety);
    engine::ReclaimSafety safety() const { return m_safety; }
    // The grade's raw value, as shown.
    QString label() const;
    // The label's colour in the current palette: the grade's colour,
    // deepened (lifted, when dark) until it reads on its wash over the ground.
    QColor textColor() const;
    // What the badge is drawn on; by default the palette's card surface. A row
    // with a wash of its own (a ticked one) says so.
    void setGround(std::optional<QColor> ground);

    Style style() const { return m_style; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The fixed style's colour of a grade: paletteCream, paletteAmber, paletteRust.
    static QColor fixedColor(engine::ReclaimSafety safety);
    // The fixed style's size, and its painting into `box` over `ground` (for
    // list rows that draw their badges themselves). The label's colour is the
    // grade's, deepened or lifted until it reads on its wash over `ground`.
    static QSize fixedSize(engine::ReclaimSafety safety);
    static void paintFixed(QPainter& painter, const QRectF& box, engine::ReclaimSafety safety, const QColor& ground);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    engine::ReclaimSafety m_safety;
    Style m_style = Style::palette;
    std::optional<QColor> m_ground;
};

}  // namespace tolm::ui
