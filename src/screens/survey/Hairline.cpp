/*
 * A divider fixed at one pixel high that stretches horizontally and fills itself with the theme's
 * hairline colour on each paint.
 */
#include "screens/survey/Hairline.h"

#include <QPainter>

#include "ui/WindowTheme.h"

namespace tolm::screens {

Hairline::Hairline(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Hairline::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ui::themeOf(this).hairline);
}

}  // namespace tolm::screens
