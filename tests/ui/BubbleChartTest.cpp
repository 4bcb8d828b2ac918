/*
 * Tests the bubble layout helpers as pure functions first: the decoration thresholds, label
 * truncation, tooltip placement and hit testing. Then it tests the BubbleChart widget in a shown
 * window. The widget tests feed slices through setSlices and read back packed(), whose entries
 * follow the slice order with zero-byte slices dropped. Hover and clicks are driven with QTest,
 * and grabbed pixels are checked for the rings and the fading. The widget tests rely on repacking
 * happening only when the list of ids changes.
 */
#include "ui/widgets/BubbleChart.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include "ui/BubbleLayout.h"
#include "ui/WindowTheme.h"

using namespace tolm::ui;
namespace engine = tolm::engine;

// ---- pure geometry ----

TEST(BubbleLayout, LabelThresholdsWithoutIcon) {
    // Each case gives a radius, whether the name shows, its pixel size, the offset of its centre
    // below the circle centre, and whether the size line shows. For example, below r 20 nothing is
    // drawn. From 20 to just under 50 the name sits centred and grows from 9 to 15 px. From 50 on,
    // the name moves up 8 and the size line appears.
    struct Case {
        double r;
        bool label;
        double px;
        double labelDy;
        bool size;
    };
    for (const Case& c :
         {Case{19.9, false, 9, 0, false}, Case{20, true, 9, 0, false}, Case{30, true, 12, 0, false},
          Case{49.9, true, 15, 0, false}, Case{50, true, 15, -8, true}, Case{120, true, 15, -8, true}}) {
        SCOPED_TRACE(c.r);
        const BubbleDecor d = bubbleDecor({100, 100}, c.r, false);
        EXPECT_FALSE(d.showIcon);
        EXPECT_EQ(d.showLabel, c.label);
        if (c.label) {
            EXPECT_NEAR(d.labelPixelSize, c.px, 1e-9);
            EXPECT_NEAR(d.labelCenter.y(), 100 + c.labelDy, 1e-9);
        }
        EXPECT_EQ(d.showSize, c.size);
    }
    // At r 100 the size line is 13 px high and centred 52 below the circle centre.
    const BubbleDecor big = bubbleDecor({0, 0}, 100, false);
    EXPECT_NEAR(big.sizePixelSize, 13, 1e-9);
    EXPECT_NEAR(big.sizeCenter.y(), 52, 1e-9);
}

TEST(BubbleLayout, IconLayouts) {
    // At r 23.9 an icon is requested but dropped, so the bubble falls back to the plain text
    // layout.
    const BubbleDecor small = bubbleDecor({0, 0}, 23.9, true);
    EXPECT_FALSE(small.showIcon);  // falls back to the text layout
    EXPECT_TRUE(small.showLabel);

    // At r 30 the icon alone shows, 25.5 wide (0.85·r) and centred.
    const BubbleDecor r30 = bubbleDecor({0, 0}, 30, true);
    EXPECT_TRUE(r30.showIcon);
    EXPECT_NEAR(r30.iconRect.width(), 25.5, 1e-9);
    EXPECT_NEAR(r30.iconRect.center().y(), 0, 1e-9);
    EXPECT_FALSE(r30.showLabel);

    // At r 32 the icon shrinks to 0.62·r = 19.84 and lifts by 0.24·r = 7.68. That makes room for a
    // label of 0.26·r = 8.32 px, centred 0.42·r below.
    const BubbleDecor r32 = bubbleDecor({0, 0}, 32, true);
    EXPECT_NEAR(r32.iconRect.width(), 19.84, 1e-9);
    EXPECT_NEAR(r32.iconRect.center().y(), -7.68, 1e-9);
    EXPECT_TRUE(r32.showLabel);
    EXPECT_NEAR(r32.labelPixelSize, 8.32, 1e-9);
    EXPECT_NEAR(r32.labelCenter.y(), 0.42 * 32, 1e-9);

    // With an icon at r 50, the name sits at 0.3·r = 15 below the centre and the size line appears
    // as well.
    const BubbleDecor r50 = bubbleDecor({0, 0}, 50, true);
    EXPECT_NEAR(r50.labelCenter.y(), 15, 1e-9);
    EXPECT_TRUE(r50.showSize);
}

TEST(BubbleLayout, FitLabelShortensToWholeCharacters) {
    // A width of 10 per UTF-16 unit makes the arithmetic exact. "Library" needs 70. At 69,
    // "Libra…" (6 units, 60) is the longest that fits. At 59, "Libr…" (50) is. At 20, "L…" still
    // fits, and at 19 nothing does.
    const auto width = [](const QString& s) { return 10.0 * s.size(); };  // 10 per UTF-16 unit
    EXPECT_EQ(fitLabel("Library", 70, width), "Library");
    EXPECT_EQ(fitLabel("Library", 69, width), QString("Libra") + QChar(0x2026));
    EXPECT_EQ(fitLabel("Library", 60, width), QString("Libra") + QChar(0x2026));
    EXPECT_EQ(fitLabel("Library", 59, width), QString("Libr") + QChar(0x2026));
    EXPECT_EQ(fitLabel("Library", 20, width), QString("L") + QChar(0x2026));
    EXPECT_EQ(fitLabel("Library", 19, width), "");
    EXPECT_EQ(fitLabel("", 100, width), "");
    // "X" needs 10, which does not fit in 9. An ellipsis alone is never returned in its place, so
    // the result is empty.
    EXPECT_EQ(fitLabel("X", 9, width), "");  // one character is only tried whole
    // A surrogate pair (one character) is never split.
    const QString emoji = QString::fromUtf8(
        "\xF0\x9F\x93\x81"
        "abc");
    // The emoji is two UTF-16 units (20) plus the ellipsis (10), which is exactly 30. Cutting
    // after the first unit would leave half a surrogate pair.
    EXPECT_EQ(fitLabel(emoji, 30, width), QString::fromUtf8("\xF0\x9F\x93\x81") + QChar(0x2026));
}

TEST(BubbleLayout, TooltipStaysInsideTheChart) {
    // The tooltip normally starts 12 px right of and below the pointer. Near the bottom-right it
    // is pulled back inside, and in a chart too small for it, it is pinned at the origin.
    EXPECT_EQ(tooltipOrigin({10, 20}, {800, 600}), QPointF(22, 32));
    EXPECT_EQ(tooltipOrigin({700, 580}, {800, 600}), QPointF(580, 544));
    EXPECT_EQ(tooltipOrigin({100, 40}, {150, 50}), QPointF(0, 0));
}

TEST(BubbleLayout, CircleAtPrefersTheSmallerCircle) {
    const std::vector<PackedCircle> circles = {
        {"big", {100, 100}, 80}, {"small", {120, 100}, 20}, {"twin", {120, 100}, 20}};
    // Point (125,100) lies in both "big" and "small", and the smaller circle wins. "small" and
    // "twin" are identical, and the earlier index, 1, is returned.
    EXPECT_EQ(circleAt(circles, {125, 100}), 1u);
    EXPECT_EQ(circleAt(circles, {40, 100}), 0u);
    EXPECT_FALSE(circleAt(circles, {300, 300}).has_value());
    // Point (180,100) is exactly 80 from big's centre. A distance equal to the radius counts as a
    // hit, while 180.01 misses.
    EXPECT_EQ(circleAt(circles, {180, 100}), 0u);  // on the edge counts
    EXPECT_FALSE(circleAt(circles, {180.01, 100}).has_value());
}

namespace {

// A circle is convex, so the box is wholly inside it when all four corners are. Corners exactly on
// the circle count as inside.
bool insideCircle(const QRectF& box, QPointF centre, double radius) {
    for (const QPointF corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
        if (std::hypot(corner.x() - centre.x(), corner.y() - centre.y()) > radius) return false;
    }
    return true;
}

}  // namespace

// At every radius the chart draws words at, with and without an icon, the
// name and the size each keep their own line inside the circle, apart from
// each other and from the icon.
TEST(BubbleLayout, NameAndSizeNeverOverlap) {
    // A non-null icon, so that slices built with hasIcon true actually carry one and bubbleDecor's
    // icon layout can apply.
    QIcon icon;
    QPixmap pixels(16, 16);
    pixels.fill(Qt::white);
    icon.addPixmap(pixels);
    const PackedCircle probe{"/x", {0, 0}, 0};
    int withBothLines = 0;
    for (const bool hasIcon : {false, true}) {
        for (const QString& label : {QStringLiteral("Applications"), QStringLiteral("A"), QStringLiteral("Wg")}) {
            for (const std::int64_t bytes : {640'500'000LL, 999'900'000LL, 1'230'000'000LL, 12'000LL}) {
                // Sweeps every quarter radius from 20, where names first appear, to 160. Each
                // label and byte count is combined with both icon states.
                for (double r = 20; r <= 160; r += 0.25) {
                    SCOPED_TRACE(QStringLiteral("icon %1, \"%2\", %3 bytes, r %4")
                                     .arg(hasIcon)
                                     .arg(label)
                                     .arg(bytes)
                                     .arg(r)
                                     .toStdString());
                    PackedCircle circle = probe;
                    circle.radius = r;
                    BubbleSlice slice;
                    slice.id = "/x";
                    slice.label = label;
                    slice.bytes = bytes;
                    slice.color = Qt::red;
                    slice.icon = hasIcon ? icon : QIcon();
                    // wordsOf decides the texts and their boxes. bubbleDecor is called again only
                    // to learn where the icon lies, so both boxes can be tested against it.
                    const BubbleText words = BubbleChart::wordsOf(circle, slice);
                    const BubbleDecor decor = bubbleDecor(circle.center, r, hasIcon);
                    if (!words.label.isEmpty()) {
                        EXPECT_TRUE(insideCircle(words.labelBox, circle.center, r));
                        if (decor.showIcon) {
                            EXPECT_FALSE(words.labelBox.intersects(decor.iconRect));
                        }
                    }
                    // An empty text means that line is not drawn, so its containment and overlap
                    // checks are skipped.
                    if (words.size.isEmpty()) continue;
                    EXPECT_TRUE(insideCircle(words.sizeBox, circle.center, r));
                    if (decor.showIcon) {
                        EXPECT_FALSE(words.sizeBox.intersects(decor.iconRect));
                    }
                    if (words.label.isEmpty()) continue;
                    ++withBothLines;
                    // The name's box must end no lower than where the size box begins, so the two
                    // lines cannot overlap.
                    EXPECT_LE(words.labelBox.bottom(), words.sizeBox.top());
                }
            }
        }
    }
    // Makes sure the sweep reached at least one case with both lines, so the ordering check above
    // did not pass vacuously.
    EXPECT_GT(withBothLines, 0);
}

// ---- the widget ----

namespace {

// Four slices with the same colour. The zero-byte "Empty" slice gets no bubble, so three circles
// are packed. The "a|b" id is reused below to test how id lists are compared.
QList<BubbleSlice> sampleSlices() {
    return {
        {"/home/u/a|b", "Projects", 4'000'000'000, QColor(232, 91, 196), false, true, {}, false, {}, {}},
        {"/home/u/a", "Movies", 2'000'000'000, QColor(232, 91, 196), true, false, {}, false, {}, {}},
        {"/home/u/c", "Notes", 200'000'000, QColor(232, 91, 196), false, false, {}, true, {}, {}},
        {"/home/u/empty", "Empty", 0, QColor(232, 91, 196), false, false, {}, false, {}, {}},
    };
}

// Sum of the red, green and blue channels, from 0 to 765, used as a rough brightness.
int brightness(const QImage& image, QPoint at) {
    const QColor c = image.pixelColor(at);
    return c.red() + c.green() + c.blue();
}

}  // namespace

TEST(BubbleChart, HoverShowsTooltipAndRingAndClickReportsTheSlice) {
    QWidget window;
    applyTheme(&window, TolmTheme::dark());
    auto* chart = new BubbleChart(&window);
    chart->setGeometry(0, 0, 600, 400);
    chart->setSlices(sampleSlices());
    window.resize(600, 400);
    window.show();
    // Three circles from four slices: the zero-byte slice is left out of packing.
    ASSERT_EQ(chart->packed().size(), 3u);  // the empty slice gets no bubble
    QSignalSpy tapped(chart, &BubbleChart::sliceTapped);

    const PackedCircle movies = chart->packed()[1];
    EXPECT_EQ(movies.id, "/home/u/a");
    // Just inside the left edge, where only the 2-pixel hover ring reaches.
    const QPoint ringPoint(static_cast<int>(std::floor(movies.center.x() - movies.radius + 0.5)),
                           static_cast<int>(movies.center.y()));
    const int before = brightness(chart->grab().toImage(), ringPoint);
    EXPECT_TRUE(chart->tooltipRect().isEmpty());

    QTest::mouseMove(chart, movies.center.toPoint());
    ASSERT_TRUE(chart->hoveredId().has_value());
    EXPECT_EQ(*chart->hoveredId(), "/home/u/a");
    const QRectF tip = chart->tooltipRect();
    EXPECT_FALSE(tip.isEmpty());
    // The tooltip's top-left equals tooltipOrigin for the cursor point and the chart's 600×400
    // size.
    EXPECT_EQ(tip.topLeft(), tooltipOrigin(movies.center.toPoint(), QSizeF(600, 400)));
    const int after = brightness(chart->grab().toImage(), ringPoint);
    EXPECT_GT(after, before + 30);  // the white hover ring

    QTest::mouseClick(chart, Qt::LeftButton, {}, movies.center.toPoint());
    ASSERT_EQ(tapped.count(), 1);
    EXPECT_EQ(tapped.at(0).at(0).value<BubbleSlice>().id, "/home/u/a");

    // Empty space: no hover, no tap.
    QTest::mouseMove(chart, QPoint(2, 2));
    EXPECT_FALSE(chart->hoveredId().has_value());
    EXPECT_TRUE(chart->tooltipRect().isEmpty());
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(2, 2));
    // A click on empty space emits nothing, so the count stays at the earlier single tap.
    EXPECT_EQ(tapped.count(), 1);
}

TEST(BubbleChart, OnlyADifferentIdListRepacks) {
    QWidget window;
    auto* chart = new BubbleChart(&window);
    chart->setGeometry(0, 0, 600, 400);
    window.show();
    chart->setSlices(sampleSlices());
    const std::vector<PackedCircle> first = chart->packed();
    ASSERT_EQ(first.size(), 3u);

    // Same ids, new sizes: the old circles stay.
    QList<BubbleSlice> resized = sampleSlices();
    // Projects drops from 4 GB to 10 bytes. Its circle must keep its old radius, because only a
    // change of ids triggers repacking.
    resized[0].bytes = 10;
    chart->setSlices(resized);
    ASSERT_EQ(chart->packed().size(), 3u);
    EXPECT_EQ(chart->packed()[0].radius, first[0].radius);

    // Ids "a|b" + "c" and "a" + "b|c" join to the same text but are different
    // lists: the chart must re-pack.
    QList<BubbleSlice> joinedA = {{"a|b", "x", 100, Qt::red, false, false, QIcon(), false, {}, {}},
                                  {"c", "y", 900, Qt::red, false, false, QIcon(), false, {}, {}}};
    QList<BubbleSlice> joinedB = {{"a", "x", 100, Qt::red, false, false, QIcon(), false, {}, {}},
                                  {"b|c", "y", 900, Qt::red, false, false, QIcon(), false, {}, {}}};
    // Joined with "|", both lists would read "a|b|c". If the chart compared that joined text, the
    // second call would keep the old circles and packed()[1] would still be "c".
    chart->setSlices(joinedA);
    EXPECT_EQ(chart->packed()[1].id, "c");
    chart->setSlices(joinedB);
    EXPECT_EQ(chart->packed()[1].id, "b|c");

    // Nothing to draw: no circles, clicks ignored.
    chart->setSlices({{"z", "zero", 0, Qt::red, false, false, QIcon(), false, {}, {}}});
    EXPECT_TRUE(chart->packed().empty());
}

TEST(BubbleChart, SelectedRingWinsOverHoverAndNestedCirclesPickTheSmaller) {
    QWidget window;
    auto* chart = new BubbleChart(&window);
    chart->setGeometry(0, 0, 600, 400);
    window.show();
    chart->setSlices(sampleSlices());
    // Index 2 is Notes, the only sample slice with its eighth field set.
    const PackedCircle notes = chart->packed()[2];
    QTest::mouseMove(chart, notes.center.toPoint());
    EXPECT_EQ(chart->hoveredId(), QString("/home/u/c"));
    // The 3-pixel selected ring is brighter at its outer pixel than the hover ring.
    const QImage image = chart->grab().toImage();
    const QColor edge = image.pixelColor(static_cast<int>(std::floor(notes.center.x() - notes.radius + 0.5)),
                                         static_cast<int>(notes.center.y()));
    // Above 600 out of 765 means the outer edge pixel is near white even while the circle is
    // hovered.
    EXPECT_GT(edge.red() + edge.green() + edge.blue(), 600);
}

// A slice on its way out keeps its circle and its label; what is being done
// takes the place of its size ("Moving…" to the Trash, "Deleting…" for
// good), and its fill fades toward the page in either palette.
TEST(BubbleChart, ABusySliceSaysWhatIsDoneAndFades) {
    // Pairs each removal mode with the text that must replace the busy slice's size.
    const struct {
        engine::RemovalMode mode;
        const char* says;
    } modes[] = {{engine::RemovalMode::trash, "Moving…"}, {engine::RemovalMode::permanent, "Deleting…"}};
    for (const auto& [mode, says] : modes) {
        for (const bool dark : {true, false}) {
            SCOPED_TRACE(std::string(says) + (dark ? " dark" : " light"));
            QWidget window;
            applyTheme(&window, dark ? TolmTheme::dark() : TolmTheme::light());
            auto* chart = new BubbleChart(&window);
            chart->setGeometry(0, 0, 600, 400);
            window.resize(600, 400);
            window.show();
            chart->setSlices(sampleSlices());
            const std::vector<PackedCircle> before = chart->packed();
            ASSERT_EQ(before.size(), 3u);
            const PackedCircle projects = before[0];
            const BubbleSlice idle = sampleSlices()[0];
            const QImage idleImage = chart->grab().toImage();
            // Projects holds 4'000'000'000 bytes, shown as "4 GB" while idle.
            EXPECT_EQ(BubbleChart::wordsOf(projects, idle).size, "4 GB");

            QList<BubbleSlice> slices = sampleSlices();
            slices[0].busy = mode;
            chart->setSlices(slices);
            // Setting busy keeps the same ids, so the circles are not repacked and the radius is
            // unchanged.
            EXPECT_EQ(chart->packed()[0].radius, projects.radius);  // same ids: the same circles
            const BubbleText words = BubbleChart::wordsOf(projects, slices[0]);
            EXPECT_EQ(words.label, "Projects");
            EXPECT_EQ(words.size, QString::fromUtf8(says));
            // Halfway between the centre and the left edge, clear of the words.
            const QPoint body(static_cast<int>(projects.center.x() - projects.radius / 2),
                              static_cast<int>(projects.center.y()));
            const QColor page = themeOf(chart).ground;
            // City-block distance in RGB from the page colour. The busy fill must be nearer the
            // page than the idle fill at the same pixel.
            const auto distance = [&](const QColor& c) {
                return std::abs(c.red() - page.red()) + std::abs(c.green() - page.green()) +
                       std::abs(c.blue() - page.blue());
            };
            EXPECT_LT(distance(chart->grab().toImage().pixelColor(body)), distance(idleImage.pixelColor(body)));
        }
    }
}
