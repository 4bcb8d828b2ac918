#pragma once
// Measures, on screenshots, how well each text and each control stands out
// from what it is drawn on. Two renders serve two questions:
// - drawn: four times larger, so that the strokes of small text reach their
//   full colour. It tells whether the colours chosen read on their ground.
//   A text's ground is the commonest colour of its area (the label's
//   background, a button's fill); a check box outline's is the middle colour
//   (by luminance) of a ring just outside the box. The ink is the pixel of the
//   area that contrasts most with the ground.
// - seen: at the window's own size, the pixels an eye sees, where the strokes
//   of small text are thinner than a pixel and show lighter than their
//   colour. A word on a fill of its own (a badge, a tag, the Health grade) is
//   measured here: the fill is the commonest colour of its area, the ink the
//   pixel farthest from it (the darkest text pixel on a light fill). So is a
//   ticked box: the commonest colour inside it against the commonest colour
//   of a ring just outside it (the row).
// Screens hand in their widgets; whatever a widget paints itself (list cards,
// bubbles, badges) comes as extra areas.

#include <QImage>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace tolm::test {

struct ContrastCheck {
    enum class Measure {
        drawnText,     // on the larger render: the area's commonest colour against its farthest pixel
        drawnOutline,  // on the larger render: the ring's middle colour against the area's farthest pixel
        seenText,      // at its own size: the area's commonest colour (its fill) against its farthest pixel
        seenFill,      // at its own size: the commonest colour inside the area against the ring's commonest
    };

    QString what;   // for the failure message
    QRect area;     // in the screenshot's logical pixels
    double needed;  // 4.5 for text, 3 for a control's outline or fill
    // For drawnOutline and seenFill: how far outside `area` the ground is read.
    std::optional<int> ring = std::nullopt;
    Measure measure = Measure::drawnText;
};

// Every shown and enabled text label, button with a text, badge, tag, fading
// label and check box (its box and its text) inside `root`, in root's
// coordinates. Badges, tags and fading labels are measured as seen; so is a
// ticked box's fill. Other texts and an unticked box's outline as drawn.
std::vector<ContrastCheck> contrastChecks(QWidget& root);

// `root` rendered `scale` times larger, with that device pixel ratio.
QImage renderedAt(QWidget& root, int scale);

// The ratio measured for one check on `shot`, whatever its device pixel ratio
// (areas are in its logical pixels); the caller picks the render the check's
// measure asks for.
double measuredContrast(const QImage& shot, const ContrastCheck& check);

// Renders `root` four times larger and at its own size, and measures
// contrastChecks(root) and `extra` (areas in root's coordinates) each on the
// render its measure asks for. One line per check that falls short: what,
// measured and needed ratio; empty when every check passes. `context` starts
// each line.
QString auditContrast(QWidget& root, const QString& context, const std::vector<ContrastCheck>& extra = {});

}  // namespace tolm::test
