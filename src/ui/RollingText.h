#pragma once
// The numeric-text transition: when a figure changes inside an animated
// update, the characters that differ roll — the old one rises out of its line
// and fades, the new one rises in from below — on a critically damped spring
// of 0.5 s. Characters that stay the same stand still. Meant for monospaced
// figures (columns line up); texts of different lengths roll as a whole.
// A plain helper that a widget paints with, driving frames with FrameClock.
// Main thread only.

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QRectF>
#include <QString>

#include "ui/MotionCurves.h"

class QPainter;

namespace tolm::ui {

class RollingText {
public:
    // How far a glyph travels while it rolls out or in, in line heights.
    static constexpr double kTravel = 0.6;

    // Sets the text; rolls from the old one when `animated`, else changes at once.
    void setText(const QString& text, bool animated);
    const QString& text() const { return m_text; }

    // Whether a roll is under way (the widget keeps asking for frames until not).
    bool isRolling() const;

    // Paints the text, single line, in `box` with the alignment's horizontal
    // part, vertically centred.
    void paint(QPainter& painter, const QRectF& box, Qt::Alignment alignment, const QFont& font,
               const QColor& color) const;

    // 0 at the start of a roll, 1 at its end (and when not rolling).
    double progress() const;

private:
    QString m_text;
    QString m_previous;
    CriticalSpring m_spring;
    QElapsedTimer m_clock;
    bool m_rolling = false;
};

}  // namespace tolm::ui
