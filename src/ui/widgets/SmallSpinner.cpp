#include "ui/widgets/SmallSpinner.h"

#include <QPainter>

#include <cmath>

#include "ui/FrameClock.h"
#include "ui/ReduceMotion.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

SmallSpinner::SmallSpinner(QWidget* parent) : QWidget(parent), m_clock(new FrameClock(this)) {
    setFixedSize(kSize, kSize);
    m_clock->setWanted(true);
}

void SmallSpinner::paintEvent(QPaintEvent*) {
    const TolmTheme t = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(QPen(t.hairline, 2));
    p.drawEllipse(box);
    const double turn = reduceMotion() ? 0 : std::fmod(FrameClock::referenceSeconds(), 1.0);
    p.setPen(QPen(t.inkSoft, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(box, static_cast<int>(90 * 16 - turn * 360 * 16), -100 * 16);
}

}  // namespace tolm::ui
