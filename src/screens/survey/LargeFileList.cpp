/*
 * Paints each large file as a card in a CardList. rowGeometry splits a card into a leading type
 * symbol, name-over-folder text, and trailing age, size and menu frames; paintCard draws into
 * those frames. m_files holds the rows in order and is indexed by row number, while m_home only
 * shortens folder paths. rowTexts and menuButtonRect reuse the same texts and geometry that
 * painting uses. A click on the menu frame, a right-click, the Menu key and Space all end in
 * menuRequested.
 */
#include "screens/survey/LargeFileList.h"

#include <QKeyEvent>
#include <QPainter>

#include "model/FormatBytes.h"
#include "model/HomePath.h"
#include "model/ToQString.h"
#include "screens/survey/ClutterList.h"
#include "screens/survey/FileTypeDisplay.h"
#include "ui/BusyText.h"
#include "ui/FileReveal.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/widgets/CardRow.h"
#include "ui/widgets/ElidedLine.h"

namespace tolm::screens {
namespace {

constexpr double kSymbolFrame = 22;
constexpr double kAgeFrame = 90;
constexpr double kSizeFrame = 86;
constexpr double kMenuSymbol = 14;
constexpr double kMenuFrame = 22;

QFont ageFont() { return ui::uiFont(11); }
QFont busyFont() { return ui::uiFont(12); }

// Example: "/home/a/clip.mp4" gives "clip.mp4". A path with no slash is returned whole, and a path
// ending in "/" gives an empty name.
QString nameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return model::toQString(name);
}

// Where each part of a row goes; `card` excludes the gap below it.
struct RowGeometry {
    QRectF symbol, text, age, size, menu;
};

// Trailing frames are taken from the right in the order menu, size, age, so 22 + 86 + 90 = 198
// pixels sit at the right edge with the menu outermost. The text gets whatever is left after the
// leading 22-pixel symbol frame.
RowGeometry rowGeometry(const QRectF& card) {
    ui::CardRowLayout layout(card);
    RowGeometry g;
    g.menu = layout.takeTrailing(kMenuFrame);
    g.size = layout.takeTrailing(kSizeFrame);
    g.age = layout.takeTrailing(kAgeFrame);
    g.symbol = layout.takeLeading(kSymbolFrame);
    g.text = layout.text();
    return g;
}

}  // namespace

// Every card has the single fixed CardRowLayout height.
LargeFileList::LargeFileList(QWidget* parent) : ui::CardList(Look{.height = ui::CardRowLayout::height()}, parent) {}

void LargeFileList::setFiles(std::vector<engine::LargeFile> files) { replaceCards(m_files, std::move(files)); }

void LargeFileList::setHomeFolder(std::string home) {
    m_home = std::move(home);
    // Only a repaint is needed, because the rows and their order are unchanged.
    viewport()->update();
}

QString LargeFileList::folderOf(const std::string& path) const {
    return model::homeRelativePath(ui::parentFolder(path), m_home);
}

LargeFileList::RowTexts LargeFileList::rowTexts(int row) const {
    // An out-of-range row gives all-empty texts instead of indexing past the end of m_files.
    if (!holdsRow(row)) return {};
    const engine::LargeFile& f = file(row);
    // While the row is busy, the size text becomes the busy text for the row's removal mode,
    // matching what paintCard draws.
    return {nameOf(f.path), folderOf(f.path), ageLabel(f.modified),
            rowBusy(row) ? ui::busyText(*rowRemoval(row)) : model::formatBytes(f.size)};
}

QRect LargeFileList::menuButtonRect(int row) const {
    if (!holdsRow(row)) return {};
    // Uses the same rowGeometry as paintCard, so the hit area is exactly the frame the ellipsis
    // symbol is drawn in.
    return rowGeometry(cardRect(row)).menu.toAlignedRect();
}

// The key is the file's path, the same form the paths given to setBusy take.
const std::string& LargeFileList::cardKey(int row) const { return file(row).path; }

QString LargeFileList::cardName(int row) const { return nameOf(file(row).path); }

void LargeFileList::paintCard(QPainter& p, int row, const CardFace& face) const {
    const engine::LargeFile& f = file(row);
    const ui::TolmTheme& t = face.theme;
    const RowGeometry g = rowGeometry(face.card);
    // A file on its way out: its words in the caption colour and "Moving…"
    // (or "Deleting…") where its size was, until the outcome.
    ui::Symbols::draw(p, g.symbol, fileTypeSymbol(f.type), t.inkSoft, 14);

    // The name is elided in the middle so both its start and its extension stay visible.
    ui::paintNameOverDetail(p, g.text, nameOf(f.path), face.busy ? t.inkSoft : t.ink, Qt::ElideMiddle, folderOf(f.path),
                            t.inkSoft);
    // The age is right-aligned against the size column, with its baseline centred on the card.
    ui::drawElidedLine(p, g.age, ui::centredBaseline(face.card, ageFont()), ageLabel(f.modified), ageFont(), t.inkSoft,
                       Qt::AlignRight, Qt::ElideRight);
    // face.busy carries the removal mode. It replaces the figure with the busy text in the plain
    // UI font instead of the figure font.
    if (face.busy) {
        ui::drawElidedLine(p, g.size, ui::centredBaseline(face.card, busyFont()), ui::busyText(*face.busy), busyFont(),
                           t.inkSoft, Qt::AlignRight, Qt::ElideRight);
    } else {
        const QFont size = ui::CardRowLayout::figureFont();
        ui::drawElidedLine(p, g.size, ui::centredBaseline(face.card, size), model::formatBytes(f.size), size, t.ink,
                           Qt::AlignRight, Qt::ElideRight);
    }
    ui::Symbols::draw(p, g.menu, "ellipsis.circle", t.inkSoft, kMenuSymbol);
}

void LargeFileList::cardClicked(int row, QPoint pos) {
    const QRect button = menuButtonRect(row);
    // A click elsewhere on the card does nothing here. The menu is placed at the button's
    // bottom-left corner, mapped from viewport to screen coordinates.
    if (button.contains(pos)) emit menuRequested(row, viewport()->mapToGlobal(button.bottomLeft()));
}

// A right-click on a row and the Menu key open the row's menu, as its menu
// button does.
void LargeFileList::rowMenuWanted(int row, QPoint globalPos) { emit menuRequested(row, globalPos); }

// The same corner that cardClicked and Space use, left in viewport coordinates.
QPoint LargeFileList::rowMenuAnchor(int row) const { return menuButtonRect(row).bottomLeft(); }

void LargeFileList::keyPressEvent(QKeyEvent* event) {
    // Space presses the current row's menu button (the Menu key is handled
    // with the right-click, by the card list).
    const QModelIndex index = currentIndex();
    // Other keys, and Space with no current row, go on to CardList's handling.
    if (index.isValid() && event->key() == Qt::Key_Space) {
        emit menuRequested(index.row(), viewport()->mapToGlobal(menuButtonRect(index.row()).bottomLeft()));
        return;
    }
    CardList::keyPressEvent(event);
}

}  // namespace tolm::screens
