#pragma once
// How a volume's space divides: a 22 px bar in which each segment takes a
// share of the width proportional to its bytes, then the free space as a
// neutral filler, and below it a wrapping legend naming each segment with its
// colour and size. Labels are shown as given. Main thread only.

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace tolm::ui {

class FlowRow;

struct RibbonSegment {
    QString label;
    std::int64_t bytes = 0;
    QColor color;
};

class StorageRibbon : public QWidget {
    Q_OBJECT
public:
    inline static constexpr int kBarHeight = 22;
    inline static constexpr double kBarRadius = 6;

    explicit StorageRibbon(QWidget* parent = nullptr);
    StorageRibbon(const QList<RibbonSegment>& segments, std::int64_t freeBytes, QWidget* parent = nullptr);

    void setFigures(const QList<RibbonSegment>& segments, std::int64_t freeBytes);
    const QList<RibbonSegment>& segments() const { return m_segments; }
    std::int64_t freeBytes() const { return m_freeBytes; }

    // The legend's entries, one per segment, in order (for tests).
    QWidget* legend() const { return m_legend; }

private:
    class Bar;
    void rebuildLegend();

    QList<RibbonSegment> m_segments;
    std::int64_t m_freeBytes = 0;
    Bar* m_bar;
    QWidget* m_legend;
    FlowRow* m_flow;
};

}  // namespace tolm::ui
