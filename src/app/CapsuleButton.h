#pragma once
// A button drawn as its label on a filled capsule: the primary buttons of the
// welcome pages (palette gradient, white text) and of the access sheet (amber,
// dark text). Main thread only.

#include <QAbstractButton>
#include <QBrush>
#include <QColor>

namespace tolm::app {

class CapsuleButton : public QAbstractButton {
public:
    // `padding`: pixels left/right and top/bottom around the text.
    CapsuleButton(const QString& text, const QFont& font, QSize padding, QWidget* parent = nullptr);

    // An object-bounding gradient fills the capsule's own rectangle.
    void setFill(const QBrush& fill);
    void setTextColor(const QColor& color);
    const QBrush& fill() const { return m_fill; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize m_padding;
    QBrush m_fill;
    QColor m_textColor = Qt::white;
};

}  // namespace tolm::app
