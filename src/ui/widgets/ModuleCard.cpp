/*
 * Builds a clickable card that stacks a tinted symbol tile with a chevron, a value that can roll
 * between texts, a wrapped title and an elided detail line, and derives its height from its width.
 * Hover, taken from mouse moves over the rounded shape, runs one eased animation whose progress
 * blends the fill, the outline and two cached shadows. The shadow is painted by an Underlay that
 * reaches past the card's rectangle, and a frame clock repaints while the value rolls; both read
 * the card's state through its paint methods.
 */
#include "ui/widgets/ModuleCard.h"

#include <QEasingCurve>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/Fonts.h"
#include "ui/FrameClock.h"
#include "ui/KeyboardFocus.h"
#include "ui/ReduceMotion.h"
#include "ui/Shapes.h"
#include "ui/SoftShadow.h"
#include "ui/Symbols.h"
#include "ui/Underlay.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {
namespace {

constexpr double kPadding = 16;
constexpr double kTile = 34;
constexpr double kRowGap = 12;
constexpr double kRestBlur = 6;
constexpr double kHoverBlur = 12;
constexpr double kShadowDrop = 4;

QFont valueFont() { return monoFont(23, QFont::Medium); }
QFont titleFont() { return uiFont(14, QFont::Medium); }
QFont detailFont() { return uiFont(11); }

QColor withAlpha(QColor color, double alpha) {
    // Scales the existing alpha instead of replacing it: alpha 0.8 times 0.5 gives 0.4.
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}

QColor mix(const QColor& a, const QColor& b, double f) {
    // Linear in each channel, alpha included: f = 0.25 from black to white gives a quarter grey.
    auto lerp = [f](double x, double y) { return x + (y - x) * f; };
    return QColor::fromRgbF(
        static_cast<float>(lerp(a.redF(), b.redF())), static_cast<float>(lerp(a.greenF(), b.greenF())),
        static_cast<float>(lerp(a.blueF(), b.blueF())), static_cast<float>(lerp(a.alphaF(), b.alphaF())));
}

double titleHeight(const QString& title, double width) {
    const QFontMetricsF fm(titleFont());
    // Measures the word-wrapped height in a very tall box; the width is kept at least 1 so a
    // collapsed card still measures.
    return fm.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), Qt::TextWordWrap, title).height();
}

}  // namespace

ModuleCard::ModuleCard(std::string symbol, const QString& title, const QString& value, const QString& detail,
                       const QColor& color, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent),
      m_symbol(std::move(symbol)),
      m_title(title),
      m_detail(detail),
      m_color(color),
      m_clock(new FrameClock(this)) {
    followKeyboardFocus(this);
    m_value.setText(value, false);
    m_clock->setOnFrame([this] {
        // The clock runs only while the value rolls: once the roll has ended, this frame stops it
        // after one last repaint.
        if (!m_value.isRolling()) m_clock->setWanted(false);
        update();
    });
    setText(title);
    setMouseTracking(true);
    // Mouse tracking delivers moves without a button held, so hover can follow the rounded shape
    // through setHover; the widget's own hover attribute stays off.
    setAttribute(Qt::WA_Hover, false);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Height for width lets the layout give the card the height its wrapped title needs.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // SwiftUI-style ease-out: the cubic (0, 0, 0.58, 1).
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    m_hoverAnimation.setEasingCurve(easeOut);
    m_hoverAnimation.setDuration(kHoverMs);
    // The shadow lies under the card and its neighbours, past the card's own rectangle.
    m_shadow = new Underlay(this, shadowReach(), [this](QPainter& p, const QRectF& frame) { paintShadow(p, frame); });
    // Each animation step stores the progress and repaints both the card and its shadow underlay,
    // which paint separately.
    connect(&m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_progress = v.toDouble();
        update();
        m_shadow->update();
    });
    if (action) connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] { action(); });
}

void ModuleCard::setValue(const QString& value, bool animated) {
    if (value == m_value.text()) return;
    // Rolls only when asked, shown and with motion allowed; otherwise the value changes at once.
    const bool roll = animated && isVisible() && !reduceMotion();
    m_value.setText(value, roll);
    m_clock->setWanted(roll);
    update();
}

bool ModuleCard::isRolling() const { return m_value.isRolling() && m_clock->isRunning(); }

void ModuleCard::setTitle(const QString& title) {
    m_title = title;
    setText(title);
    // A new title can wrap to a different number of lines, so the height for width may change; a
    // new detail is one elided line and needs only a repaint.
    updateGeometry();
    update();
}

void ModuleCard::setDetail(const QString& detail) {
    m_detail = detail;
    update();
}

QMargins ModuleCard::shadowReach() {
    const int spread = static_cast<int>(std::ceil(blurReach(kHoverBlur)));
    const int drop = static_cast<int>(kShadowDrop);
    // The margins cover the larger blur's spread, shifted down by the drop: a spread of 20 gives
    // left 20, top 16, right 20, bottom 24.
    return QMargins(spread, spread - drop, spread, spread + drop);
}

QRectF ModuleCard::frameRect() const { return QRectF(rect()); }

void ModuleCard::paintShadow(QPainter& p, const QRectF& frame) const {
    if (frame.isEmpty()) return;
    // The two cached blurs cross-faded, so hovering never blurs per frame.
    const QColor shadowColor(0, 0, 0, themeOf(this).isDark ? 64 : 15);  // black at 0.25 / 0.06
    const QPainterPath shape = continuousRect(frame, kCornerRadius);
    const struct {
        double blur;
        double weight;
    } shadows[] = {{kRestBlur, 1 - m_progress}, {kHoverBlur, m_progress}};
    for (const auto& s : shadows) {
        if (s.weight <= 0) continue;
        p.setOpacity(s.weight);
        drawShadow(p, shape, s.blur, shadowColor, QPointF(0, kShadowDrop));
    }
    p.setOpacity(1);
}

QColor ModuleCard::currentFill() const {
    const TolmTheme t = themeOf(this);
    return mix(t.surface, t.surfaceHi, m_progress);
}

QColor ModuleCard::currentOutline() const {
    const TolmTheme t = themeOf(this);
    return mix(t.hairline, withAlpha(m_color, 0.5), m_progress);
}

double ModuleCard::currentShadowRadius() const { return kRestBlur + (kHoverBlur - kRestBlur) * m_progress; }

double ModuleCard::frameHeightFor(double frameWidth) const {
    const double inner = frameWidth - 2 * kPadding;
    const double content = kTile + kRowGap + QFontMetricsF(valueFont()).height() + kRowGap +
                           titleHeight(m_title, inner) + 2 + QFontMetricsF(detailFont()).height();
    // Tile, gap, value line, gap, wrapped title, 2 px, detail line and padding above and below,
    // but never less than kMinimumHeight.
    return std::max(kMinimumHeight, content + 2 * kPadding);
}

bool ModuleCard::hasHeightForWidth() const { return true; }

int ModuleCard::heightForWidth(int width) const { return static_cast<int>(std::ceil(frameHeightFor(width))); }

QSize ModuleCard::sizeHint() const { return {240, heightForWidth(240)}; }

QSize ModuleCard::minimumSizeHint() const { return {160, static_cast<int>(kMinimumHeight)}; }

bool ModuleCard::hitButton(const QPoint& pos) const {
    // Clicks and hover count only inside the rounded outline, so a press in a cut-off corner does
    // nothing.
    return continuousRect(frameRect(), kCornerRadius).contains(QPointF(pos));
}

void ModuleCard::mouseMoveEvent(QMouseEvent* event) {
    setHover(hitButton(event->position().toPoint()));
    QAbstractButton::mouseMoveEvent(event);
}

void ModuleCard::enterEvent(QEnterEvent* event) {
    setHover(hitButton(event->position().toPoint()));
    QAbstractButton::enterEvent(event);
}

void ModuleCard::leaveEvent(QEvent* event) {
    setHover(false);
    QAbstractButton::leaveEvent(event);
}

void ModuleCard::setHover(bool hover) {
    // A repeated state changes nothing, so moves inside the card do not restart the animation.
    if (hover == m_hover) return;
    m_hover = hover;
    m_hoverAnimation.stop();
    m_hoverAnimation.setStartValue(m_progress);
    m_hoverAnimation.setEndValue(hover ? 1.0 : 0.0);
    // A reversal mid-way takes only the share of the time that is left to undo.
    m_hoverAnimation.setDuration(std::max(1, static_cast<int>(kHoverMs * (hover ? 1 - m_progress : m_progress))));
    // Leaving at progress 0.4 runs back over 0.4 of kHoverMs; the 1 ms floor keeps the duration
    // above zero.
    m_hoverAnimation.start();
}

void ModuleCard::paintEvent(QPaintEvent*) {
    const TolmTheme t = themeOf(this);
    const QRectF frame = frameRect();
    if (frame.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    p.fillPath(continuousRect(frame, kCornerRadius), currentFill());
    strokeInside(p, frame, kCornerRadius, currentOutline());
    if (showsKeyboardFocus(this)) strokeInside(p, frame, kCornerRadius, focusRingColor(t), kFocusRingWidth);

    const QRectF inner = frame.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // Header: tinted tile with the symbol, chevron at the trailing edge.
    const QRectF tile(inner.left(), inner.top(), kTile, kTile);
    p.fillPath(continuousRect(tile, 9), withAlpha(m_color, 0.16));
    Symbols::draw(p, tile, m_symbol, m_color, 15);
    // The icon font's chevron fills less of its em than the text it stands
    // beside; a 16 px em matches an 11 px caption's chevron in height.
    const QRectF chevron(inner.right() - 11, tile.center().y() - 8, 11, 16);
    Symbols::draw(p, chevron, "chevron.right", t.inkSoft, 16);

    double y = tile.bottom() + kRowGap;
    const QFontMetricsF valueMetrics(valueFont());
    const QRectF valueBox(inner.left(), y, inner.width(), valueMetrics.height());
    // While rolling, the value is clipped to its own line so moving text never spills into the
    // tile or the title; at rest it is plain text elided at the right.
    if (isRolling()) {
        p.save();
        p.setClipRect(valueBox);
        m_value.paint(p, valueBox, Qt::AlignLeft, valueFont(), t.ink);
        p.restore();
    } else {
        p.setFont(valueFont());
        p.setPen(t.ink);
        p.drawText(valueBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   valueMetrics.elidedText(m_value.text(), Qt::ElideRight, inner.width()));
    }
    y += valueMetrics.height() + kRowGap;

    // The title's height comes from the same function frameHeightFor uses, so the painted rows and
    // the reported height agree.
    const double titleH = titleHeight(m_title, inner.width());
    p.setFont(titleFont());
    p.setPen(t.ink);
    p.drawText(QRectF(inner.left(), y, inner.width(), titleH), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               m_title);
    y += titleH + 2;

    const QFontMetricsF detailMetrics(detailFont());
    p.setFont(detailFont());
    p.setPen(t.inkSoft);
    p.drawText(QRectF(inner.left(), y, inner.width(), detailMetrics.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               detailMetrics.elidedText(m_detail, Qt::ElideRight, inner.width()));
}

}  // namespace tolm::ui
