#pragma once
// A button that is only its text: no bezel, no fill, the text in a palette
// colour (or a fixed one) read at paint time. Hidden with setOpacity(0) it
// keeps its place in a layout and still takes clicks. Main thread only.

#include <QAbstractButton>

#include <optional>

#include "ui/ThemedLabel.h"

namespace tolm::app {

class PlainTextButton : public QAbstractButton {
public:
    PlainTextButton(const QString& text, const QFont& font, ui::ThemeRole role,
                    QWidget* parent = nullptr);

    void setRole(ui::ThemeRole role);
    void setFixedColor(std::optional<QColor> color);
    // 0 … 1; the button stays in place and clickable at 0.
    void setOpacity(double opacity);
    double opacity() const { return m_opacity; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ui::ThemeRole m_role;
    std::optional<QColor> m_fixed;
    double m_opacity = 1.0;
};

}  // namespace tolm::app
