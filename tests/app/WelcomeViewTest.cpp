/*
 * Checks the first-run welcome sheet: the page texts and colours from welcomePages(), how Next,
 * Back and Skip move through the pages and call the finish callback, the primary button's
 * gradient, the layout on every page, and screenshots in both themes. Most tests use ShownWelcome,
 * which shows one view at its sheet size with reduce motion forced on and counts each call of the
 * view's finish callback.
 */
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "app/WelcomePages.h"
#include "app/WelcomeView.h"
#include "support/Screenshot.h"
#include "ui/ReduceMotion.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/ThemedLabel.h"

using tolm::app::WelcomeView;

namespace {

// finishes is declared before view, so it is initialised before the view whose callback captures
// this and increments it.
struct ShownWelcome {
    int finishes = 0;
    WelcomeView view{[this] { ++finishes; }};

    ShownWelcome() {
        // Set before the view is resized and shown, so the view starts out with motion reduced.
        tolm::ui::setReduceMotionOverride(true);
        view.resize(WelcomeView::kSheetSize);
        view.show();
    }
    // Clears the override again so it does not carry over into later tests.
    ~ShownWelcome() { tolm::ui::setReduceMotionOverride(std::nullopt); }

    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
};

}  // namespace

// Pins the four titles in order and parts of the bodies; the loop then bans the words "Mac" and
// "always reversible" from every body.
TEST(WelcomePages, TextsPromiseOnlyWhatTheSystemDoes) {
    const auto pages = tolm::app::welcomePages();
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_STREQ(pages[0].title, "Welcome to Tolm");
    EXPECT_STREQ(pages[1].title, "See your storage");
    EXPECT_STREQ(pages[2].title, "Reclaim space safely");
    EXPECT_STREQ(pages[3].title, "Private by design");
    EXPECT_TRUE(QString::fromUtf8(pages[0].body).endsWith("clean your computer."));
    EXPECT_TRUE(
        QString::fromUtf8(pages[2].body).endsWith("Removals go to the Trash by default, so you can put things back."));
    EXPECT_STREQ(pages[3].body,
                 "Tolm runs entirely on your computer. Nothing is ever uploaded, and permanent "
                 "deletions ask first.");
    for (const auto& page : pages) {
        EXPECT_FALSE(QString::fromUtf8(page.body).contains("Mac")) << page.title;
        EXPECT_FALSE(QString::fromUtf8(page.body).contains("always reversible")) << page.title;
    }
    // The colours are the tints of the survey, Lens, Reclaim and Privacy screens.
    EXPECT_EQ(QColor::fromRgb(pages[1].color), tolm::ui::tint(tolm::model::Screen::lens));
}

TEST(WelcomeView, FirstPageHasSkipAndNextButNoBack) {
    ShownWelcome w;
    EXPECT_EQ(w.view.page(), 0);
    EXPECT_TRUE(w.view.skipButton()->isVisible());
    // Skip is removed on the last page by opacity rather than visibility, so its opacity is
    // checked here as well.
    EXPECT_EQ(w.view.skipButton()->opacity(), 1.0);
    EXPECT_FALSE(w.view.backButton()->isVisible());
    EXPECT_EQ(w.view.primaryButton()->text(), "Next");
    EXPECT_EQ(w.view.titleLabel()->text(), "Welcome to Tolm");
}

TEST(WelcomeView, NextAndBackWalkThePages) {
    ShownWelcome w;
    w.click(w.view.primaryButton());
    EXPECT_EQ(w.view.page(), 1);
    EXPECT_TRUE(w.view.backButton()->isVisible());
    EXPECT_EQ(w.view.titleLabel()->text(), "See your storage");
    w.click(w.view.backButton());
    EXPECT_EQ(w.view.page(), 0);
    EXPECT_FALSE(w.view.backButton()->isVisible());
    EXPECT_EQ(w.finishes, 0);
}

TEST(WelcomeView, LastPageOffersGetStartedAndHidesSkip) {
    ShownWelcome w;
    // Three presses of Next from page 0 reach page 3, the last of the four.
    for (int i = 0; i < 3; ++i) w.click(w.view.primaryButton());
    EXPECT_EQ(w.view.page(), 3);
    EXPECT_EQ(w.view.primaryButton()->text(), "Get Started");
    EXPECT_EQ(w.view.skipButton()->opacity(), 0.0);
    EXPECT_TRUE(w.view.backButton()->isVisible());
    EXPECT_EQ(w.finishes, 0);
    // Each press reports again; the view neither hides nor moves on.
    w.click(w.view.primaryButton());
    w.click(w.view.primaryButton());
    // Two presses on the last page give two finishes, one for each press.
    EXPECT_EQ(w.finishes, 2);
    EXPECT_EQ(w.view.page(), 3);
}

TEST(WelcomeView, SkipFinishesAtOnce) {
    ShownWelcome w;
    w.click(w.view.skipButton());
    EXPECT_EQ(w.finishes, 1);
    // Skip reports finishing without turning the page.
    EXPECT_EQ(w.view.page(), 0);
}

TEST(WelcomeView, PrimaryButtonTakesThePageColour) {
    ShownWelcome w;
    // Walks all four pages, checking the view's colour and the button's gradient before each call
    // to next().
    for (int page = 0; page < 4; ++page) {
        const QColor color = QColor::fromRgb(tolm::app::welcomePages()[static_cast<size_t>(page)].color);
        EXPECT_EQ(w.view.pageColor(), color);
        const QGradient* fill = w.view.primaryButton()->fill().gradient();
        ASSERT_NE(fill, nullptr);
        // The dark palette lifts the first stop toward white.
        EXPECT_EQ(fill->stops().front().second, tolm::ui::blended(color, Qt::white, 0.18));
        // next() is called only on pages 0 to 2, so the loop ends on the last page.
        if (page < 3) w.view.next();
    }
}

// On every page the text keeps clear of the page dots below it, and the
// hero's outer ring and the buttons stay inside the sheet.
TEST(WelcomeView, EveryPageLeavesTheTextRoomAboveTheDots) {
    ShownWelcome w;
    for (int page = 0; page < w.view.pageCount(); ++page) {
        if (page > 0) w.view.next();
        // Lets pending events run so the geometry read below reflects the page just shown.
        QApplication::processEvents();
        const QRect body = w.view.bodyLabel()->geometry();
        const QRect dots = w.view.dotsGeometry();
        // The gap between the body's bottom and the dots' top must be at least kTextToDots on
        // every page.
        EXPECT_GE(dots.top() - body.bottom(), WelcomeView::kTextToDots) << "page " << page + 1;
        EXPECT_GE(w.view.heroCenter().y() - 119, 0) << "page " << page + 1;
        EXPECT_LE(w.view.primaryButton()->geometry().bottom(), w.view.height()) << "page " << page + 1;
        // A body taller than or equal to heightForWidth means the wrapped text is never clipped.
        EXPECT_GE(body.height(), w.view.bodyLabel()->heightForWidth(body.width())) << "page " << page + 1;
    }
}

// Saves one image per page for each theme, with the view as a child of a themed window; page 0
// gives "welcome-page-1" in dark and page 2 gives "welcome-page-3-light" in light.
TEST(WelcomeView, ScreenshotsOfTheFourPages) {
    tolm::ui::setReduceMotionOverride(true);
    for (const bool dark : {true, false}) {
        QWidget window;
        tolm::ui::applyTheme(&window, dark ? tolm::ui::TolmTheme::dark() : tolm::ui::TolmTheme::light());
        // The window owns the view, so the view goes with the window at the end of each theme's
        // pass.
        auto* view = new WelcomeView([] {}, &window);
        view->setGeometry(QRect(QPoint(0, 0), WelcomeView::kSheetSize));
        window.resize(WelcomeView::kSheetSize);
        window.show();
        for (int page = 0; page < 4; ++page) {
            const QString name = QStringLiteral("welcome-page-%1%2").arg(page + 1).arg(dark ? "" : "-light");
            EXPECT_FALSE(tolm::test::saveScreenshot(view, name).isEmpty());
            view->next();
        }
    }
    // Clears the override, since this test sets it without the fixture.
    tolm::ui::setReduceMotionOverride(std::nullopt);
}
