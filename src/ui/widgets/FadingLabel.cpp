/*
 * Keeps the current and previous text with their colours; while a fade runs, a frame clock
 * repaints each frame and paintEvent draws the old text at falling opacity under the new one at
 * rising opacity, both driven by the elapsed-time progress. When progress reaches 1 the frame
 * callback stops the clock, clears the fading flag and asks for new geometry, so sizeHint shrinks
 * from the wider of the two texts to the current one.
 */
#include "ui/widgets/FadingLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/FrameClock.h"
#include "ui/MotionCurves.h"
#include "ui/ReduceMotion.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

FadingLabel::FadingLabel(const QString& text, const QFont& font, ThemeRole role, QWidget* parent)
    : QWidget(parent), m_text(text), m_role(role), m_clock(new FrameClock(this)) {
    setFont(font);
    m_clock->setOnFrame([this] {
        // Frames keep arriving until progress saturates; this check, not a timer, ends the fade.
        if (progress() >= 1.0) {
            m_fading = false;
            m_clock->setWanted(false);
            // The old text no longer needs room: give back its width.
            updateGeometry();
        }
        update();
    });
}

void FadingLabel::setText(const QString& text, std::optional<QColor> color, bool animated) {
    // The same text and colour change nothing and leave a running fade alone.
    if (text == m_text && color == m_color) return;
    // A colour-only change never fades, since the texts match.
    const bool fade = animated && isVisible() && !reduceMotion() && text != m_text;
    m_oldText = m_text;
    m_oldColor = m_color;
    m_text = text;
    m_color = color;
    m_fading = fade;
    if (fade) m_since.start();
    m_clock->setWanted(fade);
    updateGeometry();
    update();
}

QColor FadingLabel::textColor() const { return m_color ? *m_color : roleColor(themeOf(this), m_role); }

bool FadingLabel::isFading() const { return m_fading && m_clock->isRunning(); }

double FadingLabel::progress() const {
    if (!m_fading || !m_since.isValid()) return 1.0;
    // Milliseconds to seconds over 0.35 s: 175 ms gives 0.5, and anything past 350 ms clamps to 1.
    return std::clamp(static_cast<double>(m_since.elapsed()) / 1000.0 / kFadeSeconds, 0.0, 1.0);
}

QSize FadingLabel::sizeHint() const {
    const QFontMetricsF metrics(font());
    const double width =
        std::max(metrics.horizontalAdvance(m_text), m_fading ? metrics.horizontalAdvance(m_oldText) : 0.0);
    return {static_cast<int>(std::ceil(width)) + 1, static_cast<int>(std::ceil(metrics.height()))};
}

void FadingLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    const TolmTheme theme = themeOf(this);
    const double shown = m_fading ? easeInOut(progress()) : 1.0;
    const auto draw = [&](const QString& text, const std::optional<QColor>& fixed, double opacity) {
        if (opacity <= 0.0 || text.isEmpty()) return;
        p.setOpacity(opacity);
        p.setPen(fixed ? *fixed : roleColor(theme, m_role));
        p.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    };
    if (m_fading) draw(m_oldText, m_oldColor, 1.0 - shown);
    draw(m_text, m_color, shown);
}

}  // namespace tolm::ui
