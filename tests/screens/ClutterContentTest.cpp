/*
 * Exercises the clutter view through its widgets. A survey of four files and a per-type breakdown
 * are loaded with setSurvey. Then chip clicks, the order picker, the row menu and busy marks are
 * driven, and the results are checked against the list's paths, row texts and busy rows. Type
 * chips take their amounts from the breakdown, while the All chip sums the surveyed files. Busy
 * marks are kept by path, so they survive filtering.
 */
#include "screens/survey/ClutterContent.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "screens/survey/LargeFileList.h"
#include "ui/widgets/EmptyState.h"
#include "ui/widgets/FilterChip.h"
#include "ui/widgets/SegmentedControl.h"

namespace tolm::screens {
namespace {

using engine::FileType;
using engine::LargeFile;

// Backdates the file by whole days plus five minutes, so its age sits a little past the day count
// and a file made with days = 3 reads "3d ago".
LargeFile fileAgo(std::string path, qint64 size, int days, FileType type) {
    return LargeFile{std::move(path), size,
                     std::chrono::system_clock::now() - std::chrono::hours(24 * days) - std::chrono::minutes(5), type};
}

// Largest first. The archive's name holds markup-like text so the row texts can show it is printed
// as written. debian.iso and talk.mp4 are both 400 days old.
std::vector<LargeFile> survey() {
    return {
        fileAgo("/home/u/Movies/holiday.mov", 4'000'000'000, 40, FileType::video),
        fileAgo("/home/u/Downloads/debian.iso", 3'000'000'000, 400, FileType::diskImage),
        fileAgo("/home/u/Movies/talk.mp4", 900'000'000, 400, FileType::video),
        fileAgo("/home/u/Archive/<b>old<i>.zip", 900'000'000, 3, FileType::archive),
    };
}

// Survey-wide byte and file counts per type. They need not match the four listed files, and
// audio's 0 bytes leaves it without a chip.
ClutterContent::TypeBreakdown breakdown() {
    return {{FileType::video, {5'200'000'000, 9}},
            {FileType::diskImage, {3'000'000'000, 1}},
            {FileType::archive, {950'000'000, 4}},
            {FileType::audio, {0, 1}}};
}

std::vector<std::string> listedPaths(const ClutterContent& content) {
    std::vector<std::string> out;
    for (const LargeFile& f : content.list()->files()) out.push_back(f.path);
    return out;
}

TEST(ClutterContent, ChipsAndOrderDriveTheList) {
    ClutterContent content;
    content.resize(900, 600);
    content.setSurvey(survey(), breakdown());
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));

    const QList<tolm::ui::FilterChip*> chips = content.chips();
    ASSERT_EQ(chips.size(), 4);  // All, Video, Disk images, Archives; Audio has 0 bytes
    EXPECT_EQ(chips[0]->text(), "All");
    // The All chip sums the listed files rather than the breakdown: 4 + 3 + 0.9 + 0.9 GB = 8.8 GB.
    EXPECT_EQ(chips[0]->amount(), 8'800'000'000);
    EXPECT_TRUE(chips[0]->isSelected());
    EXPECT_EQ(chips[1]->text(), "Video");
    EXPECT_EQ(chips[3]->text(), "Archives");

    QTest::mouseClick(chips[1], Qt::LeftButton);
    EXPECT_EQ(content.typeFilter(), FileType::video);
    EXPECT_EQ(listedPaths(content),
              (std::vector<std::string>{"/home/u/Movies/holiday.mov", "/home/u/Movies/talk.mp4"}));
    EXPECT_TRUE(content.chips()[1]->isSelected());
    EXPECT_FALSE(content.chips()[0]->isSelected());

    tolm::ui::SegmentedControl* order = content.orderPicker();
    // Segment 1 switches to oldest first, so talk.mp4 (400 days) now leads holiday.mov (40 days).
    QTest::mouseClick(order, Qt::LeftButton, {}, order->segmentRect(1).center());
    EXPECT_TRUE(content.sortByAge());
    EXPECT_EQ(listedPaths(content),
              (std::vector<std::string>{"/home/u/Movies/talk.mp4", "/home/u/Movies/holiday.mov"}));

    QTest::mouseClick(content.chips()[0], Qt::LeftButton);
    EXPECT_EQ(content.typeFilter(), std::nullopt);
    // With every type shown again, the two 400-day files lead, the larger debian.iso first,
    // followed by the 40-day and then the 3-day file.
    EXPECT_EQ(listedPaths(content),
              (std::vector<std::string>{"/home/u/Downloads/debian.iso", "/home/u/Movies/talk.mp4",
                                        "/home/u/Movies/holiday.mov", "/home/u/Archive/<b>old<i>.zip"}));
    // Name and folder are split from the path, and the name's markup stays plain text. 900,000,000
    // bytes read as 900 MB.
    const auto texts = content.list()->rowTexts(3);
    EXPECT_EQ(texts.name.toStdString(), "<b>old<i>.zip");
    EXPECT_EQ(texts.folder.toStdString(), "/home/u/Archive");
    EXPECT_EQ(texts.age.toStdString(), "3d ago");
    EXPECT_EQ(texts.size.toStdString(), "900 MB");
}

TEST(ClutterContent, RowMenuButtonOpensShowInFolderAndMoveToTrash) {
    ClutterContent content;
    content.resize(900, 600);
    content.setSurvey(survey(), breakdown());
    content.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&content));
    std::vector<std::string> reveal;
    std::vector<std::string> trash;
    QObject::connect(&content, &ClutterContent::revealRequested, &content,
                     [&](const LargeFile& f) { reveal.push_back(f.path); });
    QObject::connect(&content, &ClutterContent::trashRequested, &content,
                     [&](const LargeFile& f) { trash.push_back(f.path); });

    LargeFileList* list = content.list();
    // In the default largest-first order row 1 is debian.iso, so the first action of its menu
    // reveals that file.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->menuButtonRect(1).center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Show in Folder");
    EXPECT_EQ(menu->actions()[1]->text(), "Move to Trash");
    menu->actions()[0]->trigger();
    menu->close();
    EXPECT_EQ(reveal, std::vector<std::string>{"/home/u/Downloads/debian.iso"});

    // openRowMenu opens the same menu without a click. Row 0 is holiday.mov, and its second action
    // asks to trash it.
    QMenu* second = content.openRowMenu(0, QPoint());
    ASSERT_NE(second, nullptr);
    second->actions()[1]->trigger();
    second->close();
    EXPECT_EQ(trash, std::vector<std::string>{"/home/u/Movies/holiday.mov"});
}

// The files on their way to the Trash are the list's busy rows, whatever the
// filter: a mark on a file the filter hides shows again with it, and a new
// set of marks replaces the old one.
TEST(ClutterContent, BusyMarksFollowTheFilesThroughTheFilter) {
    ClutterContent content;
    content.resize(900, 600);
    content.setSurvey(survey(), breakdown());
    const std::string disk = "/home/u/Downloads/debian.iso";
    const std::string holiday = "/home/u/Movies/holiday.mov";
    const auto trash = tolm::engine::RemovalMode::trash;
    content.setBusy({{disk, trash}, {holiday, trash}});
    LargeFileList* list = content.list();
    EXPECT_EQ(content.busyPaths(), (tolm::ui::CardList::BusyKeys{{disk, trash}, {holiday, trash}}));
    // A marked row shows "Moving…" in place of its size. Row 1 is debian.iso.
    EXPECT_TRUE(list->rowBusy(1));
    EXPECT_EQ(list->rowTexts(1).size, QString::fromUtf8("Moving…"));

    // The video filter hides debian.iso but keeps its mark. holiday.mov, now row 0, stays busy and
    // talk.mp4 does not.
    content.setTypeFilter(FileType::video);
    EXPECT_EQ(listedPaths(content), (std::vector<std::string>{holiday, "/home/u/Movies/talk.mp4"}));
    EXPECT_TRUE(content.isBusy(disk));
    EXPECT_TRUE(list->rowBusy(0));
    EXPECT_FALSE(list->rowBusy(1));

    content.setTypeFilter(std::nullopt);
    EXPECT_TRUE(list->rowBusy(1));
    // setBusy replaces the whole set instead of adding to it, so debian.iso loses its mark, and an
    // empty set clears every row.
    content.setBusy({{holiday, trash}});
    EXPECT_FALSE(content.isBusy(disk));
    EXPECT_FALSE(list->rowBusy(1));
    EXPECT_TRUE(list->rowBusy(0));
    content.setBusy({});
    EXPECT_TRUE(content.busyPaths().empty());
    EXPECT_FALSE(list->rowBusy(0));
}

}  // namespace
}  // namespace tolm::screens
