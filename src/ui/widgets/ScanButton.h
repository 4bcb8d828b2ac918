#pragma once
// The large round survey control: a soft accent glow, a track, a gradient
// ring (a turning arc while a survey runs) and a disc whose face follows the
// survey phase: "Scan" before, the bytes counted so far during, the
// recoverable amount after. Only the 196 px disc is live: hovering it raises
// the glow and pressing it calls the action; the glow and the rings around it
// are not part of the control, and while a survey runs it ignores presses.
// The widget is the 250 px control; the glow's blur spreads past it, drawn
// under its neighbours on the page that holds it (see Underlay).
// Main thread only.

#include <QHash>
#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <functional>

#include "model/ScanPhase.h"
#include "ui/RollingText.h"

namespace tolm::ui {

class FrameClock;
class Underlay;
struct TolmTheme;

class ScanButton : public QWidget {
    Q_OBJECT
public:
    using Phase = model::ScanPhase;

    inline static constexpr double kControlSize = 250;
    inline static constexpr double kRingDiameter = 224;
    inline static constexpr double kRingWidth = 12;
    inline static constexpr double kDiscDiameter = 196;
    inline static constexpr double kGlowBlur = 70;
    // One full turn of the arc, in seconds.
    inline static constexpr double kTurnSeconds = 1.4;
    inline static constexpr double kIdleGlow = 0.3;
    inline static constexpr double kHoverGlow = 0.42;
    inline static constexpr double kScanningGlow = 0.55;
    inline static constexpr int kWarmUpDelayMs = 150;

    ScanButton(Phase phase, std::int64_t bytes, std::int64_t recoverable, std::function<void()> action = {},
               QWidget* parent = nullptr);

    void setPhase(Phase phase);
    // A change made as part of an animated update rolls the shown amount's digits.
    void setBytes(std::int64_t bytes, bool animated = false);
    void setRecoverable(std::int64_t recoverable, bool animated = false);
    bool isRolling() const;
    Phase phase() const { return m_phase; }

    // How far the glow spreads past the control on every side.
    static int glowMargin();
    QPointF controlCenter() const;
    // Whether a point (widget coordinates) lies on the disc, the live area.
    bool isOnDisc(const QPointF& pos) const;

    bool isHovered() const { return m_hover; }
    double glowOpacity() const;
    // The arc's rotation in degrees at `seconds` since 1 January 2001 UTC:
    // one turn every kTurnSeconds, in step with the clock; 0 when motion is reduced.
    static double arcAngle(double seconds, bool reduceMotion);
    // The face's text lines, top to bottom (the idle symbol excluded).
    QStringList faceLines() const;

    QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setHover(bool hover);
    void trigger();
    void paintFace(QPainter& p, const TolmTheme& t) const;
    // The track and the disc: they change only with the palette, so a
    // turning frame draws them from one image.
    const QPixmap& backdrop(const TolmTheme& t);
    // The glow, centred in an image that reaches glowMargin() past the
    // control; it changes only with the phase, the hover and the palette.
    const QPixmap& glow(const TolmTheme& t, double opacity);
    // Prepares, after the button is shown, what the first survey frames need.
    void warmUp();
    // What moves while a survey runs: the arc and the face inside it.
    QRect ringRect() const;
    QString shownAmount() const;
    void showAmount(bool animated);

    Phase m_phase;
    std::int64_t m_bytes;
    std::int64_t m_recoverable;
    bool m_hover = false;
    bool m_pressed = false;
    FrameClock* m_clock;
    Underlay* m_glow = nullptr;
    RollingText m_amount;
    bool m_amountRolling = false;
    QHash<QString, QPixmap> m_backdrops;
    QHash<QString, QPixmap> m_glows;
};

}  // namespace tolm::ui
