/*
 * Builds a row of a symbol tile in the screen's tint, a stacked title and subtitle, a stretch, and
 * then an optional trailing widget. The trailing widget is swapped through setTrailing, which
 * appends it after the stretch so it sits at the far end of the row.
 */
#include "ui/widgets/ModuleHeader.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/Fonts.h"
#include "ui/TolmTheme.h"
#include "ui/widgets/SymbolTile.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {
ModuleHeader::ModuleHeader(model::Screen screen, const QString& title, const QString& subtitle, QWidget* trailing,
                           QWidget* parent)
    : QWidget(parent),
      m_row(new QHBoxLayout(this)),
      m_title(new ThemedLabel(title, uiFont(18, QFont::DemiBold), ThemeRole::ink)),
      m_subtitle(new ThemedLabel(subtitle, uiFont(11), ThemeRole::inkSoft)) {
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(12);
    // The tile carries the screen's symbol and tint and is centred vertically against the two-line
    // text block.
    m_row->addWidget(new SymbolTile(std::string(model::symbol(screen)), {38, 10, 17}, tint(screen)), 0,
                     Qt::AlignVCenter);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    text->setContentsMargins(0, 0, 0, 0);
    text->addWidget(m_title);
    text->addWidget(m_subtitle);
    m_row->addLayout(text);
    // The stretch comes before any trailing widget, so a widget appended later by setTrailing
    // lands at the trailing edge rather than beside the text.
    m_row->addStretch(1);
    setTrailing(trailing);
}

void ModuleHeader::setTitle(const QString& title) { m_title->setText(title); }

void ModuleHeader::setSubtitle(const QString& subtitle) { m_subtitle->setText(subtitle); }

void ModuleHeader::setTrailing(QWidget* trailing) {
    // The old widget is taken out of the row first, and deleteLater defers its deletion to the
    // event loop.
    if (m_trailing != nullptr) {
        m_row->removeWidget(m_trailing);
        m_trailing->deleteLater();
    }
    m_trailing = trailing;
    if (m_trailing != nullptr) m_row->addWidget(m_trailing, 0, Qt::AlignVCenter);
}

}  // namespace tolm::ui
