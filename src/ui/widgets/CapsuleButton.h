#pragma once
// A button drawn as its label on a filled capsule. The looks: `brand` (the
// amber brand gradient, dark ink: the primary action), `alert` (the palette's
// alert colour, white text: a destructive action), `quiet` (the raised
// surface with a hairline, ink text: cancel and secondary actions) and a
// custom fill and text colour (the welcome pages' page colour). A disabled
// button shows the raised surface and soft ink whatever its look. Colours are
// read from the window's palette at paint time, so the first paint is already
// right. Main thread only.

#include <QAbstractButton>
#include <QBrush>
#include <QColor>

#include <string>

namespace tolm::ui {

class CapsuleButton : public QAbstractButton {
public:
    enum class Look { brand, alert, quiet, custom };

    // 12 px medium text, padded 12 across and 6 down, unless changed.
    explicit CapsuleButton(const QString& text, Look look = Look::brand, QWidget* parent = nullptr);
    // The text in `font`, `padding` pixels left/right and top/bottom around it.
    CapsuleButton(const QString& text, const QFont& font, QSize padding, QWidget* parent = nullptr);

    // A symbol drawn before the text at the font's size, in the text colour;
    // empty for none.
    void setSymbol(std::string symbol);
    const std::string& symbol() const { return m_symbol; }
    void setLook(Look look);
    Look look() const { return m_look; }
    void setPadding(QSize padding);
    // A fill and text colour of the caller's own (switches to Look::custom).
    // An object-bounding gradient fills the capsule's own rectangle.
    void setFill(const QBrush& fill);
    void setTextColor(const QColor& color);
    // The custom fill last given to setFill.
    const QBrush& fill() const { return m_fill; }
    // The text colour painted right now (follows the look, the palette and the
    // enabled state).
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kSymbolGap = 6;
    double symbolSize() const;

    Look m_look;
    std::string m_symbol;
    QSize m_padding{12, 6};
    QBrush m_fill;
    QColor m_textColor = Qt::white;
};

}  // namespace tolm::ui
