#pragma once
// A symbol on a soft glow of its own colour: a radial fade from the centre,
// even out to `coreStop` of the glow's radius at `coreOpacity`, gone at the
// radius (the Health grade's heart, the clean-up's done mark). Main thread
// only.

#include <QColor>
#include <QWidget>

#include <string>

namespace tolm::ui {

struct GlowLook {
    int side = 96;             // the square widget's side
    double glowRadius = 48;    // where the glow has faded out
    double coreOpacity = 0.5;  // the glow's opacity in its even core
    double coreStop = 0.4;     // the core's edge, as a fraction of glowRadius
    double symbolSize = 26;
};

class GlowMark : public QWidget {
public:
    GlowMark(std::string symbol, const QColor& color, const GlowLook& look, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return m_color; }
    void setSymbol(std::string symbol);
    const std::string& symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_symbol;
    QColor m_color;
    GlowLook m_look;
};

}  // namespace tolm::ui
