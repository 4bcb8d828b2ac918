// The row menus of Clutter's and Lens's lists, driven from the keyboard as a
// user without a mouse would (Tab into the list, arrows, the Menu key, the
// menu's own keys), and by a right-click.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QListView>
#include <QMenu>
#include <QTest>

#include <chrono>

#include "engine/survey/FSNode.h"
#include "model/AppModel.h"
#include "screens/survey/ClutterContent.h"
#include "screens/survey/ExplanationSheet.h"
#include "screens/survey/LargeFileList.h"
#include "screens/survey/LensListModel.h"
#include "screens/survey/MapView.h"
#include "support/ModelTestAccess.h"
#include "support/RingProbe.h"
#include "support/Screenshot.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/FilterChip.h"
#include "ui/widgets/PlainButton.h"
#include "ui/widgets/SegmentedControl.h"

using tolm::model::AppModelTestAccess;

using namespace tolm::screens;
using tolm::engine::FileType;
using tolm::engine::FSNode;
using tolm::engine::LargeFile;

namespace {

QMenu* openMenu() {
    (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QStringList texts(const QMenu* menu) {
    QStringList out;
    for (const QAction* action : menu->actions()) out << action->text();
    return out;
}

// Chooses `text` in the open menu with the arrow keys and Return.
void choose(QMenu* menu, const QString& text) {
    ASSERT_TRUE(texts(menu).contains(text)) << texts(menu).join(", ").toStdString();
    for (int i = 0;
         i < menu->actions().size() && (menu->activeAction() == nullptr || menu->activeAction()->text() != text); ++i) {
        QTest::keyClick(menu, Qt::Key_Down);
    }
    ASSERT_NE(menu->activeAction(), nullptr);
    ASSERT_EQ(menu->activeAction()->text(), text);
    QTest::keyClick(menu, Qt::Key_Return);
}

// Presses Tab from `from` until the focus reaches `to` (at most 20 times).
void tabTo(QWidget* from, QWidget* to) {
    from->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 20 && QApplication::focusWidget() != to; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), to);
}

// Whether the list's row `row` shows the focus ring: a pixel near the row's
// left edge, half-way down, in the palette's accent.
bool ringShown(QListView* list, int row) { return tolm::test::rowRingShown(list, row, tolm::ui::themeOf(list).accent); }

LargeFile file(std::string path, qint64 size, FileType type) {
    return LargeFile{std::move(path), size, std::chrono::system_clock::now() - std::chrono::hours(24 * 40), type};
}

}  // namespace

TEST(RowMenuJourney, ClutterRowsMenuFromTheKeyboardAndARightClick) {
    QWidget window;
    window.resize(900, 600);
    tolm::ui::applyTheme(&window, tolm::ui::TolmTheme::dark());
    auto* content = new ClutterContent(&window);
    content->resize(window.size());
    content->setSurvey({file("/home/u/Movies/holiday.mov", 4'000'000'000, FileType::video),
                        file("/home/u/Downloads/debian.iso", 3'000'000'000, FileType::diskImage),
                        file("/home/u/Archive/old.zip", 900'000'000, FileType::archive)},
                       {{FileType::video, {4'000'000'000, 1}},
                        {FileType::diskImage, {3'000'000'000, 1}},
                        {FileType::archive, {900'000'000, 1}}});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    std::vector<std::string> revealed;
    std::vector<std::string> trashed;
    QObject::connect(content, &ClutterContent::revealRequested, content,
                     [&](const LargeFile& f) { revealed.push_back(f.path); });
    QObject::connect(content, &ClutterContent::trashRequested, content,
                     [&](const LargeFile& f) { trashed.push_back(f.path); });
    LargeFileList* list = content->list();

    // Top to bottom: the order picker, the type chips, then the rows.
    std::vector<QWidget*> order{content->orderPicker()};
    for (QWidget* chip : content->chips()) order.push_back(chip);
    order.push_back(list);
    content->orderPicker()->setFocus(Qt::TabFocusReason);
    for (size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
    }
    ASSERT_EQ(QApplication::focusWidget(), list);

    // The current row wears the ring while the keyboard is in the list.
    QTest::keyClick(list, Qt::Key_Down);
    const int current = list->currentIndex().row();
    ASSERT_EQ(current, 1);
    EXPECT_TRUE(ringShown(list, current));
    EXPECT_FALSE(ringShown(list, 0));
    EXPECT_FALSE(tolm::test::saveScreenshot(&window, "clutter-keyboard-ring-dark").isEmpty());
    tolm::ui::applyTheme(&window, tolm::ui::TolmTheme::light());
    EXPECT_FALSE(tolm::test::saveScreenshot(&window, "clutter-keyboard-ring-light").isEmpty());

    QTest::keyClick(list, Qt::Key_Menu);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu), (QStringList{"Show in Folder", "Move to Trash"}));
    choose(menu, QStringLiteral("Show in Folder"));
    EXPECT_EQ(revealed, std::vector<std::string>{"/home/u/Downloads/debian.iso"});
    QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);

    // A right-click on the third row.
    const QPoint at = list->visualRect(list->model()->index(2, 0)).center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &rightClick);
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    choose(menu, QStringLiteral("Move to Trash"));
    EXPECT_EQ(trashed, std::vector<std::string>{"/home/u/Archive/old.zip"});
    // A click leaves no ring behind.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_FALSE(ringShown(list, list->currentIndex().row()));
}

// A dark Lens window over /data: the folder a (holding b) and the folder
// flat, which has no subfolders.
struct LensWindow {
    tolm::model::AppModel app;
    QWidget window;
    MapView* view = nullptr;

    LensWindow() {
        auto root = std::make_shared<FSNode>();
        auto data = FSNode::addChild(root, "/data", {});
        data->size = 100;
        auto a = FSNode::addChild(data, "a", {});
        a->size = 80;
        FSNode::addChild(a, "b", {})->size = 80;
        FSNode::addChild(data, "flat", {})->size = 20;
        AppModelTestAccess::setRoot(app, root);
        AppModelTestAccess::setScanPhase(app, tolm::model::AppModel::ScanPhase::finished);
        window.resize(1100, 680);
        tolm::ui::applyTheme(&window, tolm::ui::TolmTheme::dark());
        view = new MapView(app, &window);
        view->resize(window.size());
        window.show();
    }
};

TEST(RowMenuJourney, LensRowsMenuOpensSelectsAndExplainsFromTheKeyboard) {
    LensWindow lens;
    QWidget& window = lens.window;
    MapView* view = lens.view;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QListView* list = view->listView();

    // Tab from the selection menu's button into the rows.
    tabTo(view->selectMenuButton(), list);
    ASSERT_EQ(list->currentIndex().row(), 0);  // "a"
    EXPECT_TRUE(ringShown(list, 0));
    EXPECT_FALSE(ringShown(list, 1));
    EXPECT_FALSE(tolm::test::saveScreenshot(&window, "lens-keyboard-ring-dark").isEmpty());
    tolm::ui::applyTheme(&window, tolm::ui::TolmTheme::light());
    EXPECT_FALSE(tolm::test::saveScreenshot(&window, "lens-keyboard-ring-light").isEmpty());

    QTest::keyClick(list, Qt::Key_Menu);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu), (QStringList{"Open", "Select", "What Is This?"}));
    choose(menu, QStringLiteral("Select"));
    EXPECT_TRUE(view->state().isSelected("/data/a"));
    QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), list);

    // A folder without subfolders has nothing to open; a ticked one offers
    // to untick.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Menu);
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu), (QStringList{"Select", "What Is This?"}));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Menu);
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu), (QStringList{"Open", "Deselect", "What Is This?"}));
    choose(menu, QStringLiteral("Open"));
    EXPECT_EQ(view->titleText(), "a");

    // A right-click on "b" and its explanation, closed with Escape.
    QTRY_COMPARE(QApplication::activePopupWidget(), nullptr);
    const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &rightClick);
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    choose(menu, QStringLiteral("What Is This?"));
    ASSERT_NE(view->explanationSheet(), nullptr);
    EXPECT_EQ(view->explanationSheet()->pathText(), "/data/a/b");
    QTest::keyClick(view->explanationSheet(), Qt::Key_Escape);
    QTRY_COMPARE(view->explanationSheet(), nullptr);
}

// The Lens list takes a file manager's keys: Return opens the current folder,
// Backspace and Alt+Up go back up; a folder without subfolders stays shut.
TEST(RowMenuJourney, LensReturnOpensAFolderBackspaceAndAltUpGoUp) {
    LensWindow lens;
    QWidget& window = lens.window;
    MapView* view = lens.view;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QListView* list = view->listView();
    tabTo(view->selectMenuButton(), list);
    ASSERT_EQ(list->currentIndex().row(), 0);  // "a"

    for (const QKeyCombination up :
         {QKeyCombination(Qt::Key_Backspace), QKeyCombination(Qt::AltModifier, Qt::Key_Up)}) {
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(view->titleText(), "a") << up.toCombined();
        EXPECT_EQ(QApplication::focusWidget(), list);
        QTest::keyClick(list, up.key(), up.keyboardModifiers());
        EXPECT_EQ(view->titleText(), "data") << up.toCombined();
        list->setCurrentIndex(list->model()->index(0, 0));
    }
    // "flat" has no subfolder: Return leaves the Lens where it is.
    list->setCurrentIndex(list->model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(view->titleText(), "data");
}
