#include "screens/manage/DuplicateGroupList.h"

#include <QAbstractListModel>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "model/CountText.h"
#include "model/FormatBytes.h"
#include "model/HomePath.h"
#include "model/ToQString.h"
#include "ui/Contrast.h"
#include "ui/Fonts.h"
#include "ui/FrameClock.h"
#include "ui/RowMenu.h"
#include "ui/Shapes.h"
#include "ui/Symbols.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/CardList.h"
#include "ui/widgets/CardRow.h"
#include "ui/widgets/SmallSpinner.h"
#include "ui/widgets/Tag.h"

namespace tolm::screens {

// --- model ---------------------------------------------------------------

class DuplicateGroupModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setGroups(std::vector<model::DuplicateGroup> groups) {
        beginResetModel();
        m_groups = std::move(groups);
        endResetModel();
    }
    const std::vector<model::DuplicateGroup>& groups() const { return m_groups; }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_groups.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        // The delegate paints from the set itself; the display role serves
        // accessibility.
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        return titleOf(m_groups[static_cast<std::size_t>(index.row())]);
    }

    static QString titleOf(const model::DuplicateGroup& group) {
        return QStringLiteral("%1 \u00B7 %2 each")
            .arg(model::countText(qint64(group.copies.size()), QStringLiteral("copy"), QStringLiteral("copies")))
            .arg(model::formatBytes(group.size));
    }
    static QString savingOf(const model::DuplicateGroup& group) {
        return QStringLiteral("save ") + model::formatBytes(group.wastedBytes());
    }
    // A path as its row shows it.
    QString pathText(const std::string& path) const { return model::homeRelativePath(path, m_home); }
    void setHomeFolder(std::string home) { m_home = std::move(home); }

    void setMovingSets(std::vector<std::string> hashes) { m_moving = std::move(hashes); }
    bool anyMoving() const { return !m_moving.empty(); }
    bool isBusy(int row) const {
        if (row < 0 || row >= rowCount()) return false;
        const std::string& hash = m_groups[static_cast<std::size_t>(row)].hash;
        return std::find(m_moving.begin(), m_moving.end(), hash) != m_moving.end();
    }

private:
    std::vector<model::DuplicateGroup> m_groups;
    std::string m_home;
    std::vector<std::string> m_moving;  // hashes of the sets being moved
};

namespace {

const QString kButtonText = QStringLiteral("Keep first, trash rest");
const QString kBusyText = QStringLiteral("Moving\u2026");

constexpr double kPadding = 18;    // inside a card
constexpr double kSpacing = 10;    // between the header and the rows, and between rows
constexpr int kCardGap = 10;       // between cards
constexpr int kInset = 20;         // around the column
constexpr double kRowSpacing = 8;  // between the parts of a row
constexpr double kHeaderSpacing = 8;
constexpr double kSymbolSize = 16;
constexpr double kRevealSize = 18;  // hit area of the Show in Folder button
constexpr double kBusyGap = 6;      // between the spinner and "Moving…"
constexpr double kBusyRows = 0.45;  // opacity of the copies going while their set is moved

QColor duplicatesTint() { return ui::tint(model::Screen::duplicates); }
QColor keepColor() { return QColor(50, 199, 123); }

QFont titleFont() { return ui::uiFont(13, QFont::Medium); }
QFont savingFont() { return ui::monoFont(12, QFont::Medium); }
QFont buttonFont() { return ui::uiFont(12); }
QFont tagFont() { return ui::uiFont(9); }
QFont pathFont() { return ui::monoFont(10); }

QSizeF buttonSize() { return ui::CapsuleButton::faceSize(kButtonText, buttonFont(), QSizeF(10, 5)); }
double headerHeight() { return std::max({buttonSize().height(), QFontMetricsF(titleFont()).height(), kSymbolSize}); }
constexpr QSize kTagPadding(10, 2);
QSizeF tagSize(const QString& text) { return QSizeF(ui::Tag::sizeFor(text, tagFont(), kTagPadding)); }
double rowHeight() {
    return std::max({tagSize(QStringLiteral("keep")).height(), QFontMetricsF(pathFont()).height(), kRevealSize});
}
int cardHeight(std::size_t copies) {
    const double rows = static_cast<double>(copies);
    return static_cast<int>(std::ceil(2 * kPadding + headerHeight() + rows * (kSpacing + rowHeight())));
}

// Where each part of a card goes; `card` excludes the gap below it.
struct CardGeometry {
    QRectF symbol, title, saving, button;
    std::vector<QRectF> tags, paths, reveals;
};

CardGeometry cardGeometry(const QRectF& card, const model::DuplicateGroup& group) {
    CardGeometry g;
    const QRectF inner = card.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const double header = headerHeight();
    const QSizeF button = buttonSize();
    g.button = QRectF(inner.right() - button.width(), inner.top() + (header - button.height()) / 2, button.width(),
                      button.height());
    const QFontMetricsF savingMetrics(savingFont());
    const double savingWidth = std::ceil(savingMetrics.horizontalAdvance(DuplicateGroupModel::savingOf(group)));
    g.saving = QRectF(g.button.left() - kHeaderSpacing - savingWidth, inner.top(), savingWidth, header);
    g.symbol = QRectF(inner.left(), inner.top() + (header - kSymbolSize) / 2, kSymbolSize, kSymbolSize);
    const double titleLeft = g.symbol.right() + kHeaderSpacing;
    g.title = QRectF(titleLeft, inner.top(), std::max(0.0, g.saving.left() - kHeaderSpacing - titleLeft), header);

    double top = inner.top() + header + kSpacing;
    const double row = rowHeight();
    for (std::size_t i = 0; i < group.copies.size(); ++i) {
        const QSizeF tag = tagSize(i == 0 ? QStringLiteral("keep") : QStringLiteral("dup"));
        g.tags.emplace_back(inner.left(), top + (row - tag.height()) / 2, tag.width(), tag.height());
        g.reveals.emplace_back(inner.right() - kRevealSize, top + (row - kRevealSize) / 2, kRevealSize, kRevealSize);
        const double pathLeft = g.tags.back().right() + kRowSpacing;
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
    p.drawText(box, static_cast<int>(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

class DuplicateGroupDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const auto* model = static_cast<const DuplicateGroupModel*>(index.model());
        const auto& group = model->groups()[static_cast<std::size_t>(index.row())];
        return QSize(0, cardHeight(group.copies.size()) + kCardGap);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = static_cast<const DuplicateGroupModel*>(index.model());
        const model::DuplicateGroup& group = model->groups()[static_cast<std::size_t>(index.row())];
        const ui::TolmTheme t = ui::themeOf(option.widget);
        const QRectF card = QRectF(option.rect).adjusted(0, 0, 0, -kCardGap);
        const CardGeometry g = cardGeometry(card, group);
        const QColor tint = duplicatesTint();

        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::TextAntialiasing);
        // The current card while the keyboard is in the list, and the button
        // on it the keyboard is on.
        const bool keyboard = ui::showsRowFocusRing(option);
        const int focused = keyboard ? m_focusedButton : DuplicateGroupList::kCardItself;
        ui::paintCardRow(*p, card, t, ui::Card::kCornerRadius, keyboard);

        ui::Symbols::draw(*p, g.symbol, "doc.on.doc.fill", tint, kSymbolSize);
        drawText(*p, g.title, DuplicateGroupModel::titleOf(group), titleFont(), t.ink, Qt::AlignLeft);
        drawText(*p, g.saving, DuplicateGroupModel::savingOf(group), savingFont(), ui::readableText(tint, t),
                 Qt::AlignRight);

        const bool busy = model->isBusy(index.row());
        if (busy) {
            paintBusyFace(*p, g.button, t);
        } else {
            ui::CapsuleButton::paintFace(*p, g.button, kButtonText, buttonFont(), ui::CapsuleButton::Look::custom, t,
                                         ui::placedIn(t.orbGradient(tint), g.button), Qt::white,
                                         m_hover.card == index.row() && m_hover.row < 0);
        }
        if (focused == DuplicateGroupList::kKeepButton && !busy) {
            // As a focused capsule button rings itself: in its text's colour.
            QColor ring(Qt::white);
            ring.setAlphaF(0.8f);
            ui::strokeCapsuleInside(*p, g.button, ring, 1.5);
        }

        for (std::size_t i = 0; i < group.copies.size(); ++i) {
            // A set may hold hundreds of copies; a frame of the busy spinner
            // repaints only its button.
            if (m_dirty.isValid() && !m_dirty.intersects(g.tags[i].united(g.reveals[i]).toAlignedRect())) continue;
            const bool keep = i == 0;
            // The copies on their way out fade; Show in Folder still works.
            p->setOpacity(busy && !keep ? kBusyRows : 1.0);
            const QColor tagColor = keep ? keepColor() : t.inkSoft;
            // The word deepened until it reads on its own wash; with a little
            // to spare, as the painter lays the wash a level darker than the
            // exact blend.
            ui::Tag::paint(*p, g.tags[i], keep ? QStringLiteral("keep") : QStringLiteral("dup"),
                           {tagFont(), tagColor, tagColor, 0.22, t.surface, ui::kTextContrast + 0.1});
            drawText(*p, g.paths[i], model->pathText(group.copies[i].path), pathFont(), t.inkSoft, Qt::AlignLeft,
                     Qt::ElideMiddle);
            const bool hovered = m_hover.card == index.row() && m_hover.row == static_cast<int>(i);
            const bool ringed = focused == DuplicateGroupList::kKeepButton + 1 + static_cast<int>(i);
            p->setOpacity(1.0);
            ui::Symbols::draw(*p, g.reveals[i], "magnifyingglass", hovered || ringed ? t.ink : t.inkSoft, 12);
            if (ringed) {
                // As a focused symbol button draws its ring.
                p->setPen(QPen(t.accent, 1.5));
                p->setBrush(Qt::NoBrush);
                p->drawRoundedRect(g.reveals[i].adjusted(-2.25, -2.25, 2.25, 2.25), 5, 5);
            }
        }
        p->restore();
    }

    // A button that is off while its set is moved, as a disabled capsule
    // button looks (soft ink on the raised surface), with a turning spinner
    // before "Moving…" centred in the button's own box.
    static void paintBusyFace(QPainter& p, const QRectF& box, const ui::TolmTheme& t) {
        p.save();
        const QPainterPath shape = ui::capsule(box);
        p.fillPath(shape, t.surfaceHi);
        ui::strokeCapsuleInside(p, box, t.hairline, 1.0);
        const double spinner = std::min<double>(ui::SmallSpinner::kSize, box.height());
        const double text = QFontMetricsF(buttonFont()).horizontalAdvance(kBusyText);
        const double left = box.left() + (box.width() - spinner - kBusyGap - text) / 2;
        ui::SmallSpinner::paint(p, QRectF(left, box.center().y() - spinner / 2, spinner, spinner), t);
        p.setFont(buttonFont());
        p.setPen(t.inkSoft);
        p.drawText(QRectF(left + spinner + kBusyGap, box.top(), text + 1, box.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, kBusyText);
        p.restore();
    }

    // The button under the pointer: card, and row (-1 for the card's button).
    struct Hover {
        int card = -1;
        int row = -1;
    };
    Hover m_hover;
    // The part of the viewport being painted; invalid outside a paint event.
    QRect m_dirty;
    // The current card's button the keyboard is on (DuplicateGroupList::focusedButton).
    int m_focusedButton = DuplicateGroupList::kCardItself;
};

DuplicateGroupDelegate* delegateOf(const QAbstractItemView* view) {
    return static_cast<DuplicateGroupDelegate*>(view->itemDelegate());
}

}  // namespace

// --- view ----------------------------------------------------------------

DuplicateGroupList::DuplicateGroupList(QWidget* parent)
    : QListView(parent), m_model(new DuplicateGroupModel(this)), m_clock(new ui::FrameClock(viewport())) {
    setModel(m_model);
    // Each frame repaints only the busy cards' buttons.
    m_clock->setOnFrame([this] {
        for (int card = 0; card < cardCount(); ++card) {
            if (isBusy(card)) viewport()->update(keepButtonRect(card).adjusted(-1, -1, 1, 1));
        }
    });
    setItemDelegate(new DuplicateGroupDelegate(this));
    ui::setUpCardList(*this, 14);
    setViewportMargins(kInset, kInset, kInset, kInset - kCardGap);
    setMouseTracking(true);
    ui::RowMenuHooks menu;
    menu.open = [this](const QModelIndex& card, QPoint globalPos) { openRowMenu(card.row(), globalPos); };
    ui::installRowMenu(this, std::move(menu));
}

QMenu* DuplicateGroupList::openRowMenu(int card, QPoint globalPos) {
    if (card < 0 || card >= cardCount()) return nullptr;
    const model::DuplicateGroup& group = groups()[static_cast<std::size_t>(card)];
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Copied: a handler may replace the list.
    QAction* keepFirst = menu->addAction(kButtonText);
    keepFirst->setEnabled(!isBusy(card));
    connect(keepFirst, &QAction::triggered, this, [this, hash = group.hash] { emit keepFirstRequested(hash); });
    menu->addSeparator();
    for (const auto& copy : group.copies) {
        // A name is outside text: "&" would otherwise mark a shortcut.
        QString shown = m_model->pathText(copy.path);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        connect(menu->addAction(QStringLiteral("Show %1 in Folder").arg(shown)), &QAction::triggered, this,
                [this, path = copy.path] { emit revealRequested(path); });
    }
    menu->popup(globalPos);
    return menu;
}

void DuplicateGroupList::setGroups(std::vector<model::DuplicateGroup> groups) {
    // A reset forgets the current card; a keyboard user who just handled a
    // set goes on from the one that took its place.
    const int current = currentIndex().row();
    m_model->setGroups(std::move(groups));
    setFocusedButton(kCardItself);
    if (current >= 0 && cardCount() > 0) setCurrentIndex(m_model->index(std::min(current, cardCount() - 1)));
}

void DuplicateGroupList::setHomeFolder(std::string home) {
    m_model->setHomeFolder(std::move(home));
    viewport()->update();
}

void DuplicateGroupList::setMovingSets(std::vector<std::string> hashes) {
    m_model->setMovingSets(std::move(hashes));
    m_clock->setWanted(m_model->anyMoving());
    // The keyboard leaves a button that went off.
    if (focusedButton() == kKeepButton && isBusy(currentIndex().row())) setFocusedButton(kCardItself);
    viewport()->update();
}

bool DuplicateGroupList::isBusy(int card) const { return m_model->isBusy(card); }

const std::vector<model::DuplicateGroup>& DuplicateGroupList::groups() const { return m_model->groups(); }

int DuplicateGroupList::cardCount() const { return m_model->rowCount(); }

DuplicateGroupList::CardTexts DuplicateGroupList::cardTexts(int card) const {
    if (card < 0 || card >= cardCount()) return {};
    const model::DuplicateGroup& group = groups()[static_cast<std::size_t>(card)];
    const bool busy = isBusy(card);
    CardTexts texts{DuplicateGroupModel::titleOf(group),
                    DuplicateGroupModel::savingOf(group),
                    busy ? kBusyText : kButtonText,
                    {},
                    {},
                    busy};
    for (std::size_t i = 0; i < group.copies.size(); ++i) {
        texts.tags << (i == 0 ? QStringLiteral("keep") : QStringLiteral("dup"));
        texts.paths << m_model->pathText(group.copies[i].path);
    }
    return texts;
}

QRect DuplicateGroupList::keepButtonRect(int card) const {
    if (card < 0 || card >= cardCount()) return {};
    const QRectF item = QRectF(visualRect(m_model->index(card))).adjusted(0, 0, 0, -kCardGap);
    return cardGeometry(item, groups()[static_cast<std::size_t>(card)]).button.toAlignedRect();
}

QRect DuplicateGroupList::tagRect(int card, int row) const {
    if (card < 0 || card >= cardCount()) return {};
    const model::DuplicateGroup& group = groups()[static_cast<std::size_t>(card)];
    if (row < 0 || row >= static_cast<int>(group.copies.size())) return {};
    const QRectF item = QRectF(visualRect(m_model->index(card))).adjusted(0, 0, 0, -kCardGap);
    return cardGeometry(item, group).tags[static_cast<std::size_t>(row)].toAlignedRect();
}

QRect DuplicateGroupList::revealButtonRect(int card, int row) const {
    if (card < 0 || card >= cardCount()) return {};
    const model::DuplicateGroup& group = groups()[static_cast<std::size_t>(card)];
    if (row < 0 || row >= static_cast<int>(group.copies.size())) return {};
    const QRectF item = QRectF(visualRect(m_model->index(card))).adjusted(0, 0, 0, -kCardGap);
    return cardGeometry(item, group).reveals[static_cast<std::size_t>(row)].toAlignedRect();
}

int DuplicateGroupList::focusedButton() const { return delegateOf(this)->m_focusedButton; }

void DuplicateGroupList::setFocusedButton(int button) {
    DuplicateGroupDelegate* delegate = delegateOf(this);
    if (delegate->m_focusedButton == button) return;
    delegate->m_focusedButton = button;
    viewport()->update();
}

int DuplicateGroupList::lastButton() const {
    const int card = currentIndex().row();
    if (card < 0 || card >= cardCount()) return kCardItself;
    return kKeepButton + static_cast<int>(groups()[static_cast<std::size_t>(card)].copies.size());
}

void DuplicateGroupList::keyPressEvent(QKeyEvent* event) {
    const int card = currentIndex().row();
    const int button = focusedButton();
    const bool press =
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space);
    if (press && card >= 0 && card < cardCount() && button != kCardItself && button <= lastButton()) {
        // Copied: the handler may replace the list.
        const model::DuplicateGroup& group = groups()[static_cast<std::size_t>(card)];
        if (button == kKeepButton) {
            const std::string hash = group.hash;
            if (!isBusy(card)) emit keepFirstRequested(hash);
        } else {
            const std::string path = group.copies[static_cast<std::size_t>(button - kKeepButton - 1)].path;
            emit revealRequested(path);
        }
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
    // Moving to another card starts on the card itself.
    if (currentIndex().row() != card) setFocusedButton(kCardItself);
}

bool DuplicateGroupList::focusNextPrevChild(bool next) {
    // Tab stops at each button of the current card before it leaves the list.
    if (hasFocus() && currentIndex().isValid()) {
        const int button = focusedButton();
        // A button that is off is no stop.
        const bool skipKeep = isBusy(currentIndex().row());
        if (next && button < lastButton()) {
            setFocusedButton(button + 1 == kKeepButton && skipKeep ? button + 2 : button + 1);
            return true;
        }
        if (!next && button > kCardItself) {
            setFocusedButton(button - 1 == kKeepButton && skipKeep ? kCardItself : button - 1);
            return true;
        }
    }
    setFocusedButton(kCardItself);
    return QListView::focusNextPrevChild(next);
}

void DuplicateGroupList::focusInEvent(QFocusEvent* event) {
    QListView::focusInEvent(event);  // makes the first card current when none is
    // Coming back with Shift+Tab lands on the last button, as the walk
    // forward left it; with Tab, on the card.
    if (event->reason() == Qt::BacktabFocusReason) {
        setFocusedButton(lastButton());
    } else if (event->reason() == Qt::TabFocusReason) {
        setFocusedButton(kCardItself);
    }
}

void DuplicateGroupList::mousePressEvent(QMouseEvent* event) {
    setFocusedButton(kCardItself);
    QListView::mousePressEvent(event);
}

bool DuplicateGroupList::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QListView::viewportEvent(event);
    // A shown path may be shortened ("~/", "…"): its tooltip gives it whole.
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    if (index.isValid()) {
        const model::DuplicateGroup& group = groups()[static_cast<std::size_t>(index.row())];
        const QRectF item = QRectF(visualRect(index)).adjusted(0, 0, 0, -kCardGap);
        const CardGeometry g = cardGeometry(item, group);
        for (std::size_t row = 0; row < group.copies.size(); ++row) {
            if (!g.paths[row].contains(help->pos())) continue;
            QToolTip::showText(help->globalPos(), model::toQString(group.copies[row].path).toHtmlEscaped(), viewport(),
                               g.paths[row].toAlignedRect());
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

void DuplicateGroupList::paintEvent(QPaintEvent* event) {
    delegateOf(this)->m_dirty = event->rect();
    QListView::paintEvent(event);
    delegateOf(this)->m_dirty = QRect();
}

void DuplicateGroupList::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (!index.isValid()) return;
    const int card = index.row();
    const model::DuplicateGroup& group = groups()[static_cast<std::size_t>(card)];
    if (keepButtonRect(card).contains(pos)) {
        // Copied: the handler may replace the list.
        const std::string hash = group.hash;
        if (!isBusy(card)) emit keepFirstRequested(hash);
        return;
    }
    for (int row = 0; row < static_cast<int>(group.copies.size()); ++row) {
        if (revealButtonRect(card, row).contains(pos)) {
            const std::string path = group.copies[static_cast<std::size_t>(row)].path;
            emit revealRequested(path);
            return;
        }
    }
}

void DuplicateGroupList::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    auto* delegate = static_cast<DuplicateGroupDelegate*>(itemDelegate());
    DuplicateGroupDelegate::Hover hover;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid()) {
        const int card = index.row();
        if (keepButtonRect(card).contains(pos)) {
            if (!isBusy(card)) hover = {card, -1};
        } else {
            const auto copies = static_cast<int>(groups()[static_cast<std::size_t>(card)].copies.size());
            for (int row = 0; row < copies; ++row) {
                if (revealButtonRect(card, row).contains(pos)) hover = {card, row};
            }
        }
    }
    if (hover.card != delegate->m_hover.card || hover.row != delegate->m_hover.row) {
        delegate->m_hover = hover;
        setCursor(hover.card >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
}

void DuplicateGroupList::leaveEvent(QEvent* event) {
    QListView::leaveEvent(event);
    auto* delegate = static_cast<DuplicateGroupDelegate*>(itemDelegate());
    delegate->m_hover = {};
    unsetCursor();
    viewport()->update();
}

}  // namespace tolm::screens
