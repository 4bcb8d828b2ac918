/*
 * Lays out the idle face as one centred column of orb, title, wrapped subtitle and scan button.
 * layOut places each piece by hand, using the same sum of heights that columnHeight reports for
 * the minimum size. Each text setter and each resize runs layOut again. HeroScanButton paints its
 * tinted capsule inside margins reserved for its shadow, so its widget is larger than the capsule
 * it draws. layOut places the button by shifting it up by its top overhang.
 */
#include "ui/widgets/ModuleHero.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/Contrast.h"
#include "ui/Fonts.h"
#include "ui/KeyboardFocus.h"
#include "ui/Shapes.h"
#include "ui/SoftShadow.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/ModuleOrb.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {
namespace {

constexpr int kSpacing = 20;
constexpr int kTextSpacing = 6;
constexpr int kButtonExtra = 6;
// The subtitle wraps at this width at most; a narrower frame wraps it at the frame's width.
constexpr int kSubtitleWidth = 420;

QFont buttonFont() { return uiFont(15, QFont::Medium); }

}  // namespace

HeroScanButton::HeroScanButton(model::Screen screen, const QString& label, QWidget* parent)
    : QAbstractButton(parent), m_screen(screen) {
    setText(label);
    followKeyboardFocus(this);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize HeroScanButton::capsuleSize() const {
    const QFontMetricsF metrics(buttonFont());
    // The capsule is the label's advance plus 56 by its line height plus 26, each rounded up: a
    // label 100.3 wide and 18.2 tall gives 157 × 45.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 56,
            static_cast<int>(std::ceil(metrics.height())) + 26};
}

QSize HeroScanButton::sizeHint() const {
    // The overhangs are added around the capsule: 157 × 45 becomes 199 × 87 (157 + 2·21, 45 + 15 +
    // 27).
    return capsuleSize() + QSize(2 * kSideOverhang, kTopOverhang + kBottomOverhang);
}

void HeroScanButton::paintEvent(QPaintEvent*) {
    const TolmTheme t = themeOf(this);
    const QColor tintColor = tint(m_screen);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Pressed feedback dims the whole button to 80%, shadow included.
    if (isDown()) p.setOpacity(0.8);
    // The capsule's rectangle is the widget less its overhangs; the shadow is drawn outward into
    // those margins, offset 6 down.
    const QRectF body(kSideOverhang, kTopOverhang, width() - 2 * kSideOverhang,
                      height() - kTopOverhang - kBottomOverhang);
    QColor shadow = tintColor;
    shadow.setAlphaF(0.4f);
    drawShadow(p, capsule(body), 14, shadow, QPointF(0, 6));
    // The tint deepened where white would not read on it (the light tints).
    p.fillPath(capsule(body), readableUnder(QBrush(placedIn(t.orbGradient(tintColor), body)), Qt::white));
    // The keyboard's ring in the label's white, inside the edge as a filled
    // capsule button draws it: white reads on the deepened tint as the label
    // does, where a veil of white would not stand out from it.
    if (showsKeyboardFocus(this)) strokeCapsuleInside(p, body.adjusted(2, 2, -2, -2), Qt::white, kFocusRingWidth);
    p.setFont(buttonFont());
    p.setPen(Qt::white);
    p.drawText(body, Qt::AlignCenter, text());
}

ModuleHero::ModuleHero(model::Screen screen, const QString& title, const QString& subtitle, const QString& scanLabel,
                       QWidget* parent)
    : QWidget(parent),
      m_orb(new ModuleOrb(screen, false, this)),
      m_title(new ThemedLabel(title, uiFont(30, QFont::DemiBold), ThemeRole::ink, this)),
      m_subtitle(new ThemedLabel(subtitle, uiFont(14), ThemeRole::inkSoft, this)),
      m_button(new HeroScanButton(screen, scanLabel, this)) {
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_subtitle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_subtitle->setWordWrap(true);
    // The glow reaches over the text; the text and the button stay on top.
    m_orb->lower();
}

void ModuleHero::setTitle(const QString& title) {
    m_title->setText(title);
    layOut();
}

void ModuleHero::setSubtitle(const QString& subtitle) {
    m_subtitle->setText(subtitle);
    layOut();
}

void ModuleHero::setScanLabel(const QString& label) {
    m_button->setText(label);
    layOut();
}

int ModuleHero::columnHeight(int width) const {
    // The width is clamped to 1..420, so heightForWidth never receives zero or a negative width.
    const int textWidth = std::min(kSubtitleWidth, std::max(width, 1));
    // The column's height is 224 for the orb, 20, the title, 6, the wrapped subtitle, 26 and the
    // capsule's height. It counts the capsule only, not the button's shadow margins.
    return ModuleOrb::kSide + kSpacing + m_title->sizeHint().height() + kTextSpacing +
           m_subtitle->heightForWidth(textWidth) + kSpacing + kButtonExtra + m_button->capsuleSize().height();
}

QSize ModuleHero::minimumSizeHint() const {
    // The minimum width is the orb widget's 224 + 2·38 = 300; the minimum height is the column
    // with the subtitle wrapped at the full 420.
    return {ModuleOrb::kSide + 2 * ModuleOrb::kOverhang, columnHeight(kSubtitleWidth)};
}

void ModuleHero::resizeEvent(QResizeEvent*) { layOut(); }

void ModuleHero::layOut() {
    const int w = width();
    const int cx = w / 2;
    // The column is centred vertically; when the frame is shorter than the column, y clamps at 0
    // and the bottom runs past the frame.
    int y = std::max(0, (height() - columnHeight(w)) / 2);

    const int m = ModuleOrb::kOverhang;
    // The orb widget reaches kOverhang past the orb itself on every side, so its top-left sits 38
    // above and left of the orb; at y = 0 that top lies outside this widget.
    m_orb->setGeometry(cx - ModuleOrb::kSide / 2 - m, y - m, ModuleOrb::kSide + 2 * m, ModuleOrb::kSide + 2 * m);
    y += ModuleOrb::kSide + kSpacing;

    const int titleHeight = m_title->sizeHint().height();
    m_title->setGeometry(0, y, w, titleHeight);
    y += titleHeight + kTextSpacing;

    const int textWidth = std::min(kSubtitleWidth, w);
    const int subtitleHeight = m_subtitle->heightForWidth(textWidth);
    m_subtitle->setGeometry(cx - textWidth / 2, y, textWidth, subtitleHeight);
    y += subtitleHeight + kSpacing + kButtonExtra;

    const QSize capsule = m_button->capsuleSize();
    const QSize full = m_button->sizeHint();
    // Raising the widget by kTopOverhang puts the capsule's top exactly at y. Centring the full
    // width keeps the capsule centred, because the side overhangs are equal.
    m_button->setGeometry(cx - full.width() / 2, y - HeroScanButton::kTopOverhang, full.width(), full.height());
    (void)capsule;
}

}  // namespace tolm::ui
