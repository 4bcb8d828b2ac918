/*
 * Paints a capsule-shaped button and can spring it between its enabled and disabled looks.
 * paintEvent lays the disabled fill down first, draws the enabled look over it at an opacity given
 * by enabledBlend, and mixes the text colour by the same amount. The static paintFace,
 * paintFocusRing and faceSize let rows draw the same face without a widget. Setting a fill or text
 * colour switches the look to custom. Springing works only after setSpringsBetweenStates(true),
 * which creates the FrameClock that changeEvent drives and whose frames repaint until the spring
 * settles.
 */
#include "ui/widgets/CapsuleButton.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/Contrast.h"
#include "ui/Fonts.h"
#include "ui/FrameClock.h"
#include "ui/KeyboardFocus.h"
#include "ui/ReduceMotion.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

// The delegated constructor sets the brand look, so the requested look is applied afterwards.
CapsuleButton::CapsuleButton(const QString& text, Look look, QWidget* parent)
    : CapsuleButton(text, uiFont(12, QFont::Medium), QSize(12, 6), parent) {
    m_look = look;
}

CapsuleButton::CapsuleButton(const QString& text, const QFont& font, QSize padding, QWidget* parent)
    : QAbstractButton(parent), m_look(Look::brand), m_padding(padding) {
    followKeyboardFocus(this);
    setText(text);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CapsuleButton::setSymbol(std::string symbol) {
    m_symbol = std::move(symbol);
    updateGeometry();
    update();
}

// pixelSize is not positive for a font sized in points, so 12 px is used then.
double CapsuleButton::symbolSize() const { return font().pixelSize() > 0 ? font().pixelSize() : 12.0; }

void CapsuleButton::setLook(Look look) {
    m_look = look;
    update();
}

void CapsuleButton::setPadding(QSize padding) {
    m_padding = padding;
    updateGeometry();
    update();
}

void CapsuleButton::setFill(const QBrush& fill) {
    m_fill = fill;
    m_look = Look::custom;
    update();
}

void CapsuleButton::setTextColor(const QColor& color) {
    m_textColor = color;
    m_look = Look::custom;
    update();
}

void CapsuleButton::setDisabledFill(std::optional<QBrush> fill) {
    m_disabledFill = std::move(fill);
    update();
}

void CapsuleButton::setSpringsBetweenStates(bool springs) {
    m_springs = springs;
    if (springs && !m_clock) {
        m_clock = new FrameClock(this);
        m_clock->setOnFrame([this] {
            // Elapsed milliseconds become seconds for the spring. Once it settles, the clock is
            // released, and the frame still repaints to draw the final state.
            if (m_springing && m_spring.settledAt(static_cast<double>(m_springSince.elapsed()) / 1000.0)) {
                m_springing = false;
                m_clock->setWanted(false);
            }
            update();
        });
    }
}

// m_springing alone can stay set after the clock stops, so both are checked.
bool CapsuleButton::isSpringing() const { return m_springing && m_clock && m_clock->isRunning(); }

double CapsuleButton::enabledBlend() const {
    // Outside a spring the blend snaps to the current enabled state.
    if (!m_springing) return isEnabled() ? 1.0 : 0.0;
    return std::clamp(m_spring.valueAt(static_cast<double>(m_springSince.elapsed()) / 1000.0), 0.0, 1.0);
}

void CapsuleButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange || !m_springs) return;
    const double target = isEnabled() ? 1.0 : 0.0;
    // When hidden or under reduce motion, any spring stops, and the next paint shows the new state
    // at once.
    if (!isVisible() || reduceMotion()) {
        m_springing = false;
        m_clock->setWanted(false);
        return;
    }
    // From wherever a spring under way stands, with its speed.
    const double from =
        m_springing ? m_spring.valueAt(static_cast<double>(m_springSince.elapsed()) / 1000.0) : 1.0 - target;
    const double velocity =
        m_springing ? m_spring.velocityAt(static_cast<double>(m_springSince.elapsed()) / 1000.0) : 0.0;
    m_spring = CriticalSpring(from, target, velocity, 0.5);
    m_springSince.start();
    m_springing = true;
    m_clock->setWanted(true);
}

QColor CapsuleButton::textColor() const { return inkFor(isEnabled()); }

QColor CapsuleButton::inkFor(bool enabled) const {
    const TolmTheme t = themeOf(this);
    if (!enabled) return t.inkSoft;
    return lookInk(m_look, t, m_textColor);
}

// The custom colour is used only by Look::custom; the other looks fix their own ink.
QColor CapsuleButton::lookInk(Look look, const TolmTheme& theme, const QColor& custom) {
    switch (look) {
        case Look::brand: return amberButtonInk();
        case Look::alert: return Qt::white;
        case Look::quiet: return theme.ink;
        case Look::custom: break;
    }
    return custom;
}

void CapsuleButton::fillLook(QPainter& painter, const QPainterPath& shape, const QRectF& box, Look look,
                             const TolmTheme& theme, const QBrush& fill, const QColor& ink) {
    switch (look) {
        case Look::brand: painter.fillPath(shape, placedIn(brandGradient(), box)); break;
        case Look::alert: painter.fillPath(shape, theme.alert); break;
        case Look::quiet:
            painter.fillPath(shape, theme.surfaceHi);
            strokeCapsuleInside(painter, box, theme.hairline, 1.0);
            break;
        // A light tint under white text is deepened until the text reads.
        case Look::custom: painter.fillPath(shape, readableUnder(fill, ink)); break;
    }
}

void CapsuleButton::paintFace(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, Look look,
                              const TolmTheme& theme, const QBrush& fill, const QColor& ink, bool hovered) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = capsule(box);
    const QColor faceInk = lookInk(look, theme, ink);
    fillLook(painter, shape, box, look, theme, fill, faceInk);
    // A white overlay of alpha 28 out of 255 lightens any fill evenly for hover.
    if (hovered) painter.fillPath(shape, QColor(255, 255, 255, 28));
    painter.setPen(faceInk);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

void CapsuleButton::paintFocusRing(QPainter& painter, const QRectF& box, Look look, const QColor& ink,
                                   const TolmTheme& theme) {
    // The quiet face is pale, so it takes the theme's focus colour at the edge.
    if (look == Look::quiet) {
        strokeCapsuleInside(painter, box, focusRingColor(theme), kFocusRingWidth);
    } else {
        strokeCapsuleInside(painter, box.adjusted(2, 2, -2, -2), ink, kFocusRingWidth);
    }
}

// For example, a 60 px text with padding 12 by 6 and a 15.2 px line gives 84 by 27.2, rounded up
// to 84 by 28.
QSizeF CapsuleButton::faceSize(const QString& text, const QFont& font, QSizeF padding) {
    const QFontMetricsF metrics(font);
    return {std::ceil(metrics.horizontalAdvance(text) + 2 * padding.width()),
            std::ceil(metrics.height() + 2 * padding.height())};
}

QSize CapsuleButton::sizeHint() const {
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text()) + 2 * m_padding.width();
    // The symbol takes its box, 1.15 times its size rounded up, plus the gap. At 12 px that is 14
    // + 6 = 20 px more.
    if (!m_symbol.empty()) width += static_cast<int>(std::ceil(symbolSize() * 1.15)) + kSymbolGap;
    return {width, metrics.height() + 2 * m_padding.height()};
}

void CapsuleButton::paintEvent(QPaintEvent*) {
    const TolmTheme t = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pressed button dims everything drawn after this line, the focus ring and text included.
    if (isDown()) painter.setOpacity(0.75);
    const QRectF box = QRectF(rect());
    const QPainterPath shape = capsule(box);
    const double blend = enabledBlend();
    // The disabled layer is drawn whenever the blend is below 1, so the enabled look fades in over
    // it.
    if (blend < 1.0) {
        if (m_disabledFill) {
            painter.fillPath(shape, *m_disabledFill);
        } else {
            painter.fillPath(shape, t.surfaceHi);
            strokeCapsuleInside(painter, box, t.hairline, 1.0);
        }
    }
    if (blend > 0.0) {
        // The enabled look as it is when enabled, also while it fades out:
        // fitted to the disabled ink, a custom fill would turn pale or dark.
        painter.save();
        painter.setOpacity(painter.opacity() * blend);
        fillLook(painter, shape, box, m_look, t, m_fill, inkFor(true));
        painter.restore();
    }
    QColor ink = textColor();
    // Each channel is interpolated linearly. At blend 0.25 the ink is a quarter of the way from
    // the soft ink to the enabled ink.
    if (blend > 0.0 && blend < 1.0) {
        const QColor off = inkFor(false);
        const QColor on = inkFor(true);
        ink = QColor::fromRgbF(
            off.redF() + (on.redF() - off.redF()) * blend, off.greenF() + (on.greenF() - off.greenF()) * blend,
            off.blueF() + (on.blueF() - off.blueF()) * blend, off.alphaF() + (on.alphaF() - off.alphaF()) * blend);
    }
    // The focus ring uses the blended ink, so it fades together with the label.
    if (showsKeyboardFocus(this)) paintFocusRing(painter, box, m_look, ink, t);
    QRectF label = box;
    if (!m_symbol.empty()) {
        // Symbol, gap and text centred as one group.
        const double symbolBox = std::ceil(symbolSize() * 1.15);
        const double group = symbolBox + kSymbolGap + QFontMetricsF(font()).horizontalAdvance(text());
        // The symbol, gap and text are centred as one group. For a 100 px box and a 60 px group,
        // the group starts 20 px in.
        const double left = box.left() + (box.width() - group) / 2;
        Symbols::draw(painter, QRectF(left, box.top(), symbolBox, box.height()), m_symbol, ink, symbolSize());
        label = QRectF(left + symbolBox + kSymbolGap, box.top(), group - symbolBox - kSymbolGap, box.height());
    }
    painter.setPen(ink);
    painter.setFont(font());
    // With a symbol the label box is exactly the text's width, so left alignment puts the text
    // right after the gap.
    painter.drawText(
        label, (m_symbol.empty() ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, text());
}

}  // namespace tolm::ui
