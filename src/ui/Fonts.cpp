#include "ui/Fonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace tolm::ui {
namespace {

int pixels(double size) { return std::max(1, static_cast<int>(std::lround(size))); }

QString monoFamily() {
    static const QString family = [] {
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // Some platform plugins (offscreen among them) answer with a generic
        // alias; fontconfig resolves "monospace" to the installed face.
        return fixed.family().isEmpty() ? QStringLiteral("monospace") : fixed.family();
    }();
    return family;
}

}  // namespace

QFont uiFont(double pixelSize, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixels(pixelSize));
    font.setWeight(weight);
    return font;
}

QFont monoFont(double pixelSize, QFont::Weight weight) {
    QFont font(monoFamily());
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(pixels(pixelSize));
    font.setWeight(weight);
    return font;
}

}  // namespace tolm::ui
