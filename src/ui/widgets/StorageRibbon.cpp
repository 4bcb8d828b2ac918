/*
 * Draws a storage bar and a legend below it, both from one list of segments and a free-byte count
 * held by StorageRibbon. The private Bar reads those fields from its owning ribbon at each paint
 * and leaves the width arithmetic to ribbonBar. rebuildLegend replaces every legend entry from
 * m_segments, in order. setFigures stores the new data, rebuilds the legend and asks the bar to
 * repaint; the constructor stores and rebuilds the same way, so the legend always mirrors
 * m_segments.
 */
#include "ui/widgets/StorageRibbon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <vector>

#include "model/FormatBytes.h"
#include "ui/Fonts.h"
#include "ui/RibbonGeometry.h"
#include "ui/Shapes.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/FlowRow.h"
#include "ui/widgets/LegendKey.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {

class StorageRibbon::Bar : public QWidget {
public:
    explicit Bar(StorageRibbon* ribbon) : QWidget(ribbon), m_ribbon(ribbon) {
        setFixedHeight(kBarHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {200, kBarHeight}; }

protected:
    // Widths are worked out again from the current width at every paint, so a resize needs no
    // extra bookkeeping.
    void paintEvent(QPaintEvent*) override {
        const TolmTheme t = themeOf(this);
        std::vector<std::int64_t> bytes;
        bytes.reserve(static_cast<size_t>(m_ribbon->m_segments.size()));
        for (const RibbonSegment& s : m_ribbon->m_segments) bytes.push_back(s.bytes);
        // The loop below relies on ribbonBar returning one width per entry of bytes, in the same
        // order, so that index i picks m_segments[i]'s colour.
        const RibbonBar bar = ribbonBar(bytes, m_ribbon->m_freeBytes, width());

        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Only the bar's outer corners are round; the joins stay straight.
        p.setClipPath(continuousRect(rect(), kBarRadius));
        // A zero-width segment paints nothing, yet x still moves on by kRibbonGap after it, so
        // each segment leaves a gap before the next whether or not it is drawn.
        double x = 0;
        for (size_t i = 0; i < bar.segmentWidths.size(); ++i) {
            const double w = bar.segmentWidths[i];
            if (w > 0) p.fillRect(QRectF(x, 0, w, height()), m_ribbon->m_segments[static_cast<int>(i)].color);
            x += w + kRibbonGap;
        }
        // The filler for free space starts after the last gap and is painted in the theme's
        // hairline colour.
        if (bar.fillerWidth > 0) p.fillRect(QRectF(x, 0, bar.fillerWidth, height()), t.hairline);
    }

private:
    StorageRibbon* m_ribbon;
};

namespace {

// One legend entry: a 9 px square key in the segment's colour, the label in soft ink, then the
// byte count from formatBytes in the mono font, 6 px apart and vertically centred. Each child is
// parented to the entry, so deleting the entry removes them too.
QWidget* legendEntry(const RibbonSegment& segment, QWidget* parent) {
    auto* entry = new QWidget(parent);
    auto* row = new QHBoxLayout(entry);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new LegendKey(segment.color, 9, LegendKey::Shape::square, entry), 0, Qt::AlignVCenter);
    row->addWidget(new ThemedLabel(segment.label, uiFont(11), ThemeRole::inkSoft, entry), 0, Qt::AlignVCenter);
    row->addWidget(new ThemedLabel(model::formatBytes(segment.bytes), monoFont(11), ThemeRole::ink, entry), 0,
                   Qt::AlignVCenter);
    return entry;
}

}  // namespace

// Delegates with no segments and zero free bytes, so until setFigures is called the bar shows
// whatever ribbonBar makes of empty input.
StorageRibbon::StorageRibbon(QWidget* parent) : StorageRibbon({}, 0, parent) {}

StorageRibbon::StorageRibbon(const QList<RibbonSegment>& segments, std::int64_t freeBytes, QWidget* parent)
    : QWidget(parent),
      m_segments(segments),
      m_freeBytes(freeBytes),
      m_bar(new Bar(this)),
      m_legend(new QWidget(this)),
      m_flow(new FlowRow(14, m_legend)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(m_bar);
    column->addWidget(m_legend);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    rebuildLegend();
}

void StorageRibbon::setFigures(const QList<RibbonSegment>& segments, std::int64_t freeBytes) {
    m_segments = segments;
    m_freeBytes = freeBytes;
    rebuildLegend();
    // The bar keeps no copy of the figures; a repaint is all it needs to draw the new ones.
    m_bar->update();
}

void StorageRibbon::rebuildLegend() {
    // Takes items at index 0 until takeAt returns null, deleting each item's widget as well as the
    // layout item, because takeAt removes the item but leaves its widget alive.
    while (QLayoutItem* item = m_flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const RibbonSegment& segment : m_segments) m_flow->addWidget(legendEntry(segment, m_legend));
}

}  // namespace tolm::ui
