#include <QImage>
#include <gtest/gtest.h>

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
        EXPECT_EQ(badge.textColor(), c.color);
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

TEST(SafetyBadgeStyle, FixedBadgeLooksTheSameInBothPalettes) {
    for (ReclaimSafety safety : engine::kAllReclaimSafeties) {
        EXPECT_EQ(render(safety, TolmTheme::dark()), render(safety, TolmTheme::light())) << int(safety);
    }
}

}  // namespace
}  // namespace tolm::ui
