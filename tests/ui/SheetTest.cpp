/*
 * Tests the Sheet base class, the destructive confirmation built on it, and TolmStyle's scroll
 * bars and menu bar. ShownWindow gives each test a themed, exposed 800x600 parent.
 * confirmDestructive takes a Confirmation (moveThree builds a three-path one) and a callback, and
 * returns a ConfirmationSheet. The tests then probe that sheet's parent, modality, centring, text,
 * buttons and key handling. The static helpers listed and summary are checked without any window.
 */
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ui/TolmStyle.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/ConfirmDestructive.h"
#include "ui/widgets/Sheet.h"

namespace tolm::ui {
namespace {

// A themed window on screen, the way the sheets find theirs.
struct ShownWindow {
    explicit ShownWindow(const TolmTheme& theme = TolmTheme::light()) {
        applyTheme(&window, theme);
        window.resize(800, 600);
        window.show();
        // Waiting for exposure means the window's geometry is real before a sheet centres itself
        // on it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
};

Confirmation moveThree() {
    Confirmation question;
    question.title = QStringLiteral("Move 3 folders (1.5 GB) to the Trash?");
    // The second path looks like markup. The test checks it appears literally in the sheet's text,
    // so it must not be read as rich text.
    question.paths = {QStringLiteral("/h/a"), QStringLiteral("/h/<b>x"), QStringLiteral("/h/c")};
    // 1'500'000'000 bytes shows as "1.5 GB" in the summary line.
    question.bytes = 1'500'000'000;
    question.itemNoun = QStringLiteral("folder");
    question.itemsNoun = QStringLiteral("folders");
    question.action = QStringLiteral("Move to Trash");
    return question;
}

TEST(ConfirmDestructive, OpensWindowModalOverItsWindowInItsPalette) {
    ShownWindow shown;
    auto* inside = new QWidget(&shown.window);
    int confirmed = 0;
    // The sheet is opened from a child widget, yet it must attach to that widget's top-level
    // window.
    ConfirmationSheet* sheet = confirmDestructive(inside, moveThree(), [&] { ++confirmed; });
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_EQ(sheet->parentWidget(), &shown.window);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(sheet->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(sheet->palette().color(QPalette::Window), TolmTheme::light().ground);
    EXPECT_EQ(sheet->frameGeometry().center(), shown.window.frameGeometry().center());
    // The window manager may place the window after the sheet opened: the
    // sheet follows it and stays centred on it.
    shown.window.move(shown.window.pos() + QPoint(90, 60));
    QTRY_COMPARE(sheet->frameGeometry().center(), shown.window.frameGeometry().center());
    // Count, size and every path, as plain text.
    EXPECT_TRUE(sheet->text().contains(QStringLiteral("3 folders \u00B7 1.5 GB")));
    EXPECT_TRUE(sheet->text().contains(QStringLiteral("/h/<b>x")));
    EXPECT_EQ(sheet->confirmButton()->look(), CapsuleButton::Look::alert);
    // Cancel is the default button, so Return cancels rather than confirms, as the next test
    // shows.
    EXPECT_EQ(sheet->defaultButton(), sheet->cancelButton());
    EXPECT_EQ(confirmed, 0);
    sheet->close();
}

TEST(ConfirmDestructive, EscapeCtrlWAndReturnCancelOnlyTheButtonConfirms) {
    ShownWindow shown;
    int confirmed = 0;
    // Each of the three keys must close the sheet without calling the confirm callback.
    for (const QKeyCombination key : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W),
                                      QKeyCombination(Qt::Key_Return)}) {
        // A QPointer is used because the sheet deletes itself after closing. It turns null and
        // does not dangle, and QTRY_VERIFY polls until the deferred delete has run.
        QPointer<ConfirmationSheet> sheet = confirmDestructive(&shown.window, moveThree(), [&] { ++confirmed; });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        // Typed where the focus is, as a person would (the sheet itself when none).
        QWidget* target = sheet->focusWidget() ? sheet->focusWidget() : sheet.data();
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
        EXPECT_FALSE(sheet->isVisible()) << key.toCombined();
        QTRY_VERIFY(sheet.isNull());  // deletes itself once closed
        EXPECT_EQ(confirmed, 0) << key.toCombined();
    }
    QPointer<ConfirmationSheet> sheet = confirmDestructive(&shown.window, moveThree(), [&] { ++confirmed; });
    // Only a click on the confirm button calls the callback, once, and also closes the sheet.
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(confirmed, 1);
    EXPECT_FALSE(sheet->isVisible());
}

TEST(ConfirmDestructive, ScreenshotsInBothPalettes) {
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const bool dark : {true, false}) {
        ShownWindow shown(dark ? TolmTheme::dark() : TolmTheme::light());
        Confirmation question = moveThree();
        // Adding 14 paths gives 17 in total. That is more than the 12 that listed() shows, so the
        // image includes the "and N more" line.
        for (int i = 0; i < 14; ++i) question.paths << QStringLiteral("/home/ann/Projects/old-build-%1").arg(i);
        question.keptNote = QStringLiteral("These stay where they are: the home folder is never moved.");
        question.keptPaths = {QStringLiteral("/home/ann")};
        ConfirmationSheet* sheet = confirmDestructive(&shown.window, question, [] {});
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        const QString path =
            folder + (dark ? QStringLiteral("/confirm-dark.png") : QStringLiteral("/confirm-light.png"));
        EXPECT_TRUE(sheet->grab().save(path));
        sheet->close();
    }
}

TEST(ConfirmDestructive, ListsTwelvePathsThenCountsTheRest) {
    QStringList paths;
    for (int i = 0; i < 15; ++i) paths << QStringLiteral("/p/%1").arg(i);
    // For 15 paths: the first 12, then one line counting the other 3, so 13 entries.
    const QStringList shown = ConfirmationSheet::listed(paths);
    ASSERT_EQ(shown.size(), 13);
    EXPECT_EQ(shown[11], QStringLiteral("/p/11"));
    EXPECT_EQ(shown[12], QStringLiteral("\u2026 and 3 more"));
    // Exactly 12 paths fit, and no count line is added.
    EXPECT_EQ(ConfirmationSheet::listed(paths.mid(0, 12)).size(), 12);

    Confirmation one = moveThree();
    one.paths = {QStringLiteral("/h/a")};
    EXPECT_EQ(ConfirmationSheet::summary(one), QStringLiteral("1 folder \u00B7 1.5 GB"));
    // bytes is optional. Without it, the summary drops the size part after the count.
    one.bytes.reset();
    EXPECT_EQ(ConfirmationSheet::summary(one), QStringLiteral("1 folder"));
}

TEST(ConfirmDestructive, WithNoActionItOnlyInforms) {
    ShownWindow shown;
    Confirmation question;
    question.title = QStringLiteral("Review and Remove");
    question.keptNote = QStringLiteral("These stay where they are.");
    question.keptPaths = {QStringLiteral("/")};
    // FAIL() in the callback makes any call to it a test failure. With no action set, the sheet
    // has no confirm button and its cancel button reads "OK".
    ConfirmationSheet* sheet = confirmDestructive(&shown.window, question, [] { FAIL(); });
    EXPECT_EQ(sheet->confirmButton(), nullptr);
    EXPECT_EQ(sheet->cancelButton()->text(), QStringLiteral("OK"));
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_FALSE(sheet->isVisible());
}

TEST(Sheet, ReturnClicksTheDefaultButtonWhileItIsEnabled) {
    ShownWindow shown;
    auto* sheet = new Sheet(&shown.window);
    auto* done = new CapsuleButton(QStringLiteral("Done"));
    sheet->setContent(done);
    sheet->setDefaultButton(done);
    int clicks = 0;
    QObject::connect(done, &QAbstractButton::clicked, [&] { ++clicks; });
    sheet->open();
    // Return presses the default button only while it is enabled. The first key press while
    // disabled must leave the count at zero.
    done->setEnabled(false);
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_EQ(clicks, 0);
    done->setEnabled(true);
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    sheet->close();
}

TEST(TolmStyle, SlimScrollBarsAndMenusInTheirWindowsPalette) {
    // The style is installed before any widget is created, so the scroll bar and menu are polished
    // by TolmStyle.
    installStyle();
    ShownWindow shown(TolmTheme::dark());
    auto* bar = new QScrollBar(Qt::Vertical, &shown.window);
    bar->setRange(0, 100);
    EXPECT_EQ(bar->sizeHint().width(), TolmStyle::kScrollBarExtent);
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = 100;
    option.pageStep = 100;
    // The track has no arrow buttons (AddLine is empty), so the whole 400 px is slider track. A
    // page step of 100 over a range of 0..100 makes the slider 100/(100+100) of 400, which is 200.
    option.rect = QRect(0, 0, 10, 400);
    EXPECT_TRUE(QApplication::style()
                    ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar)
                    .isEmpty());
    EXPECT_EQ(
        QApplication::style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar).height(),
        200);

    auto* menu = new QMenu(&shown.window);
    menu->addAction(QStringLiteral("All"));
    menu->ensurePolished();
    // After polishing, the menu takes the dark window's ground as its Window colour.
    EXPECT_EQ(menu->palette().color(QPalette::Window), TolmTheme::dark().ground);
}

TEST(TolmStyle, AMenuBarTooNarrowForItsMenusShowsADrawnChevron) {
    installStyle();
    ShownWindow shown(TolmTheme::dark());
    auto* bar = new QMenuBar(&shown.window);
    for (const char* title : {"File", "Edit", "View", "Go", "Window", "Help"}) bar->addMenu(QString::fromLatin1(title));
    // 120 px is too narrow for six menu titles, so QMenuBar shows its overflow tool button.
    bar->setGeometry(0, 0, 120, bar->sizeHint().height());
    bar->show();
    auto* overflow = bar->findChild<QToolButton*>();
    ASSERT_NE(overflow, nullptr);
    // The overflow button appears after a deferred layout, so visibility is polled for up to 5
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(overflow->isVisible(), 5000);
    ASSERT_TRUE(overflow->isVisible());
    const QIcon chevron = overflow->icon();
    const QImage drawn = chevron.pixmap(16, 16).toImage();
    int inked = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) inked += qAlpha(drawn.pixel(x, y)) > 128 ? 1 : 0;
    }
    EXPECT_GT(inked, 10);
    // More than 10 pixels but fewer than 128 of the 256 strongly inked rules out both an empty
    // icon and a filled block.
    EXPECT_LT(inked, 16 * 16 / 2) << "a chevron, not a filled square";
}

}  // namespace
}  // namespace tolm::ui
