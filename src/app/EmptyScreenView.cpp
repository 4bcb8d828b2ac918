/*
 * Shows a screen's symbol, title and subtitle in one column. Equal stretches above and below keep
 * the column vertically centred. The symbol is a private fixed-size widget that draws the screen's
 * symbol in its tint. The subtitle label is added only when the screen has a subtitle.
 */
#include "app/EmptyScreenView.h"

#include <QPainter>
#include <QVBoxLayout>

#include "app/ScreenText.h"
#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/ThemedLabel.h"
#include "ui/TolmTheme.h"

namespace tolm::app {
namespace {

// A 56 x 56 widget that paints only the screen's symbol, in the screen's tint, within its own
// rectangle.
class SymbolMark : public QWidget {
public:
    SymbolMark(model::Screen screen, QWidget* parent) : QWidget(parent), m_screen(screen) {
        setFixedSize(56, 56);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ui::Symbols::draw(painter, rect(), model::symbol(m_screen), ui::tint(m_screen), 44);
    }

private:
    model::Screen m_screen;
};

}  // namespace

EmptyScreenView::EmptyScreenView(model::Screen screen, QWidget* parent)
    : QWidget(parent), m_screen(screen) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->addStretch(1);
    layout->addWidget(new SymbolMark(screen, this), 0, Qt::AlignHCenter);
    auto* titleLabel = new ui::ThemedLabel(screenTitle(screen), ui::uiFont(22, QFont::Bold),
                                           ui::ThemeRole::ink, this);
    // Gives the title a name by which it can be found among the view's children.
    titleLabel->setObjectName(QStringLiteral("emptyScreenTitle"));
    titleLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(titleLabel);
    // An empty subtitle adds no label, so no blank line takes spacing under the title.
    if (const QString sub = screenSubtitle(screen); !sub.isEmpty()) {
        auto* subtitleLabel = new ui::ThemedLabel(sub, ui::uiFont(13), ui::ThemeRole::inkSoft, this);
        subtitleLabel->setAlignment(Qt::AlignCenter);
        layout->addWidget(subtitleLabel);
    }
    layout->addStretch(1);
}

}  // namespace tolm::app
