/*
 * Paints a capsule track in the hairline colour and, clipped to it, a gradient highlight.
 * progressHighlightSpan places the highlight for the phase read from FrameClock's reference time
 * and the reduce-motion setting. The clock is wanted from construction, so frames are requested
 * without any call from outside.
 */
#include "ui/widgets/ModuleProgressBar.h"

#include <QPainter>

#include "ui/FrameClock.h"
#include "ui/MotionCurves.h"
#include "ui/ReduceMotion.h"
#include "ui/Shapes.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

ModuleProgressBar::ModuleProgressBar(QColor color, int width, QWidget* parent)
    : QWidget(parent), m_color(std::move(color)), m_clock(new FrameClock(this)) {
    setFixedSize(width, kHeight);
    m_clock->setWanted(true);
}

void ModuleProgressBar::setColor(const QColor& color) {
    m_color = color;
    update();
}

bool ModuleProgressBar::isAnimating() const { return m_clock->isRunning(); }

double ModuleProgressBar::phase() const {
    return progressHighlightPhase(FrameClock::referenceSeconds(), reduceMotion());
}

void ModuleProgressBar::paintEvent(QPaintEvent*) {
    const TolmTheme t = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(rect());
    const QPainterPath track = capsule(bar);
    // Clipping to the track cuts any part of the highlight outside it at the track's rounded ends.
    p.setClipPath(track);
    p.fillPath(track, t.hairline);
    const HighlightSpan span = progressHighlightSpan(bar.width(), phase());
    const QRectF highlight(span.left, 0, span.width, bar.height());
    p.fillPath(capsule(highlight), QBrush(placedIn(t.orbGradient(m_color), highlight)));
}

}  // namespace tolm::ui
