// Every control's keyboard focus ring stands out 3:1 from what it is drawn
// on, as the screen shows it, on each of the palette's grounds, in both
// palettes: a ring a user can't see leaves the keyboard lost.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/FocusRing.h"
#include "ui/Contrast.h"
#include "ui/Fonts.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/FeaturePill.h"
#include "ui/widgets/FilterChip.h"
#include "ui/widgets/ModuleCard.h"
#include "ui/widgets/ModuleHero.h"
#include "ui/widgets/ScanButton.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/ToggleSwitch.h"

namespace tolm::ui {
namespace {

using model::Screen;

// A window that paints one ground under its controls.
class Ground : public QWidget {
public:
    // Holds only the fill colour; the controls are child widgets drawn on top of it.
    explicit Ground(QColor color) : m_color(std::move(color)) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// A named factory: make builds the control for a given theme as a child of the window it will be
// measured on.
struct Control {
    const char* name;
    std::function<QWidget*(const TolmTheme&, QWidget* parent)> make;
};

// The list is built once, on first use. Each factory makes a new widget on every call, so one list
// serves every ground and both palettes.
const std::vector<Control>& controls() {
    static const std::vector<Control> all = {
        {"capsule-brand",
         [](const TolmTheme&, QWidget* p) { return new CapsuleButton("Review", CapsuleButton::Look::brand, p); }},
        {"capsule-alert",
         [](const TolmTheme&, QWidget* p) { return new CapsuleButton("Delete", CapsuleButton::Look::alert, p); }},
        {"capsule-quiet",
         [](const TolmTheme&, QWidget* p) { return new CapsuleButton("Cancel", CapsuleButton::Look::quiet, p); }},
        {"capsule-tinted",
         [](const TolmTheme& t, QWidget* p) {
             // As Health's first button: a module's tint, white text.
             auto* button = new CapsuleButton("Reclaim 2.5 GB", uiFont(12), QSize(12, 8), p);
             // The fill comes from the theme passed in, so the tinted button matches whichever
             // palette is under test.
             button->setFill(t.orbGradient(tint(Screen::health)));
             button->setTextColor(Qt::white);
             return button;
         }},
        {"hero-find-duplicates",
         [](const TolmTheme&, QWidget* p) { return new HeroScanButton(Screen::duplicates, "Find duplicates", p); }},
        {"scan-button",
         [](const TolmTheme&, QWidget* p) { return new ScanButton(ScanButton::Phase::idle, 0, 0, {}, p); }},
        {"symbol-button",
         [](const TolmTheme&, QWidget* p) {
             // This control and the module card are given a fixed size, and they keep it, because
             // the loop below only sizes widgets that have not been resized.
             auto* button = new SymbolButton("info.circle", 14, p);
             button->setFixedSize(24, 24);
             return button;
         }},
        {"filter-chip", [](const TolmTheme&, QWidget* p) { return new FilterChip("film", "Video", 1'000'000, p); }},
        {"filter-chip-selected",
         [](const TolmTheme&, QWidget* p) {
             // Clutter's "All" as it opens: its ring lies on the amber fill.
             auto* chip = new FilterChip("", "All", 9'000'000, p);
             // The chip is selected before the ring is measured, so its ring is checked against
             // the amber fill.
             chip->setSelected(true);
             return chip;
         }},
        {"segmented",
         [](const TolmTheme&, QWidget* p) {
             // The three segments are the control's labels; the ring is measured on the control as
             // built, with nothing else selected.
             return new SegmentedControl({"System", "Light", "Dark"}, p);
         }},
        {"toggle", [](const TolmTheme&, QWidget* p) { return new ToggleSwitch("Developer mode", p); }},
        {"feature-pill",
         [](const TolmTheme&, QWidget* p) {
             return new FeaturePill("doc.on.doc", "Find duplicates", Screen::duplicates, p);
         }},
        {"module-card",
         [](const TolmTheme&, QWidget* p) {
             auto* card =
                 new ModuleCard("doc.on.doc", "Duplicates", "1.2 GB", "3 sets", tint(Screen::duplicates), {}, p);
             card->resize(260, 160);
             return card;
         }},
    };
    return all;
}

// Each palette is checked on four grounds. Every control is built, shown and measured on each
// ground, and the picture of each ring on the plain ground is kept for a summary strip.
TEST(FocusRing, EveryRingStandsOutThreeToOneFromWhatItIsDrawnOn) {
    for (const bool dark : {true, false}) {
        const TolmTheme theme = dark ? TolmTheme::dark() : TolmTheme::light();
        const struct {
            const char* name;
            QColor color;
        } grounds[] = {{"ground", theme.ground},
                       {"groundHi", theme.groundHi},
                       {"surface", theme.surface},
                       {"surfaceHi", theme.surfaceHi}};
        std::vector<QImage> shown;
        for (const auto& ground : grounds) {
            // The window is themed, shown and made active before any control is measured.
            // qWaitForWindowActive fails the test if the window never becomes active.
            Ground window(ground.color);
            applyTheme(&window, theme);
            window.resize(420, 360);
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            for (const Control& control : controls()) {
                SCOPED_TRACE(std::string(control.name) + " on " + ground.name + (dark ? " (dark)" : " (light)"));
                // The unique_ptr deletes each control before the next one is made, so only one
                // control is on the window at a time.
                std::unique_ptr<QWidget> widget(control.make(theme, &window));
                // WA_Resized is set by an explicit resize. Controls sized in their factory keep
                // that size, and the rest take their size hint.
                if (!widget->testAttribute(Qt::WA_Resized)) widget->resize(widget->sizeHint());
                // The 40 offset, together with a window grown to 80 beyond the control, leaves a
                // margin on every side for a ring drawn outside the control.
                widget->move(40, 40);
                widget->show();
                window.resize(std::max(window.width(), widget->width() + 80),
                              std::max(window.height(), widget->height() + 80));
                // The reading must find some ring pixels, since a contrast figure over no pixels
                // would prove nothing.
                const test::RingReading ring = test::focusRingOf(window, *widget);
                EXPECT_GT(ring.pixels, 0) << "no ring";
                EXPECT_GE(ring.contrast, kOutlineContrast);
                // Only the plain ground's pictures go into the strip, one per control.
                if (ground.name == std::string("ground")) shown.push_back(ring.shown);
            }
        }
        // What the rings look like on the page, one under another.
        int width = 0;
        int height = 0;
        for (const QImage& image : shown) {
            width = std::max(width, image.width());
            height += image.height() + 8;
        }
        QImage strip(width, height, QImage::Format_RGB32);
        strip.fill(theme.ground);
        QPainter painter(&strip);
        int y = 0;
        for (const QImage& image : shown) {
            painter.drawImage(0, y, image);
            y += image.height() + 8;
        }
        painter.end();
        // The strips are written beside the test binary, one picture per palette, for a person to
        // look over.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(strip.save(folder + (dark ? "/focus-rings-dark.png" : "/focus-rings-light.png")));
    }
}

}  // namespace
}  // namespace tolm::ui
