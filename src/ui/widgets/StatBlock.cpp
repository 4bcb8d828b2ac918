/*
 * Builds a two-line figure: a caption label stacked above a monospaced value label, with no
 * margins around them. The accent flag is stored in m_accent and is also turned into the value
 * label's role. setAccent must therefore change both, so that valueColor, which works the colour
 * out again from the theme, matches the role the label paints with.
 */
#include "ui/widgets/StatBlock.h"

#include <QVBoxLayout>

#include "ui/Fonts.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/NumericLabel.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::ui {

StatBlock::StatBlock(const QString& label, const QString& value, bool accent, QWidget* parent)
    : QWidget(parent),
      m_label(new ThemedLabel(label, uiFont(11), ThemeRole::inkSoft, this)),
      m_value(new NumericLabel(value, monoFont(18, QFont::Medium), accent ? ThemeRole::accent : ThemeRole::ink, this)),
      m_accent(accent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(m_label, 0, Qt::AlignLeft);
    column->addWidget(m_value, 0, Qt::AlignLeft);
    // A fixed vertical policy keeps the block at the height of its two lines when a layout offers
    // more room.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StatBlock::setLabel(const QString& label) { m_label->setText(label); }

void StatBlock::setValue(const QString& value, bool animated) { m_value->setText(value, animated); }

void StatBlock::setAccent(bool accent) {
    m_accent = accent;
    m_value->setRole(accent ? ThemeRole::accent : ThemeRole::ink);
}

QString StatBlock::value() const { return m_value->text(); }

// Reads the theme at call time, so after an appearance switch it returns the new palette's role
// colour.
QColor StatBlock::valueColor() const { return roleColor(themeOf(this), m_accent ? ThemeRole::accent : ThemeRole::ink); }

}  // namespace tolm::ui
