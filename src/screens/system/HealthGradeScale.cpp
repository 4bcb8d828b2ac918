/*
 * Draws a vertical scale of health grades for the Health screen. setCurrent repaints only when the
 * grade changes. sizeHint and paintEvent share rowHeight, kRowSpacing, kDotSlot and kGap, so the
 * painted rows always fit the size the widget asks for.
 */
#include "screens/system/HealthGradeScale.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/Contrast.h"
#include "ui/Fonts.h"
#include "ui/WindowTheme.h"

namespace tolm::screens {

HealthGradeScale::HealthGradeScale(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void HealthGradeScale::setCurrent(HealthGrade grade) {
    if (grade == m_current) return;
    m_current = grade;
    update();
}

int HealthGradeScale::rowHeight() const {
    // Each row is as tall as the bold label's line or the 14-pixel dot slot, whichever is larger.
    return std::max(QFontMetrics(ui::uiFont(13, QFont::DemiBold)).height(), kDotSlot);
}

QSize HealthGradeScale::sizeHint() const {
    int width = 0;
    for (HealthGrade grade : kHealthGrades) {
        width = std::max(width, QFontMetrics(ui::uiFont(13, QFont::DemiBold)).horizontalAdvance(gradeLabel(grade)));
    }
    const int rows = static_cast<int>(kHealthGrades.size());
    // The width is the dot slot, the gap, the widest bold label and 2 pixels of slack. The height
    // is n rows plus n − 1 spacings: with a row of 17 and five grades, that is 5 × 17 + 4 × 12 =
    // 133.
    return {kDotSlot + kGap + width + 2, rows * rowHeight() + (rows - 1) * kRowSpacing};
}

void HealthGradeScale::paintEvent(QPaintEvent*) {
    const ui::TolmTheme theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bar through the dots' centres, 8 short of the top and bottom.
    painter.fillRect(QRectF(6.25, 8, 1.5, height() - 16), theme.hairline);

    const int row = rowHeight();
    int y = 0;
    for (HealthGrade grade : kHealthGrades) {
        const bool current = grade == m_current;
        const QColor color = gradeColor(grade);
        const double side = current ? 13 : 9;
        // The dot is centred at x 7 and in the middle of its row. The current one is 13 across,
        // the others 9.
        const QRectF dot(kDotSlot / 2.0 - side / 2, y + row / 2.0 - side / 2, side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawEllipse(dot);
        if (current) {
            QColor ring(Qt::white);
            ring.setAlphaF(0.6f);
            painter.setPen(QPen(ring, 2));
            painter.setBrush(Qt::NoBrush);
            // The ring is inset by 1 so the 2-pixel pen stays on the dot's edge and is not clipped
            // outside it.
            painter.drawEllipse(dot.adjusted(1, 1, -1, -1));
        }
        // The current label takes the grade's colour, adjusted by readableText against the theme,
        // while the others use the soft ink.
        painter.setPen(current ? ui::readableText(color, theme) : theme.inkSoft);
        painter.setFont(ui::uiFont(13, current ? QFont::DemiBold : QFont::Normal));
        painter.drawText(QRectF(kDotSlot + kGap, y, width() - kDotSlot - kGap, row),
                         Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, gradeLabel(grade));
        y += row + kRowSpacing;
    }
}

}  // namespace tolm::screens
