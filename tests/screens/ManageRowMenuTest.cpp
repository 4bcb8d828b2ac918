// The row menus of the Apps, Duplicates, Privacy and Tune lists: a right
// click or the Menu key offers the row's own actions, as Lens and Clutter do.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "screens/manage/AppsList.h"
#include "screens/manage/DuplicateGroupList.h"
#include "screens/manage/PrivacyRow.h"
#include "screens/system/TuneRows.h"
#include "ui/WindowTheme.h"

using namespace tolm::screens;

namespace {

// Waits up to ten seconds for a popup and ignores whether the wait timed out; on a timeout, or if
// the popup is not a QMenu, this returns null, which every caller checks with ASSERT_NE before
// using the menu.
QMenu* openMenu() {
    static_cast<void>(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 10'000));
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// Separators are skipped so that tests compare only the labels the user reads.
QStringList texts(const QMenu* menu) {
    QStringList out;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) out << action->text();
    }
    return out;
}

// Returns the first action whose text matches exactly, escapes included, or null if there is none;
// callers trigger the result straight away.
QAction* action(const QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions()) {
        if (a->text() == text) return a;
    }
    return nullptr;
}

// A window holding `content`, shown, in the dark palette.
struct Shown {
    // The layout reparents `content` to `window`, so the widgets the tests create with `new` are
    // deleted along with this struct. The window is exposed and made active before any key or
    // context event is sent, so that key clicks reach it and popups open over it.
    explicit Shown(QWidget* content) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(content);
        tolm::ui::applyTheme(&window, tolm::ui::TolmTheme::dark());
        window.resize(700, 400);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        QApplication::setActiveWindow(&window);
    }
    QWidget window;
};

}  // namespace

TEST(ManageRowMenus, AnAppsRowOffersUninstallFromTheKeyboard) {
    auto* list = new AppsList;
    tolm::model::AppsModel::AppEntry app;
    app.path = "/h/Applications/Obsidian.AppImage";
    app.name = "Obsidian";
    list->setApps({app});
    Shown shown(list);
    QSignalSpy uninstall(list, &AppsList::uninstallRequested);
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentIndex(list->model()->index(0, 0));
    // The Menu key acts on the current index, so the row is made current first. With no action
    // highlighted yet, Down moves to the only entry and Return triggers it.
    QTest::keyClick(list, Qt::Key_Menu);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu), QStringList{QStringLiteral("Uninstall\u2026")});
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_EQ(uninstall.size(), 1);
    // The signal carries the row number, here 0 for the only app.
    EXPECT_EQ(uninstall[0][0].toInt(), 0);
}

TEST(ManageRowMenus, ADuplicatesCardOffersKeepFirstAndEachCopysFolder) {
    auto* list = new DuplicateGroupList;
    tolm::model::DuplicateGroup group;
    group.hash = "abc-10";
    group.size = 10;
    group.copies.resize(2);
    group.copies[0].path = "/h/a & b.mov";
    group.copies[1].path = "/h/copy.mov";
    list->setGroups({group});
    Shown shown(list);
    QSignalSpy keep(list, &DuplicateGroupList::keepFirstRequested);
    QSignalSpy reveal(list, &DuplicateGroupList::revealRequested);
    // A right click on the card.
    const QPoint at = list->visualRect(list->model()->index(0, 0)).center();
    // A context event is sent straight to the viewport, the widget a real right click would reach,
    // at the card's centre in both local and global coordinates.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &rightClick);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // A single "&" in an action's text marks a shortcut letter, so the path "/h/a & b.mov" has to
    // appear as "a && b.mov" in the label.
    EXPECT_EQ(texts(menu),
              (QStringList{QStringLiteral("Keep first, trash rest"), QStringLiteral("Show /h/a && b.mov in Folder"),
                           QStringLiteral("Show /h/copy.mov in Folder")}));
    action(menu, QStringLiteral("Show /h/copy.mov in Folder"))->trigger();
    ASSERT_EQ(reveal.size(), 1);
    // The signal still carries the path as stored, without the escaping used in the label.
    EXPECT_EQ(reveal[0][0].value<std::string>(), "/h/copy.mov");
    menu->close();
    // The first menu must be gone before the Menu key is pressed; otherwise openMenu could return
    // the old popup.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 10'000));
    // The Menu key on the current card.
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Menu);
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    action(menu, QStringLiteral("Keep first, trash rest"))->trigger();
    ASSERT_EQ(keep.size(), 1);
    EXPECT_EQ(keep[0][0].value<std::string>(), "abc-10");
}

TEST(ManageRowMenus, PrivacyAndTuneRowsTickAndUntickFromTheirMenu) {
    tolm::model::PrivacyModel::Trace trace{"Chrome", "Caches", {"/h/.cache/google-chrome"}, {5}, 5, {}};
    auto* privacy = new PrivacyRow(trace, "/h", false, false);
    tolm::model::TuneModel::Agent agent{"Syncer", "/h/.config/autostart/syncer.desktop", std::nullopt, true, false};
    auto* tune = new TuneAgentRow(agent, true);
    auto* both = new QWidget;
    auto* column = new QVBoxLayout(both);
    column->addWidget(privacy);
    column->addWidget(tune);
    Shown shown(both);

    // The Menu key while the focus is on the row's box.
    privacy->tick()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(privacy->tick(), Qt::Key_Menu);
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    // The privacy row starts unticked, so its menu offers only Select, and triggering that ticks
    // the box.
    EXPECT_EQ(texts(menu), QStringList{QStringLiteral("Select")});
    action(menu, QStringLiteral("Select"))->trigger();
    EXPECT_TRUE(privacy->tick()->isChecked());
    menu->close();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, 10'000));

    // A right click on the row.
    QSignalSpy toggled(tune, &TuneAgentRow::toggled);
    // Clicking the centre of the row, rather than its box, shows that the whole row answers. The
    // agent row was built ticked, so it offers Deselect, and `toggled` reports false.
    const QPoint at(tune->width() / 2, tune->height() / 2);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, tune->mapToGlobal(at));
    QApplication::sendEvent(tune, &rightClick);
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu), QStringList{QStringLiteral("Deselect")});
    action(menu, QStringLiteral("Deselect"))->trigger();
    ASSERT_EQ(toggled.size(), 1);
    EXPECT_FALSE(toggled[0][0].toBool());
    menu->close();
}
