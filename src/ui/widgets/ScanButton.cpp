/*
 * Implements a circular scan control: a disc with a ring around it, text on its face for each
 * phase, and a blurred accent glow drawn outside its bounds by an Underlay. The ring track and the
 * disc come from a cached backdrop pixmap, and the glows are cached per opacity and palette.
 * warmUp fills both caches shortly after the control is first shown. While scanning, the
 * FrameClock spins a gradient arc, and it is also wanted while the byte amount rolls. Only presses
 * on the disc count, and clicked is never emitted during scanning.
 */
#include "ui/widgets/ScanButton.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <optional>
#include <vector>

#include "model/FormatBytes.h"
#include "ui/Fonts.h"
#include "ui/FrameClock.h"
#include "ui/KeyboardFocus.h"
#include "ui/ReduceMotion.h"
#include "ui/SoftShadow.h"
#include "ui/Symbols.h"
#include "ui/TolmTheme.h"
#include "ui/Underlay.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {
namespace {

// One stacked line of the face. A symbol line draws the 34 px scope symbol instead of text, and
// spaceAbove adds room on top of the phase's line spacing.
struct FaceLine {
    QString text;
    QFont font;
    QColor color;
    double spaceAbove = 0;
    bool symbol = false;
};

}  // namespace

ScanButton::ScanButton(Phase phase, std::int64_t bytes, std::int64_t recoverable, std::function<void()> action,
                       QWidget* parent)
    : QWidget(parent), m_phase(phase), m_bytes(bytes), m_recoverable(recoverable), m_clock(new FrameClock(this)) {
    const int side = static_cast<int>(kControlSize);
    setFixedSize(side, side);
    // The glow spreads past the control, under whatever lies around it.
    const int reach = glowMargin();
    // The Underlay gets the glow margin on every side. Its painter centres the glow pixmap, of
    // side kControlSize + 2 × margin, on the control's middle.
    m_glow = new Underlay(this, QMargins(reach, reach, reach, reach), [this](QPainter& p, const QRectF& body) {
        const double half = kControlSize / 2 + glowMargin();
        p.drawPixmap(body.center() - QPointF(half, half), glow(themeOf(this), glowOpacity()));
    });
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    followKeyboardFocus(this);
    m_clock->setOnFrame([this] {
        // When an amount roll ends, the clock stays wanted only if the arc still needs to spin.
        if (m_amountRolling && !m_amount.isRolling()) {
            m_amountRolling = false;
            m_clock->setWanted(m_phase == Phase::scanning);
        }
        // The glow around the ring stays still: repainting it every frame
        // would cost the main thread several milliseconds a frame.
        update(ringRect());
    });
    m_clock->setWanted(phase == Phase::scanning);
    m_amount.setText(shownAmount(), false);
    // An empty action connects nothing, so clicked has no handler here.
    if (action) connect(this, &ScanButton::clicked, this, [action = std::move(action)] { action(); });
}

void ScanButton::setPhase(Phase phase) {
    if (phase == m_phase) return;
    m_phase = phase;
    // Changing phase drops any half-finished press and any roll. The amount snaps to the new
    // phase's figure. The glow is repainted because its opacity depends on the phase.
    m_pressed = false;
    m_amountRolling = false;
    m_amount.setText(shownAmount(), false);
    m_clock->setWanted(phase == Phase::scanning);
    update();
    m_glow->update();
}

void ScanButton::setBytes(std::int64_t bytes, bool animated) {
    if (bytes == m_bytes) return;
    m_bytes = bytes;
    // The value is always stored, but it is shown only in the phase that displays it;
    // setRecoverable follows the same rule for finished.
    if (m_phase == Phase::scanning) showAmount(animated);
}

void ScanButton::setRecoverable(std::int64_t recoverable, bool animated) {
    if (recoverable == m_recoverable) return;
    m_recoverable = recoverable;
    if (m_phase == Phase::finished) showAmount(animated);
}

QString ScanButton::shownAmount() const {
    switch (m_phase) {
        // The idle face shows no amount.
        case Phase::idle: return {};
        case Phase::scanning: return model::formatBytes(m_bytes);
        case Phase::finished: return model::formatBytes(m_recoverable);
    }
    return {};
}

void ScanButton::showAmount(bool animated) {
    // A hidden control or reduced motion changes the figure at once. Only a real roll sets
    // m_amountRolling and wants the clock.
    const bool roll = animated && isVisible() && !reduceMotion();
    m_amount.setText(shownAmount(), roll);
    if (roll) {
        m_amountRolling = true;
        m_clock->setWanted(true);
    }
    update();
}

// All three conditions must hold for paintFace to draw the rolling figure; otherwise it draws
// static text.
bool ScanButton::isRolling() const { return m_amountRolling && m_amount.isRolling() && m_clock->isRunning(); }

int ScanButton::glowMargin() {
    // The glow is a 250 px disc: it reaches past the control only by its blur.
    return static_cast<int>(std::ceil(blurReach(kGlowBlur)));
}

QPointF ScanButton::controlCenter() const { return QRectF(rect()).center(); }

bool ScanButton::isOnDisc(const QPointF& pos) const {
    const QPointF d = pos - controlCenter();
    const double r = kDiscDiameter / 2;
    // Squared distances avoid a square root. The corners of the square widget fall outside the
    // disc and do not count.
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

double ScanButton::glowOpacity() const {
    // While scanning, hovering has no effect on the glow.
    if (m_phase == Phase::scanning) return kScanningGlow;
    return m_hover ? kHoverGlow : kIdleGlow;
}

void ScanButton::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // After the window's first paint, so showing it is not held up.
    QTimer::singleShot(kWarmUpDelayMs, this, &ScanButton::warmUp);
}

double ScanButton::arcAngle(double seconds, bool reduce) {
    // Reduced motion holds the arc at 0°. A negative remainder from fmod is lifted by one turn, so
    // a point a quarter turn past any whole turn maps to 90°.
    if (reduce) return 0;
    double phase = std::fmod(seconds, kTurnSeconds);
    if (phase < 0) phase += kTurnSeconds;
    return 360.0 * phase / kTurnSeconds;
}

QStringList ScanButton::faceLines() const {
    switch (m_phase) {
        // These are the same texts the face draws, without the idle symbol.
        case Phase::idle: return {tr("Scan"), tr("your whole computer")};
        case Phase::scanning: return {model::formatBytes(m_bytes), tr("scanning\u2026")};
        case Phase::finished: return {model::formatBytes(m_recoverable), tr("recoverable"), tr("re-run")};
    }
    return {};
}

QSize ScanButton::sizeHint() const {
    const int side = static_cast<int>(kControlSize);
    return {side, side};
}

void ScanButton::setHover(bool hover) {
    if (hover == m_hover) return;
    m_hover = hover;
    update();
    m_glow->update();
}

void ScanButton::enterEvent(QEnterEvent* event) {
    // Hover is true only over the disc, not over the whole square.
    setHover(isOnDisc(event->position()));
    QWidget::enterEvent(event);
}

void ScanButton::mouseMoveEvent(QMouseEvent* event) {
    setHover(isOnDisc(event->position()));
    QWidget::mouseMoveEvent(event);
}

void ScanButton::leaveEvent(QEvent* event) {
    setHover(false);
    QWidget::leaveEvent(event);
}

void ScanButton::mousePressEvent(QMouseEvent* event) {
    // Only a left press on the disc outside the scanning phase is taken. Anything else is ignored
    // so it reaches the widget behind.
    if (event->button() == Qt::LeftButton && isOnDisc(event->position()) && m_phase != Phase::scanning) {
        m_pressed = true;
        event->accept();
        return;
    }
    // The ring is decoration: a press there belongs to whatever lies behind.
    event->ignore();
}

void ScanButton::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only after a press this control accepted, and it triggers only if the
    // pointer is still on the disc. Dragging off the disc cancels the click.
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    if (isOnDisc(event->position())) trigger();
}

void ScanButton::keyPressEvent(QKeyEvent* event) {
    // Space, Return and Enter go through trigger, so they are also ignored while scanning.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        trigger();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScanButton::trigger() {
    if (m_phase == Phase::scanning) return;
    emit clicked();
}

QRect ScanButton::ringRect() const {
    // The reach covers the ring's radius, half its stroke and 2 px more, and toAlignedRect rounds
    // outward. Per-frame repaints therefore cover the arc, the focus ring and the face inside it,
    // but not the glow.
    const double reach = kRingDiameter / 2 + kRingWidth / 2 + 2;
    const QPointF c = controlCenter();
    return QRectF(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach).toAlignedRect();
}

const QPixmap& ScanButton::backdrop(const TolmTheme& t) {
    const qreal dpr = devicePixelRatioF();
    // The key holds everything the backdrop depends on: width, device pixel ratio and the two
    // theme colours drawn.
    const QString key =
        QStringLiteral("%1|%2|%3|%4").arg(width()).arg(dpr).arg(t.hairline.rgba()).arg(t.surface.rgba());
    auto found = m_backdrops.constFind(key);
    if (found != m_backdrops.constEnd()) return *found;
    // One per palette.
    if (m_backdrops.size() >= 2) m_backdrops.clear();
    QPixmap& backdrop = m_backdrops[key];
    // The pixmap is allocated in device pixels and tagged with the ratio, so it is painted at
    // logical size.
    backdrop = QPixmap((QSizeF(size()) * dpr).toSize());
    backdrop.setDevicePixelRatio(dpr);
    backdrop.fill(Qt::transparent);

    QPainter p(&backdrop);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = controlCenter();
    const double r = kRingDiameter / 2;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(t.hairline, kRingWidth));
    p.drawEllipse(c, r, r);

    // The arc or the full ring lies between the track's inner edge and the
    // disc, so the disc can be drawn before it.
    const double d = kDiscDiameter / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(t.surface);
    p.drawEllipse(c, d, d);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(t.hairline, 1));
    // The disc's edge is stroked half a pixel inside its radius so the 1 px line stays within the
    // disc.
    p.drawEllipse(c, d - 0.5, d - 0.5);
    return backdrop;
}

const QPixmap& ScanButton::glow(const TolmTheme& t, double opacity) {
    const qreal dpr = devicePixelRatioF();
    // The glow depends only on the ratio, its opacity and the accent colour, not on the widget's
    // size.
    const QString key = QStringLiteral("%1|%2|%3").arg(dpr).arg(opacity).arg(t.accent.rgba());
    auto found = m_glows.constFind(key);
    if (found != m_glows.constEnd()) return *found;
    // Three glows (idle, hovered, scanning) per palette.
    if (m_glows.size() >= 6) m_glows.clear();
    const double side = kControlSize + 2 * glowMargin();
    QPixmap& glow = m_glows[key];
    glow = QPixmap((QSizeF(side, side) * dpr).toSize());
    glow.setDevicePixelRatio(dpr);
    glow.fill(Qt::transparent);
    // The glow holds no detail finer than its blur: drawn at a quarter of
    // the size and scaled up, it looks the same at a sixteenth of the cost.
    constexpr qreal kGlowScale = 0.25;
    QImage small((QSizeF(side, side) * dpr * kGlowScale).toSize(), QImage::Format_ARGB32_Premultiplied);
    small.fill(Qt::transparent);
    QPainter g(&small);
    g.setRenderHint(QPainter::Antialiasing);
    // Scaling the painter keeps drawing in logical coordinates at a quarter of the device
    // resolution.
    g.scale(dpr * kGlowScale, dpr * kGlowScale);
    QColor color = t.accent;
    color.setAlphaF(static_cast<float>(opacity));
    // The disc is the control's size and is centred in the padded square; its blur reaches into
    // the margin.
    fillBlurredDisc(g, QPointF(side / 2, side / 2), kControlSize / 2, kGlowBlur, color);
    g.end();
    QPainter p(&glow);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The quarter-size image is stretched over the full pixmap with smooth sampling.
    p.drawImage(QRectF(0, 0, side, side), small);
    return glow;
}

void ScanButton::warmUp() {
    // The first frames of a survey must not wait for the scanning glow or for
    // the face's digits to be laid out for the first time.
    if (!isVisible()) return;
    const TolmTheme t = themeOf(this);
    backdrop(t);
    // All three glow opacities are drawn for the current palette, which is within the cache's
    // limit of six.
    for (double opacity : {kIdleGlow, kHoverGlow, kScanningGlow}) glow(t, opacity);
    QImage scratch(size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    // The throwaway image receives digits, separators and unit letters in the two monospaced sizes
    // the face uses for amounts.
    QPainter p(&scratch);
    p.setFont(monoFont(26, QFont::Medium));
    p.drawText(QPointF(0, 40), QStringLiteral("0123456789.,kMGTB "));
    p.setFont(monoFont(28, QFont::Medium));
    p.drawText(QPointF(0, 80), QStringLiteral("0123456789.,kMGTB "));
}

void ScanButton::paintEvent(QPaintEvent*) {
    const TolmTheme t = themeOf(this);
    QPainter p(this);
    // The cached track and disc go down first, and the arc or full ring is drawn over the track.
    p.drawPixmap(0, 0, backdrop(t));
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = controlCenter();

    // The gradient runs corner to corner of the ring's square and turns with it.
    const double r = kRingDiameter / 2;
    // The painter is translated to the centre, so the gradient is set around the origin and
    // rotates with the arc.
    QLinearGradient brand(QPointF(-r, -r), QPointF(r, r));
    brand.setStops(brandGradient().stops());
    p.save();
    p.translate(c);
    if (m_phase == Phase::scanning) {
        // The angle comes from FrameClock's reference time rather than from a per-widget start.
        p.rotate(arcAngle(FrameClock::referenceSeconds(), reduceMotion()));
        p.setPen(QPen(QBrush(brand), kRingWidth, Qt::SolidLine, Qt::RoundCap));
        // From the rightmost point, clockwise (negative in Qt's angles), 30 % of the way round.
        p.drawArc(QRectF(-r, -r, 2 * r, 2 * r), 0, -static_cast<int>(0.3 * 360 * 16));
    } else {
        // Outside scanning, the whole ring is drawn at 95 % opacity.
        p.setOpacity(0.95);
        p.setPen(QPen(QBrush(brand), kRingWidth));
        p.drawEllipse(QPointF(0, 0), r, r);
    }
    if (showsKeyboardFocus(this)) {
        // Just inside the ring, so it reads whatever the glow does outside;
        // opaque, not at the brand ring's opacity.
        p.setOpacity(1.0);
        p.setPen(QPen(focusRingColor(t), kFocusRingWidth));
        p.setBrush(Qt::NoBrush);
        // The focus ring's radius is the inner edge of the brand ring minus 4 px.
        p.drawEllipse(QPointF(0, 0), r - kRingWidth / 2 - 4, r - kRingWidth / 2 - 4);
    }
    p.restore();

    paintFace(p, t);
}

void ScanButton::paintFace(QPainter& p, const TolmTheme& t) const {
    std::vector<FaceLine> lines;
    double spacing = 0;
    switch (m_phase) {
        case Phase::idle:
            spacing = 8;
            lines = {{{}, uiFont(34, QFont::Light), t.accent, 0, true},
                     {tr("Scan"), uiFont(20, QFont::DemiBold), t.ink},
                     {tr("your whole computer"), uiFont(11), t.inkSoft}};
            break;
        case Phase::scanning:
            spacing = 6;
            lines = {{model::formatBytes(m_bytes), monoFont(26, QFont::Medium), t.ink},
                     {tr("scanning\u2026"), uiFont(11), t.inkSoft}};
            break;
        case Phase::finished:
            spacing = 4;
            lines = {{model::formatBytes(m_recoverable), monoFont(28, QFont::Medium), t.accent},
                     {tr("recoverable"), uiFont(11), t.inkSoft},
                     {tr("re-run"), uiFont(10), t.inkSoft, 4}};
            break;
    }
    auto heightOf = [](const FaceLine& line) { return line.symbol ? 34.0 : QFontMetricsF(line.font).height(); };
    double total = 0;
    // Example: while scanning the total is the amount line's height, plus 6, plus the caption's
    // height; the first line gets no spacing.
    for (size_t i = 0; i < lines.size(); ++i) total += heightOf(lines[i]) + lines[i].spaceAbove + (i ? spacing : 0);

    const QPointF c = controlCenter();
    // The text column leaves 12 px on each side inside the disc, and longer text is elided to fit.
    const double width = kDiscDiameter - 24;
    double y = c.y() - total / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        const FaceLine& line = lines[i];
        y += line.spaceAbove + (i ? spacing : 0);
        const double h = heightOf(line);
        const QRectF box(c.x() - width / 2, y, width, h);
        if (line.symbol) {
            // The symbol's 34 px box is centred across the face.
            Symbols::draw(p, QRectF(c.x() - 17, y, 34, 34), "scope", line.color, 34);
        } else if (i == 0 && isRolling()) {
            p.save();
            p.setClipRect(box);
            m_amount.paint(p, box, Qt::AlignHCenter, line.font, line.color);
            p.restore();
        } else {
            p.setFont(line.font);
            p.setPen(line.color);
            p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
                       QFontMetricsF(line.font).elidedText(line.text, Qt::ElideRight, width));
        }
        y += h;
    }
}

}  // namespace tolm::ui
