/*
 * Sizes and paints capsule tags. The static sizeFor and paint serve callers that draw tags
 * themselves, and the widget's sizeHint and paintEvent reuse them with its own text, font, padding
 * and role colours. inkOf chooses the word's colour, which paint applies after filling the capsule
 * with the wash.
 */
#include "ui/widgets/Tag.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/Contrast.h"
#include "ui/Shapes.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

Tag::Tag(const QString& text, const QFont& font, ThemeRole ink, ThemeRole wash, double washOpacity, QSize padding,
         QWidget* parent)
    : QWidget(parent), m_text(text), m_ink(ink), m_wash(wash), m_washOpacity(washOpacity), m_padding(padding) {
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Tag::sizeFor(const QString& text, const QFont& font, QSize padding) {
    const QFontMetrics metrics(font);
    // Padding is the total added to each dimension, not per side: a 40 px advance with 12×4
    // padding and a 16 px font height gives 52×20.
    return {metrics.horizontalAdvance(text) + padding.width(), metrics.height() + padding.height()};
}

QSize Tag::sizeHint() const { return sizeFor(m_text, font(), m_padding); }

QColor Tag::inkOf(const TagLook& look) {
    // With no ground the ink is used as given.
    if (!look.ground) return look.ink;
    QColor wash = look.wash;
    wash.setAlphaF(static_cast<float>(look.washOpacity));
    // The wash is composited over the ground first, so contrast is measured against the colour the
    // word actually sits on; paintedContrast sets the target from the font.
    return readableOn(look.ink, composited(wash, *look.ground), paintedContrast(look.font, look.contrast));
}

void Tag::paint(QPainter& painter, const QRectF& box, const QString& text, const TagLook& look) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor wash = look.wash;
    wash.setAlphaF(static_cast<float>(look.washOpacity));
    painter.fillPath(capsule(box), wash);
    painter.setFont(look.font);
    painter.setPen(inkOf(look));
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter.restore();
}

void Tag::paintEvent(QPaintEvent*) {
    const TolmTheme theme = themeOf(this);
    QPainter painter(this);
    // The widget passes no ground, so its word is painted in its ink role's colour unchanged.
    paint(painter, QRectF(rect()), m_text,
          {font(), roleColor(theme, m_ink), roleColor(theme, m_wash), m_washOpacity, std::nullopt, kTextContrast});
}

}  // namespace tolm::ui
