#pragma once
// A one-pixel horizontal divider in the palette's hairline colour, read at
// paint time. Main thread only.

#include <QWidget>

namespace tolm::screens {

class Hairline : public QWidget {
public:
    explicit Hairline(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace tolm::screens
