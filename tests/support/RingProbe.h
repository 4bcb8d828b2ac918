#pragma once
// Whether a row of a painted list wears a keyboard focus ring, read from the
// list's pixels. Main thread only; header-only.

#include <QAbstractItemView>
#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdlib>

namespace tolm::test {

// True when a pixel within 4 px of the row's left edge, half-way down, is
// close to `ring`.
inline bool rowRingShown(QAbstractItemView* list, int row, const QColor& ring) {
    const QImage image = list->viewport()->grab().toImage();
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    for (int x = rect.left(); x < rect.left() + 4; ++x) {
        const QColor c = image.pixelColor(x, rect.center().y());
        if (std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green()) + std::abs(c.blue() - ring.blue()) <
            40) {
            return true;
        }
    }
    return false;
}

}  // namespace tolm::test
