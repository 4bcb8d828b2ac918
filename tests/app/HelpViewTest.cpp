/*
 * Tests the help topic table and the HelpView that shows it. HelpTopic::all() returns one stored
 * list of twelve: a general topic first and last, with one topic for each screen between them. Ids
 * and titles are unique, and each screen row's named topic points back at that screen. find()
 * falls back to the first topic. HelpView has no selection until it is shown, then selects the
 * first topic, and clicks in its list change the shown texts. The screenshot test captures three
 * topics in both themes.
 */
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

#include "app/HelpTopic.h"
#include "app/HelpView.h"
#include "support/Screenshot.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"

using tolm::app::HelpTopic;
using tolm::app::HelpView;
using tolm::model::Screen;

TEST(HelpTopic, TwoGeneralTopicsFramingOnePerScreenRowThatNamesOneWithStableIds) {
    const auto& topics = HelpTopic::all();
    ASSERT_EQ(topics.size(), 12u);
    EXPECT_EQ(topics.front().title, "Getting started");
    EXPECT_EQ(topics.back().title, "Privacy & trust");
    std::set<QUuid> ids;
    std::set<QString> titles;
    for (size_t i = 0; i < topics.size(); ++i) {
        SCOPED_TRACE(topics[i].title.toStdString());
        EXPECT_FALSE(topics[i].lead.isEmpty());
        EXPECT_FALSE(topics[i].paragraphs.isEmpty());
        // Only index 0 and the last index lack a screen; the ten topics between each name one.
        EXPECT_EQ(topics[i].screen.has_value(), i != 0 && i != topics.size() - 1);
        ids.insert(topics[i].id);
        titles.insert(topics[i].title);
    }
    EXPECT_EQ(ids.size(), topics.size());
    EXPECT_EQ(titles.size(), topics.size());
    // The same address on a second call shows all() hands back one stored list and does not
    // rebuild it.
    EXPECT_EQ(&HelpTopic::all(), &topics);
    EXPECT_EQ(HelpTopic::all().front().id, topics.front().id);
    EXPECT_EQ(topics[0].paragraphs.size(), 3);
    EXPECT_EQ(topics[2].paragraphs.size(), 3);
    EXPECT_EQ(topics[5].screen, Screen::lens);
}

// Every help topic a screen's row names resolves to exactly one topic, and
// that topic names the same screen back.
TEST(HelpTopic, EveryRowsHelpTopicResolvesToItsScreen) {
    // For each row, a non-empty helpTopic must match the title of exactly one topic for that
    // screen; an empty helpTopic means no topic may name that screen.
    for (const tolm::model::ScreenRow& row : tolm::model::kScreenRows) {
        SCOPED_TRACE(std::string(row.raw));
        const QString wanted = QString::fromUtf8(row.helpTopic.data(), qsizetype(row.helpTopic.size()));
        int found = 0;
        for (const HelpTopic& topic : HelpTopic::all()) {
            if (topic.screen == row.screen) {
                ++found;
                EXPECT_EQ(topic.title, wanted);
            }
        }
        EXPECT_EQ(found, row.helpTopic.empty() ? 0 : 1);
    }
}

TEST(HelpTopic, TextsUseThisSystemsWords) {
    for (const HelpTopic& topic : HelpTopic::all()) {
        const QString all = topic.title + topic.lead + topic.paragraphs.join(' ');
        // Terms tied to other platforms must appear in no title, lead or paragraph.
        for (const char* word : {"Mac", "Finder", "APFS", "Command-", "Full Disk Access", "treemap"}) {
            EXPECT_FALSE(all.contains(QLatin1String(word))) << topic.title.toStdString() << ": " << word;
        }
    }
    // Fixed leads at indices 9 and 11 also pin the order of the list.
    EXPECT_EQ(HelpTopic::all()[9].lead, "Live vitals for your computer.");
    EXPECT_EQ(HelpTopic::all()[11].lead, "Tolm works entirely on your computer.");
}

// The System screen shows the space the file system reserves for the
// administrator and what snapper keeps; the page says so, not what another
// system would report.
TEST(HelpTopic, TheSystemTopicSpeaksOfReservedSpaceAndSnapper) {
    const HelpTopic* system = nullptr;
    for (const HelpTopic& topic : HelpTopic::all()) {
        if (topic.screen == Screen::system) system = &topic;
    }
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->title, "System & snapshots");
    const QString text = system->paragraphs.join(' ');
    EXPECT_FALSE(text.contains(QLatin1String("purgeable"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("reserve"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("administrator"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("snapper"))) << text.toStdString();
}

TEST(HelpTopic, BadgesAndLookup) {
    const auto& topics = HelpTopic::all();
    // A screen topic takes its badge colour from that screen's tint; general topics, at 0 and 11,
    // share a question-mark symbol and one fixed colour.
    EXPECT_EQ(topics[5].badgeSymbol(), "circle.hexagongrid");
    EXPECT_EQ(topics[5].badgeColor(), tolm::ui::tint(Screen::lens));
    for (size_t general : {size_t{0}, size_t{11}}) {
        EXPECT_EQ(topics[general].badgeSymbol(), "questionmark.circle");
        EXPECT_EQ(topics[general].badgeColor(), QColor(0xF5, 0xA6, 0x23));
    }
    // Both a missing id and an id not in the list fall back to the first topic.
    EXPECT_EQ(&HelpTopic::find(std::nullopt), &topics[0]);
    EXPECT_EQ(&HelpTopic::find(QUuid::createUuid()), &topics[0]);
    EXPECT_EQ(&HelpTopic::find(topics[7].id), &topics[7]);
}

TEST(HelpView, OpensOnGettingStartedAndFollowsTheList) {
    HelpView view;
    // Before it is shown, the view has no selection, yet currentTopic already falls back to
    // "Getting started".
    EXPECT_EQ(view.selection(), std::nullopt);
    EXPECT_EQ(view.currentTopic().title, "Getting started");
    view.show();
    ASSERT_TRUE(view.selection().has_value());
    EXPECT_EQ(*view.selection(), HelpTopic::all().front().id);
    EXPECT_EQ(view.topicList()->currentRow(), 0);
    // Title and lead, plus the first topic's three paragraphs (checked above as
    // topics[0].paragraphs.size()).
    EXPECT_EQ(view.shownTexts().size(), 2 + 3);

    QListWidget* list = view.topicList();
    // Row 5 is Lens (topics[5].screen is lens); the click goes to the viewport at that row's
    // centre, as a user's would.
    const QRect lensRow = list->visualItemRect(list->item(5));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lensRow.center());
    EXPECT_EQ(view.currentTopic().title, "Lens");
    EXPECT_EQ(view.shownTexts().front(), "Lens");
    EXPECT_EQ(view.shownTexts().at(1), "See where your space went.");
}

TEST(HelpView, Screenshot) {
    for (const bool dark : {true, false}) {
        QWidget window;
        tolm::ui::applyTheme(&window, dark ? tolm::ui::TolmTheme::dark() : tolm::ui::TolmTheme::light());
        // Parented to window, so it is deleted along with it at the end of each pass.
        auto* view = new HelpView(&window);
        view->setGeometry(0, 0, 760, 520);
        window.resize(760, 520);
        window.show();
        EXPECT_FALSE(tolm::test::saveScreenshot(&window, dark ? "help" : "help-light").isEmpty());
        // setSelection switches the shown topic between captures in the same window.
        view->setSelection(HelpTopic::all()[2].id);
        EXPECT_FALSE(tolm::test::saveScreenshot(&window, dark ? "help-reclaim" : "help-reclaim-light").isEmpty());
        view->setSelection(HelpTopic::all()[10].id);
        EXPECT_FALSE(tolm::test::saveScreenshot(&window, dark ? "help-system" : "help-system-light").isEmpty());
    }
}
