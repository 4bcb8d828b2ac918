#pragma once
// One symbol in a fixed box, in a palette colour or a fixed tint, read at
// paint time. Main thread only.

#include <QWidget>

#include <optional>
#include <string>

#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {

class SymbolIcon : public QWidget {
public:
    // `pixelSize`: the glyph's em square; `boxWidth`: the widget's width (the
    // glyph is centred in it), 0 for the glyph's own size.
    SymbolIcon(std::string symbol, double pixelSize, ThemeRole role, QWidget* parent = nullptr, int boxWidth = 0);

    void setSymbol(std::string symbol);
    void setFixedColor(std::optional<QColor> color);
    const std::string& symbol() const { return m_symbol; }
    QColor color() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_symbol;
    double m_pixelSize;
    ThemeRole m_role;
    std::optional<QColor> m_fixed;
    int m_boxWidth;
};

}  // namespace tolm::ui
