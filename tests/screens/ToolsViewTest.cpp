/*
 * Checks the tools screen against its table kTools. It holds ten entries, each placed and worded
 * as its screen's row says. The cards are laid out two per row in table order, with equal heights,
 * at a wide and a narrow width. A glow at the top edge is stronger in the dark palette than in the
 * light one. Screenshots of the wide layout are saved in both palettes.
 */
#include "screens/system/ToolsView.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "screens/system/ToolsTable.h"
#include "support/Settle.h"
#include "ui/WindowTheme.h"

namespace tolm::screens {
namespace {

// The cards are the widgets that hold a title label of a screen.
std::vector<QWidget*> cards(const QWidget& view) {
    // Each card is found through its title label, so found follows the order the labels are
    // returned in. The layout checks take that order as table order.
    std::vector<QWidget*> found;
    for (QLabel* label : view.findChildren<QLabel*>()) {
        for (const Tool& tool : kTools) {
            const std::string_view title = model::title(tool.screen);
            if (label->text() == QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()))) {
                found.push_back(label->parentWidget());
            }
        }
    }
    return found;
}

}  // namespace

TEST(ToolsView, OneCardPerToolTwoPerRowInTableOrderWithEqualHeights) {
    // Exactly ten tools, each at place i + 1 and with the same sentence as its screen's row.
    ASSERT_EQ(kTools.size(), 10u);
    for (size_t i = 0; i < kTools.size(); ++i) {
        EXPECT_EQ(model::screenRow(kTools[i].screen).toolsCard.place, static_cast<int>(i + 1));
        EXPECT_EQ(kTools[i].detail, model::screenRow(kTools[i].screen).toolsCard.sentence);
    }
    EXPECT_EQ(kTools.front().screen, model::Screen::survey);
    EXPECT_EQ(kTools.back().screen, model::Screen::system);
    // Tools and settings are never cards themselves.
    for (const Tool& tool : kTools) {
        EXPECT_NE(tool.screen, model::Screen::tools);
        EXPECT_NE(tool.screen, model::Screen::settings);
    }
    EXPECT_EQ(kTools[2].detail, "Explore where space went as bubbles or a drill-down list.");

    // At both widths the cards still pair up two per row.
    for (const int width : {1000, 560}) {
        ToolsView view;
        ui::applyTheme(&view, ui::TolmTheme::dark());
        view.resize(width, 1400);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        std::vector<QWidget*> found = cards(view);
        ASSERT_EQ(found.size(), kTools.size());
        std::vector<QRect> boxes;
        for (QWidget* card : found) boxes.push_back(QRect(card->mapTo(&view, QPoint(0, 0)), card->size()));
        // Reading order follows the table: row by row, left then right.
        for (size_t i = 0; i < boxes.size(); i += 2) {
            EXPECT_EQ(boxes[i].top(), boxes[i + 1].top()) << i;
            EXPECT_LT(boxes[i].left(), boxes[i + 1].left()) << i;
            EXPECT_EQ(boxes[i].height(), boxes[i + 1].height()) << "row " << i / 2 << " at " << width;
            // Each row must sit below the previous one. Stepping by two assumes an even count,
            // which ten gives.
            if (i + 2 < boxes.size()) {
                EXPECT_LT(boxes[i].top(), boxes[i + 2].top());
            }
        }
        if (width == 1000) {
            const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
            QDir().mkpath(folder);
            for (const bool dark : {true, false}) {
                ui::applyTheme(&view, dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
                // The shorter height is only for the screenshot.
                view.resize(1000, 760);
                tolm::test::settle();
                view.grab().save(folder + (dark ? "/tools-dark.png" : "/tools-light.png"));
            }
        }
    }
}

// The glow at the top edge is fainter in the light palette: compare the top
// centre with a corner of the same row, where the glow has faded.
TEST(ToolsView, GlowFollowsThePalette) {
    auto glowLift = [](bool dark) {
        ToolsView view;
        ui::applyTheme(&view, dark ? ui::TolmTheme::dark() : ui::TolmTheme::light());
        view.resize(1200, 700);
        const QImage image = view.grab().toImage();
        // Pixels two rows down: x = 600 is the centre of the 1200-wide view, and x = 2 is a
        // corner.
        const QColor centre = image.pixelColor(600, 2);
        const QColor edge = image.pixelColor(2, 2);
        // The summed red and blue differences measure how far the glow lifts the centre above the
        // corner.
        return std::abs(centre.blue() - edge.blue()) + std::abs(centre.red() - edge.red());
    };
    EXPECT_NEAR(ToolsView::glowOpacity(true), 0.15, 1e-9);
    EXPECT_NEAR(ToolsView::glowOpacity(false), 0.10, 1e-9);
    const int dark = glowLift(true);
    const int light = glowLift(false);
    EXPECT_GT(dark, 0);
    EXPECT_GT(light, 0);
    EXPECT_GT(dark, light);
}

}  // namespace tolm::screens
