#pragma once
// The four first-run pages, in order: symbol, colour, title and text. Fixed
// data; the texts are shown verbatim.

#include <QColor>
#include <QString>

#include <span>
#include <string_view>

namespace tolm::app {

struct WelcomePage {
    std::string_view symbol;  // looked up by ui::Symbols
    QRgb color;               // opaque sRGB; the tint of the screen the page is about
    const char* title;
    const char* body;
};

std::span<const WelcomePage> welcomePages();

}  // namespace tolm::app
