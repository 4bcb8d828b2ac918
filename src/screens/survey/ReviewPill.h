#pragma once
// The amber call to action of the reclaim summary: dark text on a capsule
// filled with the brand gradient, the same in both palettes. Main thread only.

#include <QAbstractButton>

namespace tolm::screens {

class ReviewPill : public QAbstractButton {
public:
    explicit ReviewPill(const QString& text, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kPadX = 18;
    static constexpr int kPadY = 11;
};

}  // namespace tolm::screens
