#pragma once
// The two grounds every view paints on: the page's ground (a vertical
// gradient from the palette's lighter ground at the top to its ground at the
// bottom) and a card (the surface colour with a hairline kept inside the
// edge), plus Panel, a plain widget painted as a card for forms and info
// boxes that lay out their own rows. Colours come from the theme passed in
// (read at paint time by the callers). Main thread only.

#include <QRectF>
#include <QWidget>

#include "ui/TolmTheme.h"

class QPainter;

namespace tolm::ui {

// Fills `area` with the page gradient, top to bottom.
void paintGround(QPainter& painter, const QRectF& area, const TolmTheme& theme);

// Fills `box` with the surface colour in a continuous rounded rectangle of
// `radius` and strokes the hairline inside its edge.
void paintCard(QPainter& painter, const QRectF& box, const TolmTheme& theme, double radius);

// A widget painted as a card of the given corner radius; it lays out nothing
// itself.
class Panel : public QWidget {
public:
    explicit Panel(double radius, QWidget* parent = nullptr);

    double radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
};

// A widget that paints the page ground behind its children (for windows and
// sheets whose own class paints nothing else).
class Ground : public QWidget {
public:
    explicit Ground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tolm::ui
