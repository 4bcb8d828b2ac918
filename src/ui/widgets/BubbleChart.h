#pragma once
// The packed-bubble chart: one glossy circle per slice, its area proportional
// to the slice's bytes, with label, optional icon and (on large bubbles) the
// size. The pointer shows a tooltip and a ring on the bubble under it; a click
// reports the bubble's slice. Fills whatever frame it is given. Main thread.

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/removal/SafeRemoval.h"
#include "ui/BubbleLayout.h"
#include "ui/CirclePacking.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {

struct BubbleSlice {
    QString id;                // unique within one chart (a path, a category id)
    QString label;             // drawn on the bubble, first line of the tooltip
    std::int64_t bytes = 0;    // 0 or fewer: no bubble
    QColor color;              // fill, unless reclaimable or colorRole is set
    bool reclaimable = false;  // filled with the palette's accent; the tooltip says so
    bool drillable = false;    // carried for the owner; not drawn
    QIcon icon;                // drawn on bubbles of radius 24 or more; null: none
    bool selected = false;     // white ring
    // A fill from the palette, read at paint time (so it follows the window
    // the chart is shown in); overrides `color`.
    std::optional<ThemeRole> colorRole;
    // On its way out (a removal holds it), to the Trash or for good: the fill
    // faded toward the page and "Moving…" (or "Deleting…") written in place
    // of the size, until the owner says otherwise.
    std::optional<engine::RemovalMode> busy;
};

class BubbleChart : public QWidget {
    Q_OBJECT
public:
    explicit BubbleChart(QWidget* parent = nullptr);

    // Re-packs only when the list of ids differs from the shown one; other
    // changes redraw the old circles with the new values.
    void setSlices(QList<BubbleSlice> slices);
    const QList<BubbleSlice>& slices() const { return m_slices; }

    // The colour a slice's bubble is filled around, in the palette shown now.
    QColor baseColor(const BubbleSlice& slice) const;

    const std::vector<PackedCircle>& packed() const { return m_packed; }
    const std::optional<QString>& hoveredId() const { return m_hoveredId; }
    QPointF hoverPoint() const { return m_hoverPoint; }
    // The circle under a point (the smallest when several hold it).
    std::optional<PackedCircle> circleAt(QPointF point) const;
    // The words drawn on `slice`'s bubble laid out as `circle`, in chart
    // pixels: its shortened label and its size, each in its box.
    static BubbleText wordsOf(const PackedCircle& circle, const BubbleSlice& slice);
    // The tooltip's frame in chart pixels; empty when no tooltip shows.
    QRectF tooltipRect() const;

    QSize sizeHint() const override { return {480, 360}; }

signals:
    // A click on a bubble whose id names a current slice.
    void sliceTapped(const tolm::ui::BubbleSlice& slice);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void repack(QSizeF size);
    const BubbleSlice* sliceFor(const QString& id) const;
    void paintBubble(QPainter& p, const PackedCircle& circle, const BubbleSlice& slice) const;
    void paintTooltip(QPainter& p, const BubbleSlice& slice) const;

    QList<BubbleSlice> m_slices;
    QStringList m_ids;  // the shown ids, compared as a list (ids may hold any character)
    std::vector<PackedCircle> m_packed;
    CirclePackCache m_cache;
    QSizeF m_size;
    std::optional<QString> m_hoveredId;
    QPointF m_hoverPoint;
};

}  // namespace tolm::ui

Q_DECLARE_METATYPE(tolm::ui::BubbleSlice)
