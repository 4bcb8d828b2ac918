#pragma once
// The stand-in view of a screen that has no view of its own yet: the screen's
// symbol in its tint, its title and its subtitle, centred. Main thread only.

#include <QWidget>

#include "model/Screen.h"

namespace tolm::app {

class EmptyScreenView : public QWidget {
public:
    explicit EmptyScreenView(model::Screen screen, QWidget* parent = nullptr);

    model::Screen screen() const { return m_screen; }

private:
    model::Screen m_screen;
};

}  // namespace tolm::app
