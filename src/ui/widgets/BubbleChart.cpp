/*
 * Draws the packed-bubble chart and answers the pointer. setSlices stores the slices, and repack
 * turns them into circles through the pack cache at the widget's size; it runs when the ids change
 * and on each resize and show. m_packed holds the layout and m_slices the values. Painting,
 * hovering and clicking each look up a circle's slice by id, so a circle whose id names no current
 * slice is skipped. Mouse moves record the point and the hovered id, which the paint uses for the
 * ring and the tooltip.
 */
#include "ui/widgets/BubbleChart.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "model/FormatBytes.h"
#include "ui/BubbleLayout.h"
#include "ui/BusyText.h"
#include "ui/Contrast.h"
#include "ui/Fonts.h"
#include "ui/Shapes.h"
#include "ui/SoftShadow.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {
namespace {

// Space around the tooltip's two lines. tooltipRect sizes the box with it and paintTooltip places
// the text with it, so the box and the text stay in step.
constexpr double kTooltipPadding = 8;
constexpr double kTooltipLineGap = 2;

QColor withAlpha(QColor c, double alpha) {
    c.setAlphaF(static_cast<float>(alpha));
    return c;
}

// The tooltip's second line: the formatted size, then " · reclaimable" and the busy wording in
// lower case, each added only when it applies.
QString sizeLine(const BubbleSlice& slice) {
    QString text = model::formatBytes(slice.bytes);
    if (slice.reclaimable) text += BubbleChart::tr(" · reclaimable");
    if (slice.busy) text += QStringLiteral(" · ") + busyText(*slice.busy).toLower();
    return text;
}

// What a bubble writes under its label.
QString bubbleSizeText(const BubbleSlice& slice) {
    // While a removal holds the slice, its busy wording takes the place of the size on the bubble.
    return slice.busy ? busyText(*slice.busy) : model::formatBytes(slice.bytes);
}

}  // namespace

BubbleChart::BubbleChart(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// The ids are gathered before the list is moved into m_slices. QStringList equality depends on
// order, so reordering the same ids also repacks. Same ids in the same order keep the old circles,
// whatever their bytes now are.
void BubbleChart::setSlices(QList<BubbleSlice> slices) {
    QStringList ids;
    ids.reserve(slices.size());
    for (const BubbleSlice& s : slices) ids.push_back(s.id);
    m_slices = std::move(slices);
    if (ids != m_ids) {
        m_ids = std::move(ids);
        repack(m_size);
    }
    update();
}

void BubbleChart::repack(QSizeF size) {
    // Before the first show or resize m_size is empty, so nothing is packed yet. Writing the test
    // as a negation also returns when either side is NaN.
    if (!(size.width() > 1 && size.height() > 1)) return;
    std::vector<PackItem> items;
    items.reserve(static_cast<size_t>(m_slices.size()));
    for (const BubbleSlice& s : m_slices) items.push_back({s.id, s.bytes});
    m_packed = m_cache.pack(items, size.width(), size.height());
}

const BubbleSlice* BubbleChart::sliceFor(const QString& id) const {
    // Linear: a chart holds tens of slices, and the list is the only truth.
    for (const BubbleSlice& s : m_slices) {
        // The pointer points into m_slices and is good only until the next setSlices.
        if (s.id == id) return &s;
    }
    return nullptr;
}

std::optional<PackedCircle> BubbleChart::circleAt(QPointF point) const {
    // The qualified name calls the free function over the packed circles, not this member.
    const std::optional<size_t> index = tolm::ui::circleAt(m_packed, point);
    if (!index) return std::nullopt;
    return m_packed[*index];
}

void BubbleChart::resizeEvent(QResizeEvent*) {
    m_size = QSizeF(size());
    repack(m_size);
}

void BubbleChart::showEvent(QShowEvent*) {
    m_size = QSizeF(size());
    repack(m_size);
}

void BubbleChart::mouseMoveEvent(QMouseEvent* event) {
    // The point is kept even when it hits nothing, because the tooltip is placed from it.
    m_hoverPoint = event->position();
    const std::optional<PackedCircle> hit = circleAt(m_hoverPoint);
    // A repaint follows every move, because the tooltip follows the pointer even within one
    // bubble.
    m_hoveredId = hit ? std::optional<QString>(hit->id) : std::nullopt;
    update();
}

void BubbleChart::leaveEvent(QEvent*) {
    m_hoveredId.reset();
    update();
}

void BubbleChart::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const std::optional<PackedCircle> hit = circleAt(event->position());
    if (!hit) return;
    if (const BubbleSlice* slice = sliceFor(hit->id)) {
        const BubbleSlice copy = *slice;  // the receiver may replace the slices
        emit sliceTapped(copy);
    }
}

// The width is the wider of the label and the size line, and the height is both line heights plus
// the gap, with padding on every side. For example, a 100 px label over an 80 px size line gives a
// box 116 px wide.
QRectF BubbleChart::tooltipRect() const {
    if (!m_hoveredId) return {};
    const BubbleSlice* slice = sliceFor(*m_hoveredId);
    if (slice == nullptr) return {};
    const QFontMetricsF first(uiFont(12));
    const QFontMetricsF second(monoFont(11, QFont::Medium));
    const double w = std::max(first.horizontalAdvance(slice->label), second.horizontalAdvance(sizeLine(*slice)));
    const double h = first.height() + kTooltipLineGap + second.height();
    return QRectF(tooltipOrigin(m_hoverPoint, m_size), QSizeF(w + 2 * kTooltipPadding, h + 2 * kTooltipPadding));
}

void BubbleChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Bubbles are drawn in packed order, and the tooltip is drawn after all of them so it lies on
    // top.
    for (const PackedCircle& circle : m_packed) {
        if (const BubbleSlice* slice = sliceFor(circle.id)) paintBubble(p, circle, *slice);
    }
    if (m_hoveredId) {
        if (const BubbleSlice* slice = sliceFor(*m_hoveredId)) paintTooltip(p, *slice);
    }
}

// Reclaimable wins over colorRole, and colorRole wins over the slice's own colour.
QColor BubbleChart::baseColor(const BubbleSlice& slice) const {
    const TolmTheme t = themeOf(this);
    if (slice.reclaimable) return t.accent;
    return slice.colorRole ? roleColor(t, *slice.colorRole) : slice.color;
}

void BubbleChart::paintBubble(QPainter& p, const PackedCircle& circle, const BubbleSlice& slice) const {
    const TolmTheme t = themeOf(this);
    const double r = circle.radius;
    const QPointF c = circle.center;
    // Under the words the body runs from the colour lifted toward white by
    // a quarter (the name) to the colour pressed toward black by a tenth (the
    // size). They take the ink that reads best on the worse of the two, white
    // or the dark ink, and where even that falls short of text contrast the
    // colour is deepened (lightened, under dark ink) until it does not. The
    // hue stays.
    QColor base = baseColor(slice);
    // A busy bubble is faded 60% of the way toward the page colour before any ink is chosen.
    if (slice.busy) base = blended(base, t.ground, 0.6);
    const auto worst = [](const QColor& ink, const QColor& colour) {
        return std::min(contrastRatio(ink, blended(colour, Qt::white, 0.25)),
                        contrastRatio(ink, blended(colour, Qt::black, 0.1)));
    };
    const QColor white(Qt::white);
    // White is chosen unless the dark ink reads better on the worse of the two ends. A tie goes to
    // white.
    const QColor ink = worst(white, base) >= worst(amberButtonInk(), base) ? white : amberButtonInk();
    const QColor away = ink == white ? QColor(Qt::black) : white;
    const QColor given = base;
    // Each step moves the given colour one more hundredth toward black (under white ink) or white
    // (under dark ink). The loop stops at the first step that reaches text contrast, so the colour
    // moves as little as it must. Step 100 is black or white itself.
    for (int step = 1; step <= 100 && worst(ink, base) < kTextContrast; ++step) {
        base = blended(given, away, step / 100.0);
    }

    // Shadow: the disc itself, blurred and dropped below the body.
    fillBlurredDisc(p, c + QPointF(0, std::max(0.08 * r, 1.0)), r, std::max(0.16 * r, 3.0),
                    withAlpha(Qt::black, t.isDark ? 0.5 : 0.22));

    // Body.
    QRadialGradient body(c + QPointF(-0.3 * r, -0.36 * r), 1.55 * r);
    body.setColorAt(0, blended(base, Qt::white, 0.42));
    body.setColorAt(0.5, base);
    body.setColorAt(1, blended(base, Qt::black, 0.28));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawEllipse(c, r, r);

    // Rim, then edge.
    p.setBrush(Qt::NoBrush);
    // The rim is drawn one pixel outside the body, so it rings the disc rather than covering its
    // edge.
    p.setPen(QPen(withAlpha(blended(base, Qt::white, 0.55), 0.7), 1.5));
    p.drawEllipse(c, r + 1, r + 1);
    p.setPen(QPen(withAlpha(Qt::white, 0.12), 1));
    p.drawEllipse(c, r, r);

    // The gloss highlight is left off small bubbles, where it would smear the label.
    if (r >= 16) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(Qt::white, 0.16));
        p.drawEllipse(QRectF(c.x() - 0.46 * r, c.y() - 0.74 * r, 0.92 * r, 0.48 * r));
    }

    // The selection ring takes the place of the hover ring when both apply.
    if (slice.selected) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 3));
        p.drawEllipse(c, r, r);
    } else if (m_hoveredId && *m_hoveredId == circle.id) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withAlpha(Qt::white, 0.85), 2));
        p.drawEllipse(c, r, r);
    }

    // bubbleDecor chooses from the radius whether the icon shows, where it goes and the text
    // sizes. wordsOf makes the same call, so the words and the icon share one layout.
    const BubbleDecor decor = bubbleDecor(c, r, !slice.icon.isNull());
    if (decor.showIcon) {
        const QRect target = decor.iconRect.toAlignedRect();
        slice.icon.paint(&p, target);
    }
    const BubbleText words = wordsOf(circle, slice);
    p.setPen(ink);
    if (!words.label.isEmpty()) {
        p.setFont(uiFont(decor.labelPixelSize, QFont::DemiBold));
        p.drawText(words.labelBox, Qt::AlignCenter, words.label);
    }
    if (!words.size.isEmpty()) {
        p.setFont(uiFont(decor.sizePixelSize, QFont::Medium));
        p.drawText(words.sizeBox, Qt::AlignCenter, words.size);
    }
}

// A static method, so the words can be worked out without a widget. It measures with the same
// fonts paintBubble draws with.
BubbleText BubbleChart::wordsOf(const PackedCircle& circle, const BubbleSlice& slice) {
    const BubbleDecor decor = bubbleDecor(circle.center, circle.radius, !slice.icon.isNull());
    const auto measure = [](const QFont& font) {
        const QFontMetricsF metrics(font);
        // The metrics are captured by value, so the measure stays valid after this lambda returns.
        return TextMeasure{[metrics](const QString& s) { return metrics.horizontalAdvance(s); }, metrics.height()};
    };
    return bubbleText(decor, circle.center, circle.radius, slice.label, bubbleSizeText(slice),
                      measure(uiFont(decor.labelPixelSize, QFont::DemiBold)),
                      measure(uiFont(decor.sizePixelSize, QFont::Medium)));
}

// The box comes from tooltipRect, so the frame drawn matches the size the lines were measured at.
void BubbleChart::paintTooltip(QPainter& p, const BubbleSlice& slice) const {
    const TolmTheme t = themeOf(this);
    const QRectF box = tooltipRect();
    // A translucent raised fill stands in for a blurred backdrop.
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(t.surfaceHi, 0.94));
    p.drawPath(continuousRect(box, 6));
    strokeInside(p, box, 6, t.hairline);

    const QFont first = uiFont(12);
    const QFont second = monoFont(11, QFont::Medium);
    const QFontMetricsF m1(first);
    const QFontMetricsF m2(second);
    const double x = box.left() + kTooltipPadding;
    double y = box.top() + kTooltipPadding;
    p.setFont(first);
    p.setPen(t.ink);
    p.drawText(QPointF(x, y + m1.ascent()), slice.label);
    y += m1.height() + kTooltipLineGap;
    p.setFont(second);
    // A reclaimable slice's size line is in the accent, like its bubble.
    p.setPen(slice.reclaimable ? t.accent : t.ink);
    p.drawText(QPointF(x, y + m2.ascent()), sizeLine(slice));
}

}  // namespace tolm::ui
