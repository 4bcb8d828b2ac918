/*
 * Draws one sidebar entry as a button that keeps no selection or hover state of its own:
 * `isSelected` and `isHovered` ask the `Sidebar` each time, and the enter and leave events report
 * the pointer back to it. The colours build on each other. `fillColor` picks the fill, `shownFill`
 * lays it over the sidebar's background, and `titleColor` and `subtitleColor` choose ink against
 * that result. `paintEvent` uses all of them. `sizeHint` and `paintEvent` lay the text out the
 * same way, so the row's height matches what is drawn.
 */
#include "app/SidebarItem.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include "app/ScreenText.h"
#include "app/Sidebar.h"
#include "ui/Contrast.h"
#include "ui/Fonts.h"
#include "ui/KeyboardFocus.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"

namespace tolm::app {
namespace {

// Side of the square the symbol is drawn in; with the vertical padding it sets the least row
// height, 2 * 7 + 24 = 38 pixels, which is also the whole height while collapsed.
constexpr int kIconBox = 24;
constexpr int kSpacing = 10;
constexpr int kSidePadding = 10;
constexpr int kVerticalPadding = 7;
constexpr double kRadius = 8;

QFont titleFont() { return ui::uiFont(13, QFont::Medium); }
QFont subtitleFont() { return ui::uiFont(10); }

}  // namespace

SidebarItem::SidebarItem(model::Screen screen, Sidebar* sidebar)
    : QAbstractButton(sidebar), m_screen(screen), m_sidebar(sidebar) {
    ui::followKeyboardFocus(this);
    setObjectName(QStringLiteral("sidebarItem_%1")
                      .arg(QLatin1String(model::rawValue(screen).data(), qsizetype(model::rawValue(screen).size()))));
    setToolTip(screenTitle(screen));
    setAccessibleName(screenTitle(screen));
    setText(screenTitle(screen));
    // Tab focus only: a click does not give the entry focus, so the ring appears only after
    // keyboard travel.
    setFocusPolicy(Qt::TabFocus);
    // Needed for the widget to receive hover enter and leave events.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Asked of the sidebar on each call, so a change of selection there shows on the next repaint with
// nothing to keep in step here.
bool SidebarItem::isSelected() const { return m_sidebar->selection() == m_screen; }

bool SidebarItem::isHovered() const { return m_sidebar->hoveredScreen() == m_screen; }

// Selected wins over hovered. The hover veil is white at qRound(0.07 * 255) = 18 alpha on a dark
// theme and black at qRound(12.75) = 13 on a light one.
QColor SidebarItem::fillColor() const {
    if (isSelected()) {
        QColor fill = ui::tint(m_screen);
        fill.setAlphaF(0.92f);
        return fill;
    }
    if (isHovered()) {
        return ui::themeOf(this).isDark ? QColor(255, 255, 255, qRound(0.07 * 255))
                                        : QColor(0, 0, 0, qRound(0.05 * 255));
    }
    return Qt::transparent;
}

// The selected fill is 0.92 opaque, so the ink is judged against the colour actually seen over the
// column, not the translucent one.
QColor SidebarItem::shownFill() const {
    return ui::composited(fillColor(), sidebarBackground(ui::themeOf(this).isDark));
}

QColor SidebarItem::titleColor() const { return isSelected() ? ui::inkOn(shownFill()) : ui::themeOf(this).ink; }

QColor SidebarItem::subtitleColor() const {
    if (!isSelected()) return ui::themeOf(this).inkSoft;
    // The title's ink, softened as far as it still reads.
    return ui::softInkOn(shownFill(), 0.8);
}

QSize SidebarItem::sizeHint() const {
    // Collapsed, the label is the icon alone.
    int textHeight = m_sidebar->collapsed() ? 0 : QFontMetrics(titleFont()).height();
    if (!m_sidebar->collapsed() && !model::subtitle(m_screen).empty())
        textHeight += 1 + QFontMetrics(subtitleFont()).height();
    const int height = 2 * kVerticalPadding + std::max(kIconBox, textHeight);
    // The width is only a floor; the Expanding policy lets the layout stretch the entry across the
    // column.
    return {Sidebar::kCollapsedWidth - 16, height};
}

void SidebarItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    // Skipped when neither selected nor hovered, since the fill is then transparent.
    if (const QColor fill = fillColor(); fill.alpha() > 0) {
        painter.fillPath(ui::continuousRect(box, kRadius), fill);
    }

    const ui::TolmTheme theme = ui::themeOf(this);
    const bool selected = isSelected();
    if (showsFocusRing()) {
        // On the tinted fill of the selected entry the ring takes the title's
        // colour, which reads there, a little inside the fill's edge so the
        // fill frames it on any ground; elsewhere the accent at the edge.
        const double inset = selected ? 2.5 : 1.0;
        painter.setPen(QPen(selected ? titleColor() : ui::focusRingColor(theme), ui::kFocusRingWidth));
        painter.setBrush(Qt::NoBrush);
        // The corner radius shrinks by the inset, so the ring's corners stay parallel to the
        // fill's.
        painter.drawPath(ui::continuousRect(box.adjusted(inset, inset, -inset, -inset), kRadius - inset));
    }
    // The selected fill is itself this tint, so the icon switches to the title's ink there to stay
    // visible.
    const QColor iconColor = selected ? titleColor() : ui::tint(m_screen);
    const double top = (box.height() - kIconBox) / 2.0;

    if (m_sidebar->collapsed()) {
        const QRectF icon((box.width() - kIconBox) / 2.0, top, kIconBox, kIconBox);
        ui::Symbols::draw(painter, icon, model::symbol(m_screen), iconColor, 15);
        return;
    }

    const QRectF icon(kSidePadding, top, kIconBox, kIconBox);
    ui::Symbols::draw(painter, icon, model::symbol(m_screen), iconColor, 15);

    const double textLeft = icon.right() + kSpacing;
    // Clamped at zero so a very narrow entry never hands a negative width to the text rectangle or
    // to elision.
    const double textWidth = std::max(0.0, box.width() - kSidePadding - textLeft);
    const QFontMetrics titleMetrics(titleFont());
    const QFontMetrics subtitleMetrics(subtitleFont());
    const QString sub = screenSubtitle(m_screen);
    // The same title-plus-gap-plus-subtitle height as in sizeHint, so the text block is centred as
    // one unit.
    const int blockHeight = titleMetrics.height() + (sub.isEmpty() ? 0 : 1 + subtitleMetrics.height());
    double y = (box.height() - blockHeight) / 2.0;

    painter.setFont(titleFont());
    painter.setPen(titleColor());
    painter.drawText(QRectF(textLeft, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(text(), Qt::ElideRight, int(textWidth)));
    if (!sub.isEmpty()) {
        // Moves down past the title and the same 1-pixel gap that sizeHint counts.
        y += titleMetrics.height() + 1;
        painter.setFont(subtitleFont());
        painter.setPen(subtitleColor());
        painter.drawText(QRectF(textLeft, y, textWidth, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         subtitleMetrics.elidedText(sub, Qt::ElideRight, int(textWidth)));
    }
}

void SidebarItem::enterEvent(QEnterEvent* event) {
    m_sidebar->enterItem(m_screen);
    QAbstractButton::enterEvent(event);
}

void SidebarItem::leaveEvent(QEvent* event) {
    m_sidebar->leaveItem(m_screen);
    QAbstractButton::leaveEvent(event);
}

void SidebarItem::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own key; Return and Enter choose the entry too,
    // as they open an entry in a desktop's side panels.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // Goes through the same path as a mouse click, so the clicked signal fires.
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

}  // namespace tolm::app
