#pragma once
// A button without a bezel whose label is one symbol, in the palette's soft
// ink; an accent ring shows focus that came from the keyboard. Main thread
// only.

#include <QAbstractButton>

#include <string>

namespace tolm::ui {

class SymbolButton : public QAbstractButton {
public:
    SymbolButton(std::string symbol, double pixelSize, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string m_symbol;
    double m_pixelSize;
};

}  // namespace tolm::ui
