#include "screens/survey/ChangesSheet.h"

#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include "ui/Contrast.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {
namespace {

model::FolderChanges someChanges() {
    const QString base = QStringLiteral("/home/someone/");
    model::FolderChanges changes;
    changes.grew = {{base + "Videos", 1'000'000'000, 2'000'000'000}};
    changes.appeared = {{base + "Games", 0, 700'000'000}};
    changes.gone = {{base + "Old", 300'000'000, 0}};
    return changes;
}

// Opened over a window of either palette, the sheet's list lies on that
// palette's ground, and every text in it — names, paths, headings and the
// three sections' amounts — reads on the ground as painted.
TEST(ChangesSheet, EveryTextReadsOnTheGroundOfTheWindowsPalette) {
    for (const bool dark : {true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const ui::TolmTheme theme = dark ? ui::TolmTheme::dark() : ui::TolmTheme::light();
        QWidget window;
        ui::applyTheme(&window, theme);
        window.resize(800, 600);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* sheet = new ChangesSheet(someChanges(), &window);
        sheet->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        QCoreApplication::processEvents();

        // The list's ground: the empty part of the list, near the bottom corners.
        const QImage shot = sheet->grab().toImage();
        QList<QColor> grounds;
        for (const QPoint at : {QPoint(8, sheet->height() - 8), QPoint(sheet->width() - 20, sheet->height() - 60)}) {
            grounds << shot.pixelColor(at);
            EXPECT_LT(ui::contrastRatio(grounds.back(), theme.ground), 1.2) << grounds.back().name().toStdString();
        }
        const QList<ui::ThemedLabel*> labels = sheet->findChildren<ui::ThemedLabel*>();
        ASSERT_GE(labels.size(), 3 * 3);
        for (const ui::ThemedLabel* label : labels) {
            for (const QColor& ground : grounds) {
                EXPECT_GE(ui::contrastRatio(ui::composited(label->textColor(), ground), ground), ui::kTextContrast)
                    << label->text().toStdString() << " in " << label->textColor().name().toStdString();
            }
        }
        sheet->accept();
    }
}

// The section colours stay as given where they already read (the dark
// palette) and are deepened, keeping their hue, where they do not.
TEST(ChangesSheet, SectionColoursDeepenOnlyWhereTheyDoNotRead) {
    const QColor green(50, 199, 123);
    EXPECT_EQ(ChangesSheet::sectionInk(green, ui::TolmTheme::dark()), green);
    const ui::TolmTheme light = ui::TolmTheme::light();
    const QColor deeper = ChangesSheet::sectionInk(green, light);
    EXPECT_NE(deeper, green);
    EXPECT_GE(ui::contrastRatio(deeper, light.ground), ui::kTextContrast);
    EXPECT_NEAR(deeper.hslHueF(), green.hslHueF(), 0.02);
}

}  // namespace
}  // namespace tolm::screens
