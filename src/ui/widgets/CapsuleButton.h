#pragma once
// A button drawn as its label on a filled capsule. The looks: `brand` (the
// amber brand gradient, dark ink: the primary action), `alert` (the palette's
// alert colour, white text: a destructive action), `quiet` (the raised
// surface with a hairline, ink text: cancel and secondary actions) and a
// custom fill and text colour (the welcome pages' page colour). A disabled
// button shows soft ink on the raised surface whatever its look, or on a
// disabled fill of its own when given one; asked to, it springs between the
// two looks when it is enabled or disabled (critically damped, 0.5 s; at once
// under reduce motion or while hidden). Colours are
// read from the window's palette at paint time, so the first paint is already
// right. Main thread only.

#include <QAbstractButton>
#include <QBrush>
#include <QColor>
#include <QElapsedTimer>
#include <QSizeF>

#include <optional>
#include <string>

#include "ui/MotionCurves.h"
#include "ui/TolmTheme.h"

class QPainter;
class QPainterPath;

namespace tolm::ui {

class FrameClock;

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
    // What a disabled button is filled with instead of the raised surface and
    // its hairline; none returns to those.
    void setDisabledFill(std::optional<QBrush> fill);
    const std::optional<QBrush>& disabledFill() const { return m_disabledFill; }
    // Whether enabling and disabling spring from one look to the other.
    void setSpringsBetweenStates(bool springs);
    // A spring between the looks is under way.
    bool isSpringing() const;
    // The custom fill last given to setFill.
    const QBrush& fill() const { return m_fill; }
    // The text colour painted right now (follows the look, the palette and the
    // enabled state).
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // An enabled button of `look` drawn into `box`, its text centred, for
    // list rows that paint their buttons themselves (a card row's
    // "Uninstall"). `fill` and `ink` serve Look::custom (the fill deepened
    // until the ink reads on it, as on the button); `hovered` lightens
    // the fill a little, as the row's pointer feedback.
    static void paintFace(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, Look look,
                          const TolmTheme& theme, const QBrush& fill = {}, const QColor& ink = Qt::white,
                          bool hovered = false);
    // The keyboard focus ring of a button of `look` in `box`: on a filled
    // capsule in its label's `ink`, which reads on the fill, a little inside
    // the edge so the fill frames it on any ground; on the quiet look the
    // focus colour at the edge.
    static void paintFocusRing(QPainter& painter, const QRectF& box, Look look, const QColor& ink,
                               const TolmTheme& theme);
    // The box such a face needs: the text's advance and line height with
    // `padding` on each side, rounded up to whole pixels.
    static QSizeF faceSize(const QString& text, const QFont& font, QSizeF padding);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // How much of the enabled look is drawn: 1 enabled, 0 disabled, between
    // them while springing.
    double enabledBlend() const;
    QColor inkFor(bool enabled) const;
    // The look's fill of `shape` (the capsule in `box`) under text in `ink`,
    // and the look's text colour.
    static void fillLook(QPainter& painter, const QPainterPath& shape, const QRectF& box, Look look,
                         const TolmTheme& theme, const QBrush& fill, const QColor& ink);
    static QColor lookInk(Look look, const TolmTheme& theme, const QColor& custom);
    static constexpr int kSymbolGap = 6;
    double symbolSize() const;

    Look m_look;
    std::string m_symbol;
    QSize m_padding{12, 6};
    QBrush m_fill;
    std::optional<QBrush> m_disabledFill;
    QColor m_textColor = Qt::white;
    bool m_springs = false;
    bool m_springing = false;
    CriticalSpring m_spring;
    QElapsedTimer m_springSince;
    FrameClock* m_clock = nullptr;
};

}  // namespace tolm::ui
