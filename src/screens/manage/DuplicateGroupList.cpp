/*
 * Paints each duplicate set as a card. The header holds a symbol, the title, the saving and the
 * "Keep first, trash rest" button. Below it, each copy gets a row with a keep/dup tag, its path
 * and a Show in Folder button. cardGeometry derives every rect from the card rect and the set.
 * Painting, clicks, hover, tooltips and button rects all recompute it, so they stay aligned.
 * Keyboard focus within the current card is an index: kCardItself, then kKeepButton, then
 * kKeepButton+1+i for copy i's reveal button. Tab walks this index and Return, Enter or Space
 * press the button. A frame clock runs while any set is busy. paintEvent records the dirty rect so
 * paintCard can skip rows outside it. Requests leave as keepFirstRequested(hash) and
 * revealRequested(path).
 */
#include "screens/manage/DuplicateGroupList.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "model/CountText.h"
#include "model/FormatBytes.h"
#include "model/HomePath.h"
#include "model/ToQString.h"
#include "ui/BusyText.h"
#include "ui/Contrast.h"
#include "ui/Fonts.h"
#include "ui/FrameClock.h"
#include "ui/KeyboardFocus.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/TolmTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/SmallSpinner.h"
#include "ui/widgets/Tag.h"

namespace tolm::screens {
namespace {

const QString kButtonText = QStringLiteral("Keep first, trash rest");

constexpr double kPadding = 18;    // inside a card
constexpr double kSpacing = 10;    // between the header and the rows, and between rows
constexpr int kCardGap = 10;       // between cards
constexpr int kInset = 20;         // around the column
constexpr double kRowSpacing = 8;  // between the parts of a row
// Gap between the symbol, the title, the saving and the button in the header.
constexpr double kHeaderSpacing = 8;
// Side of the header symbol; it also bounds the header height from below.
constexpr double kSymbolSize = 16;
constexpr double kRevealSize = 18;  // hit area of the Show in Folder button
constexpr double kBusyGap = 6;      // between the spinner and "Moving…"
constexpr double kBusyRows = 0.45;  // opacity of the copies going while their set is moved

QString titleOf(const model::DuplicateGroup& group) {
    return QStringLiteral("%1 \u00B7 %2 each")
        .arg(model::countText(qint64(group.copies.size()), QStringLiteral("copy"), QStringLiteral("copies")))
        .arg(model::formatBytes(group.size));
}
QString savingOf(const model::DuplicateGroup& group) {
    // A reflinked copy gives back less, maybe nothing.
    return QStringLiteral("save ") + model::formatFreedBytes(group.wastedBytes(), true, group.wasteMayBeShared());
}

QColor duplicatesTint() { return ui::tint(model::Screen::duplicates); }
QColor keepColor() { return QColor(50, 199, 123); }

QFont titleFont() { return ui::uiFont(13, QFont::Medium); }
QFont savingFont() { return ui::monoFont(12, QFont::Medium); }
QFont buttonFont() { return ui::uiFont(12); }
QFont tagFont() { return ui::uiFont(9); }
QFont pathFont() { return ui::monoFont(10); }

QSizeF buttonSize() { return ui::CapsuleButton::faceSize(kButtonText, buttonFont(), QSizeF(10, 5)); }
// The header is as tall as the tallest of the button, a title line and the symbol.
double headerHeight() { return std::max({buttonSize().height(), QFontMetricsF(titleFont()).height(), kSymbolSize}); }
constexpr QSize kTagPadding(10, 2);
QSizeF tagSize(const QString& text) { return QSizeF(ui::Tag::sizeFor(text, tagFont(), kTagPadding)); }
// A copy row is as tall as the tallest of the keep tag, a path line and the reveal hit area.
double rowHeight() {
    return std::max({tagSize(QStringLiteral("keep")).height(), QFontMetricsF(pathFont()).height(), kRevealSize});
}

// Where each part of a card goes; `card` excludes the gap below it.
struct CardGeometry {
    QRectF symbol, title, saving, button;
    std::vector<QRectF> tags, paths, reveals;
};

// The button sits at the inner right, the saving to its left, the symbol at the inner left, and
// the title fills the space between. Copy rows start one kSpacing below the header, each followed
// by another kSpacing. Copy 0 gets the "keep" tag. cardHeight must match this stacking.
CardGeometry cardGeometry(const QRectF& card, const model::DuplicateGroup& group) {
    CardGeometry g;
    const QRectF inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const double header = headerHeight();
    const QSizeF button = buttonSize();
    g.button = QRectF(inner.right() - button.width(), inner.top() + (header - button.height()) / 2, button.width(),
                      button.height());
    const QFontMetricsF savingMetrics(savingFont());
    const double savingWidth = std::ceil(savingMetrics.horizontalAdvance(savingOf(group)));
    g.saving = QRectF(g.button.left() - kHeaderSpacing - savingWidth, inner.top(), savingWidth, header);
    g.symbol = QRectF(inner.left(), inner.top() + (header - kSymbolSize) / 2, kSymbolSize, kSymbolSize);
    const double titleLeft = g.symbol.right() + kHeaderSpacing;
    // The title width is clamped at zero when the saving and button take the whole header.
    g.title = QRectF(titleLeft, inner.top(), std::max(0.0, g.saving.left() - kHeaderSpacing - titleLeft), header);

    double top = inner.top() + header + kSpacing;
    const double row = rowHeight();
    for (std::size_t i = 0; i < group.copies.size(); ++i) {
        const QSizeF tag = tagSize(i == 0 ? QStringLiteral("keep") : QStringLiteral("dup"));
        g.tags.emplace_back(inner.left(), top + (row - tag.height()) / 2, tag.width(), tag.height());
        g.reveals.emplace_back(inner.right() - kRevealSize, top + (row - kRevealSize) / 2, kRevealSize, kRevealSize);
        const double pathLeft = g.tags.back().right() + kRowSpacing;
        // The path also clamps at zero, so a narrow card never gets a negative width.
        g.paths.emplace_back(pathLeft, top, std::max(0.0, g.reveals.back().left() - kRowSpacing - pathLeft), row);
        top += row + kSpacing;
    }
    return g;
}

void drawText(QPainter& p, const QRectF& box, const QString& text, const QFont& font, const QColor& color,
              Qt::Alignment align, Qt::TextElideMode elide = Qt::ElideRight) {
    const QFontMetricsF m(font);
    const QString shown = m.elidedText(text, elide, box.width());
    p.setFont(font);
    p.setPen(color);
    // The text is elided to the box width first, then drawn on one line and centred vertically.
    p.drawText(box, static_cast<int>(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

// A button that is off while its set is moved, as a disabled capsule button
// looks (soft ink on the raised surface), with a turning spinner before
// "Moving…" (or "Deleting…") centred in the button's own box.
void paintBusyFace(QPainter& p, const QRectF& box, engine::RemovalMode going, const ui::TolmTheme& t) {
    p.save();
    const QPainterPath shape = ui::capsule(box);
    p.fillPath(shape, t.surfaceHi);
    ui::strokeCapsuleInside(p, box, t.hairline, 1.0);
    // The spinner shrinks to the button height if that is smaller.
    const double spinner = std::min<double>(ui::SmallSpinner::kSize, box.height());
    const QString busy = ui::busyText(going);
    const double text = QFontMetricsF(buttonFont()).horizontalAdvance(busy);
    // The spinner, the gap and the word are centred together. For example, box width 160, spinner
    // 12, gap 6 and text 50 give a left offset of (160 − 68) / 2 = 46.
    const double left = box.left() + (box.width() - spinner - kBusyGap - text) / 2;
    ui::SmallSpinner::paint(p, QRectF(left, box.center().y() - spinner / 2, spinner, spinner), t);
    p.setFont(buttonFont());
    p.setPen(t.inkSoft);
    p.drawText(QRectF(left + spinner + kBusyGap, box.top(), text + 1, box.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, busy);
    p.restore();
}

}  // namespace

DuplicateGroupList::DuplicateGroupList(QWidget* parent)
    : ui::CardList(Look{.scrollStep = 14, .inset = kInset, .gap = kCardGap, .radius = ui::Card::kCornerRadius}, parent),
      m_clock(new ui::FrameClock(viewport())) {
    // Each frame repaints only the busy cards' buttons.
    m_clock->setOnFrame([this] {
        for (int card = 0; card < cardCount(); ++card) {
            // The rect is grown by one pixel on each side so the capsule's outer edge is repainted
            // too.
            if (rowBusy(card)) viewport()->update(keepButtonRect(card).adjusted(-1, -1, 1, 1));
        }
    });
    // Mouse tracking delivers moves without a pressed button, which hover needs.
    setMouseTracking(true);
}

const std::string& DuplicateGroupList::cardKey(int card) const { return group(card).hash; }

QString DuplicateGroupList::cardName(int card) const { return titleOf(group(card)); }

int DuplicateGroupList::cardHeight(int card) const {
    const double rows = static_cast<double>(group(card).copies.size());
    // The height matches cardGeometry's stacking. For example, header 24, rows 18 and 3 copies
    // give 36 + 24 + 3 × 28 = 144.
    return static_cast<int>(std::ceil(2 * kPadding + headerHeight() + rows * (kSpacing + rowHeight())));
}

QString DuplicateGroupList::pathText(const std::string& path) const { return model::homeRelativePath(path, m_home); }

void DuplicateGroupList::paintCard(QPainter& p, int card, const CardFace& face) const {
    const model::DuplicateGroup& set = group(card);
    const ui::TolmTheme& t = face.theme;
    const CardGeometry g = cardGeometry(face.card, set);
    const QColor tint = duplicatesTint();
    // The button on the current card the keyboard is on.
    const int focused = face.focusRing ? m_focusedButton : kCardItself;

    ui::Symbols::draw(p, g.symbol, "doc.on.doc.fill", tint, kSymbolSize);
    drawText(p, g.title, titleOf(set), titleFont(), t.ink, Qt::AlignLeft);
    drawText(p, g.saving, savingOf(set), savingFont(), ui::readableText(tint, t), Qt::AlignRight);

    if (face.busy) {
        paintBusyFace(p, g.button, *face.busy, t);
    } else {
        // The button is hovered when the pointer is on the card's button, which m_hover records as
        // row −1.
        ui::CapsuleButton::paintFace(p, g.button, kButtonText, buttonFont(), ui::CapsuleButton::Look::custom, t,
                                     ui::placedIn(t.orbGradient(tint), g.button), Qt::white,
                                     m_hover.card == card && m_hover.row < 0);
    }
    // A busy button gets no ring, since it cannot be pressed.
    if (focused == kKeepButton && !face.busy) {
        ui::CapsuleButton::paintFocusRing(p, g.button, ui::CapsuleButton::Look::custom, Qt::white, t);
    }

    for (std::size_t i = 0; i < set.copies.size(); ++i) {
        // A set may hold hundreds of copies; a frame of the busy spinner
        // repaints only its button.
        if (m_dirty.isValid() && !m_dirty.intersects(g.tags[i].united(g.reveals[i]).toAlignedRect())) continue;
        const bool keep = i == 0;
        // The copies on their way out fade; Show in Folder still works.
        p.setOpacity(face.busy && !keep ? kBusyRows : 1.0);
        const QColor tagColor = keep ? keepColor() : t.inkSoft;
        // The word deepened until it reads on its own wash; with a little
        // to spare, as the painter lays the wash a level darker than the
        // exact blend.
        ui::Tag::paint(p, g.tags[i], keep ? QStringLiteral("keep") : QStringLiteral("dup"),
                       {tagFont(), tagColor, tagColor, 0.22, t.surface, ui::kTextContrast + 0.1});
        drawText(p, g.paths[i], pathText(set.copies[i].path), pathFont(), t.inkSoft, Qt::AlignLeft, Qt::ElideMiddle);
        const bool hovered = m_hover.card == card && m_hover.row == static_cast<int>(i);
        // Copy i's reveal button is focus index kKeepButton + 1 + i.
        const bool ringed = focused == kKeepButton + 1 + static_cast<int>(i);
        // Opacity returns to full so the reveal button never fades.
        p.setOpacity(1.0);
        ui::Symbols::draw(p, g.reveals[i], "magnifyingglass", hovered || ringed ? t.ink : t.inkSoft, 12);
        if (ringed) {
            // As a focused symbol button draws its ring.
            p.setPen(QPen(ui::focusRingColor(t), ui::kFocusRingWidth));
            p.setBrush(Qt::NoBrush);
            // The ring is drawn 2.25 pixels outside the 18-pixel hit area.
            p.drawRoundedRect(g.reveals[i].adjusted(-2.25, -2.25, 2.25, 2.25), 5, 5);
        }
    }
}

void DuplicateGroupList::addRowActions(QMenu& menu, int card) {
    const model::DuplicateGroup& set = group(card);
    // Copied: a handler may replace the list.
    QAction* keepFirst = menu.addAction(kButtonText);
    keepFirst->setEnabled(!rowBusy(card));
    // The hash is captured by value, so the handler does not depend on the set still existing.
    connect(keepFirst, &QAction::triggered, this, [this, hash = set.hash] { emit keepFirstRequested(hash); });
    menu.addSeparator();
    for (const auto& copy : set.copies) {
        // A name is outside text: "&" would otherwise mark a shortcut.
        QString shown = pathText(copy.path);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        connect(menu.addAction(QStringLiteral("Show %1 in Folder").arg(shown)), &QAction::triggered, this,
                [this, path = copy.path] { emit revealRequested(path); });
    }
}

void DuplicateGroupList::setGroups(std::vector<model::DuplicateGroup> groups) {
    // A reset forgets the current card; a keyboard user who just handled a
    // set goes on from the one that took its place.
    const int current = currentIndex().row();
    replaceCards(m_groups, std::move(groups));
    setFocusedButton(kCardItself);
    // The old position is clamped to the new last card. For example, current row 4 with 3 cards
    // left selects row 2.
    if (current >= 0 && cardCount() > 0) setCurrentIndex(model()->index(std::min(current, cardCount() - 1), 0));
}

void DuplicateGroupList::setHomeFolder(std::string home) {
    m_home = std::move(home);
    viewport()->update();
}

void DuplicateGroupList::setMovingSets(BusyKeys hashes) {
    setBusyKeys(std::move(hashes));
    // The frame clock runs only while some set is busy.
    m_clock->setWanted(anyBusy());
    // The keyboard leaves a button that went off.
    if (focusedButton() == kKeepButton && rowBusy(currentIndex().row())) setFocusedButton(kCardItself);
    viewport()->update();
}

DuplicateGroupList::CardTexts DuplicateGroupList::cardTexts(int card) const {
    if (!holdsRow(card)) return {};
    const model::DuplicateGroup& set = group(card);
    const std::optional<engine::RemovalMode> going = rowRemoval(card);
    // The busy flag is set exactly when a removal mode is present.
    CardTexts texts{titleOf(set), savingOf(set), going ? ui::busyText(*going) : kButtonText, {}, {}, going.has_value()};
    for (std::size_t i = 0; i < set.copies.size(); ++i) {
        texts.tags << (i == 0 ? QStringLiteral("keep") : QStringLiteral("dup"));
        texts.paths << pathText(set.copies[i].path);
    }
    return texts;
}

QRect DuplicateGroupList::keepButtonRect(int card) const {
    if (!holdsRow(card)) return {};
    return cardGeometry(cardRect(card), group(card)).button.toAlignedRect();
}

QRect DuplicateGroupList::tagRect(int card, int row) const {
    // An out-of-range card or copy gives an empty rect.
    if (!holdsRow(card) || row < 0 || row >= static_cast<int>(group(card).copies.size())) return {};
    return cardGeometry(cardRect(card), group(card)).tags[static_cast<std::size_t>(row)].toAlignedRect();
}

QRect DuplicateGroupList::revealButtonRect(int card, int row) const {
    if (!holdsRow(card) || row < 0 || row >= static_cast<int>(group(card).copies.size())) return {};
    return cardGeometry(cardRect(card), group(card)).reveals[static_cast<std::size_t>(row)].toAlignedRect();
}

void DuplicateGroupList::setFocusedButton(int button) {
    // Setting the same button again skips the repaint.
    if (m_focusedButton == button) return;
    m_focusedButton = button;
    viewport()->update();
}

int DuplicateGroupList::lastButton() const {
    const int card = currentIndex().row();
    if (!holdsRow(card)) return kCardItself;
    // The last stop is the last copy's reveal button. For example, 3 copies give kKeepButton + 3.
    // Without a current card it is kCardItself.
    return kKeepButton + static_cast<int>(group(card).copies.size());
}

void DuplicateGroupList::keyPressEvent(QKeyEvent* event) {
    const int card = currentIndex().row();
    const int button = focusedButton();
    // The keypad modifier is ignored so keypad Enter counts. Any other modifier makes the key a
    // normal one.
    const bool press =
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space);
    // The button <= lastButton check discards an index left over from a set that has since shrunk.
    if (press && holdsRow(card) && button != kCardItself && button <= lastButton()) {
        // Copied: the handler may replace the list.
        if (button == kKeepButton) {
            const std::string hash = group(card).hash;
            emit keepFirstRequested(hash);
        } else {
            // The focus index maps to a copy: kKeepButton + 1 is copy 0.
            const std::string path = group(card).copies[static_cast<std::size_t>(button - kKeepButton - 1)].path;
            emit revealRequested(path);
        }
        event->accept();
        return;
    }
    CardList::keyPressEvent(event);
    // Moving to another card starts on the card itself.
    if (currentIndex().row() != card) setFocusedButton(kCardItself);
}

bool DuplicateGroupList::focusNextPrevChild(bool next) {
    // Tab stops at each button of the current card before it leaves the list.
    if (hasFocus() && currentIndex().isValid()) {
        const int button = focusedButton();
        // A button that is off is no stop.
        const bool skipKeep = rowBusy(currentIndex().row());
        if (next && button < lastButton()) {
            // Moving forward onto a busy keep button jumps straight to the first reveal button.
            setFocusedButton(button + 1 == kKeepButton && skipKeep ? button + 2 : button + 1);
            return true;
        }
        if (!next && button > kCardItself) {
            // Moving back onto a busy keep button lands on the card itself instead.
            setFocusedButton(button - 1 == kKeepButton && skipKeep ? kCardItself : button - 1);
            return true;
        }
    }
    // When focus leaves the list, or the end of the card's buttons is reached, focus falls back to
    // the card before the base class moves on.
    setFocusedButton(kCardItself);
    return CardList::focusNextPrevChild(next);
}

void DuplicateGroupList::focusInEvent(QFocusEvent* event) {
    CardList::focusInEvent(event);  // makes the first card current when none is
    // Coming back with Shift+Tab lands on the last button, as the walk
    // forward left it; with Tab, on the card.
    if (event->reason() == Qt::BacktabFocusReason) {
        setFocusedButton(lastButton());
    } else if (event->reason() == Qt::TabFocusReason) {
        setFocusedButton(kCardItself);
    }
}

void DuplicateGroupList::mousePressEvent(QMouseEvent* event) {
    // A mouse press returns focus to the card itself, so no stale ring remains.
    setFocusedButton(kCardItself);
    CardList::mousePressEvent(event);
}

bool DuplicateGroupList::viewportEvent(QEvent* event) {
    // Every event other than a tooltip goes to the base class.
    if (event->type() != QEvent::ToolTip) return CardList::viewportEvent(event);
    // A shown path may be shortened ("~/", "…"): its tooltip gives it whole.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid()) {
        const model::DuplicateGroup& set = group(index.row());
        const CardGeometry g = cardGeometry(cardRect(index.row()), set);
        for (std::size_t row = 0; row < set.copies.size(); ++row) {
            if (!g.paths[row].contains(help->pos())) continue;
            // The path is HTML-escaped so it shows literally. The tooltip is bound to the path's
            // rect, so it hides when the pointer leaves that rect.
            QToolTip::showText(help->globalPos(), model::toQString(set.copies[row].path).toHtmlEscaped(), viewport(),
                               g.paths[row].toAlignedRect());
            return true;
        }
    }
    // Off any path, the tooltip is hidden and the event ignored. Returning true keeps the base
    // class from showing its own tooltip.
    QToolTip::hideText();
    event->ignore();
    return true;
}

void DuplicateGroupList::paintEvent(QPaintEvent* event) {
    // The dirty rect is held only during the base paint, so paintCard can skip untouched rows. It
    // is reset afterwards.
    m_dirty = event->rect();
    CardList::paintEvent(event);
    m_dirty = QRect();
}

void DuplicateGroupList::cardClicked(int card, QPoint pos) {
    if (keepButtonRect(card).contains(pos)) {
        // Copied: the handler may replace the list.
        const std::string hash = group(card).hash;
        emit keepFirstRequested(hash);
        return;
    }
    for (int row = 0; row < static_cast<int>(group(card).copies.size()); ++row) {
        if (revealButtonRect(card, row).contains(pos)) {
            // The path is copied before emitting, since the handler may replace the list.
            const std::string path = group(card).copies[static_cast<std::size_t>(row)].path;
            emit revealRequested(path);
            return;
        }
    }
}

void DuplicateGroupList::mouseMoveEvent(QMouseEvent* event) {
    CardList::mouseMoveEvent(event);
    Hover hover;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid()) {
        const int card = index.row();
        if (keepButtonRect(card).contains(pos)) {
            // A busy keep button gets no hover or pointing cursor.
            if (!rowBusy(card)) hover = {card, -1};
        } else {
            const auto copies = static_cast<int>(group(card).copies.size());
            for (int row = 0; row < copies; ++row) {
                // The rects do not overlap, so at most one row matches.
                if (revealButtonRect(card, row).contains(pos)) hover = {card, row};
            }
        }
    }
    // The cursor and the repaint change only when the hovered target changes.
    if (hover.card != m_hover.card || hover.row != m_hover.row) {
        m_hover = hover;
        setCursor(hover.card >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
}

void DuplicateGroupList::leaveEvent(QEvent* event) {
    CardList::leaveEvent(event);
    // Leaving the list clears the hover and restores the cursor.
    m_hover = {};
    unsetCursor();
    viewport()->update();
}

}  // namespace tolm::screens
