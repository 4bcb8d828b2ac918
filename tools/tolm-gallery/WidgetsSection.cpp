#include <QMenu>

#include "GalleryPage.h"
#include "Sections.h"
#include "ui/Card.h"
#include "ui/Fonts.h"
#include "ui/TolmTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/FeaturePill.h"
#include "ui/widgets/FilterChip.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/SafetyBadge.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/Surfaces.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolIcon.h"
#include "ui/widgets/SymbolTile.h"
#include "ui/widgets/ToggleSwitch.h"

namespace tolm::gallery {
namespace {

using namespace tolm::ui;

QWidget* sized(QWidget* widget, int width, int height) {
    widget->setFixedSize(width, height);
    return widget;
}

QWidget* disabled(QWidget* widget) {
    widget->setEnabled(false);
    return widget;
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
                       b->setFill(QBrush(TolmTheme::dark().orbGradient(QColor(124, 92, 255))));
                       b->setTextColor(Qt::white);
                       return b;
                   }()),
         captioned(QStringLiteral("disabled"), disabled(new CapsuleButton(QStringLiteral("Review and Remove"))))});

    auto* withMenu = new PlainButton(QStringLiteral("None"), uiFont(11, QFont::Medium), ThemeRole::ink);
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
    segmented->setCurrent(2);
    auto* toggleOn = new ToggleSwitch(QStringLiteral("Developer view"));
    toggleOn->setChecked(true);
    page.addRow(QStringLiteral("SegmentedControl, ToggleSwitch (off, on), SymbolButton"),
                {captioned(QStringLiteral("segmented"), segmented),
                 captioned(QStringLiteral("off"), new ToggleSwitch(QStringLiteral("Developer view"))),
                 captioned(QStringLiteral("on"), toggleOn),
                 captioned(QStringLiteral("symbol button"), new SymbolButton("minus.circle", 16))});

    auto* chosen = new FilterChip("film", QStringLiteral("Videos"), 4'200'000'000);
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

    page.addRow(QStringLiteral("Divider (horizontal, vertical), Panel, MaterialPane, Ground"),
                {captioned(QStringLiteral("horizontal"), sized(new Divider(Qt::Horizontal), 160, 1)),
                 captioned(QStringLiteral("vertical"), sized(new Divider(Qt::Vertical), 1, 60)),
                 captioned(QStringLiteral("panel"), sized(new Panel(12), 160, 60)),
                 captioned(QStringLiteral("material"), sized(new MaterialPane, 160, 60)),
                 captioned(QStringLiteral("ground"), sized(new Ground, 160, 60))});

    auto* empty = new EmptyState(QStringLiteral("Nothing heavy"), "tray",
                                 QStringLiteral("No large files turned up in this survey."));
    auto* tinted =
        new EmptyState(QStringLiteral("Health"), "heart.text.square", QStringLiteral("This screen is not built yet."));
    tinted->setSymbolColor(tint(model::Screen::health));
    page.addRow(QStringLiteral("EmptyState: soft ink, a screen's tint"),
                {sized(empty, 360, 220), sized(tinted, 360, 220)});
}

}  // namespace tolm::gallery
