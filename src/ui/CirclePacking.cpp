/*
 * Turns items into circles whose radius is the square root of their byte count, and drops items of
 * zero or fewer bytes. spiralCluster places the circles one by one in unscaled units. fitCluster
 * then measures the cluster's bounding box and passes one scale and offset to placeCircles, which
 * fits the cluster into the drawing area. packCircles runs this whole path on each call.
 * CirclePackCache keeps the last kept items and their cluster, so a resize with the same ids and
 * byte counts reruns only fitCluster.
 */
#include "ui/CirclePacking.h"

#include <algorithm>
#include <cmath>

namespace tolm::ui {
namespace {

// Caps the spiral positions tried for one circle, so the work for one circle is at most this many
// overlap scans of the circles already placed.
constexpr int kMaxCandidates = 40000;
// Pixels kept free between the cluster's box and the area's edges; the tighter direction gets
// exactly this much.
constexpr double kBorder = 24;

std::vector<PackItem> keptItems(const std::vector<PackItem>& items) {
    std::vector<PackItem> kept;
    kept.reserve(items.size());
    for (const PackItem& item : items) {
        if (item.bytes > 0) kept.push_back(item);
    }
    return kept;
}

// The square root makes a circle's area, not its radius, grow with the bytes: 400 bytes give
// radius 20, and 100 bytes give radius 10.
std::vector<double> radiiOf(const std::vector<PackItem>& kept) {
    std::vector<double> radii;
    radii.reserve(kept.size());
    for (const PackItem& item : kept) radii.push_back(std::sqrt(static_cast<double>(item.bytes)));
    return radii;
}

// Order matters: the same items in another order compare unequal and force a new cluster, since
// placement follows input order.
bool sameInput(const std::vector<PackItem>& a, const std::vector<PackItem>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const PackItem& x, const PackItem& y) { return x.bytes == y.bytes && x.id == y.id; });
}

}  // namespace

std::vector<ClusterCircle> spiralCluster(const std::vector<double>& radii) {
    std::vector<ClusterCircle> placed;
    if (radii.empty()) return placed;
    placed.reserve(radii.size());
    // The gap and the step scale with the largest radius, so the cluster's shape does not depend
    // on the byte unit. With radii 20 and 10, the gap is 0.24 and the step is 0.6.
    const double largest = *std::max_element(radii.begin(), radii.end());
    const double gap = 0.012 * largest;
    const double step = 0.03 * largest;
    // The first circle sits at the origin, and each later circle walks outward from it.
    placed.push_back({0, 0, radii[0]});
    for (size_t i = 1; i < radii.size(); ++i) {
        const double r = radii[i];
        double theta = 0;
        double distance = step;
        double x = 0, y = 0;
        // Candidates lie on a spiral: each try moves one step farther out and a quarter radian
        // round. With radii 20 then 10, the second circle needs 30.24 from the origin, so it stops
        // at the first distance past that, about 30.6.
        for (int t = 0; t < kMaxCandidates; ++t) {
            x = distance * std::cos(theta);
            y = distance * std::sin(theta);
            const bool clear = std::all_of(placed.begin(), placed.end(), [&](const ClusterCircle& c) {
                return std::hypot(x - c.x, y - c.y) >= r + c.r + gap;
            });
            if (clear) break;
            // Repeated addition, not t × step: the positions follow the sums.
            distance += step;
            theta += 0.25;
        }
        // When every candidate overlaps, the last one tried stands.
        placed.push_back({x, y, r});
    }
    return placed;
}

std::vector<PackedCircle> placeCircles(const std::vector<PackItem>& kept, const std::vector<ClusterCircle>& circles,
                                       double scale, double offsetX, double offsetY) {
    std::vector<PackedCircle> out;
    const size_t n = std::min(kept.size(), circles.size());
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const ClusterCircle& c = circles[i];
        out.push_back({kept[i].id, QPointF(offsetX + scale * c.x, offsetY + scale * c.y), scale * c.r});
    }
    return out;
}

std::vector<PackedCircle> fitCluster(const std::vector<PackItem>& kept, const std::vector<ClusterCircle>& circles,
                                     double width, double height) {
    // Sizes that are zero, negative or NaN fail these tests, since any comparison with NaN is
    // false.
    if (circles.empty() || !(width > 0) || !(height > 0)) return {};
    double minX = circles[0].x - circles[0].r, minY = circles[0].y - circles[0].r;
    double maxX = circles[0].x + circles[0].r, maxY = circles[0].y + circles[0].r;
    for (const ClusterCircle& c : circles) {
        minX = std::min(minX, c.x - c.r);
        minY = std::min(minY, c.y - c.r);
        maxX = std::max(maxX, c.x + c.r);
        maxY = std::max(maxY, c.y + c.r);
    }
    // Each side is at least 1, so a degenerate box never divides by zero.
    const double bw = std::max(maxX - minX, 1.0);
    const double bh = std::max(maxY - minY, 1.0);
    // The smaller of the two ratios keeps the whole cluster inside both directions: a 100 by 50
    // box in a 248 by 148 area gets min(200/100, 100/50) = 2.
    const double scale = std::min((width - 2 * kBorder) / bw, (height - 2 * kBorder) / bh);
    // An area no larger than its borders has no room: no circles rather than
    // circles of zero or negative radius.
    if (!(scale > 0)) return {};
    // Centres the scaled box, then shifts it by the box's minimum so that its corner lands there:
    // in the same example, offsetX = (248 − 200)/2 − minX × 2 = 24 − 2·minX.
    const double offsetX = (width - bw * scale) / 2 - minX * scale;
    const double offsetY = (height - bh * scale) / 2 - minY * scale;
    return placeCircles(kept, circles, scale, offsetX, offsetY);
}

std::vector<PackedCircle> packCircles(const std::vector<PackItem>& items, double width, double height) {
    const std::vector<PackItem> kept = keptItems(items);
    if (kept.empty() || !(width > 0) || !(height > 0)) return {};
    return fitCluster(kept, spiralCluster(radiiOf(kept)), width, height);
}

std::vector<PackedCircle> CirclePackCache::pack(const std::vector<PackItem>& items, double width, double height) {
    std::vector<PackItem> kept = keptItems(items);
    if (kept.empty() || !(width > 0) || !(height > 0)) return {};
    // Reruns the placement only on the first call or when the kept ids or byte counts differ;
    // m_runs counts those runs.
    if (!m_valid || !sameInput(kept, m_kept)) {
        m_cluster = spiralCluster(radiiOf(kept));
        // The radii are taken from kept before it is moved here; the order of these two lines
        // matters.
        m_kept = std::move(kept);
        m_valid = true;
        ++m_runs;
    }
    return fitCluster(m_kept, m_cluster, width, height);
}

}  // namespace tolm::ui
