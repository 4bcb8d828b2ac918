/*
 * Lays out the module frame pieces: two headers at the scaffold's 520 width, four still orbs, and
 * the scaffold in each phase and in other tints. The scaffold helper builds one fully configured
 * 520 × 560 frame with shared texts and placeholder content, applying setPhase after the content
 * is set. The lens row then overrides the detail on the scaffold it gets back.
 */
#include <QLabel>

#include "GalleryPage.h"
#include "Sections.h"
#include "ui/Fonts.h"
#include "ui/widgets/ModuleHeader.h"
#include "ui/widgets/ModuleOrb.h"
#include "ui/widgets/ModuleScaffold.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::gallery {
namespace {

using namespace tolm::ui;
using model::Screen;

// Each call builds a new scaffold, so no widget is ever shared between two rows.
ModuleScaffold* scaffold(Screen screen, ModulePhase phase) {
    auto* s = new ModuleScaffold(screen);
    s->setFixedSize(520, 560);
    s->setTitle(QStringLiteral("Find duplicate files"));
    s->setSubtitle(
        QStringLiteral("Byte-identical copies anywhere in your scan roots, found by size and "
                       "checksum. Keep one, move the rest to the Trash."));
    s->setScanLabel(QStringLiteral("Scan for duplicates"));
    s->setScanningLabel(QStringLiteral("Hashing candidates…"));
    // In the scanning phase the detail is left empty, which the caption says makes the frame show
    // its working text. The lens row later sets a detail on a scanning scaffold to show the other
    // case.
    s->setScanDetail(phase == ModulePhase::scanning ? QString() : QStringLiteral("1,204 items · 3.2 GB"));
    auto* content = new QWidget;
    auto* label = new ThemedLabel(QStringLiteral("The screen's own results sit here, in ink by default."), uiFont(14),
                                  ThemeRole::ink, content);
    // The content widget has no layout, so the label is placed by hand and then sized to its own
    // hint with adjustSize. Without that call it would keep Qt's default child size and could clip
    // the sentence.
    label->move(24, 24);
    label->adjustSize();
    s->setContent(content);
    s->setPhase(phase);
    return s;
}

}  // namespace

void addModuleFrameSection(GalleryPage& page) {
    page.addHeading(QStringLiteral("Module frame"));

    auto* trailing = new ThemedLabel(QStringLiteral("trailing view"), uiFont(12), ThemeRole::accent);
    auto* header =
        new ModuleHeader(Screen::health, QStringLiteral("Health"), QStringLiteral("vitals & tune-up"), trailing);
    // 520 matches the scaffold's fixed width, so headers and frames line up across rows.
    header->setFixedWidth(520);
    auto* bare = new ModuleHeader(Screen::apps, QStringLiteral("Apps"), QStringLiteral("uninstall cleanly"));
    bare->setFixedWidth(520);
    page.addRow(QStringLiteral("ModuleHeader with and without a trailing view"), {header, bare});

    page.addRow(QStringLiteral("ModuleOrb (still) for four screens"),
                {captioned(QStringLiteral("reclaim"), new ModuleOrb(Screen::reclaim, false)),
                 captioned(QStringLiteral("privacy"), new ModuleOrb(Screen::privacy, false)),
                 captioned(QStringLiteral("lens"), new ModuleOrb(Screen::lens, false)),
                 captioned(QStringLiteral("system"), new ModuleOrb(Screen::system, false))});

    page.addRow(QStringLiteral("ModuleScaffold (duplicates) in its three phases: idle hero, scanning (empty "
                               "detail shows “working…”), results"),
                {captioned(QStringLiteral("idle"), scaffold(Screen::duplicates, ModulePhase::idle)),
                 captioned(QStringLiteral("scanning"), scaffold(Screen::duplicates, ModulePhase::scanning)),
                 captioned(QStringLiteral("results"), scaffold(Screen::duplicates, ModulePhase::results))});
    page.addRow(QStringLiteral("Other tints: scanning with a detail line, idle"),
                {captioned(QStringLiteral("lens, scanning"),
                           [] {
                               auto* s = scaffold(Screen::lens, ModulePhase::scanning);
                               s->setScanDetail(QStringLiteral("812,455 items · 241.7 GB"));
                               return s;
                           }()),
                 captioned(QStringLiteral("tune, idle"), scaffold(Screen::tune, ModulePhase::idle))});
}

}  // namespace tolm::gallery
