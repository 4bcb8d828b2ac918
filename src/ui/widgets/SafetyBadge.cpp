#include "ui/widgets/SafetyBadge.h"

#include <QPainter>

#include "ui/Contrast.h"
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

namespace {

QFont fixedFont() { return monoFont(9, QFont::Medium); }

QString rawLabel(engine::ReclaimSafety safety) {
    const auto raw = engine::rawValue(safety);
    return QString::fromLatin1(raw.data(), qsizetype(raw.size()));
}

}  // namespace

SafetyBadge::SafetyBadge(engine::ReclaimSafety safety, QWidget* parent) : SafetyBadge(safety, Style::palette, parent) {}

SafetyBadge::SafetyBadge(engine::ReclaimSafety safety, Style style, QWidget* parent)
    : QWidget(parent), m_safety(safety), m_style(style) {
    setFont(style == Style::fixed ? fixedFont() : uiFont(11, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor SafetyBadge::fixedColor(engine::ReclaimSafety safety) {
    switch (safety) {
        case engine::ReclaimSafety::safe: return paletteCream();
        case engine::ReclaimSafety::regenerates: return paletteAmber();
        case engine::ReclaimSafety::review: break;
    }
    return paletteRust();
}

QSize SafetyBadge::fixedSize(engine::ReclaimSafety safety) {
    const QFontMetrics fm(fixedFont());
    return {fm.horizontalAdvance(rawLabel(safety)) + 12, fm.height() + 4};
}

void SafetyBadge::paintFixed(QPainter& p, const QRectF& box, engine::ReclaimSafety safety, const QColor& ground) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = fixedColor(safety);
    fill.setAlphaF(0.22f);
    p.fillPath(capsule(box), fill);
    p.setFont(fixedFont());
    p.setPen(readableOn(fixedColor(safety), composited(fill, ground)));
    p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, rawLabel(safety));
    p.restore();
}

void SafetyBadge::setSafety(engine::ReclaimSafety safety) {
    if (safety == m_safety) return;
    m_safety = safety;
    updateGeometry();
    update();
}

void SafetyBadge::setGround(std::optional<QColor> ground) {
    if (ground == m_ground) return;
    m_ground = ground;
    update();
}

QString SafetyBadge::label() const { return rawLabel(m_safety); }

QColor SafetyBadge::textColor() const {
    const TolmTheme theme = themeOf(this);
    const QColor ground = m_ground.value_or(theme.surface);
    const QColor color = m_style == Style::fixed ? fixedColor(m_safety) : safetyColor(m_safety, theme);
    QColor fill = color;
    fill.setAlphaF(m_style == Style::fixed ? 0.22f : 0.2f);
    return readableOn(color, composited(fill, ground));
}

QSize SafetyBadge::sizeHint() const {
    if (m_style == Style::fixed) return fixedSize(m_safety);
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(label()) + 16, fm.height() + 6};
}

void SafetyBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (m_style == Style::fixed) {
        paintFixed(p, QRectF(rect()), m_safety, m_ground.value_or(themeOf(this).surface));
        return;
    }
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
