/*
 * Draws reclaim-safety tags through Tag, in one of two looks. The palette style colours each grade
 * from the theme. The fixed style uses set colours, a monospaced font, tighter padding and a 0.22
 * wash. fixedLook and paletteLook build the TagLook that sizing, painting and textColor all share,
 * so the reported text colour matches the painted one. Static fixedSize and paintFixed let list
 * rows draw the fixed badge without a widget.
 */
#include "ui/widgets/SafetyBadge.h"

#include <QPainter>

#include "model/ToQString.h"
#include "ui/Fonts.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/Tag.h"

namespace tolm::ui {

// review, and any value the switch does not name, falls through to the alert colour.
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
constexpr QSize kFixedPadding(12, 4);
constexpr QSize kPalettePadding(16, 6);

QString rawLabel(engine::ReclaimSafety safety) {
    // The label is the grade's raw value turned into a QString, not a translated word.
    const auto raw = engine::rawValue(safety);
    return model::toQString(raw);
}

// A badge's tag: the grade's colour on a wash of it, the word readable over
// `ground`.
TagLook fixedLook(engine::ReclaimSafety safety, const QColor& ground) {
    const QColor color = SafetyBadge::fixedColor(safety);
    // The wash is 0.22 here and 0.2 for the palette look. The grade colour serves as both ink and
    // wash, and it is checked against the ground at kTextContrast.
    return {fixedFont(), color, color, 0.22, ground, kTextContrast};
}
TagLook paletteLook(engine::ReclaimSafety safety, const TolmTheme& theme, const QFont& font, const QColor& ground) {
    const QColor color = safetyColor(safety, theme);
    return {font, color, color, 0.2, ground, kTextContrast};
}

}  // namespace

SafetyBadge::SafetyBadge(engine::ReclaimSafety safety, QWidget* parent) : SafetyBadge(safety, Style::palette, parent) {}

SafetyBadge::SafetyBadge(engine::ReclaimSafety safety, Style style, QWidget* parent)
    : QWidget(parent), m_safety(safety), m_style(style) {
    // The font is chosen once from the style, which cannot change after construction.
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
    return Tag::sizeFor(rawLabel(safety), fixedFont(), kFixedPadding);
}

void SafetyBadge::paintFixed(QPainter& p, const QRectF& box, engine::ReclaimSafety safety, const QColor& ground) {
    Tag::paint(p, box, rawLabel(safety), fixedLook(safety, ground));
}

void SafetyBadge::setSafety(engine::ReclaimSafety safety) {
    // An unchanged grade skips the geometry update; a changed one can change the label's width and
    // so the size hint.
    if (safety == m_safety) return;
    m_safety = safety;
    updateGeometry();
    update();
}

void SafetyBadge::setGround(std::optional<QColor> ground) {
    // Comparing the optionals treats "no ground" and an explicit colour as different, so switching
    // between them repaints.
    if (ground == m_ground) return;
    m_ground = ground;
    update();
}

QString SafetyBadge::label() const { return rawLabel(m_safety); }

QColor SafetyBadge::textColor() const {
    const TolmTheme theme = themeOf(this);
    // Without an explicit ground, the theme's surface is used, the same choice paintEvent makes.
    const QColor ground = m_ground.value_or(theme.surface);
    return Tag::inkOf(m_style == Style::fixed ? fixedLook(m_safety, ground)
                                              : paletteLook(m_safety, theme, font(), ground));
}

QSize SafetyBadge::sizeHint() const {
    // The fixed style's size does not depend on the widget's font; it comes from the static
    // fixedFont.
    if (m_style == Style::fixed) return fixedSize(m_safety);
    return Tag::sizeFor(label(), font(), kPalettePadding);
}

void SafetyBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const TolmTheme theme = themeOf(this);
    const QColor ground = m_ground.value_or(theme.surface);
    if (m_style == Style::fixed) {
        paintFixed(p, QRectF(rect()), m_safety, ground);
        return;
    }
    Tag::paint(p, QRectF(rect()), label(), paletteLook(m_safety, theme, font(), ground));
}

}  // namespace tolm::ui
