/*
 * Tests the small themed building blocks of the UI. Card is checked for its padding, its width,
 * and growing taller for wrapped content. Eyebrow is checked for upper-casing, letter spacing and
 * colour. StatBlock value colours must follow a theme switch. StorageRibbon is checked for its
 * legend and wrapping, and DeviceHeader for its name, spec and free-space lines. Most tests place
 * the widget in a shown window layout and compare geometry, texts or theme colours.
 */
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "model/FormatBytes.h"
#include "services/DeviceInfo.h"
#include "services/VolumeInfo.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/Card.h"
#include "ui/widgets/DeviceHeader.h"
#include "ui/widgets/Eyebrow.h"
#include "ui/widgets/StatBlock.h"
#include "ui/widgets/StorageRibbon.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {
namespace {

TEST(Card, SpansTheWidthAndKeepsNarrowContentAtTheLeadingEdge) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(18);
    auto* content = new QWidget;
    content->setFixedSize(40, 20);
    card->setContent(content);
    layout->addWidget(card);
    window.resize(600, 200);
    window.show();
    // The card spans the whole 600 px row. The fixed 40×20 content stays at the top-left, inside
    // the 18 px padding.
    EXPECT_EQ(card->width(), 600);
    EXPECT_EQ(content->geometry(), QRect(18, 18, 40, 20));
    // Size hint height is the content's 20 plus 18 above and 18 below, which gives 56.
    EXPECT_EQ(card->sizeHint().height(), 20 + 2 * 18);
}

TEST(Card, GrowingContentFillsTheWidth) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // With zero padding, expanding content gets the whole 500 px width from the left edge.
    auto* card = new Card(0);
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    card->setContent(content);
    layout->addWidget(card);
    window.resize(500, 100);
    window.show();
    EXPECT_EQ(content->geometry().left(), 0);
    EXPECT_EQ(content->width(), 500);
}

// Content that wraps at the card's width makes the card taller, in a column
// and in a row alike: its second line is never cut.
TEST(Card, ContentThatWrapsMakesTheCardTaller) {
    for (const bool inColumn : {true, false}) {
        SCOPED_TRACE(inColumn ? "column" : "row");
        QWidget window;
        QBoxLayout* layout = inColumn ? static_cast<QBoxLayout*>(new QVBoxLayout(&window))
                                      : static_cast<QBoxLayout*>(new QHBoxLayout(&window));
        layout->setContentsMargins(0, 0, 0, 0);
        auto* card = new Card(18);
        auto* content = new ThemedLabel(QString(QStringLiteral("words that wrap ")).repeated(30));
        content->setWordWrap(true);
        QSizePolicy grows(QSizePolicy::Expanding, QSizePolicy::Preferred);
        grows.setHeightForWidth(true);
        content->setSizePolicy(grows);
        card->setContent(content);
        // In a row, AlignTop keeps the card from being stretched to the window's 900 px height. In
        // a column, the stretch added below takes the spare height. Either way, the card's height
        // reflects its content.
        layout->addWidget(card, 0, inColumn ? Qt::Alignment() : Qt::AlignTop);
        if (inColumn) layout->addStretch(1);
        window.resize(300, 900);
        window.show();
        QCoreApplication::processEvents();
        // The content's width is 300 minus 18 on each side, which is 264. The height it needs
        // there must exceed its single-line size hint, showing the text really wraps.
        const int needed = content->heightForWidth(300 - 2 * 18);
        EXPECT_GT(needed, content->sizeHint().height());
        EXPECT_EQ(content->height(), needed);
        EXPECT_EQ(card->height(), needed + 2 * 18);
    }
}

TEST(Eyebrow, ShowsItsCaptionInCapitals) {
    EXPECT_EQ(Eyebrow(QStringLiteral("Largest folders")).text(), QStringLiteral("LARGEST FOLDERS"));
    EXPECT_EQ(Eyebrow(QStringLiteral("TRENDS")).text(), QStringLiteral("TRENDS"));
    // Upper-casing is full Unicode, so "ß" becomes the two letters "SS".
    EXPECT_EQ(Eyebrow(QStringLiteral("straße")).text(), QStringLiteral("STRASSE"));
    Eyebrow eyebrow(QStringLiteral("x"));
    EXPECT_NEAR(eyebrow.font().letterSpacing(), 1.2, 0.02);
    // Without an applied theme, the caption takes the dark theme's inkSoft.
    EXPECT_EQ(eyebrow.textColor(), TolmTheme::dark().inkSoft);
}

TEST(StatBlock, ValueTakesTheAccentOnlyWhenAsked) {
    QWidget window;
    applyTheme(&window, TolmTheme::light());
    auto* plain = new StatBlock(QStringLiteral("Used"), QStringLiteral("1 GB"), false, &window);
    auto* accent = new StatBlock(QStringLiteral("Free"), QStringLiteral("2 GB"), true, &window);
    const TolmTheme t = TolmTheme::light();
    EXPECT_EQ(plain->valueColor(), t.ink);
    EXPECT_EQ(accent->valueColor(), t.accent);
    EXPECT_EQ(plain->labelLine()->textColor(), t.inkSoft);
    EXPECT_EQ(accent->labelLine()->textColor(), t.inkSoft);
    // An appearance switch needs no rebuild.
    applyTheme(&window, TolmTheme::dark());
    EXPECT_EQ(accent->valueColor(), TolmTheme::dark().accent);
}

QStringList legendTexts(const StorageRibbon& ribbon) {
    QStringList texts;
    for (const ThemedLabel* label : ribbon.legend()->findChildren<ThemedLabel*>()) texts << label->text();
    return texts;
}

TEST(StorageRibbon, LegendHasOneEntryPerSegmentAndNoneForFreeSpace) {
    // Two segments share a name and each still gets its own name and size entry, the empty one
    // reading "0 bytes". The second argument adds no entry.
    StorageRibbon ribbon({{QStringLiteral("Photos"), 30, Qt::red}, {QStringLiteral("Photos"), 0, Qt::blue}}, 60);
    EXPECT_EQ(legendTexts(ribbon), (QStringList{QStringLiteral("Photos"), model::formatBytes(30),
                                                QStringLiteral("Photos"), QStringLiteral("0 bytes")}));
    // Empty figures leave the legend with no labels at all.
    ribbon.setFigures({}, 0);
    EXPECT_TRUE(legendTexts(ribbon).isEmpty());
}

TEST(StorageRibbon, LegendWrapsWithTheWidth) {
    QList<RibbonSegment> segments;
    // Twelve named segments are more than a 200 px width holds on one line. A narrower width must
    // therefore give a taller ribbon.
    for (int i = 0; i < 12; ++i) segments.append({QStringLiteral("Segment %1").arg(i), 1000 * i, Qt::green});
    StorageRibbon ribbon(segments, 0);
    EXPECT_TRUE(ribbon.hasHeightForWidth());
    EXPECT_GT(ribbon.heightForWidth(200), ribbon.heightForWidth(4000));
    // Even with many entries, the width hint stays bounded rather than laying the legend out on
    // one line.
    EXPECT_LT(ribbon.sizeHint().width(), 100000);
}

services::DeviceInfo device() {
    services::DeviceInfo d;
    // The name contains markup so the test can check it is shown as plain text rather than
    // rendered. The empty chip is left out of the spec line.
    d.computerName = "<b>box</b>";
    d.chip = "";
    d.cores = 8;
    // 16 shifted left by 30 is 16 GiB of memory, shown in the spec line as "16 GB".
    d.memoryBytes = std::int64_t{16} << 30;
    d.osVersion = "Debian GNU/Linux 12 (bookworm)";
    return d;
}

TEST(DeviceHeader, ShowsNameSpecLineAndFreeSpace) {
    // The first volume figure is shown as the total ("of 250 GB") and the second as the free
    // space, here "0 bytes free".
    DeviceHeader header(device(), services::VolumeInfo{250'000'000'000, 0, 99});
    EXPECT_EQ(header.nameLine()->text(), QStringLiteral("<b>box</b>"));
    EXPECT_EQ(header.nameLine()->textFormat(), Qt::PlainText);
    EXPECT_EQ(header.specLineLabel()->text(),
              QString::fromUtf8("8 cores  ·  16 GB  ·  Debian GNU/Linux 12 (bookworm)"));
    EXPECT_FALSE(header.volumeColumn()->isHidden());
    EXPECT_EQ(header.freeLine()->text(), QStringLiteral("0 bytes free"));
    EXPECT_EQ(header.totalLine()->text(), QStringLiteral("of 250 GB"));
    EXPECT_EQ(header.padding(), 18);
}

TEST(DeviceHeader, LeavesOutTheVolumeColumnWithoutAVolume) {
    DeviceHeader header(device(), std::nullopt);
    EXPECT_TRUE(header.volumeColumn()->isHidden());
    // Setting a volume later reveals the column, and 1.5 trillion free bytes read as "1.5 TB
    // free".
    header.setVolume(services::VolumeInfo{2'000'000'000'000, 1'500'000'000'000, 0});
    EXPECT_FALSE(header.volumeColumn()->isHidden());
    EXPECT_EQ(header.freeLine()->text(), QStringLiteral("1.5 TB free"));
}

}  // namespace
}  // namespace tolm::ui
