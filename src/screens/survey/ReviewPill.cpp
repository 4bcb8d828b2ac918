/*
 * Paints a fixed-size capsule button. sizeHint pads the text by kPadX on each side and kPadY above
 * and below. paintEvent fills a rounded rectangle with the brand gradient, darkens it while
 * pressed, rings it when keyboard focus shows, and centres the text in the amber ink.
 */
#include "screens/survey/ReviewPill.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/Fonts.h"
#include "ui/KeyboardFocus.h"
#include "ui/Shapes.h"
#include "ui/TolmTheme.h"

namespace tolm::screens {

ReviewPill::ReviewPill(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    ui::followKeyboardFocus(this);
    setText(text);
    setFont(ui::uiFont(13, QFont::Medium));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ReviewPill::sizeHint() const {
    const QFontMetrics metrics(font());
    return {kPadX + metrics.horizontalAdvance(text()) + kPadX, kPadY + metrics.height() + kPadY};
}

void ReviewPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    QPainterPath capsule;
    // A radius of half the height turns each end into a half circle: a 20 px text height makes the
    // pill 42 px tall with a 21 px radius.
    capsule.addRoundedRect(frame, frame.height() / 2, frame.height() / 2);
    p.fillPath(capsule, ui::placedIn(ui::brandGradient(), frame));
    if (isDown()) p.fillPath(capsule, QColor(0, 0, 0, 30));
    // On the amber fill the ring takes the ink's colour, as the brand
    // buttons' rings do.
    if (ui::showsKeyboardFocus(this)) ui::strokeCapsuleInside(p, frame, ui::amberButtonInk(), ui::kFocusRingWidth);
    p.setFont(font());
    p.setPen(ui::amberButtonInk());
    p.drawText(frame, Qt::AlignCenter | Qt::TextSingleLine, text());
}

}  // namespace tolm::screens
