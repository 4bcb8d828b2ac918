/*
 * Paints the orb from a cached pixmap and, while pulsing, scales that pixmap about its centre on
 * each frame. stillImage renders the rings, glow and gradient disc once per tint, theme darkness
 * and device pixel ratio. paintEvent fetches that image on every paint and applies currentScale.
 * The pulse is armed in showEvent, timed by m_pulseClock and kept repainting by the FrameClock.
 */
#include "ui/widgets/ModuleOrb.h"

#include <QPainter>

#include "ui/FrameClock.h"
#include "ui/MotionCurves.h"
#include "ui/ReduceMotion.h"
#include "ui/SoftShadow.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {
namespace {

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

}  // namespace

ModuleOrb::ModuleOrb(model::Screen screen, bool pulsing, QWidget* parent)
    : QWidget(parent), m_screen(screen), m_pulsing(pulsing), m_clock(new FrameClock(this)) {
    const int side = kSide + 2 * kOverhang;
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

bool ModuleOrb::isPulseRunning() const { return m_clock->isRunning(); }

double ModuleOrb::currentScale() const {
    // The scale stays 1 for a non-pulsing orb and before the first showing. It also stays 1
    // whenever reduce motion is on, even after a pulse has started.
    if (!m_pulse || reduceMotion()) return 1.0;
    return orbPulseScale(m_pulseClock.elapsed() / 1000.0);
}

void ModuleOrb::showEvent(QShowEvent*) {
    // Each showing is a fresh orb: the pulse starts again from scale 1.
    if (m_pulsing && !reduceMotion()) {
        m_pulse = true;
        m_pulseClock.start();
        m_clock->setWanted(true);
    }
}

QPixmap ModuleOrb::stillImage(qreal dpr) {
    const TolmTheme t = themeOf(this);
    const QColor tintColor = tint(m_screen);
    // Changing the tint's rgba, the dark flag or the ratio gives a new key: moving to a 2× screen
    // re-renders the image.
    const QString key = QStringLiteral("%1|%2|%3").arg(tintColor.rgba()).arg(t.isDark).arg(dpr);
    if (key == m_stillKey && !m_still.isNull()) return m_still;

    const int side = width();
    // The pixmap is sized in device pixels (300 logical at ratio 2 is 600 × 600) and tagged with
    // the ratio, so it still draws 300 logical pixels wide.
    QPixmap pm(QSize(side, side) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(side / 2.0, side / 2.0);

    for (int i = 0; i < 3; ++i) {
        // The rings are 120, 172 and 224 across at alphas 0.16, 0.115 and 0.07; the outermost
        // spans kSide.
        const double d = 120 + 52 * i;
        QPen pen(withAlpha(tintColor, 0.16 - 0.045 * i), 1);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, d / 2, d / 2);
    }
    fillBlurredDisc(p, c, 75, 45, withAlpha(tintColor, 0.5));
    fillBlurredDisc(p, c + QPointF(0, 8), 52, 20, withAlpha(tintColor, 0.5));
    // The core is a 104-pixel disc centred in the pixmap; the symbol is drawn over it in white.
    const QRectF core(c.x() - 52, c.y() - 52, 104, 104);
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(placedIn(t.orbGradient(tintColor), core)));
    p.drawEllipse(core);
    Symbols::draw(p, core, model::symbol(m_screen), Qt::white, 42);
    p.end();

    m_still = pm;
    m_stillKey = key;
    return m_still;
}

void ModuleOrb::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap still = stillImage(devicePixelRatioF());
    const double scale = currentScale();
    // The transform scales about the widget's centre and is skipped at rest, so the pixmap then
    // draws unscaled.
    if (scale != 1.0) {
        const QPointF c(width() / 2.0, height() / 2.0);
        p.translate(c);
        p.scale(scale, scale);
        p.translate(-c);
    }
    p.drawPixmap(0, 0, still);
}

}  // namespace tolm::ui
