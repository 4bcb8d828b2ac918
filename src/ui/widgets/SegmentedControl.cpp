/*
 * The segments lie side by side from kInset, each segmentWidth() wide, and painting, hit testing,
 * segmentRect and sizeHint all derive positions from that one width, so they agree. Clicks and
 * arrow keys go through choose(), which emits currentChanged; setCurrent changes the index without
 * emitting.
 */
#include "ui/widgets/SegmentedControl.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "ui/Fonts.h"
#include "ui/KeyboardFocus.h"
#include "ui/Shapes.h"
#include "ui/WindowTheme.h"

namespace tolm::ui {
namespace {

constexpr double kInset = 2;  // track to segment
constexpr double kPadX = 12;  // inside a segment
constexpr double kHeight = 24;
constexpr double kTrackRadius = 7;
constexpr double kSegmentRadius = 5;

// segmentWidth measures with the chosen (medium) weight, so a label still fits its segment when it
// becomes the chosen one.
QFont segmentFont(bool chosen) { return uiFont(12, chosen ? QFont::Medium : QFont::Normal); }

}  // namespace

SegmentedControl::SegmentedControl(const QStringList& segments, QWidget* parent)
    : QWidget(parent), m_segments(segments) {
    followKeyboardFocus(this);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void SegmentedControl::setCurrent(int index) {
    if (index < 0 || index >= count() || index == m_current) return;
    m_current = index;
    update();
}

double SegmentedControl::segmentWidth() const {
    // Equal segments, each wide enough for the widest label in its chosen weight.
    const QFontMetricsF metrics(segmentFont(true));
    double widest = 0;
    for (const QString& s : m_segments) widest = std::max(widest, metrics.horizontalAdvance(s));
    // Example: a widest label of 37.3 px gives 37.3 + 24 = 61.3, rounded up to 62, so segment
    // edges fall on whole pixels.
    return std::ceil(widest + 2 * kPadX);
}

QRect SegmentedControl::segmentRect(int index) const {
    const double w = segmentWidth();
    // The height comes from the widget's actual height, not kHeight, so this rect matches what
    // paintEvent draws.
    return QRectF(kInset + index * w, kInset, w, height() - 2 * kInset).toAlignedRect();
}

QSize SegmentedControl::sizeHint() const {
    // Example: three segments of 62 px give 62 × 3 + 4 = 190 px wide by 24 high.
    return QSize(static_cast<int>(segmentWidth() * count() + 2 * kInset), static_cast<int>(kHeight));
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    const TolmTheme t = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF track = QRectF(rect());
    p.fillPath(continuousRect(track, kTrackRadius), t.isDark ? t.surface : blended(t.ground, t.ink, 0.04));
    strokeInside(p, track, kTrackRadius, t.hairline);

    const double w = segmentWidth();
    for (int i = 0; i < count(); ++i) {
        const QRectF seg(kInset + i * w, kInset, w, track.height() - 2 * kInset);
        const bool chosen = i == m_current;
        if (chosen) {
            p.fillPath(continuousRect(seg, kSegmentRadius), t.isDark ? t.surfaceHi : QColor(Qt::white));
            strokeInside(p, seg, kSegmentRadius, t.hairline);
        }
        p.setFont(segmentFont(chosen));
        p.setPen(chosen ? t.ink : t.inkSoft);
        p.drawText(seg, Qt::AlignCenter, m_segments[i]);
    }
    // The ring's rect is inset by half the pen width so the whole stroke lies inside the widget.
    if (showsKeyboardFocus(this)) {
        const double half = kFocusRingWidth / 2;
        p.setPen(QPen(focusRingColor(t), kFocusRingWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(continuousRect(track.adjusted(half, half, -half, -half), kTrackRadius));
    }
}

void SegmentedControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // The cast truncates toward zero, so a click in the left inset (say x = 1, giving −0.016)
    // still picks segment 0; a click past the last segment gives an index of count() or more and
    // is ignored.
    const int index = static_cast<int>((event->position().x() - kInset) / segmentWidth());
    if (index >= 0 && index < count()) choose(index);
}

void SegmentedControl::keyPressEvent(QKeyEvent* event) {
    // The arrows stop at either end; since choose() ignores the current index, Left on the first
    // segment emits nothing.
    if (event->key() == Qt::Key_Left) return choose(std::max(0, m_current - 1));
    if (event->key() == Qt::Key_Right) return choose(std::min(count() - 1, m_current + 1));
    QWidget::keyPressEvent(event);
}

int SegmentedControl::baseline() const {
    const QFontMetricsF m(segmentFont(true));
    // This uses kHeight, not height(), and centres the text's ascent-minus-descent on the middle
    // line. Example: ascent 11 and descent 3 give 12 + 4 = 16.
    return static_cast<int>(std::lround(kHeight / 2 + (m.ascent() - m.descent()) / 2));
}

void SegmentedControl::choose(int index) {
    if (index == m_current) return;
    m_current = index;
    update();
    emit currentChanged(index);
}

}  // namespace tolm::ui
