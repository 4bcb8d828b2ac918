#pragma once
// A screen's catalogue texts as QStrings for the widgets.

#include <QString>

#include "model/Screen.h"

namespace tolm::app {

inline QString screenTitle(model::Screen screen) {
    const std::string_view text = model::title(screen);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

inline QString screenSubtitle(model::Screen screen) {
    const std::string_view text = model::subtitle(screen);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace tolm::app
