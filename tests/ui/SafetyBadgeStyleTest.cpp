#include <QImage>
#include <gtest/gtest.h>

#include "ui/Contrast.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/SafetyBadge.h"

namespace tolm::ui {
namespace {

using engine::ReclaimSafety;

QImage render(ReclaimSafety safety, const TolmTheme& theme) {
    SafetyBadge badge(safety, SafetyBadge::Style::fixed);
    applyTheme(&badge, theme);
    badge.resize(badge.sizeHint());
    QImage image(badge.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    badge.render(&image, {}, {}, QWidget::RenderFlags());
    return image;
}

// The label keeps the grade's hue and reads on its wash over the card at
// the contrast a small word's colour aims at (so that its thin strokes reach
// 4.5:1 on screen): deepened (lifted, when dark) only where the grade's own
// colour would not get there.
void expectReadsInItsHue(const SafetyBadge& badge, const TolmTheme& theme, const QColor& grade) {
    const QColor text = badge.textColor();
    const double aim = paintedContrast(badge.font());
    EXPECT_GT(aim, kTextContrast) << "a 9-pixel word aims higher";
    EXPECT_NEAR(text.hsvHueF(), grade.hsvHueF(), 0.01) << badge.label().toStdString();
    QColor wash = grade;
    wash.setAlphaF(0.22f);
    EXPECT_GE(contrastRatio(text, composited(wash, theme.surface)), aim) << badge.label().toStdString();
    if (contrastRatio(grade, composited(wash, theme.surface)) >= aim) {
        EXPECT_EQ(text, grade);
    }
}

TEST(SafetyBadgeStyle, FixedGradesDifferInTextAndColourOnly) {
    struct Case {
        ReclaimSafety safety;
        QString label;
        QColor color;
    };
    const Case cases[] = {
        {ReclaimSafety::safe, "safe", QColor(246, 215, 154)},
        {ReclaimSafety::regenerates, "regenerates", QColor(232, 160, 44)},
        {ReclaimSafety::review, "review", QColor(192, 73, 47)},
    };
    int height = -1;
    for (const Case& c : cases) {
        SafetyBadge badge(c.safety, SafetyBadge::Style::fixed);
        EXPECT_EQ(badge.label(), c.label);
        expectReadsInItsHue(badge, TolmTheme::dark(), c.color);
        EXPECT_EQ(SafetyBadge::fixedColor(c.safety), c.color);
        EXPECT_EQ(badge.sizeHint(), SafetyBadge::fixedSize(c.safety));
        const QFontMetrics metrics(badge.font());
        EXPECT_EQ(badge.sizeHint().width(), metrics.horizontalAdvance(c.label) + 12);  // 6 px each side
        if (height < 0) height = badge.sizeHint().height();
        EXPECT_EQ(badge.sizeHint().height(), height);  // same font and insets for every grade
        EXPECT_EQ(badge.font().pixelSize(), 9);
        EXPECT_EQ(badge.font().weight(), QFont::Medium);
    }
}

// The same grade colours in both palettes, each label readable on its wash:
// on a ticked row's wash too.
TEST(SafetyBadgeStyle, FixedBadgeKeepsItsColoursAndReadsInBothPalettes) {
    for (const TolmTheme& theme : {TolmTheme::dark(), TolmTheme::light()}) {
        for (ReclaimSafety safety : engine::kAllReclaimSafeties) {
            QWidget window;
            applyTheme(&window, theme);
            auto* badge = new SafetyBadge(safety, SafetyBadge::Style::fixed, &window);
            expectReadsInItsHue(*badge, theme, SafetyBadge::fixedColor(safety));
            QColor rowWash = theme.accent;
            rowWash.setAlphaF(0.1f);
            const QColor ticked = composited(rowWash, theme.surface);
            badge->setGround(ticked);
            QColor wash = SafetyBadge::fixedColor(safety);
            wash.setAlphaF(0.22f);
            EXPECT_GE(contrastRatio(badge->textColor(), composited(wash, ticked)), paintedContrast(badge->font()))
                << int(safety);
            EXPECT_FALSE(render(safety, theme).isNull());
        }
    }
}

}  // namespace
}  // namespace tolm::ui
