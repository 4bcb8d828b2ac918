/*
 * Adds gallery samples of Card, Eyebrow, StatBlock and DeviceHeader. A padded card holds an
 * eyebrow over a row of three stat blocks, and a bare card shows padding 0. Device headers are
 * built from one sample device, with or without a chip, paired with a volume, a volume with 0
 * available, or no volume.
 */
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "GalleryPage.h"
#include "Sections.h"
#include "services/DeviceInfo.h"
#include "services/VolumeInfo.h"
#include "ui/Fonts.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/DeviceHeader.h"
#include "ui/widgets/Eyebrow.h"
#include "ui/widgets/StatBlock.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::gallery {
namespace {

using namespace tolm::ui;

// The third block is the accented one, as the page caption for this row states.
QWidget* statRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(28);
    layout->addWidget(new StatBlock(QStringLiteral("Used"), QStringLiteral("11.2 GB"), false));
    layout->addWidget(new StatBlock(QStringLiteral("Compressed"), QStringLiteral("1.4 GB"), false));
    layout->addWidget(new StatBlock(QStringLiteral("Recoverable"), QStringLiteral("3.27 GB"), true));
    return row;
}

// Without a chip the chip string is empty. The other fields are the same for both variants, so the
// headers differ only by chip and volume.
services::DeviceInfo sampleDevice(bool withChip) {
    services::DeviceInfo device;
    device.computerName = "studio-workstation";
    device.chip = withChip ? "AMD Ryzen 7 7840U w/ Radeon 780M Graphics" : "";
    device.cores = 16;
    device.memoryBytes = 32'908'001'280;  // 30.65 GiB as /proc/meminfo reports 32 GiB machines
    device.osVersion = "Debian GNU/Linux 12 (bookworm)";
    return device;
}

}  // namespace

void addCardsSection(GalleryPage& page) {
    page.addHeading(QStringLiteral("Card, eyebrow and stat block"));

    auto* card = new Card(18);
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new Eyebrow(QStringLiteral("Memory right now")));
    column->addWidget(statRow());
    card->setContent(inner);
    page.addWide(QStringLiteral("Card (padding 18) spanning the width, eyebrow from \"Memory right now\", "
                                "stat blocks (last one accent)"),
                 card);

    auto* bare = new Card(0);
    bare->setContent(new ThemedLabel(QStringLiteral("padding 0: fill and outline at the content's edge"), uiFont(12),
                                     ThemeRole::ink));
    page.addWide(QStringLiteral("Card with padding 0"), bare);

    page.addRow(QStringLiteral("Eyebrows: mixed case, already capitals"),
                {new Eyebrow(QStringLiteral("Largest folders")), new Eyebrow(QStringLiteral("TRENDS"))});

    page.addHeading(QStringLiteral("Device header"));
    page.addWide(QStringLiteral("With chip and volume"),
                 new DeviceHeader(sampleDevice(true), services::VolumeInfo{994'662'584'320, 412'316'860'416, 0}));
    page.addWide(QStringLiteral("No chip, volume with 0 bytes available"),
                 new DeviceHeader(sampleDevice(false), services::VolumeInfo{250'000'000'000, 0, 0}));
    // std::nullopt stands for a volume that is not known.
    page.addWide(QStringLiteral("No volume known"), new DeviceHeader(sampleDevice(true), std::nullopt));
}

}  // namespace tolm::gallery
