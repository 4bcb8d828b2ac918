#pragma once
// The application's mark: the brand-gradient disc holding the drive symbol.
// One description serves the About window, the window icon and the icon files
// the build installs, so they never drift apart. Main thread only (it draws
// with the icon font).

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QRectF>

#include <array>

class QPainter;

namespace tolm::ui {

// Pixel sizes of the icon files installed under share/icons/hicolor.
inline constexpr std::array<int, 8> kAppIconSizes = {16, 22, 24, 32, 48, 64, 128, 256};

// Paints the disc and its symbol centred in `box`, the disc as wide as the
// box's shorter side.
void paintAppMark(QPainter& painter, const QRectF& box);

// The mark as an icon file draws it: a transparent square of `side` pixels
// with a small margin around the disc.
QImage appMarkImage(int side);

// The window icon: the mark drawn at every size in kAppIconSizes.
QIcon appIcon();

// The same mark as a scalable SVG document (the symbol as a path, so the file
// needs no font).
QByteArray appMarkSvg();

}  // namespace tolm::ui
