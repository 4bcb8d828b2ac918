#pragma once
// Packs one circle per item, area proportional to its byte count, greedily in
// input order on a spiral around the first circle, then scales and centres the
// cluster into a drawing area with 24 pixels free on each side of the tighter
// direction. Pure functions (no widgets); any thread.

#include <QPointF>
#include <QString>

#include <cstdint>
#include <vector>

namespace tolm::ui {

struct PackItem {
    QString id;
    std::int64_t bytes = 0;  // allocated bytes; 0 or fewer gets no circle
};

struct PackedCircle {
    QString id;
    QPointF center;     // drawing-area pixels, origin top-left, y down
    double radius = 0;  // pixels
};

// A circle of the unscaled cluster: unit = square root of a byte, the first
// circle's centre at the origin.
struct ClusterCircle {
    double x = 0;
    double y = 0;
    double r = 0;
};

// One circle for each item with bytes above 0, in input order. Empty when
// nothing is kept, the area is not positive, or the area leaves no room once
// the 24-pixel borders are taken (48 pixels or less in either direction).
std::vector<PackedCircle> packCircles(const std::vector<PackItem>& items, double width, double height);

// The unscaled spiral placement of circles of the given radii.
std::vector<ClusterCircle> spiralCluster(const std::vector<double>& radii);

// Pairs kept items with cluster circles in order: centre = offset + scale ×
// (x, y), radius = scale × r.
std::vector<PackedCircle> placeCircles(const std::vector<PackItem>& kept, const std::vector<ClusterCircle>& circles,
                                       double scale, double offsetX, double offsetY);

// Scales and centres a cluster into an area (steps shared by packCircles and
// the cache). Empty when the area leaves no room.
std::vector<PackedCircle> fitCluster(const std::vector<PackItem>& kept, const std::vector<ClusterCircle>& circles,
                                     double width, double height);

// Remembers the last cluster by its input (kept ids and byte counts), so a
// new area only rescales and re-centres it.
class CirclePackCache {
public:
    std::vector<PackedCircle> pack(const std::vector<PackItem>& items, double width, double height);
    // How many times the spiral placement has run (for tests).
    int clusterRuns() const { return m_runs; }

private:
    std::vector<PackItem> m_kept;
    std::vector<ClusterCircle> m_cluster;
    bool m_valid = false;
    int m_runs = 0;
};

}  // namespace tolm::ui
