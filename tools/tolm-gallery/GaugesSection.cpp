/*
 * Fills the gauges part of the gallery with four fixed ring gauges whose values run from below
 * zero to above one, a live gauge and figure driven by a repeating timer, two progress bars in
 * different screen tints, and five sparklines. Each widget is created here and handed to the page
 * through addRow, which wraps it in a caption. After this function returns, the only work still
 * running is the two-second timer.
 */
#include <QTimer>

#include "GalleryPage.h"
#include "Sections.h"
#include "ui/Fonts.h"
#include "ui/TolmTheme.h"
#include "ui/widgets/ModuleProgressBar.h"
#include "ui/widgets/NumericLabel.h"
#include "ui/widgets/RingGauge.h"
#include "ui/widgets/Sparkline.h"

namespace tolm::gallery {

using namespace tolm::ui;

void addGaugesSection(GalleryPage& page) {
    page.addHeading(QStringLiteral("Ring gauge, progress bar and sparkline"));
    // One colour is shared by the first and last gauge, so the two out-of-range gauges differ only
    // in value and text.
    const QColor health = tint(model::Screen::health);
    page.addRow(
        QStringLiteral("RingGauge: value −0.5 (a dot at the top), 0.42 with a detail line, 0.87, 1.3 "
                       "(full circle)"),
        {captioned(QStringLiteral("value −0.5"), new RingGauge(-0.5, "0%", "cpu", health)),
         captioned(QStringLiteral("value 0.42, detail"),
                   new RingGauge(0.42, "42%", "disk", tint(model::Screen::system), "210 GB of 500 GB")),
         captioned(QStringLiteral("value 0.87"), new RingGauge(0.87, "87%", "memory", tint(model::Screen::tune))),
         captioned(QStringLiteral("value 1.3"), new RingGauge(1.3, "100%", "battery", health))});

    // Live: a gauge and a figure that change every two seconds, as an animated
    // update would change them (the arc springs, the digits roll).
    auto* live = new RingGauge(0.3, "30%", "live", tint(model::Screen::privacy));
    auto* figure = new NumericLabel(QStringLiteral("1.24 GB"), monoFont(22, QFont::Medium), ThemeRole::accent);
    // The timer is parented to the gauge, so it goes away with it. The lambda below also uses the
    // gauge as its context object, so the connection ends when the gauge is destroyed.
    auto* timer = new QTimer(live);
    QObject::connect(timer, &QTimer::timeout, live, [live, figure, step = 0]() mutable {
        ++step;
        // (step * 37) % 100 walks 37, 74, 11, 48, and so on through every value from 0 to 99, so
        // the value stays between 0.15 and 0.843. Step 1 gives 0.15 + 0.7 × 37 / 100 = 0.409,
        // which truncates to 40%. Step 3 gives 0.227, shown as 22%.
        const double value = 0.15 + 0.7 * ((step * 37) % 100) / 100.0;
        live->setValue(value);
        live->setCenter(QStringLiteral("%1%").arg(static_cast<int>(value * 100)), true);
        // The digits after "1." grow by 7 per tick, so the figure reads 1.31 GB on the first tick
        // and 1.38 GB on the second.
        figure->setText(QStringLiteral("1.%1 GB").arg(24 + step * 7), true);
    });
    timer->start(2000);
    page.addRow(
        QStringLiteral("Live: the arc springs to a new value and the figures roll their digits"),
        {captioned(QStringLiteral("changes every 2 s"), live), captioned(QStringLiteral("NumericLabel"), figure)});

    page.addRow(QStringLiteral("ModuleProgressBar, 300 wide (the highlight stands in the middle under reduce "
                               "motion)"),
                {captioned(QStringLiteral("reclaim tint"), new ModuleProgressBar(tint(model::Screen::reclaim), 300)),
                 captioned(QStringLiteral("lens tint"), new ModuleProgressBar(tint(model::Screen::lens), 300))});

    auto sparkline = [](std::vector<double> values, QColor color) {
        auto* s = new Sparkline(std::move(values), color);
        // The fixed size comes from Sparkline::sizeForFrame rather than the raw 200 × 46 frame,
        // and it is the same for every sparkline in the row.
        s->setFixedSize(Sparkline::sizeForFrame({200, 46}));
        return s;
    };
    const QColor accent = tint(model::Screen::survey);
    page.addRow(QStringLiteral("Sparkline 200 × 46"),
                {captioned(QStringLiteral("no values / one value: nothing"), sparkline({42}, accent)),
                 captioned(QStringLiteral("two equal values"), sparkline({5, 5}, accent)),
                 captioned(QStringLiteral("0 and 0.5: not stretched"), sparkline({0, 0.5}, accent)),
                 captioned(QStringLiteral("100, 300, 200"), sparkline({100, 300, 200}, accent)),
                 captioned(QStringLiteral("twelve surveys"),
                           sparkline({310, 322, 318, 340, 352, 349, 361, 380, 377, 395, 402, 398},
                                     tint(model::Screen::clutter)))});
}

}  // namespace tolm::gallery
