/*
 * Paints one card per AppEntry in a card list and turns clicks on it into uninstall requests.
 * rowGeometry splits a card into capsule, total, icon and text rects. Painting and hit testing
 * both use it, so the clickable area matches the drawn capsule. Rows are keyed by application
 * path, and the same path keys the icon cache and the busy marks. Icons come from a lookup the
 * owner supplies; each is fetched the first time its row is painted or asked for, then cached.
 * Setting a new lookup drops the cache. A click on the capsule and the menu's "Uninstall…" both
 * emit uninstallRequested(row).
 */
#include "screens/manage/AppsList.h"

#include <QMenu>
#include <QPainter>

#include "model/ToQString.h"
#include "screens/manage/AppsText.h"
#include "ui/BusyText.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/CardRow.h"
#include "ui/widgets/ElidedLine.h"

namespace tolm::screens {
namespace {

// Icon side in pixels; it also fixes the row height through CardRowLayout::height.
constexpr double kIcon = 30;
// Width reserved for the total column, to the left of the capsule.
constexpr double kTotalFrame = 86;
constexpr QSizeF kButtonPadding(10, 5);
// Opacity of a busy row's icon, text and total.
constexpr double kBusyOpacity = 0.55;

QFont buttonFont() { return ui::uiFont(12); }
QString buttonText() { return QStringLiteral("Uninstall"); }

QString nameOf(const model::AppsModel::AppEntry& app) { return model::toQString(app.name); }

// `size` at the left of `box`, centred on it vertically.
QRectF centred(const QRectF& box, QSizeF size) {
    // For example, box (0, 0, 100, 40) and size (30, 30) give (0, 5, 30, 30).
    return QRectF(box.left(), box.center().y() - size.height() / 2, size.width(), size.height());
}

// Where each part of a row goes; `card` excludes the gap below it.
struct RowGeometry {
    QRectF icon, text, total, button;
};

// Order matters: the button is taken from the trailing edge first so it sits rightmost, then the
// total to its left, then the icon from the leading edge. The text gets what remains.
RowGeometry rowGeometry(const QRectF& card) {
    ui::CardRowLayout layout(card);
    const QSizeF button = ui::CapsuleButton::faceSize(buttonText(), buttonFont(), kButtonPadding);
    RowGeometry g;
    g.button = centred(layout.takeTrailing(button.width()), button);
    g.total = layout.takeTrailing(kTotalFrame);
    g.icon = centred(layout.takeLeading(kIcon), QSizeF(kIcon, kIcon));
    g.text = layout.text();
    return g;
}

}  // namespace

AppsList::AppsList(QWidget* parent)
    : ui::CardList(Look{.focusRing = false, .height = ui::CardRowLayout::height(kIcon)}, parent) {}

// The vector is taken by value and moved into m_apps through the card list.
void AppsList::setApps(std::vector<model::AppsModel::AppEntry> apps) { replaceCards(m_apps, std::move(apps)); }

void AppsList::setIconLookup(IconLookup lookup) {
    m_lookup = std::move(lookup);
    // Icons from the previous lookup are dropped so every row asks the new one.
    m_icons.clear();
    viewport()->update();
}

void AppsList::setHomeFolder(std::string home) {
    // An unchanged home skips the repaint.
    if (home == m_home) return;
    m_home = std::move(home);
    viewport()->update();
}

QIcon AppsList::iconFor(const model::AppsModel::AppEntry& app) const {
    const QString key = QString::fromStdString(app.path);
    auto it = m_icons.find(key);
    // A missing path is looked up and cached on first use. Without a lookup, a null icon is
    // cached, so setIconLookup must clear the cache for real icons to appear. The cache is mutable
    // so const painting can fill it.
    if (it == m_icons.end()) it = m_icons.insert(key, m_lookup ? m_lookup(app) : QIcon());
    return *it;
}

AppsList::RowTexts AppsList::rowTexts(int row) const {
    // A row out of range yields empty texts.
    if (!holdsRow(row)) return {};
    // The removal mode is dereferenced only after rowBusy has said the row is busy.
    return {nameOf(app(row)), appDetailLine(app(row), m_home), appTotalText(app(row)),
            rowBusy(row) ? ui::busyText(*rowRemoval(row)) : buttonText()};
}

QRect AppsList::uninstallButtonRect(int row) const {
    if (!holdsRow(row)) return {};
    // Uses the same rowGeometry as paintCard, so the hit rect is the drawn capsule.
    return rowGeometry(cardRect(row)).button.toAlignedRect();
}

// The application path is the card key, matching the paths AppsContent passes as busy keys.
const std::string& AppsList::cardKey(int row) const { return app(row).path; }

QString AppsList::cardName(int row) const { return nameOf(app(row)); }

void AppsList::paintCard(QPainter& p, int row, const CardFace& face) const {
    const model::AppsModel::AppEntry& entry = app(row);
    const ui::TolmTheme& t = face.theme;
    const RowGeometry g = rowGeometry(face.card);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // A busy row's contents fade back; the card stays.
    if (face.busy) p.setOpacity(kBusyOpacity);

    const QIcon icon = iconFor(entry);
    if (!icon.isNull()) {
        icon.paint(&p, g.icon.toAlignedRect());
    } else {
        // Falls back to a generic symbol when the lookup gave a null icon.
        ui::Symbols::draw(p, g.icon, "app", t.inkSoft, 22);
    }

    ui::paintNameOverDetail(p, g.text, nameOf(entry), t.ink, Qt::ElideRight, appDetailLine(entry, m_home), t.inkSoft);
    const QFont total = ui::CardRowLayout::figureFont();
    // The total is right-aligned on the card's centred baseline.
    ui::drawElidedLine(p, g.total, ui::centredBaseline(face.card, total), appTotalText(entry), total, t.ink,
                       Qt::AlignRight, Qt::ElideRight);

    if (face.busy) {
        // What the row is doing reads at full strength; the rest fades.
        p.setOpacity(1.0);
        // In place of the capsule, the busy word is drawn in the capsule's rect on the button's
        // own baseline.
        ui::drawElidedLine(p, g.button, ui::centredBaseline(g.button, buttonFont()), ui::busyText(*face.busy),
                           buttonFont(), t.inkSoft, Qt::AlignRight, Qt::ElideRight);
    } else {
        ui::CapsuleButton::paintFace(p, g.button, buttonText(), buttonFont(), ui::CapsuleButton::Look::quiet, t);
    }
}

void AppsList::cardClicked(int row, QPoint pos) {
    // Any point outside the capsule's rect does nothing. The rect is the same while busy, so a
    // click on the busy text still emits.
    if (uninstallButtonRect(row).contains(pos)) emit uninstallRequested(row);
}

void AppsList::addRowActions(QMenu& menu, int row) {
    QAction* uninstall = menu.addAction(QStringLiteral("Uninstall\u2026"));
    // Disabled while busy, so the menu cannot request a second uninstall.
    uninstall->setEnabled(!rowBusy(row));
    connect(uninstall, &QAction::triggered, this, [this, row] { emit uninstallRequested(row); });
}

}  // namespace tolm::screens
