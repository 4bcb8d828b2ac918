#pragma once
// A button that is only its label: an optional symbol and a text, no bezel
// and no fill, in a palette colour read at paint time. Texts are drawn as
// given, never as markup. Main thread only.

#include <QAbstractButton>

#include <string>

#include "ui/ThemedLabel.h"

namespace tolm::screens {

class PlainButton : public QAbstractButton {
public:
    // `symbol` may be empty; it is drawn at the font's pixel size before the text.
    PlainButton(const QString& text, const QFont& font, ui::ThemeRole role, std::string symbol = {},
                QWidget* parent = nullptr);

    QColor color() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kSymbolGap = 6;
    double symbolSize() const;

    ui::ThemeRole m_role;
    std::string m_symbol;
};

}  // namespace tolm::screens
