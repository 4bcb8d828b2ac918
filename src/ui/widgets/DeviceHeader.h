#pragma once
// The card naming the machine being surveyed: a laptop tile, the computer's
// name, one line of specifications and, when the volume's figures are known,
// how much space is free on it. Names are shown as the system gives them
// (decoded from their bytes, never as markup). Main thread only.

#include <optional>

#include "services/DeviceInfo.h"
#include "services/VolumeInfo.h"
#include "ui/widgets/Card.h"

namespace tolm::ui {

class ThemedLabel;

class DeviceHeader : public Card {
    Q_OBJECT
public:
    DeviceHeader(const services::DeviceInfo& device, const std::optional<services::VolumeInfo>& volume,
                 QWidget* parent = nullptr);

    void setDevice(const services::DeviceInfo& device);
    void setVolume(const std::optional<services::VolumeInfo>& volume);

    // "16 GB" and "chip  ·  8 cores  ·  16 GB  ·  system" for a description.
    static QString memoryLabel(const services::DeviceInfo& device);
    static QString specLine(const services::DeviceInfo& device);

    ThemedLabel* nameLine() const { return m_name; }
    ThemedLabel* specLineLabel() const { return m_spec; }
    ThemedLabel* freeLine() const { return m_free; }
    ThemedLabel* totalLine() const { return m_total; }
    // The trailing column; hidden while no volume is known.
    QWidget* volumeColumn() const { return m_volumeColumn; }

private:
    ThemedLabel* m_name;
    ThemedLabel* m_spec;
    QWidget* m_volumeColumn;
    ThemedLabel* m_free;
    ThemedLabel* m_total;
};

}  // namespace tolm::ui
