/*
 * Keeps a thin model that knows only the row count and asks the subclass for each card's name, and
 * a delegate that asks the subclass for heights and hands painting back to the list. Items are
 * swapped through replaceCards, which runs the subclass's swap inside a model reset. Busy keys
 * live in the list: changing them repaints every row, and paintRow looks up each row's key to pass
 * its removal mode to the subclass's paintCard. Both helpers hold a raw pointer back to the list,
 * cleared in the destructor.
 */
#include "ui/widgets/CardList.h"

#include <QAbstractListModel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "ui/RowMenu.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CardRow.h"

namespace tolm::ui {

// The rows as the view sees them: a count, and each card's name. The items
// themselves stay with the subclass.
class CardList::Model : public QAbstractListModel {
public:
    explicit Model(CardList* list) : QAbstractListModel(list), m_list(list) {}

    // The swap runs between begin and end of the reset, so the view drops its cached indexes
    // before the items change; the count it returns becomes rowCount.
    void replace(const std::function<int()>& swap) {
        beginResetModel();
        m_count = swap();
        endResetModel();
    }
    // Signals one change over every row. An empty list emits nothing, since index(m_count - 1)
    // would be invalid at a count of 0.
    void repaintAll() {
        if (m_count > 0) emit dataChanged(index(0), index(m_count - 1));
    }
    // The list is going: its subclass can no longer be asked.
    void forget() { m_list = nullptr; }

    // A valid parent has no children, which keeps the model a flat list.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_count; }
    QVariant data(const QModelIndex& index, int role) const override {
        // The delegate paints from the items; the display role serves
        // accessibility and keyboard search.
        if (role != Qt::DisplayRole || !index.isValid() || m_list == nullptr) return {};
        return m_list->cardName(index.row());
    }

private:
    CardList* m_list;
    int m_count = 0;
};

class CardList::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(CardList* list) : QStyledItemDelegate(list), m_list(list) {}

    void forget() { m_list = nullptr; }

    // Only the height matters here. It is the card plus its gap: with a card 40 px tall and a gap
    // of 2, the row takes 42 px.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        if (m_list == nullptr) return {};
        return QSize(0, m_list->cardHeight(index.row()) + m_list->m_look.gap);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (m_list != nullptr) m_list->paintRow(*painter, option, index.row());
    }

private:
    CardList* m_list;
};

CardList::CardList(Look look, QWidget* parent)
    : QListView(parent), m_look(look), m_model(new Model(this)), m_delegate(new Delegate(this)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    // With a fixed Look::height, the view can size every row from one hint. With 0, each row asks
    // cardHeight.
    setUniformItemSizes(m_look.height > 0);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setResizeMode(QListView::Adjust);
    verticalScrollBar()->setSingleStep(m_look.scrollStep);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    // The last card's gap is part of the bottom inset.
    setViewportMargins(m_look.inset, m_look.inset, m_look.inset, m_look.inset - m_look.gap);

    // Right clicks go to rowMenuWanted; the Menu key opens at rowMenuAnchor of the current row.
    RowMenuHooks menu;
    menu.open = [this](const QModelIndex& row, QPoint globalPos) { rowMenuWanted(row.row(), globalPos); };
    menu.keyAnchor = [this](const QModelIndex& row) { return rowMenuAnchor(row.row()); };
    installRowMenu(this, std::move(menu));
}

CardList::~CardList() {
    // The model and the delegate outlive this part of the list (they are
    // its children): past here they must not ask the subclass anything.
    m_model->forget();
    m_delegate->forget();
}

int CardList::rowCount() const { return m_model->rowCount(); }

void CardList::setBusyKeys(BusyKeys keys) {
    // An equal map changes nothing, so no rows are repainted.
    if (keys == m_busy) return;
    m_busy = std::move(keys);
    m_model->repaintAll();
}

std::optional<engine::RemovalMode> CardList::rowRemoval(int row) const {
    if (!holdsRow(row)) return std::nullopt;
    // The range check above means cardKey is only asked for rows that exist.
    const auto it = m_busy.find(cardKey(row));
    if (it == m_busy.end()) return std::nullopt;
    return it->second;
}

QRectF CardList::cardRect(int row) const {
    if (!holdsRow(row)) return {};
    // The row's visual rect includes the gap, because the delegate adds it to the height. Trimming
    // it leaves the card alone: a 42 px row with a gap of 2 gives a 40 px card.
    return QRectF(visualRect(m_model->index(row))).adjusted(0, 0, 0, -m_look.gap);
}

QMenu* CardList::openRowMenu(int row, QPoint globalPos) {
    if (!holdsRow(row)) return nullptr;
    auto* menu = new QMenu(this);
    // The menu deletes itself once closed. One that has no actions is deleted at once and null is
    // returned.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    addRowActions(*menu, row);
    if (menu->actions().isEmpty()) {
        delete menu;
        return nullptr;
    }
    menu->popup(globalPos);
    return menu;
}

void CardList::replaceCards(const std::function<int()>& replace) { m_model->replace(replace); }

// With Look::height 0, a subclass that keeps this default gets rows only as tall as the gap.
int CardList::cardHeight(int) const { return m_look.height; }

void CardList::cardClicked(int, QPoint) {}

void CardList::addRowActions(QMenu&, int) {}

void CardList::rowMenuWanted(int row, QPoint globalPos) { openRowMenu(row, globalPos); }

QPoint CardList::rowMenuAnchor(int row) const { return visualRect(m_model->index(row)).bottomLeft() + QPoint(16, 0); }

void CardList::mouseReleaseEvent(QMouseEvent* event) {
    // The base handling runs first. indexAt counts the gap below a card as part of that card's
    // row, so a release there is still a click on it.
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (index.isValid()) cardClicked(index.row(), pos);
}

void CardList::paintRow(QPainter& painter, const QStyleOptionViewItem& option, int row) const {
    // The face rect is trimmed by the gap, just as in cardRect. The ring needs both the Look's
    // setting and the row's own focus state.
    const CardFace face{QRectF(option.rect).adjusted(0, 0, 0, -m_look.gap), themeOf(option.widget), rowRemoval(row),
                        m_look.focusRing && showsRowFocusRing(option)};
    // Save and restore keep the render hints, and anything paintCard changes, from leaking into
    // the next row.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintCardRow(painter, face.card, face.theme, m_look.radius, face.focusRing);
    paintCard(painter, row, face);
    painter.restore();
}

}  // namespace tolm::ui
