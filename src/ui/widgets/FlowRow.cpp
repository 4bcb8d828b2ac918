/*
 * Implements a wrapping QLayout that owns its layout items and takes its size hint, height for
 * width and item placement from flowGeometry over the non-empty items' size hints. heightForWidth
 * and setGeometry pass the width they have, sizeHint passes an infinite width to get the one-line
 * extent, and setGeometry places each non-empty item at its ideal size at the rounded origin
 * returned. Empty items are skipped the same way in every pass, so the sizes and origins indices
 * stay matched.
 */
#include "ui/widgets/FlowRow.h"

#include "ui/FlowGeometry.h"

#include <QWidget>

#include <cmath>
#include <limits>
#include <vector>

namespace tolm::ui {
namespace {

// Visible items only: a hidden legend entry takes no place in the flow.
std::vector<QSizeF> idealSizes(const QList<QLayoutItem*>& items) {
    std::vector<QSizeF> sizes;
    sizes.reserve(static_cast<size_t>(items.size()));
    for (QLayoutItem* item : items) {
        if (!item->isEmpty()) sizes.emplace_back(item->sizeHint());
    }
    return sizes;
}

}  // namespace

FlowRow::FlowRow(qreal spacing, QWidget* parent) : QLayout(parent), m_spacing(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items: each is taken out and deleted; the widgets they hold are not deleted
// with them.
FlowRow::~FlowRow() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowRow::setFlowSpacing(qreal spacing) {
    if (m_spacing == spacing) return;
    m_spacing = spacing;
    invalidate();
}

void FlowRow::addItem(QLayoutItem* item) {
    m_items.append(item);
    invalidate();
}

int FlowRow::count() const { return static_cast<int>(m_items.size()); }

// QList::value returns a null pointer for an out-of-range index, which tells Qt the items have run
// out.
QLayoutItem* FlowRow::itemAt(int index) const { return m_items.value(index); }

QLayoutItem* FlowRow::takeAt(int index) {
    if (index < 0 || index >= m_items.size()) return nullptr;
    QLayoutItem* item = m_items.takeAt(index);
    invalidate();
    return item;
}

// No expanding directions: the row never asks for more room than its items need.
Qt::Orientations FlowRow::expandingDirections() const { return {}; }

bool FlowRow::hasHeightForWidth() const { return true; }

int FlowRow::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    const auto sizes = idealSizes(m_items);
    // The flow runs in the width less the left and right margins, and the top and bottom margins
    // are added back to the height.
    const FlowGeometry g = flowGeometry(sizes, width - m.left() - m.right(), m_spacing);
    return static_cast<int>(std::ceil(g.height)) + m.top() + m.bottom();
}

QSize FlowRow::sizeHint() const {
    // Unbounded width would put everything on one line; report that line's
    // real extent rather than an infinite width.
    const QMargins m = contentsMargins();
    const auto sizes = idealSizes(m_items);
    const FlowGeometry g = flowGeometry(sizes, std::numeric_limits<double>::infinity(), m_spacing);
    return QSize(static_cast<int>(std::ceil(g.widestLine)) + m.left() + m.right(),
                 static_cast<int>(std::ceil(g.height)) + m.top() + m.bottom());
}

QSize FlowRow::minimumSize() const {
    // Wide enough for the widest item, so a normal container never cuts one.
    QSize size(0, 0);
    for (QLayoutItem* item : m_items) {
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    const auto sizes = idealSizes(m_items);
    const FlowGeometry g = flowGeometry(sizes, area.width(), m_spacing);
    size_t i = 0;
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) continue;
        // Origins are relative to the content area's top-left and are rounded to whole pixels
        // before being offset.
        const QPointF origin = g.origins[i];
        const QSize size = sizes[i].toSize();
        item->setGeometry(QRect(area.topLeft() + QPoint(qRound(origin.x()), qRound(origin.y())), size));
        ++i;
    }
}

}  // namespace tolm::ui
