#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "ui/Contrast.h"
#include "ui/Fonts.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/Tag.h"

namespace tolm::ui {
namespace {

TEST(Tag, IsItsWordPaddedOnAWashOfItsRoleColour) {
    const QFont font = uiFont(9, QFont::DemiBold);
    for (const TolmTheme& theme : {TolmTheme::dark(), TolmTheme::light()}) {
        Tag tag(QStringLiteral("timeline"), font, ThemeRole::ink, ThemeRole::accentSoft, 0.25, QSize(12, 4));
        applyTheme(&tag, theme);
        const QFontMetrics metrics(font);
        EXPECT_EQ(tag.sizeHint(), QSize(metrics.horizontalAdvance(tag.text()) + 12, metrics.height() + 4));
        EXPECT_EQ(tag.sizeHint(), Tag::sizeFor(tag.text(), font, QSize(12, 4)));
        tag.resize(tag.sizeHint());
        QImage image(tag.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        tag.render(&image, {}, {}, QWidget::RenderFlags());
        // In the padding left of the word, inside the capsule: the wash alone,
        // a quarter opaque.
        const QColor wash = image.pixelColor(2, tag.height() / 2);
        EXPECT_NEAR(wash.alphaF(), 0.25, 0.02);
        EXPECT_NEAR(wash.redF(), theme.accentSoft.redF(), 0.05);
        // The corners stay clear: it is a capsule.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
    }
}

// Over a ground, the word is deepened (lifted, when dark) until its pixels
// read on its wash there, keeping its hue; with no ground it is the ink as given.
TEST(Tag, AWordOverAGroundReadsOnItsWashThere) {
    const QFont font = uiFont(9);
    for (const TolmTheme& theme : {TolmTheme::dark(), TolmTheme::light()}) {
        for (const QColor& ink : {paletteCream(), paletteAmber(), theme.accent, theme.inkSoft}) {
            TagLook look{font, ink, ink, 0.22, std::nullopt, kTextContrast + 0.1};
            EXPECT_EQ(Tag::inkOf(look), ink);
            look.ground = theme.surface;
            const QColor word = Tag::inkOf(look);
            QColor wash = ink;
            wash.setAlphaF(0.22f);
            // A 9-pixel word aims higher than asked, for its thin strokes.
            EXPECT_GE(contrastRatio(word, composited(wash, theme.surface)), paintedContrast(font, kTextContrast + 0.1))
                << ink.name().toStdString();
            if (ink.hsvSaturationF() > 0.1) {
                EXPECT_NEAR(word.hsvHueF(), ink.hsvHueF(), 0.01);
            }
        }
    }
}

}  // namespace
}  // namespace tolm::ui
