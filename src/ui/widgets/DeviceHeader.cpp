/*
 * Builds a Card with 18 px padding around one row: a symbol tile, a name-and-spec column that
 * takes the spare width, and a right-aligned column for the volume's free and total space. The
 * constructor creates the labels empty, then fills them through setDevice and setVolume, the same
 * setters used for later updates. The row's expanding horizontal policy makes Card::setContent
 * stretch it across the full width instead of aligning it left.
 */
#include "ui/widgets/DeviceHeader.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "model/FormatBytes.h"
#include "model/ToQString.h"
#include "ui/DeviceHeaderText.h"
#include "ui/Fonts.h"
#include "ui/Shapes.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/SymbolTile.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {
DeviceHeader::DeviceHeader(const services::DeviceInfo& device, const std::optional<services::VolumeInfo>& volume,
                           QWidget* parent)
    : Card(18, parent) {
    auto* row = new QWidget;
    // Expanding makes Card::setContent add the row without left alignment, so the row fills the
    // card.
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(16);
    rowLayout->addWidget(new SymbolTile("laptopcomputer", {48, 12, 22, 0.15f}, ThemeRole::accent, row), 0,
                         Qt::AlignVCenter);

    auto* names = new QWidget(row);
    auto* namesLayout = new QVBoxLayout(names);
    namesLayout->setContentsMargins(0, 0, 0, 0);
    namesLayout->setSpacing(3);
    // Both lines elide on the right when the names column is squeezed by the tile and the volume
    // column.
    m_name = new ThemedLabel({}, uiFont(17, QFont::DemiBold), ThemeRole::ink, names);
    m_name->setElideMode(Qt::ElideRight);
    m_spec = new ThemedLabel({}, uiFont(11), ThemeRole::inkSoft, names);
    m_spec->setElideMode(Qt::ElideRight);
    namesLayout->addWidget(m_name);
    namesLayout->addWidget(m_spec);
    // Stretch 1 gives the names column all the spare width, so the volume column stays at the
    // trailing edge.
    rowLayout->addWidget(names, 1, Qt::AlignVCenter);

    m_volumeColumn = new QWidget(row);
    auto* volumeLayout = new QVBoxLayout(m_volumeColumn);
    volumeLayout->setContentsMargins(0, 0, 0, 0);
    volumeLayout->setSpacing(2);
    m_free = new ThemedLabel({}, monoFont(15, QFont::Medium), ThemeRole::ink, m_volumeColumn);
    m_total = new ThemedLabel({}, uiFont(11), ThemeRole::inkSoft, m_volumeColumn);
    volumeLayout->addWidget(m_free, 0, Qt::AlignRight);
    volumeLayout->addWidget(m_total, 0, Qt::AlignRight);
    rowLayout->addWidget(m_volumeColumn, 0, Qt::AlignVCenter);

    setContent(row);
    setDevice(device);
    setVolume(volume);
}

QString DeviceHeader::memoryLabel(const services::DeviceInfo& device) { return ui::memoryLabel(device.memoryBytes); }

QString DeviceHeader::specLine(const services::DeviceInfo& device) {
    return ui::specLine(model::toQString(device.chip), device.cores, device.memoryBytes,
                        model::toQString(device.osVersion));
}

void DeviceHeader::setDevice(const services::DeviceInfo& device) {
    m_name->setText(model::toQString(device.computerName));
    m_spec->setText(specLine(device));
}

void DeviceHeader::setVolume(const std::optional<services::VolumeInfo>& volume) {
    // With no volume, the whole column is hidden; its earlier figures stay in the labels but are
    // not shown.
    m_volumeColumn->setVisible(volume.has_value());
    if (!volume) return;
    // Both figures go through tr(), so the surrounding words can be translated; the byte counts
    // are formatted by model::formatBytes.
    m_free->setText(tr("%1 free").arg(model::formatBytes(volume->available)));
    m_total->setText(tr("of %1").arg(model::formatBytes(volume->total)));
}

}  // namespace tolm::ui
