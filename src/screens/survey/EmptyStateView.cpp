/*
 * Builds a column that keeps a painted symbol, a bold title and a word-wrapped description centred
 * in the view. The two labels are kept as members so that title() and description() can read back
 * the text they show. The symbol's colour is read from the theme at each paint, not stored.
 */
#include "screens/survey/EmptyStateView.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/Fonts.h"
#include "ui/Symbols.h"
#include "ui/ThemedLabel.h"
#include "ui/WindowTheme.h"

namespace tolm::screens {
namespace {

constexpr double kSymbolSize = 44;

// Fixed at kSymbolSize + 8 pixels square (52 by 52), so the symbol has 8 pixels more than its own
// size to sit in.
class SymbolMark : public QWidget {
public:
    SymbolMark(std::string_view symbol, QWidget* parent) : QWidget(parent), m_symbol(symbol) {
        setFixedSize(static_cast<int>(kSymbolSize) + 8, static_cast<int>(kSymbolSize) + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        ui::Symbols::draw(p, QRectF(rect()), m_symbol, ui::themeOf(this).inkSoft, kSymbolSize);
    }

private:
    // A string_view stores no copy, so the characters passed to the constructor must outlive this
    // widget.
    std::string_view m_symbol;
};

}  // namespace

EmptyStateView::EmptyStateView(const QString& title, std::string_view symbol, const QString& description,
                               QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    // The equal stretches here and after the description split any spare height evenly, which
    // keeps the group vertically centred in a tall view.
    layout->addStretch(1);
    layout->addWidget(new SymbolMark(symbol, this), 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    m_title = new ui::ThemedLabel(title, ui::uiFont(22, QFont::Bold), ui::ThemeRole::ink, this);
    m_title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_title);
    m_description = new ui::ThemedLabel(description, ui::uiFont(13), ui::ThemeRole::inkSoft, this);
    m_description->setAlignment(Qt::AlignHCenter);
    m_description->setWordWrap(true);
    layout->addWidget(m_description);
    layout->addStretch(1);
}

QString EmptyStateView::title() const { return m_title->text(); }

QString EmptyStateView::description() const { return m_description->text(); }

}  // namespace tolm::screens
