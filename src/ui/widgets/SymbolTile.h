#pragma once
// A small square with continuous corners, washed in a colour at low opacity
// and carrying a symbol in that colour: the leading tile of the device
// header, the Trash row, a module header and a help topic. The colour is a
// palette role read at paint time (so the tile follows an appearance change)
// or a fixed colour such as a screen's tint. Main thread only.

#include <QColor>
#include <QWidget>

#include <optional>
#include <string>

#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {

class SymbolTile : public QWidget {
public:
    struct Look {
        int side;  // the tile's fixed width and height
        qreal cornerRadius;
        int glyphSize;              // pixel size of the symbol's em
        float fillOpacity = 0.16f;  // of the wash behind the symbol
    };

    SymbolTile(std::string symbol, const Look& look, ThemeRole role, QWidget* parent = nullptr);
    SymbolTile(std::string symbol, const Look& look, const QColor& color, QWidget* parent = nullptr);

    void setSymbol(std::string symbol);
    // A fixed colour; std::nullopt follows the palette role again.
    void setColor(std::optional<QColor> color);
    const std::string& symbol() const { return m_symbol; }
    // The colour the symbol is painted in right now.
    QColor color() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_symbol;
    Look m_look;
    ThemeRole m_role = ThemeRole::ink;
    std::optional<QColor> m_fixed;
};

}  // namespace tolm::ui
