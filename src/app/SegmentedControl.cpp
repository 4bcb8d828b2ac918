/*
 * Draws a row of equal-width segments, one per label, and tracks one current index. Mouse releases
 * and the Left and Right keys go through pick(), which checks the bounds, repaints and calls
 * m_onChange. setCurrent() checks the same bounds but calls no callback. Painting and hit-testing
 * share segmentRect(), so what the user clicks matches what is drawn.
 */
#include "app/SegmentedControl.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/Fonts.h"
#include "ui/Shapes.h"
#include "ui/WindowTheme.h"

namespace tolm::app {

SegmentedControl::SegmentedControl(QStringList labels, QWidget* parent)
    : QWidget(parent), m_labels(std::move(labels)) {
    setFont(ui::uiFont(12, QFont::Medium));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SegmentedControl::setCurrent(int index) {
    // An index that is out of range or already current is ignored, and, unlike pick(), no callback
    // fires.
    if (index < 0 || index >= m_labels.size() || index == m_current) return;
    m_current = index;
    update();
}

QSize SegmentedControl::sizeHint() const {
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& label : m_labels) widest = std::max(widest, metrics.horizontalAdvance(label));
    // Each segment is as wide as the widest label plus 24 px, and 4 px more goes to the 2 px
    // border. For 3 labels with the widest at 50 px, the width is 3 × 74 + 4 = 226.
    return {static_cast<int>(m_labels.size()) * (widest + 24) + 4, metrics.height() + 10};
}

QRect SegmentedControl::segmentRect(int index) const {
    const int count = static_cast<int>(m_labels.size());
    const int inner = width() - 4;
    // The integer division spreads the remainder over the segments. For width 104 (inner 100) and
    // 3 labels, the edges fall at 2, 35, 68 and 102, giving widths 33, 33 and 34.
    const int left = 2 + inner * index / count;
    const int right = 2 + inner * (index + 1) / count;
    return QRect(left, 2, right - left, height() - 4);
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    const ui::TolmTheme theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    painter.fillPath(ui::continuousRect(box, 7), theme.surfaceHi);
    ui::strokeInside(painter, box, 7, theme.hairline);
    for (int i = 0; i < m_labels.size(); ++i) {
        const QRectF segment(segmentRect(i));
        if (i == m_current) painter.fillPath(ui::continuousRect(segment, 5), theme.accent);
        // On the accent fill of the current segment, the label uses the amber button ink instead
        // of the theme ink.
        painter.setPen(i == m_current ? ui::amberButtonInk() : theme.ink);
        painter.drawText(segment, Qt::AlignCenter, m_labels[i]);
    }
    if (hasFocus()) {
        QColor ring = theme.accent;
        ring.setAlphaF(0.6f);
        ui::strokeInside(painter, box, 7, ring, 1.5);
    }
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event) {
    for (int i = 0; i < m_labels.size(); ++i) {
        // The segment is chosen by where the release lands, whatever segment the press started in.
        if (segmentRect(i).contains(event->position().toPoint())) pick(i);
    }
}

void SegmentedControl::keyPressEvent(QKeyEvent* event) {
    // The arrow keys move one segment and stop at either end without wrapping, because pick()
    // rejects indexes out of range.
    if (event->key() == Qt::Key_Left) {
        pick(m_current - 1);
    } else if (event->key() == Qt::Key_Right) {
        pick(m_current + 1);
    } else {
        QWidget::keyPressEvent(event);
    }
}

void SegmentedControl::pick(int index) {
    if (index < 0 || index >= m_labels.size() || index == m_current) return;
    m_current = index;
    update();
    // Only user input reaches this callback; setCurrent() leaves it alone.
    if (m_onChange) m_onChange(index);
}

}  // namespace tolm::app
