/*
 * Everything is built in the constructor: a page whose horizontal layout sets the column between
 * two stretches, and a vertical layout on the column that callers fill through column().
 */
#include "ui/widgets/ScrollColumn.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tolm::ui {

ScrollColumn::ScrollColumn(int maxWidth, int margin, int spacing, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setAutoFillBackground(false);

    auto* page = new QWidget;
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addStretch(1);
    auto* column = new QWidget;
    column->setMaximumWidth(maxWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Against stretches of 1, the column's factor of 1000 takes nearly all spare width until its
    // maximum width stops it; the stretches then share what is left equally, which centres it.
    centring->addWidget(column, 1000);
    centring->addStretch(1);
    setWidget(page);
    // setWidget turns the page's background on; the ground must show through.
    page->setAutoFillBackground(false);

    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(margin, margin, margin, margin);
    m_column->setSpacing(spacing);
}

}  // namespace tolm::ui
