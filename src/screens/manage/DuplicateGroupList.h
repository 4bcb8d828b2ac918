#pragma once
// The cards of the Duplicates screen: one painted card per set of identical
// files (header with the copy count, the saving and "Keep first, trash rest";
// one row per copy with its "keep" or "dup" tag, its path and a Show in
// Folder button), in a model/view list so thousands of sets cost nothing
// until they scroll into view. Paths are drawn as plain text, those under the
// home folder as "~/…"; a path's tooltip gives it whole.
//
// The keyboard: the current card wears the focus ring while the keyboard is
// in the list; Up and Down move between cards; Tab walks the current card's
// buttons ("Keep first, trash rest", then each copy's Show in Folder, each
// ringed in turn) before it leaves the list, Shift+Tab walks back; Return or
// Space presses the button the keyboard is on.
//
// A set whose copies are being moved shows it: its button turns into a
// turning spinner and "Moving…" on a disabled face, its "dup" rows fade, and
// its "Keep first, trash rest" is off (pointer, keyboard and menu; Tab passes
// over it) until the set's outcome is in. Main thread only.

#include <QListView>
#include <QMenu>

#include <string>
#include <vector>

#include "model/DuplicatesModel.h"

namespace tolm::ui {
class FrameClock;
}

namespace tolm::screens {

class DuplicateGroupModel;

class DuplicateGroupList : public QListView {
    Q_OBJECT
public:
    explicit DuplicateGroupList(QWidget* parent = nullptr);

    // Replaces the cards, in the given order. The current card stays at its
    // place in the list (the one after a handled set becomes current), with
    // the keyboard back on the card itself.
    void setGroups(std::vector<model::DuplicateGroup> groups);
    // Paths under `home` are shown "~/…"; "" (the default) shows them whole.
    void setHomeFolder(std::string home);
    // The sets (by hash) whose copies are being checked and moved.
    void setMovingSets(std::vector<std::string> hashes);
    const std::vector<model::DuplicateGroup>& groups() const;
    int cardCount() const;

    // What card `card` shows, as the user reads it.
    struct CardTexts {
        QString title;      // "3 copies · 5 MB each"
        QString saving;     // "save 10 MB"
        QString button;     // "Keep first, trash rest", or "Moving…" while busy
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
    int focusedButton() const;

    // The card's menu (right click, or the Menu key on the current card) with
    // the card's own actions: "Keep first, trash rest" and Show in Folder for
    // each copy; opened at `globalPos`. Null for a card out of range.
    QMenu* openRowMenu(int card, QPoint globalPos);

signals:
    // "Keep first, trash rest" on the card of the set with this hash.
    void keepFirstRequested(const std::string& hash);
    // Show in Folder on a copy.
    void revealRequested(const std::string& path);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setFocusedButton(int button);
    // The last button of the current card (its last copy's Show in Folder),
    // or kCardItself with no current card.
    int lastButton() const;
    // The card's set is being moved: its button is off.
    bool isBusy(int card) const;

    DuplicateGroupModel* m_model;
    ui::FrameClock* m_clock;  // turns the busy cards' spinners
};

}  // namespace tolm::screens
