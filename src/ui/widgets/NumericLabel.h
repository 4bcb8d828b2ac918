#pragma once
// A one-line figure in a fixed font and palette colour whose changes can roll
// their digits (see RollingText). Rolls only when asked and while motion is
// allowed and the label is shown; otherwise the text changes at once.
// Main thread only.

#include <QWidget>

#include <optional>

#include "ui/RollingText.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {

class FrameClock;

class NumericLabel : public QWidget {
public:
    explicit NumericLabel(const QString& text = {}, const QFont& font = {}, ThemeRole role = ThemeRole::ink,
                          QWidget* parent = nullptr);

    void setText(const QString& text, bool animated = false);
    QString text() const { return m_rolling.text(); }
    void setRole(ThemeRole role);
    void setFixedColor(std::optional<QColor> color);
    void setAlignment(Qt::Alignment alignment);
    bool isRolling() const;
    // Room above and below the line, in pixels, for the glyphs that roll out
    // and in; part of the widget and its size hint, the line in the middle.
    // 0 at first: the roll is cut off at the line's edges.
    void setRollRoom(int pixels);
    int rollRoom() const { return m_rollRoom; }
    // The room a roll needs to be drawn whole in this font.
    int fullRollRoom() const;
    // The line's own height, without the roll room.
    int lineHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RollingText m_rolling;
    ThemeRole m_role;
    std::optional<QColor> m_fixed;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    int m_rollRoom = 0;
    FrameClock* m_clock;
};

}  // namespace tolm::ui
