/*
 * Implements a rolling text transition driven by elapsed time. setText records the old and new
 * strings and restarts a 0.5 s critically damped spring from 0 to 1; progress reads that spring
 * against a wall clock; paint offsets and fades each glyph by that progress. Nothing here
 * schedules frames: the owning widget polls isRolling and repaints until it turns false.
 */
#include "ui/RollingText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace tolm::ui {

void RollingText::setText(const QString& text, bool animated) {
    // Setting the same text again neither restarts nor cancels a roll under way.
    if (text == m_text) return;
    m_previous = m_text;
    m_text = text;
    // A first value, rolling from empty, appears at once.
    m_rolling = animated && !m_previous.isEmpty();
    if (m_rolling) {
        m_spring = CriticalSpring(0, 1, 0, 0.5);
        m_clock.start();
    }
}

double RollingText::progress() const {
    if (!m_rolling) return 1.0;
    const double t = m_clock.elapsed() / 1000.0;
    // Once settled the roll counts as finished, even though the spring's value is only within 1e-4
    // of 1.
    if (m_spring.settledAt(t)) return 1.0;
    return std::clamp(m_spring.valueAt(t), 0.0, 1.0);
}

bool RollingText::isRolling() const { return m_rolling && progress() < 1.0; }

void RollingText::paint(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QFont& font,
                        const QColor& color) const {
    const QFontMetricsF metrics(font);
    const double lineHeight = metrics.height();
    // Centres the line's full height in the box, with the baseline one ascent below that line's
    // top.
    const double baseline = box.center().y() - lineHeight / 2 + metrics.ascent();
    auto leftFor = [&](const QString& s) {
        const double w = metrics.horizontalAdvance(s);
        if (alignment & Qt::AlignRight) return box.right() - w;
        if (alignment & Qt::AlignHCenter) return box.center().x() - w / 2;
        return box.left();
    };
    painter.save();
    painter.setFont(font);
    const double p = progress();
    if (p >= 1.0) {
        painter.setPen(color);
        painter.drawText(QPointF(leftFor(m_text), baseline), m_text);
        painter.restore();
        return;
    }
    // Old glyphs rise out by one line and fade; new ones rise in from below.
    const double shift = lineHeight * kTravel;
    auto draw = [&](const QString& s, double x, double dy, double opacity) {
        QColor c = color;
        c.setAlphaF(static_cast<float>(color.alphaF() * std::clamp(opacity, 0.0, 1.0)));
        painter.setPen(c);
        painter.drawText(QPointF(x, baseline + dy), s);
    };
    if (m_previous.size() != m_text.size()) {
        draw(m_previous, leftFor(m_previous), -shift * p, 1 - p);
        draw(m_text, leftFor(m_text), shift * (1 - p), p);
    } else {
        const double left = leftFor(m_text);
        for (qsizetype i = 0; i < m_text.size(); ++i) {
            // Positions come from prefix advances of the new text, so a changed old glyph is drawn
            // where the new glyph stands.
            const double x = left + metrics.horizontalAdvance(m_text.left(i));
            if (m_text.at(i) == m_previous.at(i)) {
                draw(QString(m_text.at(i)), x, 0, 1);
            } else {
                draw(QString(m_previous.at(i)), x, -shift * p, 1 - p);
                draw(QString(m_text.at(i)), x, shift * (1 - p), p);
            }
        }
    }
    painter.restore();
}

}  // namespace tolm::ui
