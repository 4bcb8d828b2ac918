#include "ui/widgets/SafetyBadge.h"

#include <QPainter>

#include "ui/Fonts.h"
#include "ui/Shapes.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {

QColor safetyColor(engine::ReclaimSafety safety, const TolmTheme& theme) {
    switch (safety) {
        case engine::ReclaimSafety::safe: return QColor(50, 199, 123);
        case engine::ReclaimSafety::regenerates: return theme.accent;
        case engine::ReclaimSafety::review: break;
    }
    return theme.alert;
}

SafetyBadge::SafetyBadge(engine::ReclaimSafety safety, QWidget* parent) : QWidget(parent), m_safety(safety) {
    setFont(uiFont(11, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SafetyBadge::setSafety(engine::ReclaimSafety safety) {
    if (safety == m_safety) return;
    m_safety = safety;
    updateGeometry();
    update();
}

QString SafetyBadge::label() const {
    const auto raw = engine::rawValue(m_safety);
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

QColor SafetyBadge::textColor() const {
    const TolmTheme theme = themeOf(this);
    const QColor color = safetyColor(m_safety, theme);
    return theme.isDark ? color : blended(color, Qt::black, 0.3);
}

QSize SafetyBadge::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(label()) + 16, fm.height() + 6};
}

void SafetyBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = safetyColor(m_safety, themeOf(this));
    fill.setAlphaF(0.2f);
    const QRectF box(rect());
    p.fillPath(capsule(box), fill);
    p.setFont(font());
    p.setPen(textColor());
    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, label());
}

}  // namespace tolm::ui
