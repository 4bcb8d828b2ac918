#pragma once
// Measures, on a screenshot, how well each text and each control's outline
// stands out from what it is drawn on. A text's ground is the commonest
// colour of its area (the label's background, a button's or a badge's fill);
// a check box's is the middle colour (by luminance) of a ring just outside
// the box. The ink is the pixel of the area that contrasts most with the
// ground. The screenshot is rendered four times larger, so that the strokes
// of small text reach their full colour rather than an anti-aliased blend.
// Screens hand in their widgets; whatever a widget paints itself (list cards,
// bubbles) comes as extra areas.

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace tolm::test {

struct ContrastCheck {
    QString what;   // for the failure message
    QRect area;     // in the screenshot's pixels
    double needed;  // 4.5 for text, 3 for a control's outline
    // For an outline: how far outside `area` the ground is read. Unset for
    // text: the ground is the area's commonest colour.
    std::optional<int> ring = std::nullopt;
};

// Every shown and enabled text label, button with a text, safety badge and
// check box (its box and its text) inside `root`, in root's coordinates.
std::vector<ContrastCheck> contrastChecks(QWidget& root);

// The ratio measured for one check; `shot` may have a device pixel ratio
// (areas are in its logical pixels).
double measuredContrast(const QImage& shot, const ContrastCheck& check);

// One line per check that falls short: what, measured and needed ratio;
// empty when every check passes. `context` starts each line.
QString contrastFailures(const QImage& shot, const std::vector<ContrastCheck>& checks, const QString& context);

// Renders `root` four times larger and measures contrastChecks(root) and `extra` (areas in root's
// coordinates) on it; the failures as above.
QString auditContrast(QWidget& root, const QString& context, const std::vector<ContrastCheck>& extra = {});

}  // namespace tolm::test
