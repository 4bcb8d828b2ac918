/*
 * Adds the card list section to the gallery. SampleCards, a CardList subclass, supplies each
 * card's key, name and height and paints its face from a vector of Sample values. One list uses
 * fixed one-line cards, one of them busy so it shows busy text instead of its Remove button. The
 * other sizes each card by the extra lines its sample asks for. sampleList builds either list,
 * sets its busy keys and fixes its size.
 */
#include <QPainter>

#include <string>
#include <vector>

#include "GalleryPage.h"
#include "Sections.h"
#include "ui/BusyText.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/widgets/CapsuleButton.h"
#include "ui/widgets/CardList.h"
#include "ui/widgets/CardRow.h"
#include "ui/widgets/ElidedLine.h"

namespace tolm::gallery {
namespace {

using namespace tolm::ui;

// One card's content. The name also serves as the key that busy keys are matched against.
struct Sample {
    std::string name;
    QString detail;
    QString figure;
    int lines = 0;  // lines under the first one, in a card of its own height
};

// Height added for each extra line under a card's first row, and the spacing between those lines.
constexpr int kLine = 20;

// Sample cards as the screens lay them out: a symbol, a name over its
// detail, a figure and a quiet action, or "Moving…" in its place while busy;
// with `tall`, each card as tall as its lines ask.
class SampleCards : public CardList {
public:
    // Tall lists use a 10 px gap and 14 px corners and take their heights from cardHeight. Other
    // lists give every card the fixed one-line height.
    SampleCards(std::vector<Sample> samples, bool tall)
        : CardList(tall ? Look{.gap = 10, .radius = 14} : Look{.height = CardRowLayout::height()}) {
        // m_samples is already built when the body runs, because members are initialised before
        // the constructor body.
        replaceCards(m_samples, std::move(samples));
    }

protected:
    // Returns a reference into m_samples, so it stays valid only while the samples are unchanged.
    const std::string& cardKey(int row) const override { return sample(row).name; }
    QString cardName(int row) const override { return QString::fromStdString(sample(row).name); }
    // For example, a sample with 3 extra lines gets the one-line height plus 60 px.
    int cardHeight(int row) const override { return CardRowLayout::height() + sample(row).lines * kLine; }
    void paintCard(QPainter& p, int row, const CardFace& face) const override {
        const Sample& s = sample(row);
        const TolmTheme& t = face.theme;
        // The layout covers only the top one-line strip, even on a tall card; the extra lines are
        // drawn below it.
        CardRowLayout layout(QRectF(face.card.topLeft(), QSizeF(face.card.width(), CardRowLayout::height())));
        const QFont button = uiFont(12);
        const QSizeF size = CapsuleButton::faceSize(QStringLiteral("Remove"), button, QSizeF(10, 5));
        // Slots are taken from the right in order: the action, then an 80 px figure to its left,
        // then a 22 px symbol from the left. The text gets what remains.
        const QRectF action = layout.takeTrailing(size.width());
        const QRectF figure = layout.takeTrailing(80);
        Symbols::draw(p, layout.takeLeading(22), "doc", t.inkSoft, 14);
        paintNameOverDetail(p, layout.text(), QString::fromStdString(s.name), face.busy ? t.inkSoft : t.ink,
                            Qt::ElideRight, s.detail, t.inkSoft);
        const QFont figureFont = CardRowLayout::figureFont();
        drawElidedLine(p, figure, centredBaseline(figure, figureFont), s.figure, figureFont, t.ink, Qt::AlignRight,
                       Qt::ElideRight);
        // While busy, the name is drawn in the soft ink and busy text takes the action slot in
        // place of the capsule.
        if (face.busy) {
            drawElidedLine(p, action, centredBaseline(action, button), busyText(*face.busy), button, t.inkSoft,
                           Qt::AlignRight, Qt::ElideRight);
        } else {
            // The capsule keeps its natural height and is centred vertically in the action slot.
            const QRectF capsule(action.left(), action.center().y() - size.height() / 2, size.width(), size.height());
            CapsuleButton::paintFace(p, capsule, QStringLiteral("Remove"), button, CapsuleButton::Look::quiet, t);
        }
        for (int line = 0; line < s.lines; ++line) {
            // Extra lines start under the one-line strip, kLine apart, each with its baseline 12
            // px below its top and inset by the card's horizontal padding.
            const double top = face.card.top() + CardRowLayout::height() + line * kLine;
            drawElidedLine(p, face.card.adjusted(CardRowLayout::kPadX, 0, -CardRowLayout::kPadX, 0), top + 12,
                           QStringLiteral("line %1 of the card's own height").arg(line + 1), monoFont(10), t.inkSoft,
                           Qt::AlignLeft, Qt::ElideRight);
        }
    }

private:
    // The row is cast to an index without a bounds check.
    const Sample& sample(int row) const { return m_samples[static_cast<std::size_t>(row)]; }

    std::vector<Sample> m_samples;
};

// Wraps a SampleCards list at 620 px wide with the given height and busy keys; the caller owns the
// returned widget.
QWidget* sampleList(std::vector<Sample> samples, bool tall, CardList::BusyKeys busy, int height) {
    auto* list = new SampleCards(std::move(samples), tall);
    list->setBusyKeys(std::move(busy));
    list->setFixedSize(620, height);
    return list;
}

}  // namespace

// The first list marks "footage.mov" busy with trash removal, so that card alone shows busy text.
void addCardListSection(GalleryPage& page) {
    page.addHeading(QStringLiteral("Card list"));
    page.addWide(QStringLiteral("One-line cards (CardRowLayout): idle, and busy with \"Moving\u2026\" in place of its "
                                "action"),
                 sampleList({{"report.pdf", QStringLiteral("~/Documents/2024"), QStringLiteral("48.2 MB")},
                             {"footage.mov", QStringLiteral("~/Movies"), QStringLiteral("3.41 GB")},
                             {"backup.tar", QStringLiteral("~/Downloads"), QStringLiteral("912 MB")}},
                            false, {{"footage.mov", engine::RemovalMode::trash}}, 170));
    page.addWide(QStringLiteral("Cards of their own heights, 10 px apart, corners of 14"),
                 sampleList({{"one line more", QStringLiteral("a taller card"), QStringLiteral("2 MB"), 1},
                             {"three lines more", QStringLiteral("taller still"), QStringLiteral("5 MB"), 3}},
                            true, {}, 210));
}

}  // namespace tolm::gallery
