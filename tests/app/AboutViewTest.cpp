/*
 * Checks the About view's version string format, its info rows and its screenshots. A device with
 * a chip gives three rows: Version, System and Chip. An empty chip drops the Chip row. The
 * screenshot test renders the view under the dark and the light theme and requires that its width
 * stays AboutView::kWidth.
 */
#include <gtest/gtest.h>

#include "BuildInfo.h"
#include "app/AboutView.h"
#include "support/Screenshot.h"
#include "ui/WindowTheme.h"

using tolm::app::AboutView;

namespace {

// Builds a DeviceInfo with a fixed OS string and the given chip; its other fields stay default.
tolm::services::DeviceInfo device(std::string chip) {
    tolm::services::DeviceInfo info;
    info.osVersion = "Debian GNU/Linux 12 (bookworm)";
    info.chip = std::move(chip);
    return info;
}

}  // namespace

TEST(AboutView, VersionTextIsVersionBlankAndBuildInParentheses) {
    EXPECT_EQ(tolm::app::versionText("2.1", "57"), "2.1 (57)");
    // Placeholder dashes go through the same "version (build)" pattern, with no special case.
    EXPECT_EQ(tolm::app::versionText("—", "—"), "— (—)");
}

TEST(AboutView, ShowsTheBuildsVersionTheSystemAndTheChip) {
    AboutView view(device("AMD Ryzen 7 5800X 8-Core Processor"));
    const auto rows = view.infoRows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].first, "Version");
    // The expected value is the two build macros joined by string-literal concatenation, e.g.
    // "2.1" and "57" give "2.1 (57)".
    EXPECT_EQ(rows[0].second, QStringLiteral(TOLM_VERSION " (" TOLM_BUILD_NUMBER ")"));
    EXPECT_EQ(rows[1], std::make_pair(QStringLiteral("System"), QStringLiteral("Debian GNU/Linux 12 (bookworm)")));
    EXPECT_EQ(rows[2], std::make_pair(QStringLiteral("Chip"), QStringLiteral("AMD Ryzen 7 5800X 8-Core Processor")));
}

TEST(AboutView, NoChipNoChipRow) {
    AboutView view(device(""));
    ASSERT_EQ(view.infoRows().size(), 2);
    EXPECT_EQ(view.infoRows()[1].first, "System");
}

TEST(AboutView, Screenshot) {
    for (const bool dark : {true, false}) {
        QWidget window;
        tolm::ui::applyTheme(&window, dark ? tolm::ui::TolmTheme::dark() : tolm::ui::TolmTheme::light());
        // Parented to the loop's window, so each iteration's view goes with its window; it shows
        // the host's real device info.
        auto* view = new AboutView(tolm::services::DeviceInfo::current(), &window);
        view->adjustSize();
        window.resize(view->size());
        window.show();
        EXPECT_EQ(view->width(), AboutView::kWidth);
        EXPECT_FALSE(tolm::test::saveScreenshot(view, dark ? "about" : "about-light").isEmpty());
    }
}
