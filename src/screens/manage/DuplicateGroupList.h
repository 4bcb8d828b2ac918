#pragma once
// The cards of the Duplicates screen: one painted card per set of identical
// files (header with the copy count, the saving and "Keep first, trash rest";
// one row per copy with its "keep" or "dup" tag, its path and a Show in
// Folder button), in a card list so thousands of sets cost nothing until
// they scroll into view. Paths are drawn as plain text, those under the
// home folder as "~/…"; a path's tooltip gives it whole.
//
// The keyboard: the current card wears the focus ring while the keyboard is
// in the list; Up and Down move between cards; Tab walks the current card's
// buttons ("Keep first, trash rest", then each copy's Show in Folder, each
// ringed in turn) before it leaves the list, Shift+Tab walks back; Return or
// Space presses the button the keyboard is on.
//
// A set whose copies are being moved shows it: its button turns into a
// turning spinner and "Moving…" on a disabled face ("Deleting…" while
// another screen deletes one of them for good), its "dup" rows fade, and
// its "Keep first, trash rest" looks off (no hover, a disabled menu entry;
// Tab passes over it) until the set's outcome is in. The screen does not act
// on a press of it meanwhile. Main thread only.

#include <string>
#include <vector>

#include "model/DuplicatesModel.h"
#include "ui/widgets/CardList.h"

namespace tolm::ui {
class FrameClock;
}

namespace tolm::screens {

class DuplicateGroupList : public ui::CardList {
    Q_OBJECT
public:
    explicit DuplicateGroupList(QWidget* parent = nullptr);

    // Replaces the cards, in the given order. The current card stays at its
    // place in the list (the one after a handled set becomes current), with
    // the keyboard back on the card itself.
    void setGroups(std::vector<model::DuplicateGroup> groups);
    // Paths under `home` are shown "~/…"; "" (the default) shows them whole.
    void setHomeFolder(std::string home);
    // The sets (by hash) whose copies are being checked and moved, each
    // with how its copies go.
    void setMovingSets(BusyKeys hashes);
    const std::vector<model::DuplicateGroup>& groups() const { return m_groups; }
    int cardCount() const { return rowCount(); }

    // What card `card` shows, as the user reads it.
    struct CardTexts {
        QString title;      // "3 copies · 5 MB each"
        QString saving;     // "save 10 MB"; "save up to 10 MB" where blocks may be shared
        QString button;     // "Keep first, trash rest", or "Moving…" ("Deleting…") while busy
        QStringList tags;   // "keep", "dup", ... in row order
        QStringList paths;  // in row order
        bool busy = false;  // its copies are being checked and moved
    };
    CardTexts cardTexts(int card) const;

    // Where the card's button, a row's "keep"/"dup" tag and its Show in
    // Folder button lie, in viewport coordinates (empty when out of range).
    QRect keepButtonRect(int card) const;
    QRect tagRect(int card, int row) const;
    QRect revealButtonRect(int card, int row) const;

    // The button of the current card the keyboard is on: kCardItself, or
    // kKeepButton, or kKeepButton + 1 + row for that copy's Show in Folder.
    static constexpr int kCardItself = -1;
    static constexpr int kKeepButton = 0;
    int focusedButton() const { return m_focusedButton; }

signals:
    // "Keep first, trash rest" on the card of the set with this hash (also
    // pressed on a busy card's disabled face).
    void keepFirstRequested(const std::string& hash);
    // Show in Folder on a copy.
    void revealRequested(const std::string& path);

protected:
    const std::string& cardKey(int card) const override;
    QString cardName(int card) const override;
    int cardHeight(int card) const override;
    void paintCard(QPainter& painter, int card, const CardFace& face) const override;
    void cardClicked(int card, QPoint pos) override;
    // The card's menu (right click, or the Menu key on the current card)
    // holds the card's own actions: "Keep first, trash rest" and Show in
    // Folder for each copy.
    void addRowActions(QMenu& menu, int card) override;

    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const model::DuplicateGroup& group(int card) const { return m_groups[static_cast<std::size_t>(card)]; }
    // A path as its row shows it.
    QString pathText(const std::string& path) const;
    void setFocusedButton(int button);
    // The last button of the current card (its last copy's Show in Folder),
    // or kCardItself with no current card.
    int lastButton() const;

    std::vector<model::DuplicateGroup> m_groups;
    std::string m_home;
    ui::FrameClock* m_clock;  // turns the busy cards' spinners
    // The button under the pointer: card, and row (-1 for the card's button).
    struct Hover {
        int card = -1;
        int row = -1;
    };
    Hover m_hover;
    // The part of the viewport being painted; invalid outside a paint event.
    QRect m_dirty;
    int m_focusedButton = kCardItself;
};

}  // namespace tolm::screens
