#pragma once
// The rounded, filled and outlined container the screens group content in.
// It pads its content on all four sides, takes the full width it is offered
// and is as tall as the padded content needs at that width (content that
// wraps makes it taller). Content whose horizontal size policy expands fills
// the width; other content keeps its preferred width at the leading edge.
// It is painted as a Panel of radius kCornerRadius. Colours follow the
// window's palette at paint time. Main thread only.

#include "ui/widgets/Surfaces.h"

class QVBoxLayout;

namespace tolm::ui {

class Card : public Panel {
    Q_OBJECT
public:
    inline static constexpr double kCornerRadius = 14;

    explicit Card(double padding, QWidget* parent = nullptr);

    // Takes ownership; replaces (and deletes) any earlier content.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    double padding() const { return m_padding; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double m_padding;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

}  // namespace tolm::ui
