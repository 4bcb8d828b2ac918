/*
 * Checks the pure helpers behind the clutter list. visibleFiles filters by an optional type and
 * orders by size or age. clutterChips builds the All chip plus one chip per type. ageLabel turns a
 * modification time into a short age, and the file-type tables give each type a label and a symbol
 * name. Each test feeds small hand-made files and compares the paths, chips or labels that come
 * back.
 */
#include "screens/survey/ClutterList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "screens/survey/FileTypeDisplay.h"

namespace tolm::screens {
namespace {

using engine::FileType;
using engine::LargeFile;
using engine::TypeTally;

// Turns whole seconds into the engine's time point, so modification times can be written as plain
// numbers.
engine::TimePoint at(std::int64_t seconds) { return engine::timePointFrom(seconds); }

LargeFile file(std::string path, qint64 size, std::int64_t modified, FileType type = FileType::other) {
    return LargeFile{std::move(path), size, at(modified), type};
}

std::vector<std::string> paths(const std::vector<LargeFile>& files) {
    std::vector<std::string> out;
    for (const LargeFile& f : files) out.push_back(f.path);
    return out;
}

// Largest first, as the survey delivers them; c and d share a size.
std::vector<LargeFile> survey() {
    return {
        file("/h/a.mov", 900, 5000, FileType::video), file("/h/b.zip", 700, 1000, FileType::archive),
        file("/h/c.mov", 500, 3000, FileType::video), file("/h/d.pdf", 500, 1000, FileType::document),
        file("/h/e.mov", 100, 1000, FileType::video),
    };
}

TEST(ClutterList, LargestKeepsTheSurveyOrder) {
    EXPECT_EQ(paths(visibleFiles(survey(), std::nullopt, ClutterOrder::largest)),
              (std::vector<std::string>{"/h/a.mov", "/h/b.zip", "/h/c.mov", "/h/d.pdf", "/h/e.mov"}));
}

// The size sort is largest first and stable. /y and /w, both 5, keep their input order, as do /x
// and /z, both 1.
TEST(ClutterList, LargestSortsAnUnorderedListAndKeepsEqualSizesInPlace) {
    std::vector<LargeFile> files = {file("/x", 1, 0), file("/y", 5, 0), file("/z", 1, 0), file("/w", 5, 0)};
    EXPECT_EQ(paths(visibleFiles(files, std::nullopt, ClutterOrder::largest)),
              (std::vector<std::string>{"/y", "/w", "/x", "/z"}));
}

// After the three files modified at 1000, c at 3000 and then a at 5000 follow, oldest first.
TEST(ClutterList, OldestFirstWithTiesKeepingTheSizeOrder) {
    // b, d and e were modified at the same moment: they stay largest first.
    EXPECT_EQ(paths(visibleFiles(survey(), std::nullopt, ClutterOrder::oldest)),
              (std::vector<std::string>{"/h/b.zip", "/h/d.pdf", "/h/e.mov", "/h/c.mov", "/h/a.mov"}));
}

// The second argument to timePointFrom sets a part below the whole second. /early sorts ahead of
// the larger /late, though it is only that fraction older.
TEST(ClutterList, OldestComparesBelowTheSecond) {
    std::vector<LargeFile> files = {file("/late", 9, 0), file("/early", 1, 0)};
    files[0].modified = engine::timePointFrom(100, 2);
    files[1].modified = engine::timePointFrom(100, 1);
    EXPECT_EQ(paths(visibleFiles(files, std::nullopt, ClutterOrder::oldest)),
              (std::vector<std::string>{"/early", "/late"}));
}

TEST(ClutterList, FilterKeepsOneTypeInOrder) {
    EXPECT_EQ(paths(visibleFiles(survey(), FileType::video, ClutterOrder::largest)),
              (std::vector<std::string>{"/h/a.mov", "/h/c.mov", "/h/e.mov"}));
    // Under the video filter, oldest first gives e (1000), c (3000), a (5000).
    EXPECT_EQ(paths(visibleFiles(survey(), FileType::video, ClutterOrder::oldest)),
              (std::vector<std::string>{"/h/e.mov", "/h/c.mov", "/h/a.mov"}));
    EXPECT_TRUE(visibleFiles(survey(), FileType::audio, ClutterOrder::largest).empty());
    EXPECT_TRUE(visibleFiles({}, std::nullopt, ClutterOrder::oldest).empty());
}

TEST(ClutterList, ChipsAreAllThenEveryTypeWithBytes) {
    // The breakdown comes largest first; a type with 0 bytes gets no chip, and
    // a type chip carries the survey-wide total, not the listed files' sum.
    const std::vector<std::pair<FileType, TypeTally>> breakdown = {
        {FileType::image, {5000, 40}},
        {FileType::video, {1500, 3}},
        {FileType::archive, {700, 1}},
        {FileType::audio, {0, 2}},
    };
    // With no filter the All chip is selected, and its 2700 is the sum of the five files' sizes.
    // Each type chip keeps the breakdown's order, total and display name.
    const std::vector<ClutterChip> chips = clutterChips(survey(), breakdown, std::nullopt);
    const std::vector<ClutterChip> expected = {
        {std::nullopt, "All", 2700, true},
        {FileType::image, "Photos", 5000, false},
        {FileType::video, "Video", 1500, false},
        {FileType::archive, "Archives", 700, false},
    };
    EXPECT_EQ(chips, expected);
}

TEST(ClutterList, TheChosenTypeIsSelected) {
    const std::vector<std::pair<FileType, TypeTally>> breakdown = {{FileType::video, {1500, 3}},
                                                                   {FileType::document, {500, 1}}};
    // The chips are All, Video, Documents in that order, so index 2 is the chosen document chip.
    const auto chips = clutterChips(survey(), breakdown, FileType::document);
    ASSERT_EQ(chips.size(), 3u);
    EXPECT_FALSE(chips[0].selected);
    EXPECT_FALSE(chips[1].selected);
    EXPECT_TRUE(chips[2].selected);
    // A filter whose type has no chip any more selects none.
    for (const ClutterChip& chip : clutterChips(survey(), breakdown, FileType::audio)) EXPECT_FALSE(chip.selected);
    // The chosen type keeps its chip, selected, when its last bytes left.
    const std::vector<std::pair<FileType, TypeTally>> emptied = {{FileType::video, {1500, 3}},
                                                                 {FileType::document, {0, 0}}};
    // The document tally fell to 0, but the filter still names that type, so its chip stays,
    // selected, at 0 bytes. Without the filter it is dropped, leaving two chips.
    const auto kept = clutterChips(survey(), emptied, FileType::document);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[2], (ClutterChip{FileType::document, "Documents", 0, true}));
    EXPECT_EQ(clutterChips(survey(), emptied, std::nullopt).size(), 2u);
}

TEST(ClutterList, NoFilesGiveAnAllChipOfZero) {
    // Even with no files and no breakdown the All chip is there, with an amount of 0.
    const auto chips = clutterChips({}, {}, std::nullopt);
    ASSERT_EQ(chips.size(), 1u);
    EXPECT_EQ(chips[0].amount, 0);
    EXPECT_EQ(totalSize(survey()), 2700);
}

TEST(ClutterList, AgeLabels) {
    constexpr std::int64_t kDay = 86400;
    const std::int64_t now = 1'800'000'000;
    struct Case {
        double ageSeconds;
        const char* label;
    };
    // Under a day reads today, and whole days count up to 29. From 30 days the label is days / 30
    // months, so 59 gives 1mo and 364 gives 12mo. From 365 days it is days / 365 years, so 729
    // gives 1y. Times in the future also read today.
    const Case cases[] = {
        {0, "today"},
        {23 * 3600, "today"},
        {kDay - 1, "today"},
        {kDay, "1d ago"},
        {5 * kDay + 7, "5d ago"},
        {29.9 * kDay, "29d ago"},
        {30 * kDay, "1mo ago"},
        {59 * kDay, "1mo ago"},
        {60 * kDay, "2mo ago"},
        {360 * kDay, "12mo ago"},
        {364 * kDay, "12mo ago"},
        {365 * kDay, "1y ago"},
        {729 * kDay, "1y ago"},
        {730 * kDay, "2y ago"},
        {36500 * kDay, "100y ago"},
        {-10, "today"},
        {-400 * kDay, "today"},
    };
    for (const Case& c : cases) {
        // The age is given in seconds, fractions included, and cast to the time point's duration
        // before it is taken from now.
        const auto modified = engine::timePointFrom(now) - std::chrono::duration_cast<engine::TimePoint::duration>(
                                                               std::chrono::duration<double>(c.ageSeconds));
        EXPECT_EQ(ageLabel(modified, engine::timePointFrom(now)).toStdString(), c.label) << c.ageSeconds;
    }
}

TEST(ClutterList, AgeLabelOfAFarPastTimeDoesNotOverflow) {
    // TimePoint::min lies so far back that the age has to be worked out without overflowing, and
    // it still reads in years. A time at max against now at 0 lies in the future and reads today.
    const auto oldest = engine::TimePoint::min();
    EXPECT_TRUE(ageLabel(oldest, engine::timePointFrom(1'800'000'000)).endsWith("y ago"));
    EXPECT_EQ(ageLabel(engine::TimePoint::max(), engine::timePointFrom(0)), "today");
}

TEST(ClutterList, EveryTypeHasALabelAndASymbol) {
    // Looping over kAllFileTypes means any type lacking a label or a symbol fails here.
    for (const engine::FileType type : engine::kAllFileTypes) {
        EXPECT_FALSE(fileTypeLabel(type).empty());
        EXPECT_FALSE(fileTypeSymbol(type).empty());
    }
    EXPECT_EQ(fileTypeLabel(FileType::diskImage), "Disk images");
    EXPECT_EQ(fileTypeSymbol(FileType::archive), "doc.zipper");
}

}  // namespace
}  // namespace tolm::screens
