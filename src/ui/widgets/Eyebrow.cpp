/*
 * Upper-cases the text at construction and in setCaption, in a letter-spaced semibold font.
 */
#include "ui/widgets/Eyebrow.h"

#include "ui/Fonts.h"

namespace tolm::ui {
namespace {

QFont eyebrowFont() {
    QFont font = uiFont(10, QFont::DemiBold);
    // Absolute spacing adds 1.2 px after each character whatever the font size.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    return font;
}

}  // namespace

Eyebrow::Eyebrow(const QString& text, QWidget* parent)
    // QString::toUpper is the locale-independent full mapping.
    : ThemedLabel(text.toUpper(), eyebrowFont(), ThemeRole::inkSoft, parent) {}

void Eyebrow::setCaption(const QString& text) { setText(text.toUpper()); }

}  // namespace tolm::ui
