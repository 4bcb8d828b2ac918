/*
 * Provides the gallery's scrolling column, into which each section adds headings, captioned rows
 * and full-width widgets, all aligned to the top. The page paints its own background in the
 * theme's ground colour. captioned() stacks a widget over a small centred label for use inside
 * rows.
 */
#include "GalleryPage.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/Fonts.h"
#include "ui/WindowTheme.h"
#include "ui/widgets/ThemedLabel.h"

namespace tolm::gallery {

using namespace tolm::ui;

GalleryPage::GalleryPage(QWidget* parent) : QWidget(parent), m_column(new QVBoxLayout(this)) {
    m_column->setContentsMargins(32, 28, 32, 40);
    m_column->setSpacing(14);
    m_column->setAlignment(Qt::AlignTop);
}

void GalleryPage::addHeading(const QString& title) {
    // The extra 18 px goes only between sections, so the first heading sits right at the top
    // margin.
    if (m_column->count() > 0) m_column->addSpacing(18);
    m_column->addWidget(new ThemedLabel(title, uiFont(22, QFont::DemiBold), ThemeRole::ink));
}

void GalleryPage::addRow(const QString& caption, std::initializer_list<QWidget*> widgets) {
    if (!caption.isEmpty()) {
        m_column->addWidget(new ThemedLabel(caption, uiFont(12, QFont::Medium), ThemeRole::inkSoft));
    }
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(24);
    // Widgets are top-aligned, and the trailing stretch keeps the row packed to the left.
    for (QWidget* w : widgets) layout->addWidget(w, 0, Qt::AlignTop);
    layout->addStretch(1);
    m_column->addWidget(row);
}

void GalleryPage::addWide(const QString& caption, QWidget* widget) {
    if (!caption.isEmpty()) {
        m_column->addWidget(new ThemedLabel(caption, uiFont(12, QFont::Medium), ThemeRole::inkSoft));
    }
    m_column->addWidget(widget);
}

void GalleryPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Fills the whole rect with the ground colour of the theme taken from this widget.
    p.fillRect(rect(), themeOf(this).ground);
}

QWidget* captioned(const QString& caption, QWidget* widget) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // The widget is centred horizontally above its label, and the label is centred too.
    layout->addWidget(widget, 0, Qt::AlignHCenter);
    auto* label = new ThemedLabel(caption, uiFont(11), ThemeRole::inkSoft);
    label->setAlignment(Qt::AlignHCenter);
    layout->addWidget(label);
    return box;
}

}  // namespace tolm::gallery
