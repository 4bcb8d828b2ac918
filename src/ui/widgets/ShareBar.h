#pragma once
// A share of a whole as a bar: a capsule in the hairline colour, filled from
// the leading edge as far as the share reaches (the volume's used space, the
// memory in use). The fill is the palette's accent, or the orb gradient of a
// tint when given one; colours are read at paint time. Main thread only.

#include <QColor>
#include <QWidget>

#include <optional>

namespace tolm::ui {

class ShareBar : public QWidget {
public:
    explicit ShareBar(QWidget* parent = nullptr);

    // The share filled, clamped to 0..1.
    void setShare(double share);
    double share() const { return m_share; }
    // The narrowest fill in pixels, so a small share still shows: a share
    // above 0 never fills less, and with `evenWhenEmpty` neither does 0 (to
    // show where the bar starts). 0 and false unless set.
    void setMinimumFill(double width, bool evenWhenEmpty);
    // Fill with the orb gradient of `tint` instead of the accent.
    void setTint(std::optional<QColor> tint);

    // The filled width right now (never more than the bar's width).
    double fillWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_share = 0;
    double m_minimumFill = 0;
    bool m_fillsWhenEmpty = false;
    std::optional<QColor> m_tint;
};

}  // namespace tolm::ui
