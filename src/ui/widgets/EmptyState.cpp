/*
 * Builds a centred vertical stack of symbol, title and description between two equal stretches,
 * and forwards its getters and setters to those child widgets. The description label is hidden
 * whenever its text is empty, both at construction and on each later setDescription.
 */
#include "ui/widgets/EmptyState.h"

#include <QVBoxLayout>

#include "ui/Fonts.h"
#include "ui/widgets/SymbolIcon.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {
namespace {

constexpr double kSymbolSize = 44;

}  // namespace

EmptyState::EmptyState(const QString& title, std::string symbol, const QString& description, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);
    layout->addStretch(1);
    m_symbol = new SymbolIcon(std::move(symbol), kSymbolSize, ThemeRole::inkSoft, this);
    // The symbol widget gets 8 px more than the glyph size, 52 px square for 44, so the glyph has
    // room around it.
    m_symbol->setFixedSize(static_cast<int>(kSymbolSize) + 8, static_cast<int>(kSymbolSize) + 8);
    layout->addWidget(m_symbol, 0, Qt::AlignHCenter);
    layout->addSpacing(4);
    m_title = new ThemedLabel(title, uiFont(22, QFont::Bold), ThemeRole::ink, this);
    m_title->setObjectName(QStringLiteral("emptyStateTitle"));
    m_title->setAlignment(Qt::AlignHCenter);
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    m_description = new ThemedLabel(description, uiFont(13), ThemeRole::inkSoft, this);
    m_description->setAlignment(Qt::AlignHCenter);
    m_description->setWordWrap(true);
    // An empty description takes no space, so the title alone sits between the stretches.
    m_description->setVisible(!description.isEmpty());
    layout->addWidget(m_description);
    layout->addStretch(1);
}

void EmptyState::setSymbolColor(std::optional<QColor> color) { m_symbol->setFixedColor(std::move(color)); }

QString EmptyState::title() const { return m_title->text(); }

QString EmptyState::description() const { return m_description->text(); }

void EmptyState::setDescription(const QString& description) {
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
}

const std::string& EmptyState::symbol() const { return m_symbol->symbol(); }

}  // namespace tolm::ui
