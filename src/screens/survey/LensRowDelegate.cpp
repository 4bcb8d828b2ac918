/*
 * Lays out and paints one Lens row from the model's roles. From the left it draws the tick box,
 * info symbol, folder icon and name; the chevron and size are anchored at the right, and the name
 * is elided into whatever width is left between them. checkRect and infoRect are static so that
 * editorEvent hit-tests against the same rectangles paint uses. Clicks are reported through the
 * three callbacks the owner assigns; a double-click is swallowed, and every left-button release is
 * consumed.
 */
#include "screens/survey/LensRowDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "model/FormatBytes.h"
#include "screens/survey/LensListModel.h"
#include "ui/BusyText.h"
#include "ui/Fonts.h"
#include "ui/KeyboardFocus.h"
#include "ui/RowMenu.h"
#include "ui/Symbols.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/TickBox.h"

namespace tolm::screens {
namespace {

constexpr int kPadX = 12;
constexpr int kSpacing = 8;
constexpr int kBox = 16;
constexpr int kIcon = 22;

}  // namespace

LensRowDelegate::LensRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QRect LensRowDelegate::checkRect(const QRect& row) {
    // Example: for a row with top 0 and height 38, center().y() is (0 + 37) / 2 = 18, so the
    // 16-pixel box spans y 10 to 25 and x 12 to 27.
    return {row.left() + kPadX, row.center().y() - kBox / 2, kBox, kBox};
}

QRect LensRowDelegate::infoRect(const QRect& row) {
    // Starts 8 pixels after the box's right edge; with the box at x 12 to 27, the info rect begins
    // at x 36.
    return {checkRect(row).right() + 1 + kSpacing, row.center().y() - kBox / 2, kBox, kBox};
}

// Every row has the fixed 38-pixel height.
QSize LensRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {240, kRowHeight}; }

QString LensRowDelegate::sizeText(const QModelIndex& index) {
    // The busy flag decides whether a figure is shown. deletingRole then picks between the
    // permanent and Trash busy texts.
    if (!index.data(LensListModel::busyRole).toBool())
        return model::formatBytes(index.data(LensListModel::nodeSizeRole).toLongLong());
    return ui::busyText(index.data(LensListModel::deletingRole).toBool() ? engine::RemovalMode::permanent
                                                                         : engine::RemovalMode::trash);
}

void LensRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const ui::TolmTheme theme = ui::themeOf(option.widget);
    const QRect row = option.rect;
    const bool ticked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    // A folder on its way out: its box and icon faded, "Moving…" (or
    // "Deleting…") in place of its size, its name in the caption colour.
    const bool busy = index.data(LensListModel::busyRole).toBool();
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // A ticked row gets a 10% accent wash across its whole rect, drawn before everything else so
    // the row's parts sit on top of it.
    if (ticked) {
        QColor wash = theme.accent;
        wash.setAlphaF(0.1);
        p->fillRect(row, wash);
    }

    // The box is dimmed to 0.4 and the icon to 0.5 while busy. Opacity is reset to 1 after each so
    // the text draws at full strength.
    p->setOpacity(busy ? 0.4 : 1.0);
    ui::paintTickBox(*p, checkRect(row), ticked, theme.accent, theme);
    p->setOpacity(1.0);

    ui::Symbols::draw(*p, infoRect(row), "info.circle", theme.inkSoft, 14);

    const int iconLeft = infoRect(row).right() + 1 + kSpacing;
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    p->setOpacity(busy ? 0.5 : 1.0);
    icon.paint(p, QRect(iconLeft, row.center().y() - kIcon / 2, kIcon, kIcon));
    p->setOpacity(1.0);

    int right = row.right() - kPadX;
    // The chevron takes 10 pixels plus spacing only when the folder opens; otherwise the size sits
    // against the right padding.
    if (index.data(LensListModel::hasChildrenRole).toBool()) {
        ui::Symbols::draw(*p, QRectF(right - 10, row.top(), 10, row.height()), "chevron.right", theme.inkSoft, 11);
        right -= 10 + kSpacing;
    }
    const QString size = sizeText(index);
    // The busy words use the UI font, while the figure uses the mono font so its digits keep a
    // fixed width.
    const QFont sizeFont = busy ? ui::uiFont(12) : ui::monoFont(12, QFont::Medium);
    const int sizeWidth = QFontMetrics(sizeFont).horizontalAdvance(size);
    p->setFont(sizeFont);
    p->setPen(theme.inkSoft);
    p->drawText(QRect(right - sizeWidth, row.top(), sizeWidth, row.height()), Qt::AlignVCenter | Qt::AlignRight, size);
    // From here, right is the name's right bound.
    right -= sizeWidth + kSpacing;

    const QFont nameFont = ui::uiFont(13);
    const int nameLeft = iconLeft + kIcon + kSpacing;
    // Clamped at zero: in a row too narrow for the name, the width is 0 rather than negative, and
    // nothing is drawn.
    const QString name = QFontMetrics(nameFont).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideMiddle,
                                                           std::max(0, right - nameLeft));
    p->setFont(nameFont);
    p->setPen(busy ? theme.inkSoft : theme.ink);
    p->drawText(QRect(nameLeft, row.top(), std::max(0, right - nameLeft), row.height()),
                Qt::AlignVCenter | Qt::AlignLeft, name);
    if (ui::showsRowFocusRing(option)) {
        p->setPen(QPen(ui::focusRingColor(theme), ui::kFocusRingWidth));
        p->setBrush(Qt::NoBrush);
        // Inset by 1.5 pixels so the ring's stroke stays inside the row.
        p->drawRoundedRect(QRectF(row).adjusted(1.5, 1.5, -1.5, -1.5), 6, 6);
    }
    p->restore();
}

bool LensRowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) {
    // A double-click is reported as handled so the view does not act on it, while the releases
    // around it still arrive here.
    if (event->type() == QEvent::MouseButtonDblClick) return true;
    if (event->type() != QEvent::MouseButtonRelease) return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // Only a left-button release acts; presses and other buttons pass through to the view.
    if (mouse->button() != Qt::LeftButton) return false;
    const QPoint at = mouse->position().toPoint();
    // A little slack around the small targets.
    if (checkRect(option.rect).adjusted(-4, -8, 3, 8).contains(at)) {
        const bool ticked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
        // The tick is flipped to the opposite of its current state. On a busy row the box does
        // nothing.
        if (onToggle && !index.data(LensListModel::busyRole).toBool()) onToggle(index, !ticked);
    } else if (infoRect(option.rect).adjusted(-3, -8, 4, 8).contains(at)) {
        if (onInfo) onInfo(index);
    } else if (onOpen) {
        // Anywhere else on the row, including the icon, name, size and chevron, opens the folder.
        onOpen(index);
    }
    // Consumed even when no callback is set, so the view never handles a left release on a row.
    return true;
}

}  // namespace tolm::screens
