/*
 * Checks the menu bar that installCommands builds: File, Go and Help in that order, each item's
 * text and shortcut, and that triggering each item calls its handler in CommandHandlers. The Go
 * menu's items follow goScreens(), which has 11 screens ending with tools. Of these, only the
 * first nine carry Ctrl+digit shortcuts.
 */
#include "app/AppCommands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

using namespace tolm::app;
using tolm::model::Screen;

namespace {

struct Entry {
    QString text;
    QString shortcut;
};

// Flattens a menu into text/shortcut pairs, with a separator recorded as "—", so positions in the
// result match positions in the menu.
std::vector<Entry> entries(const QMenu* menu) {
    std::vector<Entry> result;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            result.push_back({QStringLiteral("—"), {}});
        } else {
            result.push_back({action->text(), action->shortcut().toString()});
        }
    }
    return result;
}

}  // namespace

TEST(AppCommands, MenusInOrderWithTheirShortcuts) {
    QMenuBar bar;
    // Empty handlers are enough to build and inspect the menus.
    installCommands(bar, {});
    QStringList titles;
    for (const QAction* action : bar.actions()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Go", "&Help"}));

    const auto file = entries(bar.actions()[0]->menu());
    ASSERT_EQ(file.size(), 4u);
    EXPECT_EQ(file[0].text, "Run Survey");
    EXPECT_EQ(file[0].shortcut, "Ctrl+R");
    EXPECT_EQ(file[1].text, "Settings…");
    EXPECT_EQ(file[1].shortcut, "Ctrl+,");
    EXPECT_EQ(file[2].text, "—");
    EXPECT_EQ(file[3].text, "Quit Tolm");
    EXPECT_EQ(file[3].shortcut, "Ctrl+Q");

    const auto go = entries(bar.actions()[1]->menu());
    const QStringList goTitles{"Overview",   "Reclaim", "Privacy", "Tune",   "Apps", "Clutter",
                               "Duplicates", "Lens",    "Health",  "System", "Tools"};
    ASSERT_EQ(go.size(), size_t(goTitles.size()));
    for (size_t i = 0; i < go.size(); ++i) {
        EXPECT_EQ(go[i].text, goTitles[qsizetype(i)]);
        // Index i gets Ctrl+(i+1) while i < 9: Overview at i=0 gets Ctrl+1 and Health at i=8 gets
        // Ctrl+9. System (i=9) and Tools (i=10) get no shortcut.
        EXPECT_EQ(go[i].shortcut, i < 9 ? QStringLiteral("Ctrl+%1").arg(i + 1) : QString());
    }

    const auto help = entries(bar.actions()[2]->menu());
    ASSERT_EQ(help.size(), 2u);
    EXPECT_EQ(help[0].text, "Tolm Help");
    EXPECT_EQ(help[0].shortcut, "F1");
    EXPECT_EQ(help[1].text, "About Tolm");
}

TEST(AppCommands, ItemsCallTheirHandlers) {
    QStringList calls;
    std::vector<Screen> went;
    CommandHandlers handlers;
    handlers.runSurvey = [&] { calls << "run"; };
    handlers.openSettings = [&] { calls << "settings"; };
    handlers.quit = [&] { calls << "quit"; };
    handlers.openHelp = [&] { calls << "help"; };
    handlers.openAbout = [&] { calls << "about"; };
    handlers.go = [&](Screen s) { went.push_back(s); };
    QMenuBar bar;
    installCommands(bar, handlers);
    // Every item of every menu is triggered in menu order, so calls and went record the order in
    // which the handlers fire. The quit handler here only records "quit".
    for (QAction* menu : bar.actions()) {
        for (QAction* action : menu->menu()->actions()) action->trigger();
    }
    EXPECT_EQ(calls, (QStringList{"run", "settings", "quit", "help", "about"}));
    // The go handler must receive each Go item's screen in goScreens() order, one call per item.
    EXPECT_EQ(went, goScreens());
    EXPECT_EQ(goScreens().size(), 11u);
    EXPECT_EQ(goScreens().back(), Screen::tools);
}
