#pragma once
// How a keyboard focus ring reads as the screen shows it: the control
// grabbed, with what lies under it, before and after the keyboard gives it
// the focus; the pixels that changed are the ring, each measured against
// the same pixel before. A ring's line blends into its ground at its edges,
// so it reads at what its core reaches: the contrast that a third of its
// pixels reach or pass. Main thread only; header-only.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

#include "ui/Contrast.h"

namespace tolm::test {

struct RingReading {
    int pixels = 0;         // pixels the ring changed
    double contrast = 1.0;  // what its core stands out by from what was there
    QImage shown;           // the place with the ring, to look at
};

// The ring as the difference of two grabs of the same place.
inline RingReading ringReading(const QImage& before, const QImage& after) {
    std::vector<double> ratios;
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            const double ratio = ui::contrastRatio(a.pixelColor(x, y), b.pixelColor(x, y));
            if (ratio >= 1.05) ratios.push_back(ratio);
        }
    }
    RingReading reading;
    reading.pixels = static_cast<int>(ratios.size());
    if (ratios.empty()) return reading;
    std::sort(ratios.begin(), ratios.end(), std::greater<>());
    reading.contrast = ratios[ratios.size() / 3];
    return reading;
}

// The ring of `control`, a child of the shown, active window `host`, where
// `host` paints what lies under it: the control's place grabbed from the
// host without the focus, and with focus from a Tab press.
inline RingReading focusRingOf(QWidget& host, QWidget& control, const std::function<void()>& focus = {}) {
    control.clearFocus();
    QApplication::processEvents();
    const QRect place(control.mapTo(&host, QPoint(0, 0)), control.size());
    const QImage before = host.grab(place).toImage();
    if (focus) {
        focus();
    } else {
        control.setFocus(Qt::TabFocusReason);
    }
    QApplication::processEvents();
    const QImage after = host.grab(place).toImage();
    control.clearFocus();
    RingReading reading = ringReading(before, after);
    reading.shown = after;
    return reading;
}

}  // namespace tolm::test
