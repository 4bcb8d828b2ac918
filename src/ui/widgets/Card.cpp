#include "ui/widgets/Card.h"

#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tolm::ui {

Card::Card(double padding, QWidget* parent)
    : Panel(kCornerRadius, parent), m_padding(padding), m_layout(new QVBoxLayout(this)) {
    const int pad = static_cast<int>(std::lround(padding));
    m_layout->setContentsMargins(pad, pad, pad, pad);
    m_layout->setSpacing(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

void Card::setContent(QWidget* content) {
    if (m_content) {
        m_layout->removeWidget(m_content);
        delete m_content;
    }
    m_content = content;
    if (!content) return;
    // Content that wants to grow fills the width; anything else keeps its
    // preferred width at the leading edge.
    const bool grows = content->sizePolicy().expandingDirections() & Qt::Horizontal;
    m_layout->addWidget(content, 0, grows ? Qt::Alignment() : Qt::AlignLeft);
}

QSize Card::sizeHint() const {
    // The card is never taller than this hint (its vertical policy), and a
    // layout's own hint for content that wraps (a flowing legend, wrapped
    // text) is its one-line height: take the height the content needs at the
    // card's width, so a second line is never cut.
    QSize hint = Panel::sizeHint();
    if (width() > 0 && hasHeightForWidth()) hint.setHeight(std::max(hint.height(), heightForWidth(width())));
    return hint;
}

void Card::resizeEvent(QResizeEvent* event) {
    Panel::resizeEvent(event);
    // The hint above follows the width.
    if (event->size().width() != event->oldSize().width() && hasHeightForWidth()) updateGeometry();
}

}  // namespace tolm::ui
