#pragma once
// A small square with continuous corners, washed in a theme colour at low
// opacity and carrying a symbol in that colour: the leading tile of the
// device header and the Trash row. The colour is read from the window's
// palette at paint time, so the tile follows an appearance change.

#include <QWidget>

#include "ui/TolmTheme.h"

namespace tolm::ui {

class SymbolTile : public QWidget {
public:
    using ColourOf = QColor (*)(const TolmTheme&);

    struct Look {
        const char* symbol;
        int side;           // the tile's fixed width and height
        qreal cornerRadius;
        int glyphSize;      // pixel size of the symbol's em
        float fillOpacity;  // of the wash behind the symbol
        ColourOf colour;
    };

    SymbolTile(const Look& look, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
};

}  // namespace tolm::ui
