#pragma once
// A one-line label whose text changes with an opacity transition: the old
// text fades out while the new one fades in, over kFadeSeconds with
// ease-in-out. Only when asked, shown and while motion is allowed; otherwise
// the text changes at once. Each text keeps the colour it was set with.
// Main thread only.

#include <QColor>
#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <optional>

#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {

class FrameClock;

class FadingLabel : public QWidget {
public:
    static constexpr double kFadeSeconds = 0.35;

    explicit FadingLabel(const QString& text = {}, const QFont& font = {}, ThemeRole role = ThemeRole::ink,
                         QWidget* parent = nullptr);

    // The text in `color` (none: the role's colour); fades from the old one
    // when `animated`.
    void setText(const QString& text, std::optional<QColor> color = std::nullopt, bool animated = false);
    QString text() const { return m_text; }
    std::optional<QColor> fixedColor() const { return m_color; }
    // The colour the current text is painted in.
    QColor textColor() const;
    bool isFading() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // 0 when the fade starts, 1 once it has ended (and when not fading).
    double progress() const;

    QString m_text;
    std::optional<QColor> m_color;
    QString m_oldText;
    std::optional<QColor> m_oldColor;
    ThemeRole m_role;
    QElapsedTimer m_since;
    bool m_fading = false;
    FrameClock* m_clock;
};

}  // namespace tolm::ui
