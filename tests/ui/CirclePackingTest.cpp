/*
 * Exercises the circle layout. packCircles fits labelled sizes as circles into a width × height
 * area. spiralCluster places raw radii around the origin. CirclePackCache keeps one placed cluster
 * and reuses it for other area sizes. The tests cover the empty cases, the border kept around the
 * area, worked positions for two circles, input order and overlap, and when the cache places the
 * cluster again.
 */
#include "ui/CirclePacking.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tolm::ui;

// No item with a positive size, or a zero or negative side, gives no circles rather than a
// degenerate one.
TEST(CirclePacking, NothingToPackGivesAnEmptyLayout) {
    EXPECT_TRUE(packCircles({}, 400, 300).empty());
    EXPECT_TRUE(packCircles({{"a", 0}, {"b", -5}}, 400, 300).empty());
    EXPECT_TRUE(packCircles({{"a", 100}}, 0, 300).empty());
    EXPECT_TRUE(packCircles({{"a", 100}}, 400, 0).empty());
    EXPECT_TRUE(packCircles({{"a", 100}}, -1, 300).empty());
}

// The single-circle test below puts the border at 24 per side (150 − 24 = 126). A side of 48 or
// less therefore leaves no room, and 49 leaves one unit.
TEST(CirclePacking, AnAreaNoLargerThanItsBordersGivesAnEmptyLayoutNotNegativeRadii) {
    for (double side : {1.0, 20.0, 48.0}) {
        EXPECT_TRUE(packCircles({{"a", 100}, {"b", 50}}, side, 300).empty()) << side;
        EXPECT_TRUE(packCircles({{"a", 100}, {"b", 50}}, 300, side).empty()) << side;
    }
    const auto justRoom = packCircles({{"a", 100}}, 49, 300);
    ASSERT_EQ(justRoom.size(), 1u);
    EXPECT_GT(justRoom[0].radius, 0);
}

TEST(CirclePacking, OneCircleFillsTheTighterDirection) {
    const auto circles = packCircles({{"only", 10000}}, 400, 300);
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].id, "only");
    EXPECT_NEAR(circles[0].center.x(), 200, 1e-9);
    EXPECT_NEAR(circles[0].center.y(), 150, 1e-9);
    EXPECT_NEAR(circles[0].radius, 126, 1e-9);
}

TEST(CirclePacking, TwoEqualCircles) {
    const auto cluster = spiralCluster({100, 100});
    ASSERT_EQ(cluster.size(), 2u);
    // Accepted at candidate 67: distance 3 × 68 = 204, angle 0.25 × 67.
    EXPECT_NEAR(std::hypot(cluster[1].x, cluster[1].y), 204, 1e-6);
    // remainder brings the expected angle into (−π, π], the range atan2 returns: 16.75 − 3 × 2π ≈
    // −2.10.
    EXPECT_NEAR(std::atan2(cluster[1].y, cluster[1].x), std::remainder(16.75, 2 * M_PI), 1e-9);

    // These values fit the cluster above, with circles of radius 100. The second circle sits near
    // (−102.9, −176.1), so the bounds span 376.1 high. (300 − 48) / 376.1 ≈ 0.67 gives radius 67.
    // Moving the bounds' midpoint (−51.45, −88.05) to (200, 150) gives 200 + 51.45 × 0.67 ≈ 234.47
    // and 150 + 88.05 × 0.67 ≈ 209.
    const auto circles = packCircles({{"a", 10000}, {"b", 10000}}, 400, 300);
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_NEAR(circles[0].center.x(), 234.47, 0.01);
    EXPECT_NEAR(circles[0].center.y(), 209.00, 0.01);
    EXPECT_NEAR(circles[1].center.x(), 165.53, 0.01);
    EXPECT_NEAR(circles[1].center.y(), 91.00, 0.01);
    EXPECT_NEAR(circles[0].radius, 67.00, 0.01);
    EXPECT_NEAR(circles[1].radius, 67.00, 0.01);
}

// Items of zero or negative size are dropped, and the rest keep their input order rather than
// being sorted by size.
TEST(CirclePacking, SkippedItemsKeepTheOrderAndTheFirstSitsAtTheCentre) {
    const auto circles =
        packCircles({{"small", 100}, {"zero", 0}, {"big", 40000}, {"neg", -5}, {"mid", 2500}}, 600, 500);
    ASSERT_EQ(circles.size(), 3u);
    EXPECT_EQ(circles[0].id, "small");
    EXPECT_EQ(circles[1].id, "big");
    EXPECT_EQ(circles[2].id, "mid");
    // The first item sits at the spiral's centre even though it is the smallest.
    const auto cluster = spiralCluster({10, 200, 50});
    EXPECT_EQ(cluster[0].x, 0);
    EXPECT_EQ(cluster[0].y, 0);
    // No two circles overlap.
    for (size_t i = 0; i < circles.size(); ++i)
        for (size_t j = i + 1; j < circles.size(); ++j)
            EXPECT_GE(std::hypot(circles[i].center.x() - circles[j].center.x(),
                                 circles[i].center.y() - circles[j].center.y()),
                      circles[i].radius + circles[j].radius);
}

// clusterRuns counts how many times the cache has placed a cluster. A new area size alone only
// rescales the kept cluster, and the result must match a fresh packCircles exactly.
TEST(CirclePacking, CacheRescalesWithoutPlacingAgain) {
    CirclePackCache cache;
    const std::vector<PackItem> items = {{"a", 10000}, {"b", 10000}, {"c", 400}};
    cache.pack(items, 400, 300);
    EXPECT_EQ(cache.clusterRuns(), 1);
    const auto wider = cache.pack(items, 800, 600);
    EXPECT_EQ(cache.clusterRuns(), 1);
    ASSERT_EQ(wider.size(), 3u);
    const auto fresh = packCircles(items, 800, 600);
    for (size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ(wider[i].id, fresh[i].id);
        EXPECT_DOUBLE_EQ(wider[i].center.x(), fresh[i].center.x());
        EXPECT_DOUBLE_EQ(wider[i].radius, fresh[i].radius);
    }
    // New sizes or ids place the cluster again.
    cache.pack({{"a", 10000}, {"b", 9000}, {"c", 400}}, 800, 600);
    // Changing one size or one id is enough to make the cache place the cluster again.
    EXPECT_EQ(cache.clusterRuns(), 2);
    cache.pack({{"a", 10000}, {"x", 9000}, {"c", 400}}, 800, 600);
    EXPECT_EQ(cache.clusterRuns(), 3);
    // The too-narrow rule still holds for a cached cluster: 40 is under the 48 taken by the
    // border.
    EXPECT_TRUE(cache.pack(items, 40, 600).empty());
}
