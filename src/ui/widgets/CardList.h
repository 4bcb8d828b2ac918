#pragma once
// A list of painted cards on a module's tinted page (the largest files, the
// applications, the duplicate sets), in a model/view list so thousands of
// cards cost nothing until they scroll into view. Nothing is selected or
// edited in place; the list scrolls by the pixel, has no frame, lays its
// cards out again as the width changes and lets the page show through
// between and around them. The scroll bar is the application style's slim
// one.
//
// The list does what every card list does: it counts the cards, knows which
// are busy (by key) and how their items go, draws each card's face and, when asked, the keyboard's
// focus ring on the current one, offers a card's menu (a right click, or the
// Menu key on the current card) and passes on a left click on a card. A
// subclass keeps its own items and says only what differs: a card's key,
// name, height and contents, what a click does and what its menu holds.
// Main thread only.

#include <QListView>
#include <QPoint>
#include <QRectF>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/removal/SafeRemoval.h"
#include "ui/TolmTheme.h"

class QMenu;
class QPainter;
class QStyleOptionViewItem;

namespace tolm::ui {

class CardList : public QListView {
    Q_OBJECT
public:
    struct Look {
        int scrollStep = 12;    // pixels per wheel or arrow step
        int inset = 16;         // around the column of cards
        int gap = 2;            // below each card
        double radius = 8;      // of a card's corners
        bool focusRing = true;  // the current card rings itself while the keyboard is in the list
        int height = 0;         // of every card without its gap; 0: each card's own (cardHeight)
    };

    explicit CardList(Look look, QWidget* parent = nullptr);
    ~CardList() override;

    int rowCount() const;
    bool holdsRow(int row) const { return row >= 0 && row < rowCount(); }

    // Busy cards by key, each with how its item goes (to the Trash or for good).
    using BusyKeys = std::map<std::string, engine::RemovalMode>;
    // The cards whose key is in `keys` are busy; they are repainted when the
    // keys change.
    void setBusyKeys(BusyKeys keys);
    const BusyKeys& busyKeys() const { return m_busy; }
    bool anyBusy() const { return !m_busy.empty(); }
    // False for a row out of range.
    bool rowBusy(int row) const { return rowRemoval(row).has_value(); }
    // How the busy card of `row` goes; none when it is not busy.
    std::optional<engine::RemovalMode> rowRemoval(int row) const;

    // Where the card of `row` lies, without the gap below it, in viewport
    // coordinates (empty for a row out of range).
    QRectF cardRect(int row) const;

    // The menu of `row` with the actions addRowActions puts in it, opened at
    // `globalPos`. Null for a row out of range, or one with no actions.
    QMenu* openRowMenu(int row, QPoint globalPos);

protected:
    // Replaces the subclass's `items` (one per card, in order) with `fresh`
    // while the list looks away.
    template <class Item>
    void replaceCards(std::vector<Item>& items, std::vector<Item> fresh) {
        replaceCards([&] {
            items = std::move(fresh);
            return static_cast<int>(items.size());
        });
    }

    // What the list paints a card's contents with.
    struct CardFace {
        QRectF card;  // without the gap below it
        TolmTheme theme;
        std::optional<engine::RemovalMode> busy;  // how the card's item goes, while it is busy
        bool focusRing = false;                   // the current card while the keyboard is in the list
    };

    // The key setBusyKeys names the card of `row` by.
    virtual const std::string& cardKey(int row) const = 0;
    // The card's name, read by accessibility and keyboard search.
    virtual QString cardName(int row) const = 0;
    // The card's height without the gap below it; Look::height by default.
    virtual int cardHeight(int row) const;
    // Paints the card's contents over its face, antialiased; the painter is
    // saved and restored around it.
    virtual void paintCard(QPainter& painter, int row, const CardFace& face) const = 0;
    // A left click was released at `pos` (viewport coordinates) on the card
    // of `row`. Nothing by default.
    virtual void cardClicked(int row, QPoint pos);
    // Fills the menu of `row`; none by default.
    virtual void addRowActions(QMenu& menu, int row);
    // The menu of `row` was asked for, to open at `globalPos`: a right click,
    // or the Menu key (at rowMenuAnchor). Opens openRowMenu by default.
    virtual void rowMenuWanted(int row, QPoint globalPos);
    // Where a menu asked for with the Menu key opens, in viewport
    // coordinates: the row's bottom-left corner, 16 px in, by default.
    virtual QPoint rowMenuAnchor(int row) const;

    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    class Model;
    class Delegate;

    // `replace` swaps the items and says how many there are now.
    void replaceCards(const std::function<int()>& replace);
    void paintRow(QPainter& painter, const QStyleOptionViewItem& option, int row) const;

    Look m_look;
    Model* m_model;
    Delegate* m_delegate;
    BusyKeys m_busy;
};

}  // namespace tolm::ui
