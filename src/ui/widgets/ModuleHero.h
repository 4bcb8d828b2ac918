#pragma once
// The module frame's idle face: the screen's still orb, a headline, a line of
// explanation (wrapped, at most 420 pixels wide) and a capsule scan button,
// centred in the frame. Texts are shown as given. Main thread only.

#include <QAbstractButton>
#include <QWidget>

#include "model/Screen.h"

namespace tolm::ui {

class ModuleOrb;
class ThemedLabel;

// The capsule in the screen's tint with a white label and a tinted shadow;
// the widget reserves the shadow's reach around the capsule.
class HeroScanButton : public QAbstractButton {
public:
    HeroScanButton(model::Screen screen, const QString& label, QWidget* parent = nullptr);

    static constexpr int kSideOverhang = 21;
    static constexpr int kTopOverhang = 15;
    static constexpr int kBottomOverhang = 27;

    QSize sizeHint() const override;
    // The capsule's own size, without the shadow's margins.
    QSize capsuleSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    model::Screen m_screen;
};

class ModuleHero : public QWidget {
public:
    ModuleHero(model::Screen screen, const QString& title, const QString& subtitle, const QString& scanLabel,
               QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    void setScanLabel(const QString& label);

    ModuleOrb* orb() const { return m_orb; }
    HeroScanButton* scanButton() const { return m_button; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int columnHeight(int width) const;
    void layOut();

    ModuleOrb* m_orb;
    ThemedLabel* m_title;
    ThemedLabel* m_subtitle;
    HeroScanButton* m_button;
};

}  // namespace tolm::ui
