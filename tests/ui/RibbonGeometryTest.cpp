/*
 * Tests ribbonTotal and ribbonBar, which work out the geometry of a storage bar: the byte total,
 * and how a pixel width is shared among the segments, the 2 px gaps and a trailing filler. Only
 * the free bytes are clamped at zero in the total. A table of BarCase rows, run as one
 * parameterised test, holds widths for proportional, zero and negative inputs, and PrintTo names
 * each row readably in failures.
 */
#include "ui/RibbonGeometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <ostream>
#include <vector>

namespace tolm::ui {
namespace {

TEST(RibbonGeometry, TotalClampsOnlyTheFreeBytes) {
    const std::vector<std::int64_t> segments{30, 10};
    EXPECT_EQ(ribbonTotal(segments, 60), 100.0);
    // Free bytes of -50 count as 0, leaving 30 + 10 = 40.
    EXPECT_EQ(ribbonTotal(segments, -50), 40.0);
    EXPECT_EQ(ribbonTotal({}, 7), 7.0);
    EXPECT_EQ(ribbonTotal({}, -7), 0.0);
    const std::vector<std::int64_t> withNegative{30, -10};
    // Segments are not clamped: 30 + (-10) gives 20.
    EXPECT_EQ(ribbonTotal(withNegative, 0), 20.0);
}

TEST(RibbonGeometry, TotalSumsLargeFiguresWithoutLoss) {
    const std::vector<std::int64_t> segments{std::int64_t{1} << 52, 1};
    // 2^52 + 1 is still exact in a double, so the total must keep the trailing 1.
    EXPECT_EQ(ribbonTotal(segments, 0), static_cast<double>((std::int64_t{1} << 52) + 1));
}

// widths and filler are the expected outputs for the inputs listed above them.
struct BarCase {
    const char* name;
    std::vector<std::int64_t> segments;
    std::int64_t freeBytes;
    double width;
    std::vector<double> widths;
    double filler;
};

// Read by GoogleTest when a case fails (otherwise it prints the raw bytes).
void PrintTo(const BarCase& c, std::ostream* out) {
    *out << c.name << ": segments {";
    for (size_t i = 0; i < c.segments.size(); ++i) *out << (i ? ", " : "") << c.segments[i];
    *out << "}, free " << c.freeBytes << ", width " << c.width;
}

class RibbonBarCases : public ::testing::TestWithParam<BarCase> {};

TEST(RibbonBarCases, PrintReadably) {
    // The printed form shows only the inputs, not the expected widths.
    const BarCase c{"proportional", {30, 10}, 60, 200, {60, 20}, 116};
    EXPECT_EQ(::testing::PrintToString(c), "proportional: segments {30, 10}, free 60, width 200");
}

TEST_P(RibbonBarCases, WidthsAndFiller) {
    const BarCase& c = GetParam();
    const RibbonBar bar = ribbonBar(c.segments, c.freeBytes, c.width);
    // The sizes are asserted first so the loop below never indexes past the end of the result.
    ASSERT_EQ(bar.segmentWidths.size(), c.widths.size());
    for (size_t i = 0; i < c.widths.size(); ++i) EXPECT_DOUBLE_EQ(bar.segmentWidths[i], c.widths[i]) << i;
    EXPECT_DOUBLE_EQ(bar.fillerWidth, c.filler);
}

// The name lambda makes each row's name part of the test name, so the names must be unique
// identifiers. In negativeFree the total is 40, so the widths are 200 × 30/40 = 150 and 50, with
// no gaps and no filler; in negativeSegment the total is 40, so 60 gets 150 on a 100 px bar and
// -20 gets 0.
INSTANTIATE_TEST_SUITE_P(Cases, RibbonBarCases,
                         ::testing::Values(
                             // 200 wide: 60 and 20, two gaps of 2, the filler gets 116.
                             BarCase{"proportional", {30, 10}, 60, 200, {60, 20}, 116},
                             // Below-zero free space: the segments share the whole bar, no filler.
                             BarCase{"negativeFree", {30, 10}, -5, 200, {150, 50}, 0},
                             BarCase{"noSegmentsNoFree", {}, 0, 200, {}, 200},
                             BarCase{"noSegmentsNegativeFree", {}, -1, 200, {}, 200},
                             // A zero-byte segment still takes its slot and its gap.
                             BarCase{"zeroSegments", {0, 0}, 0, 200, {0, 0}, 196},
                             BarCase{"zeroSegmentAmongOthers", {50, 0}, 50, 100, {50, 0}, 46},
                             // A negative segment is never given a negative width.
                             BarCase{"negativeSegment", {60, -20}, 0, 100, {150, 0}, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RibbonGeometry, SegmentsFillTheBarWhenFreeSpaceIsBelowZero) {
    const std::vector<std::int64_t> segments{5, 7, 11};
    // The total is 5 + 7 + 11 = 23 once the negative free space counts as zero, so the widths must
    // add up to the full 230.
    const RibbonBar bar = ribbonBar(segments, -1000, 230);
    EXPECT_DOUBLE_EQ(std::accumulate(bar.segmentWidths.begin(), bar.segmentWidths.end(), 0.0), 230.0);
    EXPECT_EQ(bar.fillerWidth, 0.0);
}

}  // namespace
}  // namespace tolm::ui
