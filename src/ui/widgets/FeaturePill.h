#pragma once
// A shortcut to a screen: the screen's tinted symbol and a label on a
// capsule filled with the palette's surface and outlined with its hairline.
// Always at its ideal size. Main thread only.

#include <QAbstractButton>

#include <string>

#include "model/Screen.h"

namespace tolm::ui {

class FeaturePill : public QAbstractButton {
public:
    FeaturePill(std::string symbol, const QString& label, model::Screen screen, QWidget* parent = nullptr);

    model::Screen screen() const { return m_screen; }
    const std::string& symbol() const { return m_symbol; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kPadX = 12;
    static constexpr int kPadY = 8;
    static constexpr int kGap = 7;
    static constexpr double kSymbolSize = 13;

    std::string m_symbol;
    model::Screen m_screen;
};

}  // namespace tolm::ui
