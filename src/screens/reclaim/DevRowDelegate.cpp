/*
 * Paints the developer list's rows and turns mouse releases into the callbacks that the owner
 * sets; the delegate never changes the model itself. sizeHint adds kGroupGap above every header
 * except row 0, and paintHeader, checkRect, chevronRect and editorEvent all shift the header panel
 * down by the same gap, so drawing and hit areas agree. Headers are laid out from both ends: tick
 * box and chevron on the left, the summary right-aligned, then the name in the room left before
 * the safety badge. Item rows take their size and age columns from the right, and the folder,
 * name, tag and note fill the rest.
 */
#include "screens/reclaim/DevRowDelegate.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "model/FormatBytes.h"
#include "screens/reclaim/DevListModel.h"
#include "screens/reclaim/ReclaimTexts.h"
#include "screens/reclaim/ReviewList.h"
#include "ui/Fonts.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/SafetyBadge.h"
#include "ui/widgets/Tag.h"
#include "ui/widgets/TickBox.h"

namespace tolm::screens {
namespace {

constexpr int kBox = 16;
constexpr int kHeaderPad = 12;
constexpr int kItemIndent = 16;

// The cast relies on the index's model being a DevListModel, as DeveloperMode sets it.
const DevListModel* listOf(const QModelIndex& index) { return static_cast<const DevListModel*>(index.model()); }

// The width a text needs, with a pixel to spare for fractional advances.
int textWidth(const QFont& font, const QString& text) {
    // An advance of 40.3 gives ceil 41 plus 2, so 43.
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 2;
}

void drawText(QPainter& p, const QRect& rect, const QFont& font, const QColor& color, const QString& text,
              Qt::Alignment align, Qt::TextElideMode elide = Qt::ElideRight) {
    p.setFont(font);
    p.setPen(color);
    // Text is elided only when its padded width exceeds the rect.
    const QString shown = textWidth(font, text) <= rect.width()
                              ? text
                              : QFontMetrics(font).elidedText(text, elide, std::max(0, rect.width()));
    p.drawText(rect, align | Qt::AlignVCenter, shown);
}

// Row 0 is the first group's header, the only one drawn without the gap above it.
bool isFirstRow(const QModelIndex& index) { return index.row() == 0; }

}  // namespace

DevRowDelegate::DevRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QSize DevRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    if (index.data(DevListModel::isHeaderRole).toBool())
        return {400, kHeaderHeight + (isFirstRow(index) ? 0 : kGroupGap)};
    return {400, kItemHeight};
}

QRect DevRowDelegate::checkRect(const QRect& rect, bool header, bool first) {
    if (header) {
        const QRect panel = rect.adjusted(0, first ? 0 : kGroupGap, 0, 0);
        // The +1 nudges the box a pixel down in the panel. A non-first header at top 0 gives a
        // panel from 12 to 55, a centre of 33 and a box top of 33 - 8 + 1 = 26.
        return {panel.left() + kHeaderPad, panel.center().y() - kBox / 2 + 1, kBox, kBox};
    }
    return {rect.left() + kItemIndent, rect.center().y() - kBox / 2, kBox, kBox};
}

QRect DevRowDelegate::chevronRect(const QRect& rect, bool first) {
    const QRect box = checkRect(rect, true, first);
    // The chevron begins kHeaderPad past the tick box, 12 wide and as tall as the box.
    return {box.right() + 1 + kHeaderPad, box.top(), 12, kBox};
}

void DevRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The painter is saved and restored, so the opacity set for locked items does not carry over
    // to the next row.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (index.data(DevListModel::isHeaderRole).toBool()) {
        paintHeader(p, option, index);
    } else {
        paintItem(p, option, index);
    }
    p->restore();
}

void DevRowDelegate::paintHeader(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ui::TolmTheme theme = ui::themeOf(option.widget);
    const bool first = isFirstRow(index);
    const QRect panel = option.rect.adjusted(0, first ? 0 : kGroupGap, 0, 0);
    p->setPen(Qt::NoPen);
    p->setBrush(theme.surface);
    // Only the panel is filled, leaving the gap above a header clear.
    p->drawPath(ui::continuousRect(QRectF(panel), 8));

    const DevListModel* list = listOf(index);
    const auto& group = list->group(index);
    const auto [g, unused] = list->position(index);
    const bool on = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    // A group with no tickable items gets its box drawn disabled.
    const bool tickable = list->counts(g).second >= 1;
    ui::paintTickBox(*p, checkRect(option.rect, true, first), on, ui::paletteAmber(), theme, tickable);
    const QRect chevron = chevronRect(option.rect, first);
    ui::Symbols::draw(*p, chevron, index.data(DevListModel::expandedRole).toBool() ? "chevron.down" : "chevron.right",
                      theme.inkSoft, 10);

    int left = chevron.right() + 1 + kHeaderPad;
    int right = panel.right() - kHeaderPad;
    const QString summary = groupSummaryText(static_cast<qsizetype>(group.items.size()), group.bytes);
    const QFont summaryFont = ui::monoFont(12);
    const int summaryWidth = textWidth(summaryFont, summary);
    drawText(*p, QRect(right - summaryWidth, panel.top(), summaryWidth, panel.height()), summaryFont, theme.inkSoft,
             summary, Qt::AlignRight);
    // The summary is placed first; the name's right limit then moves left by its width plus a pad.
    right -= summaryWidth + kHeaderPad;

    const QFont nameFont = ui::monoFont(13, QFont::Medium);
    const QString name = index.data(Qt::DisplayRole).toString();
    const QSize badge = ui::SafetyBadge::fixedSize(group.category->safety);
    // The name gets what is left after the badge and a pad, never below zero, and is elided to
    // fit.
    const int nameRoom = std::max(0, right - left - badge.width() - kHeaderPad);
    const int nameWidth = std::min(textWidth(nameFont, name), nameRoom);
    drawText(*p, QRect(left, panel.top(), nameWidth, panel.height()), nameFont, theme.ink, name, Qt::AlignLeft);
    // The badge follows the name's actual width, so a short name keeps its badge beside it.
    left += nameWidth + kHeaderPad;
    ui::SafetyBadge::paintFixed(*p, QRectF(QPointF(left, panel.center().y() - badge.height() / 2.0 + 0.5), badge),
                                group.category->safety, theme.surface);
}

void DevRowDelegate::paintItem(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ui::TolmTheme theme = ui::themeOf(option.widget);
    const DevListModel* list = listOf(index);
    const engine::Reclaimable* item = list->item(index);
    if (!item) return;
    const bool locked = index.data(DevListModel::lockedRole).toBool();
    // A locked row is drawn at 55% opacity; paint's restore undoes this.
    if (locked) p->setOpacity(0.55);
    // The row is inset 3 pixels top and bottom and kHeaderPad on the right.
    const QRect row = option.rect.adjusted(0, 3, -kHeaderPad, -3);
    constexpr int kGap = 10;

    const QRect box = checkRect(option.rect, false, false);
    ui::paintTickBox(*p, box, index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked, ui::paletteAmber(),
                     theme, !locked);

    int right = row.right();
    drawText(*p, QRect(right - 85, row.top(), 85, row.height()), ui::monoFont(12), theme.ink,
             model::formatBytes(item->size), Qt::AlignRight);
    // The size column is 85 wide and the age column 44, each followed by kGap, working leftward
    // from the right edge.
    right -= 85 + kGap;
    // The delegate's now hook is used when set; otherwise the system clock is.
    const engine::TimePoint now = this->now ? this->now() : std::chrono::system_clock::now();
    drawText(*p, QRect(right - 44, row.top(), 44, row.height()), ui::monoFont(10), theme.inkSoft,
             ageText(item->lastModified, now), Qt::AlignRight);
    right -= 44 + kGap;

    const int left = box.right() + 1 + kGap;
    const QFont folderFont = ui::monoFont(10);
    const QFont nameFont = ui::monoFont(12);
    const int folderHeight = QFontMetrics(folderFont).height();
    const int nameHeight = QFontMetrics(nameFont).height();
    // The folder and name lines, 1 pixel apart, are centred as a pair. Heights of 13 and 15 make a
    // 29-pixel block whose top is 14 above the centre.
    const int top = row.center().y() - (folderHeight + 1 + nameHeight) / 2;
    const int width = std::max(0, right - left);
    drawText(*p, QRect(left, top, width, folderHeight), folderFont, theme.inkSoft,
             index.data(DevListModel::folderRole).toString(), Qt::AlignLeft, Qt::ElideMiddle);

    // Name line: name, then the tool tag, then the lock note.
    const QRect nameLine(left, top + folderHeight + 1, width, nameHeight);
    const QString name = itemName(item->path);
    QString tag = index.data(DevListModel::commandRole).toString();
    const QString note = locked && lockName ? lockedNote(lockName(index)) : QString();
    const QFont tagFont = ui::monoFont(9);
    const QFontMetrics tagMetrics(tagFont);
    // The tag gets 8 pixels of padding (4 each side, as drawn below) and at most half the line's
    // width.
    const int tagWidth = tag.isEmpty() ? 0 : std::min(textWidth(tagFont, tag) + 8, width / 2);
    const int noteWidth = note.isEmpty() ? 0 : textWidth(tagFont, note);
    // The name takes what the tag and note leave, each of those with a 6-pixel gap before it.
    const int nameWidth = std::min(textWidth(nameFont, name), std::max(0, width - (tagWidth ? tagWidth + 6 : 0) -
                                                                              (noteWidth ? noteWidth + 6 : 0)));
    drawText(*p, QRect(nameLine.left(), nameLine.top(), nameWidth, nameLine.height()), nameFont, theme.ink, name,
             Qt::AlignLeft, Qt::ElideMiddle);
    int x = nameLine.left() + nameWidth + 6;
    if (tagWidth) {
        const QRectF capsule(x, nameLine.center().y() - tagMetrics.height() / 2.0 - 1, tagWidth,
                             tagMetrics.height() + 2);
        QColor sand = ui::paletteSand();
        sand.setAlphaF(0.25);
        p->setPen(Qt::NoPen);
        p->setBrush(sand);
        p->drawPath(ui::capsule(capsule));
        // Soft ink, made to read on the sand over the page the item rows lie on.
        const QColor ink = ui::Tag::inkOf({tagFont, theme.inkSoft, ui::paletteSand(), 0.25, theme.ground});
        drawText(*p, capsule.toRect().adjusted(4, 0, -4, 0), tagFont, ink, tag, Qt::AlignLeft, Qt::ElideMiddle);
        x += tagWidth + 6;
    }
    if (noteWidth)
        drawText(*p, QRect(x, nameLine.top(), noteWidth, nameLine.height()), tagFont, ui::paletteRust(), note,
                 Qt::AlignLeft);
}

bool DevRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
    // Double clicks are consumed, so the view does nothing with them.
    if (event->type() == QEvent::MouseButtonDblClick) return true;
    // Acts are taken only on release.
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    const QPoint at = mouse->position().toPoint();
    const bool header = index.data(DevListModel::isHeaderRole).toBool();
    const bool first = isFirstRow(index);
    // The hit area reaches 5 pixels beyond the box on each side and 8 above and below.
    const QRect box = checkRect(option.rect, header, first).adjusted(-5, -8, 5, 8);
    if (header) {
        const QRect panel = option.rect.adjusted(0, first ? 0 : kGroupGap, 0, 0);
        // A click in the gap is consumed and does nothing.
        if (!panel.contains(at)) return true;  // the gap above a header
        if (box.contains(at)) {
            const bool on = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
            // The group is sent the opposite of the header's check, so a partly ticked group,
            // which shows unticked, gets ticked whole.
            if (onTickGroup) onTickGroup(index, !on);
        } else if (onOpenGroup) {
            onOpenGroup(index);
        }
        return true;
    }
    // On an item row, only the tick box acts; other clicks are consumed.
    if (box.contains(at) && onTickItem) onTickItem(index);
    return true;
}

}  // namespace tolm::screens
