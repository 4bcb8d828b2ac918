#pragma once
// A button that is only its label: an optional symbol and a text, no bezel
// and no fill, in a palette colour (or a fixed one) read at paint time, faded
// while disabled. Keyboard focus shows as an underline. Hidden with
// setOpacity(0) it keeps its place in a layout and still takes clicks. Given
// a menu, a click opens it below the button. Texts are drawn as given, never
// as markup. Main thread only.

#include <QAbstractButton>

#include <optional>
#include <string>

#include "ui/widgets/ThemedLabel.h"

class QMenu;

namespace tolm::ui {

class PlainButton : public QAbstractButton {
public:
    // `symbol` may be empty; it is drawn at the font's pixel size before the text.
    PlainButton(const QString& text, const QFont& font, ThemeRole role = ThemeRole::accent, std::string symbol = {},
                QWidget* parent = nullptr);

    void setRole(ThemeRole role);
    // A colour that does not follow the palette; std::nullopt follows it again.
    void setFixedColor(std::optional<QColor> color);
    void setSymbol(std::string symbol);
    // 0 … 1; the button stays in place and clickable at 0.
    void setOpacity(double opacity);
    double opacity() const { return m_opacity; }
    // A menu opened below the button on every click (not owned).
    void setMenu(QMenu* menu);
    QMenu* menu() const { return m_menu; }

    // The colour the label is painted in right now.
    QColor color() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kSymbolGap = 6;
    double symbolSize() const;
    double symbolBox() const;

    ThemeRole m_role;
    std::optional<QColor> m_fixed;
    std::string m_symbol;
    double m_opacity = 1.0;
    QMenu* m_menu = nullptr;
};

}  // namespace tolm::ui
