#pragma once
// A small window opened over a screen to explain something, closed by a
// click outside it (a Qt::Popup): the page's ground with a hairline edge, in
// the palette of the widget it opens from. The caller lays out its content.
// Main thread only.

#include <QFrame>

namespace tolm::ui {

class Popover : public QFrame {
public:
    Popover(int width, QWidget* parent);

    // Opens centred under `anchor`, `gap` pixels below it.
    void openBelow(QWidget* anchor, int gap);
    // Opens `gap` pixels above `anchor`, its left edge `leftOfCentre` pixels
    // left of the anchor's centre (where its arrow would point).
    void openAbove(QWidget* anchor, int leftOfCentre, int gap);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tolm::ui
