#pragma once
// The five grades top to bottom, each a dot in its colour and its label, the
// current one larger, ringed and in its colour; a hairline runs through the
// dots. Main thread only.

#include <QWidget>

#include "screens/system/HealthScore.h"

namespace tolm::screens {

class HealthGradeScale : public QWidget {
public:
    explicit HealthGradeScale(QWidget* parent = nullptr);

    void setCurrent(HealthGrade grade);
    HealthGrade current() const { return m_current; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kRowSpacing = 12;
    static constexpr int kDotSlot = 14;
    static constexpr int kGap = 10;
    int rowHeight() const;

    HealthGrade m_current = HealthGrade::excellent;
};

}  // namespace tolm::screens
