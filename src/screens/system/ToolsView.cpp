/*
 * Lays out the Tools page as a scroll column holding the Tools header and a two-column grid of
 * cards, one per entry of kTools in that array's order. Each card is a panel with the screen's
 * symbol tile on the left and its title over its sentence on the right. Equal column stretches and
 * vertically expanding cards keep both columns equally wide and both cards of a row equally tall.
 * The view keeps no state after construction, and each paint reads the theme again.
 */
#include "screens/system/ToolsView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QRadialGradient>
#include <QScrollArea>
#include <QVBoxLayout>

#include "model/ToQString.h"
#include "screens/system/ToolsTable.h"
#include "ui/Fonts.h"
#include "ui/TolmTheme.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/ModuleHeader.h"
#include "ui/widgets/ScrollColumn.h"
#include "ui/widgets/Surfaces.h"
#include "ui/widgets/SymbolTile.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::screens {
namespace {

// One tool: its symbol tile, title and sentence, on a card that fills its
// grid cell so both cards of a row share a height.
class ToolCard final : public ui::Panel {
public:
    explicit ToolCard(const Tool& tool, QWidget* parent = nullptr) : ui::Panel(12, parent) {
        // Expanding vertically as well, so the shorter card of a row grows to the grid row's
        // height.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(14, 14, 14, 14);
        layout->setSpacing(14);
        const ui::SymbolTile::Look look{40, 10, 17};
        layout->addWidget(new ui::SymbolTile(std::string(model::symbol(tool.screen)), look, ui::tint(tool.screen)), 0,
                          Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(6);
        texts->addWidget(
            new ui::ThemedLabel(model::toQString(model::title(tool.screen)), ui::uiFont(14, QFont::Medium)));
        auto* detail = new ui::ThemedLabel(model::toQString(tool.detail), ui::uiFont(12), ui::ThemeRole::inkSoft);
        detail->setWordWrap(true);
        texts->addWidget(detail);
        // The stretch keeps the title and sentence at the top when the card is taller than its
        // text.
        texts->addStretch(1);
        layout->addLayout(texts, 1);
    }
};

}  // namespace

ToolsView::ToolsView(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new ui::ScrollColumn(760 + 2 * 28, 28, 18);
    outer->addWidget(scroll);
    QVBoxLayout* column = scroll->column();

    column->addWidget(
        new ui::ModuleHeader(model::Screen::tools, QStringLiteral("Tools"), QStringLiteral("everything Tolm can do")));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    grid->setVerticalSpacing(14);
    for (size_t i = 0; i < kTools.size(); ++i) {
        // Cards fill the grid row by row: card i goes to row i / 2 and column i % 2, so with five
        // cards the fifth sits alone in row 2, column 0.
        grid->addWidget(new ToolCard(kTools[i]), static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    // Equal stretch gives both columns the same width, whatever their text.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    // Keeps the grid at the top when the page is taller than its content.
    column->addStretch(1);
}

void ToolsView::paintEvent(QPaintEvent*) {
    const ui::TolmTheme theme = ui::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ground goes down first so the glow blends over it.
    ui::paintGround(painter, QRectF(rect()), theme);
    // A soft glow centred on the top edge, fainter in the light palette.
    const QPointF top(width() / 2.0, 0);
    // The glow is centred on the middle of the top edge with a radius of 520 px; in the dark
    // palette it starts at alpha 0.15.
    QRadialGradient glow(top, 520);
    QColor colour(0x9A, 0xA0, 0xFF);
    colour.setAlphaF(static_cast<float>(glowOpacity(theme.isDark)));
    glow.setColorAt(0, colour);
    // The same colour at zero alpha at the rim, so the glow fades out without shifting hue.
    colour.setAlphaF(0);
    glow.setColorAt(1, colour);
    painter.fillRect(rect(), glow);
}

}  // namespace tolm::screens
