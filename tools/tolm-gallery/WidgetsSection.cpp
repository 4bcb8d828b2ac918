/*
 * Lays out the shared widgets in their states, one captioned row per kind. Small helpers prepare
 * widgets before they join a row: sized and disabled change a widget and return it so the calls
 * nest inside the row lists, and shareBar presets a bar's size and fill. Painted turns a painting
 * function into a fixed-size widget, so the card row and tick box, which lists paint for
 * themselves, can stand in a row. Each row is built in full and then given to the page, and
 * nothing here keeps a reference afterwards.
 */
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <utility>

#include "GalleryPage.h"
#include "Sections.h"
#include "ui/Fonts.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/CardRow.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/FadingLabel.h"
#include "ui/widgets/FeaturePill.h"
#include "ui/widgets/FilterChip.h"
#include "ui/widgets/GlowMark.h"
#include "ui/widgets/LegendKey.h"
#include "ui/widgets/Pane.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/Popover.h"
#include "ui/widgets/SafetyBadge.h"
#include "ui/widgets/ScrollColumn.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/ShareBar.h"
#include "ui/widgets/SmallSpinner.h"
#include "ui/widgets/Surfaces.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolIcon.h"
#include "ui/widgets/SymbolTile.h"
#include "ui/widgets/Tag.h"
#include "ui/widgets/ThemedLabel.h"
#include "ui/widgets/TickBox.h"
#include "ui/widgets/ToggleSwitch.h"

namespace tolm::gallery {
namespace {

using namespace tolm::ui;

// Returns the same widget so the call can sit inline in an initializer list. The fixed size
// overrides whatever size hint the widget would give.
QWidget* sized(QWidget* widget, int width, int height) {
    widget->setFixedSize(width, height);
    return widget;
}

// Like sized, it returns its argument, so a disabled widget can be placed inline next to an
// enabled one.
QWidget* disabled(QWidget* widget) {
    widget->setEnabled(false);
    return widget;
}

// A widget of a fixed size that paints what list rows paint for themselves,
// in the window's palette.
class Painted : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRect&, const TolmTheme&)>;
    // The size is fixed at construction. The painting function receives only the painter, the
    // rectangle and the theme, never the widget itself.
    Painted(QSize size, Paint paint) : m_paint(std::move(paint)) { setFixedSize(size); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The theme is looked up at each paint, so a palette change repaints with the new colours.
        m_paint(painter, rect(), themeOf(this));
    }

private:
    Paint m_paint;
};

QWidget* shareBar(double share, std::optional<QColor> tint) {
    auto* bar = new ShareBar;
    // A tinted bar is 10 high with a minimum fill of 4, and an untinted one is 6 high with a
    // minimum fill of 6. The second argument to setMinimumFill is true only when a tint is given.
    bar->setFixedSize(220, tint ? 10 : 6);
    bar->setMinimumFill(tint ? 4 : 6, tint.has_value());
    bar->setTint(tint);
    // The share is set last, after size, minimum fill and tint are in place.
    bar->setShare(share);
    return bar;
}

// A card row as a list's delegate paints it, with a quiet or a tinted button.
QWidget* cardRow(bool focused, bool tinted) {
    return new Painted(QSize(300, 44), [focused, tinted](QPainter& p, const QRect& box, const TolmTheme& theme) {
        const QRectF row(box);
        // paintCardRow draws the row background with 8 and the focus flag, and the button is then
        // drawn over the right end of the row.
        paintCardRow(p, row, theme, 8, focused);
        const QFont font = uiFont(12);
        const QString text = tinted ? QStringLiteral("Keep first, trash rest") : QStringLiteral("Uninstall");
        const QSizeF size = CapsuleButton::faceSize(text, font, QSizeF(10, 5));
        // The button hugs the right edge with a 10-pixel margin and is centred vertically. In the
        // 300 × 44 row, a face of 80 × 22 would start at x = 290 − 80 = 210 and y = 22 − 11 = 11.
        const QRectF button(row.right() - 10 - size.width(), row.center().y() - size.height() / 2, size.width(),
                            size.height());
        if (tinted) {
            const QColor tintColor = tint(model::Screen::duplicates);
            // The tinted face is filled with the orbGradient of the duplicates tint, placed within
            // the button rectangle, with white text.
            CapsuleButton::paintFace(p, button, text, font, CapsuleButton::Look::custom, theme,
                                     placedIn(theme.orbGradient(tintColor), button), Qt::white);
        } else {
            CapsuleButton::paintFace(p, button, text, font, CapsuleButton::Look::quiet, theme);
        }
    });
}

QWidget* tickBox(bool ticked, bool enabled) {
    return new Painted(QSize(16, 16), [ticked, enabled](QPainter& p, const QRect& box, const TolmTheme& theme) {
        // The accent is passed explicitly as the tick colour. enabled set to false gives the
        // locked state shown in the last box.
        paintTickBox(p, box, ticked, theme.accent, theme, enabled);
    });
}

}  // namespace

void addWidgetsSection(GalleryPage& page) {
    page.addHeading(QStringLiteral("Shared widgets (src/ui/widgets)"));

    page.addRow(
        QStringLiteral("CapsuleButton: brand, alert, quiet, custom fill, disabled"),
        {captioned(QStringLiteral("brand"), new CapsuleButton(QStringLiteral("Review and Remove"))),
         captioned(QStringLiteral("alert"),
                   new CapsuleButton(QStringLiteral("Move to Trash"), CapsuleButton::Look::alert)),
         captioned(QStringLiteral("quiet"), new CapsuleButton(QStringLiteral("Cancel"), CapsuleButton::Look::quiet)),
         captioned(QStringLiteral("custom"),
                   [] {
                       auto* b = new CapsuleButton(QStringLiteral("Next"), uiFont(14, QFont::DemiBold), QSize(22, 11));
                       // The fill uses the dark theme's orbGradient whatever the current palette,
                       // so this button looks the same in light and dark.
                       b->setFill(QBrush(TolmTheme::dark().orbGradient(QColor(124, 92, 255))));
                       b->setTextColor(Qt::white);
                       return b;
                   }()),
         captioned(QStringLiteral("disabled"), disabled(new CapsuleButton(QStringLiteral("Review and Remove"))))});

    auto* withMenu = new PlainButton(QStringLiteral("None"), uiFont(11, QFont::Medium), ThemeRole::ink);
    // The menu is parented to the button, so it is deleted with it. No actions are added to it.
    withMenu->setMenu(new QMenu(withMenu));
    page.addRow(
        QStringLiteral("PlainButton: accent, soft ink, with a symbol, symbol only, with a menu, disabled"),
        {captioned(QStringLiteral("accent"), new PlainButton(QStringLiteral("See all"), uiFont(12))),
         captioned(QStringLiteral("inkSoft"), new PlainButton(QStringLiteral("Skip"), uiFont(13), ThemeRole::inkSoft)),
         captioned(QStringLiteral("symbol"), new PlainButton(QStringLiteral("Start Over"), uiFont(13),
                                                             ThemeRole::accent, "arrow.counterclockwise")),
         captioned(QStringLiteral("symbol only"), new PlainButton({}, uiFont(14), ThemeRole::inkSoft, "chevron.left")),
         captioned(QStringLiteral("menu"), withMenu),
         captioned(QStringLiteral("disabled"),
                   disabled(new PlainButton(QStringLiteral("Start Over"), uiFont(13), ThemeRole::accent,
                                            "arrow.counterclockwise")))});

    auto* segmented = new SegmentedControl({QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")});
    // Index 2 selects Dark, the third label.
    segmented->setCurrent(2);
    auto* toggleOn = new ToggleSwitch(QStringLiteral("Developer view"));
    // Only this switch is turned on; the other switch in the row is built fresh and left off.
    toggleOn->setChecked(true);
    page.addRow(QStringLiteral("SegmentedControl, ToggleSwitch (off, on), SymbolButton"),
                {captioned(QStringLiteral("segmented"), segmented),
                 captioned(QStringLiteral("off"), new ToggleSwitch(QStringLiteral("Developer view"))),
                 captioned(QStringLiteral("on"), toggleOn),
                 captioned(QStringLiteral("symbol button"), new SymbolButton("minus.circle", 16))});

    auto* chosen = new FilterChip("film", QStringLiteral("Videos"), 4'200'000'000);
    // Only this chip is selected. The All chip is built with an empty symbol.
    chosen->setSelected(true);
    page.addRow(QStringLiteral("FilterChip (all, plain, selected), FeaturePill"),
                {captioned(QStringLiteral("all"), new FilterChip({}, QStringLiteral("All"), 9'100'000'000)),
                 captioned(QStringLiteral("plain"), new FilterChip("doc", QStringLiteral("Documents"), 310'000'000)),
                 captioned(QStringLiteral("selected"), chosen),
                 captioned(QStringLiteral("pill"),
                           new FeaturePill("sparkles", QStringLiteral("Reclaim"), model::Screen::reclaim))});

    page.addRow(QStringLiteral("SafetyBadge: safe, regenerates, review"),
                {new SafetyBadge(engine::ReclaimSafety::safe), new SafetyBadge(engine::ReclaimSafety::regenerates),
                 new SafetyBadge(engine::ReclaimSafety::review)});

    // The done and failed marks share one parameter set and differ only in symbol and colour. The
    // heart uses a smaller set.
    page.addRow(
        QStringLiteral("GlowMark: Health's heart, the clean-up's done mark (success, failure)"),
        {captioned(QStringLiteral("heart"), new GlowMark("heart.fill", QColor(50, 199, 123), {96, 48, 0.45, 0.4, 26})),
         captioned(QStringLiteral("done"),
                   new GlowMark("checkmark.circle.fill", QColor(50, 199, 123), {120, 66, 0.5, 42.0 / 66.0 * 0.6, 54})),
         captioned(QStringLiteral("failed"), new GlowMark("exclamationmark.triangle.fill", paletteRust(),
                                                          {120, 66, 0.5, 42.0 / 66.0 * 0.6, 54}))});

    page.addRow(QStringLiteral("paintCardRow with CapsuleButton::paintFace: quiet, focused, tinted"),
                {captioned(QStringLiteral("quiet"), cardRow(false, false)),
                 captioned(QStringLiteral("focused"), cardRow(true, false)),
                 captioned(QStringLiteral("tinted"), cardRow(false, true))});

    page.addRow(
        QStringLiteral("LegendKey: dot (8, 10), square (9)"),
        {captioned(QStringLiteral("dot 8"), new LegendKey(QColor(50, 199, 123), 8, LegendKey::Shape::dot)),
         captioned(QStringLiteral("dot 10"), new LegendKey(paletteAmber(), 10, LegendKey::Shape::dot)),
         captioned(QStringLiteral("square 9"), new LegendKey(QColor(62, 155, 255), 9, LegendKey::Shape::square))});

    // 0.001 of 220 pixels is 0.22 pixels, so the sliver bar shows what the minimum fill set in
    // shareBar does with a share below one pixel.
    page.addRow(QStringLiteral("ShareBar: accent (empty, a sliver, 60 %), a screen's tint (empty, 60 %)"),
                {captioned(QStringLiteral("empty"), shareBar(0, std::nullopt)),
                 captioned(QStringLiteral("sliver"), shareBar(0.001, std::nullopt)),
                 captioned(QStringLiteral("60 %"), shareBar(0.6, std::nullopt)),
                 captioned(QStringLiteral("tint, empty"), shareBar(0, tint(model::Screen::tune))),
                 captioned(QStringLiteral("tint, 60 %"), shareBar(0.6, tint(model::Screen::tune)))});

    page.addRow(
        QStringLiteral("paintTickBox: off, on, on and locked"),
        {captioned(QStringLiteral("off"), tickBox(false, true)), captioned(QStringLiteral("on"), tickBox(true, true)),
         captioned(QStringLiteral("locked"), tickBox(true, false))});

    // The first two tags differ only in their background role. The third uses the accent for both
    // text and background, with 0.22 and a 10 × 2 size in place of 0.25 and 12 × 4.
    page.addRow(QStringLiteral("Tag: on soft ink, on soft accent, on the accent"),
                {new Tag(QStringLiteral("OS update"), uiFont(9, QFont::DemiBold), ThemeRole::ink, ThemeRole::inkSoft,
                         0.25, QSize(12, 4)),
                 new Tag(QStringLiteral("timeline"), uiFont(9, QFont::DemiBold), ThemeRole::ink, ThemeRole::accentSoft,
                         0.25, QSize(12, 4)),
                 new Tag(QStringLiteral("dup"), uiFont(9), ThemeRole::accent, ThemeRole::accent, 0.22, QSize(10, 2))});

    // Three tiles take either a palette role or, for the tint tile, a screen colour. The last icon
    // is built with the ink role but is then given a fixed colour.
    page.addRow(
        QStringLiteral("SymbolTile (palette role, screen tint), SymbolIcon (role, fixed)"),
        {captioned(QStringLiteral("accent"), new SymbolTile("laptopcomputer", {48, 12, 22, 0.15f}, ThemeRole::accent)),
         captioned(QStringLiteral("inkSoft"), new SymbolTile("trash.fill", {30, 8, 17}, ThemeRole::inkSoft)),
         captioned(QStringLiteral("tint"), new SymbolTile("sparkles", {38, 10, 17}, tint(model::Screen::reclaim))),
         captioned(QStringLiteral("icon"), new SymbolIcon("folder.fill", 16, ThemeRole::accent)),
         captioned(QStringLiteral("icon fixed"), [] {
             auto* icon = new SymbolIcon("folder.fill", 16, ThemeRole::ink);
             icon->setFixedColor(QColor(62, 155, 255));
             return icon;
         }())});

    // Each widget's size is fixed through sized: the dividers are one pixel thick and the three
    // surfaces are 160 × 60.
    page.addRow(QStringLiteral("Divider (horizontal, vertical), Panel, Pane, Ground"),
                {captioned(QStringLiteral("horizontal"), sized(new Divider(Qt::Horizontal), 160, 1)),
                 captioned(QStringLiteral("vertical"), sized(new Divider(Qt::Vertical), 1, 60)),
                 captioned(QStringLiteral("panel"), sized(new Panel(12), 160, 60)),
                 captioned(QStringLiteral("pane"), sized(new Pane, 160, 60)),
                 captioned(QStringLiteral("ground"), sized(new Ground, 160, 60))});

    // A popover opens as a window of its own; here it stands in the page.
    auto* popover = new Popover(300, nullptr);
    // Setting the flags to Qt::Widget lets the popover sit in a layout. It was made without a
    // parent and gets one when the row takes it.
    popover->setWindowFlags(Qt::Widget);
    auto* popoverColumn = new QVBoxLayout(popover);
    popoverColumn->setContentsMargins(16, 16, 16, 16);
    popoverColumn->setSpacing(12);
    popoverColumn->addWidget(new ThemedLabel(QStringLiteral("Health Score"), uiFont(16, QFont::DemiBold)));
    auto* popoverText = new ThemedLabel(QStringLiteral("What the score is made of, and how it trends over time."),
                                        uiFont(12), ThemeRole::inkSoft);
    // Word wrap lets the long sentence break over several lines inside the popover.
    popoverText->setWordWrap(true);
    popoverColumn->addWidget(popoverText);
    page.addRow(QStringLiteral("Popover"), {popover});

    auto* fading = new FadingLabel(QStringLiteral("pressure: normal"), uiFont(12), ThemeRole::inkSoft);
    // The label is built with one text and then changed to another with a fixed colour, so the row
    // shows the result of a change rather than the first state.
    fading->setText(QStringLiteral("pressure: high"), paletteRust());
    auto* scroll = new ScrollColumn(260, 12, 8);
    // The scroll area is fixed at 300 × 90. The three labels go into its column, not into the
    // scroll widget directly.
    scroll->setFixedSize(300, 90);
    for (const char* line : {"A column at most 260 wide,", "centred in the width,", "scrolled by the pixel."}) {
        scroll->column()->addWidget(new ThemedLabel(QString::fromUtf8(line), uiFont(12)));
    }
    page.addRow(
        QStringLiteral("FadingLabel (a fixed colour), SmallSpinner, ScrollColumn"),
        {captioned(QStringLiteral("fading label"), fading), captioned(QStringLiteral("spinner"), new SmallSpinner),
         captioned(QStringLiteral("scroll column"), scroll)});

    auto* empty = new EmptyState(QStringLiteral("Nothing heavy"), "tray",
                                 QStringLiteral("No large files turned up in this survey."));
    auto* tinted =
        new EmptyState(QStringLiteral("Health"), "heart.text.square", QStringLiteral("This screen is not built yet."));
    // Apart from its texts, this empty state differs from the first only in the symbol colour,
    // taken from the health tint.
    tinted->setSymbolColor(tint(model::Screen::health));
    page.addRow(QStringLiteral("EmptyState: soft ink, a screen's tint"),
                {sized(empty, 360, 220), sized(tinted, 360, 220)});
}

}  // namespace tolm::gallery
