#pragma once
// A clickable finding card: a tinted tile with the symbol and a chevron, the
// headline figure, a title that may wrap and a one-line detail. Hovering the
// card's frame lifts it (raised fill, tinted outline, wider shadow) over
// 0.15 s; a click anywhere on the frame calls the action once. The widget is
// the frame; the shadow spreads past it, drawn under its neighbours on the
// page that holds it (see Underlay).
// Texts are shown as given; a value changed as part of an animated update
// rolls its digits. Main thread only.

#include <QAbstractButton>
#include <QColor>
#include <QVariantAnimation>

#include <functional>

class QPainter;
#include <string>

#include "ui/RollingText.h"

namespace tolm::ui {

class FrameClock;
class Underlay;

class ModuleCard : public QAbstractButton {
    Q_OBJECT
public:
    inline static constexpr double kCornerRadius = 16;
    inline static constexpr double kMinimumHeight = 140;
    inline static constexpr int kHoverMs = 150;

    ModuleCard(std::string symbol, const QString& title, const QString& value, const QString& detail,
               const QColor& color, std::function<void()> action = {}, QWidget* parent = nullptr);

    void setValue(const QString& value, bool animated = false);
    void setTitle(const QString& title);
    void setDetail(const QString& detail);
    QString value() const { return m_value.text(); }
    bool isRolling() const;

    // How far the shadow spreads past the frame, which is the whole widget.
    static QMargins shadowReach();
    QRectF frameRect() const;

    bool isHovered() const { return m_hover; }
    // 0 at rest, 1 in the full hover look; moves over kHoverMs.
    double hoverProgress() const { return m_progress; }
    // The looks at the current progress (for tests and the gallery).
    QColor currentFill() const;
    QColor currentOutline() const;
    double currentShadowRadius() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHover(bool hover);
    double frameHeightFor(double frameWidth) const;
    void paintShadow(QPainter& p, const QRectF& frame) const;

    std::string m_symbol;
    QString m_title;
    RollingText m_value;
    QString m_detail;
    QColor m_color;
    bool m_hover = false;
    double m_progress = 0;
    QVariantAnimation m_hoverAnimation;
    FrameClock* m_clock;
    Underlay* m_shadow = nullptr;
};

}  // namespace tolm::ui
