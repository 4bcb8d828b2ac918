/*
 * A checkable QAbstractButton drawn as a capsule track with a white knob, and its text to the
 * right. QAbstractButton supplies click and Space handling and the checked state. paintEvent reads
 * isChecked to put the knob at one end and to pick the track colour, while sizeHint reserves room
 * for the track, the gap and the text.
 */
#include "ui/widgets/ToggleSwitch.h"

#include <QFocusEvent>
#include <QPainter>

#include "ui/Fonts.h"
#include "ui/KeyboardFocus.h"
#include "ui/Shapes.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {
namespace {

constexpr int kTrackWidth = 26;
constexpr int kTrackHeight = 15;
constexpr int kGap = 6;

}  // namespace

ToggleSwitch::ToggleSwitch(const QString& label, QWidget* parent) : QAbstractButton(parent) {
    followKeyboardFocus(this);
    setCheckable(true);
    setText(label);
    setFont(uiFont(12));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
    const QFontMetrics metrics(font());
    // The width is track plus gap plus text advance plus 2 px, so an advance of 60 gives 26 + 6 +
    // 60 + 2 = 94. The height is the taller of the track and the font.
    return {kTrackWidth + kGap + metrics.horizontalAdvance(text()) + 2, std::max(kTrackHeight, metrics.height())};
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TolmTheme theme = themeOf(this);
    // The track is centred vertically in the widget.
    const QRectF track(0.5, (height() - kTrackHeight) / 2.0, kTrackWidth, kTrackHeight);
    const bool on = isChecked();
    painter.fillPath(capsule(track), on ? theme.accent : blended(theme.surfaceHi, theme.ink, 0.18));
    // The knob is 3 px smaller than the track, leaving 1.5 px around it: 12 px in a 15 px track.
    // Off puts it at x = 0.5 + 1.5 = 2; on puts it at 26.5 − 1.5 − 12 = 13.
    const double knob = kTrackHeight - 3;
    const double knobX = on ? track.right() - 1.5 - knob : track.left() + 1.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(knobX, track.top() + 1.5, knob, knob));
    if (showsKeyboardFocus(this)) {
        painter.setPen(QPen(focusRingColor(theme), kFocusRingWidth));
        painter.setBrush(Qt::NoBrush);
        // The ring's path is the track grown by 0.25 px on each side.
        painter.drawPath(capsule(track.adjusted(-0.25, -0.25, 0.25, 0.25)));
    }

    painter.setFont(font());
    painter.setPen(theme.ink);
    // The text box starts kGap right of the track and takes the rest of the width.
    painter.drawText(QRectF(track.right() + kGap, 0, width() - track.right() - kGap, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
}

}  // namespace tolm::ui
