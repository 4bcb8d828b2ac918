/*
 * Measures the contrast of the texts and controls in a widget tree. contrastChecks walks the
 * visible, enabled, unfaded children and turns each text-bearing widget or checkbox into a check:
 * an area in root coordinates, a required ratio and a way of measuring. auditContrast renders the
 * root twice, at four times size and at natural size, and measures each check on the render that
 * suits its kind. measuredContrast finds a background colour for the kind and returns the highest
 * ratio of any pixel in the area against it. Every shortfall becomes one line of the returned
 * report.
 */
#include "screens/ContrastAudit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "ui/Contrast.h"
#include "ui/widgets/FadingLabel.h"
#include "ui/widgets/NumericLabel.h"
#include "ui/widgets/SafetyBadge.h"
#include "ui/widgets/Tag.h"

namespace tolm::test {
namespace {

// Rendered this many times larger, a small text's strokes cover whole pixels.
constexpr int kDrawnScale = 4;

using Measure = ContrastCheck::Measure;

// The seen kinds are measured on the natural-size render, where colours appear as the eye sees
// them.
bool seen(const ContrastCheck& check) {
    return check.measure == Measure::seenText || check.measure == Measure::seenFill;
}

// The pixels of the one-pixel ring `distance` outside `area` (its own edge
// at 0), clipped to the image.
std::vector<QColor> ring(const QImage& shot, const QRect& area, int distance) {
    // The rectangle grows by `distance` on every side; for a 5×5 area at (10,10) with distance 2,
    // the ring runs from 8 to 16 on both axes.
    const QRect r = area.adjusted(-distance, -distance, distance, distance);
    std::vector<QColor> pixels;
    const auto take = [&](int x, int y) {
        if (shot.rect().contains(x, y)) pixels.push_back(shot.pixelColor(x, y));
    };
    // The top and bottom rows take the corners, and the side loops skip them so that no pixel is
    // counted twice.
    for (int x = r.left(); x <= r.right(); ++x) {
        take(x, r.top());
        take(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        take(r.left(), y);
        take(r.right(), y);
    }
    return pixels;
}

// The commonest exact colour of `pixels`.
QColor commonest(const std::vector<QRgb>& pixels) {
    std::map<QRgb, int> counts;
    // Alpha is forced opaque, so pixels with the same colour and different alpha count together.
    for (const QRgb pixel : pixels) ++counts[pixel | 0xFF000000u];
    const auto top = std::max_element(counts.begin(), counts.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor::fromRgb(top->first);
}

// Row by row, clipped to the image, so an area hanging off the edge yields only its visible
// pixels.
std::vector<QRgb> pixelsOf(const QImage& shot, const QRect& area) {
    std::vector<QRgb> pixels;
    const QRect inside = area.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) pixels.push_back(shot.pixel(x, y));
    }
    return pixels;
}

// Faded content is an inactive part (a held-back row, a dimmed list entry),
// which the contrast minimums leave out, as they leave out disabled controls.
bool faded(const QWidget& widget, const QWidget& root) {
    // Checks the widget and each ancestor up to, but not including, the root; one enabled opacity
    // effect below 1 anywhere on the way is enough.
    for (const QWidget* w = &widget; w && w != &root; w = w->parentWidget()) {
        const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(w->graphicsEffect());
        if (effect && effect->isEnabled() && effect->opacity() < 1.0) return true;
    }
    return false;
}

// Builds the label for a failure line: class name, object name if set, and up to 40 characters of
// text. Later casts override earlier ones, so for example a Tag's own text wins over the text of a
// base label.
QString describe(const QWidget& widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) text = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) text = button->text();
    if (const auto* badge = dynamic_cast<const ui::SafetyBadge*>(&widget)) text = badge->label();
    if (const auto* tag = dynamic_cast<const ui::Tag*>(&widget)) text = tag->text();
    if (const auto* fading = dynamic_cast<const ui::FadingLabel*>(&widget)) text = fading->text();
    QString name = QString::fromLatin1(widget.metaObject()->className());
    if (!widget.objectName().isEmpty()) name += QLatin1Char('#') + widget.objectName();
    return name + QStringLiteral(" \"") + text.left(40) + QLatin1Char('"');
}

}  // namespace

std::vector<ContrastCheck> contrastChecks(QWidget& root) {
    std::vector<ContrastCheck> checks;
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        // Widgets hidden relative to the root, disabled controls, separate windows and faded
        // content are all left out.
        if (!widget->isVisibleTo(&root) || !widget->isEnabled() || widget->isWindow() || faded(*widget, root)) continue;
        // What shows of it: a row scrolled out of view is not measured.
        const QRect shown = widget->visibleRegion().boundingRect();
        // Slivers under 4 pixels in either direction are too small to measure.
        if (shown.width() < 4 || shown.height() < 4) continue;
        const QPoint origin = widget->mapTo(&root, QPoint(0, 0));
        const QRect inRoot = shown.translated(origin);
        if (auto* box = qobject_cast<QCheckBox*>(widget)) {
            QStyleOptionButton option;
            option.initFrom(box);
            option.text = box->text();
            // Asks the style where it draws the indicator, in the box's own coordinates.
            const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            // An empty box is its outline on the row; a ticked one is its
            // fill, which must stand out from the row as a whole.
            if (box->checkState() == Qt::Unchecked) {
                checks.push_back({describe(*box) + QStringLiteral(" box"), indicator.translated(origin),
                                  ui::kOutlineContrast, 2, Measure::drawnOutline});
            } else {
                checks.push_back({describe(*box) + QStringLiteral(" ticked box"), indicator.translated(origin),
                                  ui::kOutlineContrast, 2, Measure::seenFill});
            }
            // The box's words get a text check of their own, on the area the style gives for its
            // contents.
            if (!box->text().isEmpty()) {
                const QRect words = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
                checks.push_back({describe(*box), words.translated(origin), ui::kTextContrast});
            }
            continue;
        }
        bool text = false;
        if (auto* label = qobject_cast<QLabel*>(widget))
            text = !label->text().trimmed().isEmpty() && label->pixmap().isNull();
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = !button->text().trimmed().isEmpty();
        if (dynamic_cast<ui::NumericLabel*>(widget) != nullptr) text = true;
        // A word on a fill of its own, as the eye sees it.
        auto* fading = dynamic_cast<ui::FadingLabel*>(widget);
        if (dynamic_cast<ui::SafetyBadge*>(widget) != nullptr || dynamic_cast<ui::Tag*>(widget) != nullptr ||
            (fading != nullptr && !fading->text().trimmed().isEmpty())) {
            // These get a seen-text check with no ring.
            checks.push_back({describe(*widget), inRoot, ui::kTextContrast, std::nullopt, Measure::seenText});
            continue;
        }
        if (text) checks.push_back({describe(*widget), inRoot, ui::kTextContrast});
    }
    return checks;
}

double measuredContrast(const QImage& shot, const ContrastCheck& check) {
    // Check areas are logical; at a ratio of 4, an area (10,5) 20×8 becomes (40,20) 80×32 in
    // pixels.
    const double scale = shot.devicePixelRatio();
    const QRect area(QPoint(qRound(check.area.x() * scale), qRound(check.area.y() * scale)),
                     QSize(qRound(check.area.width() * scale), qRound(check.area.height() * scale)));
    const QRect inside = area.intersected(shot.rect());
    // 21 is the top of the 1-to-21 contrast scale, so a check with nothing to measure always
    // passes.
    if (inside.isEmpty()) return 21;
    // Starts at 1, the lowest possible ratio, and keeps the largest ratio of any pixel in the area
    // against `ground`.
    const auto farthestFrom = [&](const QColor& ground) {
        double best = 1;
        for (const QRgb pixel : pixelsOf(shot, inside)) best = std::max(best, ui::contrastRatio(QColor(pixel), ground));
        return best;
    };
    switch (check.measure) {
        // The area's commonest exact colour is taken as its fill, and the pixel farthest from it
        // as the text.
        case Measure::seenText: return farthestFrom(commonest(pixelsOf(shot, inside)));
        case Measure::seenFill: {
            // Two pixels in from the edge: the box's anti-aliased rim is
            // neither fill nor row.
            const int inset = qRound(2 * scale);
            const QRect core = inside.adjusted(inset, inset, -inset, -inset);
            // The ring lies check.ring logical pixels outside the area, or 2 if unset, scaled like
            // the area.
            const std::vector<QColor> around = ring(shot, area, qRound(check.ring.value_or(2) * scale));
            if (core.isEmpty() || around.empty()) return 21;
            std::vector<QRgb> row;
            for (const QColor& color : around) row.push_back(color.rgb());
            // Fill against row: the commonest colour of the core against the commonest colour of
            // the ring.
            return ui::contrastRatio(commonest(pixelsOf(shot, core)), commonest(row));
        }
        case Measure::drawnOutline: {
            std::vector<QColor> around = ring(shot, area, qRound(check.ring.value_or(2) * scale));
            if (around.empty()) return 21;
            // The ring's median by luminance stands for the row behind the outline, so a few dark
            // or light stray pixels do not move it.
            std::sort(around.begin(), around.end(), [](const QColor& a, const QColor& b) {
                return ui::relativeLuminance(a) < ui::relativeLuminance(b);
            });
            return farthestFrom(around[around.size() / 2]);
        }
        case Measure::drawnText: break;
    }
    // The commonest colour, in buckets of 8 levels per channel, as the mean
    // of its bucket: the scaled render's edges blend a little.
    std::map<int, std::array<long long, 4>> buckets;
    for (const QRgb pixel : pixelsOf(shot, inside)) {
        // Each channel keeps its top 5 bits: (200,100,50) becomes 25, 12 and 6, giving the key
        // 25<<10 | 12<<5 | 6 = 25990.
        auto& bucket = buckets[(qRed(pixel) >> 3) << 10 | (qGreen(pixel) >> 3) << 5 | (qBlue(pixel) >> 3)];
        bucket[0] += qRed(pixel);
        bucket[1] += qGreen(pixel);
        bucket[2] += qBlue(pixel);
        ++bucket[3];
    }
    const auto top = std::max_element(buckets.begin(), buckets.end(),
                                      [](const auto& a, const auto& b) { return a.second[3] < b.second[3]; });
    const auto& sum = top->second;
    // The mean of the fullest bucket, using integer division, is taken as the background.
    return farthestFrom(QColor(int(sum[0] / sum[3]), int(sum[1] / sum[3]), int(sum[2] / sum[3])));
}

QImage renderedAt(QWidget& root, int scale) {
    // The image is scale times the logical size, and its device pixel ratio lets render() paint in
    // logical coordinates at that resolution; it is filled black first, so anything the widgets
    // leave unpainted shows as black.
    QImage shot(root.size() * scale, QImage::Format_RGB32);
    shot.setDevicePixelRatio(scale);
    shot.fill(Qt::black);
    root.render(&shot);
    return shot;
}

QString auditContrast(QWidget& root, const QString& context, const std::vector<ContrastCheck>& extra) {
    const QImage drawn = renderedAt(root, kDrawnScale);
    const QImage asSeen = renderedAt(root, 1);
    // Widget-derived checks come first, followed by the caller's extra ones.
    std::vector<ContrastCheck> checks = contrastChecks(root);
    checks.insert(checks.end(), extra.begin(), extra.end());
    std::printf("contrast: %s, %zu texts and controls measured\n", qPrintable(context), checks.size());
    QString failures;
    for (const ContrastCheck& check : checks) {
        const double ratio = measuredContrast(seen(check) ? asSeen : drawn, check);
        // The 1e-9 lets a ratio that equals the requirement pass despite floating-point rounding;
        // an empty return means every check passed.
        if (ratio + 1e-9 >= check.needed) continue;
        failures += QStringLiteral("%1: %2 at (%3,%4) reads %5:1, needs %6:1\n")
                        .arg(context, check.what)
                        .arg(check.area.x())
                        .arg(check.area.y())
                        .arg(ratio, 0, 'f', 2)
                        .arg(check.needed, 0, 'f', 1);
    }
    return failures;
}

}  // namespace tolm::test
